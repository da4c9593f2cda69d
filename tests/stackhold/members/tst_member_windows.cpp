/*
 * Tests the members window through its own controls: each test types into boxes, clicks buttons or
 * opens tree nodes, then compares the shown member, the dialogs raised and the stored rows.
 * Entering a number in the member box is the main path, since it first saves the edits of the
 * member on screen and then loads the next one; many tests enter a second member just to force
 * that save. Dialog answers come from a responder and have to be in place before the action that
 * asks. Two further responders act on a second database connection while a prompt is open, to play
 * another workstation.
 */
#include "member_fixture.h"

#include "platform/db/counters.h"
#include "shared/grid/date_box.h"
#include "search/engine/windows/catalogue_search.h"
#include "stackhold/members/member_details.h"
#include "stackhold/members/member_engine.h"
#include "stackhold/members/members_window.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "support/refuse_statements.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

using namespace folivar;
using members::Members;
using shell::MDIParent;

namespace {

// Gives each test a window that is already open but shows no member until a number is entered or a
// tree node is opened.
class MemberWindows : public test::MemberFixture {
protected:
    // Declared ahead of the window, so it is constructed earlier and outlives it.
    ProgramSearch search;
    std::unique_ptr<Members> window;

    void SetUp() override
    {
        MemberFixture::SetUp();
        // Built here and not in the constructor, so that the base fixture is set up before the
        // window opens.
        window = std::make_unique<Members>();
        window->show();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the window goes while the fixture below it
        // still stands.
        window.reset();
        shell::clearRegistry();
        MemberFixture::TearDown();
    }

