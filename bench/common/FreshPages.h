#pragma once

// A first open in a running program takes its memory fresh from the kernel:
// every page it touches costs a page fault. A benchmark loop instead reuses
// what its previous iteration freed, so it measures a warm open only.
// Benchmarks that stand for a first open take a second argument: 1 hands
// every free page back to the kernel before each iteration (outside the
// timing), 0 keeps them warm.

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace bench_support {

inline bool wantsFreshPages(const benchmark::State& state, int argIndex = 1) {
    return state.range(argIndex) != 0;
}

// Call first thing in the iteration.
inline void startIteration(benchmark::State& state, bool fresh) {
    if (!fresh) return;
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

// The argument sets for a benchmark measured at `size` and ten times it,
// each warm and with fresh pages.
inline void sizesWarmAndFresh(benchmark::internal::Benchmark* b, int size) {
    for (int rows : {size, size * 10})
        for (int fresh : {0, 1})
            b->Args({rows, fresh});
    b->ArgNames({"rows", "fresh"});
}

} // namespace bench_support
