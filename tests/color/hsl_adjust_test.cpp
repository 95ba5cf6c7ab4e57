/*
 * Checks the HSL adjustments on small test images: ApplayHSL (relative) and ApplayHSLabs
 * (absolute) through the Adjust helper, then the preview ApplayHSL_Prev and
 * PixelizeBitmapForPreview. The tests pin exact output bytes, show that each pixel is adjusted on
 * its own, check the progress values (y * 100 / (height + 1), one per row), and check empty and
 * one-byte-pixel images. They also check that bytes the adjustment must not touch stay put: the
 * alpha byte of 32-bit pixels, the row padding, and whole images whose rows are too short. The
 * single shared `ops` object serves every test in turn.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

ClassBitmapFunctions1 ops;
using test::Rgb;

using test::k8;

using test::GetRgb;
using test::SetRgb;

// Lets one case table drive both adjustments; Adjust picks the method from it.
enum class Flavour { Relative, Absolute };

// Passes the method's return value through; every test here expects 1.
int32_t Adjust(Flavour f, Bitmap& bmp, int32_t h, int32_t s, int32_t l) {
    return f == Flavour::Relative ? ops.ApplayHSL(bmp, h, s, l) : ops.ApplayHSLabs(bmp, h, s, l);
}

// With all controls at zero, the round trip through HSL may still move a channel by a step or two,
// as in the red case {255,0,0} -> {254,2,2]. Relative saturation leaves a grey grey, but an
// absolute +51 gives it a colour whose hue follows h: 0 leans red, 120 leans green.
TEST(HslAdjust, WorkedValues) {
    struct Case {
        Flavour flavour;
        int32_t h, s, l;
        Rgb in, out;
    } cases[] = {
        {Flavour::Relative, 0, 0, 0, {255, 0, 0}, {254, 2, 2}},
        {Flavour::Relative, 0, 0, 0, {200, 100, 50}, {201, 100, 50}},
        {Flavour::Relative, 0, 0, 0, {255, 255, 255}, {255, 255, 255}},
        {Flavour::Relative, 0, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {Flavour::Absolute, 0, 0, 0, {255, 0, 0}, {254, 2, 2}},
        {Flavour::Absolute, 0, 0, 0, {200, 100, 50}, {201, 100, 50}},
        {Flavour::Absolute, 0, 0, 0, {255, 255, 255}, {255, 255, 255}},
        {Flavour::Absolute, 0, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {Flavour::Relative, 180, 0, 0, {200, 100, 50}, {201, 126, 50}},
        {Flavour::Relative, 0, -100, 0, {200, 100, 50}, {125, 125, 125}},
        {Flavour::Relative, 0, 0, 100, {200, 100, 50}, {252, 251, 250}},
        {Flavour::Relative, 0, 100, 0, {128, 128, 128}, {128, 128, 128}},  // grey stays grey
        {Flavour::Absolute, 0, 51, 0, {128, 128, 128}, {153, 104, 105}},
        {Flavour::Absolute, 120, 51, 0, {128, 128, 128}, {105, 153, 104}},
        {Flavour::Absolute, 120, 0, 0, {200, 100, 50}, {50, 201, 100}},
    };
    for (PixelFormat f : {test::k24, test::k32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.in[0] << "," << c.in[1] << "," << c.in[2]
                                            << " controls " << c.h << "," << c.s << "," << c.l);
            test::TestImage img(2, 2, f, 3);
            // The 0x5A fill reaches the alpha bytes and the padding that SetRgb never writes, so
            // the checks below can see any stray write.
            img.Fill(0x5A);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) SetRgb(img.Px(x, y), c.in);
            EXPECT_EQ(Adjust(c.flavour, img.bitmap, c.h, c.s, c.l), 1);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) {
                    EXPECT_EQ(GetRgb(img.Px(x, y)), c.out);
                    if (f == test::k32) {
                        EXPECT_EQ(img.Px(x, y)[3], 0x5A);
                    }
                }
            // The last byte before stride on the first row is padding past the pixels; it must
            // keep the fill.
            EXPECT_EQ(img.bytes[static_cast<size_t>(img.stride) - 1], 0x5A);  // row padding
            EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        }
    }
}

// Every pixel of a random image comes out as it does on its own in a 1 x 1
// image, whatever its neighbours (also when many colours meet in one call).
TEST(HslAdjust, EachPixelIsIndependentOfTheOthers) {
    struct Controls {
        Flavour flavour;
        int32_t h, s, l;
    } controls[] = {{Flavour::Relative, 90, -30, 20},
                    {Flavour::Relative, -400, 250, -50},
                    {Flavour::Absolute, -200, 80, -40},
                    {Flavour::Absolute, 2000000000, -2000000000, 7}};
    for (const Controls& k : controls) {
        // Only the first control set gets the 80 x 70 image; the extreme sets, which wrap or clamp
        // large values, use 9 x 7.
        const bool large = k.h == 90;
        test::TestImage img(large ? 80 : 9, large ? 70 : 7, test::k32, 2);
        img.FillRandom(11);
        // A few runs of equal colours, and one colour after them.
        for (int x = 0; x < 5; ++x) SetRgb(img.Px(x, 3), Rgb{10, 200, 30});
        const std::vector<uint8_t> before = img.bytes;
        Adjust(k.flavour, img.bitmap, k.h, k.s, k.l);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // The reference is a 1 x 1 24-bit image holding only this pixel's colour, so no
                // neighbour can affect it.
                test::TestImage one(1, 1, test::k24);
                const uint8_t* src = before.data() + img.Offset(x, y, 4);
                SetRgb(one.Px(0, 0), GetRgb(src));
                Adjust(k.flavour, one.bitmap, k.h, k.s, k.l);
                ASSERT_EQ(GetRgb(img.Px(x, y)), GetRgb(one.Px(0, 0))) << x << "," << y;
                // The source is read as 4-byte pixels, and the fourth byte (alpha) must come
                // through unchanged.
                ASSERT_EQ(img.Px(x, y)[3], src[3]);
            }
    }
}

TEST(HslAdjust, ReportsProgressOncePerRow) {
    std::vector<int32_t> seen;
    const FuncProgress record = [&seen](int32_t v) {
        seen.push_back(v);
        return 0;
    };
    test::TestImage img(3, 10, test::k24);
    EXPECT_EQ(ops.ApplayHSL(img.bitmap, 10, 10, 10, record), 1);
    // Height 10 gives y * 100 / 11 for each row: row 9 gives 900 / 11 = 81.
    const std::vector<int32_t> expected{0, 9, 18, 27, 36, 45, 54, 63, 72, 81};
    EXPECT_EQ(seen, expected);
    seen.clear();
    EXPECT_EQ(ops.ApplayHSLabs(img.bitmap, 10, 10, 10, record), 1);
    EXPECT_EQ(seen, expected);
    // An empty callback means no reports.
    EXPECT_EQ(ops.ApplayHSL(img.bitmap, 1, 2, 3, FuncProgress()), 1);
    EXPECT_EQ(ops.ApplayHSLabs(img.bitmap, 1, 2, 3, FuncProgress()), 1);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

// Passing a callback that always returns 0 must not change the result bytes.
TEST(HslAdjust, ProgressOverloadGivesTheSameBytes) {
    test::TestImage a(6, 5, test::k24, 1), b(6, 5, test::k24, 1);
    a.FillRandom(3);
    b.FillRandom(3);
    ops.ApplayHSLabs(a.bitmap, 33, -20, 14);
    ops.ApplayHSLabs(b.bitmap, 33, -20, 14, [](int32_t) { return 0; });
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(HslAdjust, RowsTooShortForTheWalkAreLeftAlone) {
    // One byte per pixel: a 3-byte walk would run past the rows.
    test::TestImage img(4, 3, k8);
    img.FillRandom(5);
    const std::vector<uint8_t> before = img.bytes;
    EXPECT_EQ(ops.ApplayHSL(img.bitmap, 100, 100, 100), 1);
    EXPECT_EQ(ops.ApplayHSLabs(img.bitmap, 100, 100, 100), 1);
    EXPECT_EQ(ops.ApplayHSL_Prev(img.bitmap, 100, 100, 100, -2), 1);
    EXPECT_EQ(ops.PixelizeBitmapForPreview(img.bitmap, 2), 0);
    EXPECT_EQ(img.bytes, before);
}

TEST(HslAdjust, EmptyImagesStillReportTheirRows) {
    struct Case {
        int32_t w, h;
        std::vector<int32_t> reports;
    } cases[] = {{0, 3, {0, 25, 50}}, {3, 0, {}}, {0, 0, {}}};
    for (const Case& c : cases) {
        test::TestImage img(c.w, c.h, test::k32, 1);
        img.Fill(0x33);
        std::vector<int32_t> seen;
        const FuncProgress record = [&seen](int32_t v) {
            seen.push_back(v);
            return 0;
        };
        EXPECT_EQ(ops.ApplayHSL(img.bitmap, 10, 20, 30, record), 1);
        EXPECT_EQ(seen, c.reports);
        seen.clear();
        EXPECT_EQ(ops.ApplayHSLabs(img.bitmap, 10, 20, 30, record), 1);
        EXPECT_EQ(seen, c.reports);
        EXPECT_EQ(ops.ApplayHSL_Prev(img.bitmap, 10, 20, 30, -3), 1);
        EXPECT_EQ(ops.PixelizeBitmapForPreview(img.bitmap, 2), 0);
        // Any write to the 0x33 fill on an empty image would show up here.
        EXPECT_EQ(img.bytes, std::vector<uint8_t>(img.bytes.size(), 0x33));
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    }
}

// The preview walks every image as 3-byte pixels: the first 9 bytes of a
// 32-bit row of 3 pixels are adjusted like a 24-bit row of 3 pixels.
TEST(HslPreview, WalksEveryImageAsThreeBytePixels) {
    // Both images have 14-byte rows: 3 * 4 + 2 for the 32-bit one and 3 * 3 + 5 for the 24-bit
    // one. Their bytes therefore line up one for one, and zoom 1 is the full-size view.
    test::TestImage img(3, 2, test::k32, 2), as24(3, 2, test::k24, 5);
    img.FillRandom(17);
    as24.bytes = img.bytes;
    EXPECT_EQ(ops.ApplayHSL_Prev(img.bitmap, 70, -20, 10, 1), 1);
    ops.ApplayHSL(as24.bitmap, 70, -20, 10);
    EXPECT_EQ(img.bytes, as24.bytes);
}

TEST(HslPreview, ReducedViewAdjustsSamplesAndFillsBlocks) {
    test::TestImage img(10, 10, test::k24, 2);
    img.FillRandom(21);
    const std::vector<uint8_t> before = img.bytes;
    test::TestImage full(10, 10, test::k24, 2);
    full.bytes = before;
    ops.ApplayHSL(full.bitmap, 40, 30, -10);

    // Zoom -2 gives step 2 on a 10 x 10 image. Block origins must lie below 10 - 2 = 8, so 0, 2, 4
    // and 6 each fill a 2 x 2 block covering 0..7. The even sample at 8 is adjusted but no block
    // is filled from it, and the odd pixels at 9 keep their original bytes.
    EXPECT_EQ(ops.ApplayHSL_Prev(img.bitmap, 40, 30, -10, -2), 1);
    const auto original = [&](int x, int y) {
        return GetRgb(before.data() + img.Offset(x, y, 3));
    };
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            Rgb want;
            if (x < 8 && y < 8)
                want = GetRgb(full.Px(x & ~1, y & ~1));  // block of a sample
            else if (x % 2 == 0 && y % 2 == 0)
                want = GetRgb(full.Px(x, y));  // adjusted sample, no block
            else
                want = original(x, y);
            EXPECT_EQ(GetRgb(img.Px(x, y)), want) << x << "," << y;
        }
    // The padding byte at the end of the first row must be unchanged by the preview.
    EXPECT_EQ(img.bytes[static_cast<size_t>(img.stride) - 1], before[static_cast<size_t>(img.stride) - 1]);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(HslPreview, FullSizeViewsAndBadZoomsAdjustEveryPixel) {
    test::TestImage ref(5, 4, test::k24, 1);
    ref.FillRandom(8);
    const std::vector<uint8_t> before = ref.bytes;
    ops.ApplayHSL(ref.bitmap, -50, 20, 5);
    // Each of these zooms must adjust every pixel exactly as ApplayHSL does, with no sampling.
    for (int32_t zoom : {1, 4, 0, -1, INT32_MIN}) {
        test::TestImage img(5, 4, test::k24, 1);
        img.bytes = before;
        EXPECT_EQ(ops.ApplayHSL_Prev(img.bitmap, -50, 20, 5, zoom), 1);
        EXPECT_EQ(img.bytes, ref.bytes) << zoom;
    }
}

TEST(HslPreview, PixelizeCopiesOriginsOverBlocks) {
    test::TestImage img(5, 5, test::k32, 4);
    img.FillRandom(9);
    const std::vector<uint8_t> before = img.bytes;
    // Pixelize returns 0 here, and also when it leaves the image alone.
    EXPECT_EQ(ops.PixelizeBitmapForPreview(img.bitmap, 2), 0);
    const auto original = [&](int x, int y) {
        return before.data() + img.Offset(x, y, 4);
    };
    // Origins (0,0), (2,0), (0,2), (2,2): below 5 - 2 = 3.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgb want = x < 4 && y < 4 ? GetRgb(original(x & ~1, y & ~1))
                                            : GetRgb(original(x, y));
            EXPECT_EQ(GetRgb(img.Px(x, y)), want) << x << "," << y;
            EXPECT_EQ(img.Px(x, y)[3], original(x, y)[3]);
        }
}

TEST(HslPreview, PixelizeLeavesImageWhenNoBlockFits) {
    struct Case {
        int32_t w, h, win;
    } cases[] = {{4, 4, 1}, {4, 4, 0}, {4, 4, -7}, {4, 9, 4}, {9, 4, 4}, {3, 3, 100},
                 {4, 4, INT32_MAX}, {4, 4, INT32_MIN}};
    for (const Case& c : cases) {
        test::TestImage img(c.w, c.h, test::k24, 1);
        img.FillRandom(4);
        const std::vector<uint8_t> before = img.bytes;
        EXPECT_EQ(ops.PixelizeBitmapForPreview(img.bitmap, c.win), 0);
        EXPECT_EQ(img.bytes, before) << c.w << "x" << c.h << " win " << c.win;
    }
}

}  // namespace
}  // namespace kivrel
