// SEARCHTERMS and SEARCHTRIGRAMS follow SEARCHINDEX by themselves, whoever
// writes the index: the programs' rebuild, the server's procedure, or plain
// statements.
#include "platform/db/sql.h"
#include "shared/derived_data.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

class SearchTermTables : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();

    QStringList column(const QString& sql)
    {
        QStringList values;
        for (const QSqlRecord& row : db::rows(db, sql))
            values << row.value(0).toString();
        values.sort();
        return values;
    }
    QStringList terms() { return column(QStringLiteral("SELECT Term FROM SEARCHTERMS")); }
    QStringList trigrams() { return column(QStringLiteral("SELECT Trigram || ':' || Term FROM SEARCHTRIGRAMS")); }
    void index(const QString& brn, const QString& tag, const QString& term)
    {
        db::execute(db, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES (?, ?, ?)"), {brn, tag, term});
    }
};

TEST_P(SearchTermTables, HoldEachIndexedTermOnceWithItsPieces)
{
    index(QStringLiteral("00000001"), QStringLiteral("200"), QStringLiteral("RIVER"));
    index(QStringLiteral("00000002"), QStringLiteral("200"), QStringLiteral("RIVER"));
    index(QStringLiteral("00000002"), QStringLiteral("606"), QStringLiteral("AB"));
    index(QStringLiteral("00000003"), QStringLiteral("200"), QStringLiteral("ÖLMÜHLE"));
    EXPECT_EQ(terms(), (QStringList{QStringLiteral("AB"), QStringLiteral("RIVER"), QStringLiteral("ÖLMÜHLE")}));
    QStringList pieces{QStringLiteral("RIV:RIVER"), QStringLiteral("IVE:RIVER"), QStringLiteral("VER:RIVER"),
                       QStringLiteral("ÖLM:ÖLMÜHLE"), QStringLiteral("LMÜ:ÖLMÜHLE"), QStringLiteral("MÜH:ÖLMÜHLE"),
                       QStringLiteral("ÜHL:ÖLMÜHLE"), QStringLiteral("HLE:ÖLMÜHLE")};
    pieces.sort();
    EXPECT_EQ(trigrams(), pieces);  // a two-letter term has none
}

TEST_P(SearchTermTables, LoseATermWithItsLastIndexRow)
{
    index(QStringLiteral("00000001"), QStringLiteral("200"), QStringLiteral("RIVER"));
    index(QStringLiteral("00000002"), QStringLiteral("200"), QStringLiteral("RIVER"));
    index(QStringLiteral("00000002"), QStringLiteral("200"), QStringLiteral("SALT"));
    db::execute(db, QStringLiteral("DELETE FROM SEARCHINDEX WHERE BRN = '00000002'"));
    EXPECT_EQ(terms(), QStringList{QStringLiteral("RIVER")});
    EXPECT_FALSE(trigrams().join(u' ').contains(QStringLiteral("SALT")));
    db::execute(db, QStringLiteral("UPDATE SEARCHINDEX SET Term = 'STREAM' WHERE BRN = '00000001'"));
    EXPECT_EQ(terms(), QStringList{QStringLiteral("STREAM")});
    EXPECT_EQ(trigrams().filter(QStringLiteral(":RIVER")), QStringList());
    EXPECT_EQ(trigrams().filter(QStringLiteral(":STREAM")).size(), 4);
}

TEST_P(SearchTermTables, FollowTheRebuildOfARecord)
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00000001', '01')"));
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES "
                                   "('00000001', '200', 'a', '0', '0', 'Silent River')"));
    RebuildSearchIndex(db, QStringLiteral("00000001"));
    EXPECT_EQ(terms(), (QStringList{QStringLiteral("RIVER"), QStringLiteral("SILENT")}));
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'Quiet River' WHERE BRN = '00000001'"));
    RebuildSearchIndex(db, QStringLiteral("00000001"));
    EXPECT_EQ(terms(), (QStringList{QStringLiteral("QUIET"), QStringLiteral("RIVER")}));
    EXPECT_EQ(trigrams().filter(QStringLiteral(":SILENT")), QStringList());
}

FOLIVAR_BOTH_ENGINES(SearchTermTables);

} // namespace
