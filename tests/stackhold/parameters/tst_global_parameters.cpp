/*
 * Drives the global parameters window as a user would, typing into boxes and clicking buttons
 * found by object name, then reads the GLOBAL row and the library tables back through SQL. The
 * fixture redirects the system-wide settings, fixes the clock and gives each window a temporary
 * working folder, so the password, the year of the accession numbers and the compacted copy stay
 * under the test's control. Answers to message and input boxes are queued on the responder before
 * the click that needs them. Edited boxes reach the database when the window closes, so most
 * stored values are checked after that. Cases that need a database file use a derived fixture that
 * runs on SQLite alone.
 */
#include "parameter_window_test.h"

#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "shared/secrets.h"
#include "shared/settings.h"
#include "stackhold/parameters/global_parameters_window.h"
#include "stackhold/parameters/reinitialisation.h"
#include "support/refuse_statements.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace folivar;
using parameters::MaintGlobal;

namespace {

// Accepted only while the installation has stored no password of its own. Case counts: the same
// word in lower case is refused.
const QString Delivered = QStringLiteral("MARVELO");

// Holds what has to outlive a window: both temporary directories and the fixed clock are members,
// so they last through the test body and TearDown.
class GlobalParameters : public test::ParameterWindowTest {
protected:
    QTemporaryDir installation;  // the system-wide settings of this test
    // Handed to each window. The re-initialisation puts its copy OldFolivar.db here, and the
    // settings test its Folivar.ini.
    QTemporaryDir workingFolder;
    // The year decides which accession numbers count as this year's in the Calc cases: 2024/123
    // does, 2023/900 does not.
    FixedClock fixed{QDateTime(QDate(2024, 6, 3), QTime(10, 0))};

    void SetUp() override
    {
        ParameterWindowTest::SetUp();
        // Must come before a test opens a system-wide SettingsStore, so that a stored password
        // lands in the temporary directory and not in the machine's own configuration.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, installation.path());
        setClock(&fixed);
        ReadGlobalRow();
    }
    // The clock is a member of this fixture, so the program has to let go of the pointer before
    // the fixture is destroyed.
    void TearDown() override { setClock(nullptr); }

