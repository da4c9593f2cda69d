/*
 * Applies the dates collected on a handheld to the matching copies in stock. applyHandheldTable
 * reads the device's table file and gives the rows one by one to applyRow; the rows that could not
 * be applied are written back, so they stay for another attempt. The counts are kept in the
 * program's global values, are not reset here, and feed handheldCompletionText.
 */
#include "handheld_stock_take.h"

#include "platform/dialogs/dialogs.h"
#include "platform/handheld/handheld_table.h"
#include "shared/program_values.h"
#include "shared/status_label.h"

namespace folivar::stock {

void debugStage(bool debug, const QString& text)
{
    if (debug)
        dialogs::msgBox(text);
}

namespace {

const QString Updating = QStringLiteral("Updating Data from Palm Pilot");

// One row: true when it was applied and leaves the table.
bool applyRow(const db::Database& db, const handheld::HandheldRow& row, bool debug)
{
    // Stays in the table without a message and is not counted as not found.
    if (row.accNo.isEmpty())
        return false;
    debugStage(debug, QStringLiteral("Stage 3"));
    try {
        const std::optional<QString> copy = findCopyByAnyNumber(db, row.accNo);
        if (!copy) {
            debugStage(debug, QStringLiteral("Item ") + row.accNo + QStringLiteral(" cannot be found in stock."));
            debugStage(debug, QStringLiteral("Stage 4a"));
            ++g().gHandheldNotFound;
            return false;
        }
        debugStage(debug, QStringLiteral("Stage 4b"));
        // Checked after the lookup, so an unknown number with a bad date counts as not found.
        if (!row.date.isValid()) {
            dialogs::msgBox(QStringLiteral("Bad Update to Stock Item ") + row.accNo);
            return false;
        }
        stampCopy(db, *copy, row.date);
    } catch (const db::DbError& e) {
        // The error ends this row alone; the loop in applyHandheldTable goes on with the next.
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
    debugStage(debug, QStringLiteral("Stage 5"));
    return true;
}

} // namespace

bool applyHandheldTable(const db::Database& db, const QString& tablePath, bool debug, const StatusLines& lines)
{
    lines(2, Updating);
    RepaintWindows();
    std::optional<handheld::HandheldTable> table = handheld::readHandheldTable(tablePath);
    if (!table) {
        const QString failed = QStringLiteral("Cannot retrieve Data from Palm Pilot");
        lines(2, failed);
        dialogs::msgBox(failed);
        return false;
    }
    lines(2, QStringLiteral("Data file refreshed"));
    RepaintWindows();
    if (table->rows.isEmpty()) {
        const QString empty = QStringLiteral("Data file was empty");
        lines(2, empty);
        dialogs::msgBox(empty);
        RepaintWindows();
    } else {
        debugStage(debug, QStringLiteral("Stage 1"));
        // Starts without rows but with the same number width, so the rewritten table keeps the
        // width it was read with.
        handheld::HandheldTable left{{}, table->accNoWidth};
        for (const handheld::HandheldRow& row : std::as_const(table->rows)) {
            debugStage(debug, QStringLiteral("Stage 2"));
            if (applyRow(db, row, debug)) {
                debugStage(debug, QStringLiteral("Stage 6"));
                lines(2, Updating);
                RepaintWindows();
                ++g().gHandheldUpdated;
            } else {
                left.rows.append(row);
            }
            debugStage(debug, QStringLiteral("Stage 7"));
        }
        QString error;
        // Of ten rows with three refused, three are written back; with all ten refused the sizes
        // match and the file is left untouched. When the write fails, the copies have already been
        // stamped, though the result is false.
        if (left.rows.size() != table->rows.size() && !handheld::writeHandheldTable(tablePath, left, &error)) {
            dialogs::msgBox(error, dialogs::Buttons::Ok, dialogs::Icon::Critical);
            return false;
        }
    }
    debugStage(debug, QStringLiteral("Stage 8"));
    lines(2, QStringLiteral("Sending data to Palm Pilot"));
    RepaintWindows();
    return true;
}

QString handheldCompletionText()
{
    return QStringLiteral("HotSync Complete: %1 updated.  %2 not found.")
        .arg(g().gHandheldUpdated)
        .arg(g().gHandheldNotFound);
}

} // namespace folivar::stock
