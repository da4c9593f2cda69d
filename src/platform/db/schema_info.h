#pragma once

#include "database.h"

#include <QList>
#include <QString>

namespace folivar::db {

// What a column holds, as the schema declares it.
enum class ColumnClass { Text, Boolean, Int16, Int32, Money, Date, DateTime, Binary, Other };

struct ColumnInfo {
    QString name;
    ColumnClass type = ColumnClass::Other;
    int width = 0;  // characters of a text column; 0 for no fixed width
    bool required = false;  // declared NOT NULL
};

// The columns of a table in their order, read from the database's own
// catalogue (SQLite's declared types, PostgreSQL's types and citextN
// domains). An unknown table gives an empty list. Throws DbError.
QList<ColumnInfo> tableColumns(const Database& db, const QString& table);

// A column name as SQL text must write it: `User` is a reserved word in
// PostgreSQL (the current role), so the schema quotes it in both engines.
QString sqlColumnName(const QString& name);

// True for a plain SQL identifier (letters, digits, underscore), the only
// names the programs put into SQL text.
bool isPlainIdentifier(const QString& name);

} // namespace folivar::db
