#include "editor_timings.h"
#include "measured_titles.h"

#include "common/timings.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "search/engine/windows/widget_search_windows.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "stackhold/editors/editor_core.h"

#include <cstdio>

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

} // namespace

void MeasureEditors(const db::Database& db, int titles)
{
    dialogs::ScriptedResponder boxes;  // the open-loan notices, answered at once
    SilentView view;
    NoDialogs dialogs;
    WidgetSearchWindows windows;
    cSearchEngine engine(windows);
    editors::EditorCore easy(editors::EditorKind::easy(), db, view, engine, dialogs, [](bool) {});
    g().gSearchBRNFirst = true;
    const auto title = [&](int i) { return measuredTitle(i, titles); };
    giveBarcodes(db, titles);
    printTimings("editor: load by BRN", timeRuns(MeasuredRuns, [&](int i) { easy.loadRecord(QString::number(title(i))); }), 20);
    printTimings("editor: load by accession number", timeRuns(MeasuredRuns, [&](int i) {
                     easy.loadRecord(QStringLiteral("B/%1-1").arg(title(i), 7, 10, QLatin1Char('0')));
                 }), 20);
    printTimings("editor: load by barcode", timeRuns(MeasuredRuns, [&](int i) { easy.loadRecord(barcodeOf(title(i))); }), 20);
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
    printTimings("editor: easy save, 40 subfields", timeRuns(50, [&](int) { easy.saveRecord(brn); }), 50);
}

} // namespace folivar::bench
