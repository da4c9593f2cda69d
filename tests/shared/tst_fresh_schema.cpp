// A new library's database, created in each engine, compared with the
// hand-written list of what it must hold (tests/fixtures/schema_manifest.txt):
// its tables, columns and their types, unique keys, the rows it starts with,
// and the UNIMARC code table with its MARC 21 equivalents.

#include "shared/fresh_schema.h"

#include "platform/db/sql.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <set>
#include <vector>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// The database of a test is created after this moment, and the days it may
// carry as "the day of creation" lie between this day and the check.
const QDate earliestCreationDay = QDate::currentDate();

// PostgreSQL folds unquoted identifiers to lower case while SQLite keeps them as written, so
// table, column and key names are compared through this function and not directly.
QString lower(const QString& s)
{
    return s.toLower();
}

// ------------------------------------------------------------------ the manifest

struct ColumnSpec {
    QString name;
    // Filled from the text after the column name, split at "|": "text 50 | longtext" gives the two
    // entries "text 50" and "longtext". Each entry has passed isTypeSpec unless the manifest
    // carries an error.
    QStringList types;  // alternatives, any one will do
};

// One "table" statement of the manifest with the "column" and "key" statements that follow it.
struct TableSpec {
    QString name;
    // When set, expectColumns accepts columns beyond those listed. Listed columns must still exist
    // with a matching type, and the unique keys are compared in full all the same.
    bool open = false;
    QString like;  // the table whose columns this one repeats in order
    std::vector<ColumnSpec> columns;
    // Each key keeps its columns in the order of the manifest, since expectKeys compares that
    // order with the index.
    std::vector<QStringList> keys;
    // Kept so that a "like" naming an unknown table, which is only noticed after the whole file is
    // read, can still be reported at its own line.
    int line = 0;
};

// One "seed" statement. The kind decides which of the other fields are filled: parseManifest sets
// them and checkSeed reads them by the same kind, so a new kind has to be added in both places.
struct SeedCheck {
    QString kind;  // count, exactly, includes, every, refers, maxlength
    QString table;
    QStringList columns;
    QStringList where;  // "COL=PATTERN"
    // One list per indented line below the statement, each as long as columns. The kinds count,
    // refers and maxlength have none; "every" has exactly one.
    std::vector<QStringList> values;
    // Used by "refers" only: the table and column in which each value of columns[0] must be found.
    QString otherTable, otherColumn;
    // The wanted number of rows for "count", the largest permitted number of characters for
    // "maxlength", otherwise unused.
    int number = 0;
    int line = 0;
};

// States that the matching UNIMARC subfields carry this code as their USItem; a subfield without a
// rule keeps its own code.
struct SubfieldRule {
    QString tag, item, code;  // item "*" is every subfield of the tag
};

struct Manifest {
    // Empty means the manifest was read in full. Otherwise the remaining members may be partly
    // filled, so the tests check this before they use them.
    QString error;
    std::map<QString, std::vector<TableSpec>> databases;  // "main", "photos"
    std::vector<SeedCheck> seeds;
    std::map<QString, QString> marc21;
    // Order matters: where several rules match one subfield, the last one in the file decides. A
    // "*" rule therefore comes before the exceptions to it.
    std::vector<SubfieldRule> subfieldRules;

    // Finds a table without regard to case, or returns null when the database or the table is not
    // listed. The pointer leads into the manifest's own vector and stays good only as long as no
    // table is added to that database.
    const TableSpec* table(const QString& database, const QString& name) const
    {
        const auto found = databases.find(database);
        if (found == databases.end())
            return nullptr;
        for (const TableSpec& t : found->second)
            if (lower(t.name) == lower(name))
                return &t;
        return nullptr;
    }
};

// Accepts the type names that typeMatches understands, so that a misspelt type stops the run at
// its manifest line. "text 50" and "text 50+" pass; "text 0" and "text 050" do not, because a
// width must start with a digit from 1 to 9.
bool isTypeSpec(const QString& type)
{
    static const QRegularExpression grammar(
        QStringLiteral("^(bool|int16|int32|int\\?|money|date|datetime|binary|longtext|text\\?|text [1-9][0-9]*\\+?)$"));
    return grammar.match(type).hasMatch();
}

// Splits at "|" and trims each part. Empty parts are kept, so "a||b" gives three values, and the
// number of values can be checked against the number of columns.
QStringList splitValues(const QString& text)
{
    QStringList parts = text.split(u'|');
    for (QString& p : parts)
        p = p.trimmed();
    return parts;
}

