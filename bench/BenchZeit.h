#pragma once
// The clock of the benchmarks: the seconds since a start, and the median of repeated runs (on a shared machine the
// median is steadier than the mean).
#include <algorithm>
#include <chrono>
#include <vector>

namespace verko::bench {

using Clock = std::chrono::steady_clock;

inline double Seit(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

} // namespace verko::bench
