/*
 * Times three commands of a fast-cataloguing session: Enter on a typed number, the save of a fully
 * filled record and the authority look-up. Enter gets a new session for each run, while the saves
 * and look-ups share one session that is opened after them. What a run needs beforehand is done in
 * a preparation step outside the time. Numbers that load nothing and saves that fail are counted
 * and printed beside the times, so a fast result can be told from an empty one.
 */
#include "fastcat_timings.h"
#include "measured_titles.h"

#include "common/timings.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "search/engine/windows/widget_search_windows.h"
#include "shared/program_values.h"
#include "stackhold/fastcat/fastcat_session.h"

#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace folivar::bench {

namespace {

// An authority: its number and its heading.
struct Authority {
    QString arn;
    QString heading;
};

// Returns up to count authorities of one type, lowest number first, so the same library gives the
// same choice in each run. The list is shorter when the library holds fewer.
std::vector<Authority> authorities(const db::Database& db, const QString& type, int count)
{
    std::vector<Authority> found;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT ARN, ARNValue FROM AUTHORITIES WHERE ARNType = ? "
                                                             "ORDER BY ARN LIMIT ?"),
                                          {type, count}))
        found.push_back({row.value(0).toString(), row.value(1).toString()});
    return found;
}

// Prefixes of PERS headings (one to three letters, a-z folded) whose
// authorities come closest to 1,000, the closest first, with their counts.
std::vector<std::pair<QString, int>> prefixesNearAThousand(const db::Database& db)
{
    std::vector<std::pair<QString, int>> prefixes;
    // Counts the headings under each prefix in three queries, one for each length; arg puts the
    // length in both places of the query.
    for (int length = 1; length <= 3; ++length)
        for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT upper(substr(ARNValue, 1, %1)), count(*) FROM AUTHORITIES "
                                                                 "WHERE ARNType = 'PERS' GROUP BY upper(substr(ARNValue, 1, %1))")
                                                      .arg(length)))
            prefixes.emplace_back(row.value(0).toString(), row.value(1).toInt());
    // Sorts by distance from 1,000 on either side: 900 hits (100 away) come before 1,150 (150
    // away).
    std::sort(prefixes.begin(), prefixes.end(), [](const auto& a, const auto& b) {
        return std::abs(a.second - 1000) < std::abs(b.second - 1000);
    });
    prefixes.resize(std::min<std::size_t>(prefixes.size(), 5));
    return prefixes;
}

// Fills every field of the loaded record: texts, the publisher, a series
// (made by the first save, found by its heading after), three subjects and
// three authors linked to their authorities, and the first copy.
void fillEveryField(fastcat::FastCatScreen& screen, int run, const std::vector<Authority>& persons,
                    const std::vector<Authority>& subjects, const Authority& publisher)
{
    // This loop comes first because the ISBN and title set below may overwrite what it put in
    // boxes 8 and 0.
    for (const fastcat::CatField& f : fastcat::CatFields)
        if (f.kind == fastcat::CatField::Plain)
            screen.text[std::size_t(f.box)] = QStringLiteral("Field %1 %2 of a measured save").arg(f.tag, f.item);
    screen.text[8] = QStringLiteral("0-14-044913-8");
    screen.text[0] = QStringLiteral("Measured title number %1").arg(run);
    screen.combo[6] = publisher.heading;
    screen.link[6] = publisher.arn;
    screen.combo[7] = QStringLiteral("Measured series");
    // The series has a heading but no number; a number left from the loaded record would
    // contradict the new heading.
    screen.link[7].clear();
    // Slots 0 to 2 of combo and link take subjects, 3 to 5 persons. Subjects move on by one a run,
    // persons by three: run 2 takes persons 6, 7 and 8. The modulo wraps round when a list is
    // short, so neither list may be empty.
    for (int slot = 0; slot < 3; ++slot) {
        const Authority& subject = subjects[std::size_t(run + slot) % subjects.size()];
        screen.combo[std::size_t(slot)] = subject.heading;
        screen.link[std::size_t(slot)] = subject.arn;
        const Authority& person = persons[std::size_t(run * 3 + slot) % persons.size()];
        screen.combo[std::size_t(3 + slot)] = person.heading;
        screen.link[std::size_t(3 + slot)] = person.arn;
    }
    screen.readFrom = QStringLiteral("7");
    screen.readTo = QStringLiteral("12");
    screen.copy[fastcat::copybox::Shelf] = QStringLiteral("823.914 MEA");
    screen.copy[fastcat::copybox::Price] = QStringLiteral("12.50");
    screen.copy[fastcat::copybox::Collection] = QStringLiteral("ADULT");
}

} // namespace

