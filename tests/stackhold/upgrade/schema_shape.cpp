/*
 * Reads the tables of a SQLite or PostgreSQL database into text that can be compared, and lists
 * where it departs from another database or from the manifest file. readSchemaShape picks the
 * reader for the engine; both readers bring columns, indexes and triggers to one spelling, with
 * the column's name as the first word, which the later lookups rely on. These texts follow the
 * engine's own SQL, so shapeDifferences suits two databases of the same engine.
 * manifestDifferences uses only column names and unique keys, which both readers give in the same
 * form. An empty list means that no difference was found.
 */
#include "schema_shape.h"

#include "platform/db/sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <set>

namespace folivar::test {

namespace {

// One spelling for SQL that says the same: upper case, no double quotes,
// single blanks, none around parentheses and commas.
QString normalised(QString sql)
{
    // For example, "Locn"  varchar( 10 ) with its quotes becomes LOCN VARCHAR(10). The blanks
    // around punctuation go last, when each run of them is already a single one.
    sql.remove(u'"');
    sql = sql.simplified().toUpper();
    static const QRegularExpression punctuation(QStringLiteral("\\s*([(),])\\s*"));
    return sql.replace(punctuation, QStringLiteral("\\1"));
}

// The name is the text before the first blank, in upper case and without quotes, as normalised
// leaves it. A column name must therefore hold no blank itself.
QString columnName(const QString& normalisedColumn)
{
    return normalisedColumn.section(u' ', 0, 0);
}

// The parts of a CREATE TABLE text between its outer parentheses.
QStringList createTableParts(const QString& sql)
{
    QStringList parts;
    // The last closing parenthesis ends the list, so table options that follow it, such as WITHOUT
    // ROWID, are left out.
    const qsizetype open = sql.indexOf(u'(');
    const qsizetype close = sql.lastIndexOf(u')');
    QString part;
    int depth = 0;
    bool quoted = false;
    // A text without an opening parenthesis skips the loop and gives one empty part.
    for (qsizetype i = open + 1; open >= 0 && i < close; ++i) {
        const QChar c = sql.at(i);
        // Parentheses and commas inside quotes are plain text. A doubled quote switches the flag
        // twice and so leaves it as it was.
        if (c == u'"' || c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        // Only a comma outside quotes and inner parentheses separates: "a DECIMAL(10,2), b TEXT"
        // gives two parts, as the comma in (10,2) is met at depth 1.
        if (!quoted && depth == 0 && c == u',') {
            parts << part.trimmed();
            part.clear();
        } else {
            part += c;
        }
    }
    // No comma follows the last part, so it is added here.
    parts << part.trimmed();
    return parts;
}

void readSqliteTable(const db::Database& db, TableShape& table)
{
    // SQLite also updates this stored text on ALTER TABLE, so added and dropped columns show in
    // it.
    const QString sql = db::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                   {table.name})
                            .toString();
    // Table constraints stand among the columns and are passed over. The word boundary keeps a
    // column such as CheckedBy. The test runs on the raw part, before normalised takes the quotes
    // away, so a quoted column named like one of these words is kept too.
    static const QRegularExpression constraint(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString& part : createTableParts(sql))
        if (!constraint.match(part).hasMatch())
            table.columns << normalised(part);
    for (const QSqlRecord& i : db::rows(
             db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"), {table.name}))
        table.indexes << (i.value(1).isNull() ? QStringLiteral("AUTOMATIC ") + i.value(0).toString().toUpper()
                                              : normalised(i.value(1).toString()));
    for (const QSqlRecord& t : db::rows(
             db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"), {table.name}))
        table.triggers << normalised(t.value(0).toString());
    // pk is 0 for a column outside the primary key and otherwise its place in it, from 1. The map
    // sorts by that place, so a key declared as (MARC, BRN) comes out in this order even if BRN is
    // the earlier column.
    std::map<int, QString> primary;
    for (const QSqlRecord& c : db::rows(db, QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), {table.name}))
        if (c.value(1).toInt() > 0)
            primary[c.value(1).toInt()] = c.value(0).toString().toLower();
    // A table without a primary key must not get an empty key.
    if (!primary.empty()) {
        QStringList key;
        for (const auto& [position, name] : primary)
            key << name;
        table.keys.push_back(key);
    }
    // The primary key was read above and is left out here; it cannot be taken from this list, as
    // an INTEGER PRIMARY KEY has no index. A partial index makes only some rows unique and is no
    // key of the table.
    for (const QSqlRecord& i : db::rows(db, QStringLiteral("SELECT name FROM pragma_index_list(?) "
                                                           "WHERE \"unique\" = 1 AND origin <> 'pk' AND partial = 0"),
                                        {table.name})) {
        QStringList key;
        bool expression = false;
        for (const QSqlRecord& k : db::rows(db, QStringLiteral("SELECT cid, name FROM pragma_index_info(?) ORDER BY seqno"),
                                            {i.value(0)})) {
            // A negative cid marks an expression or the rowid instead of a named column; such an
            // index is not counted as a key.
            expression = expression || k.value(0).toInt() < 0;
            key << k.value(1).toString().toLower();
        }
        if (!expression)
            table.keys.push_back(key);
    }
}

// PostgreSQL keeps no CREATE TABLE text, so each column's text is put together from the catalogue,
// its parts in a fixed order so that equal columns give equal texts.
void readPostgresTable(const db::Database& db, TableShape& table)
{
    // Positions below 1 are system columns. A dropped column keeps its row in pg_attribute, hence
    // the test of attisdropped. The collation is NULL where the column has the default of its
    // type, so only a different one is shown.
    for (const QSqlRecord& c : db::rows(
             db, QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                                "pg_get_expr(d.adbin, d.adrelid), a.attidentity, "
                                "CASE WHEN a.attcollation <> t.typcollation THEN co.collname END "
                                "FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid "
                                "JOIN pg_namespace n ON n.oid = r.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
                                "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                                "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
                                "WHERE n.nspname = current_schema() AND r.relname = ? AND a.attnum > 0 "
                                "AND NOT a.attisdropped ORDER BY a.attnum"),
             {table.name})) {
        QString column = c.value(0).toString() + u' ' + c.value(1).toString();
        if (c.value(2).toBool())
            column += QStringLiteral(" NOT NULL");
        if (!c.value(3).isNull())
            column += QStringLiteral(" DEFAULT ") + c.value(3).toString();
        // attidentity is empty for an ordinary column, else 'a' (always) or 'd' (by default).
        if (!c.value(4).toString().isEmpty())
            column += QStringLiteral(" IDENTITY ") + c.value(4).toString();
        if (!c.value(5).isNull())
            column += QStringLiteral(" COLLATE ") + c.value(5).toString();
        table.columns << normalised(column);
    }
    for (const QSqlRecord& i : db::rows(
             db, QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ?"),
             {table.name}))
        table.indexes << normalised(i.value(0).toString());
    // Internal triggers are those the server makes itself, for instance for foreign keys.
    for (const QSqlRecord& t : db::rows(
             db, QStringLiteral("SELECT pg_get_triggerdef(t.oid) FROM pg_trigger t JOIN pg_class r ON r.oid = t.tgrelid "
                                "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                "WHERE n.nspname = current_schema() AND r.relname = ? AND NOT t.tgisinternal"),
             {table.name}))
        table.triggers << normalised(t.value(0).toString());
    // Unique indexes include that of the primary key, so one query gives all the keys. WITH
    // ORDINALITY keeps the columns in index order. Partial indexes and those with expressions are
    // left out, as for SQLite.
    for (const QSqlRecord& k : db::rows(
             db, QStringLiteral("SELECT (SELECT string_agg(a.attname, ',' ORDER BY k.n) "
                                "        FROM unnest(i.indkey::int2[]) WITH ORDINALITY k(attnum, n) "
                                "        JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum) "
                                "FROM pg_index i JOIN pg_class r ON r.oid = i.indrelid "
                                "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                "WHERE n.nspname = current_schema() AND r.relname = ? AND i.indisunique "
                                "AND i.indpred IS NULL AND i.indexprs IS NULL"),
             {table.name}))
        table.keys.push_back(k.value(0).toString().toLower().split(u','));
}

// Keys from the database and from the manifest both pass through here in lower case, so they can
// be compared as texts: BRN and MARC give "(brn, marc)".
QString keyText(const QStringList& key)
{
    return u'(' + key.join(QStringLiteral(", ")) + u')';
}

// The main tables of the manifest: name, column names (a table
// "like" another takes that one's), whether further columns may follow, keys.
struct ManifestTable {
    QString name;
    QString like;
    bool open = false;
    QStringList columns;
    std::set<QString> keys;
};

// Reads the manifest line by line; the first word of a line says what it is. The error is set only
// if the file cannot be opened, so the caller must pass an empty text and test it before using the
// tables.
std::vector<ManifestTable> manifestTables(QString* error)
{
    std::vector<ManifestTable> tables;
    QFile file(qEnvironmentVariable("FOLIVAR_SOURCE_DIR") + QStringLiteral("/tests/fixtures/schema_manifest.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read the manifest %1 (CTest sets FOLIVAR_SOURCE_DIR)").arg(file.fileName());
        return tables;
    }
    QTextStream in(&file);
    // True only between a "database main" line and the next line that ends the section; other
    // lines are skipped meanwhile.
    bool mainDatabase = false;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!in.atEnd()) {
        const QStringList words = in.readLine().trimmed().split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // Tested before the skipping below, since this line is what can switch reading on again.
        if (words[0] == QLatin1String("database") && words.size() == 2) {
            mainDatabase = words[1] == QLatin1String("main");
        } else if (!mainDatabase || words[0].startsWith(u'#')) {
            continue;
        } else if (words[0] == QLatin1String("table")) {
            ManifestTable t;
            // value() gives an empty text for a word that is not there, so a bare "table" line
            // with a name is neither open nor like another.
            t.name = words.value(1).toLower();
            t.open = words.value(2) == QLatin1String("open");
            if (words.value(2) == QLatin1String("like"))
                t.like = words.value(3).toLower();
            tables.push_back(t);
        } else if (words[0] == QLatin1String("column") && !tables.empty()) {
            // Columns and keys belong to the table line last read; words after the column's name
            // are ignored.
            tables.back().columns << words.value(1).toLower();
        } else if (words[0] == QLatin1String("key") && !tables.empty()) {
            QStringList key;
            for (const QString& column : words.mid(1))
                key << column.toLower();
            tables.back().keys.insert(keyText(key));
        } else if (words[0] != QLatin1String("column") && words[0] != QLatin1String("key")) {
            mainDatabase = false;  // the seed rows follow the tables
        }
    }
    // Done after reading, so a table may be like one that comes later in the file. Only the
    // columns are copied; the keys stay those listed for the table itself.
    for (ManifestTable& t : tables)
        if (!t.like.isEmpty())
            for (const ManifestTable& model : tables)
                if (model.name == t.like)
                    t.columns = model.columns;
    return tables;
}

} // namespace

SchemaShape readSchemaShape(const db::Database& db)
{
    SchemaShape shape;
    const bool sqlite = db.engine() == db::Engine::SQLite;
    // SQLite's own tables begin with sqlite_ and are left out. On the server, relkind 'r' takes
    // ordinary tables, so no views or sequences.
    const QString tables =
        sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
               : QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE n.nspname = current_schema() AND c.relkind = 'r'");
    for (const QSqlRecord& t : db::rows(db, tables)) {
        TableShape table;
        table.name = t.value(0).toString();
        if (sqlite)
            readSqliteTable(db, table);
        else
            readPostgresTable(db, table);
        // The queries for indexes and triggers set no order, so they are sorted to compare equal.
        // The columns keep their order, which is part of the shape.
        table.indexes.sort();
        table.triggers.sort();
        // The map's key is in lower case, so lookups do not depend on how an engine spells the
        // name; table.name keeps the spelling for the messages.
        shape[table.name.toLower()] = table;
    }
    return shape;
}

// Gives a line for each function with its signature and a hash of its definition, so a changed
// body shows as well as a missing function. Extension functions are left out, and for SQLite the
// list is empty.
QStringList serverProcedures(const db::Database& db)
{
    QStringList procedures;
    if (db.engine() != db::Engine::PostgreSQL)
        return procedures;
    for (const QSqlRecord& p : db::rows(
             db, QStringLiteral("SELECT p.oid::regprocedure::text || ' ' || md5(pg_get_functiondef(p.oid)) "
                                "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                "WHERE n.nspname = current_schema() AND NOT EXISTS "
                                "(SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e')")))
        procedures << p.value(0).toString();
    procedures.sort();
    return procedures;
}

// Looks both ways, for what is missing and for what is too much. The keys are not compared here;
// they serve manifestDifferences.
QStringList shapeDifferences(const SchemaShape& wanted, const SchemaShape& actual)
{
    QStringList differences;
    for (const auto& [name, table] : wanted)
        if (!actual.count(name))
            differences << QStringLiteral("table %1 is missing").arg(table.name);
    for (const auto& [name, table] : actual) {
        const auto found = wanted.find(name);
        if (found == wanted.end()) {
            differences << QStringLiteral("table %1 is not wanted").arg(table.name);
            continue;
        }
        const TableShape& model = found->second;
        // Compares text and order, so a column at another place counts as a difference.
        if (table.columns != model.columns)
            differences << QStringLiteral("%1 has the columns\n    %2\n  wanted\n    %3")
                               .arg(table.name, table.columns.join(QStringLiteral(", ")),
                                    model.columns.join(QStringLiteral(", ")));
        // Indexes are reported one by one in both directions, while triggers are compared as whole
        // lists, which relies on their being sorted.
        for (const QString& index : model.indexes)
            if (!table.indexes.contains(index))
                differences << QStringLiteral("%1 lacks the index %2").arg(table.name, index);
        for (const QString& index : table.indexes)
            if (!model.indexes.contains(index))
                differences << QStringLiteral("%1 has the index %2, not wanted").arg(table.name, index);
        if (table.triggers != model.triggers)
            differences << QStringLiteral("%1 has the triggers\n    %2\n  wanted\n    %3")
                               .arg(table.name, table.triggers.join(QStringLiteral("\n    ")),
                                    model.triggers.join(QStringLiteral("\n    ")));
    }
    return differences;
}

// Gives a column's definition without its name: LOCN VARCHAR(10) gives VARCHAR(10). The result is
// in upper case. It is empty if the table or column is absent, but also for a column declared
// without a type.
QString columnShape(const SchemaShape& shape, const QString& table, const QString& column)
{
    const auto found = shape.find(table.toLower());
    if (found == shape.end())
        return {};
    for (const QString& c : found->second.columns)
        if (columnName(c) == column.toUpper())
            return c.section(u' ', 1);
    return {};
}

QStringList manifestDifferences(const SchemaShape& actual)
{
    QString error;
    const std::vector<ManifestTable> tables = manifestTables(&error);
    // A manifest that cannot be read counts as a difference, so that an empty result is not
    // mistaken for agreement.
    if (!error.isEmpty())
        return {error};
    QStringList differences;
    // Remembers the manifest's tables for the opposite check at the end.
    std::set<QString> listed;
    for (const ManifestTable& wanted : tables) {
        listed.insert(wanted.name);
        const auto found = actual.find(wanted.name);
        if (found == actual.end()) {
            differences << QStringLiteral("table %1 of the manifest is missing").arg(wanted.name);
            continue;
        }
        QStringList columns;
        for (const QString& c : found->second.columns)
            columns << columnName(c).toLower();
        // The manifest names the columns, not their order (the comparison
        // with a new library's database sees to that).
        const bool listedAreThere = std::all_of(wanted.columns.begin(), wanted.columns.end(),
                                                [&](const QString& c) { return columns.contains(c); });
        // If all the listed columns are there and the numbers are equal, the sets are the same.
        // With three columns listed and four in the table, an open table passes and any other is
        // reported.
        if (!listedAreThere || (!wanted.open && columns.size() != wanted.columns.size()))
            differences << QStringLiteral("%1 has the columns %2, the manifest lists %3")
                               .arg(wanted.name, columns.join(u' '), wanted.columns.join(u' '));
        // As a set, the order of the keys and two indexes over the same columns do not matter; the
        // order of the columns within a key does.
        std::set<QString> keys;
        for (const QStringList& key : found->second.keys)
            keys.insert(keyText(key));
        // Open tables are held to this too: further columns are allowed them, further keys are
        // not.
        if (keys != wanted.keys) {
            QStringList have, want;
            for (const QString& k : keys)
                have << k;
            for (const QString& k : wanted.keys)
                want << k;
            differences << QStringLiteral("%1 has the unique keys %2, the manifest lists %3")
                               .arg(wanted.name, have.join(u' '), want.join(u' '));
        }
    }
    for (const auto& [name, table] : actual)
        if (!listed.count(name))
            differences << QStringLiteral("table %1 is not in the manifest").arg(table.name);
    return differences;
}

} // namespace folivar::test
