/*
 * Times catalogue searches on one or more libraries and reports how long they take, how many hits
 * they find and whether two libraries give the same answers. MeasureSearches wraps each database
 * in a Library, puts the same requests to all of them in turns and gathers the results in one
 * Figures per library and band. The engine and its windows work on the program's global database,
 * so Library::use has to run before anything is measured on a library. Figures::print writes each
 * band out and also stores it in the SearchFigures that PrintComparison later sets side by side.
 */
#include "search_timings.h"

#include "common/catalogue_generator.h"

#include "search/engine/engine.h"
#include "search/engine/result_loading.h"
#include "search/engine/search_run.h"
#include "search/engine/windows/search_results.h"
#include "search/engine/windows/widget_search_windows.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace folivar::bench {

namespace {

struct Timed {
    double ms = 0;
    int hits = 0;
    QString answer;
};

// ms and hits grow together, one entry per measurement. answers is filled only by the overload
// that takes a Timed, so it stays empty for the window and node expansion bands.
struct Figures {
    std::vector<double> ms;
    std::vector<int> hits;
    QStringList answers;
    QString slowest;
    double slowestMs = 0;

    void add(double value, int hitCount, const QString& what)
    {
        ms.push_back(value);
        hits.push_back(hitCount);
        // Strictly greater, so the first of several equally slow searches keeps its place.
        if (value > slowestMs) {
            slowestMs = value;
            slowest = what;
        }
    }
    // Nearest rank on a sorted copy, without interpolation. With 200 times, p = 0.95 gives 0.95 *
    // 199 + 0.5 = 189.55, so index 189, the 190th smallest. No measurements give 0.
    double percentile(double p) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return 0;
        return sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size() - 1) + 0.5))];
    }
    // One measured search: its time, its hit count and what it answered.
    void add(const Timed& t, const QString& what)
    {
        add(t.ms, t.hits, what);
        answers.append(what + QStringLiteral(": ") + t.answer);
    }
    // Prints the band, judged against `aimMs` at p95 when one is given.
    void print(const char* name, std::optional<double> aimMs, SearchFigures& figures) const
    {
        // PrintComparison pairs bands by position, so every library has to print its bands in the
        // same order.
        figures.bands.push_back({QString::fromLatin1(name), percentile(0.5), percentile(0.95), answers});
        std::vector<int> h = hits;
        std::sort(h.begin(), h.end());
        const QString judged = aimMs ? QStringLiteral("aim p95 %1 ms %2").arg(*aimMs).arg(percentile(0.95) <= *aimMs ? "met" : "MISSED")
                                     : QStringLiteral("judged by its ratio to file mode");
        std::printf("  %-44s n=%4zu hits %6d..%-6d  p50 %7.1f ms  p95 %7.1f ms  max %7.1f ms  %s\n", name, ms.size(),
                    h.empty() ? 0 : h.front(), h.empty() ? 0 : h.back(), percentile(0.5), percentile(0.95), slowestMs,
                    qPrintable(judged));
        std::printf("  %-44s slowest: %s\n", "", qPrintable(slowest));
    }
};

double since(const QElapsedTimer& timer)
{
    // Nanoseconds divided by a million keep the fractions of a millisecond that short searches
    // need.
    return double(timer.nsecsElapsed()) / 1e6;
}

// The time from Search until the hit count and the first 100 rows are read,
// and the answer: the hit count and the record numbers of those rows.
Timed timeSearch(const db::Database& db, const search::SearchParameters& request)
{
    QElapsedTimer timer;
    timer.start();
    // The clock is already running, so the search itself, the count and the reading of the first
    // page all fall into the time.
    search::SearchRun run = search::RunSearch(db, db, request);
    Timed t;
    t.hits = run.hits.count();
    QStringList firstPage;
    // The step also runs after the hundredth row, so with more than 100 hits the move to the next
    // one is timed as well.
    for (int i = 0; i < 100 && !run.hits.atEnd(); ++i, run.hits.next())
        firstPage.append(run.hits.current().value(0).toString());
    t.ms = since(timer);
    // Built after the time is taken, so joining the text costs the search nothing. Three hits on
    // records 7, 8 and 9 give "3 7,8,9".
    t.answer = QString::number(t.hits) + u' ' + firstPage.join(u',');
    return t;
}

QString describe(const search::SearchParameters& r)
{
    return QStringLiteral("\"%1\" field %2 binary %3 match %4").arg(r.term).arg(r.field).arg(r.binary).arg(r.match);
}

