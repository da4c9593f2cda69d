/*
 * Checks the logic behind the four record dialogs without any widgets. A form is opened, which
 * proposes a number, and then accepted, which writes rows and leaves the new number in g(); other
 * tests go through ScriptedRecordDialogs, which answers from a prepared list and cancels when that
 * list is empty. Each fixture seeds its counter and rows first. Besides the rows written, the
 * tests pin down when a counter moves, what a refusal or cancel leaves in g(), and that a failing
 * write leaves nothing half done.
 */
#include "record_dialog_test.h"
#include "scripted_record_dialogs.h"

#include "stackhold/fastcat/copy_record.h"
#include "stackhold/fastcat/new_accession.h"
#include "stackhold/fastcat/new_authority.h"
#include "stackhold/fastcat/new_record.h"
#include "support/refuse_statements.h"

using namespace folivar;
using namespace folivar::fastcat;

namespace {

// Seeds the record counter and gives type 05 a template whose lines differ in their default value:
// none, a real one, a single blank and an empty string. CreatesTheRecordFromItsTypesTemplate shows
// what becomes of each.
class NewRecord : public test::RecordDialogTest {
protected:
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        setCounter("nextbrn", 123);
        setTemplate(QStringLiteral("05"), {{QStringLiteral("200"), QStringLiteral("a"), QVariant(), true},
                                           {QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("eng"), false},
                                           {QStringLiteral("210"), QStringLiteral("c"), QStringLiteral(" "), false},
                                           {QStringLiteral("215"), QStringLiteral("a"), QStringLiteral(""), false}});
    }
    // Sorted by MARC and Item, so the result does not depend on the order of the template, which
    // lists 200 before 101.
    QStringList catRows(const QString& brn)
    {
        return lines(QStringLiteral("SELECT MARC, Item, Seg, ItemLevel, CATValue, KeyValue FROM CAT WHERE BRN = ? "
                                    "ORDER BY MARC, Item"),
                     {brn});
    }
};

// Opening takes the number and moves the counter to 124 at once. A cancel does not give it back,
// so gaps in the numbering are normal.
TEST_P(NewRecord, OpeningUsesUpTheNumberAndCancelWritesNothing)
{
    const int records = count(QStringLiteral("SELECT count(*) FROM PUBS"));
    // No answer is scripted, which makes the call below a cancel.
    test::ScriptedRecordDialogs dialogs;
    // A leftover from earlier work. It must be emptied, or a caller would take it for the record
    // just created.
    g().gCurrentBRN = QStringLiteral("00000042");
    dialogs.catalogNewBRN();
    EXPECT_EQ(dialogs.proposedBRNs, QStringList{QStringLiteral("00000123")});
    EXPECT_EQ(g().gCurrentBRN, QString());
    EXPECT_EQ(counter("nextbrn"), 124);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS")), records);
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(NewRecord, ListsTheTypesInCodeOrderWithTheFirstChosen)
{
    NewRecordForm form(db);
    ASSERT_TRUE(form.open());
    ASSERT_FALSE(form.types().isEmpty());
    EXPECT_EQ(form.types().first().code, QStringLiteral("01"));
    EXPECT_EQ(form.types().first().text, QStringLiteral("01:Books"));
    // A type without a description is still listed, as its code and a bare colon, and 00 sorts
    // ahead of 01.
    db::execute(db, QStringLiteral("INSERT INTO TYPEPUBS (PubType) VALUES ('00')"));
    // The list is read when a form opens, so a second form is needed to see the added type.
    NewRecordForm again(db);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.types().first().text, QStringLiteral("00:"));
}