// Reads the file line by line as a small state machine: "database" sets where tables go, "table"
// sets where columns and keys go, and certain seed statements open a list of value lines. The
// first line that fails ends the loop. Checks that need the whole file, and the copying of columns
// for "like", follow after it.
Manifest parseManifest(const QString& path)
{
    Manifest m;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m.error = QStringLiteral("cannot read %1").arg(path);
        return m;
    }
    QTextStream in(&file);
    QString database;
    TableSpec* table = nullptr;
    SeedCheck* seed = nullptr;  // the seed statement taking value lines
    int lineNo = 0;
    // Only records the message; the loop condition then ends the reading. The rest of the current
    // round still runs, so code after a call must cope with the bad input.
    auto fail = [&](const QString& why) {
        m.error = QStringLiteral("%1 line %2: %3").arg(path).arg(lineNo).arg(why);
    };
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!in.atEnd() && m.error.isEmpty()) {
        const QString raw = in.readLine();
        ++lineNo;
        const QString line = raw.trimmed();
        // Blank lines and comments are skipped before the seed pointer is reset, so they may stand
        // between the value lines of one statement.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Indentation is what tells a value line from a new statement, hence the look at the
        // untrimmed text. It matters only while a seed statement is open: elsewhere, indented
        // "column" and "key" lines are read as statements. The line is not empty here, so at(0)
        // exists.
        if (seed && raw.at(0).isSpace()) {
            const QStringList values = splitValues(line);
            if (values.size() != seed->columns.size())
                fail(QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(seed->columns.size()));
            seed->values.push_back(values);
            continue;
        }
        // A line that is not a value line closes the open seed statement. This also drops the
        // pointer before a later push_back to m.seeds could move the element it points to.
        seed = nullptr;
        const QStringList words = line.split(blanks);
        const QString& verb = words[0];
        if (verb == QLatin1String("database") && words.size() == 2) {
            database = words[1];
            // Without this, a "column" line straight after "database" would be added to the last
            // table of the previous database.
            table = nullptr;
        } else if (verb == QLatin1String("table") && words.size() >= 2 && !database.isEmpty()) {
            TableSpec t;
            t.name = words[1];
            t.line = lineNo;
            if (words.size() == 3 && words[2] == QLatin1String("open"))
                t.open = true;
            else if (words.size() == 4 && words[2] == QLatin1String("like"))
                t.like = words[3];
            else if (words.size() != 2)
                fail(QStringLiteral("unknown table options"));
            m.databases[database].push_back(t);
            // Taken anew after each push_back, because growing the vector may move its tables and
            // leave an older pointer dangling.
            table = &m.databases[database].back();
        } else if (verb == QLatin1String("column") && table && words.size() >= 3) {
            ColumnSpec c;
            c.name = words[1];
            // The words are joined again because a type may contain a space: the words "text",
            // "50", "|", "int32" become "text 50 | int32" and then two types.
            c.types = splitValues(words.mid(2).join(u' '));
            for (const QString& type : c.types)
                if (!isTypeSpec(type))
                    fail(QStringLiteral("unknown type \"%1\"").arg(type));
            table->columns.push_back(c);
        } else if (verb == QLatin1String("key") && table && words.size() >= 2) {
            table->keys.push_back(words.mid(1));
        } else if (verb == QLatin1String("seed") && words.size() >= 4) {
            // Ends the current table, so a "column" or "key" line after a seed statement is
            // refused instead of being added to that table.
            table = nullptr;
            SeedCheck s;
            s.kind = words[1];
            s.table = words[2];
            s.line = lineNo;
            bool ok = true;
            if (s.kind == QLatin1String("count") && words.size() == 4) {
                // toInt clears ok when the word is not a number, which leads to the malformed
                // statement message below.
                s.number = words[3].toInt(&ok);
            } else if ((s.kind == QLatin1String("exactly") || s.kind == QLatin1String("includes")) && words.size() == 4) {
                // The statement was split at blanks, so the column list must be one word, such as
                // "Code|Label". A blank around the "|" would change the number of words and make
                // the statement malformed.
                s.columns = splitValues(words[3]);
            } else if (s.kind == QLatin1String("every") && (words.size() == 4 || (words.size() > 5 && words[4] == QLatin1String("where")))) {
                s.columns = splitValues(words[3]);
                // Everything after "where" is a condition of the form COL=PATTERN with exactly one
                // "=". As conditions are separated by blanks, a pattern can't contain one. With
                // four words mid(5) is empty and the statement covers every row.
                s.where = words.mid(5);
                for (const QString& w : s.where)
                    ok = ok && w.count(u'=') == 1;
            } else if (s.kind == QLatin1String("refers") && words.size() == 6) {
                s.columns = {words[3]};
                s.otherTable = words[4];
                s.otherColumn = words[5];
            } else if (s.kind == QLatin1String("maxlength") && words.size() == 5) {
                s.columns = {words[3]};
                s.number = words[4].toInt(&ok);
            } else {
                ok = false;
            }
            if (!ok) {
                fail(QStringLiteral("malformed seed statement"));
                // Leaves the loop before push_back, so no half-filled check gets into the list.
                break;
            }
            m.seeds.push_back(s);
            // "refers" and "maxlength" have a column but take no value lines, and "count" has no
            // columns at all. For these the pointer stays null, and an indented line after them is
            // read as a new statement.
            if (!s.columns.isEmpty() && s.kind != QLatin1String("refers") && s.kind != QLatin1String("maxlength"))
                seed = &m.seeds.back();
        } else if (verb == QLatin1String("marc21") && words.size() >= 2) {
            table = nullptr;
            for (const QString& pair : words.mid(1)) {
                // A pair such as "200=245" reads UNIMARC tag 200, MARC 21 tag 245. Both sides must
                // have three characters, and a UNIMARC tag may occur only once: emplace doesn't
                // replace an entry, it reports false.
                const QStringList tags = pair.split(u'=');
                if (tags.size() != 2 || tags[0].size() != 3 || tags[1].size() != 3)
                    fail(QStringLiteral("malformed pair \"%1\"").arg(pair));
                else if (!m.marc21.emplace(tags[0], tags[1]).second)
                    fail(QStringLiteral("tag %1 mapped twice").arg(tags[0]));
            }
        } else if (verb == QLatin1String("marc21-subfield") && words.size() == 4) {
            table = nullptr;
            m.subfieldRules.push_back({words[1], words[2], words[3]});
        } else {
            fail(QStringLiteral("cannot read \"%1\"").arg(line));
        }
    }
    // These checks wait for the end of the file because the value lines come after their
    // statement. checkSeed relies on them: for "every" it takes values.front(), which needs at
    // least one line and would ignore a second.
    for (const SeedCheck& s : m.seeds) {
        const bool takesValues = s.kind == QLatin1String("exactly") || s.kind == QLatin1String("includes")
                                 || s.kind == QLatin1String("every");
        if (takesValues && s.values.empty())
            m.error = QStringLiteral("%1 line %2: seed statement without values").arg(path).arg(s.line);
        if (s.kind == QLatin1String("every") && s.values.size() > 1)
            m.error = QStringLiteral("%1 line %2: \"every\" takes one value line").arg(path).arg(s.line);
    }
    // A table "like" another repeats that table's columns.
    for (auto& [name, tables] : m.databases)
        for (TableSpec& t : tables)
            if (!t.like.isEmpty()) {
                // Tables are filled in file order, so a model that is itself "like" another table
                // has to stand before its copies. Only the columns are taken over; keys and the
                // open flag remain those of the copy's own statement.
                const TableSpec* model = m.table(name, t.like);
                if (!model)
                    m.error = QStringLiteral("%1 line %2: no table %3").arg(path).arg(t.line).arg(t.like);
                else
                    t.columns = model->columns;
            }
    return m;
}

