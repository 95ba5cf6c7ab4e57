#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::TestImage;

ClassBitmapFunctions1 ops;

constexpr int16_t kNo = -1;  // a tolerance that never passes

struct Bgr {
    uint8_t b, g, r;
};

// A 24-bit image with padded rows, each pixel given by `at(x, y)`; the
// padding bytes hold 0xEE so stray writes show.
template <class F>
void Paint(TestImage& img, F at) {
    img.Fill(0xEE);
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            const Bgr c = at(x, y);
            uint8_t* p = img.Px(x, y);
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
}

// Picture from rows of characters, each character mapped to a colour.
// The character at column x of row y of a picture drawn as rows of text.
char CharAt(const std::vector<std::string>& rows, int32_t x, int32_t y) {
    return rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

template <class F>
void PaintRows(TestImage& img, const std::vector<std::string>& rows, F colorOf) {
    Paint(img, [&](int32_t x, int32_t y) { return colorOf(CharAt(rows, x, y)); });
}

Bgr Grey(uint8_t v) { return Bgr{v, v, v}; }

// A zeroed selection image of w x h pixels (padding 0xEE).
void Clear(TestImage& img) { Paint(img, [](int32_t, int32_t) { return Bgr{0, 0, 0}; }); }

// The coverage bytes as rows of 'X' (255), '.' (0) or '?' (anything else).
std::vector<std::string> Selection(TestImage& des) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < des.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < des.width; ++x) {
            const uint8_t v = des.Px(x, y)[0];
            row += v == 255 ? 'X' : (v == 0 ? '.' : '?');
        }
        rows.push_back(row);
    }
    return rows;
}

// Padding bytes of every row still hold 0xEE.
bool PaddingIntact(const TestImage& img) {
    const int32_t used = img.width * img.PixelBytes();
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t i = used; i < img.stride; ++i)
            if (img.bytes[img.Offset(i, y, 1)] != 0xEE) return false;
    return true;
}

// The base form with only the brightness window open.
int32_t WandByBrightness(TestImage& des, TestImage& src, int16_t x, int16_t y, int16_t startval,
                         int16_t tol, int16_t offx = 0, int16_t offy = 0) {
    return ops.MagicWandSelectBrightness(des.bitmap, src.bitmap, x, y, startval, tol, 0, 0, 0, kNo,
                                         kNo, kNo, 0, kNo, offx, offy);
}

// '#' is dark (brightness 0), '.' is bright (brightness 254).
Bgr DarkOrBright(char c) { return c == '#' ? Grey(0) : Grey(255); }

TEST(MagicWand, UniformImageSelectsEverythingIncludingSeed) {
    TestImage src(5, 4, k24, 2), des(5, 4, k24, 3);
    Paint(src, [](int32_t, int32_t) { return Bgr{10, 20, 30}; });
    Clear(des);
    EXPECT_EQ(WandByBrightness(des, src, 2, 1, 21, 0), 1);
    EXPECT_EQ(Selection(des), std::vector<std::string>(4, "XXXXX"));
    // The picture is untouched; only coverage bytes are written.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(src.Px(x, y)[0], 10);
            EXPECT_EQ(des.Px(x, y)[1], 0);
            EXPECT_EQ(des.Px(x, y)[2], 0);
        }
    EXPECT_TRUE(PaddingIntact(src));
    EXPECT_TRUE(PaddingIntact(des));
    EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
}

TEST(MagicWand, ConnectivityAndSeedRules) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // '#' matches
        int16_t x, y;
        std::vector<std::string> selected;
    } cases[] = {
        {"lone matching seed", {"...", ".#.", "..."}, 1, 1, {"...", "...", "..."}},
        {"corner contact does not connect",
         {"##..", "##..", "..##", "..##"}, 0, 0,
         {"XX..", "XX..", "....", "....", }},
        {"a non-matching seed still floods its neighbours",
         {"##", ".#"}, 0, 1, {"XX", ".X"}},
        {"seed just outside the image floods through its neighbour",
         {"#.#", "#.#"}, -1, 1, {"X..", "X.."}},
        {"seed just below the image", {"#.#", "#.#"}, 2, 2, {"..X", "..X"}},
        {"seed far outside", {"##", "##"}, 5, 0, {"..", ".."}},
        {"seed at the largest position", {"##", "##"}, 32767, 32767, {"..", ".."}},
        {"seed at the smallest position", {"##", "##"}, -32768, -32768, {"..", ".."}},
        {"one-pixel image", {"#"}, 0, 0, {"."}},
    };
    for (const auto& c : cases) {
        const int32_t w = static_cast<int32_t>(c.picture[0].size());
        const int32_t h = static_cast<int32_t>(c.picture.size());
        TestImage src(w, h, k24, 1), des(w, h, k24, 2);
        PaintRows(src, c.picture, DarkOrBright);
        Clear(des);
        EXPECT_EQ(WandByBrightness(des, src, c.x, c.y, 0, 0), 1) << c.name;
        EXPECT_EQ(Selection(des), c.selected) << c.name;
        EXPECT_TRUE(PaddingIntact(des)) << c.name;
    }
}