    // Each call builds a new window that fills its boxes from the database, which is why the tests
    // change the GLOBAL row first and open afterwards.
    std::unique_ptr<MaintGlobal> open() { return std::make_unique<MaintGlobal>(workingFolder.path()); }
    static QLineEdit* box(MaintGlobal& window, const char* name)
    {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Sends key events and does not call setText, because QLineEdit emits textEdited for a user's
    // typing only. With an empty text the box ends up empty, as the Delete key has already removed
    // the selected content.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void click(MaintGlobal& window, const char* button)
    {
        // The click runs the button's handler before it returns, modal dialogs included, so
        // whatever is to answer them has to be prepared beforehand.
        window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    QVariant global(const char* column)
    {
        // The column name is put into the statement text because a placeholder can stand for a
        // value but not for an identifier.
        return db::scalar(db, QStringLiteral("SELECT %1 FROM GLOBAL").arg(QString::fromLatin1(column)));
    }
    int count(const QString& table) { return db::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    // One row in each table the re-initialisation empties, and in some it keeps.
    void fillLibrary()
    {
        // The rows belong together: record 00000001 has a copy 2024/1, which member 00000042 has
        // on loan. The serial 00100007 stands apart. Its table is kept, and its high number later
        // decides where the record counter restarts.
        const QStringList rows{
            "INSERT INTO PUBS (BRN, PubType) VALUES ('00000001', '01')",
            "INSERT INTO CAT (BRN, MARC, Item, Seg) VALUES ('00000001', '245', 'a', '1')",
            "INSERT INTO STOCK (AccNo, BRN) VALUES ('2024/1', '00000001')",
            "INSERT INTO MEMBERS (MemberNo, Surname, MemberType) VALUES ('00000042', 'Reader', 'A')",
            "INSERT INTO MEMDISTRIBUTION (MemberNo) VALUES ('00000042')",
            "INSERT INTO ISSUES (MemberNo, AccNo, DateIssued) VALUES ('00000042', '2024/1', '2024-05-01 10:00:00')",
            "INSERT INTO RESERVATIONS (MemberNo, BRN) VALUES ('00000042', '00000001')",
            "INSERT INTO PRIVS (MemberType, PubType) VALUES ('A', '01')",
            "INSERT INTO AUTHORITIES (ARNType, ARN) VALUES ('PN', '00000009')",
            "INSERT INTO AUTHORITYMARC (ARNType, ARN) VALUES ('PN', '00000009')",
            "INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('PN', '00000009', 'BT', '00000010')",
            "INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES ('00000001', '245', 'TITLE')",
            "INSERT INTO SERIALS (BRN) VALUES ('00100007')",
            "INSERT INTO STOCKAUDIT (AccNo, BRN) VALUES ('2024/1', '00000001')",
            "INSERT INTO RMTRANSACTIONS (DocNumber, TrxType) VALUES ('1', 'INV')",
            "INSERT INTO HOLIDAYS (Date, Description) VALUES ('2024-12-25', 'Christmas Day')"};
        for (const QString& sql : rows)
            db::execute(db, sql);
        // Each counter gets a value unlike the one expected after a re-initialisation, so a
        // counter that was not reset shows up. NextMemberNo is the exception that has to stay at
        // 43.
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET nextbrn = 2, NextARN = 11, NextRecpNo = 7, NextAccNo = 2, NextMemberNo = 43"));
    }
    // What the re-initialisation may change, table by table, and the counters.
    QStringList contents()
    {
        QStringList all;
        for (const char* table : {"AUTHORITIES", "AUTHORITYMARC", "CAT", "ISSUES", "MEMBERS", "MEMDISTRIBUTION", "PRIVS",
                                  "PUBS", "RESERVATIONS", "SEARCHINDEX", "STOCK", "THESAURUS", "SEARCHTERMS", "SERIALS",
                                  "STOCKAUDIT", "RMTRANSACTIONS", "HOLIDAYS", "TYPEMEMBERS", "TYPEPUBS"})
            all.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(table)).arg(count(QString::fromLatin1(table))));
        for (const char* counter : {"nextbrn", "NextARN", "NextRecpNo", "NextAccNo", "NextMemberNo"})
            all.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(counter), global(counter).toString()));
        return all;
    }
    // Presses "Initialise" with the right password, the warning answered.
    void initialise(MaintGlobal& window)
    {
        // Queued in the order the handler asks: the message box comes first, the password prompt
        // second.
        responder.answer(dialogs::Answer::Ok).type(Delivered);
        click(window, "SSCommand4");
    }
    // Written on SQLite only. Tests also use this path to prove that no copy was made, on
    // PostgreSQL or after a failed deletion.
    QString oldCopy() const { return QDir(workingFolder.path()).filePath(QStringLiteral("OldFolivar.db")); }
};

} // namespace

