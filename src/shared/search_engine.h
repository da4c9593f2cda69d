#pragma once

#include <QSqlRecord>
#include <QString>

#include <vector>

namespace folivar {

// The catalogue search engine as every part of the programs sees it: its
// public values and the result window call. Each program has one engine
// (cSearchEngine, src/search/engine); its values keep whatever the last
// caller or search window set, so a caller sets every value it relies on
// before it calls a method.
class SearchEngine {
public:
    virtual ~SearchEngine() = default;

    // The search text as the user typed it; "" after a cancelled request or a
    // New Search.
    QString seTerm;
    // The field searched: 0 the whole catalogue, 1 to 8 the tag blocks 2XX to
    // 9XX, 9 every authority, 10 to 16 the authority types PERS, SUBJ, TITL,
    // CORP, KEYW, SERI, PUBL, 17 ISBN, 18 Dewey number; 101 is member rows
    // (MemberNo, Surname, FirstNames, Description, Category, Addr1, Phone)
    // that a caller hands to seDisplay.
    qint16 seField = 0;
    // 0 any one of the terms, 1 all of them.
    qint16 seBinary = 0;
    // 0 the whole term, 1 the start of the term, 2 any part of it.
    qint16 seMatch = 0;
    // The field in force before the last change of seField.
    qint16 seLastField = 0;
    // Kept for callers that time their searches; the engine sets none of them.
    qint32 seLastSearchTime = 0;
    qint32 seStartTimer = 0;
    qint32 seStopTimer = 0;
    // Whether OK may return a record, an authority or a member line.
    bool seBRN = false;
    bool seARN = false;
    bool seMEM = false;
    // Location and publication-type filters of catalogue searches ("" for all).
    QString seLocn;
    QString sePubType;
    // The picked line's key without its kind letter: a BRN, an authority's
    // ARNType and ARN, or a member number; empty after a cancel or a new or
    // amended search.
    QString seKey;
    // The picked line as the result window showed it.
    QString seDesc;
    // The request window opens in its advanced mode.
    bool seAdvanced = false;
    // The number of terms the last search used.
    qint16 seTokenCount = 0;
    // While true, the next search starts with a new request.
    bool seNewSearch = false;
    // Whether the result window offers its New Search button.
    bool seUseNewSearchButton = false;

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