TEST(MagicWand, EarlierSelectionIsAWall) {
    // A ring of earlier selection: the flood stays inside and the pixels
    // outside, reached only through the ring, stay unselected.
    TestImage src(6, 5, k24, 1), des(6, 5, k24, 1);
    Paint(src, [](int32_t, int32_t) { return Grey(0); });
    const std::vector<std::string> before = {"XXXX..", "X..X..", "X..X..", "XXXX..", "......"};
    Paint(des, [&](int32_t x, int32_t y) { return Grey(CharAt(before, x, y) == 'X' ? 255 : 0); });
    WandByBrightness(des, src, 1, 1, 0, 0);
    EXPECT_EQ(Selection(des),
              (std::vector<std::string>{"XXXX..", "XXXX..", "XXXX..", "XXXX..", "......"}));
    // An already selected seed still starts the flood through its neighbours.
    Paint(des, [&](int32_t x, int32_t y) { return Grey(x == 4 && y == 4 ? 255 : 0); });
    WandByBrightness(des, src, 4, 4, 0, 0);
    EXPECT_EQ(Selection(des), std::vector<std::string>(5, "XXXXXX"));
    // A partially covered pixel (any non-zero byte) also counts as selected.
    Paint(des, [&](int32_t x, int32_t) { return Grey(x == 2 ? 1 : 0); });
    WandByBrightness(des, src, 0, 0, 0, 0);
    EXPECT_EQ(Selection(des), std::vector<std::string>(5, "XX?..."));
}

TEST(MagicWand, WindowsOfTheBaseForm) {
    // A 3 x 3 picture of one colour, seed in the middle: a window that
    // passes selects all nine pixels, one that fails selects none.
    struct Case {
        const char* name;
        Bgr color;
        int16_t startval, tol, r, g, b, rtol, gtol, btol, hue, huetol;
        bool passes;
    } cases[] = {
        // Brightness = trunc(B*0.011 + G*0.813 + R*0.176).
        {"brightness of blue", {255, 0, 0}, 2, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo, true},
        {"brightness of green", {0, 255, 0}, 207, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo, true},
        {"brightness of red", {0, 0, 255}, 44, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo, true},
        {"brightness of red, off by one", {0, 0, 255}, 45, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo,
         false},
        {"grey 100 has brightness 99", {100, 100, 100}, 99, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo,
         true},
        {"grey 100 is not 100", {100, 100, 100}, 100, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo, false},
        {"brightness within tolerance", {10, 20, 30}, 26, 5, 0, 0, 0, kNo, kNo, kNo, 0, kNo, true},
        {"brightness outside tolerance", {10, 20, 30}, 27, 5, 0, 0, 0, kNo, kNo, kNo, 0, kNo,
         false},
        // Hue byte = trunc(hue / 360 * 255).
        {"hue of green", {0, 255, 0}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 85, 0, true},
        {"hue of blue", {255, 0, 0}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 170, 0, true},
        {"hue just below a full turn", {1, 0, 255}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 254, 0, true},
        {"hue scale does not wrap", {1, 0, 255}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 0, 5, false},
        {"grey hue byte is 0", {7, 7, 7}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 0, 0, true},
        {"grey hue byte is not 1", {7, 7, 7}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 1, 0, false},
        {"yellow", {0, 200, 200}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 42, 0, true},
        // Colour: all three channel windows.
        {"colour", {10, 20, 30}, 0, kNo, 33, 18, 10, 3, 2, 0, 0, kNo, true},
        {"colour, red too far", {10, 20, 30}, 0, kNo, 34, 18, 10, 3, 2, 0, 0, kNo, false},
        {"colour, blue too far", {10, 20, 30}, 0, kNo, 30, 20, 11, 0, 0, 0, 0, kNo, false},
        {"zero tolerances ask for equality", {10, 20, 30}, 0, kNo, 30, 20, 10, 0, 0, 0, 0, kNo,
         true},
        {"negative tolerances never pass", {0, 0, 0}, 0, kNo, 0, 0, 0, kNo, kNo, kNo, 0, kNo,
         false},
        {"one window is enough", {10, 20, 30}, 21, 0, 99, 99, 99, 0, 0, 0, 200, 0, true},
    };
    for (const auto& c : cases) {
        TestImage src(3, 3, k24, 1), des(3, 3, k24, 1);
        Paint(src, [&](int32_t, int32_t) { return c.color; });
        Clear(des);
        EXPECT_EQ(ops.MagicWandSelectBrightness(des.bitmap, src.bitmap, 1, 1, c.startval, c.tol,
                                                c.r, c.g, c.b, c.rtol, c.gtol, c.btol, c.hue,
                                                c.huetol, 0, 0),
                  1)
            << c.name;
        EXPECT_EQ(Selection(des), std::vector<std::string>(3, c.passes ? "XXX" : "..."))
            << c.name;
    }
}