TEST_P(GlobalParameters, ClosingStoresTheEditedBoxesByTheFormsRulesAndNothingElse)
{
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET OPACPrint = 'N', RevealMember = 'Y', ReadingAgeDescription = 'Age'"));
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Global Parameters"));
    auto* opacPrint = window->findChild<QComboBox*>(QStringLiteral("OPACPrint"));
    EXPECT_EQ(opacPrint->currentText(), QStringLiteral("No"));
    opacPrint->setCurrentText(QStringLiteral("Yes"));
    auto* reveal = window->findChild<QComboBox*>(QStringLiteral("RevealMember"));
    // Neither Yes nor No. The row holds Y beforehand, so the N found after closing proves that
    // such text is stored as No and not skipped.
    reveal->setEditText(QStringLiteral("nope"));
    // An emptied description does not stay empty: closing stores the word Grade in its place.
    retype(box(*window, "ReadingAgeDescription"), {});
    retype(box(*window, "Text1(8)"), QStringLiteral("the of and"));
    // Another workstation takes numbers while the window is open.
    const db::Database other = fixture.connectAgain();
    const qint64 taken = db::takeNextNumber(other, db::Counter::NextBRN);
    db::takeNextNumber(other, db::Counter::NextAccNo);

    window->close();
    EXPECT_EQ(global("OPACPrint").toString(), QStringLiteral("Y"));
    EXPECT_EQ(global("RevealMember").toString(), QStringLiteral("N"));
    EXPECT_EQ(global("ReadingAgeDescription").toString(), QStringLiteral("Grade"));
    EXPECT_EQ(global("CommonTerms").toString(), QStringLiteral("the of and"));
    // SetUp loaded the row through ReadGlobalRow before the edit, so this catches a program that
    // would go on using the old terms although the table holds the new ones.
    EXPECT_EQ(GlobalValue(QStringLiteral("CommonTerms")).toString(), QStringLiteral("the of and"));
    // The window loaded nextbrn before the other connection took a number. Were the untouched box
    // written back, the counter would fall from taken + 1 to taken and the same record number
    // would be given out twice.
    EXPECT_EQ(global("nextbrn").toLongLong(), taken + 1);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(GlobalParameters, TheFineShowsAsEveryAmountDoesAndReadsBackWhatIsTyped)
{
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET Fine = 0.5"));
    // The text of a Money value has four decimals, while the box shows at least two and more only
    // when needed: 0.125 reads back as 0.1250 and is shown as 0.125. Typed group separators are
    // accepted, so 1,234.5 becomes 1234.5000 and is shown as 1,234.50. The first case types
    // nothing and checks the amount set by the UPDATE above.
    const struct {
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {
        {nullptr, "0.5000", "0.50"},
        {"1,234.5", "1234.5000", "1,234.50"},
        {"0.125", "0.1250", "0.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.typed) {
            auto window = open();
            retype(box(*window, "Text2(3)"), QString::fromLatin1(c.typed));
            window->close();
        }
        EXPECT_EQ(Money::fromVariant(global("Fine")).toString(), QString::fromLatin1(c.stored));
        // A fresh window is needed here, so that the text shown comes from the stored amount and
        // not from the typing.
        auto window = open();
        EXPECT_EQ(box(*window, "Text2(3)")->text(), QString::fromLatin1(c.shown));
        window->close();
        EXPECT_TRUE(responder.messages().isEmpty());
    }
}

TEST_P(GlobalParameters, CalcFillsTheCounterBoxesFromTheData)
{
    struct Case {
        const char* what;
        QStringList brns, accNos, memberNos;
        const char* box;
        QString shown;
    };
    // The usual result is the highest number in use plus one. Accession numbers of the year
    // compare by value: 2024/123 beats 2024/99, which would win as text, and gives 124. A plain
    // 1500 takes part too and gives 1501. With only 2023/5000 and B12 nothing counts and the box
    // shows 1000. The member number A1234 is passed over, so 00000042 leads to 43.
    const Case cases[] = {
        {"highest record number", {"00000815", "00004711"}, {}, {}, "Text1(3)", QStringLiteral("4712")},
        {"empty catalogue keeps Next BRN", {}, {}, {}, "Text1(3)", QStringLiteral("777")},
        {"no accession number of the year", {}, {"2023/5000", "B12"}, {}, "Text1(6)", QStringLiteral("1000")},
        {"year's numbers by value", {}, {"2024/99", "2024/123", "2023/900"}, {}, "Text1(6)", QStringLiteral("124")},
        {"serial issues count", {}, {"2024/99", "2024/123", "1500"}, {}, "Text1(6)", QStringLiteral("1501")},
        {"member numbers of digits only", {}, {}, {"00000042", "A1234"}, "Text1(9)", QStringLiteral("43")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"PUBS", "STOCK", "MEMBERS"})
            db::execute(db, QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // Closing the window in the previous case has stored its result, so the counter has to be
        // set again: the empty catalogue would otherwise show the 4712 of the first case and not
        // 777.
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET nextbrn = 777"));
        for (const QString& brn : c.brns)
            db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, '01')"), {brn});
        for (const QString& accNo : c.accNos)
            db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES (?, '00000001')"), {accNo});
        for (const QString& memberNo : c.memberNos)
            db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, MemberType) VALUES (?, 'Test', 'A')"),
                        {memberNo});
        auto window = open();
        click(*window, "SSCommand5");
        EXPECT_EQ(box(*window, c.box)->text(), c.shown);
        window->close();
        // A number filled in by the button is stored on closing just like a typed one. This is
        // checked for the record counter only.
        if (QString::fromLatin1(c.box) == QLatin1String("Text1(3)")) {
            EXPECT_EQ(global("nextbrn").toString(), c.shown);
        }
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

// The box shows eight asterisks when a hash is stored and nothing when there is none. Closing
// therefore has to tell the untouched mask from an edit: the mask keeps the hash, an emptied box
// clears it, and a typed password is stored as a new hash.
TEST_P(GlobalParameters, TheOverrideBoxNeverHoldsTheStoredHash)
{
    const QString stored = hashSecret(QStringLiteral("old"));
    struct Case {
        const char* what;
        QVariant before;
        std::optional<QString> typed;  // none: the box is left as shown
    };
    // The QString() of the third case is a value, namely empty text, so the mask gets deleted. It
    // must not be confused with nullopt, which leaves the box alone.
    const Case cases[] = {{"left as shown", stored, std::nullopt},
                          {"a new password", stored, QStringLiteral("s3cret")},
                          {"emptied", stored, QString()},
                          {"first password", QVariant(), QStringLiteral("s3cret")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET OverrideNoIssue = ?"), {c.before});
        auto window = open();
        QLineEdit* override = box(*window, "Text2(5)");
        EXPECT_EQ(override->echoMode(), QLineEdit::Password);
        EXPECT_EQ(override->text(), c.before.isNull() ? QString() : QStringLiteral("********"));
        if (c.typed)
            retype(override, *c.typed);
        window->close();
        const QString now = global("OverrideNoIssue").toString();
        if (!c.typed)
            EXPECT_EQ(now, stored);
        else if (c.typed->isEmpty())
            EXPECT_TRUE(now.isEmpty());
        else {
            EXPECT_NE(now, *c.typed);
            EXPECT_TRUE(verifySecret(*c.typed, now));
        }
    }
}

TEST_P(GlobalParameters, AWrongOrCancelledPasswordChangesNothingAndShowsNothing)
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00000001', '01')"));
    // The first round types the delivered password in the wrong case; the second holds no text and
    // cancels the prompt.
    for (const std::optional<QString>& typed : {std::optional<QString>(QStringLiteral("marvelo")), std::optional<QString>()}) {
        auto window = open();
        window->show();
        // The responder's record grows from round to round; without this the second round would
        // find four questions and not two.
        responder.clear();
        if (typed)
            responder.type(*typed);
        else
            responder.cancelInput();
        click(*window, "SSCommand4");
        // Just the warning and the prompt. A third entry would be a message about the wrong
        // password, and the refusal has to be silent.
        ASSERT_EQ(responder.asked().size(), 2);
        EXPECT_EQ(responder.asked()[0].message.text, QStringLiteral("Please ensure that everyone is out of the Folivar Database"));
        EXPECT_EQ(responder.asked()[0].message.icon, dialogs::Icon::Exclamation);
        const dialogs::Input& prompt = responder.asked()[1].input;
        EXPECT_EQ(prompt.prompt, QStringLiteral("Please enter the password"));
        EXPECT_EQ(prompt.title, QStringLiteral("Reinitialise database"));
        EXPECT_TRUE(prompt.hidden);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(count(QStringLiteral("PUBS")), 1);
    }
}

TEST_P(GlobalParameters, TheInstallationsPasswordReplacesTheDeliveredOneAndIsKeptAsAHashOnly)
{
    SettingsStore store(SettingsStore::SystemWide{});
    EXPECT_TRUE(parameters::reinitialisationPasswordAccepted(Delivered, store));
    EXPECT_FALSE(parameters::reinitialisationPasswordAccepted(Delivered.toLower(), store));
    parameters::storeReinitialisationPassword(store, QStringLiteral("Quill&Ink"));
    // A second store object shows that the new password outlasts the one that stored it.
    SettingsStore again(SettingsStore::SystemWide{});
    EXPECT_TRUE(parameters::reinitialisationPasswordAccepted(QStringLiteral("Quill&Ink"), again));
    EXPECT_FALSE(parameters::reinitialisationPasswordAccepted(Delivered, again));
    int files = 0;
    for (QDirIterator it(installation.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++files) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains("Quill&Ink") || text.contains("MARVELO"));
    }
    // Guards the loop above, which would pass without looking at anything if the settings had been
    // written somewhere else.
    EXPECT_EQ(files, 1);
}

