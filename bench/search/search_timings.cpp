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
#include <vector>

namespace folivar::bench {

namespace {

struct Timed {
    double ms = 0;
    int hits = 0;
    QString answer;
};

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
        if (value > slowestMs) {
            slowestMs = value;
            slowest = what;
        }
    }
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
    void print(const char* name, double target, SearchFigures& figures) const
    {
        figures.bands.push_back({QString::fromLatin1(name), percentile(0.5), percentile(0.95), answers});
        std::vector<int> h = hits;
        std::sort(h.begin(), h.end());
        std::printf("  %-44s n=%4zu hits %6d..%-6d  p50 %7.1f ms  p95 %7.1f ms  max %7.1f ms  target %5.0f ms %s\n", name,
                    ms.size(), h.empty() ? 0 : h.front(), h.empty() ? 0 : h.back(), percentile(0.5), percentile(0.95),
                    slowestMs, target, percentile(0.95) <= target ? "met" : "MISSED");
        std::printf("  %-44s slowest: %s\n", "", qPrintable(slowest));
    }
};

double since(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The time from Search until the hit count and the first 100 rows are read,
// and the answer: the hit count and the record numbers of those rows.
Timed timeSearch(const db::Database& db, const search::SearchParameters& request)
{
    QElapsedTimer timer;
    timer.start();
    search::SearchRun run = search::RunSearch(db, db, request);
    Timed t;
    t.hits = run.hits.count();
    QStringList firstPage;
    for (int i = 0; i < 100 && !run.hits.atEnd(); ++i, run.hits.next())
        firstPage.append(run.hits.current().value(0).toString());
    t.ms = since(timer);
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

SearchFigures MeasureSearches(const db::Database& db, int titles)
{
    const bool server = db.engine() == db::Engine::PostgreSQL;
    printMachine();
    std::printf("mode: %s, %d titles, %lld index rows, %lld distinct terms\n", server ? "server (PostgreSQL)" : "file (SQLite)",
                titles, db::scalar(db, QStringLiteral("SELECT count(*) FROM SEARCHINDEX")).toLongLong(),
                db::scalar(db, QStringLiteral("SELECT count(*) FROM SEARCHTERMS")).toLongLong());
    const int rare = titles / 10;

    // Warm the caches once, as a running program has them.
    for (int i = 0; i < 20; ++i)
        timeSearch(db, {Vocabulary::middleWord(i), 0, 0, 0, {}, {}});

    Figures tens, thousands, tenThousands;
    for (int i = 0; i < 200; ++i) {
        const search::SearchParameters r{Vocabulary::rareWord((i * 2654435761u) % quint32(rare)), qint16(i % 2), 0, 0, {}, {}};
        tens.add(timeSearch(db, r), describe(r));
    }
    for (int i = 0; i < 200; ++i) {
        const search::SearchParameters r{Vocabulary::middleWord((i * 7919) % 1000), qint16(i % 2), 0, qint16(i % 3 == 0), {}, {}};
        thousands.add(timeSearch(db, r), describe(r));
    }
    for (int i = 0; i < 200; ++i) {
        const search::SearchParameters r{Vocabulary::commonWord(i % 50), qint16(i / 50 % 2), 0, qint16(i / 100), {}, {}};
        tenThousands.add(timeSearch(db, r), describe(r));
    }
    Figures combined;
    for (int i = 0; i < 200; ++i) {
        const search::SearchParameters r{Vocabulary::commonWord(i % 50) + u' ' + Vocabulary::middleWord((i * 13) % 500), 0, 1, 0,
                                         i % 4 == 0 ? QStringLiteral("MAIN") : QString(), i % 5 == 0 ? QStringLiteral("01") : QString()};
        combined.add(timeSearch(db, r), describe(r));
    }
    Figures anyPart;
    for (int i = 0, tried = 0; anyPart.ms.size() < 200 && tried < 2000; ++tried) {
        const QString word = tried % 2 ? Vocabulary::middleWord((tried * 31) % 1000) : Vocabulary::rareWord((tried * 7577) % rare);
        const int length = 3 + tried % 2;
        const search::SearchParameters r{word.mid(tried % (7 - length), length), 0, 0, 2, {}, {}};
        const Timed t = timeSearch(db, r);
        if (t.hits >= 1 && t.hits <= 10000) {
            anyPart.add(t, describe(r));
            ++i;
        }
    }
    std::printf("search until the hit count and the first 100 rows by description are ready:\n");
    const double bandTarget = server ? 100 : 50;
    SearchFigures figures;
    tens.print("about 10 hits (whole term)", bandTarget, figures);
    thousands.print("about 1,000 hits (whole term or start)", bandTarget, figures);
    tenThousands.print("about 10,000 hits (whole term or start)", bandTarget, figures);
    combined.print("two terms, all of them, with filters", bandTarget, figures);
    anyPart.print("any part of a word, 3-4 letters, <=10,000 hits", 200, figures);

    // The results window over the hits of the largest band.
    NoModalWindows windows;
    cSearchEngine engine(windows);
    SearchResults& window = windows.windows.loadResults(engine);
    FirstPromptResponder responder;
    dialogs::Responder* previous = dialogs::responder();
    dialogs::setResponder(&responder);
    Figures shown;
    const search::PublicationIcons icons(db);
    for (int i = 0; i < 200; ++i) {
        search::SearchRun run = search::RunSearch(db, db, {Vocabulary::commonWord(i % 50), 0, 0, 0, {}, {}});
        QElapsedTimer timer;
        timer.start();
        responder.timer = &timer;
        responder.promptAt = -1;
        engine.resultTree().clear();
        engine.resultTree().setSorted(true);
        int lastPicture = search::PublicationIcons::kNoPicture;
        search::LoadResultRows(engine.resultTree(), run.hits,
                               search::ResultLoading{0, g().gCounter, g().gSortByShelf, server, &window, &icons}, lastPicture);
        window.prepare();
        window.show();
        QCoreApplication::processEvents();
        window.hide();
        shown.add(responder.promptAt >= 0 ? responder.promptAt : since(timer), run.hits.count(),
                  QStringLiteral("the prompt of ") + Vocabulary::commonWord(i % 50));
    }
    std::printf("from the rows to the \"too many\" prompt (99 lines loaded, window ready):\n");
    shown.print("results window or prompt", 100, figures);

    Figures records;
    for (int i = 0; i < 200; ++i) {
        const QString key = QStringLiteral("B%1").arg(1 + (i * 2477) % titles, 8, 10, QLatin1Char('0'));
        engine.resultTree().clear();
        search::ResultNode* node = engine.resultTree().add(nullptr, key, key, i % 20 == 0 ? 9 : 3, 3);
        QElapsedTimer timer;
        timer.start();
        engine.expand(node);
        records.add(since(timer), int(node->children.size()), key);
    }
    Figures authorities;
    for (int i = 0; i < 100; ++i) {
        const QString key = QStringLiteral("ASUBJ") + Vocabulary::subjectArn((i * 37) % 500);
        engine.resultTree().clear();
        search::ResultNode* node = engine.resultTree().add(nullptr, key, key, 4, 4);
        QElapsedTimer timer;
        timer.start();
        engine.expand(node);
        QCoreApplication::processEvents();
        const int works = node->children.empty() ? 0 : int(node->children.front()->children.size());
        authorities.add(since(timer), works, key);
    }
    std::printf("node expansion:\n");
    records.print("a record (copies, availability, authorities)", 10, figures);
    authorities.print("a subject authority and its works", 200, figures);
    dialogs::setResponder(previous);
    windows.windows.closeAll();
    return figures;
}

void PrintComparison(const SearchFigures& file, const SearchFigures& server)
{
    std::printf("server / file, same data:\n");
    for (std::size_t b = 0; b < std::min(file.bands.size(), server.bands.size()); ++b) {
        const Band& f = file.bands[b];
        const Band& s = server.bands[b];
        std::printf("  %-44s p50 %7.1f / %7.1f ms = %5.2fx  p95 %7.1f / %7.1f ms = %5.2fx\n", qPrintable(f.name), s.p50,
                    f.p50, f.p50 > 0 ? s.p50 / f.p50 : 0.0, s.p95, f.p95, f.p95 > 0 ? s.p95 / f.p95 : 0.0);
    }
    int differing = 0;
    for (std::size_t b = 0; b < std::min(file.bands.size(), server.bands.size()); ++b)
        for (qsizetype i = 0; i < std::min(file.bands[b].answers.size(), server.bands[b].answers.size()); ++i)
            if (file.bands[b].answers[i] != server.bands[b].answers[i] && ++differing <= 5)
                std::printf("  DIFFERENT ANSWERS\n    file:   %s\n    server: %s\n", qPrintable(file.bands[b].answers[i].left(300)),
                            qPrintable(server.bands[b].answers[i].left(300)));
    std::printf("answers (hit count and first 100 records) that differ between the modes: %d\n", differing);
}

} // namespace folivar::bench
