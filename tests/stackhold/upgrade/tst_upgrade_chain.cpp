// The upgrade chain as a whole: an older library reaches the schema of a new
// one in one run, with the notices of each block; a failure undoes only its
// block and a later run completes; a repeated run adds nothing; versions the
// chain cannot take are refused unchanged; the closing message.

#include "upgrade_scene.h"

#include "platform/db/sql.h"
#include "support/refuse_statements.h"

#include <gtest/gtest.h>

using namespace folivar;
using namespace folivar::test;
using folivar::SchemaVersion;
using startup::UpgradeResult;

namespace {

// Builds libraries of older versions with UpgradeScene, runs the upgrade on them and checks three
// things against each other: the UpgradeResult, the version and schema left in the database, and
// the message boxes caught by the scene's responder. A finished run is measured against a newly
// made library, a stopped or refused one against what was there before. The last two tests need no
// database, as they hand made-up versions and results straight to upgradeRefusal and
// showUpgradeOutcome.
class UpgradeChain : public ::testing::TestWithParam<db::Engine> {};

// Reads the version back from the database, so that a test can tell what was stored from what
// UpgradeResult claims was reached.
QString globalVersion(const db::Database& db)
{
    return readSchemaVersion(db).text();
}

// With the Critical icon, text is only a part of the message, since the rest is the engine's
// wording. Any other notice must match in full, including the space at the end of some texts.
struct Notice {
    const char* text;
    dialogs::Icon icon = dialogs::Icon::None;
};

// The notices of a run from 1.2 in file mode. A database that passes 1.2
// to 1.3 and 1.3 to 1.4 hears twice that a column exists already: both
// blocks add ISSUES' User and Workstation.
const std::vector<Notice> fileModeNotices{
    {"Upgrading to version 1.3"}, {"Updating GLOBAL"}, {"Updating WORKINGDAYS"}, {"Updating PUBS"},
    {"Updating STOCK "}, {"Updating TYPEMEMBERS"}, {"Updating ISSUES "},
    {"Upgrading to version 1.4"}, {"Updating ISSUES "}, {"User", dialogs::Icon::Critical},
    {"Workstation", dialogs::Icon::Critical}, {"Updating STOCK "}, {"Updating Stock Dates..."},
    {"Upgrading to version 1.5"}, {"Updating MEMBERS"}, {"Updating STOCK"}, {"Updating TYPEMEMBERS"},
    {"Updating ISSUES"}, {"Updating GLOBAL"},
    {"Upgrading to version 1.6"}, {"Updating PUBS"}, {"Updating GLOBAL"}, {"Updating TYPEPUBS"}, {"Updating STOCK"},
};

// The notices of a run from 1.4 in server mode.
const std::vector<Notice> serverModeNotices{
    {"Upgrading to version 1.5"}, {"Updating MEMBERS"}, {"Updating STOCK"}, {"Updating TYPEMEMBERS"},
    {"Updating ISSUES"}, {"Updating GLOBAL"},
    {"Upgrading to version 1.6"}, {"Updating PUBS"}, {"Updating GLOBAL"}, {"Updating TYPEPUBS"}, {"Updating STOCK"},
    {"Executing FOLIVAR200.SQL with a query timeout of 300 seconds"},
};

TEST_P(UpgradeChain, TheOldestVersionReachesTheSchemaOfANewLibraryInOneRun)
{
    // The starting point depends on the engine: 1.2 for a file database and 1.4 for a server
    // database, the lowest versions the chain takes.
    UpgradeScene scene(GetParam(), 1, oldestMinor(GetParam()));

    const UpgradeResult result = scene.upgrade();

    EXPECT_TRUE(result.complete) << result.failure.toStdString();
    EXPECT_EQ(result.reached.text(), QStringLiteral("2.1"));
    EXPECT_EQ(globalVersion(scene.db()), QStringLiteral("2.1"));
    const SchemaShape upgraded = readSchemaShape(scene.db());
    // Joined to one string and compared with "", so that a failure prints the differences
    // themselves.
    EXPECT_EQ(shapeDifferences(freshSchemaShape(GetParam()), upgraded).join(u'\n').toStdString(), "");
    // The manifest is a second standard, independent of the new library. A mistake that the new
    // library and the upgrade have in common passes the comparison above but shows here.
    EXPECT_EQ(manifestDifferences(upgraded).join(u'\n').toStdString(), "");
    // Both lists are empty in file mode, so the comparison says something only on the server.
    EXPECT_EQ(serverProcedures(scene.db()), serverProcedures(TestDatabase(GetParam()).db()));
    // The search index's terms and their pieces are there for the index the
    // library had.
    EXPECT_EQ(db::scalar(scene.db(), QStringLiteral("SELECT count(*) FROM SEARCHTERMS")).toInt(), 6);
    // Exactly one term may be filed under the piece ITL.
    EXPECT_EQ(db::rows(scene.db(), QStringLiteral("SELECT Term FROM SEARCHTRIGRAMS WHERE Trigram = 'ITL'")).size(), 1);
    // On the server every index row of a record carries its order key.
    if (scene.serverMode()) {
        // count(*) counts the rows and count(OrderKey) leaves out those where it is Null, so equal
        // numbers mean that no row lacks its key. The check for more than 0 keeps an empty index
        // from passing. Rows whose BRN is not in PUBS are left out.
        const auto keys = db::rows(scene.db(), QStringLiteral("SELECT count(*), count(OrderKey) FROM SEARCHINDEX s "
                                                             "WHERE EXISTS (SELECT 1 FROM PUBS p WHERE p.BRN = s.BRN)"));
        EXPECT_GT(keys.front().value(0).toInt(), 0);
        EXPECT_EQ(keys.front().value(1).toInt(), keys.front().value(0).toInt());
    }
    // One pause of a second at each of the 11 tasks of 2.0 and the 16 of 2.1.
    EXPECT_EQ(UpgradeScene::startTime.secsTo(scene.clock.now()), 27);

    const std::vector<Notice>& wanted = scene.serverMode() ? serverModeNotices : fileModeNotices;
    const QList<dialogs::Message> shown = scene.responder.messages();
    // The loop below indexes shown by the positions of wanted, so the test has to end here when
    // the lengths differ.
    ASSERT_EQ(size_t(shown.size()), wanted.size()) << scene.responder.messageTexts().join(u'|').toStdString();
    for (size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE(i);
        const dialogs::Message& box = shown[qsizetype(i)];
        if (wanted[i].icon == dialogs::Icon::Critical)
            EXPECT_TRUE(box.text.contains(QLatin1String(wanted[i].text))) << box.text.toStdString();
        else
            EXPECT_EQ(box.text, QLatin1String(wanted[i].text));
        EXPECT_EQ(box.icon, wanted[i].icon);
        EXPECT_EQ(box.buttons, dialogs::Buttons::Ok);
    }
}

// A database trigger refuses the rows one block writes.
struct Refusal {
    const char* table;
    // The version the library keeps, that is the last block completed before the failing one.
    const char* stopsAt;
    // A table and a column of the block that failed, gone with it.
    const char* undoneTable;
    // Written as TABLE.Column and split at the point by the test.
    const char* undoneColumn;
};

// Both libraries start at 1.6. Refusing AUTHORITIES breaks the step to 2.0, so the version stays
// 1.6; refusing MARC lets that step finish and breaks the one to 2.1, so the version stays 2.0.
const Refusal refusals[] = {
    {"AUTHORITIES", "1.6", "STOCKAUDIT", "GLOBAL.NextAccNoPrefix"},
    {"MARC", "2.0", "RMTRXTYPES", "MARC.USMARC"},
};

// Each round has its own scene and goes through the same sequence: block the inserts, run and
// stop, inspect what is left, lift the block, run again to the end.
TEST_P(UpgradeChain, AFailureUndoesItsBlockStopsTheChainAndALaterRunCompletes)
{
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.table);
        UpgradeScene scene(GetParam(), 1, 6);
        // A known start for the counter, needed for the numbers 120 and 123 below.
        db::execute(scene.db(), QStringLiteral("UPDATE GLOBAL SET NextARN = 120"));
        const QString table = QLatin1String(refusal.table);
        test::refuseStatements(scene.db(), test::Statement::Insert, table);

