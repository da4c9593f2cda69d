/*
 * Loads the rows of an SQL statement into memory, lets a view edit them cell by cell and writes
 * the changes back to the tables its columns name. Each row keeps its stored values beside the
 * current ones: the stored values find the row in the database, the current ones are what gets
 * written. Edits enter through setData, which checks them against the column, and reach the
 * database through storeRow, either at once or when the current row changes, depending on the
 * store rule. Columns, tables and statement have to be set before select.
 */
#include "editable_grid_model.h"

#include "column_fit.h"

#include "platform/clock/date_text.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

#include <QLocale>
#include <QSqlField>

namespace folivar {

namespace {

// An empty tableColumn means that the result field and the table's column share one name.
QString targetColumn(const EditableGridModel::Column& column)
{
    return column.tableColumn.isEmpty() ? column.field : column.tableColumn;
}

void showEngineText(const db::DbError& e)
{
    dialogs::msgBox(e.text());
}

// Text of blanks counts as empty, like Null; a zero or a False does not.
bool isEmptyCell(const QVariant& value)
{
    return value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// "Please enter a Code.", "Please enter an Item."
QString askFor(const QString& caption)
{
    const bool vowel = !caption.isEmpty() && QStringLiteral("AEIOU").contains(caption.front().toUpper());
    return QStringLiteral("Please enter %1 %2.").arg(vowel ? QStringLiteral("an") : QStringLiteral("a"), caption);
}

} // namespace

EditableGridModel::EditableGridModel(const db::Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

// Rows hold their cells by column position, so rows loaded for the former columns cannot be kept.
// The grid stays empty until the next select.
void EditableGridModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    columns_ = columns;
    rows_.clear();
    current_ = -1;
    endResetModel();
}

void EditableGridModel::setTables(const QList<Table>& tables)
{
    tables_ = tables;
}

void EditableGridModel::setStatement(const QString& sql, const QVariantList& values)
{
    sql_ = sql;
    values_ = values;
}

void EditableGridModel::setAllowAdd(bool allow)
{
    // The flag changes the row count by one, as rowCount adds the placeholder row, so views have
    // to be told.
    beginResetModel();
    allowAdd_ = allow;
    endResetModel();
}

// Looks the column up in its table's description, which is read on first use and then kept under
// the table's name in capitals. Gives null for a column without a table or with a name the table
// lacks; callers have to test for it.
const db::ColumnInfo* EditableGridModel::columnInfo(int column) const
{
    const Column& c = columns_.at(column);
    if (c.table.isEmpty())
        return nullptr;
    auto it = tableInfo_.constFind(c.table.toUpper());
    if (it == tableInfo_.constEnd())
        it = tableInfo_.insert(c.table.toUpper(), db::tableColumns(db_, c.table));
    const QString name = targetColumn(c);
    for (const db::ColumnInfo& info : *it)
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

bool EditableGridModel::showsMoney(int column) const
{
    // The format is asked before the table, so a computed column that belongs to no table can
    // still be treated as an amount.
    if (columns_.at(column).format == Format::Currency)
        return true;
    const db::ColumnInfo* info = columnInfo(column);
    return info && info->type == db::ColumnClass::Money;
}

bool EditableGridModel::holdsDates(int column) const
{
    if (columns_.at(column).format == Format::ShortDate)
        return true;
    const db::ColumnInfo* info = columnInfo(column);
    return info && (info->type == db::ColumnClass::Date || info->type == db::ColumnClass::DateTime);
}

// Values as the grid keeps them, whichever engine read them.
QVariant EditableGridModel::normalised(int column, const QVariant& value) const
{
    // Null stays Null whatever the column's type, so that a missing amount or yes/no does not turn
    // into zero or No.
    if (value.isNull())
        return QVariant();
    const db::ColumnInfo* info = columnInfo(column);
    const Format format = columns_.at(column).format;
    if (showsMoney(column))
        return QVariant::fromValue(Money::fromVariant(value));
    // An engine may deliver a yes/no as a number; as a bool it is shown, compared and written the
    // same way everywhere.
    if ((info && info->type == db::ColumnClass::Boolean) || format == Format::YesNo)
        return QVariant(value.toBool());
    if (info && info->type == db::ColumnClass::Date)
        return db::readDate(value);
    if (info && info->type == db::ColumnClass::DateTime)
        return db::readDateTime(value);
    return value;
}

// The column's format decides first; a Plain column falls through to the type of the value itself.
// A Null shows as empty text in every format, so an unset yes/no is not shown as No.
QVariant EditableGridModel::displayed(int column, const QVariant& value) const
{
    if (value.isNull())
        return QString();
    switch (columns_.at(column).format) {
    case Format::YesNo:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case Format::Currency:
        return Money::fromVariant(value).toDisplay();
    case Format::ShortDate:
        return dateText(db::readDate(value));
    case Format::Plain:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDisplay();
    if (value.metaType().id() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.metaType().id() == QMetaType::QDateTime)
        return dateText(value.toDateTime());
    return value;
}

// What a cell editor starts from: a yes/no as shown, an amount with all its
// decimals, other values as they are.
QVariant EditableGridModel::edited(int column, const QVariant& value) const
{
    if (columns_.at(column).format == Format::YesNo)
        return displayed(column, value);
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toString();
    return value;
}

// A table without key fields can only be written while it holds one row:
// an update could not tell its rows apart.
void EditableGridModel::checkOneRowTables()
{
    for (const Table& table : tables_) {
        if (!table.keyFields.isEmpty())
            continue;
        const int count = db::scalar(db_, QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toInt();
        // An empty table passes, as does one with a single row. The count may grow after this
        // test, so executeOnRow checks again when it writes.
        if (count > 1)
            throw db::DbError(db::ErrorClass::Other,
                              QStringLiteral("The table %1 has no key and holds %2 rows, so its rows cannot be told apart "
                                             "for a change. It may hold one row only.")
                                  .arg(table.name)
                                  .arg(count));
    }
}

// Replaces the rows with a fresh read, so edits not yet stored are lost and no row is current
// afterwards.
void EditableGridModel::select()
{
    beginResetModel();
    rows_.clear();
    current_ = -1;
    try {
        checkOneRowTables();
        // The columns' types are read first: a second statement on the
        // connection would end the unread rows of the first.
        for (int i = 0; i < columns_.size(); ++i)
            columnInfo(i);
        QSqlQuery q = db::exec(db_, sql_, values_);
        QList<int> positions;
        const QSqlRecord record = q.record();
        // A column whose field is missing from the result gets position -1, and its cells are
        // loaded as Null instead of failing.
        for (const Column& c : columns_)
            positions.append(record.indexOf(c.field));
        while (q.next()) {
            Row row;
            for (int i = 0; i < columns_.size(); ++i)
                row.stored.append(positions[i] < 0 ? QVariant() : normalised(i, q.value(positions[i])));
            row.current = row.stored;
            row.changed = QBitArray(columns_.size());
            rows_.push_back(std::move(row));
        }
    } catch (...) {
        // A reset once begun has to be ended, even on an error, or attached views would stay in
        // the middle of it. Rows read before the error remain in the model.
        endResetModel();
        throw;
    }
    endResetModel();
}

// Uses the key of the first table only. A key field that is not among the columns contributes a
// Null, which keeps the other parts in their places.
QVariantList EditableGridModel::keyOf(const Row& row, bool stored) const
{
    QVariantList key;
    if (tables_.isEmpty())
        return key;
    for (const QString& field : tables_.front().keyFields) {
        const int i = fieldIndex(field);
        key.append(i < 0 ? QVariant() : (stored ? row.stored.at(i) : row.current.at(i)));
    }
    return key;
}

// Row numbers may shift when the statement runs again, so the current row is found by its stored
// key. If that row is gone, or no table is set, no row is current. An error is shown here and
// reported as false.
bool EditableGridModel::requery()
{
    QVariantList key;
    if (current_ >= 0 && current_ < int(rows_.size()))
        key = keyOf(rows_[current_], true);
    try {
        select();
    } catch (const db::DbError& e) {
        showEngineText(e);
        return false;
    }
    if (!key.isEmpty()) {
        for (int r = 0; r < int(rows_.size()); ++r)
            if (keyOf(rows_[r], true) == key) {
                current_ = r;
                break;
            }
    }
    return true;
}

// Cells are compared as text, ignoring case, and with their unsaved edits. A field that is not a
// column matches no row, a Null cell matches empty text, and an empty map matches the first row.
int EditableGridModel::findFirst(const QVariantMap& values) const
{
    for (int r = 0; r < int(rows_.size()); ++r) {
        bool match = true;
        for (auto it = values.constBegin(); it != values.constEnd() && match; ++it) {
            const int i = fieldIndex(it.key());
            match = i >= 0 && rows_[r].current.at(i).toString().compare(it.value().toString(), Qt::CaseInsensitive) == 0;
        }
        if (match)
            return r;
    }
    return -1;
}

int EditableGridModel::fieldIndex(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Gives the cell with its unsaved edits. An unknown field or a row out of range, the placeholder
// included, gives a Null that looks the same as an empty cell.
QVariant EditableGridModel::value(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= int(rows_.size()))
        return QVariant();
    return rows_[row].current.at(i);
}

// Gives the cell as last read or stored, so a caller can compare it with value to see what an edit
// altered.
QVariant EditableGridModel::storedValue(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= int(rows_.size()))
        return QVariant();
    return rows_[row].stored.at(i);
}

// Writes into memory only: neither the lock nor the column's width is checked, and storing is left
// to storeRow.
void EditableGridModel::setValue(int row, const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= int(rows_.size()))
        return;
    rows_[row].current[i] = normalised(i, value);
    // The mark is set even when the new value equals the old one, so the cell will be part of the
    // next update.
    rows_[row].changed.setBit(i);
    emit dataChanged(index(row, i), index(row, i));
}

bool EditableGridModel::isChanged(int row) const
{
    if (row < 0 || row >= int(rows_.size()))
        return false;
    const Row& r = rows_[row];
    // A new row counts as changed before anything is typed, and so does a row that only keeps a
    // refused text; otherwise it could be left without a word.
    return r.changed.count(true) > 0 || r.isNew || !r.refused.isEmpty();
}

bool EditableGridModel::keepsRefusedText(const QModelIndex& index) const
{
    const int row = index.row();
    return index.isValid() && row < int(rows_.size()) && rows_[row].refused.contains(index.column());
}

bool EditableGridModel::isNewRow(int row) const
{
    return row >= 0 && row < int(rows_.size()) && rows_[row].isNew;
}

bool EditableGridModel::callHook(GridAction action, int row)
{
    // Without a hook every action is allowed.
    return !hook_ || hook_(action, row);
}

// The placeholder itself becomes the new row, and a further placeholder is announced below it.
// With three rows the placeholder is row 3; it turns into the new row and row 4 is inserted for
// the view.
bool EditableGridModel::beginNewRow()
{
    const int row = int(rows_.size());
    Row fresh;
    fresh.stored = QVariantList(columns_.size());
    fresh.current = fresh.stored;
    fresh.changed = QBitArray(columns_.size());
    fresh.isNew = true;
    beginInsertRows({}, row + 1, row + 1);
    rows_.push_back(std::move(fresh));
    endInsertRows();
    // The hook runs when the row already exists, so it can fill in first values through setValue.
    // If it refuses, the row is taken out again.
    if (!callHook(GridAction::BeginNewRow, row)) {
        beginRemoveRows({}, row + 1, row + 1);
        rows_.pop_back();
        endRemoveRows();
        return false;
    }
    current_ = row;
    return true;
}

// Leaving a changed row stores it first. If that fails the old row stays current, and false tells
// the caller not to move.
bool EditableGridModel::setCurrentRow(int row)
{
    if (row == current_)
        return true;
    if (!removing_ && current_ >= 0 && current_ < int(rows_.size()) && isChanged(current_) && !storeRow(current_))
        return false;
    current_ = row;
    return true;
}

// Every key field has to be among the columns, since its position is used directly. A table
// without key fields gives no condition at all, so the statement reaches the whole table;
// executeOnRow guards that case.
QString EditableGridModel::keyCondition(const Table& table, const Row& row, QVariantList& values) const
{
    if (table.keyFields.isEmpty())
        return {};
    const QString same = QLatin1Char(' ') + db_.dialect().sameValueOperator() + QStringLiteral(" ?");
    QStringList where;
    for (const QString& key : table.keyFields) {
        const int i = fieldIndex(key);
        where.append(targetColumn(columns_.at(i)) + same);
        // The stored value finds the row even when the key itself was edited: changing Code from A
        // to B sets B where Code is A.
        values.append(row.stored.at(i));
    }
    return QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Has to run inside the caller's transaction: the exception comes after the statement has run, and
// only the missing commit undoes it.
void EditableGridModel::executeOnRow(const Table& table, const QString& sql, const QVariantList& values)
{
    const int reached = db::execute(db_, sql, values);
    if (table.keyFields.isEmpty() && reached > 1)
        throw db::DbError(db::ErrorClass::Other,
                          QStringLiteral("The table %1 has no key and now holds %2 rows; nothing was changed.")
                              .arg(table.name)
                              .arg(reached));
}

// A new row writes to a table when it has a value for one of its columns, an existing row when one
// of those cells was changed. Tables for which this is false are left out of storing and of the
// key checks.
bool EditableGridModel::writesTo(const Table& table, const Row& row) const
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].table.compare(table.name, Qt::CaseInsensitive) != 0)
            continue;
        if (row.isNew ? !row.current.at(i).isNull() : row.changed.testBit(i))
            return true;
    }
    return false;
}

