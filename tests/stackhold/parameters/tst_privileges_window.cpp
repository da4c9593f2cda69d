/*
 * Tests the privileges window together with CompletePrivileges, which gives PRIVS one row for each
 * pair of member type and publication type. SetUp empties PRIVS and sets known defaults; opening
 * the window then completes the table, loads it and reports its progress to the status display.
 * The tests compare what the model shows with what SQL finds in the table, also after edits,
 * filters, concurrent completion and a refused insert.
 */
#include "parameter_window_test.h"

#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "shared/status_label.h"
#include "stackhold/parameters/loan_privileges.h"
#include "stackhold/parameters/privileges_window.h"
#include "support/refuse_statements.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <thread>

using namespace folivar;

namespace {

// The status label's texts, in the order they were written.
class StatusRecorder : public StatusDisplay {
public:
    QStringList texts;
    void showStatus(const QString& text, int colour) override
    {
        texts.append(text);
        colour_ = colour;
    }
    // On an empty list the index is -1, for which value() returns an empty string where at() would
    // assert.
    QString statusText() const override { return texts.value(texts.size() - 1); }
    int statusColour() const override { return colour_; }

private:
    int colour_ = 0;
};

// A new library has 4 member types (A Adult, J Junior, S Student, STF Staff)
// and 6 publication types (01 … 06) and no privileges.
class Privileges : public test::ParameterWindowTest {
protected:
    StatusRecorder status;

    void SetUp() override
    {
        // The base class must go first, as the statements below already use the database.
        ParameterWindowTest::SetUp();
        setStatusDisplay(&status);
        db::execute(db, QStringLiteral("DELETE FROM PRIVS"));
        // The five defaults all differ, so a value copied into the wrong column is noticed.
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET Items = 3, Days = 14, DaysGrace = 2, Fine = ?, DaysPerFine = 7"),
                    {QVariant::fromValue(Money::fromDouble(0.5))});
        // Each publication type's lending fee is its number.
        db::execute(db, QStringLiteral("UPDATE TYPEPUBS SET LendingFee = CAST(PubType AS INTEGER)"));
    }
    // The recorder is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { setStatusDisplay(nullptr); }

    std::unique_ptr<parameters::MaintPrivileges> open()
    {
        return std::make_unique<parameters::MaintPrivileges>();
    }
    static QAction* entry(parameters::MaintPrivileges& window, const QString& name)
    {
        // Menu entries are found by object name, with an index counted from 0, as in
        // "MnuMember(1)" for Junior. The result is null when no such entry exists.
        return window.findChild<QAction*>(name);
    }
    int count(const QString& sql) { return db::scalar(db, sql).toInt(); }
};

} // namespace

TEST_P(Privileges, TheFirstOpeningGivesEveryPairTheDefaultRules)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Maintain privileges"));
    // Comparing the whole list fixes the order of the stages and rules out further texts between
    // them.
    EXPECT_EQ(status.texts, (QStringList{QStringLiteral("Loading Member Types"), QStringLiteral("Loading Publications"),
                                         QStringLiteral("Checking Privileges - Please be patient"),
                                         QStringLiteral("Loading Privileges")}));
    EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\Privileges.rpt"));
    ASSERT_EQ(window->model().dataRowCount(), 24);
    QStringList members = test::shownColumn(*window, 1);
    // removeDuplicates keeps the first occurrence of each name, which leaves the order of the
    // groups. They follow the codes A, J, S, STF, so Student comes before Staff.
    members.removeDuplicates();
    EXPECT_EQ(members, (QStringList{QStringLiteral("Adult"), QStringLiteral("Junior"), QStringLiteral("Student"),
                                    QStringLiteral("Staff")}));
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT * FROM PRIVS"))) {
        const QString pair = r.value(QStringLiteral("MemberType")).toString() + u'/' + r.value(QStringLiteral("PubType")).toString();
        EXPECT_EQ(r.value(QStringLiteral("Items")).toInt(), 3) << pair.toStdString();
        EXPECT_EQ(r.value(QStringLiteral("Days")).toInt(), 14) << pair.toStdString();
        EXPECT_EQ(r.value(QStringLiteral("DaysGrace")).toInt(), 2) << pair.toStdString();
        EXPECT_EQ(Money::fromVariant(r.value(QStringLiteral("Fine"))), Money::fromDouble(0.5)) << pair.toStdString();
        EXPECT_EQ(r.value(QStringLiteral("DaysPerFine")).toInt(), 7) << pair.toStdString();
        EXPECT_EQ(r.value(QStringLiteral("LendingFee")).toDouble(), r.value(QStringLiteral("PubType")).toDouble())
            << pair.toStdString();
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(Privileges, ChangedRulesSurviveReopeningAndOrphansStayUnseen)
{
    // A row whose member type was deleted.
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Days) VALUES ('GON', '01', 99)"));
    {
        // This window is destroyed at the end of the block, so the second one can show the change
        // only by reading it from the database.
        auto window = open();
        EditableGridModel& model = window->model();
        EXPECT_EQ(model.dataRowCount(), 24);
        const int row = model.findFirst({{QStringLiteral("MemberType"), QStringLiteral("J")}, {QStringLiteral("PubType"), QStringLiteral("03")}});
        ASSERT_GE(row, 0);
        // Column 4 is Days.
        EXPECT_TRUE(model.setData(model.index(row, 4), QStringLiteral("21")));
    }
    auto window = open();
    EditableGridModel& model = window->model();
    EXPECT_EQ(model.dataRowCount(), 24);
    EXPECT_EQ(count(QStringLiteral("SELECT Days FROM PRIVS WHERE MemberType = 'J' AND PubType = '03'")), 21);
    // Exactly one row has 21 days, so the edit did not spill over to other pairs of the same
    // member or publication type.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS WHERE Days = 21")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Days FROM PRIVS WHERE MemberType = 'GON'")), 99);
    EXPECT_EQ(model.findFirst({{QStringLiteral("MemberType"), QStringLiteral("GON")}}), -1);
}

