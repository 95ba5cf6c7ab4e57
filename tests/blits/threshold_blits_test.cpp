/*
 * Tests the per-byte threshold blits and the brush dab. High keeps the larger of each destination
 * and source byte, Low the smaller, and the channel forms apply this to one chosen byte of each
 * 3-byte pixel, while MultCh multiplies s * d / 255. The Fast forms take no rectangle. Call
 * dispatches an Op to its method and Apply holds the per-byte rule. Model and DabModel are literal
 * byte-offset models: the random tests run each on the images, then reset them and compare the
 * real call's bytes and return value. Fixed cases cover clipping, stride, channels, out-of-range
 * positions and channels, refused short rows and lock errors, and the brush dab is tested through
 * BitBltBrushLockTarnausFlase via the Dab fixture.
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

// Unlike the mask blit, hgt here counts rows exclusively, as Model's j < hgt shows. The source is
// placed by sx and sy, and the destination by x and y.
struct Rect {
    int16_t x = 0, y = 0, wid = 0, hgt = 0, sx = 0, sy = 0;
};

// The plain High and Low forms act on byte 0 of each pixel, as channel 0 does.
enum class Op { High, Low, HighCh, LowCh, MultCh };

// The channel argument is passed only to the three channel forms. Each method's return value, the
// clipped width, is passed back unchanged.
int32_t Call(Op op, Bitmap& des, Bitmap& src, const Rect& r, int16_t ch) {
    switch (op) {
        case Op::High:
            return ops.BitBltHighValue(des, src, r.x, r.y, r.wid, r.hgt, r.sx, r.sy);
        case Op::Low:
            return ops.BitBltLowValue(des, src, r.x, r.y, r.wid, r.hgt, r.sx, r.sy);
        case Op::HighCh:
            return ops.BitBltHighValueForChannel(des, src, r.x, r.y, r.wid, r.hgt, r.sx, r.sy, ch);
        case Op::LowCh:
            return ops.BitBltLowValueForChannel(des, src, r.x, r.y, r.wid, r.hgt, r.sx, r.sy, ch);
        case Op::MultCh:
            return ops.BitBltMultValueForChannel(des, src, r.x, r.y, r.wid, r.hgt, r.sx, r.sy, ch);
    }
    // Reached only by an Op outside the enum's five values; no real call returns this value.
    return -999;
}

// The multiply truncates: 128 * 128 / 255 = 64.25 gives 64, and 255 * 255 / 255 gives 255.
uint8_t Apply(Op op, uint8_t d, uint8_t s) {
    if (op == Op::High || op == Op::HighCh) return std::max(d, s);
    if (op == Op::Low || op == Op::LowCh) return std::min(d, s);
    return static_cast<uint8_t>(s * d / 255);
}

bool HasChannel(Op op) { return op == Op::HighCh || op == Op::LowCh || op == Op::MultCh; }

TEST(ThresholdBlit, FastFormsCompareByteZeroOfEveryPixel) {
    for (bool high : {true, false}) {
        // The source is larger than the destination, so the destination alone bounds the walk, and
        // the two images have different padding.
        TestImage des(3, 2, k24, 2), src(4, 3, k24, 1);
        des.FillRandom(1);
        src.FillRandom(2);
        Bytes expected = des.bytes;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x) {
                // Only the first byte of each pixel is expected to change. Bytes 1 and 2 keep
                // their random values.
                const uint8_t d = *des.Px(x, y), s = *src.Px(x, y);
                expected[static_cast<size_t>(y * des.stride + x * 3)] =
                    high ? std::max(d, s) : std::min(d, s);
            }
        const int32_t r = high ? ops.BitBltHighValueFast(des.bitmap, src.bitmap)
                               : ops.BitBltLowValueFast(des.bitmap, src.bitmap);
        // The Fast forms return 1 here, and also later when they refuse an image.
        EXPECT_EQ(r, 1);
        EXPECT_EQ(des.bytes, expected) << high;
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
        EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    }
}

// A source smaller than the destination limits the walk to the part both hold.
TEST(ThresholdBlit, FastFormsStopAtASmallerSource) {
    TestImage des(3, 3, k24), src(2, 1, k24);
    src.Fill(200);
    EXPECT_EQ(ops.BitBltHighValueFast(des.bitmap, src.bitmap), 1);
    Bytes expected(des.bytes.size(), 0);
    // max(0, 200) marks bytes 0 and 3, the first bytes of the two pixels that the 2 x 1 source
    // holds.
    expected[0] = expected[3] = 200;
    EXPECT_EQ(des.bytes, expected);
    // Rows of 3 bytes hold no 3 x 3 bytes: the source is refused.
    TestImage narrow(3, 2, PixelFormat::Format8bppIndexed);
    narrow.Fill(100);
    des.Fill(150);
    // The refusal still returns 1 and leaves every byte at 150.
    EXPECT_EQ(ops.BitBltLowValueFast(des.bitmap, narrow.bitmap), 1);
    EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 150));
}

// Worked case: MultCh with 128 and 128 gives 16384 / 255 = 64.
TEST(ThresholdBlit, PerByteRules) {
    struct Case {
        Op op;
        uint8_t d, s, out;
    } cases[] = {
        {Op::MultCh, 255, 255, 255}, {Op::MultCh, 128, 128, 64}, {Op::MultCh, 0, 200, 0},
        {Op::MultCh, 200, 0, 0},     {Op::High, 10, 200, 200},   {Op::High, 200, 10, 200},
        {Op::Low, 10, 200, 10},      {Op::LowCh, 200, 10, 10},   {Op::HighCh, 129, 128, 129},
    };
    for (const auto& c : cases) {
        TestImage des(1, 1, k24), src(1, 1, k24);
        // Bytes 1 and 2 differ from the source's 250, so any write past byte 0 would show.
        des.bytes = {c.d, 1, 2};
        src.bytes = {c.s, 250, 250};
        Rect r;
        r.wid = r.hgt = 1;
        // The return is the clipped width, 1 for a 1 x 1 rectangle.
        EXPECT_EQ(Call(c.op, des.bitmap, src.bitmap, r, 0), 1);
        EXPECT_EQ(des.bytes, (Bytes{c.out, 1, 2})) << int{c.d} << " " << int{c.s};
    }
}

// A literal model: byte offsets, the clips one after another, and every byte
// whose row or offset lies outside its image skipped; a channel outside the
// 3-byte pixel draws nothing.
int32_t Model(Op op, TestImage& des, TestImage& src, Rect r, int32_t ch) {
    // Columns become byte offsets while rows stay as row indices. Unlike the mask model, the dab
    // model keeps pixels.
    int32_t x = r.x * 3, sx = r.sx * 3, y = r.y, sy = r.sy, wid = r.wid, hgt = r.hgt;
    const int32_t skipX = x < 0 ? -x : 0, skipY = y < 0 ? -y : 0;
    // The skips are taken from x and y before the source position is clamped, so a negative x also
    // skips the same source columns.
    sx = std::max(sx, 0), sy = std::max(sy, 0);
    // Exclusive clips: with y 2, hgt 9 and height 4, hgt becomes 2, covering rows 2 and 3.
    if (hgt + y >= des.height) hgt = des.height - y;
    if (sy + hgt >= src.height) hgt = src.height - sy;
    // Width is clipped against the row length in bytes, not the pixel width: with a stride of 10
    // and wid 5, 15 >= 10 gives (10 - 0) / 3 = 3.
    if (3 * wid + x >= des.stride) wid = (des.stride - x) / 3;
    if (3 * wid + sx >= src.stride) wid = (src.stride - sx) / 3;
    // A channel outside 0 to 2 returns the clipped width without drawing, and the real call must
    // do the same.
    if (ch < 0 || ch > 2) return wid;
    for (int32_t j = skipY; j < hgt; ++j)
        for (int32_t i = skipX / 3; i < wid; ++i) {
            const int32_t dr = y + j, dof = x + 3 * i + ch, sr = sy + j, sof = sx + 3 * i + ch;
            // These guards make the model skip, rather than write, any byte whose row or offset
            // the clips leave outside either image.
            if (dr < 0 || dr >= des.height || dof < 0 || dof >= des.stride) continue;
            if (sr < 0 || sr >= src.height || sof < 0 || sof >= src.stride) continue;
            uint8_t& d = des.bytes[static_cast<size_t>(dr * des.stride + dof)];
            d = Apply(op, d, src.bytes[static_cast<size_t>(sr * src.stride + sof)]);
        }
    // The clipped width is returned even when nothing was drawn, and the real call must match it.
    return wid;
}

TEST(ThresholdBlit, ClippedFormsAgreeWithTheStepByStepClipping) {
    std::mt19937 gen(5);
    auto pick = [&gen](int32_t lo, int32_t hi) {
        return static_cast<int32_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
    };
    const Op allOps[] = {Op::High, Op::Low, Op::HighCh, Op::LowCh, Op::MultCh};
    int drawn = 0;
    for (int iter = 0; iter < 1500; ++iter) {
        // The destination is 4-byte one time in four and the source one time in five, so the
        // formats also differ between the two images.
        const PixelFormat f = iter % 4 == 0 ? k32 : k24;
        // The draws in a fixed order (that of arguments is unspecified):
        // last argument first, the order these cases were made with.
        const int32_t dpad = pick(0, 4), dh = pick(1, 7), dw = pick(1, 7);
        const int32_t spad = pick(0, 4), sh = pick(1, 7), sw = pick(1, 7);
        TestImage des(dw, dh, f, dpad);
        TestImage src(sw, sh, iter % 5 == 0 ? k32 : k24, spad);
        des.FillRandom(static_cast<uint32_t>(gen()));
        src.FillRandom(static_cast<uint32_t>(gen()));
        Rect r;
        r.x = static_cast<int16_t>(pick(-4, 5));
        r.y = static_cast<int16_t>(pick(-4, 5));
        r.wid = static_cast<int16_t>(pick(-1, 10));
        r.hgt = static_cast<int16_t>(pick(-1, 10));
        r.sx = static_cast<int16_t>(pick(-3, 4));
        r.sy = static_cast<int16_t>(pick(-3, 4));
        const Op op = allOps[gen() % 5];
        // Channels past 0..2 are outside the contract: clipped width, nothing drawn.
        const int16_t ch = HasChannel(op) ? static_cast<int16_t>(pick(-2, 5)) : 0;
        const Bytes before = des.bytes;
        // Model's return value is the width the real call must report.
        const int32_t width = Model(op, des, src, r, ch);
        const Bytes expected = des.bytes;
        drawn += expected != before;
        des.bytes = before;
        ASSERT_EQ(Call(op, des.bitmap, src.bitmap, r, ch), width) << "iteration " << iter;
        ASSERT_EQ(des.bytes, expected) << "iteration " << iter;
    }
    // Requires enough iterations to change bytes that the comparison is not carried by empty
    // draws.
    EXPECT_GT(drawn, 150);  // the cases do draw
}

TEST(ThresholdBlit, ClippingExamples) {
    struct Case {
        const char* name;
        Rect r;
        int32_t width;
        std::vector<std::array<int32_t, 4>> pairs;  // destination x, y <- source x, y
    };
    auto rect = [](int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx, int16_t sy) {
        Rect r;
        r.x = x, r.y = y, r.wid = wid, r.hgt = hgt, r.sx = sx, r.sy = sy;
        return r;
    };
    // Worked case: at x 2 and y 2 on a 4 x 4 image, hgt clips to 2 and wid to (12 - 6) / 3 = 2, so
    // four pixels are drawn and 2 is returned.
    const Case cases[] = {
        {"x = -2 cuts two columns of both", rect(-2, 0, 4, 1, 0, 0), 4,
         {{0, 0, 2, 0}, {1, 0, 3, 0}}},
        {"sx = -2 starts the source at 0", rect(1, 0, 2, 1, -2, 0), 2,
         {{1, 0, 0, 0}, {2, 0, 1, 0}}},
        {"y = -1 cuts a row of both", rect(0, -1, 1, 3, 1, 0), 1, {{0, 0, 1, 1}, {0, 1, 1, 2}}},
        {"past the right and bottom edge", rect(2, 2, 9, 9, 0, 0), 2,
         {{2, 2, 0, 0}, {3, 2, 1, 0}, {2, 3, 0, 1}, {3, 3, 1, 1}}},
        {"past the source's edge", rect(0, 0, 9, 9, 3, 2), 1, {{0, 0, 3, 2}, {0, 1, 3, 3}}},
        {"empty rectangle", rect(1, 1, 0, 2, 0, 0), 0, {}},
    };
    for (const auto& c : cases) {
        // The destination starts at zero, so High's result is just the source byte, which is what
        // the expectation copies.
        TestImage des(4, 4, k24), src(4, 4, k24);
        src.FillRandom(3);
        Bytes expected = des.bytes;
        for (const auto& [dx, dy, sx, sy] : c.pairs)
            expected[static_cast<size_t>(dy * des.stride + dx * 3)] = *src.Px(sx, sy);
        EXPECT_EQ(ops.BitBltHighValue(des.bitmap, src.bitmap, c.r.x, c.r.y, c.r.wid, c.r.hgt,
                                      c.r.sx, c.r.sy),
                  c.width)
            << c.name;
        EXPECT_EQ(des.bytes, expected) << c.name;
    }
}

// Widths are clipped against the row length in bytes: a padded row is walked
// into its padding as far as whole 3-byte pixels fit.
TEST(ThresholdBlit, WidthIsClippedAgainstTheStride) {
    TestImage des(2, 1, k24, 4), src(4, 1, k24);  // destination rows of 10 bytes
    src.Fill(9);
    // The destination's 10-byte rows fit three 3-byte pixels, one more than its width of 2, so 3
    // is returned.
    EXPECT_EQ(ops.BitBltHighValue(des.bitmap, src.bitmap, 0, 0, 5, 1, 0, 0), 3);
    // The third pixel lands in padding bytes 6 to 8, and byte 9 is left alone.
    EXPECT_EQ(des.bytes, (Bytes{9, 0, 0, 9, 0, 0, 9, 0, 0, 0}));
}

TEST(ThresholdBlit, ChannelSelectsTheByte) {
    for (int16_t ch : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        // A padded destination shows that each row's padding byte is left alone whichever channel
        // is chosen.
        TestImage des(3, 2, k24, 1), src(3, 2, k24);
        src.Fill(255);
        Bytes expected = des.bytes;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                expected[static_cast<size_t>(y * des.stride + x * 3 + ch)] = 255;
        // The source is all 255, so High sets exactly the chosen byte of each of the 3 x 2 pixels.
        EXPECT_EQ(ops.BitBltHighValueForChannel(des.bitmap, src.bitmap, 0, 0, 3, 2, 0, 0, ch), 3);
        EXPECT_EQ(des.bytes, expected) << ch;
    }
}

// Out of the contract: positions whose byte offsets leave 16 bits clip as
// plain positions.
TEST(ThresholdBlit, OutOfRangePositionsStayInsideTheImages) {
    TestImage des(3, 3, k24), src(3, 3, k24);
    src.Fill(200);
    for (int16_t pos : {int16_t{11000}, int16_t{-11000}, int16_t{32767}, int16_t{-32768}}) {
        ops.BitBltHighValue(des.bitmap, src.bitmap, pos, 0, 32767, 32767, 0, 0);
        ops.BitBltHighValue(des.bitmap, src.bitmap, 0, pos, 32767, 32767, 0, 0);
        // A negative sx would clamp to 0 and draw the whole image, so only positive source
        // positions are tried.
        if (pos > 0) ops.BitBltHighValue(des.bitmap, src.bitmap, 0, 0, 32767, 32767, pos, 0);
    }
    // No call may write, whatever it returns.
    EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 0));
}

// A channel outside 0..2 names no byte of a 3-byte pixel (channel 3 would be
// the next pixel's blue, -1 the previous pixel's red): nothing is drawn, on
// 4-byte images too, and the clipped width is still returned.
TEST(ThresholdBlit, ChannelOutsideThePixelDrawsNothing) {
    for (PixelFormat f : {k24, k32}) {
        TestImage des(3, 3, f, 1), src(3, 3, f);
        des.Fill(100);
        src.Fill(200);
        for (int16_t ch : {int16_t{3}, int16_t{-1}, int16_t{5}, int16_t{32767}, int16_t{-32768}}) {
            // The rectangle is 2 pixels wide and fits, so each form returns 2 for every channel.
            EXPECT_EQ(ops.BitBltHighValueForChannel(des.bitmap, src.bitmap, 0, 0, 2, 3, 0, 0, ch),
                      2);
            EXPECT_EQ(ops.BitBltLowValueForChannel(des.bitmap, src.bitmap, 0, 0, 2, 3, 0, 0, ch),
                      2);
            EXPECT_EQ(ops.BitBltMultValueForChannel(des.bitmap, src.bitmap, 0, 0, 2, 3, 0, 0, ch),
                      2);
        }
        EXPECT_EQ(des.bytes, Bytes(des.bytes.size(), 100));
        EXPECT_TRUE(test::IsUnlocked(des.bitmap));
        EXPECT_TRUE(test::IsUnlocked(src.bitmap));
    }
}

// An 8- or 16-bit image without padding has rows shorter than its width in
// 3-byte pixels: every blit refuses it, in either role, and changes nothing.
TEST(ThresholdBlit, RowsTooShortForThreeBytePixelsAreRefused) {
    const PixelFormat k16 = static_cast<PixelFormat>(0x21005);
    // Both short formats are tried in both the destination and the source role.
    for (PixelFormat shortFormat : {k16, test::k8}) {
        for (bool shortDestination : {true, false}) {
            TestImage des(4, 1, shortDestination ? shortFormat : k24);
            TestImage src(4, 1, shortDestination ? k24 : shortFormat);
            des.Fill(100);
            src.Fill(200);
            const Bytes before = des.bytes;
            // Aggregate order is x, y, wid, hgt, sx, sy.
            const Rect r{0, 0, 4, 1, 0, 0};
            for (Op op : {Op::High, Op::Low, Op::HighCh, Op::LowCh, Op::MultCh})
                EXPECT_EQ(Call(op, des.bitmap, src.bitmap, r, 0), 0);
            // The Fast forms still return 1 when they refuse.
            EXPECT_EQ(ops.BitBltHighValueFast(des.bitmap, src.bitmap), 1);
            EXPECT_EQ(ops.BitBltLowValueFast(des.bitmap, src.bitmap), 1);
            // The picture and fill are valid, so only the short image in the coverage or dab role
            // can cause the refusal.
            TestImage pic(4, 1, k24), fil(4, 1, k24);
            pic.Fill(7);
            fil.Fill(9);
            ops.BitBltBrushLockTarnausFlase(des.bitmap, src.bitmap, 0, 0, 4, 1, 0, 0, pic.bitmap,
                                            fil.bitmap);
            EXPECT_EQ(des.bytes, before);
            // The picture keeps its 7, so the refused dab painted nothing.
            EXPECT_EQ(pic.bytes, Bytes(pic.bytes.size(), 7));
            EXPECT_TRUE(test::IsUnlocked(des.bitmap));
            EXPECT_TRUE(test::IsUnlocked(src.bitmap));
        }
    }
}

TEST(ThresholdBlit, SameImageTwiceThrowsAndLeavesItUnlocked) {
    TestImage a(2, 2, k24);
    EXPECT_THROW(ops.BitBltHighValueFast(a.bitmap, a.bitmap), LockError);
    // The same bitmap as both destination and source throws from both the Fast and the rectangle
    // form.
    EXPECT_THROW(ops.BitBltLowValue(a.bitmap, a.bitmap, 0, 0, 2, 2, 0, 0), LockError);
    EXPECT_TRUE(test::IsUnlocked(a.bitmap));
}

// ---- brush dab

struct Dab {
    // Each image gets a different padding, so the dab must use each image's own stride. cov and
    // pic share the destination's pixel size, and dab and fil share the source's.
    TestImage cov, dab, pic, fil;
    Dab(int32_t w, int32_t h, int32_t sw, int32_t sh, PixelFormat f = k24)
        : cov(w, h, f, 1), dab(sw, sh, f), pic(w, h, f, 2), fil(sw, sh, f, 1) {}
    // cov takes the destination slot and dab the source slot, followed by the picture and the
    // fill. The call's status is expected to be 0.
    int32_t Lay(const Rect& r) {
        return ops.BitBltBrushLockTarnausFlase(cov.bitmap, dab.bitmap, r.x, r.y, r.wid, r.hgt,
                                               r.sx, r.sy, pic.bitmap, fil.bitmap);
    }
};

// Worked case: with s 100 and coverage 200 below 255, each picture byte becomes (200*100 +
// p*155)/256, which gives 78, 138 and 232, and coverage saturates at 255.
TEST(BrushDab, PixelRule) {
    struct Case {
        uint8_t s, d;
        Bytes pic, fil, outPic;
        uint8_t outD;
    } cases[] = {
        {0, 10, {1, 2, 3}, {200, 200, 200}, {1, 2, 3}, 10},
        {255, 0, {1, 2, 3}, {7, 8, 9}, {7, 8, 9}, 255},
        {128, 0, {0, 0, 0}, {255, 255, 255}, {127, 127, 127}, 128},
        {254, 0, {255, 255, 255}, {255, 255, 255}, {254, 254, 254}, 254},
        {50, 255, {1, 2, 3}, {200, 200, 200}, {1, 2, 3}, 255},
        {100, 200, {0, 100, 255}, {200, 200, 200}, {78, 138, 232}, 255},
    };
    for (const auto& c : cases) {
        Dab t(2, 1, 2, 1);  // the second column is the rectangle's last: never visited
        *t.dab.Px(0, 0) = c.s;
        *t.cov.Px(0, 0) = c.d;
        std::copy(c.pic.begin(), c.pic.end(), t.pic.Px(0, 0));
        std::copy(c.fil.begin(), c.fil.end(), t.fil.Px(0, 0));
        Rect r;
        r.wid = 2, r.hgt = 1;
        // The dab returns 0, not a width.
        EXPECT_EQ(t.Lay(r), 0);
        EXPECT_EQ(Bytes(t.pic.Px(0, 0), t.pic.Px(0, 0) + 3), c.outPic)
            << int{c.s} << " " << int{c.d};
        // Coverage adds s and stops at 255, and it is unchanged when s is 0.
        EXPECT_EQ(*t.cov.Px(0, 0), c.outD);
        for (Bitmap* b : {&t.cov.bitmap, &t.dab.bitmap, &t.pic.bitmap, &t.fil.bitmap})
            EXPECT_TRUE(test::IsUnlocked(*b));
    }
}

// A literal model of the dab: clips one after another in pixels, and the
// byte walk that stops below 3 * wid - 5 over 3-byte pixels whatever the format.
void DabModel(Dab& t, Rect r) {
    // Positions stay in pixels, and the source position is clamped before the clips.
    int32_t x = r.x, y = r.y, sx = std::max<int32_t>(r.sx, 0), sy = std::max<int32_t>(r.sy, 0);
    int32_t wid = r.wid, hgt = r.hgt;
    // Each clip is exclusive and applied one after another in pixels, each using the value already
    // narrowed by the clip before it.
    if (hgt + y >= t.cov.height) hgt = t.cov.height - y;
    if (sy + hgt >= t.dab.height) hgt = t.dab.height - sy;
    if (x + wid >= t.cov.width) wid = t.cov.width - x;
    if (wid + sx >= t.dab.width) wid = t.dab.width - sx;
    // The skips are taken after the clips, from the unclamped destination position.
    const int32_t skipX = x < 0 ? -x : 0, skipY = y < 0 ? -y : 0;
    for (int32_t j = skipY; j < hgt; ++j)
        for (int32_t o = 3 * skipX; o < 3 * wid - 5; o += 3) {
            const int32_t i = o / 3;
            const uint8_t s = *t.dab.Px(sx + i, sy + j, 3);
            // A zero dab byte changes neither the picture nor the coverage.
            if (s == 0) continue;
            uint8_t* c = t.cov.Px(x + i, y + j, 3);
            uint8_t* p = t.pic.Px(x + i, y + j, 3);
            const uint8_t* f = t.fil.Px(sx + i, sy + j, 3);
            // The picture is painted only while coverage is below 255, but coverage still rises on
            // every nonzero dab byte.
            if (*c < 255)
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>(s == 255 ? f[k]
                                                         : (f[k] * s + p[k] * (255 - s)) / 256);
            *c = static_cast<uint8_t>(std::min(255, *c + s));
        }
}

TEST(BrushDab, AgreesWithTheStepByStepClipping) {
    std::mt19937 gen(9);
    auto pick = [&gen](int32_t lo, int32_t hi) {
        return static_cast<int32_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
    };
    int drawn = 0;
    for (int iter = 0; iter < 1500; ++iter) {
        // The draws in a fixed order, last argument first (see above).
        const int32_t sh = pick(1, 8), sw = pick(2, 8), h = pick(1, 8), w = pick(2, 8);
        // One iteration in four uses 4-byte pixels, which DabModel still walks as 3-byte pixels.
        Dab t(w, h, sw, sh, iter % 4 == 0 ? k32 : k24);
        for (TestImage* img : {&t.cov, &t.dab, &t.pic, &t.fil})
            img->FillRandom(static_cast<uint32_t>(gen()));
        // About a third of the coverage bytes are set to 255, so the branch that does not paint
        // occurs often.
        for (auto& v : t.cov.bytes) v = gen() % 3 == 0 ? 255 : v;
        // About a quarter of the dab bytes become 0, and a third of the rest become 255, so every
        // branch of the rule is reached.
        for (auto& v : t.dab.bytes) v = gen() % 4 == 0 ? 0 : (gen() % 3 == 0 ? 255 : v);
        Rect r;
        r.x = static_cast<int16_t>(pick(-3, 5));
        r.y = static_cast<int16_t>(pick(-3, 5));
        r.wid = static_cast<int16_t>(pick(-1, 10));
        r.hgt = static_cast<int16_t>(pick(-1, 10));
        r.sx = static_cast<int16_t>(pick(-2, 4));
        r.sy = static_cast<int16_t>(pick(-2, 4));
        // DabModel writes into cov and pic, so both are saved and reset before the real call.
        const Bytes cov = t.cov.bytes, pic = t.pic.bytes;
        DabModel(t, r);
        const Bytes expCov = t.cov.bytes, expPic = t.pic.bytes;
        drawn += expCov != cov;
        t.cov.bytes = cov;
        t.pic.bytes = pic;
        ASSERT_EQ(t.Lay(r), 0);
        ASSERT_EQ(t.cov.bytes, expCov) << "iteration " << iter;
        ASSERT_EQ(t.pic.bytes, expPic) << "iteration " << iter;
    }
    EXPECT_GT(drawn, 150);  // the cases do draw
}

TEST(BrushDab, LastColumnOfTheClippedRectangleIsNeverTouched) {
    Dab t(4, 2, 4, 2);
    t.dab.Fill(255);
    t.fil.Fill(77);
    Rect r;
    // The stated clip to 3 columns comes from the 4-wide images: 1 + 9 >= 4 gives 3.
    r.x = 1, r.wid = 9, r.hgt = 9;  // clipped to 3 columns: destination columns 1 and 2 painted
    t.Lay(r);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            // Columns 0 and 3 keep zero in both the picture and the coverage.
            const uint8_t want = x == 1 || x == 2 ? 77 : 0;
            EXPECT_EQ(*t.pic.Px(x, y), want) << x << "," << y;
            EXPECT_EQ(*t.cov.Px(x, y), x == 1 || x == 2 ? 255 : 0) << x << "," << y;
        }
}

// Out of the contract: a picture or fill smaller than the image it pairs
// with, and positions past the 16-bit offsets, only narrow the dab.
TEST(BrushDab, SmallerPictureOrFillClipsTheDab) {
    // The picture and fill are smaller than the 5 x 5 coverage and dab images, and neither has the
    // same shape as the other.
    TestImage cov(5, 5, k24), dab(5, 5, k24), pic(2, 3, k24), fil(3, 2, k24);
    dab.Fill(255);
    fil.Fill(60);
    EXPECT_EQ(ops.BitBltBrushLockTarnausFlase(cov.bitmap, dab.bitmap, 0, 0, 5, 5, 0, 0,
                                              pic.bitmap, fil.bitmap),
              0);
    Bytes expected(pic.bytes.size(), 60);  // the fill covers two rows only
    // Rows from 2 onward keep their zeros, because the fill has only two rows.
    std::fill(expected.begin() + 2 * pic.stride, expected.end(), 0);
    EXPECT_EQ(pic.bytes, expected);
    // Coverage becomes 255 only at the first two columns of the first two rows, the pixels whose
    // picture was painted.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(*cov.Px(x, y), x < 2 && y < 2 ? 255 : 0) << x << "," << y;
    // Results are not checked here; these calls run before the lock checks below, so they must
    // leave every image unlocked.
    for (int16_t pos : {int16_t{11000}, int16_t{-11000}, int16_t{32767}, int16_t{-32768}})
        ops.BitBltBrushLockTarnausFlase(cov.bitmap, dab.bitmap, pos, pos, 32767, 32767, 0, 0,
                                        pic.bitmap, fil.bitmap);
    // The coverage image passed again as the picture throws LockError.
    EXPECT_THROW(ops.BitBltBrushLockTarnausFlase(cov.bitmap, dab.bitmap, 0, 0, 5, 5, 0, 0,
                                                 cov.bitmap, fil.bitmap),
                 LockError);
    for (Bitmap* b : {&cov.bitmap, &dab.bitmap, &pic.bitmap, &fil.bitmap})
        EXPECT_TRUE(test::IsUnlocked(*b));
}

}  // namespace
}  // namespace kivrel
