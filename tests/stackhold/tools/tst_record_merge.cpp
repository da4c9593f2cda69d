/*
 * Checks the merge of a secondary record into a master, and the walk through groups of records
 * that share a description. The setup makes three records and hangs copies, loans, a bespeak, a
 * subscription and local data on the second, with the third naming it as master. The merge tests
 * then query where those rows ended up, or compare snapshots of the tables when nothing may
 * change. The last test throws the records away and builds its own groups.
 */
#include "catalogue_tools_fixture.h"

#include "platform/db/sql.h"
#include "stackhold/tools/record_merge.h"
#include "support/refuse_statements.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace folivar;
using tools::MergeOutcome;

namespace {

// A goes in as the master and B as the secondary wherever a merge is expected to succeed.
const QString A = QStringLiteral("00000001");
const QString B = QStringLiteral("00000002");

class RecordMerge : public ::testing::TestWithParam<db::Engine> {
protected:
    test::TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();

    void SetUp() override
    {
        test::addBareRecords(db, 1, 3);
        // Record 3 has B as its master record, so a merge that removes B has to point it at A.
        db::execute(db, QStringLiteral("UPDATE PUBS SET MasterBRN = ? WHERE BRN = '00000003'"), {B});
        // Both records get an index row and a note. The note's text names its record, so the two
        // can be told apart once they belong to the same BRN.
        for (const QString& brn : {A, B}) {
            db::execute(db, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES (?, '200', 'HERON')"), {brn});
            db::execute(db, QStringLiteral("INSERT INTO CATNOTES (BRN, Notes) VALUES (?, ?)"), {brn, QStringLiteral("note of ") + brn});
        }
        // The first letter of the accession number picks the record: A1 belongs to A, B1 and B2 to
        // B.
        for (const char* accNo : {"A1", "B1", "B2"})
            db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES (?, ?)"),
                        {QString::fromLatin1(accNo), accNo[0] == 'A' ? A : B});
        addLoan(QStringLiteral("B1"), QVariant(QDateTime(QDate(2026, 1, 5), QTime(10, 0))));
        // A QVariant made from a type alone is null, so B2 has no return date and is still on
        // loan, while B1 has come back. The merge has to move both kinds.
        addLoan(QStringLiteral("B2"), QVariant(QMetaType::fromType<QDateTime>()));
        addBespeak(QStringLiteral("M1"), B, QDate(2026, 2, 1));
        addSerial(B);
        db::execute(db, QStringLiteral("INSERT INTO CATLOCAL (BRN, MARC, Item, Seg, KeyValue) VALUES (?, '900', 'a', '0', 'x')"), {B});
    }
    // Every loan made here is of record B to member M1, so only the copy and the return date
    // differ.
    void addLoan(const QString& accNo, const QVariant& returned)
    {
        db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateReturned) VALUES ('M1', ?, ?, ?, ?)"),
                    {accNo, B, QDateTime(QDate(2026, 1, 2), QTime(9, 0)), returned});
    }
    void addBespeak(const QString& member, const QString& brn, const QDate& date)
    {
        db::execute(db, QStringLiteral("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved) VALUES (?, ?, ?)"), {member, brn, date});
    }
    // The comment names the record the row was made for, and so still tells its origin after its
    // BRN has changed.
    void addSerial(const QString& brn)
    {
        db::execute(db, QStringLiteral("INSERT INTO SERIALS (BRN, Comments) VALUES (?, ?)"), {brn, QStringLiteral("of ") + brn});
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        return db::scalar(db, sql, values).toInt();
    }
    // Everything that names a record, for "nothing changed" checks.
    QStringList snapshot()
    {
        QStringList lines;
        // The rows are put in a fixed order, because without it a database may return unchanged
        // rows in another sequence and the snapshots would differ.
        for (const char* sql : {"SELECT BRN FROM PUBS ORDER BY BRN", "SELECT AccNo, BRN FROM STOCK ORDER BY AccNo",
                                "SELECT AccNo, BRN FROM ISSUES ORDER BY AccNo", "SELECT MemberNo, BRN FROM RESERVATIONS ORDER BY BRN",
                                "SELECT BRN FROM SERIALS ORDER BY BRN", "SELECT BRN, Notes FROM CATNOTES ORDER BY Notes",
                                "SELECT BRN FROM SEARCHINDEX ORDER BY BRN", "SELECT BRN FROM CAT ORDER BY BRN",
                                "SELECT MasterBRN FROM PUBS WHERE BRN = '00000003'"})
            for (const QSqlRecord& row : db::rows(db, QString::fromLatin1(sql))) {
                QStringList values;
                for (int i = 0; i < row.count(); ++i)
                    values.append(row.value(i).toString());
                lines.append(values.join(u'|'));
            }
        return lines;
    }
};

} // namespace

TEST_P(RecordMerge, EverythingHangingOnTheSecondaryMovesToTheMaster)
{
    const QString ownIndexOfA = db::scalar(db, QStringLiteral("SELECT Term FROM SEARCHINDEX WHERE BRN = ?"), {A}).toString();
    EXPECT_EQ(tools::mergeDuplicateRecords(db, A, B).kind, MergeOutcome::Kind::Merged);

    // These tables hold rows of B before the merge and none after it.
    for (const char* table : {"STOCK", "ISSUES", "RESERVATIONS", "SERIALS", "CATLOCAL"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BRN = ?").arg(QLatin1String(table)), {B}), 0) << table;
    // The totals are those of both records together: copies A1, B1 and B2 make three, and the
    // notes of A and B make two.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE BRN = ?"), {A}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE BRN = ?"), {A}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE BRN = ?"), {A}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SERIALS WHERE BRN = ?"), {A}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CATNOTES WHERE BRN = ?"), {A}), 2);
    // The index, CAT and PUBS rows of B are removed and not moved. A keeps its single CAT row and
    // its own index term, as the next checks show.
    for (const char* table : {"SEARCHINDEX", "CAT", "PUBS"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BRN = ?").arg(QLatin1String(table)), {B}), 0) << table;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = ?"), {A}), 1);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Term FROM SEARCHINDEX WHERE BRN = ?"), {A}).toString(), ownIndexOfA);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT MasterBRN FROM PUBS WHERE BRN = '00000003'")).toString(), A);
}

