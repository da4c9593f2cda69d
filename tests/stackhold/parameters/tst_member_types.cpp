/*
 * Checks the member types grid and the promotion of members against the database. The tests put
 * types and members in by SQL, then edit through the grid's model, delete rows or press the
 * promote button, and read the tables back. An edit is normalised before it is stored, a deletion
 * depends on the members and privileges of the type, and a promotion moves members to the type
 * named in the Promote field of their own. Answers to the questions are queued on the responder
 * before the action that asks them.
 */
#include "parameter_window_test.h"

#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "stackhold/parameters/member_promotion.h"
#include "stackhold/parameters/member_types_window.h"
#include "support/refuse_statements.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace folivar;

namespace {

class MemberTypes : public test::ParameterWindowTest {
protected:
    void SetUp() override
    {
        ParameterWindowTest::SetUp();
        // With no types left, row 0 of the grid is the type a test adds, or the blank row for a
        // new entry if it adds none.
        db::execute(db, QStringLiteral("DELETE FROM TYPEMEMBERS"));
    }

    void addType(const QString& type, const QString& description, const QString& promote)
    {
        db::execute(db, QStringLiteral("INSERT INTO TYPEMEMBERS (MemberType, Description, Promote) VALUES (?, ?, ?)"),
                    {type, description, promote});
    }
    // Members numbered from `first`, one per type given (an empty type: none).
    void addMembers(int first, const QStringList& types)
    {
        for (const QString& type : types)
            db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, MemberType) VALUES (?, ?)"),
                        {QStringLiteral("%1").arg(first++, 8, 10, QLatin1Char('0')),
                         type.isEmpty() ? QVariant() : QVariant(type)});
    }
    // Gives the types in the order of the member numbers. A member without a type appears as "-",
    // which keeps the places of the others and tells a missing type from an empty one.
    QStringList memberTypes()
    {
        QStringList types;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT MemberType FROM MEMBERS ORDER BY MemberNo")))
            types.append(r.value(0).isNull() ? QStringLiteral("-") : r.value(0).toString());
        return types;
    }
    // A stored cell of a type as text: Yes/No, an ISO date, "<none>" for no value.
    QString stored(const QString& type, const QString& field)
    {
        const QVariant v = db::scalar(db, QStringLiteral("SELECT %1 FROM TYPEMEMBERS WHERE MemberType = ?").arg(field), {type});
        if (v.isNull())
            return QStringLiteral("<none>");
        // Converting by field gives one expected text for both engines, however each of them hands
        // back a yes/no value or a date.
        if (field == QLatin1String("Renew"))
            return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        if (field == QLatin1String("NoIssueAfter"))
            return db::readDate(v).toString(Qt::ISODate);
        // Turning the amount into a number drops its trailing zeros: 12.50 reads as 12.5 and a
        // zero amount as 0.
        if (field == QLatin1String("Subs"))
            return QString::number(Money::fromVariant(v).toDouble());
        return v.toString();
    }
    int count(const QString& sql) { return db::scalar(db, sql).toInt(); }
    QPushButton* button(shell::GridWindow& window, const char* name)
    {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

} // namespace

