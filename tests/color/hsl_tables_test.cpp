// The table forms of the HSL conversion and adjustment against the
// conversion of each colour, and the whole-image adjustment at every thread
// count and vector target against the colour-by-colour result.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "color/hsl_adjust.h"
#include "color/hsl_tables.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

// Every `step`-th colour in release builds (every colour for step 1); a
// sparser selection in debug builds. Primes step through every residue of
// each channel.
template <class F>
void ForColors(uint32_t step, F&& f) {
#ifdef NDEBUG
    const uint32_t kStep = step;
#else
    const uint32_t kStep = step * 211;
#endif
    for (uint32_t c = 0; c < (1u << 24); c += kStep)
        f(static_cast<int32_t>(c >> 16), static_cast<int32_t>(c >> 8 & 255u),
          static_cast<int32_t>(c & 255u));
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(HslTables, GiveTheConversionOfEveryColor) {
    const color::HslTables& t = color::SharedHslTables();
    int failures = 0;
    ForColors(1, [&](int32_t r, int32_t g, int32_t b) {
        const color::Hsl want = color::RgbToHsl255(r, g, b);
        const color::Hsl got = t.Get(r, g, b);
        if (failures < 10 && !(SameFloat(want.h, got.h) && SameFloat(want.s, got.s) &&
                               SameFloat(want.l, got.l))) {
            ++failures;
            ADD_FAILURE() << "colour " << r << "," << g << "," << b;
        }
    });
}

// The vector lanes take the last step of the conversion back as a clamp:
// (255 v + 127.5) / 255 is exactly v + 0.5.
TEST(HslTables, ChannelFromHueValueIsTheClampedValue) {
    for (int32_t v = -70000; v <= 70000; ++v)
        ASSERT_EQ(color::ChannelFromHueValue(v), v < 0 ? 0 : (v > 255 ? 255 : v)) << v;
}

struct Setting {
    bool absolute;
    int32_t h, s, l;
};

// Ordinary shifts, saturation removed (grey path), the extremes that clamp
// and wrap, and the absolute offsets that colour greys.
const Setting kSettings[] = {
    {false, 20, 30, -10},  {false, 0, 0, 0},     {false, -180, -100, 100},
    {false, 360, 100, -100}, {false, -361, 57, 3}, {true, 20, 30, -10},
    {true, -400, 255, 300},  {true, 0, -255, 0},   {true, 725, 13, -77},
    // Hues left far below zero by the one-step wraps: long ramps.
    {false, -3600, 40, 0},   {true, -2000000000, 60, 10},
};

// The tables adjust rows of colours (their vector step on every target)
// as the conversion adjusts each colour.
template <class Rule>
void CompareTables(const color::Controls& k, const Setting& s) {
    const color::Adjustment<Rule> a{k};
    const color::TableAdjuster tables(a);
    std::vector<uint8_t> row;
    ForColors(13, [&](int32_t r, int32_t g, int32_t b) {
        row.push_back(static_cast<uint8_t>(b));
        row.push_back(static_cast<uint8_t>(g));
        row.push_back(static_cast<uint8_t>(r));
    });
    std::vector<uint8_t> want = row;
    for (size_t i = 0; i < want.size(); i += 3) {
        const color::Rgb c = a.Convert(want[i + 2], want[i + 1], want[i]);
        want[i] = static_cast<uint8_t>(c.b);
        want[i + 1] = static_cast<uint8_t>(c.g);
        want[i + 2] = static_cast<uint8_t>(c.r);
    }
    const auto pixels = static_cast<int32_t>(row.size() / 3);
    test::ForEachSimdTarget([&](const std::string& target) {
        std::vector<uint8_t> got = row;
        tables.Row(got.data(), pixels, 3);
        size_t bad = 0;
        while (bad < got.size() && got[bad] == want[bad]) ++bad;
        EXPECT_EQ(bad, got.size()) << target << " setting " << s.absolute << " " << s.h << ","
                                   << s.s << "," << s.l << " colour (rgb) "
                                   << int{row[bad / 3 * 3 + 2]} << "," << int{row[bad / 3 * 3 + 1]}
                                   << "," << int{row[bad / 3 * 3]};
    });
    // Pixels 5 bytes apart (as the preview's samples) take the form without
    // vector lanes: the same colours, and bytes 3 and 4 stay.
    std::vector<uint8_t> spaced(static_cast<size_t>(pixels) * 5 + 1, 0xA7);
    for (int32_t i = 0; i < pixels; ++i)
        std::memcpy(&spaced[static_cast<size_t>(i) * 5], &row[static_cast<size_t>(i) * 3], 3);
    tables.Row(spaced.data(), pixels, 5);
    bool same = spaced.back() == 0xA7;
    for (int32_t i = 0; i < pixels && same; ++i)
    {
        const uint8_t* px = &spaced[static_cast<size_t>(i) * 5];
        same = std::memcmp(px, &want[static_cast<size_t>(i) * 3], 3) == 0 && px[3] == 0xA7 &&
               px[4] == 0xA7;
    }
    EXPECT_TRUE(same) << "5-byte pixels";
}

TEST(HslTables, AdjustEveryColorAsTheConversion) {
    for (const Setting& s : kSettings) {
        if (s.absolute)
            CompareTables<color::Shift>(color::AbsoluteControls(s.h, s.s, s.l), s);
        else
            CompareTables<color::Scale>(color::RelativeControls(s.h, s.s, s.l), s);
    }
}

// The adjusted image, pixel by pixel from the conversion.
std::vector<uint8_t> Expected(const TestImage& img, const Setting& s) {
    std::vector<uint8_t> out = img.bytes;
    const int32_t p = img.PixelBytes();
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            uint8_t* px = out.data() + img.Offset(x, y, p);
            const color::Rgb c =
                s.absolute ? color::Adjustment<color::Shift>{color::AbsoluteControls(s.h, s.s, s.l)}
                                 .Convert(px[2], px[1], px[0])
                           : color::Adjustment<color::Scale>{color::RelativeControls(s.h, s.s, s.l)}
                                 .Convert(px[2], px[1], px[0]);
            px[0] = static_cast<uint8_t>(c.b);
            px[1] = static_cast<uint8_t>(c.g);
            px[2] = static_cast<uint8_t>(c.r);
        }
    return out;
}

