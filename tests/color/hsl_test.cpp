/*
 * Pins the HSL conversions of ClassBitmapFunctions1 to exact results. A table of worked colours is
 * converted to HSL in percent form, then back to RGB, then to the 0..255 form. Further tests cover
 * HSL to RGB directly, the hue ramp helper and NaN inputs. The last test covers the whole-image
 * map, which overwrites the first three bytes of each pixel with the 0..255 values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/images.h"

namespace kivrel {
namespace {

ClassBitmapFunctions1 ops;

// One colour with its expected results. h, s and l come from GetHSL. backR, backG and backB come
// from feeding those values straight into GetRGBfromHSL. The 255 fields come from GetHSL255. Grey
// rows expect hue -1 on the 0..255 scale and a negative hue in degrees.
struct WorkedValue {
    int32_t r, g, b;
    float h, s, l;           // degrees and percent
    float h255, s255, l255;  // 0..255 scale
    int32_t backR, backG, backB;
};

const WorkedValue kWorked[] = {
    {255, 0, 0, 0, 100.00077f, 50.19608f, 0, 255.00197f, 128, 254, 2, 2},
    {0, 255, 0, 120, 100.00077f, 50.19608f, 85, 255.00197f, 128, 2, 254, 2},
    {0, 0, 255, 240, 100.00077f, 50.19608f, 170, 255.00197f, 128, 2, 2, 254},
    {255, 255, 0, 60, 100.00077f, 50.19608f, 42.5f, 255.00197f, 128, 254, 254, 2},
    {0, 0, 0, -1.4117647f, 0, 0.19607843f, -1, 0, 0.5f, 0, 0, 0},
    {255, 255, 255, -1.4117647f, 0, 100.196075f, -1, 0, 255.5f, 255, 255, 255},
    {128, 128, 128, -1.4117647f, 0, 50.39216f, -1, 0, 128.5f, 128, 128, 128},
    {200, 100, 50, 20.000002f, 60.000782f, 49.215687f, 14.166668f, 153.002f, 125.5f, 201, 100, 50},
    {10, 20, 30, 210, 50.0049f, 8.039216f, 148.75f, 127.5125f, 20.5f, 10, 21, 31},
    {255, 0, 1, 359.7647f, 100.00077f, 50.19608f, 254.83333f, 255.00197f, 128, 254, 2, 3},
    {255, 254, 254, 0, 100.196075f, 100, 0, 255.5f, 255, 254, 255, 255},
};

// EXPECT_EQ on floats demands bit-identical values, so any change in the order of the conversion
// arithmetic fails here. The round trip need not give back the input: pure red returns as 254, 2,
// 2.
TEST(HslModel, WorkedValuesComeOutExactly) {
    for (const auto& w : kWorked) {
        SCOPED_TRACE(testing::Message() << w.r << "," << w.g << "," << w.b);
        float h, s, l;
        // Each converter returns 1 and writes its results through the reference outputs.
        EXPECT_EQ(ops.GetHSL(w.r, w.g, w.b, h, s, l), 1);
        EXPECT_EQ(h, w.h);
        EXPECT_EQ(s, w.s);
        EXPECT_EQ(l, w.l);
        int32_t r, g, b;
        EXPECT_EQ(ops.GetRGBfromHSL(h, s, l, r, g, b), 1);
        EXPECT_EQ(r, w.backR);
        EXPECT_EQ(g, w.backG);
        EXPECT_EQ(b, w.backB);
        EXPECT_EQ(ops.GetHSL255(w.r, w.g, w.b, h, s, l), 1);
        EXPECT_EQ(h, w.h255);
        EXPECT_EQ(s, w.s255);
        EXPECT_EQ(l, w.l255);
    }
}

// Hue 360 gives the same red as hue 0, and hue -30 is accepted and gives 255, 0, 128.
TEST(HslModel, HslToRgbCases) {
    struct Case {
        float h, s, l;
        int32_t r, g, b;
    } cases[] = {
        {0, 100, 50, 255, 0, 0},     {0, 0, 50, 127, 127, 127},  {0, 0, 100, 255, 255, 255},
        {60, 50, 50, 191, 191, 64},  {360, 100, 50, 255, 0, 0},  {-30, 100, 50, 255, 0, 128},
    };
    for (const auto& c : cases) {
        int32_t r, g, b;
        EXPECT_EQ(ops.GetRGBfromHSL(c.h, c.s, c.l, r, g, b), 1);
        EXPECT_EQ(r, c.r) << c.h << "," << c.s << "," << c.l;
        EXPECT_EQ(g, c.g) << c.h << "," << c.s << "," << c.l;
        EXPECT_EQ(b, c.b) << c.h << "," << c.s << "," << c.l;
    }
}

// Hues are on the 0..255 scale. Each ramp spans 42.5 units, so 21.25 sits in the middle of the
// rising ramp and rounds to 128.
TEST(HslModel, HueToRgbRampsAndSingleWrap) {
    EXPECT_EQ(ops.HuetoRGB(0, 255, 85), 255);     // plateau at mag2
    EXPECT_EQ(ops.HuetoRGB(0, 255, 200), 0);      // past the falling ramp: mag1
    EXPECT_EQ(ops.HuetoRGB(0, 255, 0), 0);        // (0 + 21.25) / 42.5 = 0.5
    EXPECT_EQ(ops.HuetoRGB(0, 255, 21.25f), 128); // half way up the rising ramp
    EXPECT_EQ(ops.HuetoRGB(0, 255, -300), -269);  // wraps once only, stays negative
    EXPECT_EQ(ops.HuetoRGB(0, 255, 300), 255);    // 300 - 255 = 45: plateau
}

// With NaN everywhere, only a red value in 0..255 and a ramp value of 0 are required.
TEST(HslModel, NaNInputsHaveDefinedResults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int32_t r = 7, g = 7, b = 7;
    EXPECT_EQ(ops.GetRGBfromHSL(nan, nan, nan, r, g, b), 1);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 255);
    EXPECT_EQ(ops.HuetoRGB(0, 255, nan), 0);
}

// Each row holds two pixels and 2 padding bytes, all filled with 0xAA first, so the fourth byte
// and the padding can be checked afterwards. The map returns 0, unlike the 1 returned by the
// per-colour converters.
TEST(HslMap, WritesHueSaturationLightnessBytes) {
    for (PixelFormat f : {test::k24, test::k32}) {
        test::TestImage img(2, 1, f, 2);
        img.Fill(0xAA);
        uint8_t* white = img.Px(0, 0);
        white[0] = white[1] = white[2] = 255;
        uint8_t* px = img.Px(1, 0);  // red 200, green 100, blue 50
        px[0] = 50;
        px[1] = 100;
        px[2] = 200;
        EXPECT_EQ(ops.GetHSLMap(img.bitmap), 0);
        EXPECT_EQ(img.Px(0, 0)[0], 255);  // grey hue -1 stored as its low byte
        EXPECT_EQ(img.Px(0, 0)[1], 0);
        EXPECT_EQ(img.Px(0, 0)[2], 255);  // 255.5 truncates to 255
        // These match the 200, 100, 50 row of kWorked on the 0..255 scale, truncated: 14.17 gives
        // 14, 153.002 gives 153 and 125.5 gives 125.
        EXPECT_EQ(img.Px(1, 0)[0], 14);
        EXPECT_EQ(img.Px(1, 0)[1], 153);
        EXPECT_EQ(img.Px(1, 0)[2], 125);
        if (f == test::k32) {
            EXPECT_EQ(img.Px(1, 0)[3], 0xAA);
        }
        EXPECT_EQ(img.bytes.back(), 0xAA);  // row padding untouched
    }
}

}  // namespace
}  // namespace kivrel