// A limiting mask with coverage byte `m(x, y)` and red byte `red(x, y)`.
template <class M, class R>
void PaintMask(TestImage& msk, M m, R red) {
    Paint(msk, [&](int32_t x, int32_t y) {
        return Bgr{static_cast<uint8_t>(m(x, y)), 0, static_cast<uint8_t>(red(x, y))};
    });
}

TEST(MagicWandMask, SeedMaskValuePicksTheMode) {
    // Mask row: 40 40 40 140 141 142 40; picture uniform and matching.
    const int mask[] = {40, 40, 40, 140, 141, 142, 40};
    TestImage src(7, 1, k24, 1), des(7, 1, k24, 1), msk(7, 1, k24, 1);
    Paint(src, [](int32_t, int32_t) { return Grey(0); });
    PaintMask(msk, [&](int32_t x, int32_t) { return mask[x]; },
              [](int32_t x, int32_t) { return 10 * x; });

    // M0 = 40: mask-value mode, window tol around 40, colour ignored.
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 1, 0, 200, 0,
                                                 0, 0, 0, kNo, kNo, kNo, 0, kNo, 0, 0),
              2);
    EXPECT_EQ(Selection(des)[0], "XXX....");
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(des.Px(x, 0)[2], 255 - 10 * x) << x;
        EXPECT_EQ(des.Px(x, 0)[1], 0) << x;
    }
    EXPECT_EQ(des.Px(3, 0)[2], 0);

    // M0 = 141: colour mode; mask values within 141 +- 100 qualify, then
    // the colour test. 40 is 101 away.
    Paint(msk, [&](int32_t x, int32_t) {
        const int v[] = {40, 41, 141, 141, 241, 242, 141};
        return Bgr{static_cast<uint8_t>(v[x]), 0, 77};
    });
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 3, 0, 0, 0, 0,
                                                 0, 0, kNo, kNo, kNo, 0, kNo, 0, 0),
              1);
    EXPECT_EQ(Selection(des)[0], ".XXXX..");
    EXPECT_EQ(des.Px(2, 0)[2], 0);  // red untouched in colour mode
    // Colour mode still needs the colour test.
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 3, 0, 5, 0, 0,
                                                 0, 0, kNo, kNo, kNo, 0, kNo, 0, 0),
              1);
    EXPECT_EQ(Selection(des)[0], ".......");
}

TEST(MagicWandMask, FortyIsMaskValueModeFortyOneIsColorMode) {
    TestImage src(4, 1, k24, 1), des(4, 1, k24, 1), msk(4, 1, k24, 1);
    Paint(src, [](int32_t x, int32_t) { return Grey(x == 3 ? 200 : 0); });
    for (int m0 : {40, 41}) {
        PaintMask(msk, [&](int32_t, int32_t) { return m0; }, [](int32_t, int32_t) { return 5; });
        Clear(des);
        const int32_t status = ops.MagicWandSelectBrightnessLMask(
            des.bitmap, src.bitmap, msk.bitmap, 0, 0, 0, 0, 0, 0, 0, kNo, kNo, kNo, 0, kNo, 0, 0);
        if (m0 == 40) {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(Selection(des)[0], "XXXX");  // colour not tested
            EXPECT_EQ(des.Px(3, 0)[2], 250);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(Selection(des)[0], "XXX.");
            EXPECT_EQ(des.Px(0, 0)[2], 0);
        }
    }
}

