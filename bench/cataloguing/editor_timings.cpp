/*
 * Times the easy editor's loads by BRN, accession number and barcode, then its save of a record
 * made for the purpose. The editor core runs with a view that draws nothing, record dialogs that
 * open nothing and a responder that answers the boxes. Barcodes are put on the measured titles
 * before the first load, and a number that is not found makes the run throw before the save is
 * timed. The record made for the save stays in the library, and the next run deletes it first.
 */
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
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace folivar::bench {

namespace {

// Takes the editor core's calls on its view and does nothing, so the times hold no drawing.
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
    // A load that finds nothing is no load: it is left out of the timings,
    // and the run fails once all three are printed.
    int notFound = 0;
    const auto timeLoads = [&](const char* what, const std::function<void(int)>& load) {
        const auto misses = [&] {
            return boxes.messageTexts().count(QStringLiteral("This BRN/Accession Number does not exist."));
        };
        std::vector<double> found;
        for (int i = 0; i < MeasuredRuns; ++i) {
            // The responder keeps its texts from load to load, so a miss shows as a rise of this
            // count.
            const qsizetype before = misses();
            // Each load is timed by itself, so that its time can be dropped when it was a miss.
            const double ms = timeRuns(1, [&](int) { load(i); }).front();
            if (misses() > before)
                ++notFound;
            else
                found.push_back(ms);
        }
        printTimings(what, found, 20);
    };
    timeLoads("editor: load by BRN", [&](int i) { easy.loadRecord(QString::number(title(i))); });
    // Asks for the second copy, as B/0000042-1 for title 42, so the library must have been
    // generated with two copies of each title.
    timeLoads("editor: load by accession number",
              [&](int i) { easy.loadRecord(QStringLiteral("B/%1-1").arg(title(i), 7, 10, QLatin1Char('0'))); });
    timeLoads("editor: load by barcode", [&](int i) { easy.loadRecord(barcodeOf(title(i))); });
    if (notFound > 0)
        throw std::runtime_error(std::to_string(notFound) + " numbers were not found; the library is not the generated one");

    // A record of 40 subfields, loaded and saved as the easy editor saves it.
    const QString brn = QStringLiteral("99999999");
    // Without these deletes a second run would add 40 more subfields to the same record.
    db::execute(db, QStringLiteral("DELETE FROM CAT WHERE BRN = ?"), {brn});
    db::execute(db, QStringLiteral("DELETE FROM PUBS WHERE BRN = ?"), {brn});
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, '01', '{new}')"), {brn});
    // Subfield 0 is the 200 a, the other 39 are 300 a, told apart by Seg 1 to 39.
    for (int s = 0; s < 40; ++s)
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                       "VALUES (?, ?, 'a', ?, '0', ?, '')"),
                    {brn, s == 0 ? QStringLiteral("200") : QStringLiteral("300"), QString::number(s),
                     QStringLiteral("Subfield %1 of a record with forty subfields").arg(s)});
    // One load serves the 50 saves and stays outside their time.
    easy.loadRecord(brn);
    printTimings("editor: easy save, 40 subfields", timeRuns(50, [&](int) { easy.saveRecord(brn); }), 50);
}

} // namespace folivar::bench