TEST_P(GlobalParameters, InitialiseEmptiesTheCatalogueAndMembersAndResetsTheCounters)
{
    fillLibrary();
    const QStringList before = contents();
    auto window = open();
    window->show();
    initialise(*window);

    EXPECT_FALSE(window->isVisible());
    // The kept tables and NextMemberNo as they were; a kept serial's record
    // number lifts the record counter.
    QStringList expected = before;
    // The serial 00100007 is still in its table, so the next record number has to be 100007 + 1 =
    // 100008. A counter restarting at 100000 would run into the serial's number after a few
    // records.
    QHash<QString, QString> changed{{QStringLiteral("nextbrn"), QStringLiteral("100008")},
                                    {QStringLiteral("NextARN"), QStringLiteral("100000")},
                                    {QStringLiteral("NextRecpNo"), QStringLiteral("100000")},
                                    {QStringLiteral("NextAccNo"), QStringLiteral("500000")}};
    for (const char* emptied : {"AUTHORITIES", "AUTHORITYMARC", "CAT", "ISSUES", "MEMBERS", "MEMDISTRIBUTION", "PRIVS",
                                "PUBS", "RESERVATIONS", "SEARCHINDEX", "STOCK", "THESAURUS", "SEARCHTERMS"})
        changed.insert(QString::fromLatin1(emptied), QStringLiteral("0"));
    // The name is the part before the blank: "PUBS 1" becomes "PUBS 0", while "SERIALS 1" is not
    // in the list of changes and stays. The comparison thus proves both what was emptied and what
    // was kept.
    for (QString& line : expected) {
        const QString name = line.section(u' ', 0, 0);
        if (changed.contains(name))
            line = name + u' ' + changed.value(name);
    }
    EXPECT_EQ(contents(), expected);
    // Comes after the comparison, because taking a number moves the counter on.
    EXPECT_EQ(db::takeNextNumber(db, db::Counter::NextAccNo), 500000);
    EXPECT_EQ(GlobalValue(QStringLiteral("nextbrn")).toLongLong(), 100008);
    if (GetParam() == db::Engine::SQLite) {
        // Skips the warning that everyone must be out. The two messages left show the way of the
        // data: out to the copy, then back to the file the connection uses.
        EXPECT_EQ(responder.messageTexts().mid(1),
                  (QStringList{QStringLiteral("Compacting to OldFolivar.db"), QStringLiteral("Compacting to ") + db.path()}));
        // The copy has to be intact and already empty of records, which shows that the compaction
        // follows the deletion.
        const db::Database copy = db::Database::openFile(oldCopy(), true);
        EXPECT_EQ(db::scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(db::scalar(copy, QStringLiteral("SELECT count(*) FROM PUBS")).toInt(), 0);
        EXPECT_EQ(db::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    } else {
        // On PostgreSQL nothing is copied and no progress is told, so the warning is the only
        // message. The column last_vacuum is set by a VACUUM command and not by the automatic one,
        // so a value there shows that the tables were compacted on request.
        EXPECT_EQ(responder.messages().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(oldCopy()));
        EXPECT_FALSE(db::scalar(db, QStringLiteral("SELECT last_vacuum FROM pg_stat_user_tables WHERE relname = 'pubs'"))
                         .isNull());
    }
    // The program goes on with the same connection.
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00100008', '01')"));
    // Read through a second connection, so the new record must have been committed to the database
    // that others open, not just be visible to the program itself.
    EXPECT_EQ(db::scalar(fixture.connectAgain(), QStringLiteral("SELECT count(*) FROM PUBS")).toInt(), 1);
}

TEST_P(GlobalParameters, AFailedDeletionLeavesEveryTableAndCounterAsItWas)
{
    fillLibrary();
    const QStringList before = contents();
    // Set up after the snapshot, and for PUBS alone. Deletions from the other tables could succeed
    // by themselves, so the unchanged contents prove that none of them stays when one fails.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("PUBS"));
    auto window = open();
    window->show();
    initialise(*window);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database ")));
    EXPECT_TRUE(responder.lastMessage().text.contains(QString::fromLatin1(test::RefusedText)));
    // The compaction must not start once a deletion has failed.
    EXPECT_FALSE(QFileInfo::exists(oldCopy()));
    // An ordinary write still has to work. On PostgreSQL a transaction left open after an error
    // would refuse this statement.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET Tel = '1'"));
}

// A suite of its own, so that these cases can be run for SQLite alone: they depend on a database
// file that a second connection holds open, or on the copy made while compacting.
class GlobalParametersFile : public GlobalParameters {};

TEST_P(GlobalParametersFile, AFileAnotherProgramHasOpenIsNotReinitialised)
{
    fillLibrary();
    const QStringList before = contents();
    const db::Database other = fixture.connectAgain();
    // SQLite puts off reading the file until the first statement, so this query is what makes the
    // second connection a real user of the file.
    db::scalar(other, QStringLiteral("SELECT count(*) FROM PUBS"));
    auto window = open();
    window->show();
    initialise(*window);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(
        QStringLiteral("The database is in use by another program and cannot be re-initialised\r\n")));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    // Both connections write once more: the refused attempt must not leave either of them locked
    // out.
    db::execute(other, QStringLiteral("UPDATE GLOBAL SET Tel = '2'"));
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET Fax = '3'"));
}

TEST_P(GlobalParametersFile, AFailedCompactionLeavesTheEmptiedLibraryWorking)
{
    fillLibrary();
    // A directory with the name of the copy stands in the way of the file, so the deletion
    // succeeds and only the compaction after it fails.
    ASSERT_TRUE(QDir(workingFolder.path()).mkdir(QStringLiteral("OldFolivar.db")));
    auto window = open();
    window->show();
    initialise(*window);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("The database could not be compacted\r\n")));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    // The deletion is final by now: the tables stay empty and the counters reset although the copy
    // could not be made.
    EXPECT_EQ(count(QStringLiteral("PUBS")), 0);
    EXPECT_EQ(global("NextAccNo").toInt(), 500000);
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00100008', '01')"));
    EXPECT_EQ(db::scalar(fixture.connectAgain(), QStringLiteral("SELECT count(*) FROM PUBS")).toInt(), 1);
}

