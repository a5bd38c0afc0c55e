#pragma once

// A benchmark's data must be made in full before it is timed: a set-up step
// the store refused would leave a smaller table, and the timing would be of
// the wrong thing. Such a run stops at once, saying which step failed.

#include <QtGlobal>

namespace bench_support {

inline void require(bool ok, const char* step) {
    if (!ok) qFatal("benchmark set-up failed: %s", step);
}

} // namespace bench_support
