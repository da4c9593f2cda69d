#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace folivar::test {

// A database's structure as its engine keeps it, for comparing an upgraded
// database with a new library's: every table with its columns in order, each
// with its whole definition (type, width, letter-case rule, Null rule,
// default), its indexes and triggers with their definitions, and its unique
// keys; on the server also the procedures with their definitions.
struct TableShape {
    QString name;
    QStringList columns;           // "NAME DEFINITION", normalised, in column order
    QStringList indexes;           // one normalised definition per index, sorted
    QStringList triggers;          // one normalised definition per trigger, sorted
    std::vector<QStringList> keys;  // unique keys: lower-case column names in key order
};

using SchemaShape = std::map<QString, TableShape>;  // by lower-case table name

// The procedures of the server database as "NAME(ARGUMENTS) DIGEST", where
// the digest is of the whole definition; sorted. Empty in file mode.
QStringList serverProcedures(const db::Database& db);

SchemaShape readSchemaShape(const db::Database& db);

// Where `actual` differs from `wanted`, one line each; empty when they agree.
QStringList shapeDifferences(const SchemaShape& wanted, const SchemaShape& actual);

// The normalised definition of one column, without its name; empty when the
// table or the column is missing.
QString columnShape(const SchemaShape& shape, const QString& table, const QString& column);

// Where the database's tables, their column names and their unique keys
// differ from the main tables of tests/fixtures/schema_manifest.txt.
QStringList manifestDifferences(const SchemaShape& actual);

} // namespace folivar::test