// The manifest is parsed on first use and kept until the program ends, so references and pointers
// into it, such as those from tablesOf, can be held by the tests. A missing environment variable
// gives an empty manifest with its error set.
const Manifest& manifest()
{
    static const Manifest m = [] {
        const QString source = qEnvironmentVariable("FOLIVAR_SOURCE_DIR");
        if (source.isEmpty()) {
            Manifest none;
            none.error = QStringLiteral("FOLIVAR_SOURCE_DIR is not set (CTest sets it)");
            return none;
        }
        return parseManifest(source + QStringLiteral("/tests/fixtures/schema_manifest.txt"));
    }();
    return m;
}

// ------------------------------------------------------------------ what the database holds

struct ActualColumn {
    QString name;
    // Brought to the manifest's vocabulary by sqliteTypeClass or postgresTypeClass, so that one
    // list of types serves both engines.
    QString type;  // a type class as the manifest writes it, or the engine's own type
};

// One table as the engine reports it, in the form that the expect functions compare with a
// TableSpec. Column names keep the engine's spelling for the messages; key columns are lower case
// so that whole keys can be compared with ==.
struct ActualTable {
    QString name;
    std::vector<ActualColumn> columns;
    std::vector<QStringList> keys;  // unique keys, columns in order (lower case)
};

using Schema = std::map<QString, ActualTable>;  // by lower-case table name

// SQLite keeps the declared type as free text, so the declaration itself is translated:
// "VARCHAR(50)" becomes "text 50". A declaration that isn't known comes back as declared "…",
// which equals no manifest type and shows the original wording in the message.
QString sqliteTypeClass(const QString& declared)
{
    const QString type = declared.trimmed().toUpper();
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (const auto match = varchar.match(type); match.hasMatch())
        return QStringLiteral("text ") + match.captured(1);
    static const QHash<QString, QString> classes{
        {QStringLiteral("BOOLEAN"), QStringLiteral("bool")},   {QStringLiteral("SMALLINT"), QStringLiteral("int16")},
        {QStringLiteral("INTEGER"), QStringLiteral("int32")},  {QStringLiteral("REAL"), QStringLiteral("money")},
        {QStringLiteral("DATE"), QStringLiteral("date")},      {QStringLiteral("DATETIME"), QStringLiteral("datetime")},
        {QStringLiteral("TEXT"), QStringLiteral("longtext")},  {QStringLiteral("BLOB"), QStringLiteral("binary")},
    };
    return classes.value(type, QStringLiteral("declared \"%1\"").arg(declared));
}

