// On the server each index row takes its record's order key as it is
// written; a bulk load into a young library must find each record by its
// key, not by reading the catalogue.
#include "platform/db/sql.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::test::TestDatabase;

TEST(ServerOrderKeys, ALongLoadIntoAnEmptyCatalogueReadsEachRecordByItsKey)
{
    TestDatabase server(db::Engine::PostgreSQL);
    const db::Database& db = server.db();
    constexpr int kRecords = 500;
    // A new library's statistics say that PUBS is empty, and the first index
    // row comes while it still is, as in a first import or the first batch of
    // a bulk load.
    db::execute(db, QStringLiteral("VACUUM ANALYZE PUBS"));
    db::Transaction load(db);
    db::execute(db, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES ('00000000', '200', 'ALONE')"));
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, ISBD) SELECT lpad(n::text, 8, '0'), 'Title ' || n "
                                   "FROM generate_series(1, ?) AS n"),
                {kRecords});
    db::execute(db, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) SELECT lpad(n::text, 8, '0'), '200', 'TITLE' "
                                   "FROM generate_series(1, ?) AS n"),
                {kRecords});
    const int scans = db::scalar(db, QStringLiteral("SELECT seq_scan FROM pg_stat_xact_user_tables WHERE relname = 'pubs'")).toInt();
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM SEARCHINDEX WHERE OrderKey = '1title ' || ltrim(BRN::text, '0')"))
                  .toInt(),
              kRecords);
    load.commit();
    EXPECT_LT(scans, 5) << "PUBS was read whole for each index row";
}
