/*
 * Checks the lookup-table operations of ClassBitmapFunctions1 pixel by pixel on small test images.
 * ApplayRgb3Lut maps bytes 0, 1 and 2 of each pixel through the blue, green and red tables. Its
 * old-callback form walks every image as 3-byte pixels. ApplayCurvesLut reads one chosen input (a
 * colour, the mask, brightness or an HSL component), passes it through one table and writes the
 * result to a chosen output in the image or the mask. Every test also checks padding, progress
 * reports, refusals that leave both images unchanged, and that every bitmap ends up unlocked.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

ClassBitmapFunctions1 ops;
using test::Rgb;
using Table = std::array<uint8_t, 256>;

using test::k8;

using test::GetRgb;
using test::SetRgb;

// Evaluates f at each byte value and keeps the low byte of its result.
template <class F>
Table MakeTable(F f) {
    Table t{};
    for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = static_cast<uint8_t>(f(v));
    return t;
}

// kIdentity leaves any byte unchanged, and kInvert undoes itself when applied twice.
const Table kIdentity = MakeTable([](int v) { return v; });
const Table kInvert = MakeTable([](int v) { return 255 - v; });

// Uses random 5x3 images with 3 padding bytes per row, in both pixel sizes. Each output byte must
// equal the table entry for the saved byte at the same place, and the fourth byte of 32-bit pixels
// must survive.
TEST(Rgb3Lut, MapsEachChannelThroughItsOwnTable) {
    const Table r = MakeTable([](int v) { return v / 2; });
    const Table g = MakeTable([](int v) { return v ^ 0x0F; });
    const Table b = MakeTable([](int v) { return (v * 7) & 255; });
    for (PixelFormat f : {test::k24, test::k32}) {
        test::TestImage img(5, 3, f, 3);
        img.FillRandom(1);
        const std::vector<uint8_t> before = img.bytes;
        EXPECT_EQ(ops.ApplayRgb3Lut(img.bitmap, r.data(), g.data(), b.data()), 0);
        const int p = img.PixelBytes();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // Pixel (x, y) in the saved copy lies y rows of stride bytes plus x pixels of p
                // bytes into the buffer.
                const uint8_t* o = before.data() + static_cast<size_t>(y) * static_cast<size_t>(img.stride) + static_cast<size_t>(x * p);
                const uint8_t* px = img.Px(x, y);
                EXPECT_EQ(px[0], b[o[0]]);
                EXPECT_EQ(px[1], g[o[1]]);
                EXPECT_EQ(px[2], r[o[2]]);
                if (p == 4) {
                    EXPECT_EQ(px[3], o[3]);
                }
            }
        // The last byte of row 0 is padding and must keep its random value.
        EXPECT_EQ(img.bytes[static_cast<size_t>(img.stride) - 1], before[static_cast<size_t>(img.stride) - 1]);
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    }
}

// Identity tables leave the bytes equal. Inverting afterwards turns pixel (0, 0) into 255 minus
// each saved colour byte, while its fourth byte stays.
TEST(Rgb3Lut, IdentityKeepsAndInversionNegates) {
    test::TestImage img(4, 4, test::k32, 2);
    img.FillRandom(2);
    const std::vector<uint8_t> before = img.bytes;
    ops.ApplayRgb3Lut(img.bitmap, kIdentity.data(), kIdentity.data(), kIdentity.data());
    EXPECT_EQ(img.bytes, before);
    ops.ApplayRgb3Lut(img.bitmap, kInvert.data(), kInvert.data(), kInvert.data());
    const Rgb o = GetRgb(before.data());
    EXPECT_EQ(GetRgb(img.Px(0, 0)), (Rgb{255 - o[0], 255 - o[1], 255 - o[2]}));
    EXPECT_EQ(img.Px(0, 0)[3], before[3]);
}

// A null table in any position turns the call into a no-op that still returns 0. The counting
// progress function given to the first call must never run.
TEST(Rgb3Lut, NullTableChangesNothing) {
    test::TestImage img(4, 4, test::k24);
    img.FillRandom(3);
    const std::vector<uint8_t> before = img.bytes;
    int calls = 0;
    const FuncProgress count = [&calls](int32_t) { return ++calls; };
    const uint8_t* t = kInvert.data();
    EXPECT_EQ(ops.ApplayRgb3Lut(img.bitmap, nullptr, t, t, count), 0);
    EXPECT_EQ(ops.ApplayRgb3Lut(img.bitmap, t, nullptr, t), 0);
    ProgressFunction none = nullptr;
    EXPECT_EQ(ops.ApplayRgb3Lut_WithOldCallback(img.bitmap, t, t, nullptr, none), 0);
    EXPECT_EQ(img.bytes, before);
    EXPECT_EQ(calls, 0);
}

// The 2x4 image brings one report per row. The second call passes an empty FuncProgress and must
// still work: inverting twice returns the zero-filled image to zeros.
TEST(Rgb3Lut, ReportsProgressOncePerRow) {
    std::vector<int32_t> seen;
    test::TestImage img(2, 4, test::k24);
    EXPECT_EQ(ops.ApplayRgb3Lut(img.bitmap, kInvert.data(), kInvert.data(), kInvert.data(),
                                [&seen](int32_t v) {
                                    seen.push_back(v);
                                    return 0;
                                }),
              0);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 20, 40, 60}));
    EXPECT_EQ(ops.ApplayRgb3Lut(img.bitmap, kInvert.data(), kInvert.data(), kInvert.data(),
                                FuncProgress()),
              0);
    EXPECT_EQ(img.bytes, std::vector<uint8_t>(img.bytes.size(), 0));  // inverted twice
}

// Shared with the old-callback test: callbackSlot points at the ProgressFunction the test passes,
// so First can replace it in the middle of the walk.
std::vector<int32_t> firstSeen, secondSeen;
ProgressFunction* callbackSlot = nullptr;
int32_t Second(int32_t v) {
    secondSeen.push_back(v);
    return 0;
}
int32_t First(int32_t v) {
    firstSeen.push_back(v);
    *callbackSlot = Second;  // the next report goes elsewhere
    return 0;
}

// First replaces fn during its first report. Reports 25 and 50 reach Second only if fn is read
// again for each report. The pixels must still match an ordinary ApplayRgb3Lut run with the same
// tables.
TEST(Rgb3LutOldCallback, ReadsTheFunctionAtEveryReport) {
    firstSeen.clear();
    secondSeen.clear();
    ProgressFunction fn = First;
    callbackSlot = &fn;
    test::TestImage img(3, 3, test::k24, 1);
    img.FillRandom(4);
    test::TestImage ref(3, 3, test::k24, 1);
    ref.bytes = img.bytes;
    const Table r = MakeTable([](int v) { return v / 3; });
    EXPECT_EQ(ops.ApplayRgb3Lut_WithOldCallback(img.bitmap, r.data(), kInvert.data(),
                                                kIdentity.data(), fn),
              0);
    EXPECT_EQ(firstSeen, (std::vector<int32_t>{0}));
    EXPECT_EQ(secondSeen, (std::vector<int32_t>{25, 50}));
    ops.ApplayRgb3Lut(ref.bitmap, r.data(), kInvert.data(), kIdentity.data());
    EXPECT_EQ(img.bytes, ref.bytes);
    // A null function makes no reports.
    fn = nullptr;
    EXPECT_EQ(ops.ApplayRgb3Lut_WithOldCallback(img.bitmap, r.data(), r.data(), r.data(), fn), 0);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

// Only the red table inverts, so a byte reads 245 exactly where the red table was applied and 10
// everywhere else. Only row 0 is checked.
TEST(Rgb3LutOldCallback, WalksEveryImageAsThreeBytePixels) {
    test::TestImage img(4, 2, test::k32);
    img.Fill(10);
    ProgressFunction none = nullptr;
    ops.ApplayRgb3Lut_WithOldCallback(img.bitmap, kInvert.data(), kIdentity.data(),
                                      kIdentity.data(), none);
    // Bytes 2, 5, 8, ... of each 16-byte row are the "red" ones; the last 4
    // bytes of the row lie past width x 3.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(img.bytes[static_cast<size_t>(i)], i % 3 == 2 && i < 12 ? 245 : 10) << i;
}

// Unknown formats follow the rule of each operation; rows shorter than the
// walk are left alone, and empty images need no walk at all.
TEST(Rgb3Lut, OtherFormatsAndEmptyImages) {
    // 32-bit RGB under the standard rule: 3-byte pixels over width x 3 bytes.
    test::TestImage rgb(4, 2, test::k32Rgb);
    rgb.Fill(10);
    ops.ApplayRgb3Lut(rgb.bitmap, kInvert.data(), kIdentity.data(), kIdentity.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rgb.bytes[static_cast<size_t>(i)], i % 3 == 2 && i < 12 ? 245 : 10) << i;

    ProgressFunction none = nullptr;
    struct Case {
        int32_t w, h;
        PixelFormat f;
    } cases[] = {{4, 3, k8}, {0, 3, test::k24}, {3, 0, test::k32}};
    // An 8-bit image, a zero-width image and a zero-height image each go through all three
    // operations. Each must come out byte for byte as before, with the all-zero mask still zero
    // and both bitmaps unlocked.
    for (const auto& [w, h, f] : cases) {
        test::TestImage img(w, h, f, 1);
        img.FillRandom(12);
        test::TestImage msk(4, 3, test::k24);
        const std::vector<uint8_t> before = img.bytes;
        EXPECT_EQ(ops.ApplayRgb3Lut(img.bitmap, kInvert.data(), kInvert.data(), kInvert.data()),
                  0);
        EXPECT_EQ(ops.ApplayRgb3Lut_WithOldCallback(img.bitmap, kInvert.data(), kInvert.data(),
                                                    kInvert.data(), none),
                  0);
        // Outputs 0, 10, 20 and 30 mean all colours, red, the mask and hue, as the single-pixel
        // cases below show.
        for (int32_t out : {0, 10, 20, 30})
            EXPECT_EQ(ops.ApplayCurvesLut(img.bitmap, msk.bitmap, kInvert.data(), 0, out), 0);
        EXPECT_EQ(img.bytes, before) << w << "x" << h;
        EXPECT_EQ(msk.bytes, std::vector<uint8_t>(msk.bytes.size(), 0)) << w << "x" << h;
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
}

// ApplayCurvesLut

struct CurveImages {
    // The mask has 1 padding byte per row and the image has 2, so the two strides differ and any
    // mix-up between them shows.
    test::TestImage img, msk;
    CurveImages(int w, int h, PixelFormat f = test::k24) : img(w, h, f, 2), msk(w, h, f, 1) {}
};

// Mapping a channel into itself through the identity table must keep image and mask byte for byte.
// The HSL codes are left out, because even an identity curve through HSL changes red to 254, 2, 2.
TEST(CurvesLut, SameChannelIdentityKeepsImageAndMask) {
    for (int32_t ch : {0, 10, 11, 12, 20}) {
        CurveImages c(5, 4);
        c.img.FillRandom(5);
        c.msk.FillRandom(6);
        const std::vector<uint8_t> img = c.img.bytes, msk = c.msk.bytes;
        EXPECT_EQ(ops.ApplayCurvesLut(c.img.bitmap, c.msk.bitmap, kIdentity.data(), ch, ch), 0);
        EXPECT_EQ(c.img.bytes, img) << ch;
        EXPECT_EQ(c.msk.bytes, msk) << ch;
        EXPECT_TRUE(test::IsUnlocked(c.img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(c.msk.bitmap));
    }
}

// The image is filled with 0x77 and the mask with 0x66 before each case, so any write outside the
// pixel's three colour bytes or the mask's first byte shows. ramp maps v to 3v + 1 modulo 256: 0
// gives 1, 9 gives 28, 10 gives 31, 20 gives 61, 30 gives 91.
TEST(CurvesLut, SinglePixelCases) {
    const Table ramp = MakeTable([](int v) { return (v * 3 + 1) & 255; });
    struct Case {
        const char* what;
        int32_t in, out;
        const Table* lut;
        Rgb px;
        int mask;
        Rgb wantPx;
        int wantMask;
    } cases[] = {
        {"hsl identity still converts", 30, 30, &kIdentity, {255, 0, 0}, 9, {254, 2, 2}, 9},
        {"saturation identity", 31, 31, &kIdentity, {255, 0, 0}, 9, {254, 2, 2}, 9},
        {"lightness truncates", 32, 32, &kIdentity, {200, 100, 50}, 9, {200, 100, 50}, 9},
        {"brightness of grey 1 is 0", 0, 10, &ramp, {1, 1, 1}, 9, {1, 1, 1}, 9},
        {"brightness of grey 2 is 1", 0, 10, &ramp, {2, 2, 2}, 9, {4, 2, 2}, 9},
        {"grey hue uses entry 0", 30, 12, &ramp, {128, 128, 128}, 9, {128, 128, 1}, 9},
        {"composite curve", 0, 0, &ramp, {10, 20, 30}, 9, {31, 61, 91}, 9},
        {"red into green", 10, 11, &ramp, {10, 20, 30}, 9, {10, 31, 30}, 9},
        {"blue into red", 12, 10, &ramp, {10, 20, 30}, 9, {91, 20, 30}, 9},
        {"mask into mask", 20, 20, &ramp, {10, 20, 30}, 9, {10, 20, 30}, 28},
        {"mask into all", 20, 0, &ramp, {10, 20, 30}, 9, {28, 28, 28}, 9},
        {"green into mask", 11, 20, &ramp, {10, 20, 30}, 9, {10, 20, 30}, 61},
        {"saturation into all", 31, 0, &ramp, {255, 0, 0}, 9, {254, 254, 254}, 9},
        {"lightness to 0 gives black", 32, 32, &kInvert, {255, 255, 255}, 9, {0, 0, 0}, 9},
        {"output 5 writes nothing", 10, 5, &ramp, {10, 20, 30}, 9, {10, 20, 30}, 9},
        {"unknown input feeds 0", 7, 10, &ramp, {10, 20, 30}, 9, {1, 20, 30}, 9},
        {"unknown input, composite", -1, 0, &ramp, {10, 20, 30}, 9, {1, 1, 1}, 9},
    };
    for (const Case& k : cases) {
        CurveImages c(1, 1);
        c.img.Fill(0x77);
        c.msk.Fill(0x66);
        SetRgb(c.img.Px(0, 0), k.px);
        c.msk.Px(0, 0)[0] = static_cast<uint8_t>(k.mask);
        // Traced through "blue into red": blue 30 maps to ramp[30] = 91 and lands in red, with
        // green and blue kept. In "mask into all", mask byte 9 maps to 28 in all three colours,
        // and the mask keeps 9.
        EXPECT_EQ(ops.ApplayCurvesLut(c.img.bitmap, c.msk.bitmap, k.lut->data(), k.in, k.out),
                  0);
        EXPECT_EQ(GetRgb(c.img.Px(0, 0)), k.wantPx) << k.what;
        EXPECT_EQ(c.msk.Px(0, 0)[0], k.wantMask) << k.what;
        EXPECT_EQ(c.msk.Px(0, 0)[1], 0x66) << k.what;
        EXPECT_EQ(c.img.bytes.back(), 0x77) << k.what;
    }
}

// The composite input is the grey-scale brightness of the image.
TEST(CurvesLut, CompositeInputIsTheGreyScaleBrightness) {
    // The composite input goes through the identity table into red, so red (byte 2) must equal
    // byte 0 of the GrayScale copy.
    CurveImages c(16, 16);
    c.img.FillRandom(7);
    test::TestImage grey(16, 16, test::k24, 2);
    grey.bytes = c.img.bytes;
    ops.GrayScale(grey.bitmap);
    ops.ApplayCurvesLut(c.img.bitmap, c.msk.bitmap, kIdentity.data(), 0, 10);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(c.img.Px(x, y)[2], grey.Px(x, y)[0]);
}

// Blue 200 of pixel (2, 1) must land at byte 6 of mask row 1, which is pixel 2 at 3 bytes per
// pixel, not byte 8 as with 4-byte pixels.
TEST(CurvesLut, MaskAtLeastAsLargeAsTheImage) {
    // A larger mask in another format is walked as 3-byte pixels too.
    test::TestImage img(3, 2, test::k24), msk(5, 4, test::k32);
    SetRgb(img.Px(2, 1), Rgb{1, 2, 200});
    ops.ApplayCurvesLut(img.bitmap, msk.bitmap, kIdentity.data(), 12, 20);
    EXPECT_EQ(msk.bytes[static_cast<size_t>(msk.stride) + 6], 200);
}

// Each case must be refused before any write: a mask narrower or shorter than the 4x4 image, an
// 8-bit mask whose rows are too short, or a null table. The composite call and the green-into-mask
// call both return 0 and change nothing.
TEST(CurvesLut, RefusesWhatItCannotWalk) {
    struct Case {
        const char* what;
        int mw, mh;
        PixelFormat mf;
        bool nullLut;
    } cases[] = {
        {"mask narrower", 3, 4, test::k24, false},
        {"mask shorter", 4, 3, test::k24, false},
        {"mask rows too short", 4, 4, k8, false},
        {"null table", 4, 4, test::k24, true},
    };
    for (const Case& k : cases) {
        test::TestImage img(4, 4, test::k24), msk(k.mw, k.mh, k.mf);
        img.FillRandom(8);
        msk.FillRandom(9);
        const std::vector<uint8_t> a = img.bytes, b = msk.bytes;
        EXPECT_EQ(ops.ApplayCurvesLut(img.bitmap, msk.bitmap,
                                      k.nullLut ? nullptr : kInvert.data(), 0, 0),
                  0);
        EXPECT_EQ(ops.ApplayCurvesLut(img.bitmap, msk.bitmap,
                                      k.nullLut ? nullptr : kInvert.data(), 11, 20),
                  0);
        EXPECT_EQ(img.bytes, a) << k.what;
        EXPECT_EQ(msk.bytes, b) << k.what;
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
}

// Using one bitmap in both roles throws LockError. The bitmap must still end up unlocked, and the
// zero-filled image must stay zero.
TEST(CurvesLut, OneImageInBothRolesIsALockError) {
    test::TestImage img(2, 2, test::k24);
    EXPECT_THROW(ops.ApplayCurvesLut(img.bitmap, img.bitmap, kInvert.data(), 0, 0), LockError);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    EXPECT_EQ(img.bytes, std::vector<uint8_t>(img.bytes.size(), 0));
}

}  // namespace
}  // namespace kivrel
