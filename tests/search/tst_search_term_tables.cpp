// SEARCHTERMS and SEARCHTRIGRAMS follow SEARCHINDEX by themselves, whoever
// writes the index: the programs' rebuild, the server's procedure, or plain
// statements.
#include "platform/db/sql.h"
#include "shared/catalogue_upkeep.h"
#include "shared/derived_data.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <thread>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// Each case runs once per engine, on a TestDatabase built for that case alone, so rows left by one
// case can't reach another. The tests write only to SEARCHINDEX or to what it is built from, and
// then read the two term tables.
class SearchTermTables : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // Bound to fixture, so it has to be declared after it: members are initialised in order of
    // declaration.
    const db::Database& db = fixture.db();

    // Reads the first column of each row and sorts it here, so that neither row order nor an
    // engine's collation matters. Duplicates are kept: a term stored twice makes the comparison
    // with a list fail.
    QStringList column(const QString& sql)
    {
        QStringList values;
        for (const QSqlRecord& row : db::rows(db, sql))
            values << row.value(0).toString();
        values.sort();
        return values;
    }
    QStringList terms() { return column(QStringLiteral("SELECT Term FROM SEARCHTERMS")); }
    // The colon lets a test pick the pieces of one term, as filter(":RIVER") does, without hitting
    // the piece itself.
    QStringList trigrams() { return column(QStringLiteral("SELECT Trigram || ':' || Term FROM SEARCHTRIGRAMS")); }
    void index(const QString& brn, const QString& tag, const QString& term)
    {
        // A plain insert that runs no program code for the index, so the term tables have to
        // follow from the statement alone.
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
    // A term of n characters has n - 2 pieces: three for RIVER, five for the seven characters of
    // ÖLMÜHLE. Counting bytes would cut through the umlauts.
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
    // Takes two rows away. RIVER stays because record 00000001 still holds it, while SALT had no
    // other row.
    db::execute(db, QStringLiteral("DELETE FROM SEARCHINDEX WHERE BRN = '00000002'"));
    EXPECT_EQ(terms(), QStringList{QStringLiteral("RIVER")});
    EXPECT_FALSE(trigrams().join(u' ').contains(QStringLiteral("SALT")));
    // One update is a loss and a gain at once: RIVER's last row goes and STREAM's first arrives.
    db::execute(db, QStringLiteral("UPDATE SEARCHINDEX SET Term = 'STREAM' WHERE BRN = '00000001'"));
    EXPECT_EQ(terms(), QStringList{QStringLiteral("STREAM")});
    EXPECT_EQ(trigrams().filter(QStringLiteral(":RIVER")), QStringList());
    // STR, TRE, REA and EAM.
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
    // The second rebuild has to drop SILENT, bring in QUIET and leave RIVER, which both values
    // contain, there once.
    RebuildSearchIndex(db, QStringLiteral("00000001"));
    EXPECT_EQ(terms(), (QStringList{QStringLiteral("QUIET"), QStringLiteral("RIVER")}));
    EXPECT_EQ(trigrams().filter(QStringLiteral(":SILENT")), QStringList());
}

// A refresh of the whole catalogue in one transaction beside rebuilds of
// single records on other connections: every writer waits its turn, none
// fails, and the term tables hold exactly the index's terms.
TEST_P(SearchTermTables, WritersOfTheIndexSideBySideNeitherFailNorLoseTerms)
{
    constexpr int Records = 80;
    db::Statement pub(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, '01')"));
    db::Statement cat(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES (?, '200', 'a', '0', '0', ?)"));
    for (int i = 0; i < Records; ++i) {
        const QString brn = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        pub.run({brn});
        // The remainders make records share terms: i = 6, 13, 20 and so on all hold stone6, so the
        // writers meet on the same terms and not just on the same tables.
        cat.run({brn, QStringLiteral("River %1 stone%2 word%3").arg(i).arg(i % 7).arg(i % 13)});
    }
    RefreshAllDerivedData(db);
    // One slot for each thread, 0 for the full refresh and 1 and 2 for the rebuilders. No slot has
    // two writers and they are read after the joins, so no lock is needed.
    QString failures[3];
    auto refreshAll = [&] {
        // Caught inside the thread, since an exception leaving a thread's function ends the whole
        // program.
        try {
            db::Database own = fixture.connectAgain();
            RefreshAllDerivedData(own);
        } catch (const db::DbError& e) {
            failures[0] = e.text();
        }
    };
    auto rebuildOneByOne = [&](int who) {
        try {
            db::Database own = fixture.connectAgain();
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < Records; ++i) {
                    // The first rebuilder goes from 80 down to 1. The second jumps: 1, 38, 75, 32
                    // and so on. As 37 and 80 have no common factor, it still visits each record
                    // once a round.
                    const int n = who == 1 ? Records - i : (i * 37) % Records + 1;
                    RebuildSearchIndex(own, QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
                }
            }
        } catch (const db::DbError& e) {
            failures[who] = e.text();
        }
    };
    // The lambdas hold references to locals of this test, so all three threads must be joined
    // before it returns.
    std::thread one(rebuildOneByOne, 1), all(refreshAll), two(rebuildOneByOne, 2);
    one.join();
    all.join();
    two.join();
    for (const QString& failure : failures)
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(terms(), column(QStringLiteral("SELECT DISTINCT Term FROM SEARCHINDEX")));
    // Two empty lists would also be equal above; this shows that there was something to compare.
    EXPECT_TRUE(terms().contains(QStringLiteral("STONE6")));
}

FOLIVAR_BOTH_ENGINES(SearchTermTables);

} // namespace