TEST_P(Privileges, FiltersAndHeaderSortsWorkTogether)
{
    // Opening the window would add the pairs too, but the UPDATE below needs Junior's rows before
    // that.
    parameters::CompletePrivileges(db);
    // Junior's fines fall as the publication type rises.
    db::execute(db, QStringLiteral("UPDATE PRIVS SET Fine = 10 - CAST(PubType AS INTEGER) WHERE MemberType = 'J'"));
    auto window = open();
    window->show();
    QAction* selectAll = entry(*window, QStringLiteral("MnuItem(0)"));
    ASSERT_NE(selectAll, nullptr);
    // Select all is enabled only while a filter is active.
    EXPECT_FALSE(selectAll->isEnabled());
    QAction* junior = entry(*window, QStringLiteral("MnuMember(1)"));
    ASSERT_NE(junior, nullptr);
    EXPECT_EQ(junior->text(), QStringLiteral("Junior"));
    EXPECT_EQ(junior->data().toString(), QStringLiteral("J"));
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("MnuPub"))->actions().size(), 6);

    junior->trigger();
    EXPECT_TRUE(selectAll->isEnabled());
    test::clickHeader(*window, 6);  // "Fine"
    // Six rows, all Junior: the sort has kept the filter.
    EXPECT_EQ(test::shownColumn(*window, 1), QStringList(6, QStringLiteral("Junior")));
    EXPECT_EQ(test::shownColumn(*window, 2).first(), QStringLiteral("Electronic resources"));
    EXPECT_EQ(test::shownColumn(*window, 2).last(), QStringLiteral("Books"));

    selectAll->trigger();
    EXPECT_FALSE(selectAll->isEnabled());
    EXPECT_EQ(window->model().dataRowCount(), 24);
    EXPECT_EQ(test::shownColumn(*window, 1).first(), QStringLiteral("Adult"));
    // The sort by fine is dropped along with the filter. Had it stayed, Junior's fines of 4 to 9
    // would come after the 0.50 of the others and Junior would be last.
    EXPECT_EQ(test::shownColumn(*window, 1).last(), QStringLiteral("Staff"));
    test::clickHeader(*window, 1);  // by the member type's description: Staff before Student
    QStringList members = test::shownColumn(*window, 1);
    members.removeDuplicates();
    EXPECT_EQ(members, (QStringList{QStringLiteral("Adult"), QStringLiteral("Junior"), QStringLiteral("Staff"),
                                    QStringLiteral("Student")}));

    entry(*window, QStringLiteral("MnuPub(1)"))->trigger();  // Serials
    EXPECT_EQ(test::shownColumn(*window, 2), QStringList(4, QStringLiteral("Serials")));
    test::clickHeader(*window, 2);
    EXPECT_EQ(test::shownColumn(*window, 2), QStringList(4, QStringLiteral("Serials")));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(Privileges, ThePairsCannotBeTypedAddedOrDeleted)
{
    auto window = open();
    EditableGridModel& model = window->model();
    EXPECT_EQ(model.rowCount(), model.dataRowCount());  // no row for adding
    for (int column : {1, 2}) {
        EXPECT_FALSE(model.flags(model.index(0, column)) & Qt::ItemIsEditable) << column;
        // Writes past the read-only flag on purpose. These columns show descriptions from
        // TYPEMEMBERS and TYPEPUBS, so a write that got through would rename the type itself.
        model.setData(model.index(0, column), QStringLiteral("Changed"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEMEMBERS WHERE Description = 'Changed'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE Description = 'Changed'")), 0);
    EXPECT_FALSE(model.deleteRow(0));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS")), 24);
}

TEST_P(Privileges, TwoWorkstationsCompletingAtOnceInsertEachPairOnce)
{
    // Each thread writes only its own element and the test reads them after both joins, so no lock
    // is needed.
    QString failures[2];
    auto complete = [&](int who) {
        // An exception leaving a thread's function would end the whole program, so the error is
        // kept as text and checked on the main thread.
        try {
            // Qt allows a database connection to be used only in the thread that created it, so
            // each thread opens its own.
            const db::Database own = fixture.connectAgain();
            parameters::CompletePrivileges(own);
        } catch (const db::DbError& e) {
            failures[who] = e.text();
        }
    };
    std::thread first(complete, 0), second(complete, 1);
    first.join();
    second.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();
    // If both threads had inserted the full set, there would be 48 rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS")), 24);
}

TEST_P(Privileges, AFailedCompletionIsToldAndTheWindowStillOpens)
{
    // Refuses inserts into PRIVS only while the window opens, so completion fails but reading the
    // tables still works.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("PRIVS"));
    auto window = open();
    test::allowStatements(db, test::Statement::Insert, QStringLiteral("PRIVS"));
    ASSERT_EQ(responder.messages().size(), 1);
    const dialogs::Message box = responder.lastMessage();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
    EXPECT_TRUE(box.text.contains(QString::fromLatin1(test::RefusedText)));
    EXPECT_EQ(box.icon, dialogs::Icon::Critical);
    // SetUp emptied the table and the inserts were refused, so there is nothing to show. The last
    // status text proves that loading still went on after the error.
    EXPECT_EQ(window->model().dataRowCount(), 0);
    EXPECT_EQ(StatusText(), QStringLiteral("Loading Privileges"));
    // The menus were built before the failure.
    EXPECT_NE(entry(*window, QStringLiteral("MnuMember(3)")), nullptr);
}

FOLIVAR_BOTH_ENGINES(Privileges);
