#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

#include "filter/min_max_rows.h"
#include "filter/reference.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

ClassBitmapFunctions1 ops;

using PairOp = std::function<int32_t(Bitmap&, Bitmap&, int16_t, int16_t)>;

struct Form {
    const char* name;
    PairOp op;
    bool max;
    bool slow;
};

int32_t Min(Bitmap& s, Bitmap& d, int16_t w, int16_t h) {
    return ops.AppalyMinimunFilter(s, d, w, h);
}
int32_t Max(Bitmap& s, Bitmap& d, int16_t w, int16_t h) {
    return ops.AppalyMaximunFilter(s, d, w, h);
}
int32_t MinSlow(Bitmap& s, Bitmap& d, int16_t w, int16_t h) {
    return ops.AppalyMinimunFilterSlow(s, d, w, h);
}
int32_t MaxSlow(Bitmap& s, Bitmap& d, int16_t w, int16_t h) {
    return ops.AppalyMaximunFilterSlow(s, d, w, h);
}

const Form kForms[] = {
    {"min", Min, false, false},
    {"max", Max, true, false},
    {"min slow", MinSlow, false, true},
    {"max slow", MaxSlow, true, true},
};

TEST(MinMax, SingleWhitePixelIsRemovedOrGrown) {
    for (const Form& f : kForms) {
        TestImage src(7, 7, k24, 1), des(7, 7, k24, 1);
        for (int32_t c = 0; c < 3; ++c) src.Px(3, 3)[c] = 255;
        des.Fill(9);
        EXPECT_EQ(f.op(src.bitmap, des.bitmap, 3, 3), 9) << f.name;
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                const bool square = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                const int want = x == 6 && f.slow ? 9 : (f.max && square ? 255 : 0);
                EXPECT_EQ(des.Px(x, y)[2], want) << f.name << " " << x << "," << y;
            }
        EXPECT_EQ(des.bytes[21], 9) << f.name;  // padding
    }
}

TEST(MinMax, BorderCellsTakeThePixelsOwnValue) {
    // A dark frame around a light image would leak in if outside cells were black.
    for (const Form& f : kForms) {
        TestImage src(4, 4, k24), des(4, 4, k24);
        src.Fill(200);
        src.Px(1, 1)[0] = 50;
        f.op(src.bitmap, des.bitmap, 3, 3);
        EXPECT_EQ(des.Px(0, 3)[0], 200) << f.name;
        EXPECT_EQ(des.Px(0, 0)[0], f.max ? 200 : 50) << f.name;
    }
}

TEST(MinMax, FormsAgreeWithTheLongWayOnRandomImages) {
    struct Window {
        int16_t fw, fh;
    } windows[] = {{1, 1}, {3, 3}, {2, 2}, {5, 1},  {1, 4},
                   {4, 3}, {9, 7}, {40, 3}, {3, 40}, {301, 2}};
    for (const Form& f : kForms) {
        for (const auto& w : windows) {
            TestImage src(12, 9, k24, 2), des(12, 9, k24, 1), want(12, 9, k24, 1);
            src.FillRandom(static_cast<uint32_t>(w.fw + 100 * w.fh));
            des.FillRandom(5);
            want.bytes = des.bytes;
            test::ref::Extreme(src, want, w.fw, w.fh, f.max, f.slow ? 11 : 12);
            EXPECT_EQ(f.op(src.bitmap, des.bitmap, w.fw, w.fh), w.fw * w.fh);
            EXPECT_EQ(des.bytes, want.bytes) << f.name << " " << w.fw << "x" << w.fh;
        }
    }
}

TEST(MinMax, ManyWindowsAndSizesAgreeWithTheLongWay) {
    // Wide windows go across in blocks, pairs of rows share their common
    // rows; images narrower and lower than the window, single rows and
    // columns, 32-bit images walked as 3-byte pixels.
    struct Size {
        int32_t w, h, pad;
        PixelFormat f;
    } sizes[] = {{1, 1, 0, k24}, {1, 11, 1, k24}, {13, 1, 0, k24},  {7, 6, 2, k24},
                 {37, 14, 0, k24}, {29, 9, 0, test::k32}};
    const int16_t sides[] = {1, 2, 3, 5, 7, 9, 10, 17, 30};
    uint32_t seed = 3;
    for (const auto& sz : sizes)
        for (const int16_t fw : sides)
            for (const int16_t fh : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{8}, int16_t{9}})
                for (const Form& f : {kForms[0], kForms[3]}) {
                    TestImage src(sz.w, sz.h, sz.f, sz.pad), des(sz.w, sz.h, sz.f, sz.pad),
                        want(sz.w, sz.h, sz.f, sz.pad);
                    src.FillRandom(seed++);
                    des.FillRandom(seed++);
                    want.bytes = des.bytes;
                    test::ref::Extreme(src, want, fw, fh, f.max, f.slow ? sz.w - 1 : sz.w);
                    f.op(src.bitmap, des.bitmap, fw, fh);
                    ASSERT_EQ(des.bytes, want.bytes)
                        << f.name << " " << fw << "x" << fh << " on " << sz.w << "x" << sz.h;
                }
}

