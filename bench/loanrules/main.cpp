// bench_loanrules: the time of one due-date and one days-overdue calculation
// on a calendar of 2023 and 2024 with the weekends closed and 200 holidays.
//
//   bench_loanrules [--calls N] [--seed S]
//
// Each calculation runs N times (20,000 unless given) on random issue times
// and loan days, and on due dates and returns spread over the two years (the
// longest span the calendar is counted over); it prints the median, p95, p99
// and the slowest call in microseconds.
#include "loanhall/rules/days_overdue.h"
#include "loanhall/rules/due_date.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

using namespace folivar;

namespace {

struct Arguments {
    int calls = 20000;
    unsigned seed = 16;
};

bool parse(int argc, char** argv, Arguments& a)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        bool ok = false;
        if (name == QLatin1String("--calls"))
            a.calls = QString::fromLocal8Bit(argv[i + 1]).toInt(&ok);
        else if (name == QLatin1String("--seed"))
            a.seed = QString::fromLocal8Bit(argv[i + 1]).toUInt(&ok);
        if (!ok)
            return false;
    }
    return argc % 2 == 1 && a.calls > 0;
}

const QDate First(2023, 1, 1);
const QDate Last(2024, 12, 31);

LoanCalendar twoYearCalendar(std::mt19937& random)
{
    WorkingDaysRow row;
    for (size_t day = 0; day < 7; ++day)
        row.days[day] = day != 0 && day != 6;
    std::uniform_int_distribution<int> anyDay(0, int(First.daysTo(Last)));
    std::set<QDate> holidays;
    while (holidays.size() < 200)
        holidays.insert(First.addDays(anyDay(random)));
    return LoanCalendar(row, std::vector<QDate>(holidays.begin(), holidays.end()));
}

void printTimes(const char* what, std::vector<double>& micros)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) { return micros[size_t(share * double(micros.size() - 1))]; };
    std::printf("%-14s %8zu calls  median %7.2f us  p95 %7.2f us  p99 %7.2f us  max %8.2f us\n", what, micros.size(),
                at(0.5), at(0.95), at(0.99), micros.back());
}

template <typename Call>
std::vector<double> timeCalls(int calls, Call&& call)
{
    std::vector<double> micros;
    micros.reserve(size_t(calls));
    for (int i = 0; i < calls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments a;
    if (!parse(argc, argv, a)) {
        std::fprintf(stderr, "usage: bench_loanrules [--calls N] [--seed S]\n");
        return 2;
    }
    std::mt19937 random(a.seed);
    const LoanCalendar calendar = twoYearCalendar(random);
    const int span = int(First.daysTo(Last));
    std::uniform_int_distribution<int> anyDay(0, span);
    std::uniform_int_distribution<int> loanDays(1, 60);
    std::uniform_int_distribution<int> minute(0, 24 * 60 - 1);

    // Inputs are drawn before the clock runs; the results are summed so that
    // no call can be left out.
    qint64 checksum = 0;
    std::vector<QDateTime> issued;
    std::vector<int> days;
    for (int i = 0; i < a.calls; ++i) {
        issued.emplace_back(First.addDays(anyDay(random)), QTime(0, 0).addSecs(60 * minute(random)));
        days.push_back(loanDays(random));
    }
    int next = 0;
    LendingPrivileges privileges;
    std::vector<double> dueTimes = timeCalls(a.calls, [&] {
        privileges.days = days[size_t(next)];
        const auto due = CalcDueDate(calendar, issued[size_t(next)], false, privileges, {});
        checksum += due.value().toJulianDay();
        ++next;
    });

    std::vector<std::pair<QDate, QDateTime>> loans;
    for (int i = 0; i < a.calls; ++i) {
        QDate due = First.addDays(anyDay(random));
        QDate returned = First.addDays(anyDay(random));
        if (returned < due)
            std::swap(due, returned);
        loans.emplace_back(due, QDateTime(returned, QTime(12, 0)));
    }
    next = 0;
    std::vector<double> overdueTimes = timeCalls(a.calls, [&] {
        checksum += CountDaysOverdue(calendar, loans[size_t(next)].first, loans[size_t(next)].second).value();
        ++next;
    });
    const QDateTime lastNoon(Last, QTime(12, 0));
    std::vector<double> longestTimes = timeCalls(a.calls, [&] {
        checksum += CountDaysOverdue(calendar, First, lastNoon).value();
    });

    std::printf("calendar %s to %s, weekends closed, 200 holidays, seed %u\n",
                qPrintable(First.toString(Qt::ISODate)), qPrintable(Last.toString(Qt::ISODate)), a.seed);
    printTimes("due date", dueTimes);
    printTimes("days overdue", overdueTimes);
    printTimes("730-day span", longestTimes);
    std::printf("checksum %lld\n", static_cast<long long>(checksum));
    return 0;
}
