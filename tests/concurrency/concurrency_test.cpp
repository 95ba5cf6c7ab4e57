// Operations across every family give the same bytes, statuses, progress
// reports and generator state at any thread count, and host threads may
// call them at once on distinct images while each call uses the arena.
#include <gtest/gtest.h>

#include <kivrel/kivrel.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/parallel.h"
#include "frame/frame.h"
#include "select/wand_search.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel::test {
namespace {

// Two input pictures, a coverage mask and two maps: what a call may touch.
struct Scene {
    TestImage a, b, mask;
    std::vector<float> xs, ys;
    // Every value a call reports, in arrival order, so Outcome can compare reports as well as
    // pixels.
    std::vector<int32_t> progress;
    // a is changed by every call; b is the second input of the two-image calls; mask is passed
    // only to the masked blit calls. The three images are filled from seed, seed + 1 and seed + 2,
    // so two scenes built with equal arguments hold identical bytes.
    Scene(int32_t w, int32_t h, PixelFormat f, uint32_t seed)
        : a(w, h, f, 5), b(w, h, f, 3), mask(w, h, f, 1), xs(static_cast<size_t>(w * h)), ys(xs.size()) {
        a.FillRandom(seed);
        b.FillRandom(seed + 1);
        mask.FillRandom(seed + 2);
    }
    // The callback captures this, so the Scene must outlive the call it is handed to; it returns 0
    // on every report.
    FuncProgress Recorder() {
        return [this](int32_t p) {
            progress.push_back(p);
            return 0;
        };
    }
};

// A named operation, run against a fresh Scene, that returns the operation's status.
struct Call {
    const char* name;
    std::function<int32_t(Scene&)> run;
};

// One object shared by every call and, in the host-thread tests, by several threads at once.
ClassBitmapFunctions1 ops;

const std::vector<Call>& Calls() {
    // Built once on first use. lut and kernel5 are static so the capture-free lambdas can refer to
    // them and they stay alive for the whole run.
    static const std::vector<Call> calls = [] {
        static uint8_t lut[256];
        // Entry i is (7i + 3) mod 256, e.g. 1 gives 10 and 37 gives 262 & 255 = 6.
        for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>((i * 7 + 3) & 255);
        static float kernel5[25];
        // Weights cycle through -2..4, e.g. i = 0 gives -2, i = 6 gives 4 and i = 7 gives -2
        // again.
        for (int i = 0; i < 25; ++i) kernel5[i] = static_cast<float>(i % 7 - 2);
        std::vector<Call> c{
            {"NegativeBitmap", [](Scene& s) { return ops.NegativeBitmap(s.a.bitmap); }},
            {"ApplyBrightness", [](Scene& s) { return ops.ApplyBrightness(s.a.bitmap, 40); }},
            {"GrayScale", [](Scene& s) { return ops.GrayScale(s.a.bitmap); }},
            {"ApplayHSL", [](Scene& s) { return ops.ApplayHSL(s.a.bitmap, 20, 30, -10, s.Recorder()); }},
            {"ApplayRgb3Lut", [](Scene& s) { return ops.ApplayRgb3Lut(s.a.bitmap, lut, lut, lut, s.Recorder()); }},
            {"SpecificColorReplace",
             [](Scene& s) { return ops.SpecificColorReplace(s.a.bitmap, 10, 20, 30, 1, 2, 3); }},
            {"AddBitmaps", [](Scene& s) { return ops.AddBitmaps(s.a.bitmap, s.b.bitmap); }},
            {"KivAlphaMaskBlt24_WithZoom mode 0",
             [](Scene& s) {
                 return ops.KivAlphaMaskBlt24_WithZoom(s.a.bitmap, s.a.bitmap, s.b.bitmap, s.mask.bitmap, 3, 2,
                                                       static_cast<int16_t>(s.a.width - 5),
                                                       static_cast<int16_t>(s.a.height - 4), 1, 1, 0, 0, 0, 1, 0);
             }},
            {"KivAlphaMaskBlt24_WithZoom mode 27",
             [](Scene& s) {
                 return ops.KivAlphaMaskBlt24_WithZoom(s.a.bitmap, s.a.bitmap, s.b.bitmap, s.mask.bitmap, 0, 0,
                                                       static_cast<int16_t>(s.a.width),
                                                       static_cast<int16_t>(s.a.height), 0, 0, 0, 0, 27, -2, 0);
             }},
            {"FastRegularBlurImage",
             [](Scene& s) { return ops.FastRegularBlurImage(s.a.bitmap, 1, 2, s.a.width, s.a.height, 5); }},
            {"FastEdgeDetectImage",
             [](Scene& s) { return ops.FastEdgeDetectImage(s.a.bitmap, 0, 0, s.a.width, s.a.height, 3, 0); }},
            {"FastSharpImage",
             [](Scene& s) { return ops.FastSharpImage(s.a.bitmap, 0, 0, s.a.width, s.a.height, 3, 50); }},
            {"AppalyFilter",
             [](Scene& s) { return ops.AppalyFilter(s.a.bitmap, s.b.bitmap, 5, 5, kernel5, 9.0f, 3.0f); }},
            {"AppalyMedianFilter 5", [](Scene& s) { return ops.AppalyMedianFilter(s.a.bitmap, s.b.bitmap, 5, 5); }},
            {"AppalyMedianFilter 11x7",
             [](Scene& s) { return ops.AppalyMedianFilter(s.a.bitmap, s.b.bitmap, 11, 7); }},
            {"AppalyMinimunFilter", [](Scene& s) { return ops.AppalyMinimunFilter(s.a.bitmap, s.b.bitmap, 7, 3); }},
            {"AppalyMaximunFilter", [](Scene& s) { return ops.AppalyMaximunFilter(s.a.bitmap, s.b.bitmap, 3, 9); }},
            {"GenerateUniformNoise",
             [](Scene& s) {
                 // Seeding inside the call, after RunOnce's own seeding, fixes the noise to seed
                 // 77 for every run.
                 SeedRandom(77);
                 return ops.GenerateUniformNoise(s.a.bitmap, 40);
             }},
            {"GenerateBinaryNoise",
             [](Scene& s) {
                 SeedRandom(78);
                 return ops.GenerateBinaryNoise(s.a.bitmap, 30);
             }},
            {"ApplyBrushDensity",
             [](Scene& s) {
                 SeedRandom(79);
                 return ops.ApplyBrushDensity(s.a.bitmap, 50);
             }},
            {"lens map rendered bilinear",
             [](Scene& s) {
                 const int32_t w = s.a.width, h = s.a.height;
                 // The maps are reset before each transform, so the render reads only what this
                 // transform wrote; Outcome compares the maps themselves too.
                 ops.Matrix_FillDefualtTransform(s.xs.data(), s.ys.data(), w, h);
                 ops.Matrix_TransformLens(s.xs.data(), s.ys.data(), w, h, w, h, 300, 0, 0, 80, 0);
                 return ops.Matrix_RenderToOutputBMP(s.a.bitmap, s.b.bitmap, s.xs.data(), s.ys.data(), w, h, 1);
             }},
            {"random map rendered nearest",
             [](Scene& s) {
                 const int32_t w = s.a.width, h = s.a.height;
                 SeedRandom(80);
                 ops.Matrix_FillDefualtTransform(s.xs.data(), s.ys.data(), w, h);
                 ops.Matrix_TransformRandom(s.xs.data(), s.ys.data(), w, h, w, h, 5, 5, 1);
                 return ops.Matrix_RenderToOutputBMP(s.a.bitmap, s.b.bitmap, s.xs.data(), s.ys.data(), w, h, 0);
             }},
            {"MagicWandSelectBrightness",
             [](Scene& s) {
                 return ops.MagicWandSelectBrightness(s.b.bitmap, s.a.bitmap, 5, 5, 128, 90, 0, 0, 0, -1, -1, -1, 0,
                                                      -1, 0, 0);
             }},
            {"MagicWandSelectBrightness in bands of rows",
             [](Scene& s) {
                 // Restores Auto before returning so the calls after this one see the default
                 // search again.
                 select::SetWandSearch(select::WandSearch::Bands);
                 const int32_t r = ops.MagicWandSelectBrightness(s.b.bitmap, s.a.bitmap, 5, 5, 128, 90, 0, 0, 0,
                                                                 -1, -1, -1, 0, -1, 0, 0);
                 select::SetWandSearch(select::WandSearch::Auto);
                 return r;
             }},
        };
        return c;
    }();
    return calls;
}

// What a call left behind, byte for byte.
struct Outcome {
    // Value returned by the call.
    int32_t status;
    std::vector<uint8_t> a, b;
    std::vector<float> xs, ys;
    std::vector<int32_t> progress;
    // Generator state after the call, so a call must draw the same number of random values at any
    // thread count.
    uint32_t generator;
    // Compares every field, the vectors element by element.
    bool operator==(const Outcome&) const = default;
};

// Builds a fresh scene and reseeds before each run, so two runs with equal arguments start from
// identical state and must give equal outcomes.
Outcome RunOnce(const Call& call, int32_t w, int32_t h, PixelFormat f, uint32_t seed) {
    Scene s(w, h, f, seed);
    SeedRandom(12345);  // each thread has its own generator
    Outcome o;
    o.status = call.run(s);
    o.a = s.a.bytes;
    o.b = s.b.bytes;
    o.xs = s.xs;
    o.ys = s.ys;
    o.progress = s.progress;
    // Read on the same thread that ran the call.
    o.generator = frame::RandomState();
    return o;
}

TEST(ThreadCounts, EveryFamilyGivesTheSameResultsAtAnyCount) {
    for (PixelFormat f : {k24, k32}) {
        for (const Call& call : Calls()) {
            // The lambda rebuilds the scene on every run, so no run sees what an earlier one left
            // behind.
            ExpectSameInEveryExecution({}, [&] { return RunOnce(call, 67, 41, f, 5); },
                                       std::string(call.name) + (f == k24 ? " 24-bit" : " 32-bit"));
        }
    }
}

// Reference outcomes come from one thread. Four host threads then rerun every call with four
// worker threads each and must match the reference byte for byte.
TEST(ThreadCounts, HostThreadsCallAtOnceWhileEachCallUsesTheArena) {
    const auto& calls = Calls();
    std::vector<Outcome> serial;
    ThreadCountGuard threads;
    SetThreadCount(1);
    // Call i always gets seed i, so a host rebuilding call i's scene gets the reference's inputs.
    for (size_t i = 0; i < calls.size(); ++i) serial.push_back(RunOnce(calls[i], 90, 50, k24, static_cast<uint32_t>(i)));

    SetThreadCount(4);
    FineBandsGuard bands;
    constexpr int kHosts = 4;
    // Each host writes only its own row, so no locking is needed; the rows are read only after
    // every join.
    std::vector<std::vector<char>> same(kHosts, std::vector<char>(calls.size(), 0));
    std::vector<std::thread> hosts;
    for (int t = 0; t < kHosts; ++t) {
        hosts.emplace_back([&, t] {
            // Each host walks the calls from a different start.
            for (size_t k = 0; k < calls.size(); ++k) {
                // Host t starts at 5t and wraps. With these 24 calls, host 3 runs 15..23 and then
                // 0..14, so different operations overlap in time.
                const size_t i = (k + static_cast<size_t>(t) * 5) % calls.size();
                same[static_cast<size_t>(t)][i] =
                    RunOnce(calls[i], 90, 50, k24, static_cast<uint32_t>(i)) == serial[i] ? 1 : 0;
            }
        });
    }
    // The joins order every write to same before the checks below.
    for (auto& h : hosts) h.join();
    for (int t = 0; t < kHosts; ++t)
        for (size_t i = 0; i < calls.size(); ++i)
            EXPECT_TRUE(same[static_cast<size_t>(t)][i]) << calls[i].name << " on host thread " << t;
}

// The third report throws. The exception must reach the caller, the image must end unlocked, and
// no report may follow the throw.
TEST(ThreadCounts, ExceptionFromProgressLeavesEveryImageUnlocked) {
    ForEachThreadCount([&](int32_t threads) {
        TestImage img(80, 60, k24);
        img.FillRandom(3);
        int reports = 0;
        const FuncProgress stop = [&](int32_t) -> int32_t {
            if (++reports == 3) throw std::runtime_error("cancelled");
            return 0;
        };
        EXPECT_THROW(ops.ApplayHSL(img.bitmap, 10, 10, 10, stop), std::runtime_error) << threads;
        EXPECT_TRUE(IsUnlocked(img.bitmap)) << threads;
        // A count above 3 would mean reports kept arriving after the callback threw.
        EXPECT_EQ(reports, 3) << threads;
    });
}

// Host threads that call operations on the same bitmap at once: one call holds
// it and the others are refused with LockError (never two holders at a time),
// and the bitmap ends unlocked.
TEST(HostThreads, OneBitmapAskedByManyThreadsAtOnceHasOneHolder) {
    TestImage img(64, 48, k24);
    img.FillRandom(9);
    constexpr int kThreads = 8;
    // Repeated rounds give the race more chances to show two holders.
    for (int round = 0; round < 20; ++round) {
        // The latch releases all eight threads together, so their calls overlap.
        std::latch start(kThreads);
        std::atomic<int> holders{0}, most{0}, refused{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < kThreads; ++t)
            pool.emplace_back([&] {
                start.arrive_and_wait();
                try {
                    const FuncProgress count = [&](int32_t) -> int32_t {
                        // holders counts callbacks running at once; most keeps the largest count
                        // seen.
                        const int now = holders.fetch_add(1) + 1;
                        int seen = most.load();
                        // On failure compare_exchange_weak reloads seen, so the loop ends once
                        // most is at least now.
                        while (now > seen && !most.compare_exchange_weak(seen, now)) {
                        }
                        holders.fetch_sub(1);
                        return 0;
                    };
                    ops.ApplayHSL(img.bitmap, 5, 5, 5, count);
                } catch (const LockError&) {
                    refused.fetch_add(1);
                }
            });
        for (std::thread& t : pool) t.join();
        // A value of 1 also requires at least one call to have reported.
        EXPECT_EQ(most.load(), 1) << "round " << round;
        EXPECT_TRUE(IsUnlocked(img.bitmap)) << "round " << round;
        // Below kThreads means at least one thread got the bitmap rather than every one being
        // refused.
        EXPECT_LT(refused.load(), kThreads) << "round " << round;
    }
}

}  // namespace
}  // namespace kivrel::test
