/*
 * Turns the publisher texts found in CAT under 210 c into authority records of type PUBL.
 * createPublisherAuthorities sets up the type, reads the distinct texts, rebuilds a value index in
 * server mode, then has createAuthority write and link one record per text while the progress
 * display counts along. It opens no transaction of its own and relies on the one around the
 * upgrade block, which SET LOCAL also needs.
 */
#include "upgrade_publishers.h"

#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_version.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>

namespace folivar::startup {

namespace {

// The server's index on the catalogue values, made anew as the schema has it,
// under a statement timeout that ends with the block's transaction.
void rebuildServerValueIndex(const UpgradeRun& run)
{
    run.progress.showStep(QStringLiteral("Creating Index CATValue in Professional"));
    dialogs::msgBox(QStringLiteral("Executing FOLIVAR200.SQL with a query timeout of 300 seconds"));
    db::execute(run.db, QStringLiteral("SET LOCAL statement_timeout = '300s'"));
    db::execute(run.db, QStringLiteral("DROP INDEX IF EXISTS CAT_CATValue"));
    db::execute(run.db, QStringLiteral("CREATE INDEX CAT_CATValue ON CAT ((left(CATValue, 200)::citext), MARC, Item)"));
}

void createAuthority(const db::Database& db, const QVariant& publisher)
{
    // One number serves all three statements: it identifies both authority rows and becomes the
    // KeyValue of the matching 210 c rows in CAT.
    const QString arn = PadNumber(QString::number(db::takeNextNumber(db, db::Counter::NextARN)));
    db::execute(db,
                QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                               "VALUES ('PUBL', ?, 'c', '0', ?)"),
                {arn, publisher});
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PUBL', ?, ?)"),
                {arn, publisher});
    db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = ? WHERE MARC = '210' AND Item = 'c' AND CATValue = ?"),
                {arn, publisher});
}

} // namespace

void createPublisherAuthorities(const UpgradeRun& run)
{
    db::execute(run.db, run.db.dialect().insertIgnoring(QStringLiteral("INTO ARNTYPES (ARNType, Description) VALUES (?, ?)")),
                {QStringLiteral("PUBL"), QStringLiteral("Publishers")});
    db::execute(run.db, QStringLiteral("UPDATE MARC SET ARNType = 'PUBL' WHERE MARC = '210' AND Item = 'c'"));
    // The whole list is in memory before the first update to CAT. Without an ORDER BY, authority
    // numbers follow whatever order the engine returns.
    const std::vector<QSqlRecord> publishers = db::rows(
        run.db, QStringLiteral("SELECT CATValue FROM CAT WHERE MARC = '210' AND Item = 'c' GROUP BY CATValue"));
    const int count = int(publishers.size());
    run.progress.showItemCounter(true);
    if (run.serverMode)
        rebuildServerValueIndex(run);
    run.progress.showStep(QStringLiteral("Cross referencing Publishers PUBL"));
    int position = 0;
    for (const QSqlRecord& row : publishers) {
        ++position;
        // For the third of 57 the share is about 5.3 and the text is " 3/ 57". With no publishers
        // the loop body never runs, so a zero count is never divided by.
        run.progress.showItem(float(position) / float(count) * 100.0f,
                              SignedNumberText(position) + u'/' + SignedNumberText(count));
        // The text is kept as catalogued; only the test for a blank trims it.
        const QVariant publisher = row.value(0);
        // A blank text has already been counted, so the share still reaches 100, but it takes no
        // authority number.
        if (TrimNull(publisher).isEmpty())
            continue;
        createAuthority(run.db, publisher);
    }
    run.progress.showItemCounter(false);
}

} // namespace folivar::startup
