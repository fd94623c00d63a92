#pragma once
// Independent pieces of work spread over the machine's cores. Each task of
// one call writes only results of its own, so what comes out does not depend
// on how the tasks were spread.

#include <cstddef>
#include <functional>

namespace plat {

// Runs task(i) for every i in [0, count) on the calling thread and the
// pool's threads, and returns when all have run. Tasks must not throw. A call
// made while another runs (from a task, or from another thread) runs its
// tasks on its own thread.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& task);

// The number of threads a call uses at most: the cores, or what a test set.
std::size_t parallelWidth();

// Test seam: at most `width` threads from now on (1: everything on the
// calling thread); 0 goes back to the cores.
void setParallelWidthForTesting(std::size_t width);

} // namespace plat
