/*
 * Checks which computer names are kept as an identity, and what RecordWorkstation leaves in USERS
 * after a first and a later start. The computer and user names go in through g(), the time through
 * the fixed clock that SetUp installs, and the row is read back with plain SQL. Database and clock
 * are fixture members, so each test gets its own, once per engine.
 */
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "shared/program_values.h"
#include "shared/workstation.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::test::TestDatabase;

TEST(IdentityName, KeepsWhatFitsTheSystemsBuffer)
{
    EXPECT_EQ(identityName(QStringLiteral("LIBRARY-DESK-01")), QStringLiteral("LIBRARY-DESK-01"));
    EXPECT_EQ(identityName(QString()), QString());
    EXPECT_EQ(identityName(std::nullopt), QStringLiteral("-"));
    // 63 characters is the longest name kept; one more gives the same dash as no name at all.
    EXPECT_EQ(identityName(QString(63, u'x')), QString(63, u'x'));
    EXPECT_EQ(identityName(QString(64, u'x')), QStringLiteral("-"));
}

class RecordingWorkstations : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    ProgramScope scope;
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(8, 30))};

    void SetUp() override
    {
        setClock(&clock);
        g().gDB = fixture.db();
    }
    // The clock dies with the fixture, so its address must not stay installed.
    void TearDown() override { setClock(nullptr); }
    QSqlRecord row(const QString& id)
    {
        const auto all = db::rows(fixture.db(), QStringLiteral("SELECT * FROM USERS WHERE UserId = ?"), {id});
        return all.empty() ? QSqlRecord() : all.front();
    }
};

TEST_P(RecordingWorkstations, TheFirstStartAddsTheRowAndLaterStartsMoveOnlyTheDate)
{
    // UserId holds the first 10 characters, CIRCULATIO, and FullNames the first 50.
    g().gComputerName = QStringLiteral("CIRCULATION-DESK");  // 16 characters
    g().gUserName = QString(60, u'n');
    RecordWorkstation();
    QSqlRecord first = row(QStringLiteral("CIRCULATIO"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.value(QStringLiteral("FullNames")).toString(), QString(50, u'n'));
    EXPECT_TRUE(first.value(QStringLiteral("UserEnabled")).toBool());
    EXPECT_EQ(db::readDateTime(first.value(QStringLiteral("LastDate"))), clock.now());

    // Switched off by hand, so that a later start which rewrote the whole row would show.
    db::execute(fixture.db(), QStringLiteral("UPDATE USERS SET UserEnabled = ? WHERE UserId = 'CIRCULATIO'"), {false});
    clock.advance(3600);
    g().gComputerName = QStringLiteral("CIRCULATION-2");  // same first 10 characters
    g().gUserName = QStringLiteral("someone else");
    RecordWorkstation();
    // Asked for in lower case, the row must still be found.
    QSqlRecord second = row(QStringLiteral("circulatio"));
    EXPECT_EQ(second.value(QStringLiteral("FullNames")).toString(), QString(50, u'n'));
    EXPECT_FALSE(second.value(QStringLiteral("UserEnabled")).toBool());
    EXPECT_EQ(db::readDateTime(second.value(QStringLiteral("LastDate"))), clock.now());
    EXPECT_EQ(db::scalar(fixture.db(), QStringLiteral("SELECT count(*) FROM USERS")).toInt(), 1);
}

TEST_P(RecordingWorkstations, AComputerWithoutANameIsKeyedByTheDash)
{
    g().gComputerName = identityName(std::nullopt);
    g().gUserName = QStringLiteral("librarian");
    RecordWorkstation();
    EXPECT_FALSE(row(QStringLiteral("-")).isEmpty());
}

FOLIVAR_BOTH_ENGINES(RecordingWorkstations);