TEST_P(NewRecord, CreatesTheRecordFromItsTypesTemplate)
{
    test::ScriptedRecordDialogs dialogs;
    // The blanks around 123 show that the number is trimmed before it is padded to eight digits.
    dialogs.newRecords.push_back(test::ScriptedRecordDialogs::NewRecord{QStringLiteral(" 123 "), QStringLiteral("05")});
    dialogs.catalogNewBRN();
    EXPECT_EQ(g().gCurrentBRN, QStringLiteral("00000123"));
    // A new record starts with the placeholder title {new} and a single blank as prefix; the
    // columns after the operator stay null.
    EXPECT_EQ(lines(QStringLiteral("SELECT PubType, ISBD, ISBDPrefix, Operator, HyperLink, ReadFrom, ReadTo, MasterBRN, "
                                   "CatLastUpdate FROM PUBS WHERE BRN = '00000123'")),
              QStringList{QStringLiteral("05|{new}| |Admin|<null>|<null>|<null>|<null>|<null>")});
    // This fixture sets no time of its own, so the date expected here is the one the base set-up
    // leaves in the clock.
    EXPECT_EQ(db::readDateTime(db::scalar(db, QStringLiteral("SELECT CatDate FROM PUBS WHERE BRN = '00000123'"))),
              QDateTime(QDate(2004, 3, 5), QTime(14, 7)));
    // A default value goes over as the template holds it; a blank one is no
    // value and gives an empty one.
    EXPECT_EQ(catRows(QStringLiteral("00000123")),
              (QStringList{QStringLiteral("101|a|0|0|eng| "), QStringLiteral("200|a|0|0|<null>| "),
                           QStringLiteral("210|c|0|0|| "), QStringLiteral("215|a|0|0|| ")}));
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(NewRecord, StoresTheFirstFiveLettersOfTheUserAsOperator)
{
    // Longer names are cut to five letters, shorter ones are kept as they are: Administrator
    // becomes Admin, Bob stays Bob. Each case has its own number because one already in use would
    // be refused.
    const struct {
        const char* user;
        const char* number;
        const char* stored;
    } cases[] = {{"Administrator", "1", "Admin"}, {"Bob", "2", "Bob"}, {"-", "3", "-"}};
    for (const auto& c : cases) {
        g().gUserName = QString::fromLatin1(c.user);
        NewRecordForm form(db);
        ASSERT_TRUE(form.open());
        ASSERT_TRUE(form.accept(QString::fromLatin1(c.number), QStringLiteral("05")));
        // After accept() the current BRN holds the padded number, such as 00000001 for 1, so it
        // can serve as the key here.
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Operator FROM PUBS WHERE BRN = ?"), {g().gCurrentBRN}).toString(),
                  QString::fromLatin1(c.stored))
            << c.user;
    }
}

TEST_P(NewRecord, ATypeWithoutTemplateGivesTheRecordRowAlone)
{
    // The type has an empty template, so there are no subfields to copy. That is not a failure:
    // the PUBS row is still written.
    setTemplate(QStringLiteral("06"), {});
    NewRecordForm form(db);
    ASSERT_TRUE(form.open());
    ASSERT_TRUE(form.accept(QStringLiteral("123"), QStringLiteral("06")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000123'")), 1);
    EXPECT_TRUE(catRows(QStringLiteral("00000123")).isEmpty());
}

TEST_P(NewRecord, AnExistingNumberIsToldAndNothingIsWritten)
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000077', '01', 'Old')"));
    // Only some columns are filled; the others read back as <null>, which would reveal any
    // rewriting of this row.
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, CATValue) VALUES ('00000077', '200', 'a', '0', 'Old')"));
    g().gCurrentBRN = QStringLiteral("00000042");
    NewRecordForm form(db);
    ASSERT_TRUE(form.open());
    // 77 is padded to 00000077 before it is compared, so the short form collides with the existing
    // record too.
    EXPECT_FALSE(form.accept(QStringLiteral("77"), QStringLiteral("05")));
    EXPECT_EQ(g().gCurrentBRN, QString());
    expectFailureTold("There was an error creating a new BRN ...", "Check to see if the BRN is not already in use");
    EXPECT_EQ(lines(QStringLiteral("SELECT PubType, ISBD FROM PUBS WHERE BRN = '00000077'")), QStringList{QStringLiteral("01|Old")});
    // Had the template of type 05 been copied before the refusal, its subfields would show up
    // beside this one.
    EXPECT_EQ(catRows(QStringLiteral("00000077")), QStringList{QStringLiteral("200|a|0|<null>|Old|<null>")});
}