// Answers the "too many" question with No and notes when it came.
class FirstPromptResponder final : public dialogs::Responder {
public:
    QElapsedTimer* timer = nullptr;
    // Negative means that no prompt has come. Only the first message sets it; later ones are
    // answered without moving the time.
    double promptAt = -1;
    dialogs::Answer message(const dialogs::Message&) override
    {
        if (promptAt < 0 && timer)
            promptAt = since(*timer);
        return dialogs::Answer::No;
    }
    std::optional<QString> input(const dialogs::Input&) override { return std::nullopt; }
    QString file(const dialogs::FileChoice&) override { return {}; }
};

// Lets the engine run unattended: showing the request or the results does nothing, while the
// surface that results are measured on still comes from the real widgets.
class NoModalWindows final : public SearchWindows {
public:
    WidgetSearchWindows windows;
    void showRequest(cSearchEngine&) override {}
    const TextMeasure& resultSurface(cSearchEngine& engine) override { return windows.resultSurface(engine); }
    void showResults(cSearchEngine&) override {}
    void processEvents() override { QCoreApplication::processEvents(); }
};

void printMachine()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    QString memory;
    if (meminfo.open(QIODevice::ReadOnly))
        memory = QString::fromLatin1(meminfo.readLine()).simplified();
    std::printf("machine: %d cores, %s\n", QThread::idealThreadCount(), qPrintable(memory));
}

} // namespace

namespace {

// One library under measurement, with its own engine and results window.
class Library {
public:
    explicit Library(const db::Database& db) : db_(db), server_(db.engine() == db::Engine::PostgreSQL), icons_(db)
    {
        use();
        // The window belongs to windows_; this pointer is only borrowed, and the destructor closes
        // the windows while the engine still exists.
        window_ = &windows_.windows.loadResults(engine_);
    }
    ~Library() { windows_.windows.closeAll(); }

    // Makes this library the program's database for what follows.
    void use() const
    {
        g().gDB = db_;
        g().gODBC = server_;
        ReadGlobalRow();
    }
    const db::Database& db() const { return db_; }
    bool server() const { return server_; }
    const char* name() const { return server_ ? "server" : "file"; }

    // The results window loading the hits of one search: the time from the
    // rows to the "too many" prompt, or to the window being ready.
    double timeResultsWindow(const QString& word)
    {
        // The search runs before the clock starts, so only loading the rows and preparing the
        // window are timed.
        search::SearchRun run = search::RunSearch(db_, db_, {word, 0, 0, 0, {}, {}});
        FirstPromptResponder responder;
        dialogs::Responder* previous = dialogs::responder();
        // The responder lives on this function's stack, so the previous one has to be back in
        // place before returning.
        dialogs::setResponder(&responder);
        QElapsedTimer timer;
        timer.start();
        responder.timer = &timer;
        engine_.resultTree().clear();
        engine_.resultTree().setSorted(true);
        int lastPicture = search::PublicationIcons::kNoPicture;
        search::LoadResultRows(engine_.resultTree(), run.hits,
                               search::ResultLoading{0, g().gCounter, g().gSortByShelf, server_, window_, &icons_}, lastPicture);
        window_->prepare();
        window_->show();
        QCoreApplication::processEvents();
        window_->hide();
        // The window is shown and hidden even after a prompt, but then the moment of the prompt
        // counts and the later work is left out.
        const double ms = responder.promptAt >= 0 ? responder.promptAt : since(timer);
        dialogs::setResponder(previous);
        lastHits_ = run.hits.count();
        return ms;
    }
    int lastHits() const { return lastHits_; }

    // Expands one node; answers the time and the node's children (of its
    // first child for an authority).
    std::pair<double, int> timeExpansion(const QString& key, int kind, bool authority)
    {
        engine_.resultTree().clear();
        search::ResultNode* node = engine_.resultTree().add(nullptr, key, key, kind, authority ? 4 : 3);
        QElapsedTimer timer;
        timer.start();
        engine_.expand(node);
        // Events are handled inside the timed part, so work that the expansion leaves in the event
        // queue counts too.
        if (authority)
            QCoreApplication::processEvents();
        const double ms = since(timer);
        if (authority)
            return {ms, node->children.empty() ? 0 : int(node->children.front()->children.size())};
        return {ms, int(node->children.size())};
    }

private:
    db::Database db_;
    bool server_;
    // Declared before engine_, which is constructed from it; members are destroyed in reverse
    // order, so the windows outlive the engine.
    NoModalWindows windows_;
    cSearchEngine engine_{windows_};
    SearchResults* window_ = nullptr;
    const search::PublicationIcons icons_;
    int lastHits_ = 0;
};

// The bands, each measured on every library item by item, the libraries
// taking turns (which goes first alternates), so that a change in the
// machine's load falls on both alike.
constexpr int kBands = 8;
constexpr double kFileAimMs = 50;
// The position here is the band number used in MeasureSearches, so names and measuring loops must
// stay in step.
const char* const kBandNames[kBands] = {
    "about 10 hits (whole term)", "about 1,000 hits (whole term or start)", "about 10,000 hits (whole term or start)",
    "two terms, all of them, with filters", "any part of a word, 3-4 letters, <=10,000 hits", "results window or prompt",
    "a record (copies, availability, authorities)", "a subject authority and its works"};

} // namespace