TEST(MagicWandMask, AndFormNeedsEveryWindow) {
    // Pixel (10, 20, 30): brightness 21, hue byte 21, colour (30, 20, 10).
    TestImage src(3, 1, k24, 1), des(3, 1, k24, 1), msk(3, 1, k24, 1);
    Paint(src, [](int32_t, int32_t) { return Bgr{10, 20, 30}; });
    PaintMask(msk, [](int32_t, int32_t) { return 255; }, [](int32_t, int32_t) { return 0; });
    struct Case {
        int16_t startval, hue, r;
        bool passes;
    } cases[] = {{21, 21, 30, true}, {22, 21, 30, false}, {21, 22, 30, false}, {21, 21, 31, false}};
    for (const auto& c : cases) {
        Clear(des);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMaskWithANDOP(des.bitmap, src.bitmap, msk.bitmap, 1,
                                                              0, c.startval, 0, c.r, 20, 10, 0, 0,
                                                              0, c.hue, 0, 0, 0),
                  1);
        EXPECT_EQ(Selection(des)[0], c.passes ? "XXX" : "...") << c.startval << c.hue << c.r;
        // The OR form passes with any one of them.
        Clear(des);
        ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 1, 0, c.startval, 0,
                                           c.r, 20, 10, 0, 0, 0, c.hue, 0, 0, 0);
        EXPECT_EQ(Selection(des)[0], "XXX");
    }
}

TEST(MagicWandMask, SeedOutsideSelectsNothing) {
    TestImage src(3, 2, k24, 1), des(3, 2, k24, 1), msk(3, 2, k24, 1);
    Paint(src, [](int32_t, int32_t) { return Grey(0); });
    PaintMask(msk, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return 0; });
    const std::pair<int16_t, int16_t> seeds[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {32767, 0}};
    for (const auto& s : seeds) {
        Clear(des);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, s.first,
                                                     s.second, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                  2);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMaskAll(des.bitmap, src.bitmap, msk.bitmap,
                                                        s.first, s.second, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0),
                  2);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_RGB(
                      des.bitmap, src.bitmap, msk.bitmap, s.first, s.second, 5, 0, 0, 0, 0, 0),
                  2);
        EXPECT_EQ(Selection(des), std::vector<std::string>(2, "..."));
        EXPECT_TRUE(PaddingIntact(des));
    }
}

// Colours for the relative forms: red 10, green 12 and the given blue.
Bgr Teal(uint8_t blue) { return Bgr{blue, 12, 10}; }

TEST(MagicWandRelative, ReferenceFollowsAcceptedPixelsAndResetsOnFailure) {
    // Blue climbs along row 0 in steps of 10 with a tolerance of 12: the
    // flood follows it to 42, far from the start 12. Back at 42 the step to
    // its left neighbour (already selected) fails and resets the reference
    // to 12, so 35 below 42 fails although it is within 12 of 42.
    TestImage src(4, 2, k24, 1), des(4, 2, k24, 2), msk(4, 2, k24, 1);
    const uint8_t blue[2][4] = {{12, 22, 32, 42}, {12, 12, 12, 35}};
    Paint(src, [&](int32_t x, int32_t y) { return Teal(blue[y][x]); });
    PaintMask(msk, [](int32_t, int32_t) { return 255; }, [](int32_t, int32_t) { return 0; });
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol(des.bitmap, src.bitmap, msk.bitmap, 0,
                                                             0, 999, 0, 10, 12, 12, 12, 12, 12,
                                                             999, 999, 0, 0),
              1);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{"XXXX", "XXX."}));

    // The same picture with the reference of the pixel a failed candidate
    // was reached from: after the failure at 42 the reference is 42 again,
    // so 35 is taken. Caller colour (10, 12, 12) has saturation 9.1 % and
    // brightness 11, which opens the hue/saturation window to 255; tol 12
    // gives the channel window 12 and the brightness window 2.
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_RGB(des.bitmap, src.bitmap,
                                                                 msk.bitmap, 0, 0, 12, 10, 12, 12,
                                                                 0, 0),
              1);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{"XXXX", "XXXX"}));
    EXPECT_TRUE(PaddingIntact(des));
}

TEST(MagicWandRelative, MaskWindowFailureAlsoResetsTheReference) {
    // (1, 0) is accepted (blue 22 within 12 of the caller's 12); its right
    // neighbour fails on the mask window alone, which puts the reference
    // back to 12, so the seed (34) fails when tried next and is never taken.
    TestImage src(3, 2, k24, 1), des(3, 2, k24, 1), msk(3, 2, k24, 2);
    const uint8_t blue[2][3] = {{34, 22, 32}, {12, 12, 100}};
    Paint(src, [&](int32_t x, int32_t y) { return Teal(blue[y][x]); });
    PaintMask(msk, [](int32_t x, int32_t y) { return x == 2 && y == 0 ? 0 : 255; },
              [](int32_t, int32_t) { return 0; });
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol(des.bitmap, src.bitmap, msk.bitmap, 0,
                                                             0, 0, 0, 10, 12, 12, 12, 12, 12, 0,
                                                             0, 0, 0),
              1);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{".X.", "XX."}));
}