TEST_P(MemberTypes, ANewRowIsStoredWithTheDefaults)
{
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Maintain Member Types"));
    EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\MemberTypes.rpt"));
    EditableGridModel& model = window->model();
    // Only the type and its description are typed. The values checked below for the other columns
    // are the defaults the window adds when it stores the row.
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("X")));
    ASSERT_TRUE(model.setData(model.index(0, 2), QStringLiteral("Visitor")));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("Description")), QStringLiteral("Visitor"));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("Subs")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("SubsCycle")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("Renew")), QStringLiteral("No"));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("NoIssueAfter")), QStringLiteral("<none>"));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("Promote")), QStringLiteral("XX"));
    EXPECT_EQ(stored(QStringLiteral("X"), QStringLiteral("Quota")), QStringLiteral("0"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(MemberTypes, EachStoredEditIsNormalised)
{
    addType(QStringLiteral("A"), QStringLiteral("Adult"), QStringLiteral("A"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    EditableGridModel& model = window->model();
    struct Case {
        int column;
        const char* typed;
        const char* field;
        const char* stored;
        const char* refusal;  // the box shown, when the edit is refused
    };
    // The cases run in order on the same row, so a refused edit is compared with what an earlier
    // case left: Subs is still 12.5 after the two amounts that are too large, and SubsCycle still
    // 1 after "six". Zero and nothing differ for SubsCycle: a typed 0 is stored as 12, an emptied
    // cell as 1. An emptied NoIssueAfter becomes no value at all, while an emptied Promote becomes
    // XX.
    const Case cases[] = {
        {3, "12.50", "Subs", "12.5", nullptr},
        {3, "922337203685479", "Subs", "12.5", "The amount 922337203685479 is too large."},
        {3, "-922337203685477.5808", "Subs", "12.5", "The amount -922337203685477.5808 is too large."},
        {4, "0", "SubsCycle", "12", nullptr},
        {4, "6", "SubsCycle", "6", nullptr},
        {4, "", "SubsCycle", "1", nullptr},
        {4, "six", "SubsCycle", "1", "The value six does not fit the column (Months)"},
        {5, "yes", "Renew", "Yes", nullptr},
        {5, "N", "Renew", "No", nullptr},
        {5, "y", "Renew", "Yes", nullptr},
        {5, "x", "Renew", "Yes", ""},
        {6, "2026-12-31", "NoIssueAfter", "2026-12-31", nullptr},
        {6, "", "NoIssueAfter", "<none>", nullptr},
        {7, "", "Promote", "XX", nullptr},
        {8, "5", "Quota", "5", nullptr},
        {8, "5 books", "Quota", "5", "The value 5 books does not fit the column Quota"},
        {8, "", "Quota", "0", nullptr},
        {3, "", "Subs", "0", nullptr},
    };
    for (const Case& c : cases) {
        responder.clear();
        const bool taken = model.setData(model.index(0, c.column), QString::fromLatin1(c.typed));
        const QString what = QStringLiteral("%1 typed \"%2\"").arg(QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        // The refusal has three states: null means the edit is taken, an empty text that it is
        // refused without a message, as x is for Renew, and any other text is the message expected
        // with the refusal.
        EXPECT_EQ(taken, c.refusal == nullptr) << what.toStdString();
        EXPECT_EQ(stored(QStringLiteral("A"), QString::fromLatin1(c.field)), QString::fromLatin1(c.stored)) << what.toStdString();
        const QStringList shown = responder.messageTexts();
        if (c.refusal && *c.refusal)
            EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.refusal)}) << what.toStdString();
        else
            EXPECT_TRUE(shown.isEmpty()) << what.toStdString();
    }
}

TEST_P(MemberTypes, ATooLargeAmountIsToldOnceAndTheCellKeepsItsAmount)
{
    addType(QStringLiteral("A"), QStringLiteral("Adult"), QStringLiteral("A"));
    const QString before = stored(QStringLiteral("A"), QStringLiteral("Subs"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    window->show();
    QTableView* grid = window->grid();
    const QModelIndex subs = window->model().index(0, 3);
    const QString shown = subs.data().toString();
    grid->setCurrentIndex(subs);
    grid->edit(subs);
    // The view deletes the editor by itself. A QPointer turns null at that moment, so the test can
    // wait for it without holding a dangling pointer.
    QPointer<QLineEdit> typed = qobject_cast<QLineEdit*>(grid->indexWidget(subs));
    ASSERT_NE(typed, nullptr);
    typed->setText(QStringLiteral("922337203685479"));
    // What the editor does when the typing is accepted.
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(subs);
    // Committing comes first, while the editor still holds the text; closing follows whether or
    // not the model took the value.
    emit delegate->commitData(typed);
    emit delegate->closeEditor(typed, QAbstractItemDelegate::NoHint);
    // The list must hold exactly one message: a second commit while the editor closes would tell
    // the user twice.
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("The amount 922337203685479 is too large.")});
    // The editor stays closed on the amount the cell held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed.isNull(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->indexWidget(subs), nullptr);
    EXPECT_EQ(subs.data().toString(), shown);
    EXPECT_EQ(stored(QStringLiteral("A"), QStringLiteral("Subs")), before);
}

TEST_P(MemberTypes, PromotionMovesMembersOnceAndOnlyToTypesThatExist)
{
    addType(QStringLiteral("A"), QStringLiteral("Adult"), QStringLiteral("B"));
    addType(QStringLiteral("B"), QStringLiteral("Senior"), QStringLiteral("C"));
    addType(QStringLiteral("C"), QStringLiteral("Veteran"), QStringLiteral("C"));
    addType(QStringLiteral("D"), QStringLiteral("Day"), QStringLiteral("XX"));
    addType(QStringLiteral("E"), QStringLiteral("Exchange"), QString());
    // Each member moves one step only: A and a become B, and the member who was B before becomes
    // C, but nobody goes from A to C in one run. The small a shows that case does not matter. C
    // names itself and stays. D names XX, which has no row, and E names nothing, so both keep
    // their type and are counted.
    addMembers(1, {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                   QStringLiteral("E"), QStringLiteral("Z"), QString()});
    const parameters::Promotion done = parameters::PromoteMembers(db);
    EXPECT_EQ(memberTypes(), (QStringList{QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("C"),
                                          QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("Z"), QStringLiteral("-")}));
    // Only the members whose type names a missing type count as kept back:
    // a type of no row, or no type at all, is not promoted anyway.
    EXPECT_EQ(done.keptBack, 2);
    EXPECT_EQ(done.keptTypes, (QStringList{QStringLiteral("D"), QStringLiteral("E")}));
}

TEST_P(MemberTypes, PromoteSaysHowManyMembersKeptTheirTypeAndWhy)
{
    // The number counts members, whereas the list names each type once: two members of D and one
    // of E give "3 members" and "D, E". A single member gets the singular wording.
    const struct {
        QStringList members;
        const char* said;
    } cases[] = {
        {{QStringLiteral("J")}, "Complete"},
        {{QStringLiteral("J"), QStringLiteral("D")},
         "Complete\r\r1 member kept its type, because the type that Promote names for D does not exist."},
        {{QStringLiteral("D"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("J")},
         "Complete\r\r3 members kept their type, because the type that Promote names for D, E does not exist."},
    };
    addType(QStringLiteral("J"), QStringLiteral("Junior"), QStringLiteral("A"));
    addType(QStringLiteral("A"), QStringLiteral("Adult"), QStringLiteral("A"));
    addType(QStringLiteral("D"), QStringLiteral("Day"), QStringLiteral("XX"));
    addType(QStringLiteral("E"), QStringLiteral("Exchange"), QString());
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    for (const auto& c : cases) {
        // The promotion before has turned J into A, so the members are put in anew for each case.
        db::execute(db, QStringLiteral("DELETE FROM MEMBERS"));
        addMembers(1, c.members);
        responder.clear();
        // One Ok for each of the two questions that come before the promotion runs.
        responder.answer(dialogs::Answer::Ok).answer(dialogs::Answer::Ok);
        button(*window, "SSCommand1")->click();
        EXPECT_EQ(responder.lastMessage().text, QString::fromLatin1(c.said));
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
    }
}

TEST_P(MemberTypes, PromoteAsksTwiceAndReportsCompletion)
{
    addType(QStringLiteral("J"), QStringLiteral("Junior"), QStringLiteral("A"));
    addType(QStringLiteral("A"), QStringLiteral("Adult"), QStringLiteral("A"));
    addMembers(1, {QStringLiteral("J")});
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    QPushButton* promote = button(*window, "SSCommand1");
    ASSERT_NE(promote, nullptr);
    EXPECT_EQ(promote->text(), QStringLiteral("&Promote"));
    EXPECT_EQ(promote->toolTip(), QStringLiteral("Change all Member Types to the Promote Symbol"));
    ASSERT_NE(button(*window, "SSCommand2"), nullptr);
    EXPECT_EQ(button(*window, "SSCommand2")->text(), QStringLiteral("&Fees"));
    EXPECT_FALSE(button(*window, "SSCommand2")->isEnabled());

    responder.answer(dialogs::Answer::Cancel);
    promote->click();
    responder.answer(dialogs::Answer::Ok).answer(dialogs::Answer::Cancel);
    promote->click();
    EXPECT_EQ(memberTypes(), QStringList{QStringLiteral("J")});
    const QList<dialogs::Message> asked = responder.messages();
    // The first click stops at the first question and the second click at the second, which makes
    // 1 + 2 = 3 messages. The entry at index 2 is therefore the second question.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].text, QStringLiteral("Promote all Members"));
    EXPECT_EQ(asked[2].text, QStringLiteral("Are you sure.  This cannot be reversed"));
    for (const dialogs::Message& m : asked) {
        EXPECT_EQ(m.buttons, dialogs::Buttons::OkCancel);
        EXPECT_EQ(m.icon, dialogs::Icon::Exclamation);
    }

    responder.clear();
    responder.answer(dialogs::Answer::Ok).answer(dialogs::Answer::Ok);
    promote->click();
    EXPECT_EQ(memberTypes(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Complete"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
}

TEST_P(MemberTypes, ATypeMembersCarryIsKeptAndAnotherGoesWithItsPrivileges)
{
    addType(QStringLiteral("A"), QStringLiteral("Adult"), QStringLiteral("A"));
    addType(QStringLiteral("V"), QStringLiteral("Visitor"), QStringLiteral("V"));
    // The member with the small a counts for type A as well, hence the 3 in the refusal below.
    addMembers(1, {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("A")});
    // Each pair splits at the blank into member type and publication type. V has two of the three
    // privileges, so deleting it has to leave one.
    for (const char* pair : {"A BK", "V BK", "V AV"}) {
        const QStringList keys = QString::fromLatin1(pair).split(u' ');
        db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType) VALUES (?, ?)"), {keys[0], keys[1]});
    }
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    EditableGridModel& model = window->model();

    EXPECT_FALSE(model.deleteRow(model.findFirst({{QStringLiteral("MemberType"), QStringLiteral("A")}})));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("You still have 3 Adult in the database"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);

    // Two answers for two attempts on the same row: No leaves the row and its privileges alone, so
    // the index found below is still valid when the second attempt gets its Yes.
    responder.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    const int visitor = model.findFirst({{QStringLiteral("MemberType"), QStringLiteral("V")}});
    EXPECT_FALSE(model.deleteRow(visitor));
    EXPECT_EQ(responder.lastMessage().text,
              QStringLiteral("Are you sure you want to delete this member type and all their associated privileges ?"));
    EXPECT_EQ(responder.lastMessage().buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS")), 3);
    EXPECT_TRUE(model.deleteRow(visitor));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEMEMBERS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS")), 1);
    EXPECT_EQ(model.dataRowCount(), 1);
}

TEST_P(MemberTypes, AFailedDeleteOfTheTypeKeepsItsPrivileges)
{
    addType(QStringLiteral("V"), QStringLiteral("Visitor"), QStringLiteral("V"));
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType) VALUES ('V', 'BK')"));
    // Only the deletion of the type is refused; one from PRIVS could succeed by itself. The
    // privilege found afterwards proves that both go together or not at all.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("TYPEMEMBERS"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintMemberType());
    responder.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(window->model().deleteRow(0));
    EXPECT_TRUE(responder.lastMessage().text.contains(QStringLiteral("refused by test")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEMEMBERS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS")), 1);
    // The grid has to keep the row as well, so that it goes on showing what the table holds.
    EXPECT_EQ(window->model().dataRowCount(), 1);
}

FOLIVAR_BOTH_ENGINES(MemberTypes);