// Sizes for the cached path in one band and in several, and for the tables.
TEST(HslAdjust, SameBytesAtEveryThreadCountAndTarget) {
    struct Size {
        int32_t w, h;
    } sizes[] = {{37, 23}, {101, 700}, {521, 507}};
    ClassBitmapFunctions1 ops;
    const Setting settings[] = {{false, 20, 30, -10}, {true, -40, 60, 25}};
    for (const Size& size : sizes)
        for (PixelFormat f : {k24, k32})
            for (const Setting& s : settings) {
                TestImage src(size.w, size.h, f, 3);
                src.FillRandom(static_cast<uint32_t>(size.w * 7 + size.h));
                // Runs of repeated colours, as in pictures, so the caches hit.
                for (size_t i = 0; i + 48 < src.bytes.size(); i += 97)
                    std::memcpy(&src.bytes[i + 24], &src.bytes[i], 24);
                const std::vector<uint8_t> want = Expected(src, s);
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    TestImage img(size.w, size.h, f, 3);
                    img.bytes = src.bytes;
                    std::vector<int32_t> rows;
                    const FuncProgress progress = [&](int32_t v) {
                        rows.push_back(v);
                        return 0;
                    };
                    if (s.absolute)
                        ops.ApplayHSLabs(img.bitmap, s.h, s.s, s.l, progress);
                    else
                        ops.ApplayHSL(img.bitmap, s.h, s.s, s.l, progress);
                    EXPECT_TRUE(img.bytes == want)
                        << size.w << "x" << size.h << " " << target << " threads " << threads;
                    ASSERT_EQ(rows.size(), static_cast<size_t>(size.h));
                    for (int32_t y = 0; y < size.h; ++y)
                        ASSERT_EQ(rows[static_cast<size_t>(y)], y * 100 / (size.h + 1));
                });
            }
}

// The preview adjusts one sample per block (the tables from 2^18 samples
// on) and fills the blocks: against the samples adjusted one by one and the
// blocks filled on one thread.
TEST(HslPreview, SameBytesAtEveryThreadCountAndTarget) {
    ClassBitmapFunctions1 ops;
    const Setting s{false, 35, -20, 15};
    const color::Adjustment<color::Scale> a{color::RelativeControls(s.h, s.s, s.l)};
    for (int32_t zoom : {0, -2, -5})
        for (PixelFormat f : {k24, k32}) {
            const int32_t w = 601, h = 440;  // 2^18 samples and more at step 1
            TestImage src(w, h, f, 2);
            src.FillRandom(static_cast<uint32_t>(41 - zoom));
            const int32_t step = zoom < 0 ? -zoom : 1;
            TestImage ref(w, h, f, 2);
            ref.bytes = src.bytes;
            for (int32_t y = 0; y < h; y += step)
                for (int32_t x = 0; x < w; x += step) {
                    uint8_t* px = ref.Px(x, y, 3);  // walked as 3-byte pixels
                    const color::Rgb c = a.Convert(px[2], px[1], px[0]);
                    px[0] = static_cast<uint8_t>(c.b);
                    px[1] = static_cast<uint8_t>(c.g);
                    px[2] = static_cast<uint8_t>(c.r);
                }
            ops.PixelizeBitmapForPreview(ref.bitmap, step);  // the default: one thread
            test::ForEachExecution([&](const std::string& target, int32_t threads) {
                TestImage img(w, h, f, 2);
                img.bytes = src.bytes;
                ops.ApplayHSL_Prev(img.bitmap, s.h, s.s, s.l, zoom);
                EXPECT_TRUE(img.bytes == ref.bytes)
                    << "zoom " << zoom << " " << target << " threads " << threads;
            });
        }
}

}  // namespace
}  // namespace kivrel