TEST(MagicWandRelative, AllChannelsTakesTheWholeReferenceOfTheParentAfterAFailure) {
    // Greys, tolerance 12 on every window, caller colour black. Lightness
    // stays at black's (0.2 %) while pixels are accepted, so grey 30
    // (12.0 %) still passes; the failure at 30's left neighbour moves the
    // lightness reference to 30's, which lets grey 35 (13.9 %) in. On the
    // way back the reference is 20 when the seed (0) is tried, so the seed
    // stays unselected.
    TestImage src(4, 2, k24, 1), des(4, 2, k24, 1), msk(4, 2, k24, 1);
    const uint8_t grey[2][4] = {{0, 10, 20, 30}, {200, 200, 200, 35}};
    Paint(src, [&](int32_t x, int32_t y) { return Grey(grey[y][x]); });
    PaintMask(msk, [](int32_t, int32_t) { return 200; }, [](int32_t, int32_t) { return 0; });
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(
                  des.bitmap, src.bitmap, msk.bitmap, 0, 0, 12, 0, 0, 0, 0, 0),
              1);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{".XXX", "...X"}));
}

TEST(MagicWandRelative, MaskValueModeWindowIsTheAdaptedChannelTolerance) {
    // Mask value = column, M0 = 0: the flood takes columns 0..chTol.
    TestImage src(256, 1, k24, 1), des(256, 1, k24, 1), msk(256, 1, k24, 1);
    Paint(src, [](int32_t, int32_t) { return Grey(0); });
    PaintMask(msk, [](int32_t x, int32_t) { return x; }, [](int32_t, int32_t) { return 0; });
    struct Case {
        Bgr color;
        int16_t tol;
        int selected;
    } cases[] = {
        {Grey(100), 5, 6},            // saturation 0: tol
        {{100, 100, 150}, 5, 11},     // 20.0008 %: just above 20, 2 tol
        {{100, 100, 160}, 5, 11},     // 24 %: 2 tol
        {{100, 100, 200}, 5, 41},     // 47.6 %: 8 tol
        {{0, 0, 255}, 5, 241},        // 100 %: 48 tol
        {{0, 0, 255}, 682, 256},      // 32736 still fits in 16 bits
        {{0, 0, 255}, 683, 0},        // 32784 wraps to a negative window
        {Grey(100), 0, 0},            // only the seed's own value, seed not reached
    };
    for (const auto& c : cases) {
        Clear(des);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_RGB(
                      des.bitmap, src.bitmap, msk.bitmap, 0, 0, c.tol, c.color.r, c.color.g,
                      c.color.b, 0, 0),
                  2);
        int count = 0;
        for (int32_t x = 0; x < 256; ++x) count += des.Px(x, 0)[0] == 255;
        EXPECT_EQ(count, c.selected) << int(c.color.r) << " " << c.tol;
    }
    // The other relative forms use tol itself.
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol(des.bitmap, src.bitmap, msk.bitmap, 0,
                                                             0, 0, 7, 255, 0, 0, 0, 0, 0, 0, 0, 0,
                                                             0),
              2);
    EXPECT_EQ(Selection(des)[0].find('.'), 8u);
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(
                  des.bitmap, src.bitmap, msk.bitmap, 0, 0, 3, 255, 0, 0, 0, 0),
              2);
    EXPECT_EQ(Selection(des)[0].find('.'), 4u);
}

TEST(MagicWandRelative, HueAndSaturationWindowFollowsTheCallerColor) {
    // Two equal pixels: the first is tried against the caller's colour, and
    // both are selected exactly when it passes. tol 6 gives channel window
    // 6 and brightness window 1; the hue/saturation window is 1 unless the
    // caller colour is nearly grey and very dark or very light.
    struct Case {
        const char* name;
        Bgr caller, pixel;
        bool passes;
    } cases[] = {
        // Saturation 9.1 %, brightness 249: window 255 takes a hue 180 degrees away.
        {"window 255", {249, 250, 250}, {250, 249, 249}, true},
        // Saturation 6.7 %, brightness 247: window 128.
        {"window 128, 120 degrees", {247, 248, 248}, {248, 248, 247}, true},
        {"window 128, 180 degrees", {247, 248, 248}, {248, 247, 247}, false},
        // A light grey: window tol itself (6).
        {"grey, window tol", {248, 248, 248}, {248, 248, 247}, false},
        {"grey, same pixel", {248, 248, 248}, {248, 248, 248}, true},
        // Mid brightness: window tol / 6 = 1.
        {"mid grey, window 1", {127, 128, 128}, {128, 128, 127}, false},
        {"mid grey, same colour", {127, 128, 128}, {127, 128, 128}, true},
        // Pure red (saturation above 60 %, brightness 44): the rules
        // accumulate to channel window 288, brightness window 48 / 12 = 4
        // and hue/saturation window 48 / 25 = 1.
        {"saturated, brightness 40", {0, 0, 255}, {0, 0, 232}, true},
        {"saturated, brightness 39", {0, 0, 255}, {0, 0, 227}, false},
        {"saturated, hue 0.78 degrees", {0, 0, 255}, {0, 3, 232}, true},
        {"saturated, hue 1.03 degrees", {0, 0, 255}, {0, 4, 232}, false},
    };
    TestImage src(2, 1, k24, 1), des(2, 1, k24, 1), msk(2, 1, k24, 1);
    PaintMask(msk, [](int32_t, int32_t) { return 255; }, [](int32_t, int32_t) { return 0; });
    for (const auto& c : cases) {
        Paint(src, [&](int32_t, int32_t) { return c.pixel; });
        Clear(des);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_RGB(
                      des.bitmap, src.bitmap, msk.bitmap, 0, 0, 6, c.caller.r, c.caller.g,
                      c.caller.b, 0, 0),
                  1);
        EXPECT_EQ(Selection(des)[0], c.passes ? "XX" : "..") << c.name;
    }
}

