// The derived catalogue data must come out the same whichever way it is
// built: by the programs' own code on SQLite, or by the server procedures on
// PostgreSQL. Both paths run over the same records here and their results are
// compared row by row.
#include "awkward_records.h"

#include "newlibrary/demo_library.h"
#include "platform/db/sql.h"
#include "shared/catalogue_upkeep.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

QStringList dump(const db::Database& db, const QString& sql)
{
    QStringList lines;
    for (const QSqlRecord& row : db::rows(db, sql)) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values.append(row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
        lines.append(values.join(u'|'));
    }
    lines.sort();
    return lines;
}

void prepare(const db::Database& db)
{
    addDemoLibrary(db, DemoSize{}, QDate(2026, 12, 17));
    test::addAwkwardRecords(db);
    RefreshAllDerivedData(db);
}

} // namespace

TEST(UpkeepParity, FileAndPostgresPathsLeaveTheSameData)
{
    TestDatabase file(db::Engine::SQLite);
    TestDatabase server(db::Engine::PostgreSQL);
    prepare(file.db());
    prepare(server.db());

    const QStringList statements{
        QStringLiteral("SELECT BRN, ISBD, ISBDPrefix FROM PUBS"),
        QStringLiteral("SELECT BRN, MARC, Term FROM SEARCHINDEX"),
        QStringLiteral("SELECT BRN, MARC, Seg, Item, CATValue, KeyValue FROM CAT"),
        QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES"),
        QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS"),
    };
    for (const QString& sql : statements) {
        const QStringList inFile = dump(file.db(), sql);
        const QStringList onServer = dump(server.db(), sql);
        EXPECT_GT(inFile.size(), 0) << sql.toStdString();
        EXPECT_EQ(inFile.size(), onServer.size()) << sql.toStdString();
        for (qsizetype i = 0; i < std::min(inFile.size(), onServer.size()); ++i)
            if (inFile[i] != onServer[i]) {
                ADD_FAILURE() << sql.toStdString() << "\n  file:   " << inFile[i].toStdString()
                              << "\n  server: " << onServer[i].toStdString();
                break;
            }
    }
    // The awkward record's description, to be sure both agree on something right.
    EXPECT_EQ(db::scalar(file.db(), QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00900001'")).toString(),
              QStringLiteral("Straße der Ölmühlen : Roman über café-Kultur / Jürgen O'Neill ; . - (Série noire / 0768-0422; 12. "
                             "1234-5678; Part 2) "));
}