// Windows larger than the direct way takes go by running extremes: random
// windows and image sizes (odd widths, padded rows, 3- and 4-byte pixels,
// windows larger than the image in either direction) against the long way.
TEST(MinMax, LargeWindowsAgreeWithTheLongWay) {
    std::mt19937 gen(17);
    const PixelFormat formats[] = {k24, test::k32};
    struct Window {
        int16_t fw, fh;
    } fixed[] = {{17, 1}, {1, 17}, {17, 17}, {18, 2}, {2, 18}, {40, 40}, {301, 3},
                 {3, 301}, {32767, 1}, {1, 32767}, {32767, 2}, {64, 33}};
    for (int trial = 0; trial < 60; ++trial) {
        const int32_t w = 1 + static_cast<int32_t>(gen() % 23);
        const int32_t h = 1 + static_cast<int32_t>(gen() % 19);
        const int32_t pad = static_cast<int32_t>(gen() % 4);
        const PixelFormat f = formats[gen() % 2];
        Window win = fixed[static_cast<size_t>(trial) % (sizeof fixed / sizeof fixed[0])];
        if (trial >= 24) {
            win.fw = static_cast<int16_t>(1 + gen() % 50);
            win.fh = static_cast<int16_t>(1 + gen() % 50);
        }
        const Form& form = kForms[static_cast<size_t>(trial) % 4];
        TestImage src(w, h, f, pad), des(w, h, f, (pad + 1) % 4), want(w, h, f, (pad + 1) % 4);
        src.FillRandom(gen());
        des.FillRandom(gen());
        want.bytes = des.bytes;
        test::ref::Extreme(src, want, win.fw, win.fh, form.max, form.slow ? w - 1 : w);
        EXPECT_EQ(form.op(src.bitmap, des.bitmap, win.fw, win.fh), win.fw * win.fh);
        ASSERT_EQ(des.bytes, want.bytes)
            << form.name << " " << win.fw << "x" << win.fh << " on " << w << "x" << h;
    }
}

// A window reaching past the image on every side takes the extreme of the
// part of the image it covers, whatever its size: windows of 32767 cells
// across a large image cost no more than small ones (the long way would take
// minutes here, so the expected bytes come from that rule).
TEST(MinMax, HugeWindowsTakeTheExtremeOfTheCoveredPart) {
    struct Case {
        int32_t w, h;
        int16_t fw, fh;
    } cases[] = {{1500, 40, 32767, 1}, {40, 1500, 1, 32767}, {300, 200, 32767, 32767}};
    for (const auto& c : cases) {
        for (const Form& f : {kForms[0], kForms[1]}) {
            TestImage src(c.w, c.h, k24, 1), des(c.w, c.h, k24);
            src.FillRandom(static_cast<uint32_t>(c.w));
            f.op(src.bitmap, des.bitmap, c.fw, c.fh);
            // Extremes of every row (fh = 1), every column (fw = 1) or all:
            // the extreme over the pixels sharing the key of (x, y).
            auto key = [&c](int32_t x, int32_t y) {
                return c.fh == 1 ? y : c.fw == 1 ? x : 0;
            };
            std::vector<std::array<int32_t, 3>> best(
                static_cast<size_t>(std::max(c.w, c.h)), {{f.max ? 0 : 255, f.max ? 0 : 255,
                                                           f.max ? 0 : 255}});
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x)
                    for (int32_t k = 0; k < 3; ++k) {
                        int32_t& b = best[static_cast<size_t>(key(x, y))][static_cast<size_t>(k)];
                        const int32_t v = src.Px(x, y, 3)[k];
                        b = f.max ? std::max(b, v) : std::min(b, v);
                    }
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x)
                    for (int32_t k = 0; k < 3; ++k)
                        ASSERT_EQ(des.Px(x, y, 3)[k],
                                  best[static_cast<size_t>(key(x, y))][static_cast<size_t>(k)])
                            << f.name << " " << c.fw << "x" << c.fh << " at " << x << "," << y;
        }
    }
}