TEST(MagicWandGlobal, WalksEveryImageAsThreeBytePixels) {
    // A 32-bit picture is read as 3-byte pixels from the start of each row.
    TestImage src(4, 1, test::k32, 0), des(4, 1, k24, 0);
    src.Fill(255);
    src.bytes[3] = src.bytes[4] = src.bytes[5] = 0;  // the second 3-byte pixel
    ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, 0, 0, 0, 0, 0, 0, 0, kNo, kNo, kNo, 0,
                                     kNo, 0, 0);
    EXPECT_EQ(Selection(des)[0], ".X..");
}

TEST(MagicWandGlobal, SelectsMatchingPixelsAnywhere) {
    TestImage src(5, 3, k24, 1), des(5, 3, k24, 1), msk(5, 3, k24, 1);
    PaintRows(src, {"#.#..", "...#.", "#...#"}, DarkOrBright);
    const std::vector<std::string> before = {".X...", "X....", "....."};
    Paint(des, [&](int32_t x, int32_t y) { return Grey(CharAt(before, x, y) == 'X' ? 255 : 0); });
    // Seed outside: not read.
    EXPECT_EQ(ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, -5, 99, 0, 0, 0, 0, 0, kNo,
                                               kNo, kNo, 0, kNo, 0, 0),
              1);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{"XXX..", "X..X.", "X...X"}));

    // Mask-value mode without the coverage test: an already selected pixel
    // is written again (red from the mask).
    PaintMask(msk, [](int32_t x, int32_t) { return x == 4 ? 60 : 30; },
              [](int32_t x, int32_t y) { return x + 10 * y; });
    Paint(des, [&](int32_t x, int32_t y) { return Grey(CharAt(before, x, y) == 'X' ? 255 : 0); });
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMaskAll(des.bitmap, src.bitmap, msk.bitmap, 0, 0, 0,
                                                    5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              2);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{"XXXX.", "XXXX.", "XXXX."}));
    EXPECT_EQ(des.Px(1, 0)[1], 255);  // green is never written
    EXPECT_EQ(des.Px(1, 0)[2], 254);
    EXPECT_EQ(des.Px(3, 2)[2], 255 - 23);
    EXPECT_EQ(des.Px(4, 2)[2], 0);

    // Colour mode (M0 = 60 at (4, 0)): mask window, then the colours.
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMaskAll(des.bitmap, src.bitmap, msk.bitmap, 4, 0, 0,
                                                    0, 0, 0, 0, kNo, kNo, kNo, 0, kNo, 0, 0),
              1);
    EXPECT_EQ(Selection(des), (std::vector<std::string>{"X.X..", "...X.", "X...X"}));
}