    // Looks a control up by object name, as a line edit unless another type is given. A missing
    // name is recorded as a failure that quotes it, which tells the many lookups apart.
    template <typename T = QLineEdit>
    T* box(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* button) { box<QPushButton>(button)->click(); }
    // setText does not emit returnPressed, so the signal is emitted by hand to act like the Enter
    // key.
    void enter(const QString& text)
    {
        box("Text1(0)")->setText(text);
        emit box("Text1(0)")->returnPressed();
    }
    // Reads the loaded record, not the member box, so a number that was typed but not loaded does
    // not count. Without a record the result is an empty string.
    QString shownMember() const
    {
        return window->memberRow().dataRowCount() ? window->memberRow().value(0, QStringLiteral("MemberNo")).toString()
                                                  : QString();
    }
    int members(const QString& memberNo) const
    {
        return count(QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberNo = ?"), {memberNo});
    }
};

// Runs the New button through each kind of answer, starting every case from a counter set by the
// case itself.
TEST_P(MemberWindows, NewTakesTheNextMemberNumberWhenTheUserConfirms)
{
    const struct {
        const char* name;
        QVariant counter;           // NextMemberNo before
        // Cancel and an empty answer are different inputs, nullopt and an empty string, but both
        // must leave the counter and the members alone.
        std::optional<QString> typed;  // nullopt: Cancel
        QString proposal;
        const char* created;        // the member shown after; nullptr for none
        int counterAfter;
        // The counter is proposed padded to eight digits, 41 as 00000041. Any answer that is not
        // empty uses it up, even when the user types 7 instead or names a member that exists, so
        // it goes to 42. An empty counter counts as 0: the proposal is 00000000 and 1 is stored.
        const char* message;        // a message box, or nullptr
    } cases[] = {
        {"accepted", 41, QStringLiteral("00000041"), QStringLiteral("00000041"), "00000041", 42, nullptr},
        {"typed", 41, QStringLiteral("7"), QStringLiteral("00000041"), "7", 42, nullptr},
        {"existing", 41, QStringLiteral("123"), QStringLiteral("00000041"), nullptr, 42, "Member already exists"},
        {"cancelled", 41, std::nullopt, QStringLiteral("00000041"), nullptr, 41, nullptr},
        {"empty answer", 41, QString(), QStringLiteral("00000041"), nullptr, 41, nullptr},
        {"empty counter", QVariant(), QStringLiteral("00000000"), QStringLiteral("00000000"), "00000000", 1, nullptr},
    };
    for (const auto& c : cases) {
        // Removes what earlier cases created, so that none meets a leftover member. "123" stays,
        // because the "existing" case needs it.
        db::execute(db, QStringLiteral("DELETE FROM MEMBERS WHERE MemberNo IN ('00000041', '7', '00000000')"));
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextMemberNo = ?"), {c.counter});
        responder.clear();
        // The answer is queued before the click, since the prompt opens and closes while the click
        // is being handled.
        if (c.typed)
            responder.type(*c.typed);
        else
            responder.cancelInput();
        click("SSCommand2");
        // Has to stop the test here, because front() below needs a list that is not empty.
        ASSERT_FALSE(responder.asked().isEmpty()) << c.name;
        const auto& prompt = responder.asked().front().input;
        EXPECT_EQ(prompt.prompt, QStringLiteral("Enter new member No.")) << c.name;
        EXPECT_EQ(prompt.title, QStringLiteral("Membership Number")) << c.name;
        EXPECT_EQ(prompt.defaultText, c.proposal) << c.name;
        EXPECT_EQ(nextMemberNo().toInt(), c.counterAfter) << c.name;
        EXPECT_EQ(responder.messageTexts(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList())
            << c.name;
        if (c.created) {
            EXPECT_EQ(shownMember(), QString::fromLatin1(c.created)) << c.name;
            EXPECT_TRUE(window->isMemberShown()) << c.name;
            // A new member starts with its number as barcode, language eng, status 1, no balance,
            // today as join date and type A.
            const auto row = db::rows(db, QStringLiteral("SELECT BarCode, Language, StatusType, Balance, JoinDate, "
                                                         "MemberType FROM MEMBERS WHERE MemberNo = ?"),
                                      {QString::fromLatin1(c.created)});
            ASSERT_EQ(row.size(), 1u) << c.name;
            EXPECT_EQ(row[0].value(0).toString(), QString::fromLatin1(c.created)) << c.name;
            EXPECT_EQ(row[0].value(1).toString(), QStringLiteral("eng")) << c.name;
            EXPECT_EQ(row[0].value(2).toString(), QStringLiteral("1")) << c.name;
            EXPECT_EQ(row[0].value(3).toDouble(), 0.0) << c.name;
            EXPECT_EQ(db::readDate(row[0].value(4)), test::Today) << c.name;
            EXPECT_EQ(row[0].value(5).toString(), QStringLiteral("A")) << c.name;
        }
    }
    // The refused "existing" case has neither doubled nor removed the member.
    EXPECT_EQ(members(QStringLiteral("123")), 1);
}

// Answers the "&New" prompt only after another workstation took a counter of
// the GLOBAL row.
class CounterTakingResponder final : public dialogs::Responder {
public:
    explicit CounterTakingResponder(db::Database other) : other_(std::move(other)) {}
    dialogs::Answer message(const dialogs::Message& box) override { return dialogs::defaultAnswer(box); }
    std::optional<QString> input(const dialogs::Input&) override
    {
        // Runs while the New prompt is waiting for its answer. Had the window kept the GLOBAL row
        // locked across the prompt, this second connection could not take its number.
        taken = db::takeNextNumber(other_, db::Counter::NextBRN);
        return QStringLiteral("8");
    }
    QString file(const dialogs::FileChoice&) override { return {}; }
    std::optional<qint64> taken;

private:
    db::Database other_;
};

TEST_P(MemberWindows, TheCounterRowIsFreeWhileTheNewMemberPromptIsOpen)
{
    const qint64 nextBrn = db::scalar(db, QStringLiteral("SELECT COALESCE(nextbrn, 0) FROM GLOBAL")).toLongLong();
    // Writes the value back with an empty counter turned into 0, so the number the other
    // workstation should receive is known exactly.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET nextbrn = ?"), {nextBrn});
    CounterTakingResponder other(fixture.connectAgain());
    // Swapped in for the click only; the fixture's responder is back before this local object goes
    // out of scope.
    dialogs::setResponder(&other);
    click("SSCommand2");
    dialogs::setResponder(&responder);
    // The number handed out is the value before counting up. If the prompt never came, taken would
    // still be empty and the comparison would fail.
    EXPECT_EQ(other.taken, nextBrn);
    EXPECT_EQ(shownMember(), QStringLiteral("8"));
    // The typed 8 is used for the member, yet the member counter has moved on from 41.
    EXPECT_EQ(nextMemberNo().toInt(), 42);
}

// Answers the "&New" prompt with its proposal after another workstation has
// created the member the prompt proposed.
class ProposalTakingResponder final : public dialogs::Responder {
public:
    explicit ProposalTakingResponder(db::Database other) : other_(std::move(other)) {}
    dialogs::Answer message(const dialogs::Message& box) override
    {
        told << box.text;
        return dialogs::defaultAnswer(box);
    }
    std::optional<QString> input(const dialogs::Input& box) override
    {
        // The other workstation accepts the same proposal, passed both as proposal and as answer,
        // and creates its member before this prompt returns.
        const QString taken = members::takeAnsweredMemberNo(other_, box.defaultText, box.defaultText);
        members::addNewMember(other_, taken, test::Today);
        return box.defaultText;
    }
    QString file(const dialogs::FileChoice&) override { return {}; }
    // Collects the message boxes, which shows whether the user was bothered with the clash.
    QStringList told;

private:
    db::Database other_;
};

// Both sides accept 00000041. The other one gets it and moves the counter to 42; the window then
// finds the proposal used, takes 00000042 without a message and leaves 43.
TEST_P(MemberWindows, TwoNewPromptsShowingOneProposalGiveTwoMembers)
{
    ProposalTakingResponder other(fixture.connectAgain());
    dialogs::setResponder(&other);
    click("SSCommand2");
    dialogs::setResponder(&responder);
    EXPECT_TRUE(other.told.isEmpty()) << other.told.join(u'/').toStdString();
    EXPECT_EQ(members(QStringLiteral("00000041")), 1);
    EXPECT_EQ(shownMember(), QStringLiteral("00000042"));
    EXPECT_EQ(members(QStringLiteral("00000042")), 1);
    EXPECT_EQ(nextMemberNo().toInt(), 43);
}

TEST_P(MemberWindows, TheMemberBoxFindsANumberAsTypedThenABarcode)
{
    const struct {
        const char* typed;
        // "123" must find the member with exactly that number although 00000123 exists too. "555"
        // leads to 00000555, and the box then shows the full number. "0555" matches nothing, so
        // leading zeros are not simply ignored.
        const char* shown;  // member shown and in the box; nullptr: asked to create
    } cases[] = {{"123", "123"}, {"555", "00000555"}, {"0555", nullptr}};
    for (const auto& c : cases) {
        responder.clear();
        // Only the unmatched number uses this answer; No keeps the member from being created.
        responder.answer(dialogs::Answer::No);
        enter(QString::fromLatin1(c.typed));
        if (c.shown) {
            EXPECT_EQ(shownMember(), QString::fromLatin1(c.shown)) << c.typed;
            EXPECT_EQ(box("Text1(0)")->text(), QString::fromLatin1(c.shown)) << c.typed;
            EXPECT_TRUE(window->isMemberShown()) << c.typed;
            EXPECT_TRUE(responder.asked().isEmpty()) << c.typed;
        } else {
            EXPECT_EQ(responder.messageTexts(),
                      QStringList{QStringLiteral("A match was not found\nWould you like to create this member ? ")});
            EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Question);
            EXPECT_FALSE(window->isMemberShown()) << c.typed;
            EXPECT_EQ(box("Text1(0)")->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(members(QString::fromLatin1(c.typed)), 0);
        }
    }
    // The failed lookup came last and left the other boxes as they were: the surname is still that
    // of 00000555, although no member counts as shown.
    EXPECT_EQ(box("Text1(11)")->text(), QStringLiteral("Botha"));
}

// The button refuses as long as a loan has no return date, and it does so without asking for
// confirmation first.
TEST_P(MemberWindows, DeleteIsRefusedWhileStockIsOutAndThenRemovesLoansAndMember)
{
    for (const char* member : {"123", "00000600"}) {  // the second loan's record is gone
        responder.clear();
        enter(QString::fromLatin1(member));
        click("SSCommand1");
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Stock still out for this member")}) << member;
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
        EXPECT_EQ(members(QString::fromLatin1(member)), 1) << member;
    }
    // Gives all loans of this member a return date, which is what lifts the refusal.
    db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = ? WHERE MemberNo = '123'"), {QDateTime(test::Today, QTime(9, 0))});
    enter(QStringLiteral("123"));
    responder.clear();
    responder.answer(dialogs::Answer::Yes);
    click("SSCommand1");
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Are you sure you wish to delete this member")});
    EXPECT_EQ(members(QStringLiteral("123")), 0);
    // The returned loans go together with the member, so none is left pointing to a number that no
    // longer exists.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ISSUES WHERE MemberNo = '123'")), 0);
    EXPECT_FALSE(window->isMemberShown());
}

TEST_P(MemberWindows, ThePopupDeleteIsRefusedWhileStockIsOutAndDoesNothingWithoutAMember)
{
    QAction* remove = window->popupMenu()->findChild<QAction*>(QStringLiteral("mnuDelete"));
    ASSERT_NE(remove, nullptr);
    // No member has been entered yet, so the action must end silently, without even a question.
    remove->trigger();
    EXPECT_TRUE(responder.asked().isEmpty());

    enter(QStringLiteral("123"));
    remove->trigger();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Stock still out for this member")});
    EXPECT_EQ(members(QStringLiteral("123")), 1);

    enter(QStringLiteral("00000555"));
    responder.clear();
    responder.answer(dialogs::Answer::Yes);
    remove->trigger();
    // The popup confirms with a wording of its own, different from that of the delete button.
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Are you sure you want to delete the current record")});
    EXPECT_EQ(members(QStringLiteral("00000555")), 0);
    EXPECT_FALSE(window->isMemberShown());
}

TEST_P(MemberWindows, LeavingTheReasonStampsItAndTheNextSaveStoresIt)
{
    enter(QStringLiteral("00000123"));
    auto* reason = box<QPlainTextEdit>("DefaultReason");
    reason->setPlainText(QStringLiteral("Lost a card\r\n\r\n"));
    // Called directly in place of moving the focus away. It fills in who and when on screen; the
    // table is written only when the next member is entered.
    window->reasonLeft();
    EXPECT_EQ(box("DefaultBy")->text(), QStringLiteral("librarian"));
    enter(QStringLiteral("123"));
    auto stored = db::rows(db, QStringLiteral("SELECT DefaultReason, DefaultBy, DefaultDate FROM MEMBERS WHERE MemberNo = '00000123'"));
    // The line breaks at the end of the typed reason are not stored.
    EXPECT_EQ(stored[0].value(0).toString(), QStringLiteral("Lost a card"));
    EXPECT_EQ(stored[0].value(1).toString(), QStringLiteral("librarian"));
    EXPECT_EQ(db::readDate(stored[0].value(2)), test::Today);

    enter(QStringLiteral("00000123"));
    // A reason of blanks alone counts as none, and the name and date stamped earlier must go with
    // it.
    box<QPlainTextEdit>("DefaultReason")->setPlainText(QStringLiteral("  "));
    window->reasonLeft();
    enter(QStringLiteral("123"));
    stored = db::rows(db, QStringLiteral("SELECT DefaultReason, DefaultBy, DefaultDate FROM MEMBERS WHERE MemberNo = '00000123'"));
    // Accepts null as well as an empty text, since either one means no value here.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stored[0].value(i).isNull() || stored[0].value(i).toString().isEmpty()) << i;
}

TEST_P(MemberWindows, DatesAreReadAsTypedAndAnEmptyDateStoresNoValue)
{
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET ExpiryDate = ? WHERE MemberNo = '00000123'"), {QDate(2027, 1, 31)});
    enter(QStringLiteral("00000123"));
    // Date boxes show dates as the grids do.
    EXPECT_EQ(box("ExpiryDate")->text(), QStringLiteral("31 Jan 2027"));
    EXPECT_NE(qobject_cast<DateBox*>(box("JoinDate")), nullptr);
    // Read as day, month, year: 17/12/1990 is 17 December 1990. The emptied expiry date below must
    // be stored as null, not as some default date.
    box("DateOfBirth")->setText(QStringLiteral("17/12/1990"));
    box("ExpiryDate")->clear();
    box("Addr1")->setText(QStringLiteral("2 Long Street"));
    enter(QStringLiteral("123"));
    EXPECT_TRUE(responder.asked().isEmpty());
    const auto stored = db::rows(db, QStringLiteral("SELECT DateOfBirth, ExpiryDate, Addr1, Surname FROM MEMBERS "
                                                    "WHERE MemberNo = '00000123'"));
    EXPECT_EQ(db::readDate(stored[0].value(0)), QDate(1990, 12, 17));
    EXPECT_TRUE(stored[0].value(1).isNull());
    EXPECT_EQ(stored[0].value(2).toString(), QStringLiteral("2 Long Street"));
    EXPECT_EQ(stored[0].value(3).toString(), QStringLiteral("Zulu"));  // unchanged boxes write nothing
    EXPECT_EQ(box("Addr1")->maxLength(), 30);
}

// Page 3 shows dates and the balance as the grids do, and the reason box of
// page 6 takes no more than its column holds, as the line boxes do.
TEST_P(MemberWindows, BoxesShowDatesAndAmountsAsTheGridsAndHoldWhatTheColumnHolds)
{
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET ExpiryDate = ?, Balance = 0.1234 WHERE MemberNo = '00000123'"),
                {QDate(2027, 9, 30)});
    enter(QStringLiteral("00000123"));
    EXPECT_EQ(box("ExpiryDate")->text(), QStringLiteral("30 Sep 2027"));
    EXPECT_EQ(box("Balance")->text(), QStringLiteral("0.1234"));  // all its decimals: it reads back as itself

    auto* reason = box<QPlainTextEdit>("DefaultReason");
    reason->setFocus();
    // Sends sixty key presses, of which the box keeps the first fifty, so the text fits its column
    // when it is saved.
    QTest::keyClicks(reason, QString(60, u'r'));
    EXPECT_EQ(reason->toPlainText(), QString(50, u'r'));

    enter(QStringLiteral("123"));
    EXPECT_TRUE(responder.asked().isEmpty());
    const auto stored = db::rows(db, QStringLiteral("SELECT ExpiryDate, Balance, DefaultReason FROM MEMBERS "
                                                    "WHERE MemberNo = '00000123'"));
    // Neither the date nor the balance was edited, so going through the boxes must not alter what
    // is stored.
    EXPECT_EQ(db::readDate(stored[0].value(0)), QDate(2027, 9, 30));
    EXPECT_EQ(stored[0].value(1).toDouble(), 0.1234);  // shown rounded, kept whole
    EXPECT_EQ(stored[0].value(2).toString(), QString(50, u'r'));
}

// A date box holding a text that is no date says so once, by its label, and
// shows the date it had; what else was typed is saved with the member, and
// what asked for the save goes on.
TEST_P(MemberWindows, ADateThatIsNoDateIsSaidOnceAndTheRestIsSaved)
{
    const QString refused = DateBox::notADate(QStringLiteral("Date of Birth"), QStringLiteral("31/02/2000"));
    // Three ways of leaving a member, each of which saves it first. Closing comes last, because
    // the other two need an open window.
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"another member", [&] { enter(QStringLiteral("123")); }},
        {"New", [&] { click("SSCommand2"); }},
        {"close", [&] { window->close(); }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        // Puts the three columns back, so that each action has the same changes to save.
        db::execute(db, QStringLiteral("UPDATE MEMBERS SET DateOfBirth = NULL, ExpiryDate = ?, Addr1 = NULL "
                                       "WHERE MemberNo = '00000123'"),
                    {QDate(2026, 1, 31)});
        enter(QStringLiteral("00000123"));
        QCoreApplication::processEvents();  // each action is a click or key of its own
        box("DateOfBirth")->setText(QStringLiteral("31/02/2000"));
        box("ExpiryDate")->setText(QStringLiteral("15/03/2027"));
        box("Addr1")->setText(QStringLiteral("2 Long Street"));
        responder.clear();
        a.action();
        EXPECT_EQ(responder.messageTexts().value(0), refused);
        // The refusal must come first and just once, but other messages may follow it, so the
        // whole list is not compared.
        EXPECT_EQ(responder.messageTexts().count(refused), 1);
        const auto stored = db::rows(db, QStringLiteral("SELECT DateOfBirth, ExpiryDate, Addr1 FROM MEMBERS "
                                                        "WHERE MemberNo = '00000123'"));
        // Only the refused date is held back; the expiry date and the address typed with it are
        // stored.
        EXPECT_TRUE(stored[0].value(0).isNull());
        EXPECT_EQ(db::readDate(stored[0].value(1)), QDate(2027, 3, 15));
        EXPECT_EQ(stored[0].value(2).toString(), QStringLiteral("2 Long Street"));
    }
}

TEST_P(MemberWindows, TheTreeOpensTypesAndCategoriesOnDemand)
{
    auto* tree = box<QTreeView>("TreeView1");
    QAbstractItemModel* nodes = tree->model();
    const QModelIndex root = nodes->index(0, 0);
    EXPECT_EQ(nodes->data(root).toString(), QStringLiteral("All Members"));
    // Opening a node is what fills in its children, so each level has to be opened before its rows
    // can be counted.
    window->openNode(root);
    EXPECT_TRUE(responder.asked().isEmpty());
    ASSERT_EQ(nodes->rowCount(root), 2);
    const QModelIndex adult = nodes->index(0, 0, root);
    const QModelIndex junior = nodes->index(1, 0, root);
    EXPECT_EQ(nodes->data(adult).toString(), QStringLiteral("Adult"));
    window->openNode(adult);
    // Opened a second time on purpose: the row count below shows that the categories are not added
    // twice.
    window->openNode(adult);
    window->openNode(junior);
    ASSERT_EQ(nodes->rowCount(adult), 1);
    ASSERT_EQ(nodes->rowCount(junior), 2);
    EXPECT_EQ(nodes->data(nodes->index(0, 0, adult)).toString(), QStringLiteral("STAFF"));
    const QModelIndex juniorStaff = nodes->index(1, 0, junior);
    EXPECT_EQ(nodes->data(juniorStaff).toString(), QStringLiteral("STAFF"));  // under both types
    window->openNode(juniorStaff);
    ASSERT_EQ(nodes->rowCount(juniorStaff), 1);
    const QModelIndex botha = nodes->index(0, 0, juniorStaff);
    EXPECT_EQ(nodes->data(botha).toString(), QString());  // no first names
    // A member node is the last level. Opening it loads that member into the window instead of
    // adding children.
    window->openNode(botha);
    EXPECT_EQ(shownMember(), QStringLiteral("00000555"));
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(MemberWindows, ADistributionRowGoesToTheNumberInTheMemberBox)
{
    enter(QStringLiteral("123"));
    box("Text1(0)")->setText(QStringLiteral("999"));  // typed, not loaded
    EditableGridModel& rows = window->distribution();
    // The last row of the grid is the empty one for new entries, so setting a cell there begins a
    // new record.
    ASSERT_TRUE(rows.setData(rows.index(rows.rowCount() - 1, 1), QStringLiteral("E-mail")));
    // Leaving the row is what writes it. It is stored under 999, the text in the member box, and
    // not under the loaded member 123.
    ASSERT_TRUE(rows.setCurrentRow(-1));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MEMDISTRIBUTION WHERE MemberNo = '999' AND Channel = 'E-mail'")), 1);
}

TEST_P(MemberWindows, ARefusedSaveIsToldAndKeepsTheEditsOnScreen)
{
    enter(QStringLiteral("123"));
    // Set only after the member is loaded. From here on updates of MEMBERS fail, and entering
    // another number sets off such an update.
    test::refuseStatements(db, test::Statement::Update, QStringLiteral("MEMBERS"));
    box("Text1(11)")->setText(QStringLiteral("Ndlovu-Khumalo"));
    enter(QStringLiteral("00000123"));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("The changes to this member could not be saved\n")));
    EXPECT_TRUE(responder.lastMessage().text.contains(QLatin1String(test::RefusedText)));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(box("Text1(11)")->text(), QStringLiteral("Ndlovu-Khumalo"));
    // After a failed save the window does not move on, as loading 00000123 would overwrite the
    // edits that were not stored.
    EXPECT_EQ(shownMember(), QStringLiteral("123"));
}

