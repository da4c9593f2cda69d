#pragma once

#include "general_reports_table.h"

#include "platform/db/schema_info.h"

#include <QAbstractTableModel>

#include <vector>

namespace folivar::shell {

// The grid of the user-defined reports: column 0 holds no field, columns 1 to
// 4 are Category, Caption, Condition and Report; after the rows comes an
// empty row for adding one. A cell that is accepted is stored at once (a new
// row is added by its first cell); a value too long for its column is
// refused with a message. A store that fails shows the engine's text and the
// edit stays in the grid, to be stored with the row's next edit.
class GeneralReportsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GeneralReportsModel(const db::Database& db, QObject* parent = nullptr);

    // Shows the rows of a selection; throws DbError (the grid is then empty).
    void select(const UserReportSelection& selection);
    const UserReportSelection& selection() const { return selection_; }

    int dataRowCount() const { return int(rows_.size()); }
    // The row as the grid shows it; an empty report for the add row.
    UserReport report(int row) const;

    // Deletes a stored row (or drops an unstored one); false after the
    // engine's text when that fails.
    bool deleteRow(int row);
    // Adds a copy of the row and reads the selection again; false after the
    // engine's text when that fails.
    bool copyRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        UserReport stored;
        UserReport shown;
        bool isNew = false;
    };
    void store(int row);

    db::Database db_;
    UserReportSelection selection_;
    QList<db::ColumnInfo> columnInfo_;
    std::vector<Row> rows_;
};

} // namespace folivar::shell
