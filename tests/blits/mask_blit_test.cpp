/*
 * Tests the masked 24-bit alpha blit, which mixes sprite pixels over a background into a
 * destination using a coverage value read from byte 0 of each mask pixel. Single-pixel cases fix
 * the rule for each mode. A literal byte-offset model, Model, is then run against the real call on
 * 1500 random regions, starting both from the same bytes. Fixed cases cover placement, the mask's
 * own position, a shared background, lock errors, clipping outside the contract and refused short
 * rows. Every image is a TestImage whose bitmap member is handed to the blit through MaskBlt, and
 * most tests also check that each bitmap is unlocked afterwards, including after a throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

// Every blit in this file is called through this one file-scope instance.
ClassBitmapFunctions1 ops;

using Bytes = std::vector<uint8_t>;

// Positions and sizes are in pixels. As Model's loops show, hgt counts rows inclusively, so hgt 0
// still draws one row, while wid is exclusive, so wid 1 draws one pixel.
struct Blit {
    // x and y place both the destination and the background, sx and sy place the sprite, and mx
    // and my place the mask. Each is kept as a 16-bit value so it can be passed to the blit
    // unchanged.
    int16_t x = 0, y = 0, wid = 0, hgt = 0, sx = 0, sy = 0, mx = 0, my = 0;
    // bmode picks the mixing rule and abszoom the step between visited pixels. Model ignores
    // viewmsk, so the random test expects the same bytes for every viewmsk value it passes.
    int32_t bmode = 0, abszoom = 1, viewmsk = 0;
};

// Flattens a Blit into the blit's argument list in its declared order and returns the blit's
// status, which the tests expect to be 0.
int32_t MaskBlt(Bitmap& des, Bitmap& bkg, Bitmap& spr, Bitmap& msk, const Blit& b) {
    return ops.KivAlphaMaskBlt24(des, bkg, spr, msk, b.x, b.y, b.wid, b.hgt, b.sx, b.sy, b.mx,
                                 b.my, b.bmode, b.abszoom, b.viewmsk);
}

// Copies every byte of px to the address that img.Px(x, y, 3) gives. Callers always pass three
// bytes.
void Set(TestImage& img, int32_t x, int32_t y, Bytes px) {
    std::copy(px.begin(), px.end(), img.Px(x, y, 3));
}

// Reads back the three bytes starting at the same address that Set writes to.
Bytes Get(TestImage& img, int32_t x, int32_t y) {
    return Bytes(img.Px(x, y, 3), img.Px(x, y, 3) + 3);
}

// One pixel through each behaviour: the destination's own value is never
// read, the background's is.
TEST(MaskBlit, PixelRules) {
    // a is written to byte 0 of the mask pixel. Worked rows: in mode 3 with a 64, the first byte
    // is (200*64 + 0*192)/256 = 50 and the last is (50*64 + 80*192)/256 = 72.5, which truncates to
    // 72. Zero coverage, and modes 2 and 5, leave the destination's 9 in place.
    struct Case {
        int32_t mode;
        uint8_t a;
        Bytes spr, bkg, out;
    } cases[] = {
        {0, 128, {255, 255, 255}, {0, 0, 0}, {127, 127, 127}},  // 32640 / 256
        {0, 254, {255, 255, 255}, {0, 0, 0}, {253, 253, 253}},
        {0, 1, {0, 0, 0}, {255, 255, 255}, {254, 254, 254}},    // background trace
        {3, 64, {200, 100, 50}, {0, 40, 80}, {50, 55, 72}},
        {4, 255, {1, 2, 3}, {90, 90, 90}, {1, 2, 3}},
        {0, 0, {1, 2, 3}, {90, 90, 90}, {9, 9, 9}},
        {1001, 255, {1, 2, 3}, {90, 90, 90}, {1, 2, 3}},
        {1001, 254, {1, 2, 3}, {90, 90, 90}, {9, 9, 9}},
        {2, 255, {1, 2, 3}, {90, 90, 90}, {9, 9, 9}},
        {5, 128, {1, 2, 3}, {90, 90, 90}, {9, 9, 9}},
    };
    for (const auto& c : cases) {
        // The fourth argument gives des one padding byte after its single pixel, and that byte is
        // checked at index 3 below.
        TestImage des(1, 1, k24, 1), bkg(1, 1, k24), spr(1, 1, k24), msk(1, 1, k24);
        // The background is never 9, so an output of 9 can only mean the destination was not
        // written.
        des.Fill(9);
        Set(bkg, 0, 0, c.bkg);
        Set(spr, 0, 0, c.spr);
        // Bytes 1 and 2 of the mask pixel are zero, so only byte 0 can supply the coverage.
        Set(msk, 0, 0, {c.a, 0, 0});
        // wid 1 together with the default hgt 0 covers exactly one pixel, because rows are
        // inclusive.
        Blit b;
        b.wid = 1;
        b.bmode = c.mode;
        EXPECT_EQ(MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, b), 0);
        EXPECT_EQ(Get(des, 0, 0), c.out) << "mode " << c.mode << " a " << int{c.a};
        // The blit writes three bytes per pixel, so the padding byte that follows them must keep
        // its 9.
        EXPECT_EQ(des.bytes[3], 9) << "padding";
        // Checked after every case, so no lock may outlive a call.
        for (Bitmap* bmp : {&des.bitmap, &bkg.bitmap, &spr.bitmap, &msk.bitmap})
            EXPECT_TRUE(test::IsUnlocked(*bmp));
    }
}

// A literal model of the blit: byte offsets, clips applied one after another.
void Model(TestImage& des, TestImage& bkg, TestImage& spr, TestImage& msk, Blit b) {
    // Columns become byte offsets (times 3) whatever the pixel format, while rows stay as row
    // indices. For example, x = -1 becomes -3.
    int32_t x = b.x * 3, sx = b.sx * 3, mx = b.mx * 3, y = b.y, sy = b.sy, my = b.my;
    int32_t wid = b.wid, hgt = b.hgt;
    // A negative destination position moves the walk's start past that many bytes or rows. Because
    // the destination address still adds x and y, the first drawn pixel lands at offset 0 or row
    // 0.
    const int32_t skip = x < 0 ? -x : 0, r0 = y < 0 ? -y : 0;
    // The skip is taken from x before the clamping, so the sprite is also read skip bytes in. With
    // x = -1 and sx = 1, sprite column 2 goes to destination column 0.
    sx = std::max(sx, 0), mx = std::max(mx, 0), sy = std::max(sy, 0), my = std::max(my, 0);
    // Only a zoom below -1 steps by more than one: -2 steps two, -3 steps three. The values -1, 0
    // and all positive zooms step one.
    const int32_t z = b.abszoom < -1 ? -b.abszoom : 1;
    // Each row clip subtracts one more because rows run up to hgt inclusively. With des height 4
    // and y 3, hgt becomes 0, which still draws one row. Each clip uses the value already narrowed
    // by the clip before it.
    if (y + hgt >= des.height) hgt = des.height - y - 1;
    if (sy + hgt >= spr.height) hgt = spr.height - sy - 1;
    if (my + hgt >= msk.height) hgt = msk.height - my - 1;
    // The width clips compare pixel positions and do not subtract one. With x = -1 and des width
    // 4, any wid of 5 or more becomes 5, and the walk from offset 3 then reaches destination
    // columns 0 to 3.
    if (wid + x / 3 >= des.width) wid = des.width - x / 3;
    if (wid + sx / 3 >= spr.width) wid = spr.width - sx / 3;
    if (wid + mx / 3 >= msk.width) wid = msk.width - mx / 3;
    // Modes 0, 3 and 4 mix by coverage, and 1001 copies only fully covered pixels. Any other mode
    // returns before touching a byte.
    const bool weighted = b.bmode == 0 || b.bmode == 3 || b.bmode == 4;
    if (!weighted && b.bmode != 1001) return;
    for (int32_t r = r0; r <= hgt; r += z) {
        // The bound 3 * wid - 2 admits the last whole pixel: wid 2 visits offsets 0 and 3. A zoom
        // steps over 3 * z bytes.
        for (int32_t o = skip; o < 3 * wid - 2; o += 3 * z) {
            uint8_t* d = des.bytes.data() + (y + r) * des.stride + x + o;
            // The background is read at the destination's own position, not at the sprite's.
            const uint8_t* g = bkg.bytes.data() + (y + r) * bkg.stride + x + o;
            const uint8_t* s = spr.bytes.data() + (sy + r) * spr.stride + sx + o;
            // Coverage comes from byte 0 of the mask pixel at the mask's own position.
            const int32_t a = msk.bytes[static_cast<size_t>((my + r) * msk.stride + mx + o)];
            // Zero coverage never draws. Mode 1001 draws only at exactly 255.
            if (a == 0 || (!weighted && a != 255)) continue;
            // Full coverage copies the sprite. Any other value weights the sprite by a and the
            // background by 256 - a, then truncates: a 128 over 255 and 0 gives 127.
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(a == 255 ? s[k] : (s[k] * a + g[k] * (256 - a)) / 256);
        }
    }
}

// Coverage bytes mostly at the two ends, some in between.
void FillMask(TestImage& msk, std::mt19937& gen) {
    // For each byte, k takes 0 one time in six (coverage 0), 1 or 2 two times in six (coverage
    // 255), and a random byte otherwise, so both end rules and the mixing rule all occur.
    for (auto& v : msk.bytes) {
        const auto k = static_cast<uint32_t>(gen() % 6);
        v = k == 0 ? 0 : (k < 3 ? 255 : static_cast<uint8_t>(gen()));
    }
}

TEST(MaskBlit, AgreesWithTheStepByStepClippingForRandomRegions) {
    // A fixed seed makes each failing iteration number reproducible.
    std::mt19937 gen(7);
    // Returns a value from lo to hi inclusive by taking the generator's output modulo the span.
    auto pick = [&gen](int32_t lo, int32_t hi) {
        return static_cast<int32_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
    };
    // Mode 2 is included so that the modes which draw nothing are compared too.
    const int32_t modes[] = {0, 3, 4, 1001, 2};
    // Covers steps of 3 and 2 as well as three zooms that step one.
    const int32_t zooms[] = {-3, -2, -1, 0, 2};
    int drawn = 0;
    for (int iter = 0; iter < 1500; ++iter) {
        const int32_t w = pick(1, 8), h = pick(1, 8);
        // One iteration in three uses 4-byte pixels, which Model still walks as 3-byte offsets.
        const PixelFormat f = iter % 3 == 0 ? k32 : k24;
        TestImage des(w, h, f, pick(0, 2)), bkg(w, h, f, 1);
        // The sprite and mask get sizes and padding independent of the destination, so their clips
        // differ from its clip.
        TestImage spr(pick(3, 9), pick(3, 9), f, pick(0, 1));
        TestImage msk(pick(3, 9), pick(3, 9), f, pick(0, 3));
        des.FillRandom(static_cast<uint32_t>(gen()));
        bkg.FillRandom(static_cast<uint32_t>(gen()));
        spr.FillRandom(static_cast<uint32_t>(gen()));
        FillMask(msk, gen);
        // Even iterations pass des as its own background, which Model mirrors by reading
        // background bytes from des.
        const bool inPlace = iter % 2 == 0;
        TestImage& background = inPlace ? des : bkg;
        Blit b;
        b.x = static_cast<int16_t>(pick(-4, 4));
        b.y = static_cast<int16_t>(pick(-4, 4));
        b.wid = static_cast<int16_t>(pick(-1, 10));
        b.hgt = static_cast<int16_t>(pick(-1, 10));
        b.sx = static_cast<int16_t>(pick(-2, 3));
        b.sy = static_cast<int16_t>(pick(-2, 3));
        b.mx = static_cast<int16_t>(pick(-2, 3));
        b.my = static_cast<int16_t>(pick(-2, 3));
        b.bmode = modes[gen() % 5];
        b.abszoom = zooms[gen() % 5];
        b.viewmsk = pick(-5, 5);

        // Model writes into des, so its result is taken and des is reset to the same starting
        // bytes before the real call.
        const Bytes before = des.bytes;
        Model(des, background, spr, msk, b);
        const Bytes expected = des.bytes;
        // Counts the iterations that change any byte. The check at the end keeps the comparison
        // from passing on empty draws alone.
        drawn += expected != before;
        des.bytes = before;
        if (inPlace) {
            EXPECT_EQ(MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b), 0);
        } else {
            EXPECT_EQ(MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, b), 0);
        }
        // ASSERT stops at the first mismatch, so one bad region does not flood the output.
        ASSERT_EQ(des.bytes, expected) << "iteration " << iter;
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
    }
    EXPECT_GT(drawn, 200);  // the cases do draw
}

// Which destination pixels take which sprite pixel, with full coverage.
TEST(MaskBlit, RegionPlacement) {
    // Each copy lists a destination pixel and the sprite pixel it must receive. Every pixel not
    // listed must keep 0xEE.
    struct Case {
        const char* name;
        Blit b;
        std::vector<std::array<int32_t, 4>> copies;  // destination x, y <- sprite x, y
    };
    // Builds a mode-0 Blit with its mask at 0,0. The 6 x 6 mask is larger than every region, so
    // coverage is 255 throughout and each drawn pixel is a plain copy.
    auto blit = [](int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy,
                   int32_t zoom) {
        Blit b;
        b.x = x, b.y = y, b.wid = wid, b.hgt = hgt, b.sx = sx, b.sy = sy, b.abszoom = zoom;
        return b;
    };
    // Worked case: at sprite x 3 and y 2 on a 4 x 4 sprite, wid clips to 4 - 3 = 1 and hgt to 4 -
    // 2 - 1 = 1, so rows 0 and 1 of column 0 are drawn.
    const Case cases[] = {
        {"wid 2 hgt 2 covers 2 columns and 3 rows", blit(0, 0, 2, 2, 0, 0, 1),
         {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 2, 0, 2}, {1, 2, 1, 2}}},
        {"x = -1 skips the first sprite column", blit(-1, 0, 3, 0, 1, 0, 1),
         {{0, 0, 2, 0}, {1, 0, 3, 0}}},
        {"y = -2 skips two sprite rows", blit(1, -2, 1, 3, 0, 0, 1), {{1, 0, 0, 2}, {1, 1, 0, 3}}},
        {"negative sprite position is 0", blit(2, 1, 1, 0, -4, -1, 1), {{2, 1, 0, 0}}},
        {"zoom -2 visits every second row and column", blit(0, 0, 4, 2, 0, 0, -2),
         {{0, 0, 0, 0}, {2, 0, 2, 0}, {0, 2, 0, 2}, {2, 2, 2, 2}}},
        {"zoom 3 is zoom 1", blit(1, 1, 2, 0, 0, 0, 3), {{1, 1, 0, 0}, {2, 1, 1, 0}}},
        {"clipped at the destination's right and bottom edge", blit(3, 3, 9, 9, 0, 0, 1),
         {{3, 3, 0, 0}}},
        {"clipped at the sprite's edge", blit(0, 0, 9, 9, 3, 2, 1),
         {{0, 0, 3, 0 + 2}, {0, 1, 3, 3}}},
        {"nothing when wid does not pass the skip", blit(-2, 0, 2, 3, 0, 0, 1), {}},
        {"nothing when hgt is below the skip", blit(0, -3, 2, 2, 0, 0, 1), {}},
        {"huge zoom step visits the first pixel only", blit(1, 1, 3, 3, 0, 0, INT32_MIN),
         {{1, 1, 0, 0}}},
    };
    for (const auto& c : cases) {
        // The destination and sprite carry different padding, so each image's own stride must be
        // used.
        TestImage des(4, 4, k24, 2), bkg(4, 4, k24), spr(4, 4, k24, 1), msk(6, 6, k24);
        des.Fill(0xEE);
        spr.FillRandom(11);
        // Full coverage makes the background irrelevant, which is why it is left at zero.
        msk.Fill(255);
        Bytes expected = des.bytes;
        // Builds the expectation by copying the listed sprite pixels onto the untouched
        // destination bytes.
        for (const auto& [dx, dy, sx, sy] : c.copies)
            std::copy(spr.Px(sx, sy, 3), spr.Px(sx, sy, 3) + 3,
                      expected.begin() + dy * des.stride + dx * 3);
        MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, c.b);
        EXPECT_EQ(des.bytes, expected) << c.name;
    }
}

TEST(MaskBlit, MaskIsReadAtItsOwnPosition) {
    // The mask is wider and taller than the other images so that it can be offset by one in each
    // direction.
    TestImage des(3, 1, k24), bkg(3, 1, k24), spr(3, 1, k24), msk(4, 2, k24);
    spr.Fill(200);
    Set(msk, 1, 1, {255, 0, 0});
    Set(msk, 2, 1, {255, 0, 0});
    // Bytes 1 and 2 are 255 here but byte 0 is 0, so drawing the third pixel would show that some
    // other byte was read.
    Set(msk, 3, 1, {0, 255, 255});  // only byte 0 carries coverage
    Blit b;
    // With the mask offset by 1, the width clip gives 3 + 1 >= 4, so wid becomes 3 and the region
    // still spans three pixels.
    b.wid = 3, b.mx = 1, b.my = 1;
    MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, b);
    // Pixels 0 and 1 take the sprite's 200, while pixel 2 keeps the destination's zero.
    EXPECT_EQ(des.bytes, (Bytes{200, 200, 200, 200, 200, 200, 0, 0, 0}));
}

TEST(MaskBlit, SharedBackgroundMixesOverTheDestinationItself) {
    TestImage des(2, 1, k24), spr(2, 1, k24), msk(2, 1, k24);
    des.Fill(100);
    spr.Fill(200);
    msk.Fill(128);
    Blit b;
    b.wid = 2;
    // Passing des as the background means des's own 100 is mixed under the sprite.
    EXPECT_EQ(MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b), 0);
    EXPECT_EQ(des.bytes, Bytes(6, 150));  // (200 * 128 + 100 * 128) / 256
    EXPECT_TRUE(test::IsUnlocked(des.bitmap));
}

// Every call below puts one image in two roles that may not share it. des may double only as the
// background, as the test above shows.
TEST(MaskBlit, ImageInARoleThatCannotShareThrowsAndEverythingIsUnlocked) {
    TestImage des(2, 2, k24), bkg(2, 2, k24), spr(2, 2, k24), msk(2, 2, k24);
    msk.Fill(255);
    spr.Fill(7);
    Blit b;
    b.wid = 2, b.hgt = 1;
    // Each call in turn has one conflict: des as sprite, the sprite as mask, des as mask, and bkg
    // as sprite.
    EXPECT_THROW(MaskBlt(des.bitmap, bkg.bitmap, des.bitmap, msk.bitmap, b), LockError);
    EXPECT_THROW(MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, spr.bitmap, b), LockError);
    EXPECT_THROW(MaskBlt(des.bitmap, des.bitmap, spr.bitmap, des.bitmap, b), LockError);
    EXPECT_THROW(MaskBlt(des.bitmap, bkg.bitmap, bkg.bitmap, msk.bitmap, b), LockError);
    for (Bitmap* bmp : {&des.bitmap, &bkg.bitmap, &spr.bitmap, &msk.bitmap})
        EXPECT_TRUE(test::IsUnlocked(*bmp));
    // No call drew anything before throwing, so des keeps its zeros.
    EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 0));
}

// Images that do not cover the region as the caller promised clip it; no
// byte outside any image is touched.
TEST(MaskBlit, RegionIsClippedToEveryImageOutsideTheContract) {
    {  // background smaller than the destination region
        // The background holds only 2 columns and 3 rows, while the region asks for 4 columns and
        // 4 rows.
        TestImage des(4, 4, k24), bkg(2, 3, k24), spr(4, 4, k24), msk(4, 4, k24);
        spr.Fill(200);
        msk.Fill(128);
        Blit b;
        b.wid = 4, b.hgt = 3;
        MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, b);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(Get(des, x, y), Bytes(3, x < 2 && y < 3 ? 100 : 0)) << x << "," << y;
        // Mode 1001 does not read the background: the whole region is drawn.
        msk.Fill(255);
        // hgt 3 spans all four rows, because rows are inclusive, so the whole 4 x 4 image becomes
        // 200.
        b.bmode = 1001;
        MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, b);
        EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 200));
    }
    {  // positions past the 16-bit byte-offset range draw nothing
        // Each position times 3 is at least 33000 in size, past what a 16-bit byte offset can
        // hold.
        TestImage des(4, 4, k24), spr(4, 4, k24), msk(4, 4, k24);
        spr.Fill(200);
        msk.Fill(255);
        for (int16_t pos : {int16_t{11000}, int16_t{-11000}, int16_t{32767}, int16_t{-32768}}) {
            Blit b;
            // wid and hgt are maximal, so only the clips can keep the walk inside the images.
            b.x = pos, b.wid = 32767, b.hgt = 32767;
            MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b);
            if (pos < 0) continue;  // negative sprite and mask positions become 0
            b.x = 0, b.sx = pos;
            MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b);
            b.sx = 0, b.mx = pos;
            MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b);
        }
        EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 0));
    }
    {  // a mask of a one-byte format cannot hold its width as 3-byte pixels: refused
        // A 6-pixel mask row in the one-byte format holds 6 bytes, while six 3-byte pixels need
        // 18.
        TestImage des(6, 1, k24), spr(6, 1, k24), msk(6, 1, PixelFormat::Format8bppIndexed);
        spr.Fill(200);
        msk.Fill(255);
        Blit b;
        b.wid = 6;
        MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b);
        EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 0));
    }
}

// An image whose rows are shorter than its width in 3-byte pixels (a 16-bit
// image without padding), in any role, makes the masked blits draw nothing.
TEST(MaskBlit, RowsTooShortForThreeBytePixelsDrawNothing) {
    const PixelFormat k16 = static_cast<PixelFormat>(0x21005);
    // The short format is placed in one role at a time: destination, sprite or mask.
    for (int role = 0; role < 3; ++role) {  // destination, sprite, mask
        // Modes 0, 3 and 1001 would draw if the images were accepted; mode 200 draws nothing in
        // any case.
        for (int32_t bmode : {0, 3, 1001, 200}) {
            TestImage des(4, 2, role == 0 ? k16 : k24), bkg(4, 2, k24);
            TestImage spr(4, 2, role == 1 ? k16 : k24), msk(4, 2, role == 2 ? k16 : k24);
            des.Fill(10);
            bkg.Fill(20);
            spr.Fill(200);
            msk.Fill(255);
            const Bytes before = des.bytes, bkgBefore = bkg.bytes;
            Blit b;
            b.wid = 4;
            b.hgt = 1;
            b.bmode = bmode;
            MaskBlt(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, b);
            EXPECT_EQ(des.bytes, before) << role << " " << bmode;
            // Both call shapes of the zoom variant, with and without the two trailing arguments,
            // must leave every image as it was.
            ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, 0, 0, 4,
                                           1, 0, 0, 0, 0, bmode, 1, 0);
            ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, 0, 0, 4,
                                           1, 0, 0, 0, 0, bmode, 1, 0, 255, 1);
            EXPECT_EQ(des.bytes, before) << role << " " << bmode;
            // The background is checked as well, so an accepted write into it would show.
            EXPECT_EQ(bkg.bytes, bkgBefore) << role << " " << bmode;
            for (TestImage* t : {&des, &bkg, &spr, &msk}) EXPECT_TRUE(test::IsUnlocked(t->bitmap));
        }
    }
}

TEST(MaskBlit, FourByteImagesAreWalkedAsThreeBytePixels) {
    // The images are two 4-byte pixels with no padding, 8 bytes in each.
    TestImage des(2, 1, k32), spr(2, 1, k32), msk(2, 1, k32);
    spr.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    // Coverage is read at offsets 0 and 3, the starts of the two 3-byte pixels, and both are 255.
    msk.bytes = {255, 0, 0, 255, 0, 0, 0, 0};
    Blit b;
    b.wid = 2;
    MaskBlt(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, b);
    // Bytes 0 to 5 take the sprite's bytes 0 to 5, and the last two bytes are never reached.
    EXPECT_EQ(des.bytes, (Bytes{1, 2, 3, 4, 5, 6, 0, 0}));
}

}  // namespace
}  // namespace kivrel