// Needs at least one database, since the first one chooses the word parts of band 4. `titles`
// should be the size the libraries were generated with, because words and record keys are computed
// from it. The results come back in the order of `databases`.
std::vector<SearchFigures> MeasureSearches(const std::vector<db::Database>& databases, int titles)
{
    printMachine();
    // Held by pointer, so that a growing vector never moves a Library with its engine and windows.
    std::vector<std::unique_ptr<Library>> libraries;
    for (const db::Database& db : databases) {
        libraries.push_back(std::make_unique<Library>(db));
        std::printf("mode: %s, %d titles, %lld index rows, %lld distinct terms\n",
                    libraries.back()->server() ? "server (PostgreSQL)" : "file (SQLite)", titles,
                    db::scalar(db, QStringLiteral("SELECT count(*) FROM SEARCHINDEX")).toLongLong(),
                    db::scalar(db, QStringLiteral("SELECT count(*) FROM SEARCHTERMS")).toLongLong());
    }
    const std::size_t sides = libraries.size();
    std::vector<std::vector<Figures>> bands(sides, std::vector<Figures>(kBands));
    // Runs `measure` on every library for item i, in turns.
    const auto eachLibrary = [&](int i, const std::function<void(Library&, Figures*)>& measure) {
        for (std::size_t k = 0; k < sides; ++k) {
            // With two libraries, item 0 runs on 0 then 1, and item 1 on 1 then 0.
            const std::size_t side = (k + std::size_t(i)) % sides;
            libraries[side]->use();
            measure(*libraries[side], bands[side].data());
        }
    };
    const auto searchBand = [&](int band, int i, const search::SearchParameters& r) {
        eachLibrary(i, [&](Library& library, Figures* figures) { figures[band].add(timeSearch(library.db(), r), describe(r)); });
    };
    // Serves as a modulus below, so `titles` has to be 10 or more.
    const int rare = titles / 10;

    // Warm the caches once, as a running program has them.
    for (int i = 0; i < 20; ++i)
        eachLibrary(i, [&](Library& library, Figures*) { timeSearch(library.db(), {Vocabulary::middleWord(i), 0, 0, 0, {}, {}}); });

    // The unsigned product may wrap; it only scatters the picks. With 500,000 titles `rare` is
    // 50,000 and item 1 takes word 35,761.
    for (int i = 0; i < 200; ++i)
        searchBand(0, i, {Vocabulary::rareWord((i * 2654435761u) % quint32(rare)), qint16(i % 2), 0, 0, {}, {}});
    // 7919 shares no factor with 1000, so the 200 words are all different.
    for (int i = 0; i < 200; ++i)
        searchBand(1, i, {Vocabulary::middleWord((i * 7919) % 1000), qint16(i % 2), 0, qint16(i % 3 == 0), {}, {}});
    // Each of 50 words is asked four times, once for each pairing of the two varying settings:
    // items 0, 50, 100 and 150 share a word.
    for (int i = 0; i < 200; ++i)
        searchBand(2, i, {Vocabulary::commonWord(i % 50), qint16(i / 50 % 2), 0, qint16(i / 100), {}, {}});
    // Of the 200 requests 50 carry the first filter, 40 the second, 10 of these both, and 120
    // none.
    for (int i = 0; i < 200; ++i)
        searchBand(3, i, {Vocabulary::commonWord(i % 50) + u' ' + Vocabulary::middleWord((i * 13) % 500), 0, 1, 0,
                          i % 4 == 0 ? QStringLiteral("MAIN") : QString(), i % 5 == 0 ? QStringLiteral("01") : QString()});
    // Parts of words whose hits (on the first library) fall in the band.
    for (int tried = 0, taken = 0; taken < 200 && tried < 2000; ++tried) {
        const QString word = tried % 2 ? Vocabulary::middleWord((tried * 31) % 1000) : Vocabulary::rareWord((tried * 7577) % rare);
        const int length = 3 + tried % 2;
        // Try 5 is odd, so it takes 4 letters from offset 5 % 3 = 2; try 6 takes 3 letters from
        // offset 6 % 4 = 2.
        const search::SearchParameters r{word.mid(tried % (7 - length), length), 0, 0, 2, {}, {}};
        // The previous item may have left another library as the program's database.
        libraries.front()->use();
        const int hits = search::RunSearch(libraries.front()->db(), libraries.front()->db(), r).hits.count();
        if (hits < 1 || hits > 10000)
            continue;
        // Only accepted parts advance `taken`, which keeps the turns alternating. The limit of
        // 2000 tries can end the band with fewer than 200 searches.
        searchBand(4, taken++, r);
    }
    for (int i = 0; i < 200; ++i) {
        const QString word = Vocabulary::commonWord(i % 50);
        eachLibrary(i, [&](Library& library, Figures* figures) {
            const double ms = library.timeResultsWindow(word);
            figures[5].add(ms, library.lastHits(), QStringLiteral("the prompt of ") + word);
        });
    }
    for (int i = 0; i < 200; ++i) {
        // The key is B and eight digits, within 1 to `titles`: item 0 gives B00000001, item 1
        // B00002478.
        const QString key = QStringLiteral("B%1").arg(1 + (i * 2477) % titles, 8, 10, QLatin1Char('0'));
        eachLibrary(i, [&](Library& library, Figures* figures) {
            const auto [ms, children] = library.timeExpansion(key, i % 20 == 0 ? 9 : 3, false);
            figures[6].add(ms, children, key);
        });
    }
    for (int i = 0; i < 100; ++i) {
        const QString key = QStringLiteral("ASUBJ") + Vocabulary::subjectArn((i * 37) % 500);
        eachLibrary(i, [&](Library& library, Figures* figures) {
            const auto [ms, works] = library.timeExpansion(key, 4, true);
            figures[7].add(ms, works, key);
        });
    }

    std::vector<SearchFigures> result(sides);
    for (std::size_t side = 0; side < sides; ++side) {
        // Every band of file mode has the one aim; server mode is judged by
        // its ratio to file mode (PrintComparison).
        const std::optional<double> aim = libraries[side]->server() ? std::nullopt : std::optional<double>(kFileAimMs);
        std::printf("%s mode:\n", libraries[side]->name());
        std::printf("search until the hit count and the first 100 rows by description are ready:\n");
        for (int band = 0; band < kBands; ++band) {
            if (band == 5)
                std::printf("from the rows to the \"too many\" prompt (99 lines loaded, window ready):\n");
            if (band == 6)
                std::printf("node expansion:\n");
            bands[side][band].print(kBandNames[band], aim, result[side]);
        }
    }
    return result;
}

