// The process-wide thread setting and the oneTBB arena that parallel loops
// run in. Without oneTBB every loop runs on the calling thread.
//
// ThreadSanitizer builds (KIVREL_PLAIN_THREADS) run the bands on plain
// threads started per loop instead: the sanitizer cannot see the
// synchronisation inside an uninstrumented oneTBB library and would report
// every hand-over of a band as a race, while it does see thread start and
// join. The bands differ (oneTBB splits the range as it sees fit, down to
// the grain; plain threads take BandCount equal bands), the results do not:
// every operation gives the same bytes for any split into bands.
#include "core/parallel.h"

#include <kivrel/threads.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(KIVREL_PLAIN_THREADS)
#undef KIVREL_HAVE_TBB
#include <exception>
#include <vector>
#define KIVREL_PARALLEL 1
#elif defined(KIVREL_HAVE_TBB)
#define KIVREL_PARALLEL 1
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <memory>
#endif

namespace kivrel::core {
namespace {

int32_t HardwareThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int32_t>(n > 4096 ? 4096 : n);
}

int32_t Resolve(int32_t n) {
    if (n <= 0) return HardwareThreads();
    return n > 4096 ? 4096 : n;
}

// The requested count, read from KIVREL_THREADS on first use.
std::atomic<int32_t>& Requested() {
    static std::atomic<int32_t> requested{[] {
        const char* env = std::getenv("KIVREL_THREADS");
        if (env == nullptr || *env == '\0') return 1;
        char* end = nullptr;
        const long v = std::strtol(env, &end, 10);
        if (end == env) return 1;
        return static_cast<int32_t>(v < -1 ? -1 : (v > 4096 ? 4096 : v));
    }()};
    return requested;
}

#ifdef KIVREL_HAVE_TBB
// One arena per configured size, replaced when the size changes; calls in
// flight keep the arena they started with.
std::shared_ptr<tbb::task_arena> Arena(int32_t threads) {
    static std::mutex mutex;
    static std::shared_ptr<tbb::task_arena> arena;
    std::lock_guard<std::mutex> lock(mutex);
    if (!arena || arena->max_concurrency() != threads)
        arena = std::make_shared<tbb::task_arena>(threads);
    return arena;
}
#endif

}  // namespace

int32_t ActiveThreads() {
#ifdef KIVREL_PARALLEL
    return Resolve(Requested().load(std::memory_order_relaxed));
#else
    return 1;
#endif
}

namespace {
std::atomic<int64_t> bandWorkCap{INT64_MAX};
}

void SetBandWorkCapForTests(int64_t cap) { bandWorkCap.store(cap < 1 ? 1 : cap, std::memory_order_relaxed); }

int32_t Grain(int64_t workPerItem, int64_t minWork) {
    const int64_t cap = bandWorkCap.load(std::memory_order_relaxed);
    if (minWork > cap) minWork = cap;
    if (workPerItem <= 0) return 1;
    const int64_t g = (minWork + workPerItem - 1) / workPerItem;
    return g < 1 ? 1 : (g > INT32_MAX ? INT32_MAX : static_cast<int32_t>(g));
}

int32_t BandCount(int32_t count, int32_t grain) {
    if (count <= 0) return 1;
    const int32_t threads = ActiveThreads();
    const int32_t g = grain < 1 ? 1 : grain;
    const int32_t byGrain = count / g;
    const int32_t n = byGrain < threads ? byGrain : threads;
    return n < 1 ? 1 : n;
}

void RunBands(int32_t count, int32_t grain, BandFunction fn, void* context) {
    if (count <= 0) return;
    const int32_t g = grain < 1 ? 1 : grain;
    const int32_t threads = ActiveThreads();
    if (threads <= 1 || count <= g) {
        fn(context, 0, count);
        return;
    }
#if defined(KIVREL_PLAIN_THREADS)
    const int32_t n = BandCount(count, g);
    std::vector<std::exception_ptr> errors(static_cast<size_t>(n));
    const auto band = [&](int32_t i) {
        try {
            fn(context, BandBegin(i, n, count), BandBegin(i + 1, n, count));
        } catch (...) {
            errors[static_cast<size_t>(i)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (int32_t i = 1; i < n; ++i) workers.emplace_back(band, i);
    band(0);
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
#elif defined(KIVREL_HAVE_TBB)
    const std::shared_ptr<tbb::task_arena> arena = Arena(threads);
    arena->execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int32_t>(0, count, static_cast<size_t>(g)),
            [&](const tbb::blocked_range<int32_t>& r) { fn(context, r.begin(), r.end()); });
    });
#else
    fn(context, 0, count);
#endif
}

}  // namespace kivrel::core

namespace kivrel {

void SetThreadCount(int32_t n) { core::Requested().store(n, std::memory_order_relaxed); }

int32_t GetThreadCount() { return core::Resolve(core::Requested().load(std::memory_order_relaxed)); }

}  // namespace kivrel
