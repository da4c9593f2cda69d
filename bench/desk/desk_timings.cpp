/*
 * Runs the real desk window through rounds of work and times six operations in it. TimeDesk sets
 * up the program's values, a fixed clock and temporary settings, then starts the desk. DeskDriver
 * finds controls by name and sends them keys and clicks, while an Operation collects the times of
 * each kind of step. Each round enters a member, issues a copy, returns another, pays the fine and
 * renews a third. At the end the times are printed, with counts of the day's postings to show that
 * the work was really done.
 */
#include "desk_timings.h"

#include "common/timings.h"

#include "loanhall/issues_and_returns.h"
#include "loanhall/loanhall_startup.h"
#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/db/sql.h"
#include "platform/settings/settings_store.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace folivar::bench {

namespace {

// Gathers the times of one kind of step over all rounds, to be printed together at the end.
class Operation {
public:
    explicit Operation(const char* name) : name_(name) {}

    // Times `act` and what it left for the event loop, the repaint among it.
    void time(const std::function<void()>& act)
    {
        QElapsedTimer timer;
        timer.start();
        act();
        // Delivers what the action posted, then lets the event loop handle what is pending. Both
        // stand inside the timing, so deferred work counts as part of the operation.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ms_.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Judged by the desk's aims: p95 within 20 ms, none over 100 ms.
    void print(const char* mode) const
    {
        // Pads the mode to six characters so that the lines of different modes align. The byte
        // array is named because printTimings gets a pointer into it.
        const QByteArray what = QStringLiteral("%1 %2").arg(QLatin1String(mode), -6).arg(QLatin1String(name_)).toUtf8();
        printTimings(what.constData(), ms_, 20, 100);
    }

private:
    const char* name_;
    std::vector<double> ms_;
};

// Drives the controls of one window by their names.
class DeskDriver {
public:
    explicit DeskDriver(QWidget* window) : window_(window) {}

    // A scanner acting as a keyboard: the characters, then Enter.
    void wedge(const char* box, const QString& text)
    {
        QLineEdit* edit = find<QLineEdit>(box);
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(const char* button)
    {
        auto* b = find<QPushButton>(button);
        // A disabled button would ignore the click without a sign, and the run would record the
        // time of doing nothing.
        if (!b->isEnabled())
            throw std::runtime_error(std::string(button) + " is not armed");
        QTest::mouseClick(b, Qt::LeftButton);
    }

private:
    template <class T> T* find(const char* name)
    {
        // Searches nested children too. A missing name throws here, before a null pointer could be
        // used.
        T* child = window_->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            throw std::runtime_error(window_->objectName().toStdString() + " has no " + name);
        return child;
    }
    QWidget* window_;
};

// The open window of that name.
QWidget* openWindow(const char* name)
{
    // Hidden windows of the same name are passed over, as a closed one can still be in the list.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    throw std::runtime_error(std::string(name) + " did not open");
}

} // namespace

void TimeDesk(const char* mode, const QString& commandLine, const QString& workingFolder, const DeskWork& work)
{
    // Declared first, so destroyed last, after the desk and the other objects below.
    ProgramScope values;
    ProgramSearch search;
    dialogs::ScriptedResponder boxes;
    FixedClock fixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    setClock(&fixed);
    // The settings file lives in a folder that is removed when this object goes, so runs do not
    // share settings.
    QTemporaryDir settings;
    g().settings = std::make_shared<SettingsStore>(settings.filePath(QStringLiteral("Folivar.ini")));
    loanhall::LoanhallStartup startup;
    startup.endProgram = [] {};
    if (!startup.run(commandLine, workingFolder))
        throw std::runtime_error("the desk did not start: " + boxes.lastMessage().text.toStdString());
    g().gShowIssues = true;
    startup.desk()->show();
    QCoreApplication::processEvents();
    DeskDriver desk(startup.desk());

    Operation member("member entry"), scan("item scan to armed"), issue("issue"), giveBack("return (2 postings)"),
        receipt("fine receipt"), renew("renew");
    // One round for each overdue copy. freeCopies and renewedCopies are read with the same index
    // and must be at least as long; the member lists wrap round, so with 25 busy members round 25
    // starts again at the first.
    const int n = int(work.overdueCopies.size());
    for (int i = 0; i < n; ++i) {
        // Each step a second later: a loan row is unique to the second.
        fixed.advance(1);
        desk.click("NextButton");
        member.time([&] { desk.wedge("MemberNumber", work.busyMembers[i % work.busyMembers.size()]); });

        fixed.advance(1);
        desk.click("NextButton");
        desk.wedge("MemberNumber", work.borrowers[i % work.borrowers.size()]);
        // The scan is timed until the desk has settled; the click on IssueButton after it throws
        // if the scan did not arm the button.
        scan.time([&] { desk.wedge("AccNumber", work.freeCopies[i]); });
        issue.time([&] { desk.click("IssueButton"); });

        fixed.advance(1);
        desk.click("NextButton");
        // The return starts from the copy's number, typed into the same box that takes member
        // numbers.
        desk.wedge("MemberNumber", work.overdueCopies[i]);
        giveBack.time([&] { desk.click("ReturnButton"); });
        // The borrower pays the fine the return charged.
        desk.click("FinesButton");
        QWidget* finesWindow = openWindow("IssuesAndReturnsFines");
        DeskDriver fines(finesWindow);
        fines.click("PayAllButton(0)");
        receipt.time([&] { fines.click("ReceiptButton"); });
        finesWindow->close();
        // processEvents() does not handle deferred deletes, so they are sent by type, lest closed
        // windows pile up over the rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        fixed.advance(1);
        desk.click("NextButton");
        desk.wedge("MemberNumber", work.renewedCopies[i]);
        renew.time([&] { desk.click("ReNewButton"); });
        boxes.clear();
    }
    for (const Operation* op : {&member, &scan, &issue, &giveBack, &receipt, &renew})
        op->print(mode);
    // Each return and each renewal of an overdue loan posts a fine and a fee;
    // each receipt a payment.
    const auto postedToday = [](const char* type) {
        // Counting from midnight of the desk's day leaves out the busy members' prepared postings,
        // which end in July 2025.
        return db::scalar(g().gDB, QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = ? AND DocDate >= ?"),
                          {QString::fromLatin1(type), QDateTime(QDate(2026, 12, 17), QTime(0, 0))})
            .toLongLong();
    };
    // With 50 rounds this expects 100 "FINES", 100 "LEND" and 50 "CASH". A difference shows only
    // in the output; it does not stop the run.
    std::printf("%-6s desk postings: %lld \"FINES\", %lld \"LEND\" (expected %d each), %lld \"CASH\" (expected %d)\n",
                mode, postedToday("FINES"), postedToday("LEND"), 2 * n, postedToday("CASH"), n);
    std::fflush(stdout);
    // The fixed clock is a local of this function, so it is taken out of use before it goes.
    setClock(nullptr);
}

} // namespace folivar::bench
