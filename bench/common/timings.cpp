/*
 * Times repeated runs of a function and condenses the times into percentiles and a printed line.
 * The times stay in run order; percentile() sorts its own copy, so the caller's list is left as it
 * was.
 */
#include "timings.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace folivar::bench {

std::vector<double> timeRuns(int runs, const std::function<void(int)>& run)
{
    return timeRuns(runs, [](int) {}, run);
}

std::vector<double> timeRuns(int runs, const std::function<void(int)>& prepare, const std::function<void(int)>& run)
{
    std::vector<double> ms;
    ms.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        // Runs before the timer starts and gets the same index as the run it prepares.
        prepare(i);
        QElapsedTimer timer;
        timer.start();
        run(i);
        // Dividing nanoseconds keeps the fractions of a millisecond that quick operations need.
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

double percentile(std::vector<double> ms, double p)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    // Picks the nearest actual time, without interpolating. For 20 times and p = 0.95, 0.95 * 19 +
    // 0.5 = 18.55 gives index 18, the second slowest.
    return ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size() - 1) + 0.5))];
}

void printTimings(const char* what, const std::vector<double>& ms, double aimMs)
{
    const double p95 = percentile(ms, 0.95);
    // A p95 equal to the aim still meets it. An empty list prints zeros.
    std::printf("%-40s n=%4zu  p50 %8.2f ms  p95 %8.2f ms  slowest %8.2f ms  (aim p95 %.0f ms)%s\n", what, ms.size(),
                percentile(ms, 0.5), p95, percentile(ms, 1.0), aimMs, p95 > aimMs ? "  MISSED" : "");
    std::fflush(stdout);
}

void printTimings(const char* what, const std::vector<double>& ms, double p95AimMs, double slowestAimMs)
{
    const double p95 = percentile(ms, 0.95);
    const double slowest = percentile(ms, 1.0);
    // The two aims are judged apart, so a line can carry either mark or both.
    std::printf("%-40s n=%4zu  p50 %8.2f ms  p95 %8.2f ms  slowest %8.2f ms  (aims p95 %.0f ms, slowest %.0f ms)%s%s\n",
                what, ms.size(), percentile(ms, 0.5), p95, slowest, p95AimMs, slowestAimMs,
                p95 > p95AimMs ? "  p95 MISSED" : "", slowest > slowestAimMs ? "  slowest MISSED" : "");
    std::fflush(stdout);
}

} // namespace folivar::bench
