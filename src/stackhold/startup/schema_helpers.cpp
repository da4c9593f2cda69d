/*
 * Creates tables, columns and indexes on SQLite or PostgreSQL from type codes and names. The
 * public functions build one statement each and send it through runCreating(), which turns "exists
 * already" into a plain false, so the same step can be repeated on a database that already has it.
 * Text columns on PostgreSQL need their domain first, so ensureTextDomain() comes before the
 * statement that uses it. createTableLike() instead reads the column definitions of an existing
 * table from the engine's catalogue.
 */
#include "schema_helpers.h"

#include "platform/db/schema_info.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_version.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>

namespace folivar::startup {

namespace {

// The definition of a column as CREATE TABLE and ALTER TABLE take it, e.g.
// "Locn VARCHAR(8) COLLATE NOCASE"; empty for an unknown type code.
QString columnDefinition(const db::Database& db, const QString& column, int typeCode, int size,
                         Nulls nulls = Nulls::Allowed)
{
    const QString type = db.dialect().columnType(typeCode, size);
    if (type.isEmpty())
        return {};
    return db::sqlColumnName(column) + u' ' + type + (nulls == Nulls::Refused ? QStringLiteral(" NOT NULL") : QString());
}

QString unknownTypeText(int typeCode)
{
    return QStringLiteral("Cannot add this type ") + SignedNumberText(typeCode);
}

// Runs one schema statement. True when it ran; false when its table, index
// or column exists already, with the engine's words in *existsText. Any other
// refusal throws.
bool runCreating(const db::Database& db, const QString& sql, QString* existsText = nullptr)
{
    QString text;
    const db::ErrorClass result = db::tryExecute(db, sql, {}, &text);
    if (result == db::ErrorClass::None)
        return true;
    if (result == db::ErrorClass::ExistsAlready) {
        if (existsText)
            *existsText = text;
        return false;
    }
    throw db::DbError(result, text);
}

// Server text columns of a fixed width use the domain citextN; a database
// that lacks the domain for a width gets it first.
void ensureTextDomain(const db::Database& db, int typeCode, int size)
{
    // Only sized text columns on the server use such a domain; every other case needs no
    // preparation.
    if (db.engine() != db::Engine::PostgreSQL || typeCode != db::ColumnType::Text || size <= 0)
        return;
    const QString domain = QStringLiteral("citext%1").arg(size);
    // A text column of size 8 needs citext8. The catalogue is asked first because creating a
    // domain that exists is an error.
    if (db::scalar(db, QStringLiteral("SELECT count(*) FROM pg_type WHERE typname = ? AND typtype = 'd'"), {domain})
            .toInt()
        == 0)
        db::execute(db, QStringLiteral("CREATE DOMAIN %1 AS citext").arg(domain));
}

// The column definitions of a CREATE TABLE text as SQLite keeps it, in
// order, without the table's own constraints.
QStringList sqliteColumnDefinitions(const QString& createSql)
{
    // From the first opening to the last closing parenthesis lies the whole column list, even when
    // types or constraints have parentheses of their own.
    const qsizetype open = createSql.indexOf(u'(');
    const qsizetype close = createSql.lastIndexOf(u')');
    QStringList parts;
    if (open < 0 || close <= open)
        return parts;
    QString current;
    int depth = 0;
    QChar quote;
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = createSql.at(i);
        // Inside quotes commas and parentheses are plain text. A doubled quote closes and reopens
        // at once, so it needs no case of its own.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A square bracket closes with a different character; the other quotes close with
            // themselves.
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            // Only a comma outside all parentheses ends a definition: "A VARCHAR(8), B
            // DECIMAL(10,2), PRIMARY KEY (A)" gives three parts, with the comma in (10,2) left
            // alone.
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // No comma follows the last definition, so it is added here.
    parts << current.trimmed();
    // Matches whole words at the start of a part. "PRIMARY KEY (A)" is dropped, while a column
    // called UniqueNo stays, and so does one whose name is quoted.
    static const QRegularExpression tableConstraint(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    for (const QString& part : parts)
        if (!part.isEmpty() && !tableConstraint.match(part).hasMatch())
            columns << part;
    return columns;
}

// A column definition without what makes it a key.
QString withoutKey(QString definition)
{
    // "Id INTEGER PRIMARY KEY AUTOINCREMENT" becomes "Id INTEGER". The sort order and
    // AUTOINCREMENT go too, as they cannot stand without the key.
    static const QRegularExpression key(
        QStringLiteral("\\s+(PRIMARY\\s+KEY(\\s+(ASC|DESC))?(\\s+AUTOINCREMENT)?|UNIQUE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return definition.remove(key);
}

// Gives the columns of an existing table as text ready for a CREATE TABLE. SQLite keeps the
// original statement, so defaults and other column clauses come along; on PostgreSQL the text is
// put together from the catalogue and holds only name, type and NOT NULL.
QStringList modelColumns(const db::Database& db, const QString& model)
{
    QStringList columns;
    if (db.engine() == db::Engine::SQLite) {
        const QVariant sql = db::scalar(
            db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {model});
        for (const QString& definition : sqliteColumnDefinitions(sql.toString()))
            columns << withoutKey(definition);
    } else {
        // Positive attnum values are the table's own columns, not the system ones, and dropped
        // columns remain in the catalogue until filtered out. to_regclass() gives null for an
        // unknown table, so no rows come back.
        for (const QSqlRecord& c : db::rows(
                 db,
                 QStringLiteral("SELECT quote_ident(attname), format_type(atttypid, atttypmod), attnotnull "
                                "FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                                "AND NOT attisdropped ORDER BY attnum"),
                 {model}))
            columns << c.value(0).toString() + u' ' + c.value(1).toString()
                           + (c.value(2).toBool() ? QStringLiteral(" NOT NULL") : QString());
    }
    // An empty list is how a missing table shows up on either engine, and a CREATE TABLE could not
    // be built from it.
    if (columns.isEmpty())
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The table %1 does not exist.").arg(model));
    return columns;
}

QString addColumnStatement(const QString& table, const QString& definition)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition);
}

} // namespace

// Creates a table with a single NOT NULL column; others can follow through AddField(). A table
// that exists already is left as it is, without notice to the caller. The type code is checked
// before the domain is made, so an unknown one throws with the database untouched.
void AddTable(const db::Database& db, const QString& table, const QString& column, int typeCode, int size)
{
    const QString definition = columnDefinition(db, column, typeCode, size, Nulls::Refused);
    if (definition.isEmpty())
        throw db::DbError(db::ErrorClass::Other, unknownTypeText(typeCode));
    ensureTextDomain(db, typeCode, size);
    runCreating(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definition));
}

// Takes the columns as a list separated by semicolons and puts the table's name before the index
// name. For table T, index K and columns "A;B" the index is T_K on A and B. With primary set it is
// a unique index, not a primary key constraint. An index that exists already is accepted silently.
void AddIndex(const db::Database& db, const QString& table, const QString& index, const QString& columns,
              bool primary)
{
    QStringList names;
    for (const QString& name : columns.split(u';', Qt::SkipEmptyParts))
        names << db::sqlColumnName(name.trimmed());
    runCreating(db, QStringLiteral("CREATE %1INDEX %2_%3 ON %2 (%4)")
                        .arg(primary ? QStringLiteral("UNIQUE ") : QString(), table, index,
                             names.join(QStringLiteral(", "))));
}

// Unlike AddTable(), this answers an unknown type code with a message box and returns normally. A
// column that exists already passes silently.
void AddField(const db::Database& db, const QString& table, const QString& column, int typeCode, int size,
              Nulls nulls)
{
    const QString definition = columnDefinition(db, column, typeCode, size, nulls);
    if (definition.isEmpty()) {
        dialogs::msgBox(unknownTypeText(typeCode));
        return;
    }
    try {
        ensureTextDomain(db, typeCode, size);
        runCreating(db, addColumnStatement(table, definition));
    } catch (const db::DbError& e) {
        // Keeps the error class, so callers can still branch on it, and adds the column and table
        // to the text.
        throw db::DbError(e.errorClass(),
                          QStringLiteral("Cannot add field %1 into table %2 : %3").arg(column, table, e.text()));
    }
}

// Adds a column that allows nulls and leaves the reporting to the caller: true when added, false
// with the engine's text when it was there already, and an exception for an unknown type or
// another refusal.
bool appendColumn(const db::Database& db, const QString& table, const QString& column, int typeCode, int size,
                  QString* existsText)
{
    const QString definition = columnDefinition(db, column, typeCode, size);
    if (definition.isEmpty())
        throw db::DbError(db::ErrorClass::Other, unknownTypeText(typeCode));
    ensureTextDomain(db, typeCode, size);
    return runCreating(db, addColumnStatement(table, definition), existsText);
}

// Copies the model's columns but neither its rows nor its keys. The model is read first, so a
// missing one throws before anything is created.
bool createTableLike(const db::Database& db, const QString& table, const QString& model, QString* existsText)
{
    const QStringList columns = modelColumns(db, model);
    return runCreating(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))),
                       existsText);
}

} // namespace folivar::startup
