/*
 * Checks that parallelFor runs each index exactly once at several widths, and that nested and
 * simultaneous calls still complete all their work before they return.
 */
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Each index's own result, as the callers use it.
std::vector<long> squares(size_t count)
{
    // Starts at -1, which no square can be, so an index left out shows even at 0.
    std::vector<long> out(count, -1);
    plat::parallelFor(count, [&](size_t i) { out[i] = static_cast<long>(i * i); });
    return out;
}

} // namespace

TEST(Parallel, EveryTaskRunsOnceWhateverTheWidth)
{
    std::vector<long> expected(1000);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<long>(i * i);
    for (size_t width : {size_t{1}, size_t{2}, size_t{0}}) {
        plat::setParallelWidthForTesting(width);
        for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}})
            EXPECT_EQ(squares(count), std::vector<long>(expected.begin(), expected.begin() + static_cast<long>(count)))
                << width << " " << count;
    }
    plat::setParallelWidthForTesting(0);

    // A square written twice looks the same as one written once, so runs are counted here,
    // atomically because tasks may overlap.
    std::vector<std::atomic<int>> runs(5000);
    plat::parallelFor(runs.size(), [&](size_t i) { ++runs[i]; });
    for (const auto& r : runs)
        ASSERT_EQ(r.load(), 1);
}

TEST(Parallel, ACallWhileAnotherRunsDoesItsWorkItself)
{
    // From inside a task, and from other threads at once.
    std::atomic<long> sum{0};
    // Each of the 8 outer tasks adds 0 to 99, which is 4950, giving 39600.
    plat::parallelFor(8, [&](size_t) {
        plat::parallelFor(100, [&](size_t j) { sum += static_cast<long>(j); });
    });
    EXPECT_EQ(sum.load(), 8 * 4950);

    sum = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] { plat::parallelFor(1000, [&](size_t j) { sum += static_cast<long>(j); }); });
    // The sum is read only after all four threads have ended: 4 times 499500 is 1998000.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sum.load(), 4 * 499500);
}