// An empty result means that the value fits, or that the column belongs to no table and there is
// nothing to check against.
QString EditableGridModel::refusal(int column, const QVariant& typed) const
{
    const db::ColumnInfo* info = columnInfo(column);
    if (!info || fitToColumn(*info, typed))
        return {};
    const QString text = typed.toString();
    // fitToColumn refuses text for its length alone, so the message can name the width as the
    // reason.
    if (info->type == db::ColumnClass::Text)
        return QStringLiteral("The value \"%1\" is longer than the %2 characters that %3 can hold.")
            .arg(text)
            .arg(info->width)
            .arg(columns_.at(column).caption);
    if (info->type == db::ColumnClass::Money && Money::isTooLarge(text))
        return Money::tooLargeMessage(text);
    return QStringLiteral("The value ") + text + QStringLiteral(" does not fit the column ") + columns_.at(column).caption;
}

// Gives the first reason why the row cannot be sent to the database. Refused text comes before
// missing keys, and only key fields are tested for being empty; other required columns are left to
// the database to refuse.
QString EditableGridModel::blockedBy(const Row& row) const
{
    if (!row.refused.isEmpty())
        return refusal(row.refused.constBegin().key(), row.refused.constBegin().value());
    for (const Table& table : tables_) {
        if (!writesTo(table, row))
            continue;
        for (const QString& key : table.keyFields) {
            const int i = fieldIndex(key);
            const db::ColumnInfo* info = i < 0 ? nullptr : columnInfo(i);
            if (info && info->required && isEmptyCell(row.current.at(i)))
                return askFor(columns_.at(i).caption);
        }
    }
    return {};
}