        const UpgradeResult stopped = scene.upgrade();

        EXPECT_FALSE(stopped.complete);
        // Refused is kept for versions the chain will not start on; a failure midway leaves both
        // flags false.
        EXPECT_FALSE(stopped.refused);
        EXPECT_EQ(stopped.reached.text(), QLatin1String(refusal.stopsAt));
        EXPECT_EQ(globalVersion(scene.db()), QLatin1String(refusal.stopsAt));
        EXPECT_TRUE(stopped.failure.contains(QLatin1String(test::RefusedText))) << stopped.failure.toStdString();
        const SchemaShape shape = readSchemaShape(scene.db());
        // SchemaShape is keyed by lower-case table names, hence toLower() before the lookup.
        EXPECT_EQ(shape.count(QString::fromLatin1(refusal.undoneTable).toLower()), 0u);
        const QStringList column = QString::fromLatin1(refusal.undoneColumn).split(u'.');
        EXPECT_TRUE(columnShape(shape, column[0], column[1]).isEmpty());
        // The authorities belong to the step to 2.0. Stopped at 1.6 they are rolled back, leaving
        // 0; stopped at 2.0 that step stands, with one for each of the 3 publishers.
        EXPECT_EQ(db::scalar(scene.db(), QStringLiteral("SELECT count(*) FROM AUTHORITIES WHERE ARNType = 'PUBL'")).toInt(),
                  refusal.stopsAt == QLatin1String("1.6") ? 0 : 3);
        // The counter has to follow the rows: still 120 when they were undone, 120 + 3 = 123 when
        // they were kept. A counter out of step would waste numbers or give them out twice.
        EXPECT_EQ(db::scalar(scene.db(), QStringLiteral("SELECT NextARN FROM GLOBAL")).toInt(),
                  refusal.stopsAt == QLatin1String("1.6") ? 120 : 123);

