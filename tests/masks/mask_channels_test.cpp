/*
 * Checks the single-channel mask rules, the blue-channel antialias and the edge stretch of
 * ClassBitmapFunctions1 on 24- and 32-bit images. The rules are negative above a threshold,
 * automatic and custom thresholds, and cut-down below a threshold or outside a range. The channel
 * rules go through CheckChannelRule, which writes a fixed ramp of bytes into one channel and
 * builds the expected buffer from a copy of the whole image, so any write outside that channel or
 * into row padding shows up. Antialias and stretch expectations are worked out from a snapshot of
 * the original bytes. StretchSource gives the per-pixel source map that the stretch test compares
 * against.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

// A single file-scope instance used by every test in this file.
ClassBitmapFunctions1 ops;

using Bytes = std::vector<uint8_t>;
using Op = std::function<int32_t(Bitmap&)>;

// Ten bytes that straddle the thresholds used below (49/50, 64/65, 127/128, 200/201) plus both
// ends, so each rule's boundary falls between neighbouring entries.
const Bytes kInput = {0, 49, 50, 64, 65, 127, 128, 200, 201, 255};

// Lays `values` out along every row of a three-row image at `channel`, runs the
// operation and checks that every row came out as `expected` there and that no
// other byte (padding included) changed.
void CheckChannelRule(const Op& op, PixelFormat f, int32_t channel, const Bytes& expected,
                      const char* name) {
    // Width equals the ramp length, so column x carries kInput[x] on every row.
    const int32_t w = static_cast<int32_t>(kInput.size());
    // The last argument of 3 adds padding bytes after each row, which the final comparison must
    // find unchanged.
    TestImage img(w, 3, f, 3);
    // The random fill comes first, so the other channels and the padding hold varied values that a
    // stray write would likely disturb.
    img.FillRandom(11);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < w; ++x) img.Px(x, y)[channel] = kInput[static_cast<size_t>(x)];
    // The expected buffer starts as the whole image, so only the target channel byte of each pixel
    // may differ from it.
    Bytes want = img.bytes;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < w; ++x)
            want[static_cast<size_t>(img.Px(x, y) - img.bytes.data()) +
                 static_cast<size_t>(channel)] = expected[static_cast<size_t>(x)];
    // Every rule here reports 0 on success.
    EXPECT_EQ(op(img.bitmap), 0) << name;
    EXPECT_EQ(img.bytes, want) << name;
    // The operation must release its lock on the bitmap before returning.
    EXPECT_TRUE(test::IsUnlocked(img.bitmap)) << name;
}

TEST(MaskChannel, PerByteRules) {
    using Rule = std::function<int32_t(Bitmap&, int32_t)>;
    auto negative = [](uint8_t t) -> Rule {
        return [t](Bitmap& b, int32_t c) { return ops.NegativeActiveMaskArea(b, c, t); };
    };
    auto custom = [](int32_t t) -> Rule {
        return [t](Bitmap& b, int32_t c) { return ops.ApplayMaskChannelCustomTH(b, c, t); };
    };
    auto cut = [](int32_t t) -> Rule {
        return [t](Bitmap& b, int32_t c) { return ops.ApplayChannelCutDownTH(b, c, t); };
    };
    auto range = [](int32_t lo, int32_t hi) -> Rule {
        return [lo, hi](Bitmap& b, int32_t c) {
            return ops.ApplayChannelCutDownRange(b, c, lo, hi);
        };
    };
    // On this ramp the automatic split falls between 64 and 65, as the auto case below pins.
    const Rule autoTh = [](Bitmap& b, int32_t c) { return ops.ApplayMaskChannelAutoTH(b, c); };
    const Bytes all0(kInput.size(), 0), all255(kInput.size(), 255);
    // Worked rows: negative(127) maps each byte above 127 to 255 - v (128→127, 200→55, 255→0) and
    // keeps the rest, while negative(0) does the same for every nonzero byte (49→206). custom(t)
    // gives 255 above t and 0 otherwise. cut(t) zeroes bytes below t (49→0, 50 kept). range keeps
    // lo..hi inclusive and zeroes the rest, so an inverted range zeroes everything.
    struct Case {
        const char* name;
        Rule op;
        Bytes expected;
    } cases[] = {
        {"negative above 127", negative(127), {0, 49, 50, 64, 65, 127, 127, 55, 54, 0}},
        {"negative above 255", negative(255), kInput},
        {"negative above 0", negative(0), {0, 206, 205, 191, 190, 128, 127, 55, 54, 0}},
        {"auto", autoTh, {0, 0, 0, 0, 255, 255, 255, 255, 255, 255}},
        {"custom -1", custom(-1), all255},
        {"custom 255", custom(255), all0},
        {"custom 127", custom(127), {0, 0, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"custom min", custom(INT32_MIN), all255},
        {"cut 50", cut(50), {0, 0, 50, 64, 65, 127, 128, 200, 201, 255}},
        {"cut min", cut(INT32_MIN), kInput},
        {"cut max", cut(INT32_MAX), all0},
        {"range 50..200", range(50, 200), {0, 0, 50, 64, 65, 127, 128, 200, 0, 0}},
        {"range inverted", range(200, 50), all0},
        {"range everything", range(INT32_MIN, INT32_MAX), kInput},
    };
    for (const auto& c : cases) {
        // Red of a 24-bit image, green and alpha of a 32-bit one.
        for (auto [f, ch] : {std::pair{k24, 2}, std::pair{k32, 1}, std::pair{k32, 3}}) {
            // Copied into a plain local so the lambda can capture it, since structured bindings
            // cannot be captured by a lambda before C++20.
            const auto chosen = ch;
            CheckChannelRule([&c, chosen](Bitmap& b) { return c.op(b, chosen); }, f, ch,
                             c.expected, c.name);
        }
    }
}

// Out-of-range channel indices are clamped to the pixel's bytes: 3 or more goes to 2 on 24-bit and
// to 3 on 32-bit, and negatives go to 0. Each case must produce negative(0)'s output at the
// clamped channel and nowhere else.
TEST(MaskChannel, ChannelClamp) {
    struct Case {
        PixelFormat f;
        int32_t given, used;
    } cases[] = {{k24, 3, 2}, {k24, 7, 2}, {k24, -1, 0}, {k32, 3, 3}, {k32, 7, 3}, {k32, -5, 0}};
    for (const auto& c : cases)
        CheckChannelRule([&c](Bitmap& b) { return ops.NegativeActiveMaskArea(b, c.given, 0); },
                         c.f, c.used, {0, 206, 205, 191, 190, 128, 127, 55, 54, 0}, "clamp");
}

TEST(MaskChannel, ThirtyTwoBitRgbIsWalkedAsThreeBytePixels) {
    // Two 32-bit RGB pixels are read as two 3-byte pixels over the first 6 bytes of each
    // row; channel 3 is clamped to 2 there.
    TestImage img(2, 2, test::k32Rgb, 1);
    // Uniform 100 everywhere, padding included; the automatic threshold turns each channel-2 byte
    // of the 3-byte walk into 255.
    img.Fill(100);
    ops.ApplayMaskChannelAutoTH(img.bitmap, 3);
    // Each 9-byte row holds 255 at bytes 2 and 5 (channel 2 of the two 3-byte pixels), leaves
    // bytes 6 and 7 of the second real pixel untouched, and ends with its one padding byte.
    const Bytes row = {100, 100, 255, 100, 100, 255, 100, 100, 100};
    Bytes want;
    for (int32_t y = 0; y < 2; ++y) want.insert(want.end(), row.begin(), row.end());
    EXPECT_EQ(img.bytes, want);
}

// Four 1-byte pixels give each row too few bytes for a walk of four 3-byte pixels, so every
// operation must leave the image whole; antialias still reports 1.
TEST(MaskChannel, RowsTooShortAreLeftAlone) {
    TestImage img(4, 2, PixelFormat::Format8bppIndexed);
    img.FillRandom(5);
    const Bytes before = img.bytes;
    ops.ApplayMaskChannelAutoTH(img.bitmap, 0);
    ops.NegativeActiveMaskArea(img.bitmap, 0, 0);
    EXPECT_EQ(ops.ApllyAntialiasToBlueChannelAll(img.bitmap), 1);
    ops.ApplyBitmapEdgesStretch(img.bitmap, 1);
    EXPECT_EQ(img.bytes, before);
}

// An image without memory (no columns, so a null row base) has no byte at
// any channel: the rules change nothing and form no address from the null base.
TEST(MaskChannel, ImagesWithoutMemoryAreLeftAlone) {
    const std::vector<std::pair<const char*, Op>> rules = {
        {"NegativeActiveMaskArea", [](Bitmap& b) { return ops.NegativeActiveMaskArea(b, 1, 0); }},
        {"AutoTH", [](Bitmap& b) { return ops.ApplayMaskChannelAutoTH(b, 1); }},
        {"CustomTH", [](Bitmap& b) { return ops.ApplayMaskChannelCustomTH(b, 2, 10); }},
        {"CutDownTH", [](Bitmap& b) { return ops.ApplayChannelCutDownTH(b, 1, 10); }},
        {"CutDownRange", [](Bitmap& b) { return ops.ApplayChannelCutDownRange(b, 1, 10, 20); }},
    };
    for (PixelFormat f : {k24, k32}) {
        for (const auto& [name, rule] : rules) {
            // Built fresh for each rule, so nothing one rule does can carry over to the next.
            Bitmap empty(0, 3, 0, f, nullptr);
            EXPECT_EQ(rule(empty), 0) << name;
            EXPECT_TRUE(test::IsUnlocked(empty)) << name;
        }
    }
}

// With blue uniform at L, each interior pixel's weighted sum is 18·L over a divisor of 12, so it
// becomes min(1.5·L, 255) truncated: 120→180, 169→253 (from 253.5), 170→255. Border rows and
// columns keep L, and the other bytes keep 0x5A.
TEST(Antialias, UniformLevels) {
    for (auto [level, inside] : {std::pair{120, 180}, std::pair{169, 253}, std::pair{170, 255},
                                 std::pair{255, 255}, std::pair{0, 0}}) {
        TestImage img(5, 4, k24, 2);
        img.Fill(0x5A);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x) img.Px(x, y)[0] = static_cast<uint8_t>(level);
        Bytes want = img.bytes;
        for (int32_t y = 1; y < 3; ++y)
            for (int32_t x = 1; x < 4; ++x)
                want[static_cast<size_t>(img.Px(x, y) - img.bytes.data())] =
                    static_cast<uint8_t>(inside);
        // Antialias returns 1 on success, unlike the mask rules' 0.
        EXPECT_EQ(ops.ApllyAntialiasToBlueChannelAll(img.bitmap), 1);
        EXPECT_EQ(img.bytes, want) << level;
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    }
}

// Each expected value comes from the original image. For example, (2,4) sees 255 only in its right
// column over three rows, giving 3·255/12 = 63, and (3,3) sees two rows of 4·255+255, giving
// 2550/12 = 212. If already-updated neighbours were read instead, later pixels would come out
// different.
TEST(Antialias, EdgesOfARectangleReadTheUnchangedImage) {
    TestImage img(9, 9, k24, 1);
    img.Fill(0);
    for (int32_t y = 3; y <= 6; ++y)
        for (int32_t x = 3; x <= 6; ++x) *img.Px(x, y) = 255;
    ops.ApllyAntialiasToBlueChannelAll(img.bitmap);
    struct Case {
        int32_t x, y, v;
    } cases[] = {
        {2, 4, 63},   // beside a vertical edge
        {4, 2, 127},  // beside a horizontal edge
        {3, 3, 212},  // inside corner
        {2, 2, 21},   // diagonal outside
        {2, 3, 42},   // outside, beside the corner row
        {4, 4, 255},  {3, 4, 255}, {6, 6, 212}, {7, 5, 63}, {5, 7, 127},
        {0, 0, 0},    {8, 8, 0},   {1, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(*img.Px(c.x, c.y), c.v) << c.x << "," << c.y;
}

TEST(Antialias, MatchesTheWeightingOnRandomImages) {
    for (auto [w, h] : {std::pair{7, 6}, std::pair{3, 3}, std::pair{17, 4}}) {
        TestImage img(w, h, k24, 3);
        img.FillRandom(static_cast<uint32_t>(w * 100 + h));
        const Bytes before = img.bytes;
        auto b = [&](int32_t x, int32_t y) {
            // Blue byte of (x, y) in the untouched copy, at 3 bytes per 24-bit pixel.
            return int32_t{before[static_cast<size_t>(y * img.stride + x * 3)]};
        };
        Bytes want = before;
        for (int32_t y = 1; y < h - 1; ++y)
            for (int32_t x = 1; x < w - 1; ++x) {
                // Weight 4 for the centre column and 1 for each side column over three rows, 18 in
                // all, divided by 12 and capped at 255; only interior pixels change.
                int32_t s = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    s += 4 * b(x, y + dy) + b(x - 1, y + dy) + b(x + 1, y + dy);
                want[static_cast<size_t>(y * img.stride + x * 3)] =
                    static_cast<uint8_t>(std::min(s / 12, 255));
            }
        ops.ApllyAntialiasToBlueChannelAll(img.bitmap);
        EXPECT_EQ(img.bytes, want) << w << "x" << h;
    }
}

// A width or height below 3 leaves no interior pixel, so nothing changes, yet 1 is still returned;
// width 0 is included.
TEST(Antialias, ImagesWithoutInteriorStayAsTheyAre) {
    for (auto [w, h] : {std::pair{2, 5}, std::pair{5, 2}, std::pair{1, 1}, std::pair{0, 4}}) {
        TestImage img(w, h, k24, 1);
        img.FillRandom(3);
        const Bytes before = img.bytes;
        EXPECT_EQ(ops.ApllyAntialiasToBlueChannelAll(img.bitmap), 1);
        EXPECT_EQ(img.bytes, before);
    }
}

// Where each pixel's colour comes from after the edge stretch, worked out per pixel:
// a band pixel of the top/bottom step takes the pixel at row E (or H-1-E) of its
// column as the left/right step left it; the left/right step takes column E (or W-1-E).
std::pair<int32_t, int32_t> StretchSource(int32_t x, int32_t y, int32_t w, int32_t h,
                                          int32_t e) {
    // A side stretches only when 0 < e < half that dimension: with w = 10, e = 5 does nothing, and
    // so do 0, negative values and INT32_MAX.
    const bool across = 0 < e && e < w / 2, down = 0 < e && e < h / 2;
    auto afterSides = [&](int32_t cx, int32_t cy) -> std::pair<int32_t, int32_t> {
        // Distance into the left or right band, or -1 outside it. A band pixel at ring r moves
        // only if its row lies within r..h-1-r, which cuts the corners diagonally.
        const int32_t ring = cx < e ? cx : (cx > w - 1 - e ? w - 1 - cx : -1);
        if (across && ring >= 0 && ring <= cy && cy <= h - 1 - ring)
            return {cx < e ? e : w - 1 - e, cy};
        return {cx, cy};
    };
    // The top/bottom mapping is resolved first on the output pixel, and its source then goes
    // through afterSides, because the top/bottom step reads what the left/right step wrote. With w
    // = h = 10 and e = 2, (1,0) is in the top band at ring 0 and reads (1,2), which the sides map
    // to (2,2). For (0,1), ring 1 exceeds x = 0, so only the side step applies and it reads (2,1).
    const int32_t ring = y < e ? y : (y > h - 1 - e ? h - 1 - y : -1);
    if (down && ring >= 0 && ring <= x && x <= w - 1 - ring)
        return afterSides(x, y < e ? e : h - 1 - e);
    return afterSides(x, y);
}

TEST(EdgesStretch, BandsAndCorners) {
    struct Case {
        int32_t w, h, e;
        PixelFormat f;
    } cases[] = {{10, 10, 2, k24}, {10, 10, 2, k32}, {10, 20, 5, k24}, {20, 10, 5, k32},
                 {11, 9, 3, k24},  {10, 10, 4, k24}, {10, 10, 5, k24}, {10, 10, 0, k24},
                 {10, 10, -2, k24}, {10, 10, INT32_MAX, k24}, {3, 3, 1, k24}};
    for (const auto& c : cases) {
        TestImage img(c.w, c.h, c.f, 2);
        img.FillRandom(static_cast<uint32_t>(c.w * 31) + static_cast<uint32_t>(c.e));
        const Bytes before = img.bytes;
        Bytes want = before;
        // Bytes per pixel; only the first three are mapped, so a 32-bit alpha byte must stay where
        // it was.
        const int32_t p = img.PixelBytes();
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                auto [sx, sy] = StretchSource(x, y, c.w, c.h, c.e);
                for (int32_t k = 0; k < 3; ++k)
                    want[static_cast<size_t>(y * img.stride + x * p + k)] =
                        before[static_cast<size_t>(sy * img.stride + sx * p + k)];
            }
        EXPECT_EQ(ops.ApplyBitmapEdgesStretch(img.bitmap, c.e), 0);
        EXPECT_EQ(img.bytes, want) << c.w << "x" << c.h << " E=" << c.e;
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    }
}

TEST(EdgesStretch, WorkedValues) {
    TestImage img(10, 10, k24);
    img.FillRandom(8);
    const Bytes before = img.bytes;
    auto orig = [&](int32_t x, int32_t y) {
        const uint8_t* px = before.data() + y * img.stride + x * 3;
        return Bytes(px, px + 3);
    };
    auto now = [&](int32_t x, int32_t y) { return Bytes(img.Px(x, y), img.Px(x, y) + 3); };
    ops.ApplyBitmapEdgesStretch(img.bitmap, 2);
    // Rows and columns 2..7 lie outside the corners: the side bands copy column 2 or 7, and the
    // top and bottom bands copy row 2 or 7.
    for (int32_t r = 2; r <= 7; ++r) {
        EXPECT_EQ(now(0, r), orig(2, r));
        EXPECT_EQ(now(1, r), orig(2, r));
        EXPECT_EQ(now(8, r), orig(7, r));
        EXPECT_EQ(now(9, r), orig(7, r));
        EXPECT_EQ(now(r, 0), orig(r, 2));
        EXPECT_EQ(now(r, 9), orig(r, 7));
    }
    // Top-left corner: (i, j) takes (E, j) when i < j, (E, E) otherwise.
    EXPECT_EQ(now(0, 1), orig(2, 1));
    EXPECT_EQ(now(0, 0), orig(2, 2));
    EXPECT_EQ(now(1, 0), orig(2, 2));
    EXPECT_EQ(now(1, 1), orig(2, 2));
    EXPECT_EQ(now(9, 8), orig(7, 8));  // mirrored: bottom-right
}

}  // namespace
}  // namespace kivrel
