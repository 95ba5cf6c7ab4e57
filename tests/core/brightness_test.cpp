// The two weighted sums of blue, green and red, pinned colour by colour,
// including colours whose sum lies at or just below a whole number.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/brightness.h"

namespace kivrel::core {
namespace {

struct Row {
    uint8_t px[3];  // blue, green, red
    double grey;
    int32_t greyTrunc;
    double brightness;
    int32_t brightnessTrunc;
};

// Exact doubles (hexadecimal) and their truncations.
constexpr Row kRows[] = {
    {{0, 0, 0}, 0x0.0p+0, 0, 0x0.0p+0, 0},
    {{255, 255, 255}, 0x1.fe00000000000p+7, 255, 0x1.fe00000000000p+7, 255},
    // Just below 1 in the grey weighting, exactly 1 in the brightness one.
    {{1, 1, 1}, 0x1.fffffffffffffp-1, 0, 0x1.0000000000000p+0, 1},
    {{0, 255, 0}, 0x1.9ea147ae147aep+7, 207, 0x1.9ea147ae147aep+7, 207},
    {{255, 0, 0}, 0x1.670a3d70a3d70p+5, 44, 0x1.670a3d70a3d70p+1, 2},
    {{0, 0, 255}, 0x1.670a3d70a3d70p+1, 2, 0x1.670a3d70a3d70p+5, 44},
    // Whole numbers reached exactly, where the other grouping falls below.
    {{49, 1, 233}, 0x1.8000000000000p+3, 12, 0x1.52e147ae147adp+5, 42},
    {{59, 1, 73}, 0x1.8000000000000p+3, 12, 0x1.c9eb851eb851ep+3, 14},
    {{0, 1, 17}, 0x1.0000000000000p+0, 1, 0x1.e70a3d70a3d70p+1, 3},
    {{1, 1, 126}, 0x1.3000000000000p+1, 2, 0x1.7000000000000p+4, 23},
    // Whole numbers in exact arithmetic that the sums miss from below.
    {{1, 1, 251}, 0x1.dffffffffffffp+1, 3, 0x1.67fffffffffffp+5, 44},
    {{8, 0, 62}, 0x1.0b851eb851eb8p+1, 2, 0x1.5ffffffffffffp+3, 10},
    {{49, 0, 216}, 0x1.5ffffffffffffp+3, 10, 0x1.3470a3d70a3d7p+5, 38},
    {{100, 150, 200}, 0x1.1b7ffffffffffp+7, 141, 0x1.3c7ffffffffffp+7, 158},
    {{200, 100, 50}, 0x1.d433333333333p+6, 117, 0x1.7133333333333p+6, 92},
};

TEST(Brightness, SumsOfTheTableColors) {
    for (const Row& row : kRows) {
        const uint8_t* p = row.px;
        const double grey = GreyWeightedSum(p), brightness = BrightnessWeightedSum(p);
        EXPECT_EQ(grey, row.grey) << int{p[0]} << " " << int{p[1]} << " " << int{p[2]};
        EXPECT_EQ(brightness, row.brightness) << int{p[0]} << " " << int{p[1]} << " " << int{p[2]};
        EXPECT_EQ(static_cast<int32_t>(grey), row.greyTrunc);
        EXPECT_EQ(static_cast<int32_t>(brightness), row.brightnessTrunc);
        // The byte and the double forms agree.
        EXPECT_EQ(grey, GreyWeightedSum(p[0], p[1], p[2]));
        EXPECT_EQ(brightness, BrightnessWeightedSum(p[0], p[1], p[2]));
    }
}

// The grouping matters: red added to blue first gives other bits.
TEST(Brightness, RedIsAddedLast) {
    const double one = 1.0;
    EXPECT_NE(GreyWeightedSum(one, one, one), one * 0.813 + (one * 0.176 + one * 0.011));
    EXPECT_NE(BrightnessWeightedSum(one, one, one), one * 0.011 + (one * 0.813 + one * 0.176));
}

// The sums were written with blue or green first in different places; every
// colour gives the same bits either way, and the thousandths are the weights.
TEST(Brightness, FirstTwoTermsInEitherOrderForEveryColor) {
    int64_t differ = 0;
    for (int32_t b = 0; b < 256; ++b)
        for (int32_t g = 0; g < 256; ++g)
            for (int32_t r = 0; r < 256; ++r) {
                const double B = b, G = g, R = r;
                differ += GreyWeightedSum(B, G, R) != (B * 0.176 + G * 0.813) + R * 0.011;
                differ += BrightnessWeightedSum(B, G, R) != (G * 0.813 + B * 0.011) + R * 0.176;
            }
    EXPECT_EQ(differ, 0);
    // The integer weights are the double ones in thousandths.
    EXPECT_EQ(GreyWeightedSum(1, 0, 0), kGreyPerMille.b / 1000.0);
    EXPECT_EQ(GreyWeightedSum(0, 1, 0), kGreyPerMille.g / 1000.0);
    EXPECT_EQ(GreyWeightedSum(0, 0, 1), kGreyPerMille.r / 1000.0);
    EXPECT_EQ(BrightnessWeightedSum(1, 0, 0), kBrightnessPerMille.b / 1000.0);
    EXPECT_EQ(BrightnessWeightedSum(0, 1, 0), kBrightnessPerMille.g / 1000.0);
    EXPECT_EQ(BrightnessWeightedSum(0, 0, 1), kBrightnessPerMille.r / 1000.0);
}

}  // namespace
}  // namespace kivrel::core