// Takes a row of information_schema.columns. The order of the tests matters: for a domain column
// data_type describes the type beneath it, so the domain name has to be looked at first or the
// width in a name like citext50 would be lost and the column would count as "longtext".
QString postgresTypeClass(const QSqlRecord& c)
{
    const QString dataType = c.value(QStringLiteral("data_type")).toString();
    const QString udt = c.value(QStringLiteral("udt_name")).toString();
    const QString domain = c.value(QStringLiteral("domain_name")).toString();
    static const QRegularExpression citextN(QStringLiteral("^citext(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    if (const auto match = citextN.match(domain); match.hasMatch())
        return QStringLiteral("text ") + match.captured(1);
    if (dataType == QLatin1String("character varying")) {
        // A varchar declared without a length has a null maximum here and takes text of any
        // length, so it counts as "longtext".
        const QVariant width = c.value(QStringLiteral("character_maximum_length"));
        return width.isNull() ? QStringLiteral("longtext") : QStringLiteral("text ") + width.toString();
    }
    if (dataType == QLatin1String("text") || (dataType == QLatin1String("USER-DEFINED") && udt == QLatin1String("citext")))
        return QStringLiteral("longtext");
    if (dataType == QLatin1String("numeric")) {
        const QString precision = c.value(QStringLiteral("numeric_precision")).toString();
        const QString scale = c.value(QStringLiteral("numeric_scale")).toString();
        // Only numeric(19,4) counts as money. Another precision, for example numeric(10,2), is
        // returned in that form so that the failure message shows it.
        if (precision == QLatin1String("19") && scale == QLatin1String("4"))
            return QStringLiteral("money");
        return QStringLiteral("numeric(%1,%2)").arg(precision, scale);
    }
    // "int64" isn't a type the manifest can name, so a bigint column fails its check and appears
    // under that name in the message.
    static const QHash<QString, QString> classes{
        {QStringLiteral("boolean"), QStringLiteral("bool")},
        {QStringLiteral("smallint"), QStringLiteral("int16")},
        {QStringLiteral("integer"), QStringLiteral("int32")},
        {QStringLiteral("bigint"), QStringLiteral("int64")},
        {QStringLiteral("date"), QStringLiteral("date")},
        {QStringLiteral("timestamp without time zone"), QStringLiteral("datetime")},
        {QStringLiteral("bytea"), QStringLiteral("binary")},
    };
    return classes.value(dataType, dataType + (domain.isEmpty() ? QString() : QStringLiteral(" (domain %1)").arg(domain)));
}

Schema readSqliteSchema(const db::Database& db)
{
    Schema schema;
    for (const QSqlRecord& t : db::rows(db, QStringLiteral("SELECT name FROM sqlite_master "
                                                           "WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        ActualTable table;
        table.name = t.value(0).toString();
        // The pk value is the 1-based position within the primary key, and 0 for other columns.
        // Using it as the map key puts the columns in key order: with b at 2 and a at 1 the key
        // reads (a, b) even if b is declared first.
        std::map<int, QString> primary;
        for (const QSqlRecord& c : db::rows(db, QStringLiteral("SELECT cid, name, type, pk FROM pragma_table_info(?) ORDER BY cid"),
                                            {table.name})) {
            table.columns.push_back({c.value(1).toString(), sqliteTypeClass(c.value(2).toString())});
            if (c.value(3).toInt() > 0)
                primary[c.value(3).toInt()] = lower(c.value(1).toString());
        }
        if (!primary.empty()) {
            QStringList key;
            for (const auto& [position, name] : primary)
                key << name;
            table.keys.push_back(key);
        }
        // Unique indexes and UNIQUE constraints; the primary key's own index
        // was counted above, partial and expression indexes are no keys.
        for (const QSqlRecord& i : db::rows(db, QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?)"),
                                            {table.name})) {
            if (i.value(1).toInt() != 1 || i.value(2).toString() == QLatin1String("pk") || i.value(3).toInt() != 0)
                continue;
            QStringList key;
            bool expression = false;
            for (const QSqlRecord& k : db::rows(db, QStringLiteral("SELECT cid, name FROM pragma_index_info(?) ORDER BY seqno"),
                                                {i.value(0).toString()})) {
                // A negative cid marks an entry that is not a table column, such as an expression.
                // One such entry rules out the whole index.
                expression = expression || k.value(0).toInt() < 0;
                key << lower(k.value(1).toString());
            }
            if (!expression)
                table.keys.push_back(key);
        }
        schema[lower(table.name)] = table;
    }
    return schema;
}

// Works in three passes: the base tables, then their columns, then their unique indexes. The
// tables come first because the later passes attach only to entries that already exist.
Schema readPostgresSchema(const db::Database& db)
{
    Schema schema;
    for (const QSqlRecord& t : db::rows(db, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                           "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"))) {
        ActualTable table;
        table.name = t.value(0).toString();
        schema[lower(table.name)] = table;
    }
    for (const QSqlRecord& c : db::rows(db, QStringLiteral("SELECT table_name, column_name, data_type, udt_name, domain_name, "
                                                           "character_maximum_length, numeric_precision, numeric_scale "
                                                           "FROM information_schema.columns WHERE table_schema = current_schema() "
                                                           "ORDER BY table_name, ordinal_position"))) {
        // information_schema.columns also lists the columns of views, which the first query left
        // out. They find no entry here and are skipped.
        const auto found = schema.find(lower(c.value(0).toString()));
        if (found != schema.end())
            found->second.columns.push_back({c.value(1).toString(), postgresTypeClass(c)});
    }
    // Unique indexes (the primary key's among them) with their key columns in
    // order; an expression column has no attribute, and such an index is no key.
    QString currentIndex;
    QStringList key;
    bool expression = false;
    QString keyTable;
    // Stores the index gathered so far. It does nothing before the first index, when currentIndex
    // is still empty. The count test is needed because operator[] would otherwise add a table that
    // the first query didn't return.
    auto finish = [&] {
        if (!currentIndex.isEmpty() && !expression && schema.count(keyTable))
            schema[keyTable].keys.push_back(key);
    };
    // Gives one row per key column, sorted so that the rows of one index are adjacent and in key
    // order. The limit at indnkeyatts leaves out INCLUDE columns, which are stored in the index
    // but take no part in uniqueness; the test on indpred leaves out partial indexes.
    for (const QSqlRecord& k : db::rows(db, QStringLiteral(
             "SELECT t.relname, x.relname, k.ord, a.attname "
             "FROM pg_index i "
             "JOIN pg_class t ON t.oid = i.indrelid "
             "JOIN pg_class x ON x.oid = i.indexrelid "
             "JOIN pg_namespace n ON n.oid = t.relnamespace "
             "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
             "LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum AND k.attnum > 0 "
             "WHERE n.nspname = current_schema() AND i.indisunique AND i.indpred IS NULL AND k.ord <= i.indnkeyatts "
             "ORDER BY t.relname, x.relname, k.ord"))) {
        const QString index = k.value(0).toString() + u'.' + k.value(1).toString();
        if (index != currentIndex) {
            finish();
            currentIndex = index;
            keyTable = lower(k.value(0).toString());
            key.clear();
            expression = false;
        }
        if (k.value(3).isNull())
            expression = true;
        else
            key << lower(k.value(3).toString());
    }
    // The loop stores an index only when the next one begins, so the last one has to be stored
    // here.
    finish();
    return schema;
}

Schema readSchema(const db::Database& db)
{
    return db.engine() == db::Engine::SQLite ? readSqliteSchema(db) : readPostgresSchema(db);
}

// ------------------------------------------------------------------ comparing

// Gathers the problems one check finds and reports them together, so that a
// code table missing altogether reads as one list, not hundreds of failures.
class Problems {
public:
    explicit Problems(QString what) : what_(std::move(what)) {}
    // Reports when the object goes out of scope, so the block it is declared in decides which
    // problems are reported together. ADD_FAILURE marks the test as failed without ending it, and
    // the checks that follow still run.
    ~Problems()
    {
        if (list_.isEmpty())
            return;
        // With 200 problems the message shows the first 60 and then "… and 140 more".
        constexpr int shown = 60;
        QStringList lines = list_.mid(0, shown);
        if (list_.size() > shown)
            lines << QStringLiteral("… and %1 more").arg(list_.size() - shown);
        ADD_FAILURE() << what_.toStdString() << ":\n  " << lines.join(QStringLiteral("\n  ")).toStdString();
    }
    void add(const QString& problem) { list_ << problem; }

private:
    QString what_;
    QStringList list_;
};

// Compares one manifest type with the class read from the database. "text?" takes any text and
// "int?" either int16 or int32; a type without a mark must be equal, so "text 50" refuses both
// "text 80" and "longtext".
bool typeMatches(const QString& wanted, const QString& actual)
{
    const bool actualIsText = actual == QLatin1String("longtext") || actual.startsWith(QLatin1String("text "));
    if (wanted == QLatin1String("text?"))
        return actualIsText;
    if (wanted == QLatin1String("int?"))
        return actual == QLatin1String("int16") || actual == QLatin1String("int32");
    if (wanted.startsWith(QLatin1String("text ")) && wanted.endsWith(u'+')) {
        if (actual == QLatin1String("longtext"))
            return true;
        // For "text 50+", mid(5) gives "50+" and chopped(1) gives 50. An actual "text 80" passes
        // because 80 >= 50, while "text 40" fails.
        return actualIsText && actual.mid(5).toInt() >= wanted.mid(5).chopped(1).toInt();
    }
    return wanted == actual;
}

const ActualColumn* findColumn(const ActualTable& table, const QString& name)
{
    for (const ActualColumn& c : table.columns)
        if (lower(c.name) == lower(name))
            return &c;
    return nullptr;
}

QString keyText(const QStringList& key)
{
    return QLatin1Char('(') + key.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Compares in both directions, so a missing table and an unexpected one are both reported. Columns
// and keys are left to the other two functions.
void expectTables(const Schema& actual, const std::vector<TableSpec>& wanted, const QString& database)
{
    Problems problems(QStringLiteral("tables of the %1 database").arg(database));
    std::set<QString> names;
    for (const TableSpec& t : wanted) {
        names.insert(lower(t.name));
        if (!actual.count(lower(t.name)))
            problems.add(QStringLiteral("table %1 is missing").arg(t.name));
    }
    for (const auto& [name, table] : actual)
        if (!names.count(name))
            problems.add(QStringLiteral("table %1 is not one of a new library's tables").arg(table.name));
}

// Checks that listed columns exist and have one of their types and, unless the table is open, that
// there are no others. Column order isn't checked here; only the test for tables with "like" looks
// at it.
void expectColumns(const Schema& actual, const std::vector<TableSpec>& wanted)
{
    for (const TableSpec& t : wanted) {
        const auto found = actual.find(lower(t.name));
        if (found == actual.end())
            continue;  // reported with the tables
        const ActualTable& table = found->second;
        // Declared inside the loop so that each table gives its own failure message.
        Problems problems(QStringLiteral("columns of %1").arg(t.name));
        std::set<QString> names;
        for (const ColumnSpec& c : t.columns) {
            names.insert(lower(c.name));
            const ActualColumn* column = findColumn(table, c.name);
            if (!column) {
                problems.add(QStringLiteral("%1.%2 is missing").arg(t.name, c.name));
                continue;
            }
            const bool ok = std::any_of(c.types.begin(), c.types.end(),
                                        [&](const QString& type) { return typeMatches(type, column->type); });
            if (!ok)
                problems.add(QStringLiteral("%1.%2 is %3, wanted %4").arg(t.name, c.name, column->type, c.types.join(QStringLiteral(" or "))));
        }
        if (!t.open)
            for (const ActualColumn& c : table.columns)
                if (!names.count(lower(c.name)))
                    problems.add(QStringLiteral("%1.%2 (%3) is not one of the table's columns").arg(t.name, c.name, c.type));
    }
}

// A listed key must exist with the same columns in the same order, and each unique key of the
// database must be listed.
void expectKeys(const Schema& actual, const std::vector<TableSpec>& wanted)
{
    for (const TableSpec& t : wanted) {
        const auto found = actual.find(lower(t.name));
        if (found == actual.end())
            continue;
        Problems problems(QStringLiteral("unique keys of %1").arg(t.name));
        std::vector<QStringList> wantedKeys;
        for (const QStringList& key : t.keys) {
            QStringList k;
            for (const QString& column : key)
                k << lower(column);
            wantedKeys.push_back(k);
        }
        // Takes its lists by value because it sorts them, which must not disturb the order kept in
        // the schema and the manifest.
        auto sameColumns = [](QStringList a, QStringList b) {
            a.sort();
            b.sort();
            return a == b;
        };
        const std::vector<QStringList>& keys = found->second.keys;
        for (const QStringList& key : wantedKeys) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end())
                continue;
            // If (a, b) is wanted and the index is on (b, a), the order is reported here. The
            // second loop compares without order, so the same key isn't reported again as
            // unwanted.
            const auto reordered = std::find_if(keys.begin(), keys.end(), [&](const QStringList& k) { return sameColumns(k, key); });
            if (reordered != keys.end())
                problems.add(QStringLiteral("the key %1 has its columns in the order %2").arg(keyText(key), keyText(*reordered)));
            else
                problems.add(QStringLiteral("no unique key %1").arg(keyText(key)));
        }
        for (const QStringList& key : keys) {
            const bool listed = std::any_of(wantedKeys.begin(), wantedKeys.end(),
                                            [&](const QStringList& k) { return sameColumns(k, key); });
            if (!listed)
                problems.add(QStringLiteral("a unique key %1 that the table must not have").arg(keyText(key)));
        }
    }
}

// ------------------------------------------------------------------ rows

QString shown(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("Null") : QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

bool isBlank(const QVariant& value)
{
    // Text made only of blanks counts as blank, so it fails "{set}". It fails "{null}" as well,
    // since that accepts only null or an empty string.
    return value.isNull() || value.toString().trimmed().isEmpty();
}

bool isTextValue(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}

// Whether a value read from the database is the one the manifest writes.
bool valueMatches(const QString& wanted, const QVariant& value)
{
    // An empty string is accepted as well as a null, so the manifest doesn't tell the two apart.
    if (wanted == QLatin1String("{null}"))
        return value.isNull() || value.toString().isEmpty();
    if (wanted == QLatin1String("{set}"))
        return !isBlank(value);
    if (wanted == QLatin1String("{upper}"))
        return !isBlank(value) && value.toString() == value.toString().toUpper();
    if (wanted == QLatin1String("{today}")) {
        // The range allows for a run that crosses midnight: a row created just before it carries
        // yesterday's date by the time it is checked, yet is not older than earliestCreationDay.
        const QDate day = db::readDate(value);
        return day.isValid() && day >= earliestCreationDay && day <= QDate::currentDate();
    }
    // Only "{null}", handled above, can match a null. An empty manifest value therefore needs an
    // empty string in the database, not a null.
    if (value.isNull())
        return false;
    if (wanted == QLatin1String("true") || wanted == QLatin1String("false")) {
        const bool expected = wanted == QLatin1String("true");
        // The value may arrive as a boolean, as text or as a number, depending on the engine and
        // the column type. For text only 0, 1, true and false are recognised; among numbers each
        // one other than zero is true.
        if (value.metaType().id() == QMetaType::Bool)
            return value.toBool() == expected;
        if (isTextValue(value)) {
            const QString text = value.toString().toLower();
            return expected ? (text == QLatin1String("1") || text == QLatin1String("true"))
                            : (text == QLatin1String("0") || text == QLatin1String("false"));
        }
        return (value.toLongLong() != 0) == expected;
    }
    // Text is compared character by character, so "007" doesn't match "7". This has to come before
    // the comparison as numbers, which would treat the two as equal.
    if (isTextValue(value))
        return value.toString() == wanted;
    bool wantedIsNumber = false, valueIsNumber = false;
    const double number = wanted.toDouble(&wantedIsNumber);
    const double actual = value.toDouble(&valueIsNumber);
    // Compared as numbers, a manifest value "1.50" matches a stored 1.5. Values that don't
    // convert, such as dates, fall through to the comparison of their text.
    if (wantedIsNumber && valueIsNumber)
        return number == actual;
    return value.toString() == wanted;
}

bool patternMatches(const QString& pattern, const QVariant& value)
{
    if (pattern == QLatin1String("{set}"))
        return !isBlank(value);
    const QString text = value.toString();
    if (value.isNull() || text.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (pattern[i] != u'?' && pattern[i].toLower() != text[i].toLower())
            return false;
    return true;
}

// The offset "from" is the position of the first of these columns in the row, for queries that
// select several groups of columns one after the other.
QString rowText(const QStringList& columns, const QSqlRecord& row, int from = 0)
{
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i)
        parts << columns[i] + u'=' + shown(row.value(from + i));
    return parts.join(QStringLiteral(", "));
}

QString wantedText(const QStringList& columns, const QStringList& values)
{
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i)
        parts << columns[i] + u'=' + values[i];
    return parts.join(QStringLiteral(", "));
}

// Compares the first count columns by position, so the row must have been selected with its
// columns in the order of the values.
bool rowMatches(const QSqlRecord& row, const QStringList& values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!valueMatches(values[i], row.value(i)))
            return false;
    return true;
}

