// The grey conversions against the weighted double sum, for every colour in
// release builds (a selection of the colours that matter in debug builds),
// on 24-bit and 32-bit images with padded rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

double Sum(uint32_t b, uint32_t g, uint32_t r) {
    return (static_cast<double>(g) * 0.813 + static_cast<double>(b) * 0.176) +
           static_cast<double>(r) * 0.011;
}

// The sum lies in 0..255, so both conversions below are defined.
uint8_t Grey(uint32_t b, uint32_t g, uint32_t r) {
    return static_cast<uint8_t>(static_cast<uint32_t>(Sum(b, g, r)) & 255u);
}
uint8_t GreyInverted(uint32_t b, uint32_t g, uint32_t r) {
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(255.0 - Sum(b, g, r))) &
                                255u);
}

// Runs both conversions over the colours (as packed B | G << 8 | R << 16),
// `width` pixels to a row, and compares every pixel with the sum.
void CheckColors(const std::vector<uint32_t>& colors, PixelFormat format, int32_t width) {
    const size_t w = static_cast<size_t>(width);
    const auto height = static_cast<int32_t>((colors.size() + w - 1) / w);
    TestImage grey(width, height, format, 5), inverted(width, height, format, 5);
    grey.Fill(0x5A);
    const size_t ps = static_cast<size_t>(grey.PixelBytes()), stride = static_cast<size_t>(grey.stride);
    for (size_t i = 0; i < colors.size(); ++i) {
        uint8_t* px = grey.Px(static_cast<int32_t>(i % w), static_cast<int32_t>(i / w));
        for (size_t k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(colors[i] >> (8 * k));
    }
    inverted.bytes = grey.bytes;
    const std::vector<uint8_t> before = grey.bytes;
    ClassBitmapFunctions1 ops;
    ASSERT_EQ(ops.GrayScale(grey.bitmap), 0);
    ASSERT_EQ(ops.GrayScaleInverted(inverted.bitmap), 0);
    int failures = 0;
    for (size_t i = 0; i < colors.size() && failures < 10; ++i) {
        const uint32_t c = colors[i];
        const uint32_t b = c & 255, g = (c >> 8) & 255, r = c >> 16;
        const size_t at = i / w * stride + i % w * ps;
        const uint8_t want = Grey(b, g, r), wantInv = GreyInverted(b, g, r);
        for (size_t k = 0; k < 3; ++k) {
            if (grey.bytes[at + k] != want || inverted.bytes[at + k] != wantInv) {
                ADD_FAILURE() << "B G R " << b << " " << g << " " << r << ": "
                              << int{grey.bytes[at + k]} << " / " << int{inverted.bytes[at + k]}
                              << ", want " << int{want} << " / " << int{wantInv};
                ++failures;
                break;
            }
        }
        for (size_t k = 0; k < 3; ++k) grey.bytes[at + k] = inverted.bytes[at + k] = before[at + k];
    }
    // Everything but the colour bytes (padding, fourth bytes, unused pixels
    // of the last row, which were converted from the fill value) is as before.
    const size_t used = colors.size();
    for (size_t i = used; i < w * static_cast<size_t>(height); ++i) {
        const size_t at = i / w * stride + i % w * ps;
        for (size_t k = 0; k < 3; ++k) {
            grey.bytes[at + k] = before[at + k];
            inverted.bytes[at + k] = before[at + k];
        }
    }
    EXPECT_EQ(grey.bytes, before);
    EXPECT_EQ(inverted.bytes, before);
}

// Colours whose weighted sum is a whole number in exact arithmetic: there
// the double sum can fall just below or above it.
std::vector<uint32_t> WholeSumColors() {
    std::vector<uint32_t> out;
    for (uint32_t g = 0; g < 256; ++g)
        for (uint32_t b = 0; b < 256; ++b)
            for (uint32_t r = 0; r < 256; ++r)
                if ((813 * g + 176 * b + 11 * r) % 1000 == 0) out.push_back(b | g << 8 | r << 16);
    return out;
}

TEST(Grey, WholeSumColorsAndGreys) {
    std::vector<uint32_t> colors = WholeSumColors();
    for (uint32_t v = 0; v < 256; ++v) colors.push_back(v * 0x010101u);
    CheckColors(colors, k24, 257);
    CheckColors(colors, k32, 255);
}

TEST(Grey, RandomColorsAndShortRows) {
    std::mt19937 gen(3);
    std::vector<uint32_t> colors(20000);
    for (auto& c : colors) c = gen() & 0xFFFFFFu;
    CheckColors(colors, k24, 1);
    CheckColors(colors, k24, 7);
    CheckColors(colors, k32, 13);
}

// Whole-sum colours, greys and random colours shuffled together, so vector
// lanes of every kind meet in one vector, at every thread count and on every
// vector target: odd widths, padded and unpadded rows, both pixel sizes.
TEST(Grey, MixedColorsUnderEveryExecution) {
    std::vector<uint32_t> colors = WholeSumColors();
    std::mt19937 gen(11);
    for (uint32_t v = 0; v < 256; ++v) colors.push_back(v * 0x010101u);
    for (size_t i = colors.size(); i > 0; --i) colors.push_back(gen() & 0xFFFFFFu);
    std::shuffle(colors.begin(), colors.end(), gen);
    struct Case {
        int32_t w, h, padding;
    };
    // The first case takes every colour; the others take slices.
    const auto tall = static_cast<int32_t>((colors.size() + 130) / 131);
    const Case cases[] = {{131, tall, 3}, {67, 40, 0}, {1, 9, 1}, {7, 5, 2}, {200, 3, 0}};
    size_t next = 0;
    for (const Case& c : cases)
        for (PixelFormat f : {k24, k32}) {
            TestImage src(c.w, c.h, f, c.padding);
            src.FillRandom(static_cast<uint32_t>(c.w + c.h));
            const int32_t ps = src.PixelBytes();
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x, ++next)
                    for (int k = 0; k < 3; ++k)
                        src.Px(x, y)[k] = static_cast<uint8_t>(colors[next % colors.size()] >> (8 * k));
            for (bool inverted : {false, true}) {
                std::vector<uint8_t> want = src.bytes;
                for (int32_t y = 0; y < c.h; ++y)
                    for (int32_t x = 0; x < c.w; ++x) {
                        uint8_t* px = want.data() + static_cast<size_t>(y) * static_cast<size_t>(src.stride) +
                                      static_cast<size_t>(x) * static_cast<size_t>(ps);
                        const uint8_t g = inverted ? GreyInverted(px[0], px[1], px[2])
                                                   : Grey(px[0], px[1], px[2]);
                        px[0] = px[1] = px[2] = g;
                    }
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    TestImage img(c.w, c.h, f, c.padding);
                    img.bytes = src.bytes;
                    ClassBitmapFunctions1 ops;
                    ASSERT_EQ(inverted ? ops.GrayScaleInverted(img.bitmap) : ops.GrayScale(img.bitmap), 0);
                    EXPECT_TRUE(img.bytes == want) << c.w << "x" << c.h << " bpp " << 8 * ps
                                                   << " inverted " << inverted << " " << target
                                                   << " threads " << threads;
                });
            }
        }
}

#ifdef NDEBUG
// Every colour, 2^16 at a time (too slow for the instrumented debug build).
TEST(Grey, EveryColor) {
    std::vector<uint32_t> colors(65536);
    for (uint32_t r = 0; r < 256; ++r) {
        for (uint32_t i = 0; i < 65536; ++i) colors[i] = i | r << 16;
        CheckColors(colors, k24, 1024);
        if (::testing::Test::HasFailure()) return;
    }
}
#endif

}  // namespace
}  // namespace kivrel