QString EditableGridModel::refusedText(const Row& row, const db::DbError& e) const
{
    if (e.errorClass() != db::ErrorClass::DuplicateKey)
        return e.text();
    // The error does not say which table it came from, so the first keyed table this row writes to
    // is named. With the key fields Code and Item the message reads like "There is already a row
    // with Code A1, Item 2."
    for (const Table& table : tables_) {
        if (table.keyFields.isEmpty() || !writesTo(table, row))
            continue;
        QStringList key;
        for (const QString& field : table.keyFields) {
            const int i = fieldIndex(field);
            if (i >= 0)
                key.append(columns_.at(i).caption + u' ' + displayed(i, row.current.at(i)).toString());
        }
        return QStringLiteral("There is already a row with %1.\r\n").arg(key.join(QStringLiteral(", "))) + e.text();
    }
    return e.text();
}

// Sends one statement for each table concerned, in the order given to setTables. The caller holds
// the transaction, so a failure at the second table also undoes the first.
void EditableGridModel::writeRow(const Row& row)
{
    for (const Table& table : tables_) {
        if (!writesTo(table, row))
            continue;
        QStringList names;
        QVariantList values;
        for (int i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            if (c.table.compare(table.name, Qt::CaseInsensitive) != 0)
                continue;
            // A new row leaves its Null cells out of the insert, so the database's own defaults
            // apply to them. An existing row sends only its changed cells, a change to Null among
            // them.
            if (row.isNew ? row.current.at(i).isNull() : !row.changed.testBit(i))
                continue;
            names.append(targetColumn(c));
            values.append(row.current.at(i));
        }
        if (row.isNew) {
            db::execute(db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table.name, names.join(QStringLiteral(", ")),
                                      QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                        values);
            continue;
        }
        QStringList sets;
        for (const QString& name : names)
            sets.append(name + QStringLiteral(" = ?"));
        // Adds the key values behind the new ones, matching the order of the question marks: first
        // those of SET, then those of WHERE.
        const QString where = keyCondition(table, row, values);
        executeOnRow(table, QStringLiteral("UPDATE %1 SET %2%3").arg(table.name, sets.join(QStringLiteral(", ")), where), values);
    }
}