TEST_P(NewRecord, AFailingTemplateCopyLeavesNoRecordRow)
{
    // Only inserts into CAT are refused, so the PUBS insert can succeed by itself. The test proves
    // that record row and subfields are kept or dropped together.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("CAT"));
    NewRecordForm form(db);
    ASSERT_TRUE(form.open());
    EXPECT_FALSE(form.accept(QStringLiteral("123"), QStringLiteral("05")));
    EXPECT_EQ(g().gCurrentBRN, QString());
    // The text of the database error is passed on to the user and not replaced by a general
    // message.
    EXPECT_TRUE(responder.lastMessage().text.contains(QLatin1String(test::RefusedText)));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000123'")), 0);
}

TEST_P(NewRecord, WithoutPublicationTypesTheOpeningFailsAndTheNumberIsUsed)
{
    db::execute(db, QStringLiteral("DELETE FROM TYPEPUBS"));
    g().gCurrentBRN = QStringLiteral("00000042");
    NewRecordForm form(db);
    // Unlike a failure in accept(), this one comes before the user has entered anything; the form
    // reports it itself and returns false.
    EXPECT_FALSE(form.open());
    EXPECT_EQ(responder.lastMessage().text,
              QStringLiteral("An error occurred trying to create a new catalogue item\r\nThere are no publication types."));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    // The number was taken before the types were found missing, and it stays used.
    EXPECT_EQ(counter("nextbrn"), 124);
    EXPECT_EQ(g().gCurrentBRN, QString());
}

TEST_P(NewRecord, TwoConnectionsOpeningAtOnceGetTwoNumbers)
{
    // A second connection stands for another user of the same database. Both forms open before
    // either is accepted, so the numbers can differ only if opening itself reserves one: 123 for
    // the first, 124 for the second.
    const db::Database other = fixture.connectAgain();
    NewRecordForm first(db);
    NewRecordForm second(other);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_EQ(QStringList({first.proposedNumber(), second.proposedNumber()}),
              QStringList({QStringLiteral("00000123"), QStringLiteral("00000124")}));
}

// Seeds one fully filled record, so that a column the copy leaves out shows as null in the new
// record and cannot be mistaken for one that was empty in the source.
class CopyRecord : public test::RecordDialogTest {
protected:
    // Record 00000007 with every PUBS column filled and 12 subfields with
    // indicators, the 700 a linked to an authority.
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, ISBDPrefix, CatDate, CatLastUpdate, Operator, "
                                       "HyperLink, ReadFrom, ReadTo, MasterBRN) VALUES ('00000007', '03', 'Birds of Africa', "
                                       "'The', ?, ?, 'Anna', 'https://example.org', '5', '9', '00000001')"),
                    {fixedClock.now(), fixedClock.now()});
        // Each line holds MARC, Item, Seg and value. The two 606 a lines differ in Seg alone, so a
        // copy that lost the segment would be noticed.
        const char* subfields[][4] = {{"010", "a", "0", "0-19-283398-3"}, {"101", "a", "0", "eng"},
                                      {"200", "a", "0", "Birds of Africa"}, {"200", "f", "0", "O'Brien"},
                                      {"210", "a", "0", "Cape Town"}, {"210", "c", "0", "Struik"},
                                      {"210", "d", "0", "1999"}, {"215", "a", "0", "300 p."},
                                      {"606", "a", "0", "Birds"}, {"606", "a", "1", "Africa"},
                                      {"676", "b", "0", "598.2"}, {"700", "a", "0", "O'Brien, Pat"}};
        // Each row gets indicators, which gives meaning to the later check that the copies have
        // none. Only 700 gets a KeyValue, the number of its authority.
        for (const auto& s : subfields)
            db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue, Indicators) "
                                           "VALUES ('00000007', ?, ?, ?, '1', ?, ?, '1 ')"),
                        {QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[2]),
                         QString::fromUtf8(s[3]), QString::fromLatin1(s[0]) == QLatin1String("700") ? QStringLiteral("00000100") : QString()});
    }
    // Leaves the indicators out on purpose: they are the one filled column that is not copied, and
    // with them source and copy could not be compared as equal lists.
    QStringList subfields(const QString& brn)
    {
        return lines(QStringLiteral("SELECT MARC, Seg, Item, ItemLevel, CATValue, KeyValue FROM CAT WHERE BRN = ? "
                                    "ORDER BY MARC, Seg, Item"),
                     {brn});
    }
};

