#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::startup {

// The schema helpers of the upgrade. They create tables, indexes and columns
// with the column types of a new library's schema (db::ColumnType codes) in
// either engine, and pass over whatever exists already. Each statement runs
// under a savepoint when a transaction is open, so a table, index or column
// that is there already undoes only that statement; any other refusal throws
// db::DbError.

// Whether a new column takes Null. Only a table without rows can take a new
// column that refuses Null.
enum class Nulls { Allowed, Refused };

// Creates a table with its first column, which refuses Null. A table of that
// name that exists already is left as it is.
void AddTable(const db::Database& db, const QString& table, const QString& column, int typeCode, int size);

// Creates the index "<table>_<index>" over the columns of `columns`, given in
// index order and separated by ";". A primary index is unique; any other
// allows repeated entries. An index of that name that exists is left alone.
void AddIndex(const db::Database& db, const QString& table, const QString& index, const QString& columns,
              bool primary);

// Adds a column; one of that name that exists already is passed over in
// silence. An unknown type code shows "Cannot add this type " with the code
// and adds nothing. Any other failure throws with the text "Cannot add field
// <column> into table <table> : " and the engine's words.
void AddField(const db::Database& db, const QString& table, const QString& column, int typeCode, int size,
              Nulls nulls = Nulls::Allowed);

// Adds a column the way the first upgrade blocks do: false when the column
// exists already, with the engine's own words for it in *existsText.
bool appendColumn(const db::Database& db, const QString& table, const QString& column, int typeCode, int size,
                  QString* existsText);

// Creates `table` with exactly the columns of `model`, in model's order and
// with their types, widths, letter-case rules and Null rules, but without
// keys, indexes or rows. False when `table` exists already, with the
// engine's words in *existsText.
bool createTableLike(const db::Database& db, const QString& table, const QString& model, QString* existsText);

} // namespace folivar::startup