TEST(MagicWandShift, MovesCoverageBytesRightAndDown) {
    // A 1 x 1 picture selects nothing; the shift works on the whole
    // 10 x 10 selection image.
    auto pattern = [](int32_t x, int32_t y) { return static_cast<uint8_t>(1 + x + 10 * y); };
    struct Case {
        int16_t offx, offy;
        int16_t dx, dy;  // the effective shift
    } cases[] = {{2, 0, 2, 0}, {0, 3, 0, 3}, {2, 3, 2, 3}, {4, -3, 4, 0},
                 {-2, 1, 0, 1}, {0, 0, 0, 0}, {-1, -1, 0, 0}, {10, 0, 0, 0},
                 {0, 10, 0, 0}, {9, 9, 9, 9}, {32767, 1, 0, 0}};
    for (const auto& c : cases) {
        TestImage src(1, 1, k24, 1), des(10, 10, k24, 2);
        Paint(src, [](int32_t, int32_t) { return Grey(0); });
        Paint(des, [&](int32_t x, int32_t y) {
            return Bgr{pattern(x, y), 100, static_cast<uint8_t>(200 + x)};
        });
        EXPECT_EQ(WandByBrightness(des, src, 0, 0, 0, 0, c.offx, c.offy), 1);
        const bool moved = c.dx > 0 || c.dy > 0;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                const bool fromOld = !moved || x < c.dx || y < c.dy;
                const uint8_t want = fromOld ? pattern(x, y) : pattern(x - c.dx, y - c.dy);
                ASSERT_EQ(des.Px(x, y)[0], want) << c.offx << "," << c.offy << " at " << x << ","
                                                 << y;
                ASSERT_EQ(des.Px(x, y)[1], 100);
                ASSERT_EQ(des.Px(x, y)[2], 200 + x);  // only coverage moves
            }
        EXPECT_TRUE(PaddingIntact(des));
    }
}

TEST(MagicWandShift, FollowsTheSearchInEveryForm) {
    TestImage src(3, 1, k24, 1), des(3, 1, k24, 1), msk(3, 1, k24, 1);
    Paint(src, [](int32_t x, int32_t) { return Grey(x == 2 ? 255 : 0); });
    PaintMask(msk, [](int32_t x, int32_t) { return x == 2 ? 50 : 0; },
              [](int32_t, int32_t) { return 0; });
    Clear(des);
    EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(
                  des.bitmap, src.bitmap, msk.bitmap, 0, 0, 0, 0, 0, 0, 1, 0),
              2);
    // Mask-value mode selects "XX.", the shift moves columns 0, 1 to 1, 2.
    EXPECT_EQ(Selection(des)[0], "XXX");
    EXPECT_EQ(des.Px(1, 0)[2], 255);
    EXPECT_EQ(des.Px(2, 0)[2], 0);  // red stays where it was written
    Clear(des);
    ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, 0, 0, 0, 0, 0, 0, 0, kNo, kNo, kNo, 0,
                                     kNo, 1, 0);
    EXPECT_EQ(Selection(des)[0], "XXX");  // "XX." shifted by one, column 0 kept
}

TEST(MagicWand, RefusesImagesItCannotWalk) {
    TestImage src(4, 3, k24, 1);
    Paint(src, [](int32_t, int32_t) { return Grey(0); });
    struct Case {
        const char* name;
        int32_t dw, dh, mw, mh;
        PixelFormat desFormat;
    } cases[] = {
        {"narrow selection", 3, 3, 4, 3, k24},
        {"short selection", 4, 2, 4, 3, k24},
        {"narrow mask", 4, 3, 3, 3, k24},
        {"short mask", 4, 3, 4, 2, k24},
        {"selection rows too short for 3-byte pixels", 4, 3, 4, 3,
         PixelFormat::Format8bppIndexed},
    };
    for (const auto& c : cases) {
        TestImage des(c.dw, c.dh, c.desFormat, 0), msk(c.mw, c.mh, k24, 0);
        des.Fill(0);
        msk.Fill(0);
        const std::vector<uint8_t> desBefore = des.bytes;
        const bool maskOk = c.mw == 4 && c.mh == 3;
        if (maskOk) {
            EXPECT_EQ(WandByBrightness(des, src, 1, 1, 0, 0, 1, 1), 1) << c.name;
            EXPECT_EQ(ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 0, 0, 0, 1, 1),
                      1)
                << c.name;
        }
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 1, 1, 0,
                                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1),
                  2)
            << c.name;
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(
                      des.bitmap, src.bitmap, msk.bitmap, 1, 1, 0, 0, 0, 0, 1, 1),
                  2)
            << c.name;
        EXPECT_EQ(des.bytes, desBefore) << c.name;
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
}

