/*
 * Keeps the program's in-memory copies of MARC and MARCAREAS and fills them from the database.
 * Rows are read in sorted order and turned into fixed-width entries, and a table is replaced only
 * once its query has given at least one row. Both tables live in one static object that the
 * accessors hand out by reference, so a load or a reset shows at once to every holder of such a
 * reference.
 */
#include "shared/marc_tables.h"

#include "shared/program_values.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

#include <QSqlRecord>

namespace folivar {

namespace {

// What the engine would say about moving to the last row of an empty result.
const QString kNoCurrentRecord = QStringLiteral("No current record.");

struct MarcTables {
    QList<MarcCodeEntry> codes{MarcCodeEntry()};
    QList<MarcAreaEntry> areas;
};

MarcTables& tables()
{
    static MarcTables program;
    return program;
}

// The column's text cut or blank-padded to `width`; a Null column leaves the
// field as it was.
void readFixed(const QSqlRecord& row, const QString& column, qsizetype width, QString& field)
{
    // A column the row does not have gives an invalid QVariant, which counts as Null too, so the
    // field keeps its content.
    const QVariant value = row.value(column);
    if (value.isNull())
        return;
    // At width 3, "2000" becomes "200" and "20" becomes "20 " with one blank. FindMARCCode
    // compares these padded texts, so a caller has to pass the blank as well.
    field = value.toString().left(width).leftJustified(width, QLatin1Char(' '));
}

void readFlag(const QSqlRecord& row, const QString& column, bool& field)
{
    const QVariant value = row.value(column);
    if (!value.isNull())
        field = value.toBool();
}

// Replaces `table` with one entry per row of `sql`, each filled in by `read`
// from its initial content. No row leaves the table as it was and fails as the
// engine fails on an empty result.
template <typename Entry, typename Read>
void loadTable(const QString& sql, QList<Entry>& table, Read read)
{
    const auto all = db::rows(g().gDB, sql);
    if (all.empty())
        throw db::DbError(db::ErrorClass::Other, kNoCurrentRecord);
    // The entries are built anew, so a Null column leaves the initial content and not a value from
    // an earlier load.
    table = QList<Entry>(qsizetype(all.size()));
    for (qsizetype i = 0; i < table.size(); ++i)
        read(all[size_t(i)], table[i]);
}

void readCode(const QSqlRecord& row, MarcCodeEntry& entry)
{
    readFixed(row, QStringLiteral("MARC"), 3, entry.Marc);
    readFixed(row, QStringLiteral("Item"), 1, entry.Item);
    readFixed(row, QStringLiteral("Description"), 30, entry.Description);
    readFlag(row, QStringLiteral("Lookup"), entry.Lookup);
    readFlag(row, QStringLiteral("IsRepeatable"), entry.IsRepeatable);
    readFixed(row, QStringLiteral("ARNType"), 4, entry.ARNType);
    readFixed(row, QStringLiteral("USMARC"), 3, entry.USMARC);
    readFixed(row, QStringLiteral("USItem"), 1, entry.USItem);
}

const QString kCodesQuery = QStringLiteral("SELECT * FROM MARC ORDER BY MARC, Item");

void loadCodes()
{
    QList<MarcCodeEntry> codes = ReadMARCCodes(g().gDB);
    if (codes.isEmpty())
        throw db::DbError(db::ErrorClass::Other, kNoCurrentRecord);
    gMarcCodeTable() = std::move(codes);
}

void loadAreas()
{
    loadTable(QStringLiteral("SELECT * FROM MARCAREAS ORDER BY Area, MARC"), gMarcAreaTable(),
              [](const QSqlRecord& row, MarcAreaEntry& entry) {
                  readFixed(row, QStringLiteral("Area"), 3, entry.Area);
                  readFixed(row, QStringLiteral("MARC"), 3, entry.MARC);
                  readFixed(row, QStringLiteral("Description"), 30, entry.Description);
              });
}

} // namespace

QList<MarcCodeEntry>& gMarcCodeTable()
{
    return tables().codes;
}

QList<MarcAreaEntry>& gMarcAreaTable()
{
    return tables().areas;
}

void ResetMARCTables()
{
    // Assigns into the same static object: references to the two tables stay valid, but references
    // to single entries do not.
    tables() = MarcTables();
}

QList<MarcCodeEntry> ReadMARCCodes(const db::Database& db)
{
    const auto all = db::rows(db, kCodesQuery);
    QList<MarcCodeEntry> codes(qsizetype(all.size()));
    for (qsizetype i = 0; i < codes.size(); ++i)
        readCode(all[size_t(i)], codes[i]);
    return codes;
}

bool MARCTablesLoaded()
{
    return gMarcCodeTable().size() > 1;
}

void LoadMARCTables()
{
    try {
        // The codes go first. If the areas then fail, the new codes stay in place beside the
        // earlier areas.
        loadCodes();
        loadAreas();
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error loading the MARC details\r\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
    }
}

int FindMARCCode(const QString& tag, const QString& item)
{
    const QList<MarcCodeEntry>& codes = gMarcCodeTable();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Before a load the single entry holds NUL characters, so an ordinary tag such as "200"
        // gives -1.
        if (codes[i].Marc == tag && codes[i].Item == item)
            return int(i);
    }
    return -1;
}

} // namespace folivar