TEST_P(MemberWindows, IssuesShowsTheLoansNewestFirstForReadingOnly)
{
    // The details window shows its toolbar buttons on the main window, so one has to exist for the
    // checks below.
    MDIParent main;
    click("SSCommand3");
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Please select a Member")});

    enter(QStringLiteral("123"));
    bool seen = false;
    // The click on SSCommand3 does not return until the details window closes, so the checks are
    // queued beforehand and run inside its event loop. Their last step presses the button that
    // closes it.
    QTimer::singleShot(0, window.get(), [&] {
        auto* details = window->findChild<members::MemberDetails*>();
        ASSERT_NE(details, nullptr);
        seen = true;
        EXPECT_EQ(details->windowTitle(), QStringLiteral("Member Borrowing Details"));
        EXPECT_TRUE(main.isButtonVisible(MDIParent::Preview));
        EXPECT_TRUE(main.isButtonVisible(MDIParent::Print));
        EditableGridModel& loans = details->loans();
        ASSERT_EQ(loans.rowCount(), 2);
        const int accNo = loans.fieldIndex(QStringLiteral("AccNo"));
        const int returned = loans.fieldIndex(QStringLiteral("DateReturned"));
        // The loan issued on 1 December 2026 and still out comes before the one returned in
        // November.
        EXPECT_EQ(loans.data(loans.index(0, accNo)).toString(), QStringLiteral("A2"));
        EXPECT_EQ(loans.data(loans.index(0, returned)).toString(), QString());
        // Dates in the one form of every window, without the time of day.
        const struct {
            int row;
            const char* field;
            const char* shown;
        } dates[] = {{0, "DateIssued", "1 Dec 2026"}, {0, "DateDue", "15 Dec 2026"}, {1, "DateReturned", "10 Nov 2026"}};
        for (const auto& d : dates)
            EXPECT_EQ(loans.data(loans.index(d.row, loans.fieldIndex(QString::fromLatin1(d.field)))).toString(),
                      QString::fromLatin1(d.shown))
                << d.field;
        // Checks both the flag that lets a view start editing and setData itself, which could
        // otherwise still change a value.
        for (int column = 0; column < loans.columnCount(); ++column) {
            EXPECT_FALSE(loans.flags(loans.index(0, column)) & Qt::ItemIsEditable) << column;
            EXPECT_FALSE(loans.setData(loans.index(0, column), QStringLiteral("x"))) << column;
        }
        details->findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    });
    click("SSCommand3");
    // Shows that the queued checks really ran; if the details window had never opened, they would
    // not have run during the click.
    EXPECT_TRUE(seen);

    enter(QStringLiteral("00000600"));  // its one loan's record is gone
    QTimer::singleShot(0, window.get(), [&] {
        auto* details = window->findChild<members::MemberDetails*>();
        ASSERT_NE(details, nullptr);
        // A loan whose stock record is gone is not listed here, although the delete test shows
        // that it still blocks removing the member.
        EXPECT_EQ(details->loans().rowCount(), 0);
        details->findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    });
    click("SSCommand3");
}

TEST_P(MemberWindows, EachOpensByItsNameInsideTheMainWindow)
{
    members::registerMemberWindows();
    MDIParent main;
    main.show();
    // Members comes last, so that it is the active child when the cast below asks for it.
    for (const char* name : {"Bespeaks", "Interests", "Members"}) {
        QWidget* opened = main.openWindow(QString::fromLatin1(name));
        ASSERT_NE(opened, nullptr) << name;
        EXPECT_EQ(opened->windowTitle(), QString::fromLatin1(name));
        EXPECT_EQ(main.activeChild(), opened) << name;
    }
    EXPECT_TRUE(responder.messages().isEmpty());
    auto* members = qobject_cast<Members*>(main.activeChild());
    ASSERT_NE(members, nullptr);
    for (int button : {MDIParent::Filter, MDIParent::Find}) {
        main.clickButton(button);
        EXPECT_TRUE(members->popupMenu()->isVisible()) << button;
        // Hidden again, so the check for the second button cannot pass on the menu the first one
        // opened.
        members->popupMenu()->hide();
    }
}

} // namespace

FOLIVAR_BOTH_ENGINES(MemberWindows);