TEST(MagicWand, EveryFormRefusesSidesBeyond16Bits) {
    // 32768 pixels in one direction: refused by the connected and the global
    // forms alike, nothing written (not even the shift).
    for (const auto& size : {std::pair{32768, 1}, std::pair{1, 32768}}) {
        TestImage src(size.first, size.second, k24, 0), des(size.first, size.second, k24, 0),
            msk(size.first, size.second, k24, 0);
        src.Fill(0);
        des.Fill(0);
        msk.Fill(0);
        EXPECT_EQ(WandByBrightness(des, src, 0, 0, 0, 0, 1, 1), 1);
        EXPECT_EQ(ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, 0, 0, 0, 0, 0, 0, 0,
                                                   kNo, kNo, kNo, 0, kNo, 0, 0),
                  1);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMaskAll(des.bitmap, src.bitmap, msk.bitmap, 0, 0,
                                                        0, 5, 0, 0, 0, kNo, kNo, kNo, 0, kNo, 0,
                                                        0),
                  2);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 0, 0, 0,
                                                     5, 0, 0, 0, kNo, kNo, kNo, 0, kNo, 0, 0),
                  2);
        EXPECT_TRUE(std::all_of(des.bytes.begin(), des.bytes.end(), [](uint8_t v) {
            return v == 0;
        })) << size.first;
    }
    // 32767 is still taken, by the global form too.
    TestImage src(32767, 1, k24, 0), des(32767, 1, k24, 0);
    EXPECT_EQ(ops.MagicWandSelectBrightnessAll(des.bitmap, src.bitmap, 0, 0, 0, 0, 0, 0, 0, kNo,
                                               kNo, kNo, 0, kNo, 0, 0),
              1);
    EXPECT_EQ(des.Px(32766, 0)[0], 255);
    EXPECT_EQ(WandByBrightness(des, src, 0, 0, 0, 0), 1);  // all selected already: a wall
    des.Fill(0);
    EXPECT_EQ(WandByBrightness(des, src, -1, 0, 0, 0), 1);
    EXPECT_EQ(des.Px(0, 0)[0], 255);
    EXPECT_EQ(des.Px(32766, 0)[0], 255);
}

TEST(MagicWandMask, RedByteComesFromTheSameMaskPixel) {
    // A selection image larger than the source and a mask with its own row
    // padding: the red byte written at (x, y) is 255 - the mask's red at
    // (x, y), whatever the strides.
    for (const int32_t pad : {0, 1, 7}) {
        TestImage src(3, 3, k24, 0), des(8, 5, k24, 5), msk(3, 3, k24, pad);
        src.Fill(0);
        Clear(des);
        PaintMask(msk, [](int32_t, int32_t) { return 10; },
                  [](int32_t x, int32_t y) { return 1 + x + 10 * y; });
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask(des.bitmap, src.bitmap, msk.bitmap, 1, 1, 0,
                                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                  2);
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMaskAll(des.bitmap, src.bitmap, msk.bitmap, 1, 1,
                                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                  2);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const bool in = x < 3 && y < 3;
                EXPECT_EQ(des.Px(x, y)[0], in ? 255 : 0) << pad << " " << x << "," << y;
                EXPECT_EQ(des.Px(x, y)[2], in ? 254 - x - 10 * y : 0) << pad << " " << x << ","
                                                                       << y;
            }
        EXPECT_TRUE(PaddingIntact(des));
    }
}

TEST(MagicWand, EmptySourceSelectsNothing) {
    for (const auto& size : {std::pair{0, 2}, std::pair{2, 0}}) {
        TestImage src(size.first, size.second, k24, 0), des(2, 2, k24, 1), msk(2, 2, k24, 1);
        Paint(des, [](int32_t x, int32_t) { return Grey(x == 0 ? 255 : 0); });
        msk.Fill(0);
        EXPECT_EQ(WandByBrightness(des, src, 0, 0, 0, 0, 1, 0), 1);
        // Nothing selected, the shift still runs.
        EXPECT_EQ(Selection(des), std::vector<std::string>(2, "XX"));
        EXPECT_EQ(ops.MagicWandSelectBrightnessLMask_RelativeTol(des.bitmap, src.bitmap, msk.bitmap,
                                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0, 0, 0),
                  2);
        EXPECT_EQ(Selection(des), std::vector<std::string>(2, "XX"));
    }
}

TEST(MagicWand, OneImageInTwoRolesIsALockError) {
    TestImage src(2, 2, k24, 0), msk(2, 2, k24, 0);
    EXPECT_THROW(WandByBrightness(src, src, 0, 0, 0, 0), LockError);
    EXPECT_THROW(ops.MagicWandSelectBrightnessLMask(src.bitmap, msk.bitmap, msk.bitmap, 0, 0, 0, 0,
                                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
                 LockError);
    EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
}

TEST(MagicWand, LargeUniformImageNeedsNoRecursion) {
    // The flood snakes through all 12 million pixels with the stack at its
    // full depth.
    constexpr int32_t w = 4000, h = 3000;
    TestImage src(w, h, k24, 0), des(w, h, k24, 0);  // all zero
    EXPECT_EQ(WandByBrightness(des, src, w / 2, h / 2, 0, 0), 1);
    size_t selected = 0;
    const uint8_t* p = des.bytes.data();
    for (const uint8_t* end = p + des.bytes.size(); p != end; p += 3) selected += *p == 255;
    EXPECT_EQ(selected, static_cast<size_t>(w) * h);
}

}  // namespace
}  // namespace kivrel
