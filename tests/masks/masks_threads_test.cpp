// The per-pixel mask operations, the selection bounds and the contrast
// search under every execution against one thread, and the brush density's
// one draw per pixel in row order at every thread count.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::Blocks;
using test::ExpectSameInEveryExecution;
using test::ForEachThreadCount;
using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// Widths from 1 to 70, random heights and random padding vary the row shapes that each execution
// sees, while the seeded generator keeps every run reproducible.
TEST(MasksThreads, PerPixelOperationsGiveTheSameBytesAtEveryThreadCount) {
    std::mt19937 gen(77);
    for (PixelFormat f : {k24, k32}) {
        for (int32_t w : {1, 3, 37, 70}) {
            // Height 1..45 and padding 0..3, both drawn from the seeded generator.
            const int32_t h = 1 + static_cast<int32_t>(gen() % 45);
            TestImage img(w, h, f, static_cast<int32_t>(gen() % 4));
            img.FillRandom(gen());
            // A sparse selection so that its bounds are not the whole image.
            TestImage sel(w, h, f, 1);
            sel.Fill(0);
            // Three coverage bytes are set to 9; positions may coincide, which leaves fewer marked
            // pixels.
            for (int k = 0; k < 3; ++k)
                sel.Px(static_cast<int32_t>(gen() % static_cast<uint32_t>(w)), static_cast<int32_t>(gen() % static_cast<uint32_t>(h)))[0] = 9;
            std::vector<TestImage*> one{&img};
            ExpectSameInEveryExecution(one, [&] { return ops.ApplyBrushDensity(img.bitmap, 120); },
                                   "density");
            ExpectSameInEveryExecution(one, [&] { return ops.ApplyTmpAnuRlOpacity(img.bitmap, 77); },
                                   "opacity");
            ExpectSameInEveryExecution(one, [&] { return ops.ApplyDynamicOpacity(img.bitmap, -40); },
                                   "dynamic");
            ExpectSameInEveryExecution(one, [&] { return ops.ApplyEffectIntensity(img.bitmap, 30); },
                                   "intensity");
            ExpectSameInEveryExecution(one, [&] { return ops.ApplayMaskChannelCustomTH(img.bitmap, 1, 90); },
                                   "custom th");
            ExpectSameInEveryExecution(one, [&] { return ops.NegativeActiveMaskArea(img.bitmap, 2, 50); },
                                   "negative");
            ExpectSameInEveryExecution(one, [&] { return ops.ApllyAntialiasToBlueChannelAll(img.bitmap); },
                                   "antialias");
            std::vector<TestImage*> bounds{&sel};
            // The Rectangle is flattened to a vector, so the four fields compare as one result.
            ExpectSameInEveryExecution(bounds, [&] {
                const Rectangle r = ops.SelectionRectBoundDetect(sel.bitmap);
                return std::vector<int32_t>{r.X, r.Y, r.Width, r.Height};
            }, "bounds");
            ExpectSameInEveryExecution(bounds, [&] {
                const Rectangle r = ops.SelectionRectBoundDetect_OLD25072014(sel.bitmap);
                return std::vector<int32_t>{r.X, r.Y, r.Width, r.Height};
            }, "bounds 24");
        }
    }
}

TEST(MasksThreads, BrushDensityTakesOneDrawPerPixelInRowOrder) {
    // Rows wider than the generator's lanes, odd widths, padding, both pixel
    // sizes, against one draw per pixel from the calling thread's generator.
    std::mt19937 gen(80);
    for (PixelFormat f : {k24, k32}) {
        for (int32_t w : {1, 8, 9, 17, 40, 67}) {
            for (int32_t dis : {0, 90, 254}) {
                const int32_t h = 1 + static_cast<int32_t>(gen() % 9);
                TestImage img(w, h, f, 3);
                img.FillRandom(gen());
                std::vector<uint8_t> want = img.bytes;
                // Seeded per width; the expected bytes come from drawing on this thread in row
                // order, one draw per pixel, and clearing the coverage byte when the draw is at
                // most dis.
                frame::SetRandomState(4321u + static_cast<uint32_t>(w));
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x)
                        if (static_cast<float>(frame::RandomDraw255()) <= static_cast<float>(dis))
                            want[static_cast<size_t>(img.Px(x, y) - img.bytes.data())] = 0;
                // Generator state after exactly w·h draws; every threaded run must end on this
                // same state.
                const uint32_t end = frame::RandomState();
                const std::vector<uint8_t> before = img.bytes;
                ForEachThreadCount([&](int32_t threads) {
                    // Both the image and the generator are restored, so each thread count starts
                    // from identical input.
                    img.bytes = before;
                    frame::SetRandomState(4321u + static_cast<uint32_t>(w));
                    EXPECT_EQ(ops.ApplyBrushDensity(img.bitmap, dis), 0);
                    EXPECT_EQ(frame::RandomState(), end) << w << " x" << threads;
                    ASSERT_EQ(img.bytes, want) << w << "x" << h << " dis " << dis << " x" << threads;
                });
            }
        }
    }
}

TEST(MasksThreads, ContrastDetectFindsTheSamePointAtEveryThreadCount) {
    std::mt19937 gen(79);
    for (int round = 0; round < 8; ++round) {
        const int32_t w = 8 + static_cast<int32_t>(gen() % 70), h = 8 + static_cast<int32_t>(gen() % 50);
        TestImage img(w, h, k24, 1);
        Blocks(img, gen);  // flat blocks: many equal responses, so ties matter
        const int32_t cx = static_cast<int32_t>(gen() % static_cast<uint32_t>(w)), cy = static_cast<int32_t>(gen() % static_cast<uint32_t>(h));
        // Window 0..59 and threshold 0..39, including 0 for both.
        const int32_t win = static_cast<int32_t>(gen() % 60), th = static_cast<int32_t>(gen() % 40);
        std::vector<TestImage*> imgs{&img};
        for (bool small : {false, true}) {
            ExpectSameInEveryExecution(imgs, [&] {
                // The start point is reset on each call, because the detector writes its result
                // through x and y.
                int32_t x = cx, y = cy;
                const int32_t r = small ? ops.MagicDetect_3x3(img.bitmap, &x, &y, win, th)
                                        : ops.MagicDetect(img.bitmap, &x, &y, win, th);
                // The return value and the found point are compared together.
                return std::vector<int32_t>{r, x, y};
            }, small ? "detect 3x3" : "detect");
        }
    }
}

}  // namespace
}  // namespace kivrel
