#pragma once

// Fixtures a benchmark program keeps for its whole run (a score model with
// its class open, say) hold Qt objects and database connections, which have
// to go while the application object still exists: a static of the program
// would be destroyed after main has returned, when Qt has already taken its
// SQL drivers down. Such fixtures register their release here; main runs
// every release, newest first, right after the benchmarks.

#include <functional>
#include <utility>
#include <vector>

namespace bench_support {

inline std::vector<std::function<void()>>& runEndReleases() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

inline void releaseAtRunEnd(std::function<void()> release) {
    runEndReleases().push_back(std::move(release));
}

inline void releaseRunFixtures() {
    auto& releases = runEndReleases();
    while (!releases.empty()) {
        auto release = std::move(releases.back());
        releases.pop_back();
        release();
    }
}

} // namespace bench_support
