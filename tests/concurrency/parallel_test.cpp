/*
 * Tests for the banded loop helpers. ParallelFor must visit each index once and pass a band's
 * exception to its caller. ParallelRowsReporting must report rows in order on the calling thread,
 * and stop when a report throws. Further tests pin how the thread count setting treats zero and
 * negative values, how the band work cap sets the grain, and that band bounds tile a range. The
 * ThreadCount guard restores the global count after each test that changes it.
 */
#include <gtest/gtest.h>

#include <kivrel/threads.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/parallel.h"
#include "support/execution.h"

namespace {

class ThreadCount {
public:
    // Saves the current count before setting n and restores it on destruction, so each test leaves
    // the global setting as it found it.
    explicit ThreadCount(int32_t n) : saved_(kivrel::GetThreadCount()) { kivrel::SetThreadCount(n); }
    ~ThreadCount() { kivrel::SetThreadCount(saved_); }

private:
    int32_t saved_;
};

TEST(Parallel, BandsCoverEveryItemOnceAtAnyCount) {
    for (int32_t threads : {1, 2, 3, 8}) {
        ThreadCount tc(threads);
        for (int32_t count : {0, 1, 7, 64, 1001}) {
            for (int32_t grain : {1, 3, 64, 5000}) {
                // Atomics, because bands may run at once. An index left at 0 was skipped and one
                // at 2 was covered by two bands; count 0 and grain 5000 cover the empty range and
                // a grain above the count.
                std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
                kivrel::core::ParallelFor(count, grain, [&](int32_t b, int32_t e) {
                    // ASSERT here returns only from the band lambda, not from the test.
                    ASSERT_LE(0, b);
                    ASSERT_LE(b, e);
                    ASSERT_LE(e, count);
                    for (int32_t i = b; i < e; ++i) hits[static_cast<size_t>(i)]++;
                });
                for (int32_t i = 0; i < count; ++i)
                    EXPECT_EQ(hits[static_cast<size_t>(i)].load(), 1)
                        << "threads " << threads << " count " << count << " grain " << grain;
            }
        }
    }
}

TEST(Parallel, ExceptionFromABandReachesTheCaller) {
    for (int32_t threads : {1, 4}) {
        ThreadCount tc(threads);
        EXPECT_THROW(kivrel::core::ParallelFor(1000, 10,
                                               [](int32_t b, int32_t e) {
                                                   // Only the band holding index 500 throws.
                                                   if (b <= 500 && 500 < e) throw std::runtime_error("band");
                                               }),
                     std::runtime_error);
    }
}

TEST(Parallel, RowsAreReportedInOrderOnTheCallingThread) {
    const auto caller = std::this_thread::get_id();
    for (int32_t threads : {1, 3, 8}) {
        ThreadCount tc(threads);
        std::vector<int32_t> reported;
        // Counts each finished row, so a report can check that its row finished exactly once
        // before it is reported.
        std::vector<std::atomic<int>> done(301);
        kivrel::core::ParallelRowsReporting(
            301, 2,
            [&](int32_t b, int32_t e) {
                for (int32_t r = b; r < e; ++r) done[static_cast<size_t>(r)]++;
            },
            [&](int32_t r) {
                EXPECT_TRUE(std::this_thread::get_id() == caller);
                EXPECT_EQ(done[static_cast<size_t>(r)].load(), 1);
                reported.push_back(r);
            });
        ASSERT_EQ(reported.size(), 301u);
        // Rows must arrive as 0, 1, …, 300, with no gaps or repeats.
        for (int32_t r = 0; r < 301; ++r) EXPECT_EQ(reported[static_cast<size_t>(r)], r);
    }
}

TEST(Parallel, ExceptionFromAReportStopsTheRows) {
    for (int32_t threads : {1, 4}) {
        ThreadCount tc(threads);
        std::atomic<int32_t> rowsDone{0};
        EXPECT_THROW(kivrel::core::ParallelRowsReporting(
                         10000, 1, [&](int32_t b, int32_t e) { rowsDone += e - b; },
                         [](int32_t r) {
                             // With grain 1, a throw at row 3 must keep the run from finishing all
                             // 10000 rows.
                             if (r == 3) throw std::runtime_error("stop");
                         }),
                     std::runtime_error);
        EXPECT_LT(rowsDone.load(), 10000);
    }
}

TEST(Parallel, ThreadCountSetting) {
    ThreadCount tc(1);
    EXPECT_EQ(kivrel::GetThreadCount(), 1);
    kivrel::SetThreadCount(3);
    EXPECT_EQ(kivrel::GetThreadCount(), 3);
    // Zero still yields at least one thread.
    kivrel::SetThreadCount(0);
    EXPECT_GE(kivrel::GetThreadCount(), 1);
    kivrel::SetThreadCount(-5);
    // A negative count falls back to hardware_concurrency, or to 1 when that reports 0.
    EXPECT_EQ(kivrel::GetThreadCount(), static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())));
}

TEST(Parallel, TestCapSplitsSmallWork) {
    // 328 is 32768 / 100 rounded up. A cap of 1 gives grain 1, and INT64_MAX gives 328 again.
    EXPECT_EQ(kivrel::core::Grain(100), 328);  // 32768 units per band
    kivrel::core::SetBandWorkCapForTests(1);
    EXPECT_EQ(kivrel::core::Grain(100), 1);
    kivrel::core::SetBandWorkCapForTests(INT64_MAX);
    EXPECT_EQ(kivrel::core::Grain(100), 328);
}

TEST(Parallel, BandCountAndBoundsTileTheRange) {
    ThreadCount tc(8);
    for (int32_t count : {1, 5, 100, 4001}) {
        // Band i spans BandBegin(i) to BandBegin(i + 1). Starting at 0, ending at count and never
        // decreasing makes the bands tile the range with no gap or overlap.
        const int32_t n = kivrel::core::BandCount(count, 3);
        ASSERT_GE(n, 1);
        EXPECT_EQ(kivrel::core::BandBegin(0, n, count), 0);
        EXPECT_EQ(kivrel::core::BandBegin(n, n, count), count);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_LE(kivrel::core::BandBegin(i, n, count), kivrel::core::BandBegin(i + 1, n, count));
    }
}

TEST(Simd, EveryTargetCanBeSelectedForTests) {
    std::vector<std::string> seen;
    kivrel::test::ForEachSimdTarget([&](const std::string& name) { seen.push_back(name); });
    EXPECT_FALSE(seen.empty());
    int calls = 0;
    // One call per target and thread count pair, each with that thread count already set.
    kivrel::test::ForEachExecution([&](const std::string&, int32_t threads) {
        EXPECT_EQ(kivrel::GetThreadCount(), threads);
        ++calls;
    });
    EXPECT_EQ(calls, static_cast<int>(seen.size() * kivrel::test::ThreadCounts().size()));
}

TEST(Simd, TargetHasAName) {
    const char* name = kivrel::SimdTarget();
    ASSERT_NE(name, nullptr);
    EXPECT_GT(std::strlen(name), 0u);
}

}  // namespace