TEST_P(RecordMerge, TheMastersSubscriptionAndTheEarlierBespeakWin)
{
    addSerial(A);
    addBespeak(QStringLiteral("M1"), A, QDate(2026, 3, 1));  // later than M1's bespeak of B
    addBespeak(QStringLiteral("M2"), A, QDate(2026, 1, 1));
    addBespeak(QStringLiteral("M2"), B, QDate(2026, 4, 1));  // later than M2's bespeak of A

    ASSERT_EQ(tools::mergeDuplicateRecords(db, A, B).kind, MergeOutcome::Kind::Merged);

    // A already has a subscription, so it stays as it is and B's row stays under B. Without one of
    // its own, A takes over B's row, as in the test before.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Comments FROM SERIALS WHERE BRN = ?"), {A}).toString(), QStringLiteral("of ") + A);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Comments FROM SERIALS WHERE BRN = ?"), {B}).toString(), QStringLiteral("of ") + B);
    const std::vector<QSqlRecord> bespeaks =
        db::rows(db, QStringLiteral("SELECT MemberNo, BRN, DateReserved FROM RESERVATIONS ORDER BY MemberNo"));
    // Four bespeaks become one for each member, at the earlier date. M1 asked for B on 1 February
    // and for A on 1 March, so February stays; M2 keeps 1 January over 1 April. Both now name A,
    // whichever record they were made for.
    ASSERT_EQ(bespeaks.size(), 2u);
    EXPECT_EQ(db::readDate(bespeaks[0].value(2)), QDate(2026, 2, 1));
    EXPECT_EQ(db::readDate(bespeaks[1].value(2)), QDate(2026, 1, 1));
    for (const QSqlRecord& row : bespeaks)
        EXPECT_EQ(row.value(1).toString(), A);
}

TEST_P(RecordMerge, RefusedPairsAndAFailedLastStatementChangeNothing)
{
    const QStringList before = snapshot();
    // Each refusal has its own kind. `missing` is the number that was not found, be it the master
    // or the secondary, and stays empty when both are the same record.
    const struct {
        QString master, secondary;
        MergeOutcome::Kind kind;
        QString missing;
    } cases[] = {
        {A, A, MergeOutcome::Kind::SameRecord, {}},
        {A, QStringLiteral("00000123"), MergeOutcome::Kind::Missing, QStringLiteral("00000123")},
        {QStringLiteral("00000123"), B, MergeOutcome::Kind::Missing, QStringLiteral("00000123")},
    };
    for (const auto& c : cases) {
        const MergeOutcome outcome = tools::mergeDuplicateRecords(db, c.master, c.secondary);
        EXPECT_EQ(outcome.kind, c.kind) << c.master.toStdString() << " " << c.secondary.toStdString();
        EXPECT_EQ(outcome.missingBrn, c.missing);
    }
    // With the removal of B's PUBS row made to fail, the merge throws. Whatever it had changed up
    // to then must be undone for the snapshots to match.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("PUBS"));
    EXPECT_THROW(tools::mergeDuplicateRecords(db, A, B), db::DbError);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(RecordMerge, DuplicateGroupsComeByTheirLowestRecordNullDescriptionsIncluded)
{
    // Clears the records of the setup, so that the groups below are the only ones.
    db::execute(db, QStringLiteral("DELETE FROM PUBS"));
    // Y is shared by 5, 40 and 50, X by 10 and 30, and no description by 20 and 25. Record 1
    // stands alone and belongs to no group.
    const struct {
        int brn;
        const char* isbd;
    } records[] = {{1, "Unique"}, {5, "Y"}, {10, "X"}, {20, nullptr}, {25, nullptr}, {30, "X"}, {40, "Y"}, {50, "Y"}};
    for (const auto& r : records)
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, ISBD) VALUES (?, ?)"),
                    {test::brnOf(r.brn), r.isbd ? QVariant(QString::fromLatin1(r.isbd)) : QVariant(QMetaType::fromType<QString>())});

    std::optional<tools::DuplicatePair> pair = tools::firstDuplicatePair(db);
    QStringList shown;
    // Each step hands back the pair just shown to find the next group. A pair is the lowest and
    // highest number of its group, so 40 does not appear, and Y comes before X because 5 is less
    // than 10.
    while (pair) {
        shown.append(pair->first + u'-' + pair->last);
        pair = tools::nextDuplicatePair(db, pair->first, pair->last);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("00000005-00000050"), QStringLiteral("00000010-00000030"),
                                  QStringLiteral("00000020-00000025")}));
    // In SQL a comparison with null is not true, so the rows without a description need a
    // condition of their own. One record is left, which makes no pair.
    db::execute(db, QStringLiteral("DELETE FROM PUBS WHERE ISBD IS NULL OR ISBD <> 'Unique'"));
    EXPECT_FALSE(tools::firstDuplicatePair(db));
}

FOLIVAR_BOTH_ENGINES(RecordMerge);