TEST_P(GlobalParameters, ODBCWritesTheServiceOrShowsTheDatabaseFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pg_service.conf"));
    // The entry of another service, which has to be found unchanged at the start of the file after
    // the window has written to it.
    const QByteArray other = "[elsewhere]\nhost=db.example.org\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other);
    }
    // The PostgreSQL client library takes the path of its service file from this variable, which
    // keeps the test away from the user's own file.
    qputenv("PGSERVICEFILE", path.toLocal8Bit());
    auto window = open();
    window->show();
    // Answers the data source dialog once it is shown: OK or Cancel.
    const auto press = [](QDialogButtonBox::StandardButton which, QString* shownDatabase) {
        // The dialog is modal, so the click that opens it does not return until it is closed. The
        // timer is therefore started first and fires inside the dialog's own event loop. A failed
        // ASSERT_NE in here leaves the lambda only, not the test.
        QTimer::singleShot(0, [which, shownDatabase] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *shownDatabase = dialog->findChild<QLineEdit*>(QStringLiteral("Database"))->text();
            dialog->findChild<QDialogButtonBox*>()->button(which)->click();
        });
    };
    QString shown;
    if (GetParam() == db::Engine::SQLite) {
        press(QDialogButtonBox::Ok, &shown);
        click(*window, "SSCommand2");
        EXPECT_EQ(shown, QFileInfo(fixture.location()).absoluteFilePath());
    } else {
        // Cancel comes first and brings the notice about reports. Clearing the responder
        // afterwards lets the last check for messages judge the OK alone.
        press(QDialogButtonBox::Cancel, &shown);
        click(*window, "SSCommand2");
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QStringLiteral("Until an ODBC Data Set Name is installed for Folivar, reports will not function")});
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
        responder.clear();
        press(QDialogButtonBox::Ok, &shown);
        click(*window, "SSCommand2");
        EXPECT_EQ(shown, fixture.location());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.startsWith(other));
    // Both sides have to agree: the section appears on PostgreSQL, whereas OK on SQLite adds none.
    EXPECT_EQ(written.contains("[Folivar_SQL]"), GetParam() == db::Engine::PostgreSQL);
    EXPECT_FALSE(written.contains("password"));
    EXPECT_TRUE(responder.messages().isEmpty());
    // The variable holds for the whole process and names a file that disappears with this test's
    // directory, so later tests must not see it.
    qunsetenv("PGSERVICEFILE");
}