// The names go into the statement unquoted, so each engine applies its own case rules to them.
// Values come back by position in the order of the columns.
std::vector<QSqlRecord> select(const db::Database& db, const QString& table, const QStringList& columns)
{
    return db::rows(db, QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table));
}

// The columns that name a row of the table in a message: its first key.
QStringList namingColumns(const QString& table)
{
    // The names come from the manifest, not from the database. The list is empty for a table
    // without a listed key, and callers append it last to their columns so that this changes no
    // other position.
    const TableSpec* t = manifest().table(QStringLiteral("main"), table);
    return t && !t->keys.empty() ? t->keys.front() : QStringList();
}

// Runs one seed statement and gathers what it finds into a single failure. It relies on
// parseManifest having checked the statement: the kind is known and each value line has as many
// entries as there are columns.
void checkSeed(const db::Database& db, const SeedCheck& s)
{
    Problems problems(QStringLiteral("rows of %1 (manifest line %2, seed %3)").arg(s.table).arg(s.line).arg(s.kind));
    if (s.kind == QLatin1String("count")) {
        const int count = db::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(s.table)).toInt();
        if (count != s.number)
            problems.add(QStringLiteral("%1 holds %2 rows, wanted %3").arg(s.table).arg(count).arg(s.number));
    } else if (s.kind == QLatin1String("exactly") || s.kind == QLatin1String("includes")) {
        const std::vector<QSqlRecord> rows = select(db, s.table, s.columns);
        std::vector<bool> used(rows.size(), false);
        for (const QStringList& values : s.values) {
            bool found = false;
            for (size_t i = 0; i < rows.size() && !found; ++i)
                if (!used[i] && rowMatches(rows[i], values, values.size())) {
                    // For "exactly" a row answers one value line only, so two equal lines need two
                    // rows, and rows left unused are reported below. For "includes" rows are never
                    // marked, so several lines may be met by the same row.
                    used[i] = s.kind == QLatin1String("exactly");
                    found = true;
                }
            if (found)
                continue;
            // Show the rows that agree on all but the last column, if any.
            const int identity = std::max<int>(1, s.columns.size() - 1);
            QStringList near;
            for (const QSqlRecord& row : rows)
                if (s.columns.size() > 1 && rowMatches(row, values, identity))
                    near << rowText(s.columns, row);
            problems.add(QStringLiteral("no row %1%2").arg(wantedText(s.columns, values),
                                                           near.isEmpty() ? QString() : QStringLiteral("; found ") + near.join(QStringLiteral("; "))));
        }
        if (s.kind == QLatin1String("exactly"))
            for (size_t i = 0; i < rows.size(); ++i)
                if (!used[i])
                    problems.add(QStringLiteral("a row not wanted: %1").arg(rowText(s.columns, rows[i])));
    } else if (s.kind == QLatin1String("every")) {
        QStringList whereColumns, patterns;
        for (const QString& w : s.where) {
            whereColumns << w.section(u'=', 0, 0);
            patterns << w.section(u'=', 1);
        }
        const QStringList naming = namingColumns(s.table);
        // Each row holds three groups: the checked columns, then the condition columns, then those
        // naming the row. With two checked columns and one condition, the condition is at position
        // 2 and the name starts at 3.
        const std::vector<QSqlRecord> rows = select(db, s.table, s.columns + whereColumns + naming);
        const QStringList& values = s.values.front();
        int selected = 0;
        for (const QSqlRecord& row : rows) {
            bool chosen = true;
            for (int i = 0; i < patterns.size() && chosen; ++i)
                chosen = patternMatches(patterns[i], row.value(s.columns.size() + i));
            if (!chosen)
                continue;
            ++selected;
            for (int i = 0; i < s.columns.size(); ++i)
                if (!valueMatches(values[i], row.value(i)))
                    problems.add(QStringLiteral("%1%2 is %3, wanted %4")
                                     .arg(naming.isEmpty() ? s.table + QStringLiteral(": ")
                                                           : QStringLiteral("%1 row %2: ").arg(s.table, rowText(naming, row, s.columns.size() + whereColumns.size())),
                                          s.columns[i], shown(row.value(i)), values[i]));
        }
        // A statement whose conditions select no row would otherwise pass without having checked
        // anything.
        if (selected == 0)
            problems.add(QStringLiteral("no row%1").arg(s.where.isEmpty() ? QString() : QStringLiteral(" where ") + s.where.join(u' ')));
    } else if (s.kind == QLatin1String("refers")) {
        const std::vector<QSqlRecord> rows = select(db, s.table, s.columns);
        for (const QSqlRecord& row : rows) {
            // A null is counted as finding nothing and is reported, so a "refers" column must be
            // filled in every row.
            const int found = row.value(0).isNull()
                                  ? 0
                                  : db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(s.otherTable, s.otherColumn),
                                               {row.value(0)}).toInt();
            if (found == 0)
                problems.add(QStringLiteral("%1.%2 is %3, which names no row of %4").arg(s.table, s.columns[0], shown(row.value(0)), s.otherTable));
        }
    } else if (s.kind == QLatin1String("maxlength")) {
        const QStringList naming = namingColumns(s.table);
        for (const QSqlRecord& row : select(db, s.table, s.columns + naming))
            if (row.value(0).toString().size() > s.number)
                problems.add(QStringLiteral("%1 row %2: %3 %4 is longer than %5 characters")
                                 .arg(s.table, rowText(naming, row, 1), s.columns[0], shown(row.value(0)))
                                 .arg(s.number));
    }
}

