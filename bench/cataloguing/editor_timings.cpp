#include "editor_timings.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "search/engine/windows/widget_search_windows.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "stackhold/editors/editor_core.h"
#include "stackhold/fastcat/record_dialogs.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace folivar::bench {

namespace {

class SilentView final : public editors::EditorView {
public:
    void showNumber(const QString&) override {}
    void showRecord(const QString&, const editors::HeaderValues&) override {}
    void showPanels(bool) override {}
    void enableRecordCommands() override {}
    void setCurrentCell(int, const QString&) override {}
    void focusGrid() override {}
    void focusNumber() override {}
    void showLoadedNode(const QString&) override {}
    void setBusyPointer(bool) override {}
    void showRowLinks(const editors::RowLinks&) override {}
};

class NoDialogs final : public fastcat::RecordDialogs {
public:
    void catalogNewBRN() override {}
    void catalogCopyBRN(const QString&, const QString&) override {}
    void newARN(const QString&) override {}
    void newAccession() override {}
};

void report(const char* what, std::vector<double> ms, double aim)
{
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-34s median %7.2f ms  slowest %7.2f ms  (aim %.0f ms)%s\n", what, median, ms.back(), aim,
                median > aim ? "  MISSED" : "");
}

std::vector<double> timed(int runs, const std::function<void(int)>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(i);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

void MeasureEditors(const db::Database& db, int titles)
{
    constexpr int runs = 200;
    dialogs::ScriptedResponder boxes;  // the open-loan notices, answered at once
    SilentView view;
    NoDialogs dialogs;
    WidgetSearchWindows windows;
    cSearchEngine engine(windows);
    editors::EditorCore easy(editors::EditorKind::easy(), db, view, engine, dialogs, [](bool) {});
    g().gSearchBRNFirst = true;
    const auto title = [&](int i) { return 1 + int((qint64(i) * 7919) % titles); };

    // Barcodes apart from accession numbers on the copies measured.
    {
        db::Transaction transaction(db);
        for (int i = 0; i < runs; ++i)
            db::execute(db, QStringLiteral("UPDATE STOCK SET BarCode = ? WHERE AccNo = ?"),
                        {QStringLiteral("X%1").arg(title(i)), QStringLiteral("B/%1-0").arg(title(i), 7, 10, QLatin1Char('0'))});
        transaction.commit();
    }
    report("load by BRN", timed(runs, [&](int i) { easy.loadRecord(QString::number(title(i))); }), 20);
    report("load by accession number", timed(runs, [&](int i) {
               easy.loadRecord(QStringLiteral("B/%1-1").arg(title(i), 7, 10, QLatin1Char('0')));
           }), 20);
    report("load by barcode", timed(runs, [&](int i) { easy.loadRecord(QStringLiteral("X%1").arg(title(i))); }), 20);
    std::printf("numbers not found: %d\n",
                int(boxes.messageTexts().count(QStringLiteral("This BRN/Accession Number does not exist."))));

    // A record of 40 subfields, loaded and saved as the easy editor saves it.
    const QString brn = QStringLiteral("99999999");
    db::execute(db, QStringLiteral("DELETE FROM CAT WHERE BRN = ?"), {brn});
    db::execute(db, QStringLiteral("DELETE FROM PUBS WHERE BRN = ?"), {brn});
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, '01', '{new}')"), {brn});
    for (int s = 0; s < 40; ++s)
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                       "VALUES (?, ?, 'a', ?, '0', ?, '')"),
                    {brn, s == 0 ? QStringLiteral("200") : QStringLiteral("300"), QString::number(s),
                     QStringLiteral("Subfield %1 of a record with forty subfields").arg(s)});
    easy.loadRecord(brn);
    report("easy save, 40 subfields", timed(50, [&](int) { easy.saveRecord(brn); }), 50);
}

} // namespace folivar::bench
