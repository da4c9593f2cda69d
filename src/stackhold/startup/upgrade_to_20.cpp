// The block from 1.6 to 2.0: new columns, the audit table of deleted copies
// and the publisher authorities, shown task by task in UpgradeStatus.
#include "upgrade_blocks.h"

#include "schema_helpers.h"
#include "upgrade_publishers.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"

namespace folivar::startup {

using db::ColumnType;

void upgradeTo20(const UpgradeRun& run)
{
    const db::Database& db = run.db;
    BlockTasks tasks(run.progress, 11, QStringLiteral("Upgrading to version 2.0"));

    tasks.begin(QStringLiteral("Updating GLOBAL"));
    // OverrideNoIssue holds the salted hash of the override password, longer
    // than the password itself.
    addFields(db, QStringLiteral("GLOBAL"),
              {{"NextAccNoPrefix", ColumnType::Text, 6},
               {"GMDDescription", ColumnType::YesNo},
               {"OPACShowNotes", ColumnType::YesNo},
               {"OverrideNoIssue", ColumnType::Text, 255}});
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET GMDDescription = ?, OPACShowNotes = ?"), {true, true});

    tasks.begin(QStringLiteral("Updating WORKINGDAYS"));
    AddField(db, QStringLiteral("WORKINGDAYS"), QStringLiteral("StockTakeDate"), ColumnType::DateOnly, 0);
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = ?"), {clock().today()});

    tasks.begin(QStringLiteral("Updating PUBS"));
    AddField(db, QStringLiteral("PUBS"), QStringLiteral("OLEObject"), ColumnType::LongBinary, 0);

    tasks.begin(QStringLiteral("Updating ISSUES"));
    AddField(db, QStringLiteral("ISSUES"), QStringLiteral("FineOutstanding"), ColumnType::Currency, 0);
    db::execute(db, QStringLiteral("UPDATE ISSUES SET FineOutstanding = FineDue"));

    tasks.begin(QStringLiteral("Updating USERS"));
    AddField(db, QStringLiteral("USERS"), QStringLiteral("LastDate"), ColumnType::DateTime, 0);

    // The last days of issue stay empty: a date there caps every due date,
    // and one in the past makes every loan due at once.
    tasks.begin(QStringLiteral("Updating TYPEMEMBERS"));
    addFields(db, QStringLiteral("TYPEMEMBERS"), {{"NoIssueAfter", ColumnType::DateOnly}, {"Promote", ColumnType::Text, 3}});
    db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Promote = MemberType"));

    tasks.begin(QStringLiteral("Updating TYPEPUBS"));
    AddField(db, QStringLiteral("TYPEPUBS"), QStringLiteral("NoIssueAfter"), ColumnType::DateOnly, 0);

    tasks.begin(QStringLiteral("Updating STOCK"));
    AddField(db, QStringLiteral("STOCK"), QStringLiteral("ShelfSort"), ColumnType::Text, 20);

    tasks.begin(QStringLiteral("Creating STOCKAUDIT"));
    QString existsText;
    if (!createTableLike(db, QStringLiteral("STOCKAUDIT"), QStringLiteral("STOCK"), &existsText))
        reportExisting(existsText);

    tasks.begin(QStringLiteral("Creating Publishers Authorities File"));
    createPublisherAuthorities(run);

    // The chain stamps 2.0 once the block's work is done.
    tasks.begin(QStringLiteral("Updating Version File"));
}

} // namespace folivar::startup