        // The closing message is not part of upgrade(), so the test asks for it separately.
        startup::showUpgradeOutcome(stopped);
        EXPECT_EQ(scene.responder.lastMessage().text,
                  QStringLiteral("The upgrade stopped at version %1.\n%2").arg(QLatin1String(refusal.stopsAt), stopped.failure));
        EXPECT_EQ(scene.responder.lastMessage().icon, dialogs::Icon::Critical);

        // Needed before the second run, which writes to the same table. The shape also lists
        // triggers, so one left behind would show as a difference at the end.
        test::allowStatements(scene.db(), test::Statement::Insert, table);
        // The same library goes on from the version it stopped at; nothing is set back by hand.
        const UpgradeResult completed = scene.upgrade();
        EXPECT_TRUE(completed.complete) << completed.failure.toStdString();
        EXPECT_EQ(shapeDifferences(freshSchemaShape(GetParam()), readSchemaShape(scene.db())).join(u'\n').toStdString(), "");
    }
}

TEST_P(UpgradeChain, ARepeatedRunAddsNothingAndKeepsTheCounters)
{
    // 1.4 is the lowest version that both engines can start from.
    UpgradeScene scene(GetParam(), 1, 4);
    ASSERT_TRUE(scene.upgrade().complete);
    const db::Database& db = scene.db();
    // Moves the FINES counter on from its first value of 100000, as use of the library would. If
    // the repeated block wrote its rows afresh, the value would fall back and documents would get
    // numbers already used.
    db::execute(db, QStringLiteral("UPDATE RMTRXTYPES SET DocNumber = 100123 WHERE TrxType = 'FINES'"));
    // Only the version is set back, while tables and rows stay, so the step from 2.0 to 2.1 runs
    // over its own results.
    scene.stampVersion(2, 0);

    const UpgradeResult again = scene.upgrade();

    EXPECT_TRUE(again.complete) << again.failure.toStdString();
    // The same counts as after a single run: 4 transaction types, 2 locations, 2 categories and 1
    // row for 200 h. Rows inserted a second time would raise them.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM RMTRXTYPES")).toInt(), 4);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FINES'")).toInt(), 100123);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(), 2);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CATEGORIES")).toInt(), 2);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM MARC WHERE MARC = '200' AND Item = 'h'")).toInt(), 1);
    EXPECT_EQ(shapeDifferences(freshSchemaShape(GetParam()), readSchemaShape(db)).join(u'\n').toStdString(), "");
}

