#pragma once

#include <functional>
#include <vector>

namespace folivar::bench {

// Runs `run(i)` for i = 0 .. runs - 1 and answers each run's time in ms.
std::vector<double> timeRuns(int runs, const std::function<void(int)>& run);
// The same with `prepare(i)`, untimed, before each run.
std::vector<double> timeRuns(int runs, const std::function<void(int)>& prepare, const std::function<void(int)>& run);

// The value below which the share p (0..1) of the times lies.
double percentile(std::vector<double> ms, double p);

// One line: the runs, their p50, p95 and slowest, and whether the p95 met
// the aim.
void printTimings(const char* what, const std::vector<double>& ms, double aimMs);
// The same judged by the p95 and by the slowest run.
void printTimings(const char* what, const std::vector<double>& ms, double p95AimMs, double slowestAimMs);

} // namespace folivar::bench
