/*
 * Keeps the selected reports in memory for a grid view and writes edits through to the database.
 * Each row holds two versions, the values last known to be stored and the values shown. setData
 * changes the shown version and passes the row to store, which adds or changes the record and then
 * makes both versions equal. select loads the rows and the column descriptions that setData checks
 * typed values against, so it has to run before editing starts.
 */
#include "general_reports_model.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/column_fit.h"

namespace folivar::shell {

namespace {

// Grid column c (1 to 4) shows report column c - 1.
int reportColumn(int gridColumn)
{
    // Grid column 2 gives 1, which is ReportCaption; column 0 has no report column, so callers
    // rule it out first.
    return gridColumn - 1;
}

void showEngineText(const db::DbError& e)
{
    dialogs::msgBox(e.text());
}

} // namespace

GeneralReportsModel::GeneralReportsModel(const db::Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

void GeneralReportsModel::select(const UserReportSelection& selection)
{
    beginResetModel();
    selection_ = selection;
    rows_.clear();
    try {
        // The column descriptions are read once and kept for later selections.
        if (columnInfo_.isEmpty())
            columnInfo_ = db::tableColumns(db_, QStringLiteral("REPORTS"));
        for (const UserReport& report : readUserReports(db_, selection))
            rows_.push_back({report, report, false});
    } catch (...) {
        // The reset has to be ended on failure too, or attached views would stay in the middle of
        // it; the rows are empty by then.
        endResetModel();
        throw;
    }
    endResetModel();
}

UserReport GeneralReportsModel::report(int row) const
{
    return row >= 0 && row < dataRowCount() ? rows_[row].shown : UserReport{};
}

bool GeneralReportsModel::deleteRow(int row)
{
    if (row < 0 || row >= dataRowCount())
        return false;
    if (!rows_[row].isNew) {
        try {
            // The stored values find the record, since the shown ones may hold an edit that was
            // never written.
            deleteUserReport(db_, rows_[row].stored);
        } catch (const db::DbError& e) {
            showEngineText(e);
            return false;
        }
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

bool GeneralReportsModel::copyRow(int row)
{
    if (row < 0 || row >= dataRowCount())
        return false;
    try {
        copyUserReport(db_, rows_[row].shown);
        // Reading again puts the copy where the selection's order places it.
        select(selection_);
    } catch (const db::DbError& e) {
        showEngineText(e);
        return false;
    }
    return true;
}

void GeneralReportsModel::store(int row)
{
    Row& r = rows_[row];
    try {
        if (r.isNew)
            addUserReport(db_, r.shown);
        else
            changeUserReport(db_, r.stored, r.shown);
    } catch (const db::DbError& e) {
        showEngineText(e);
        return;
    }
    // Reached only after a successful write. After a failure the versions still differ, or isNew
    // stays set, which makes the next setData on the row try again.
    r.stored = r.shown;
    r.isNew = false;
}

int GeneralReportsModel::rowCount(const QModelIndex& parent) const
{
    // The extra row is the add row: three reports give four rows, and row 3 is the empty one.
    return parent.isValid() ? 0 : dataRowCount() + 1;
}

int GeneralReportsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : UserReportColumnCount + 1;
}

QVariant GeneralReportsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() == 0 || index.row() >= dataRowCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return rows_[index.row()].shown[reportColumn(index.column())].toString();
}

bool GeneralReportsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() == 0 || role != Qt::EditRole)
        return false;
    const int column = reportColumn(index.column());
    QVariant typed = value.toString();
    for (const db::ColumnInfo& info : columnInfo_) {
        if (info.name.compare(userReportColumns()[column], Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<QVariant> fitted = fitToColumn(info, typed);
        if (!fitted) {
            dialogs::msgBox(QStringLiteral("The value ") + value.toString() + QStringLiteral(" does not fit the column ")
                            + userReportColumns()[column]);
            return false;
        }
        typed = *fitted;
    }
    const int row = index.row();
    if (row == dataRowCount()) {
        // Nothing typed into the add row adds no row.
        if (typed.toString().isEmpty())
            return false;
        // The row typed into becomes a report and a new add row appears below it. With three
        // reports, typing in row 3 announces an insertion at row 4, so the view's current cell
        // stays on the edited row.
        beginInsertRows({}, row + 1, row + 1);
        rows_.push_back({UserReport{}, UserReport{}, true});
        endInsertRows();
    }
    // Taken only after the push_back above, which may move the rows in memory and leave an earlier
    // reference dangling.
    Row& r = rows_[row];
    // A cell left as it was keeps its value, also when it has none.
    if (r.shown[column].toString() != typed.toString()) {
        r.shown[column] = typed;
        emit dataChanged(this->index(row, 0), this->index(row, UserReportColumnCount));
    }
    // Also true for an unchanged cell when an earlier store of the row failed.
    if (r.isNew || r.shown != r.stored)
        store(row);
    return true;
}

Qt::ItemFlags GeneralReportsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GeneralReportsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section == dataRowCount() ? QStringLiteral("*") : QString();
    return section > 0 && section <= UserReportColumnCount ? userReportColumns()[reportColumn(section)] : QString();
}

} // namespace folivar::shell