TEST(MinMax, WindowWithoutCellsLeavesTheDestination) {
    for (const Form& f : kForms) {
        TestImage src(5, 5, k24), des(5, 5, k24);
        src.FillRandom(1);
        des.FillRandom(2);
        const std::vector<uint8_t> kept = des.bytes;
        EXPECT_EQ(f.op(src.bitmap, des.bitmap, 0, 5), 0);
        EXPECT_EQ(f.op(src.bitmap, des.bitmap, -1, -1), 1);
        EXPECT_EQ(des.bytes, kept) << f.name;
    }
}

// Every form on random images under every target and thread count (bands
// down to single rows): odd widths, padded rows, 3- and 4-byte pixels,
// even and non-square windows, 1 x N and N x 1, windows beyond the image,
// tall enough for running extremes and wide enough for one, two or three
// passes of runs across.
TEST(MinMax, EveryTargetAndThreadCountAgreesWithTheLongWay) {
    std::mt19937 gen(41);
    const PixelFormat formats[] = {k24, test::k32};
    struct Window {
        int16_t fw, fh;
    } fixed[] = {{3, 3}, {9, 9}, {15, 15}, {1, 6}, {6, 1}, {2, 5}, {16, 3}, {17, 17},
                 {1, 40}, {40, 1}, {45, 4}, {4, 45}, {8, 8}, {33, 7}, {150, 2}, {5, 64}};
    for (int trial = 0; trial < 32; ++trial) {
        const int32_t w = 1 + static_cast<int32_t>(gen() % 97);
        const int32_t h = 1 + static_cast<int32_t>(gen() % 31);
        const int32_t pad = static_cast<int32_t>(gen() % 4);
        const PixelFormat f = formats[gen() % 2];
        const Window win = fixed[static_cast<size_t>(trial) % (sizeof fixed / sizeof fixed[0])];
        const Form& form = kForms[static_cast<size_t>(trial) % 4];
        TestImage src(w, h, f, pad), want(w, h, f, (pad + 1) % 4);
        src.FillRandom(gen());
        want.FillRandom(gen());
        const std::vector<uint8_t> before = want.bytes;
        test::ref::Extreme(src, want, win.fw, win.fh, form.max, form.slow ? w - 1 : w);
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            TestImage des(w, h, f, (pad + 1) % 4);
            des.bytes = before;
            EXPECT_EQ(form.op(src.bitmap, des.bitmap, win.fw, win.fh), win.fw * win.fh);
            ASSERT_EQ(des.bytes, want.bytes) << form.name << " " << win.fw << "x" << win.fh
                                             << " on " << w << "x" << h << " " << target
                                             << " at " << threads << " threads";
        });
    }
}

// Two bitmaps over one buffer (the destination the same rows or some rows
// lower): every output pixel is the extreme of the source as it was before
// the call, the same at every thread count and on every target.
TEST(MinMax, SourceAndDestinationInTheSameMemoryGiveTheSameBytesEverywhere) {
    struct Case {
        int16_t fw, fh;
        int32_t rowsBelow;
    } cases[] = {{3, 3, 1}, {9, 5, 1}, {5, 1, 0}, {17, 1, 0}, {4, 1, 1}, {3, 20, 1}, {25, 2, 0},
                 {7, 9, 0}, {1, 12, 3}};
    for (const auto& c : cases)
        for (const Form& f : {kForms[0], kForms[3]}) {
            TestImage base(61, 40, k24, 2);
            base.FillRandom(static_cast<uint32_t>(c.fw * 7 + c.fh));
            const int32_t h = 40 - c.rowsBelow;
            // The long way on separate images, then put where the destination lies.
            TestImage src(61, h, k24, 2), des(61, h, k24, 2);
            const auto rowsBytes = static_cast<std::ptrdiff_t>(h) * base.stride;
            const auto below = static_cast<std::ptrdiff_t>(c.rowsBelow) * base.stride;
            std::copy(base.bytes.begin(), base.bytes.begin() + rowsBytes, src.bytes.begin());
            std::copy(base.bytes.begin() + below, base.bytes.begin() + below + rowsBytes,
                      des.bytes.begin());
            test::ref::Extreme(src, des, c.fw, c.fh, f.max, f.slow ? 60 : 61);
            std::vector<uint8_t> want = base.bytes;
            std::copy(des.bytes.begin(), des.bytes.end(), want.begin() + below);
            test::ForEachExecution([&](const std::string& target, int32_t threads) {
                std::vector<uint8_t> bytes = base.bytes;
                Bitmap s(61, h, base.stride, k24, bytes.data());
                Bitmap d(61, h, base.stride, k24,
                         bytes.data() + static_cast<size_t>(c.rowsBelow) * static_cast<size_t>(base.stride));
                f.op(s, d, c.fw, c.fh);
                EXPECT_EQ(bytes, want) << f.name << " " << c.fw << "x" << c.fh << " " << target
                                       << " " << threads;
            });
        }
}

}  // namespace
}  // namespace kivrel
