// The file-mode blocks from 1.2 to 1.4. They add their columns directly and
// tell of a column that exists already with the engine's words (a database
// that passes both blocks hears it for ISSUES' User and Workstation, which
// each block adds).
#include "upgrade_blocks.h"

#include "schema_helpers.h"

#include "platform/db/sql.h"

namespace folivar::startup {

namespace {

void append(const UpgradeRun& run, const QString& table, const QString& column, int typeCode, int size = 0)
{
    QString existsText;
    if (!appendColumn(run.db, table, column, typeCode, size, &existsText))
        reportExisting(existsText);
}

void addOperatorColumns(const UpgradeRun& run)
{
    append(run, QStringLiteral("ISSUES"), QStringLiteral("User"), db::ColumnType::Text, 15);
    append(run, QStringLiteral("ISSUES"), QStringLiteral("Workstation"), db::ColumnType::Text, 15);
}

} // namespace

void upgradeTo13(const UpgradeRun& run)
{
    notice(QStringLiteral("Upgrading to version 1.3"));
    notice(QStringLiteral("Updating GLOBAL"));
    append(run, QStringLiteral("GLOBAL"), QStringLiteral("NextMemberNo"), db::ColumnType::Integer32);
    append(run, QStringLiteral("GLOBAL"), QStringLiteral("DefaultLocation"), db::ColumnType::Text, 8);
    notice(QStringLiteral("Updating WORKINGDAYS"));
    append(run, QStringLiteral("WORKINGDAYS"), QStringLiteral("NoIssueAfter"), db::ColumnType::DateOnly);
    notice(QStringLiteral("Updating PUBS"));
    append(run, QStringLiteral("PUBS"), QStringLiteral("HyperLink"), db::ColumnType::Text, 50);
    append(run, QStringLiteral("PUBS"), QStringLiteral("ReadFrom"), db::ColumnType::Text, 8);
    append(run, QStringLiteral("PUBS"), QStringLiteral("ReadTo"), db::ColumnType::Text, 8);
    notice(QStringLiteral("Updating STOCK "));
    append(run, QStringLiteral("STOCK"), QStringLiteral("Locn"), db::ColumnType::Text, 8);
    AddIndex(run.db, QStringLiteral("STOCK"), QStringLiteral("Locn"), QStringLiteral("Locn"), false);

    notice(QStringLiteral("Updating TYPEMEMBERS"));
    append(run, QStringLiteral("TYPEMEMBERS"), QStringLiteral("Import"), db::ColumnType::Text, 20);
    notice(QStringLiteral("Updating ISSUES "));
    addOperatorColumns(run);
}

void upgradeTo14(const UpgradeRun& run)
{
    notice(QStringLiteral("Upgrading to version 1.4"));
    notice(QStringLiteral("Updating ISSUES "));
    addOperatorColumns(run);
    notice(QStringLiteral("Updating STOCK "));
    append(run, QStringLiteral("STOCK"), QStringLiteral("StockDate"), db::ColumnType::DateTime);
    notice(QStringLiteral("Updating Stock Dates..."));
    // Every copy takes its record's cataloguing date; a copy without a record
    // keeps an empty stock date.
    db::execute(run.db, QStringLiteral("UPDATE STOCK SET StockDate = (SELECT CatDate FROM PUBS WHERE PUBS.BRN = STOCK.BRN) "
                                       "WHERE EXISTS (SELECT 1 FROM PUBS WHERE PUBS.BRN = STOCK.BRN)"));
}

} // namespace folivar::startup
