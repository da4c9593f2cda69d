#include "desk_timings.h"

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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace folivar::bench {

namespace {

class Operation {
public:
    explicit Operation(const char* name) : name_(name) {}

    // Times `act` and what it left for the event loop, the repaint among it.
    void time(const std::function<void()>& act)
    {
        QElapsedTimer timer;
        timer.start();
        act();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ms_.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    void print(const char* mode, double aim) const
    {
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double p) {
            return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size() - 1) + 0.5))];
        };
        std::printf("%-6s %-22s n=%4zu  p50 %7.1f ms  p95 %7.1f ms  max %7.1f ms  aim %3.0f ms %s\n", mode, name_,
                    sorted.size(), at(0.5), at(0.95), sorted.empty() ? 0.0 : sorted.back(), aim,
                    at(0.95) <= aim ? "met" : "MISSED");
    }

private:
    const char* name_;
    std::vector<double> ms_;
};

class DeskDriver {
public:
    explicit DeskDriver(loanhall::IssuesandReturns* desk) : desk_(desk) {}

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
        if (!b->isEnabled())
            throw std::runtime_error(std::string(button) + " is not armed");
        QTest::mouseClick(b, Qt::LeftButton);
    }

private:
    template <class T> T* find(const char* name)
    {
        T* child = desk_->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            throw std::runtime_error(std::string("the desk has no ") + name);
        return child;
    }
    loanhall::IssuesandReturns* desk_;
};

} // namespace

void TimeDesk(const char* mode, const QString& commandLine, const QString& workingFolder, const DeskWork& work)
{
    ProgramScope values;
    ProgramSearch search;
    dialogs::ScriptedResponder boxes;
    FixedClock fixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    setClock(&fixed);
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
    const double aim = commandLine.isEmpty() ? 100 : 250;

    Operation member("member entry"), scan("item scan to armed"), issue("issue"), giveBack("return (2 postings)"),
        renew("renew");
    const int n = int(work.overdueCopies.size());
    for (int i = 0; i < n; ++i) {
        // Each step a second later: a loan row is unique to the second.
        fixed.advance(1);
        desk.click("NextButton");
        member.time([&] { desk.wedge("MemberNumber", work.busyMembers[i % work.busyMembers.size()]); });

        fixed.advance(1);
        desk.click("NextButton");
        desk.wedge("MemberNumber", work.borrowers[i % work.borrowers.size()]);
        scan.time([&] { desk.wedge("AccNumber", work.freeCopies[i]); });
        issue.time([&] { desk.click("IssueButton"); });

        fixed.advance(1);
        desk.click("NextButton");
        desk.wedge("MemberNumber", work.overdueCopies[i]);
        giveBack.time([&] { desk.click("ReturnButton"); });

        fixed.advance(1);
        desk.click("NextButton");
        desk.wedge("MemberNumber", work.renewedCopies[i]);
        renew.time([&] { desk.click("ReNewButton"); });
        boxes.clear();
    }
    for (const Operation* op : {&member, &scan, &issue, &giveBack, &renew})
        op->print(mode, aim);
    // Each return and each renewal of an overdue loan posts a fine and a fee.
    std::printf("%-6s desk postings: %lld \"FINES\", %lld \"LEND\" (expected %d each)\n", mode,
                db::scalar(g().gDB, QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'FINES' AND DocDate >= ?"),
                           {QDateTime(QDate(2026, 12, 17), QTime(9, 0))})
                    .toLongLong(),
                db::scalar(g().gDB, QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'LEND'")).toLongLong(),
                2 * n);
    std::fflush(stdout);
    setClock(nullptr);
}

} // namespace folivar::bench