// Asks the hook, looks for a known obstacle and only then writes. A row without changes, or one
// out of range, counts as success. With checked false the hook is left out, as storeCellUnchecked
// needs.
bool EditableGridModel::storeRow(int row, bool checked)
{
    if (row < 0 || row >= int(rows_.size()) || !isChanged(row))
        return true;
    if (checked && !callHook(GridAction::StoreRow, row))
        return false;
    const QString blocked = blockedBy(rows_[row]);
    if (!blocked.isEmpty()) {
        tellRefusal(blocked, dialogs::Icon::None);
        return false;
    }
    try {
        db::Transaction tx(db_);
        writeRow(rows_[row]);
        tx.commit();
    } catch (const db::DbError& e) {
        // A text set for refused stores replaces the engine's message entirely and brings the
        // critical icon.
        if (refusedStoreText_.isEmpty())
            tellRefusal(refusedText(rows_[row], e), dialogs::Icon::None);
        else
            tellRefusal(refusedStoreText_, dialogs::Icon::Critical);
        // An existing row goes back to its stored values. A new row is kept as typed, because
        // cancelRow would remove it and everything entered with it.
        if (!rows_[row].isNew)
            cancelRow(row);
        return false;
    }
    Row& stored = rows_[row];
    // Only after the commit do the current values become the stored ones, so the next update looks
    // for the row under its new key.
    stored.stored = stored.current;
    stored.changed.fill(false);
    stored.isNew = false;
    emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
    emit rowStored(row);
    return true;
}