TEST_P(CopyRecord, TakesTheNextNumberPadded)
{
    // Taking a copy number is a step of its own, done before any form exists. It uses the same
    // counter as new records and moves it at once, here from 123 to 124.
    setCounter("nextbrn", 123);
    EXPECT_EQ(takeCopyNumber(db), QStringLiteral("00000123"));
    EXPECT_EQ(counter("nextbrn"), 124);
}

TEST_P(CopyRecord, CopiesTheSubfieldsAndTheCoreOfTheRecordRow)
{
    CopyRecordForm form(db);
    // Both numbers are given short and padded by the form, to 00000007 and 00000123.
    ASSERT_TRUE(form.accept(QStringLiteral("7"), QStringLiteral("123")));
    EXPECT_EQ(g().gCurrentBRN, QStringLiteral("00000123"));
    const QStringList copied = subfields(QStringLiteral("00000123"));
    EXPECT_EQ(copied.size(), 12);
    EXPECT_EQ(copied, subfields(QStringLiteral("00000007")));
    // The link to the authority goes along with the heading, so the copied 700 still points to
    // 00000100.
    EXPECT_TRUE(copied.contains(QStringLiteral("700|0|a|1|O'Brien, Pat|00000100")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = '00000123' AND Indicators IS NOT NULL")), 0);
    // Type, title and prefix are taken over. Cataloguing date, operator, link, reading range and
    // master record stay null although the source has them all.
    EXPECT_EQ(lines(QStringLiteral("SELECT PubType, ISBD, ISBDPrefix, CatDate, Operator, HyperLink, ReadFrom, ReadTo, "
                                   "MasterBRN, CatLastUpdate FROM PUBS WHERE BRN = '00000123'")),
              QStringList{QStringLiteral("03|Birds of Africa|The|<null>|<null>|<null>|<null>|<null>|<null>|<null>")});
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(CopyRecord, AnExistingTargetIsToldAndLeftAsItWas)
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000123', '01', 'Mine')"));
    // A subfield the source does not have. It would vanish if the target were cleared first, and
    // would gain neighbours if the copy were merged into it.
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, CATValue) VALUES ('00000123', '300', 'a', '0', 'Keep')"));
    // An older value, which the refusal must clear so that the caller does not go on with the
    // wrong record.
    g().gCurrentBRN = QStringLiteral("00000042");
    CopyRecordForm form(db);
    EXPECT_FALSE(form.accept(QStringLiteral("00000007"), QStringLiteral("123")));
    EXPECT_EQ(g().gCurrentBRN, QString());
    expectInUseTold("BRN 00000123 is already in use: nothing was copied.");
    EXPECT_EQ(lines(QStringLiteral("SELECT PubType, ISBD FROM PUBS WHERE BRN = '00000123'")), QStringList{QStringLiteral("01|Mine")});
    EXPECT_EQ(subfields(QStringLiteral("00000123")), QStringList{QStringLiteral("300|0|a|<null>|Keep|<null>")});
}

TEST_P(CopyRecord, AFailingSubfieldCopyLeavesNoRecordRow)
{
    // With inserts into CAT refused, a PUBS row for 00000123 could remain alone unless both writes
    // are undone together.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("CAT"));
    CopyRecordForm form(db);
    EXPECT_FALSE(form.accept(QStringLiteral("7"), QStringLiteral("123")));
    // One failure gives one message, even though two tables are involved.
    EXPECT_EQ(responder.messageTexts().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000123'")), 0);
}

TEST_P(CopyRecord, ASourceWithoutRecordOrACancelWritesNothing)
{
    const int subfieldCount = count(QStringLiteral("SELECT count(*) FROM CAT"));
    test::ScriptedRecordDialogs dialogs;
    // One answer is prepared for two calls: the first accepts what it is shown, the second finds
    // none left and is a cancel.
    dialogs.copies.push_back(test::ScriptedRecordDialogs::Copy{});
    g().gCurrentBRN = QStringLiteral("00000042");
    // No record has the number 00000999. The copy ends without a message and leaves the current
    // BRN empty, just as the cancel below does.
    dialogs.catalogCopyBRN(QStringLiteral("00000999"), QStringLiteral("00000123"));
    EXPECT_EQ(g().gCurrentBRN, QString());
    g().gCurrentBRN = QStringLiteral("00000042");
    dialogs.catalogCopyBRN(QStringLiteral("00000007"), QStringLiteral("00000124"));
    EXPECT_EQ(g().gCurrentBRN, QString());
    EXPECT_EQ(dialogs.copiesShown, (QStringList{QStringLiteral("00000999>00000123"), QStringLiteral("00000007>00000124")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN IN ('00000123', '00000124')")), 0);
    // Compared with the count from the start, which also catches subfields written under some
    // unexpected number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT")), subfieldCount);
    EXPECT_TRUE(responder.asked().isEmpty());
}

// Seeds the authority counter and type. The current ARN is set as well, because creating an
// authority reports through gCreatedARN and must not touch the current one.
class NewAuthority : public test::RecordDialogTest {
protected:
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        setCounter("NextARN", 500);
        g().gCurrentARNType = QStringLiteral("PERS");
        g().gCurrentARN = QStringLiteral("00000001");
    }
    void TearDown() override
    {
        // Checked after each test of the fixture, and ahead of the base clean-up, so that the
        // value is seen as the test left it.
        EXPECT_EQ(g().gCurrentARN, QStringLiteral("00000001"));
        RecordDialogTest::TearDown();
    }
};

TEST_P(NewAuthority, CancelGivesNothingAndUsesTheNumber)
{
    test::ScriptedRecordDialogs dialogs;
    // A leftover number, which must be gone after the cancel.
    g().gCreatedARN = QStringLiteral("00000009");
    dialogs.newARN(QStringLiteral("Smith, John"));
    EXPECT_EQ(dialogs.proposedARNs, QStringList{QStringLiteral("00000500")});
    EXPECT_EQ(g().gCreatedARN, QString());
    // As with records, opening uses the number up: the counter goes from 500 to 501 though nobody
    // was created.
    EXPECT_EQ(counter("NextARN"), 501);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AUTHORITIES WHERE ARN = '00000500'")), 0);
}

TEST_P(NewAuthority, CreatesTheAuthorityOfTheCurrentType)
{
    const struct {
        const char* number;
        const char* heading;
        // The expected row. An authority without a heading is stored with {} as its value, not
        // with an empty string.
        const char* row;
    } cases[] = {{"123", "O'Brien, Pat", "PERS|00000123|O'Brien, Pat"}, {"00000124", "", "PERS|00000124|{}"}};
    for (const auto& c : cases) {
        NewAuthorityForm form(db);
        form.open();
        ASSERT_TRUE(form.accept(QString::fromLatin1(c.number), QString::fromLatin1(c.heading)));
        EXPECT_EQ(lines(QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES WHERE ARN = ?"), {g().gCreatedARN}),
                  QStringList{QString::fromLatin1(c.row)});
    }
}

TEST_P(NewAuthority, ASixDigitCounterIsPadded)
{
    // Six digits are filled up to eight with leading zeros, and the counter itself goes on as a
    // plain number.
    setCounter("NextARN", 123456);
    NewAuthorityForm form(db);
    form.open();
    EXPECT_EQ(form.proposedNumber(), QStringLiteral("00123456"));
    EXPECT_EQ(counter("NextARN"), 123457);
}

TEST_P(NewAuthority, ANumberTheTypeHasIsToldAndGivesNothing)
{
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000123', 'Other')"));
    NewAuthorityForm form(db);
    form.open();
    // Padding comes before the check, so 123 meets the stored 00000123. The message then names the
    // padded number together with the type.
    EXPECT_FALSE(form.accept(QStringLiteral("123"), QStringLiteral("Smith")));
    EXPECT_EQ(g().gCreatedARN, QString());
    expectInUseTold("ARN 00000123 is already in use for PERS: no authority was created.");
    EXPECT_EQ(lines(QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARN = '00000123'")), QStringList{QStringLiteral("Other")});
}

TEST_P(NewAuthority, AFailureTakingTheNumberIsToldAndTheDialogGoesOn)
{
    // A counter without a value makes taking the number fail.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = NULL"));
    NewAuthorityForm form(db);
    form.open();
    EXPECT_EQ(form.proposedNumber(), QString());
    EXPECT_TRUE(responder.lastMessage().text.startsWith(
        QStringLiteral("An error occurred trying to create a new authority record\r\n")));
    // The form remains usable after the failure: it proposes nothing, but a typed number is still
    // accepted and padded. This differs from NewRecordForm, where a failed opening ends the
    // matter.
    EXPECT_TRUE(form.accept(QStringLiteral("77"), {}));
    EXPECT_EQ(g().gCreatedARN, QStringLiteral("00000077"));
}

// Fixes the clock in 2003 and the counter at 123, which makes 03/00123 the proposal. gCreatedAccNo
// starts as "before" so that tests can tell an untouched value from one that was emptied.
class NewAccession : public test::RecordDialogTest {
protected:
    void SetUp() override
    {
        RecordDialogTest::SetUp();
        fixedClock.set(QDateTime(QDate(2003, 6, 1), QTime(10, 0)));
        setCounter("NextAccNo", 123);
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00000007', '01')"));
        g().gCurrentBRN = QStringLiteral("00000007");
        g().gCreatedAccNo = QStringLiteral("before");
    }
    // Shows copies of record 00000007 only; a row stored under another record has to be queried
    // separately.
    QStringList copies()
    {
        return lines(QStringLiteral("SELECT AccNo, BRN, BarCode, Status FROM STOCK WHERE BRN = '00000007' ORDER BY AccNo"));
    }
};

// Needs no database, hence a plain TEST. The proposal is the two-digit year, a slash and the
// counter in five digits; of 123456 only 23456 is kept, which gives 03/23456.
TEST(AccessionProposal, TakesTheYearAndTheCountersLastFiveDigits)
{
    const struct {
        int year;
        qint64 counter;
        const char* proposal;
    } cases[] = {{2003, 123, "03/00123"}, {2003, 123456, "03/23456"}, {2010, 7, "10/00007"}, {2099, 99999, "99/99999"}};
    for (const auto& c : cases)
        EXPECT_EQ(proposedAccession(QDate(c.year, 1, 1), c.counter), QString::fromLatin1(c.proposal)) << c.proposal;
}

TEST_P(NewAccession, TheProposalTakenAsItIsAdvancesTheCounter)
{
    test::ScriptedRecordDialogs dialogs;
    // The number is left empty in the script, which takes the proposal as shown; only the barcode
    // is supplied.
    dialogs.accessions.push_back(test::ScriptedRecordDialogs::Accession{{}, QStringLiteral("B1")});
    dialogs.newAccession();
    EXPECT_EQ(dialogs.proposedAccNos, QStringList{QStringLiteral("03/00123")});
    EXPECT_EQ(g().gCreatedAccNo, QStringLiteral("03/00123"));
    EXPECT_EQ(copies(), QStringList{QStringLiteral("03/00123|00000007|B1|0")});
    // The counter moves when the copy is stored and not at opening, unlike the counters for
    // records and authorities.
    EXPECT_EQ(counter("NextAccNo"), 124);
}

TEST_P(NewAccession, ANumberThatIsNotTheCountersNowLeavesTheCounter)
{
    NewAccessionForm typed(db);
    typed.open();
    // X1 did not come from the counter, so the counter's number is still free and must not be
    // skipped.
    ASSERT_TRUE(typed.accept(QStringLiteral("X1"), {}));
    EXPECT_EQ(counter("NextAccNo"), 123);

    // Opened a minute before the year ends and accepted in the new year. By then the counter
    // stands for 04/00123, so the accepted 03/00123 no longer matches and the counter stays. The
    // comparison is therefore made at accept time, not with what was proposed.
    fixedClock.set(QDateTime(QDate(2003, 12, 31), QTime(23, 59)));
    NewAccessionForm overNewYear(db);
    overNewYear.open();
    ASSERT_EQ(overNewYear.proposedNumber(), QStringLiteral("03/00123"));
    fixedClock.set(QDateTime(QDate(2004, 1, 1), QTime(0, 1)));
    ASSERT_TRUE(overNewYear.accept(overNewYear.proposedNumber(), {}));
    EXPECT_EQ(counter("NextAccNo"), 123);
    EXPECT_EQ(copies(), (QStringList{QStringLiteral("03/00123|00000007||0"), QStringLiteral("X1|00000007||0")}));
}

TEST_P(NewAccession, AnExistingNumberIsToldAndNothingChanges)
{
    // The number belongs to a copy of another record, which shows that accession numbers are
    // checked across all records.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES ('03/00123', '00000001')"));
    NewAccessionForm form(db);
    form.open();
    EXPECT_FALSE(form.accept(form.proposedNumber(), QStringLiteral("B1")));
    // A refused number leaves the old value alone, whereas a cancel empties it, as
    // CancelChangesNothing shows.
    EXPECT_EQ(g().gCreatedAccNo, QStringLiteral("before"));
    EXPECT_EQ(counter("NextAccNo"), 123);
    EXPECT_TRUE(copies().isEmpty());
    expectFailureTold("There was an error creating a new stock record",
                      "Check to see if the Accession No. is not already in use");
}

// The copy belongs to the record the number names once padded; a number
// that names no record writes nothing and takes no accession number.
TEST_P(NewAccession, TheRecordIsPaddedAndAMissingOneIsRefused)
{
    // Six digits with zeros in front and within, so that padding is tested on more than a single
    // digit.
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00100300', '01')"));
    const struct {
        const char* handed;
        // The BRN expected in STOCK. The refused cases are a number with no record, an empty one
        // and one of nine digits, which is longer than a BRN.
        const char* stored;  // nullptr: refused
    } cases[] = {{"100300", "00100300"}, {" 7 ", "00000007"}, {"100301", nullptr}, {"", nullptr}, {"123456789", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handed);
        // Messages of earlier cases are dropped, so the last message read below belongs to this
        // case.
        responder.clear();
        g().gCurrentBRN = QString::fromLatin1(c.handed);
        g().gCreatedAccNo = QStringLiteral("before");
        // Each case gets its own accession number, such as N-7 for " 7 ", so no case fails merely
        // because an earlier one used the number.
        const QString accNo = QStringLiteral("N-") + QString::fromLatin1(c.handed).trimmed();
        NewAccessionForm form(db);
        form.open();
        EXPECT_EQ(form.accept(accNo, {}), c.stored != nullptr);
        // Looked up by accession number and not by BRN, so a row written under a wrong record
        // would be found as well.
        const QStringList written = lines(QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = ?"), {accNo});
        if (c.stored) {
            EXPECT_EQ(written, QStringList{QString::fromLatin1(c.stored)});
            EXPECT_EQ(g().gCreatedAccNo, accNo);
        } else {
            EXPECT_TRUE(written.isEmpty());
            EXPECT_EQ(g().gCreatedAccNo, QStringLiteral("before"));
            EXPECT_EQ(responder.lastMessage().text,
                      QStringLiteral("There was an error creating a new stock record\r\nThis BRN does not exist"));
        }
    }
    // None of the numbers was the proposed one, so even the two accepted cases leave the counter
    // at 123.
    EXPECT_EQ(counter("NextAccNo"), 123);
}

TEST_P(NewAccession, AFailingCounterUpdateLeavesNoCopy)
{
    // Opening still works, since it only reads the counter. Accepting the proposal must also
    // advance the counter, and when that update is refused the copy has to go too.
    test::refuseStatements(db, test::Statement::Update, QStringLiteral("GLOBAL"));
    NewAccessionForm form(db);
    form.open();
    EXPECT_FALSE(form.accept(form.proposedNumber(), {}));
    EXPECT_TRUE(responder.lastMessage().text.contains(QLatin1String(test::RefusedText)));
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(g().gCreatedAccNo, QStringLiteral("before"));
}

TEST_P(NewAccession, CancelChangesNothing)
{
    test::ScriptedRecordDialogs dialogs;
    dialogs.newAccession();
    // Emptied from "before", so the caller can tell that no copy was made.
    EXPECT_EQ(g().gCreatedAccNo, QString());
    // Nothing was reserved at opening, so a cancelled accession leaves no gap in the numbers.
    EXPECT_EQ(counter("NextAccNo"), 123);
    EXPECT_TRUE(copies().isEmpty());
}

} // namespace

// Instantiates the four parameterised fixtures. AccessionProposal is a plain TEST and needs no
// such line.
FOLIVAR_BOTH_ENGINES(NewRecord);
FOLIVAR_BOTH_ENGINES(CopyRecord);
FOLIVAR_BOTH_ENGINES(NewAuthority);
FOLIVAR_BOTH_ENGINES(NewAccession);
