#pragma once

#include <QSqlRecord>
#include <QString>

#include <vector>

namespace folivar {

// What the shared helpers use of the catalogue search engine: its public
// values and the result window call. Each program has one engine; its values
// keep whatever the last caller set, so a caller sets every value it relies on
// before it calls a method.
class SearchEngine {
public:
    virtual ~SearchEngine() = default;

    // While true, the next search starts with a new request.
    bool seNewSearch = false;
    // Whether the result window offers its New Search button.
    bool seUseNewSearchButton = false;
    // The request window's first field, and the kind of rows seDisplay shows:
    // 101 is member rows (MemberNo, Surname, FirstNames, Description,
    // Category, Addr1, Phone).
    qint16 seField = 0;
    // Whether OK may return a record, an authority or a member line.
    bool seBRN = false;
    bool seARN = false;
    bool seMEM = false;
    // The picked line's key without its kind letter; empty after a cancel or a
    // new or amended search.
    QString seKey;
    // The picked line's description.
    QString seDesc;

    // Loads `rows` into the result window as seField says, shows it modally and
    // returns true once it has closed; false when loading or showing failed.
    virtual bool seDisplay(const std::vector<QSqlRecord>& rows) = 0;
};

namespace detail {
inline SearchEngine*& installedSearchEngine()
{
    static SearchEngine* engine = nullptr;
    return engine;
}
} // namespace detail

// The program's engine; nullptr until one was installed.
inline SearchEngine* gSearchEngine()
{
    return detail::installedSearchEngine();
}

// Installs the program's engine (the program at start, a test its fake);
// nullptr removes it. The caller keeps ownership.
inline void setSearchEngine(SearchEngine* engine)
{
    detail::installedSearchEngine() = engine;
}

} // namespace folivar