TEST_P(GlobalParameters, OptionsShowsTheUserSettingsWhichSaveOrCloseAndTheWindowGoesOn)
{
    const QString ini = workingFolder.filePath(QStringLiteral("Folivar.ini"));
    // Replaced before the window opens. The new folder holds no such file yet, so loading and
    // saving at once gives the dialog a file to start from.
    g().settings = std::make_shared<SettingsStore>(ini);
    LoadSettings();
    SaveSettings();
    auto window = open();
    window->show();
    // Types a text size and presses a button of the settings window once it
    // is shown; the event loop then runs every deferred deletion.
    const struct {
        const char* button;
        const char* typed;
        const char* stored;
    } presses[] = {{"SSCommand1", "41", "41"}, {"SSCommand2", "50", "41"}};
    // The rounds build on each other: the first saves 41, the second types 50 and closes without
    // saving, so the file must still hold the 41 of the first.
    for (const auto& p : presses) {
        QTimer::singleShot(0, [&p] {
            auto* settings = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(settings, nullptr);
            ASSERT_EQ(settings->objectName(), QStringLiteral("UserSettings"));
            retype(settings->findChild<QLineEdit*>(QStringLiteral("Text1(0)")), QString::fromLatin1(p.typed));
            settings->findChild<QPushButton*>(QString::fromLatin1(p.button))->click();
        });
        click(*window, "SSCommand3");
        // Calling processEvents outside a running event loop does not carry out a deleteLater, so
        // the deletions are sent by hand. The closed dialog could otherwise still be found among
        // the window's children below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Stackhold/TextSize")).toString(),
                  QString::fromLatin1(p.stored))
            << p.button;
        EXPECT_EQ(window->findChildren<QDialog*>().size(), 0) << p.button;
        EXPECT_TRUE(window->isVisible());
    }
    // The saved size is also in force in the running program, and the abandoned 50 is not.
    EXPECT_EQ(g().gTextSize, 41);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(GlobalParameters, TheScriptStoresANewPasswordThatInitialiseThenTakes)
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script is a process of its own and knows nothing of the path set in SetUp. On Unix, Qt
    // looks for system-wide settings in the directories of this variable, which leads the script
    // to the same folder.
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), installation.path());
    script.setProcessEnvironment(env);
    // Needs FOLIVAR_SOURCE_DIR to name the source tree; if it is unset, the script is not found
    // and the wait below fails.
    script.start(qEnvironmentVariable("FOLIVAR_SOURCE_DIR") + QStringLiteral("/scripts/set-reinit-password"));
    // The password goes in as a line on standard input, so it does not appear among the arguments
    // of the process. Closing the channel then tells the script that nothing more follows.
    script.write("Quill&Ink\n");
    script.closeWriteChannel();
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00000001', '01')"));
    auto window = open();
    // The same window is asked twice: the delivered password has to leave the record in place, and
    // the one set by the script has to remove it.
    responder.answer(dialogs::Answer::Ok).type(Delivered);
    click(*window, "SSCommand4");
    EXPECT_EQ(count(QStringLiteral("PUBS")), 1);
    responder.answer(dialogs::Answer::Ok).type(QStringLiteral("Quill&Ink"));
    click(*window, "SSCommand4");
    EXPECT_EQ(count(QStringLiteral("PUBS")), 0);
}

FOLIVAR_BOTH_ENGINES(GlobalParameters);
INSTANTIATE_TEST_SUITE_P(FileMode, GlobalParametersFile, ::testing::Values(db::Engine::SQLite), test::EngineName());