void MeasureFastCat(const db::Database& db, int titles)
{
    dialogs::ScriptedResponder boxes;
    NoDialogs dialogs;
    WidgetSearchWindows windows;
    cSearchEngine engine(windows);
    g().gSearchBRNFirst = true;
    const auto title = [&](int i) { return measuredTitle(i, titles); };
    giveBarcodes(db, titles);

    // Enter in a window that holds no record yet: nothing to save first.
    std::unique_ptr<fastcat::FastCatSession> window;
    int notLoaded = 0;
    const auto entered = [&](const std::function<QString(int)>& typed) {
        return timeRuns(
            MeasuredRuns,
            [&](int i) {
                // Checks the window of the run before, outside the time. As window outlives each
                // call of entered, the first run by accession number checks the last run by BRN.
                if (window && window->loadedBRN().isEmpty())
                    ++notLoaded;
                // A window that already held a record would make Enter deal with that one too, so
                // each run starts with a new one.
                window = std::make_unique<fastcat::FastCatSession>(engine, dialogs, [] {});
                window->open();
                window->screen().key = typed(i);
            },
            [&](int) { window->enter(); });
    };
    printTimings("fast cataloguing: Enter by BRN", entered([&](int i) { return QString::number(title(i)); }), 20);
    printTimings("fast cataloguing: Enter by accession", entered([&](int i) { return firstCopyOf(title(i)); }), 20);
    printTimings("fast cataloguing: Enter by barcode", entered([&](int i) { return barcodeOf(title(i)); }), 20);
    // The last Enter has no following run to check it, so it is checked here.
    std::printf("numbers not loaded: %d\n", notLoaded + (window->loadedBRN().isEmpty() ? 1 : 0));

    // Three persons for each run, so with 600 in the library no save repeats an author of another.
    const std::vector<Authority> persons = authorities(db, QStringLiteral("PERS"), 3 * MeasuredRuns);
    const std::vector<Authority> subjects = authorities(db, QStringLiteral("SUBJ"), 50);
    const std::vector<Authority> publishers = authorities(db, QStringLiteral("PUBL"), 1);
    // The fill divides by the sizes of these lists and takes the first publisher. Three persons
    // also give each record three different authors, and make sure that the prefix list below is
    // not empty.
    if (persons.size() < 3 || subjects.empty() || publishers.empty()) {
        std::printf("the library lacks the authorities the save needs\n");
        return;
    }
    fastcat::FastCatSession session(engine, dialogs, [] {});
    session.open();
    int failed = 0;
    // Loading and filling belong to the preparation; only saveLoaded is timed.
    const std::vector<double> saves = timeRuns(
        MeasuredRuns,
        [&](int i) {
            session.loadRecord(QString::number(title(i) + 1));
            fillEveryField(session.screen(), i, persons, subjects, publishers.front());
        },
        [&](int) { failed += session.saveLoaded() ? 0 : 1; });
    printTimings("fast cataloguing: save, every field", saves, 100);
    std::printf("saves failed: %d\n", failed);

    const auto prefixes = prefixesNearAThousand(db);
    for (const auto& [prefix, count] : prefixes)
        std::printf("look-up prefix \"%s\": %d PERS authorities\n", qPrintable(prefix), count);
    std::size_t listed = 0;
    // Slot 3 is the first author slot, the one fillEveryField gives a person. The prefixes are
    // used in turn and typed in lower case, though they were counted in upper case.
    printTimings("fast cataloguing: look-up, ~1,000 hits", timeRuns(MeasuredRuns, [&](int i) {
                     listed = session.lookUp(3, prefixes[std::size_t(i) % prefixes.size()].first.toLower()).size();
                 }), 100);
    std::printf("entries listed by the last look-up: %zu; boxes shown: %d\n", listed, int(boxes.messages().size()));
}

} // namespace folivar::bench