FOLIVAR_BOTH_ENGINES(UpgradeChain);

TEST(UpgradeChainPostgres, AServerDatabaseBelow14IsRefusedAndLeftAsItIs)
{
    for (const int minor : {2, 3}) {
        SCOPED_TRACE(minor);
        UpgradeScene scene(db::Engine::PostgreSQL, 1, minor);
        const SchemaShape before = readSchemaShape(scene.db());

        const UpgradeResult result = scene.upgrade();

        EXPECT_TRUE(result.refused);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.failure, QStringLiteral("A server database must be at version 1.4 before it can be upgraded."));
        EXPECT_EQ(globalVersion(scene.db()), QStringLiteral("1.%1").arg(minor));
        EXPECT_EQ(shapeDifferences(before, readSchemaShape(scene.db())).join(u'\n').toStdString(), "");
        // Neither a box nor a progress line has appeared, so the refusal comes before any block
        // announces itself.
        EXPECT_TRUE(scene.responder.asked().isEmpty());
        EXPECT_TRUE(scene.progress.shown.empty());
    }
}

struct VersionCase {
    // Either number may be missing, which the last of the cases below uses.
    std::optional<int> major, minor;
    bool serverMode;
    const char* refusal;  // "" when the chain takes the version
};

TEST(UpgradeRefusal, TheChainTakesFileDatabasesFrom12AndServerDatabasesFrom14)
{
    const char* server = "A server database must be at version 1.4 before it can be upgraded.";
    // The cases lie on both sides of each limit. 1.2 is taken as a file but refused on the server,
    // with the server's own sentence. 1.7 falls in the gap between 1.6 and 2.0, and 2.2 lies past
    // the newest version, while 2.1 itself is not refused. A missing minor number prints as
    // nothing, giving "2.".
    const VersionCase cases[] = {
        {1, 2, false, ""},
        {1, 3, false, ""},
        {1, 6, false, ""},
        {2, 0, true, ""},
        {1, 4, true, ""},
        {2, 1, true, ""},
        {1, 2, true, server},
        {1, 3, true, server},
        {1, 1, false, "This database (version 1.1) cannot be upgraded by this program."},
        {1, 7, false, "This database (version 1.7) cannot be upgraded by this program."},
        {2, 2, false, "This database (version 2.2) cannot be upgraded by this program."},
        {3, 0, true, "This database (version 3.0) cannot be upgraded by this program."},
        {2, std::nullopt, false, "This database (version 2.) cannot be upgraded by this program."},
    };
    for (const VersionCase& c : cases) {
        const SchemaVersion version{c.major, c.minor};
        EXPECT_EQ(startup::upgradeRefusal(version, c.serverMode), QLatin1String(c.refusal))
            << version.text().toStdString() << (c.serverMode ? " server" : " file");
    }
}

TEST(UpgradeOutcome, TellsTheEndOfTheUpgrade)
{
    struct Case {
        UpgradeResult result;
        QString text;
        dialogs::Icon icon;
    };
    // The values of a result are the version reached, complete, refused and the failure text. One
    // case stands for each ending: complete; stopped, where the version is put before the failure;
    // and refused, where the failure is shown alone and with the milder icon.
    const Case cases[] = {
        {{{2, 1}, true, false, {}}, QStringLiteral("Upgrade Complete.  Please restart Stackhold"), dialogs::Icon::None},
        {{{1, 5}, false, false, QStringLiteral("disk full")}, QStringLiteral("The upgrade stopped at version 1.5.\ndisk full"),
         dialogs::Icon::Critical},
        {{{1, 3}, false, true, QStringLiteral("A server database must be at version 1.4 before it can be upgraded.")},
         QStringLiteral("A server database must be at version 1.4 before it can be upgraded."), dialogs::Icon::Exclamation},
    };
    for (const Case& c : cases) {
        // A new responder for each case, so that the count of one message concerns this case only.
        dialogs::ScriptedResponder responder;
        startup::showUpgradeOutcome(c.result);
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.lastMessage().text, c.text);
        EXPECT_EQ(responder.lastMessage().icon, c.icon);
        EXPECT_EQ(responder.lastMessage().buttons, dialogs::Buttons::Ok);
    }
}

} // namespace