void EditableGridModel::cancelRow(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    // A new row has no stored values to return to, so cancelling removes it.
    if (rows_[row].isNew) {
        removeRowAt(row);
        return;
    }
    rows_[row].current = rows_[row].stored;
    rows_[row].changed.fill(false);
    rows_[row].refused.clear();
    emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

// Deletes from the first table only; rows of the other tables stay in the database. If the hook or
// the database refuses, the row remains in the grid.
bool EditableGridModel::deleteRow(int row)
{
    if (!allowDelete_ || row < 0 || row >= int(rows_.size()))
        return false;
    if (!callHook(GridAction::DeleteRow, row))
        return false;
    // A new row is not in the database yet, so it is only taken out of the model.
    if (!rows_[row].isNew && !tables_.isEmpty()) {
        const Table& table = tables_.front();
        QVariantList values;
        const QString where = keyCondition(table, rows_[row], values);
        try {
            db::Transaction tx(db_);
            executeOnRow(table, QStringLiteral("DELETE FROM %1%2").arg(table.name, where), values);
            tx.commit();
        } catch (const db::DbError& e) {
            showEngineText(e);
            return false;
        }
    }
    removeRowAt(row);
    return true;
}

// A view moves its current row away from a row that goes, before it goes:
// the row is not stored on the way out.
void EditableGridModel::removeRowAt(int row)
{
    removing_ = true;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    removing_ = false;
    // Keeps current_ on the same row, or on the last one if that row went. With three rows and row
    // 2 current, deleting row 0 gives 1 and deleting row 2 also gives 1; deleting the only row
    // gives -1.
    if (current_ > row)
        --current_;
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
}

// While a refusal is being held the text goes to the holder and no box opens; a later text
// replaces an earlier one.
void EditableGridModel::tellRefusal(const QString& text, dialogs::Icon icon)
{
    if (heldRefusal_)
        *heldRefusal_ = text;
    else
        dialogs::msgBox(text, dialogs::Buttons::Ok, icon);
}

// Returns false when the grid has to stay open, either because the user keeps the row or because
// the hook refuses.
bool EditableGridModel::close()
{
    if (current_ >= 0 && isChanged(current_)) {
        // A row that cannot be stored is one question: why, and whether to
        // discard it.
        QString why;
        bool stored = false;
        holdRefusals(&why, [this, &stored] { stored = storeRow(current_); });
        if (!stored) {
            const QString discard = QStringLiteral("Discard the changes to this row?");
            // The reason is empty when the hook turned the row down, since storeRow adds no text
            // in that case; then only the question is shown.
            const QString question = why.isEmpty() ? discard : why + QStringLiteral("\r\n\r\n") + discard;
            if (dialogs::msgBox(question, dialogs::Buttons::YesNo, dialogs::Icon::Question, dialogs::Answer::No)
                != dialogs::Answer::Yes)
                return false;
            // For a new row this removes it and may move current_, so the hook below is given the
            // position after the removal.
            cancelRow(current_);
        }
    }
    return callHook(GridAction::Close, current_);
}

// Runs the step without message boxes and returns the text only if close would not bring it up
// again. A new row the database refused stays pending, so nothing is returned and close asks about
// it.
std::optional<QString> EditableGridModel::holdRefusalsDuring(const std::function<void()>& step)
{
    QString told;
    bool valueRefused = false;
    // The held text alone cannot tell a refused cell from a refused row, so the signal is watched
    // for the length of the step.
    const QMetaObject::Connection watch =
        connect(this, &EditableGridModel::valueRefused, this, [&valueRefused] { valueRefused = true; });
    holdRefusals(&told, step);
    disconnect(watch);
    // A row the database refused went back to what was stored, so close has
    // nothing left to ask: its refusal is told here too.
    const bool rowPending = current_ >= 0 && isChanged(current_);
    if (valueRefused || (!rowPending && !told.isEmpty()))
        return told;
    return std::nullopt;
}

void EditableGridModel::holdRefusals(QString* into, const std::function<void()>& step)
{
    // The previous holder is put back afterwards, so calls can be nested: a step run under
    // holdRefusalsDuring may call close, which holds refusals of its own.
    QString* outer = std::exchange(heldRefusal_, into);
    step();
    heldRefusal_ = outer;
}

int EditableGridModel::rowCount(const QModelIndex& parent) const
{
    // The placeholder is counted here but has no entry in rows_, so code that takes a view's row
    // number has to compare it with rows_.size().
    return parent.isValid() ? 0 : int(rows_.size()) + (allowAdd_ ? 1 : 0);
}

int EditableGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant EditableGridModel::data(const QModelIndex& index, int role) const
{
    // Answered before the row is checked, because the placeholder has no values yet but its
    // columns already hold dates or not.
    if (role == HoldsDatesRole)
        return index.isValid() && holdsDates(index.column());
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return QVariant();
    const Row& row = rows_[index.row()];
    // The refused text covers the cell's value for showing and editing, so the user can correct
    // what was typed; row.current still has the last accepted value.
    if (row.refused.contains(index.column()) && (role == Qt::DisplayRole || role == Qt::EditRole))
        return row.refused.value(index.column());
    const QVariant& value = row.current.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayed(index.column(), value);
    case Qt::EditRole:
        return edited(index.column(), value);
    case Qt::TextAlignmentRole:
        // Amounts line up on their decimal point.
        if (showsMoney(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

// Checks the value first, then creates a row if the placeholder was edited, then puts the value in
// and stores it as the store rule says. A refused value gives false even when its text stays in
// the cell.
bool EditableGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || columns_.at(index.column()).locked)
        return false;
    const int column = index.column();
    const Column& c = columns_.at(column);
    QVariant typed = value;
    if (c.format == Format::YesNo && value.metaType().id() != QMetaType::Bool) {
        // A Yes/No cell takes the first letter typed: Y or N; anything else
        // leaves the cell as it was.
        const QString first = value.toString().trimmed().left(1).toUpper();
        if (first != QLatin1String("Y") && first != QLatin1String("N"))
            return false;
        typed = first == QLatin1String("Y");
    }
    const int row = index.row();
    // A value the column cannot hold is named in a message. A text too long
    // stays in the cell, unstored, for correction; any other value leaves the
    // cell as it was.
    const QString refused = refusal(column, typed);
    if (!refused.isEmpty()) {
        tellRefusal(refused, dialogs::Icon::None);
        emit valueRefused(row, column);
        if (columnInfo(column)->type != db::ColumnClass::Text)
            return false;
    }
    // Comes after the refusal test, so a bad number typed into the placeholder starts no row,
    // while a text too long does start one to hold it.
    if (isPlaceholder(row) && !beginNewRow())
        return false;
    if (row >= int(rows_.size()))
        return false;
    if (!refused.isEmpty()) {
        rows_[row].refused.insert(column, value);
        emit dataChanged(index, index);
        return false;
    }
    // An accepted value ends an earlier refusal of this cell, which would otherwise go on blocking
    // the row in blockedBy.
    rows_[row].refused.remove(column);
    // The optional can be read without a test because refusal already found that the value fits.
    // The fitted form is kept, for example composed text.
    if (const db::ColumnInfo* info = columnInfo(column))
        typed = *fitToColumn(*info, typed);
    setValue(row, c.field, typed);
    // Under this rule the result of storing is ignored: the edit counts as taken, and storeRow has
    // reported a failure itself. Under the unchecked rule a new row is not stored here but waits
    // until it is left or stored explicitly.
    if (storeRule_ == StoreRule::WhenCellAccepted)
        storeRow(row);
    else if (storeRule_ == StoreRule::WhenCellAcceptedUnchecked && !rows_[row].isNew)
        return storeCellUnchecked(row, column);
    return true;
}

// The cell check takes the place of the row hook. When it objects, only this cell goes back; when
// the database objects, storeRow undoes the row and the result is still true.
bool EditableGridModel::storeCellUnchecked(int row, int column)
{
    if (cellCheck_ && !cellCheck_(row, columns_.at(column).field)) {
        revertCell(row, column);
        return false;
    }
    storeRow(row, false);
    return true;
}

// Other changed cells of the row keep their edits and marks.
void EditableGridModel::revertCell(int row, int column)
{
    Row& r = rows_[row];
    r.current[column] = r.stored.at(column);
    r.changed.clearBit(column);
    emit dataChanged(index(row, column), index(row, column));
}

Qt::ItemFlags EditableGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Column& c = columns_.at(index.column());
    // A column without a table has nowhere to be written, so it is read-only even when it is not
    // locked.
    if (!c.locked && !c.table.isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant EditableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A value set through setHeaderData wins, role by role; roles without one fall back to the
    // caption or to the placeholder's star.
    const auto own = headers_.value({int(orientation), section});
    if (own.contains(role))
        return own.value(role);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return isPlaceholder(section) ? QStringLiteral("*") : QString();
    return QVariant();
}

bool EditableGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Creates the entry if needed. Entries belong to a section number, so they stay with that
    // position when rows or columns change.
    headers_[{int(orientation), section}][role] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool EditableGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // One row per call, because each deletion asks the hook and has its own transaction; a larger
    // count is refused as a whole.
    if (parent.isValid() || count != 1)
        return false;
    return deleteRow(row);
}

} // namespace folivar