void PrintComparison(const SearchFigures& file, const SearchFigures& server)
{
    std::printf("server / file, same data, measured in turns:\n");
    for (std::size_t b = 0; b < std::min(file.bands.size(), server.bands.size()); ++b) {
        const Band& f = file.bands[b];
        const Band& s = server.bands[b];
        // A file time of zero gives ratio 0 instead of a division by zero. File 20 ms and server
        // 45 ms give 2.25, which misses the aim.
        const double p95Ratio = f.p95 > 0 ? s.p95 / f.p95 : 0.0;
        std::printf("  %-44s p50 %7.1f / %7.1f ms = %5.2fx  p95 %7.1f / %7.1f ms = %5.2fx  (aim 2x: %s)\n", qPrintable(f.name),
                    s.p50, f.p50, f.p50 > 0 ? s.p50 / f.p50 : 0.0, s.p95, f.p95, p95Ratio, p95Ratio <= 2.0 ? "met" : "MISSED");
    }
    // The count goes up only after the texts are found unequal, so it covers every difference,
    // while just the first five are printed, cut to 300 characters.
    int differing = 0;
    for (std::size_t b = 0; b < std::min(file.bands.size(), server.bands.size()); ++b)
        for (qsizetype i = 0; i < std::min(file.bands[b].answers.size(), server.bands[b].answers.size()); ++i)
            if (file.bands[b].answers[i] != server.bands[b].answers[i] && ++differing <= 5)
                std::printf("  DIFFERENT ANSWERS\n    file:   %s\n    server: %s\n", qPrintable(file.bands[b].answers[i].left(300)),
                            qPrintable(server.bands[b].answers[i].left(300)));
    std::printf("answers (hit count and first 100 records) that differ between the modes: %d\n", differing);
}

} // namespace folivar::bench