const std::vector<TableSpec>& tablesOf(const QString& database)
{
    // Static, because the function returns a reference that must outlive the call. An unknown
    // database, or a manifest that couldn't be read, gives this empty list.
    static const std::vector<TableSpec> none;
    const auto found = manifest().databases.find(database);
    return found == manifest().databases.end() ? none : found->second;
}

void expectManifestReadable()
{
    // A fatal assertion only leaves the function it stands in. Callers therefore wrap this one in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(manifest().error.isEmpty()) << manifest().error.toStdString();
}

// ------------------------------------------------------------------ the tests

class FreshSchema : public ::testing::TestWithParam<db::Engine> {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so no test compares a
    // database with a manifest that couldn't be read.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(expectManifestReadable()); }

    // The order of these members matters: db refers into fixture and must be initialised after it.
    // Googletest builds a new object for each test, so each one gets its own fixture.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    const std::vector<TableSpec>& mainTables = tablesOf(QStringLiteral("main"));
};

TEST_P(FreshSchema, HoldsExactlyTheTablesOfANewLibrary)
{
    // Guards the list itself. If a table were dropped from both the manifest and the new database,
    // the comparison below would still agree.
    ASSERT_EQ(mainTables.size(), 41u) << "the manifest itself lists the wrong number of main tables";
    expectTables(readSchema(db), mainTables, QStringLiteral("main"));
}

