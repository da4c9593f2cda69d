#pragma once

#include "field_type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace folivar::report {

struct SchemaColumn {
    QString table;   // as the schema spells it ("ISSUES")
    QString column;  // as the schema spells it ("DateReturned", "User")
    FieldType type;
};

// The tables and columns of the main database, read from the schema the
// programs create (the SQLite text; the PostgreSQL schema has the same names).
// Names are looked up without regard to letter case.
class SchemaCatalogue {
public:
    // The catalogue of the schema built into the program.
    static const SchemaCatalogue& instance();
    // Reads the CREATE TABLE statements of a schema text.
    static SchemaCatalogue fromSql(const QString& sql);

    std::optional<QString> table(const QString& name) const;
    std::optional<SchemaColumn> column(const QString& table, const QString& column) const;

private:
    QHash<QString, QList<SchemaColumn>> tables_;  // keyed by the upper-cased table name
};

} // namespace folivar::report
