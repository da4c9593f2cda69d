#pragma once

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/schema_info.h"
#include "platform/dialogs/dialogs.h"

#include <QAbstractTableModel>
#include <QBitArray>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace folivar {

// The moments a grid window hears of before they happen; its hook may fill
// cells of the row and may cancel the action (a cancelled action writes
// nothing). The numbers are the data control's own.
enum class GridAction { BeginNewRow = 5, StoreRow = 6, DeleteRow = 7, Close = 10 };

// The editable grid over one statement that every grid window of the system
// uses in place of a bound data control. It reads its statement with bound
// values (a join included), keeps each row as read, and writes each changed
// cell back to the table its column comes from, by that table's key as the
// row was read (a key field may be Null). A table without key fields holds
// one row (GLOBAL, WORKINGDAYS), and its update is addressed to that row.
// The last row shown is an empty row for adding one.
class EditableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class StoreRule {
        WhenCellAccepted,  // the row is written as soon as a cell is accepted
        WhenRowLeft,       // the row is written when the current row changes
        // A cell of a stored row is written as soon as it is accepted,
        // without asking the window's hook; a new row is held until the
        // current row leaves it and then stored checked, as is a row changed
        // from code (the cell edits of the MARC editors).
        WhenCellAcceptedUnchecked,
    };
    enum class Format { Plain, YesNo, Currency, ShortDate };
    // The data role that answers whether a cell, filled or empty, holds dates.
    static constexpr int HoldsDatesRole = Qt::UserRole + 0x200;

    struct Column {
        QString field;    // the column of the statement's rows
        QString caption;  // the name messages give it ("Please enter a Code.")
        QString table;    // the table it is written to; empty for a read-only column
        QString tableColumn = {};  // its column there, when not named as the field
        Format format = Format::Plain;
        bool locked = false;
    };
    struct Table {
        QString name;
        QStringList keyFields;  // the grid's fields that hold the table's key; none for a one-row table
    };
    using Hook = std::function<bool(GridAction action, int row)>;
    // Asked before a cell of a stored row is written under
    // WhenCellAcceptedUnchecked, the cell already holding the typed value;
    // false gives the cell its stored value back and writes nothing.
    using CellCheck = std::function<bool(int row, const QString& field)>;

    explicit EditableGridModel(const db::Database& db, QObject* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    void setTables(const QList<Table>& tables);
    void setStatement(const QString& sql, const QVariantList& values = {});
    const QString& statement() const { return sql_; }
    void setStoreRule(StoreRule rule) { storeRule_ = rule; }
    void setHook(Hook hook) { hook_ = std::move(hook); }
    void setCellCheck(CellCheck check) { cellCheck_ = std::move(check); }
    void setAllowAdd(bool allow);
    void setAllowDelete(bool allow) { allowDelete_ = allow; }
    // The window's own text, shown critical in place of the engine's when the
    // database refuses a row's store; empty for the engine's text.
    void setRefusedStoreText(const QString& text) { refusedStoreText_ = text; }

    // Reads the statement; throws DbError when it cannot be read, or when a
    // table without key fields holds more than one row (the grid then holds
    // no rows).
    void select();
    // Reads the statement again and keeps the current row where it still
    // exists; false (after the engine's text) when it cannot be read.
    bool requery();
    // The first row whose named columns hold the given values; -1 for none.
    int findFirst(const QVariantMap& values) const;

    int currentRow() const { return current_; }
    // Makes another row current; a changed row that is left is stored first
    // (false, and the row stays current, when that store fails).
    bool setCurrentRow(int row);
    // Writes the row's changed cells. A checked store asks the hook first;
    // an unchecked one (an explicit store after a cell edit) does not.
    // A key cell of a required column left empty, or a typed text too long
    // for its column, is named in our own message and the row keeps what was typed
    // for correction; a write the database refuses shows the engine's text
    // and gives a row that was read its stored values back.
    bool storeRow(int row, bool checked = true);
    // Gives the row its stored values back (an unstored new row goes); the
    // way out of a row that cannot be stored.
    void cancelRow(int row);
    bool deleteRow(int row);
    // Stores what is pending and tells the hook the grid closes. When the
    // pending row cannot be stored, asks "Discard the changes to this row?":
    // Yes abandons the row and closes, No keeps the grid open (false).
    bool close();
    // Runs `step` (handing a cell still being edited to its row, as the grid
    // closes) with our refusals kept back: close asks its one question, which
    // gives the reason, rather than a box of its own telling it first.
    // Returns a refusal that keeps the grid open, for the caller to tell:
    // of a value a cell could not take (empty when its editor told it
    // already) or of a row the database refused (which went back to what
    // was stored); nothing when every value was taken and any refusal is
    // left to close's question.
    std::optional<QString> holdRefusalsDuring(const std::function<void()>& step);

    int dataRowCount() const { return int(rows_.size()); }
    QVariant value(int row, const QString& field) const;
    // The cell as the row was read or last stored (no value for a new row).
    QVariant storedValue(int row, const QString& field) const;
    // Sets a cell from code: the row counts as changed, nothing is stored.
    void setValue(int row, const QString& field, const QVariant& value);
    bool isChanged(int row) const;
    // Whether the cell holds a typed text its column refused (too long),
    // kept there for correction.
    bool keepsRefusedText(const QModelIndex& index) const;
    bool isNewRow(int row) const;
    int fieldIndex(const QString& field) const;
    const Column& column(int index) const { return columns_.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    // A row was written to the database.
    void rowStored(int row);
    // A value handed to a cell was refused, and the refusal told.
    void valueRefused(int row, int column);

private:
    struct Row {
        QVariantList stored;
        QVariantList current;
        QBitArray changed;
        QHash<int, QVariant> refused;  // texts too long for their column, shown until corrected
        bool isNew = false;
    };

    bool isPlaceholder(int row) const { return allowAdd_ && row == int(rows_.size()); }
    bool beginNewRow();
    const db::ColumnInfo* columnInfo(int column) const;
    // Whether the column holds amounts of money: a currency column, or a
    // money column of its table.
    bool showsMoney(int column) const;
    bool holdsDates(int column) const;
    QVariant normalised(int column, const QVariant& value) const;
    QVariant displayed(int column, const QVariant& value) const;
    QVariant edited(int column, const QVariant& value) const;
    // Our message for a typed value the column cannot hold; empty when it fits.
    QString refusal(int column, const QVariant& typed) const;
    // Our message for the first cell that keeps the row from being written.
    QString blockedBy(const Row& row) const;
    // Why the database refused the row: a key in use already is named by
    // its captions and values, then the engine's own text.
    QString refusedText(const Row& row, const db::DbError& e) const;
    void tellRefusal(const QString& text, dialogs::Icon icon);
    // Runs `step` with the refusals told kept in *into (the last one).
    void holdRefusals(QString* into, const std::function<void()>& step);
    bool writesTo(const Table& table, const Row& row) const;
    void writeRow(const Row& row);
    // " WHERE key IS ? AND ..." for the table's key as the row was read (the
    // engine's Null-safe comparison); empty for a one-row table. The key's
    // values are appended to `values`.
    QString keyCondition(const Table& table, const Row& row, QVariantList& values) const;
    // Runs an update or delete of the table's row; one of a one-row table
    // that reaches more than one row is undone by the caller's transaction.
    void executeOnRow(const Table& table, const QString& sql, const QVariantList& values);
    void checkOneRowTables();
    QVariantList keyOf(const Row& row, bool stored) const;
    bool callHook(GridAction action, int row);
    // Stores a cell of a stored row at once, unchecked, unless the cell
    // check refuses it; false when nothing was stored.
    bool storeCellUnchecked(int row, int column);
    void revertCell(int row, int column);
    void removeRowAt(int row);

    db::Database db_;
    QList<Column> columns_;
    QList<Table> tables_;
    QString sql_;
    QVariantList values_;
    StoreRule storeRule_ = StoreRule::WhenCellAccepted;
    Hook hook_;
    CellCheck cellCheck_;
    bool allowAdd_ = true;
    bool allowDelete_ = true;
    QString refusedStoreText_;
    // While set, a refused store hands its text here instead of telling it.
    QString* heldRefusal_ = nullptr;
    std::vector<Row> rows_;
    int current_ = -1;
    bool removing_ = false;
    mutable QHash<QString, QList<db::ColumnInfo>> tableInfo_;  // read once per table
    QHash<std::pair<int, int>, QHash<int, QVariant>> headers_;  // (orientation, section) -> role -> value
};

} // namespace folivar