TEST_P(FreshSchema, ColumnsHaveTheirTypes)
{
    expectColumns(readSchema(db), mainTables);
}

// Covers only tables declared with "like". Each column becomes a text such as "title text 80", and
// the joined lists are compared, so a difference in name, type or position fails.
TEST_P(FreshSchema, CopiesOfDeletedStockHaveTheStockColumnsInOrder)
{
    const Schema schema = readSchema(db);
    for (const TableSpec& t : mainTables) {
        if (t.like.isEmpty())
            continue;
        // Both tables must be present before at() is called, which would throw for a missing one.
        // The assertion ends the test at the first table concerned.
        ASSERT_TRUE(schema.count(lower(t.name)) && schema.count(lower(t.like))) << t.name.toStdString();
        const auto& copy = schema.at(lower(t.name)).columns;
        const auto& model = schema.at(lower(t.like)).columns;
        QStringList copyColumns, modelColumns;
        for (const ActualColumn& c : copy)
            copyColumns << lower(c.name) + u' ' + c.type;
        for (const ActualColumn& c : model)
            modelColumns << lower(c.name) + u' ' + c.type;
        EXPECT_EQ(copyColumns.join(QStringLiteral(", ")).toStdString(), modelColumns.join(QStringLiteral(", ")).toStdString())
            << t.name.toStdString() << " differs from " << t.like.toStdString();
    }
}

TEST_P(FreshSchema, UniqueKeysAreThoseListed)
{
    expectKeys(readSchema(db), mainTables);
}

TEST_P(FreshSchema, ANewLibraryStartsWithItsParametersAndCodes)
{
    // The seed statements are divided by table between this test and the next: those for MARC are
    // left to the other, so each statement runs in just one of them.
    for (const SeedCheck& s : manifest().seeds)
        if (lower(s.table) != QLatin1String("marc"))
            checkSeed(db, s);
}

TEST_P(FreshSchema, TheUnimarcCodeTableHoldsWhatTheProgramsRelyOn)
{
    for (const SeedCheck& s : manifest().seeds)
        if (lower(s.table) == QLatin1String("marc"))
            checkSeed(db, s);
}

// Checks each row twice, and the checks are independent: USMARC must hold the tag's equivalent, or
// nothing if the manifest maps none, and USItem must hold the expected subfield code even for a
// tag that isn't mapped.
TEST_P(FreshSchema, UnimarcRowsCarryTheirMarc21Equivalents)
{
    const Manifest& m = manifest();
    ASSERT_EQ(m.marc21.size(), 153u) << "the manifest itself maps the wrong number of tags";
    const std::vector<QSqlRecord> rows = db::rows(db, QStringLiteral("SELECT MARC, Item, USMARC, USItem FROM MARC"));
    // With no rows the loop below would find no problems and the test would pass.
    ASSERT_FALSE(rows.empty());
    Problems problems(QStringLiteral("MARC 21 equivalents in MARC"));
    for (const QSqlRecord& row : rows) {
        const QString tag = row.value(0).toString();
        const QString item = row.value(1).toString();
        const auto mapped = m.marc21.find(tag);
        const QVariant usmarc = row.value(2);
        if (mapped == m.marc21.end()) {
            if (!(usmarc.isNull() || usmarc.toString().isEmpty()))
                problems.add(QStringLiteral("%1 %2: USMARC is %3, wanted none (the tag has no equivalent)").arg(tag, item, shown(usmarc)));
        } else if (usmarc.isNull() || usmarc.toString() != mapped->second) {
            problems.add(QStringLiteral("%1 %2: USMARC is %3, wanted %4").arg(tag, item, shown(usmarc), mapped->second));
        }
        QString code = item;
        // Starts from the subfield's own code and runs through all the rules without stopping, so
        // a later match replaces an earlier one.
        for (const SubfieldRule& rule : m.subfieldRules)
            if (rule.tag == tag && (rule.item == QLatin1String("*") || rule.item == item))
                code = rule.code;
        const QVariant usitem = row.value(3);
        if (usitem.isNull() || usitem.toString() != code)
            problems.add(QStringLiteral("%1 %2: USItem is %3, wanted %4").arg(tag, item, shown(usitem), code));
    }
}

FOLIVAR_BOTH_ENGINES(FreshSchema);

// The photos file is an SQLite file in both modes.
TEST(PhotosDatabase, HoldsThePhotosTableWithItsKey)
{
    // This test has no fixture class whose SetUp would check the manifest, so it does so itself.
    ASSERT_NO_FATAL_FAILURE(expectManifestReadable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir and so destroyed before it, which means the database object is gone when
    // the temporary directory removes its files.
    const db::Database photos = db::Database::createFile(dir.filePath(QStringLiteral("Photos.db")));
    createPhotosDatabase(photos);
    // If the manifest listed no photos database this would be empty, and expectTables would report
    // each table found as unexpected.
    const std::vector<TableSpec>& wanted = tablesOf(QStringLiteral("photos"));
    const Schema schema = readSchema(photos);
    expectTables(schema, wanted, QStringLiteral("photos"));
    expectColumns(schema, wanted);
    expectKeys(schema, wanted);
}

} // namespace
