/*
 * Checks the box-blur forms of ClassBitmapFunctions1, and the pieces they are built from, byte for
 * byte against test::ref::Blur and plain integer arithmetic. The whole-filter tests copy one
 * random image into a got and a want TestImage, run the reference on want and a form on got, then
 * compare the buffers across pixel formats, windows, rectangles, channels, thread counts and
 * vector targets. The piece tests drive ShortMean, RoundedMeans, EnterMeans and RunSums16 directly
 * over sums near every rounding boundary. As the first two tests show, a w by h rectangle at x
 * yields w - N output columns starting at x + 1 + N / 2, and its first column and row are never
 * read.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filter/box_blur_passes.h"
#include "filter/mean_rows.h"
#include "filter/run_sums.h"
#include "filter/reference.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

// A namespace-scope instance, so the captureless lambdas in kBlurForms can reach it and still
// convert to plain function pointers.
ClassBitmapFunctions1 ops;

// A rectangle in pixels: left, top, width, height.
struct Rect {
    int32_t x, y, w, h;
};

// With x = 10, w = 8 and N = 3, the output is the w - N = 5 columns from 12 to 16; likewise rows
// 22 to 24, h - N = 3 of them.
TEST(BoxBlur, OutputAreaIsInsetAndTheFirstColumnAndRowAreNotRead) {
    TestImage img(20, 28, k24, 2);
    img.FillRandom(7);
    const std::vector<uint8_t> orig = img.bytes;
    ops.FastRegularBlurImage(img.bitmap, 10, 20, 8, 6, 3);
    for (int32_t y = 0; y < 28; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool out = x >= 12 && x <= 16 && y >= 22 && y <= 24;
            // The first byte of pixel (x, y) in a 24-bit image; outside the output area that byte
            // must be untouched.
            const size_t i = static_cast<size_t>(y * img.stride + x * 3);
            if (!out) {
                EXPECT_EQ(img.bytes[i], orig[i]) << x << "," << y;
            }
        }
    // Column 10 and row 20 of the rectangle never take part.
    TestImage other(20, 28, k24, 2);
    other.bytes = orig;
    // XOR with a nonzero constant changes every byte in column 10; identical output then shows
    // those bytes are never read.
    for (int32_t y = 20; y < 26; ++y) other.Px(10, y)[1] ^= 0x5A;
    for (int32_t x = 10; x < 18; ++x) other.Px(x, 20)[2] ^= 0xA5;
    ops.FastRegularBlurImage(other.bitmap, 10, 20, 8, 6, 3);
    for (int32_t y = 22; y <= 24; ++y)
        for (int32_t x = 12; x <= 16; ++x)
            for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(other.Px(x, y)[c], img.Px(x, y)[c]);
    // The call must leave the bitmap unlocked.
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

TEST(BoxBlur, EvenWindowRoundsHalvesToEven) {
    // N = 2 over the whole 4 x 4 image writes columns 2, 3 of rows 2, 3; the
    // window of (x, y) is columns x - 1, x and rows y - 1, y.
    TestImage img(4, 4, k24);
    // Column values 0, 1, 2 around columns 2 and 3: the window of column 2 averages 0 and 1 (0.5,
    // to even gives 0) and that of column 3 averages 1 and 2 (1.5, to even gives 2); each column
    // is constant down the rows, so the vertical pass keeps these.
    const uint8_t blue[4] = {9, 0, 1, 2};  // row means 0.5 -> 0 and 1.5 -> 2
    // The same values laid along rows, so the vertical mean decides the tie instead.
    const uint8_t green[4] = {9, 0, 1, 2};  // per row: column means 0.5 -> 0, 1.5 -> 2
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            img.Px(x, y)[0] = blue[x];
            img.Px(x, y)[1] = green[y];
            img.Px(x, y)[2] = static_cast<uint8_t>(5 + x + y);  // 2.5 -> 2 ... mixed
        }
    // Form 0 uses running sums and form 1 fresh sums; both must round ties to even.
    for (int form = 0; form < 2; ++form) {
        TestImage t(4, 4, k24);
        t.bytes = img.bytes;
        if (form == 0) ops.FastRegularBlurImage(t.bitmap, 0, 0, 4, 4, 2);
        else ops.BlurImage(t.bitmap, 0, 0, 4, 4, 2);
        for (int32_t y = 2; y < 4; ++y) {
            EXPECT_EQ(t.Px(2, y)[0], 0);
            EXPECT_EQ(t.Px(3, y)[0], 2);
        }
        for (int32_t x = 2; x < 4; ++x) {
            EXPECT_EQ(t.Px(x, 2)[1], 0);
            EXPECT_EQ(t.Px(x, 3)[1], 2);
        }
        // red at (2, 2): row means of rows 1, 2 over columns 1, 2 are 7.5 -> 8
        // and 8.5 -> 8, so 8; at (3, 3): 9.5 -> 10 and 10.5 -> 10, so 10.
        EXPECT_EQ(t.Px(2, 2)[2], 8);
        EXPECT_EQ(t.Px(3, 3)[2], 10);
    }
}

// The box-blur forms: the ones over all three colour channels (channel -1)
// and the ones over a channel the caller names.
struct BlurForm {
    // Label printed on failure.
    const char* name;
    // Whether call uses its ch argument; the all-channel forms ignore it.
    bool oneChannel;
    // Wraps one form; the returned status must be 0.
    int32_t (*call)(Bitmap& bmp, const Rect& r, int32_t n, int32_t ch);
};
const BlurForm kBlurForms[] = {
    {"FastRegularBlurImage", false,
     [](Bitmap& b, const Rect& r, int32_t n, int32_t) {
         return ops.FastRegularBlurImage(b, r.x, r.y, r.w, r.h, n);
     }},
    {"BlurImage", false,
     [](Bitmap& b, const Rect& r, int32_t n, int32_t) {
         return ops.BlurImage(b, r.x, r.y, r.w, r.h, n);
     }},
    {"FastRegularBlurImage (channel)", true,
     [](Bitmap& b, const Rect& r, int32_t n, int32_t ch) {
         return ops.FastRegularBlurImage(b, r.x, r.y, r.w, r.h, n, ch);
     }},
    {"FastRegularBlurImage_02042015", true,
     [](Bitmap& b, const Rect& r, int32_t n, int32_t ch) {
         return ops.FastRegularBlurImage_02042015(b, r.x, r.y, r.w, r.h, n, ch);
     }},
};

TEST(BoxBlur, FormsAgreeWithTheLongWayOnRandomImages) {
    // Whole image, inset rectangles, and a 4 by 4 one that the wider windows (up to 10) exceed.
    const Rect rects[] = {{0, 0, 13, 11}, {2, 1, 9, 8}, {1, 3, 12, 5}, {0, 0, 4, 4}};
    for (PixelFormat f : {k24, k32}) {
        const int32_t p = f == k24 ? 3 : 4;
        for (int32_t n : {1, 2, 3, 4, 5, 7, 10}) {
            for (const Rect& r : rects) {
                TestImage base(13, 11, f, 3);
                base.FillRandom(static_cast<uint32_t>(n * 31 + r.x));
                for (const BlurForm& form : kBlurForms) {
                    // Forms that take a channel are run on every byte of the pixel, the fourth
                    // byte of 32-bit pixels included; -1 stands for the three colour channels.
                    const std::vector<int32_t> channels =
                        !form.oneChannel ? std::vector<int32_t>{-1}
                                         : (p == 3 ? std::vector<int32_t>{0, 1, 2}
                                                   : std::vector<int32_t>{0, 1, 2, 3});
                    for (int32_t ch : channels) {
                        TestImage got(13, 11, f, 3), want(13, 11, f, 3);
                        got.bytes = want.bytes = base.bytes;
                        test::ref::Blur(want, p, ch < 0 ? std::vector<int32_t>{0, 1, 2}
                                                        : std::vector<int32_t>{ch},
                                        r.x, r.y, r.w, r.h, n);
                        EXPECT_EQ(form.call(got.bitmap, r, n, ch), 0) << form.name;
                        EXPECT_EQ(got.bytes, want.bytes)
                            << form.name << " n " << n << " x " << r.x << " ch " << ch;
                    }
                }
            }
        }
    }
}

// The exact multiply-shift means of the row-line blur against the plain
// rounding of the integer sums, at every sum for some windows and around
// every multiple and half multiple for all of them.
uint8_t ShortRounded(const filter::ShortMean& m, bool even, uint16_t s) {
    // Turns the runtime post and parity into one key for the template arguments: key = post * 2 +
    // even, e.g. post 4 with an even window gives 9.
    switch (m.post * 2 + (even ? 1 : 0)) {
    case 2: return m.Rounded<false, 1>(s);
    case 3: return m.Rounded<true, 1>(s);
    case 8: return m.Rounded<false, 4>(s);
    case 9: return m.Rounded<true, 4>(s);
    case 12: return m.Rounded<false, 6>(s);
    case 13: return m.Rounded<true, 6>(s);
    case 14: return m.Rounded<false, 7>(s);
    case 15: return m.Rounded<true, 7>(s);
    // post 0, and any post not listed, uses the instantiation with 0, rounding per the parity.
    default: return even ? m.Rounded<true, 0>(s) : m.Rounded<false, 0>(s);
    }
}

// The blur summing every window afresh gives the bytes of the running sums
// for windows of every width with exact integer sums, so it runs the same
// way: wide windows over a large image cost no more than narrow ones.
TEST(BoxBlur, FreshSumsEqualRunningSumsForWideWindows) {
    // Windows from 2 to 699 on a 701-pixel-wide image, the widest leaving 701 - 699 = 2 output
    // columns.
    for (int32_t n : {2, 17, 255, 256, 257, 400, 699}) {
        TestImage fresh(701, 260, k24, 1), running(701, 260, k24, 1);
        fresh.FillRandom(static_cast<uint32_t>(n));
        running.bytes = fresh.bytes;
        ops.BlurImage(fresh.bitmap, 0, 0, 701, 260, n);
        ops.FastRegularBlurImage(running.bitmap, 0, 0, 701, 260, n);
        EXPECT_EQ(fresh.bytes, running.bytes) << n;
    }
}

TEST(BoxBlur, MultiplyShiftMeansRoundLikeTheSums) {
    // Every window the 16-bit form serves must build a usable ShortMean.
    for (int32_t n = 1; n <= filter::kShortWindow; ++n) {
        const filter::ShortMean fast(n);
        const filter::IntSums exact(n);
        ASSERT_TRUE(fast.ok) << n;
        const bool even = n % 2 == 0;
        // For these windows every sum in each bucket [kN, kN + N) is tried; for the rest only sums
        // within 2 of each multiple and half multiple.
        const bool everySum = n <= 4 || n == 15 || n == 16 || n == 186 || n == 255 || n == 256;
        std::vector<int32_t> sums;
        for (int32_t k = 0; k <= 255; ++k)
            if (everySum)
                for (int32_t s = k * n; s < k * n + n; ++s) sums.push_back(s);
            else
                for (int32_t d = -2; d <= 2; ++d) {
                    sums.push_back(k * n + d);
                    sums.push_back(k * n + n / 2 + d);
                }
        for (int32_t sum : sums) {
            // Skips sums below 0 or above the largest possible 255 * N.
            if (sum < 0 || sum > 255 * n) continue;
            ASSERT_EQ(ShortRounded(fast, even, static_cast<uint16_t>(sum)), exact.Mean(sum))
                << "n " << n << " sum " << sum << " post " << fast.post;
        }
    }
    // One past kShortWindow is refused, so callers must fall back to another path.
    EXPECT_FALSE(filter::ShortMean(filter::kShortWindow + 1).ok);
}

TEST(BoxBlur, RoundedMeansInVectorLanesRoundLikeThePlainRuleOnEveryTarget) {
    test::ForEachSimdTarget([](const std::string& target) {
        std::mt19937 gen(11);
        for (int32_t n = 1; n <= filter::kShortWindow; ++n) {
            const filter::ShortMean rule(n);
            // Sums next to every multiple and half multiple, where the
            // rounding and its ties decide, in an odd count.
            std::vector<uint16_t> sums;
            // For windows above 32 every third multiple is taken, keeping the list short.
            for (int32_t k = 0; k <= 255; k += n > 32 ? 3 : 1)
                for (int32_t base : {k * n, k * n + n / 2})
                    for (int32_t d = -1; d <= 1; ++d)
                        if (base + d >= 0 && base + d <= 255 * n)
                            sums.push_back(static_cast<uint16_t>(base + d));
            // The largest possible sum, 255 * N, is always included.
            sums.push_back(static_cast<uint16_t>(255 * n));
            const std::size_t len = sums.size();
            std::vector<uint8_t> got(len), want(len);
            filter::RoundedMeans(got.data(), sums.data(), len, rule);
            filter::plain::RoundedMeans(want.data(), sums.data(), len, rule);
            ASSERT_EQ(got, want) << target << " n " << n;
            // The ring step, entering a first row and replacing one.
            std::vector<uint8_t> slot(len), slotWant(len);
            std::vector<uint16_t> cols(len), colsWant(len);
            for (std::size_t e = 0; e < len; ++e) {
                slot[e] = slotWant[e] = static_cast<uint8_t>(gen());
                // Column sums start at the slot byte plus up to 29999, staying within uint16_t.
                cols[e] = colsWant[e] = static_cast<uint16_t>(slot[e] + gen() % 30000);
            }
            // The second pass (replacing a row) starts from the first pass's output on both sides,
            // so both steps are compared in sequence.
            for (bool first : {true, false}) {
                filter::EnterMeans(sums.data(), slot.data(), cols.data(), len, rule, first);
                filter::plain::EnterMeans(sums.data(), slotWant.data(), colsWant.data(), len, rule,
                                          first);
                ASSERT_EQ(slot, slotWant) << target << " n " << n;
                ASSERT_EQ(cols, colsWant) << target << " n " << n;
            }
        }
    });
}

// Run sums of a line by every doubling form and by running totals, against
// plain sums, for every window the 16-bit sums serve.
template <int C>
void CheckRunSums(int32_t n) {
    // Nine pixels of output for any pixel size C.
    const std::size_t outLen = 7 * C + 2 * C;  // a few pixels of output
    // Long enough for the last window: with N = 257 and C = 3, 27 + 256 * 3 = 795 bytes.
    const std::size_t lineLen = outLen + static_cast<std::size_t>(n - 1) * C;
    std::vector<uint8_t> line(lineLen);
    std::mt19937 gen(static_cast<uint32_t>(n * 7 + C));
    // Windows divisible by 3 get bytes 252 to 255, so sums approach 255 * N; at N = 257 that is
    // 65535, the top of uint16_t.
    for (auto& b : line) b = static_cast<uint8_t>(n % 3 == 0 ? 255 - gen() % 4 : gen());
    const std::size_t scratchLen = lineLen + C;
    // kRunScratches buffers, each one pixel longer than the line.
    std::vector<uint16_t> out(outLen), scratch(filter::kRunScratches * scratchLen);
    const uint16_t* sums =
        filter::RunSums16<C>(line.data(), outLen, n, out.data(), scratch.data(), scratchLen);
    for (std::size_t e = 0; e < outLen; ++e) {
        uint32_t want = 0;
        // The plain sum: N samples C bytes apart, starting at lane e.
        for (int32_t i = 0; i < n; ++i) want += line[e + static_cast<std::size_t>(i) * C];
        ASSERT_EQ(sums[e], want) << "n " << n << " C " << C << " lane " << e;
    }
}

TEST(BoxBlur, RunSumsInVectorLanesAreExactForEveryWindowOnEveryTarget) {
    test::ForEachSimdTarget([](const std::string& target) {
        std::vector<int32_t> windows;
        // Every window up to 70, then windows around 128, 192 and 256.
        for (int32_t n = 1; n <= 70; ++n) windows.push_back(n);
        for (int32_t n : {96, 127, 128, 129, 130, 160, 191, 192, 193, 224, 255, 256, 257})
            windows.push_back(n);
        for (int32_t c : {1, 3, 4})
            for (int32_t n : windows) {
                // Output lengths around the lane counts of every target.
                const std::size_t outLen = static_cast<std::size_t>(37 + n % 29) * static_cast<std::size_t>(c);
                const std::size_t lineLen = outLen + static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(c);
                std::vector<uint8_t> line(lineLen);
                std::mt19937 gen(static_cast<uint32_t>(n * 5 + c));
                // Even windows get bytes 252 to 255, pushing sums toward the 16-bit limit.
                for (auto& b : line) b = static_cast<uint8_t>(n % 2 == 0 ? 255 - gen() % 3 : gen());
                const std::size_t scratchLen = lineLen + static_cast<std::size_t>(c);
                std::vector<uint16_t> out(outLen), scratch(filter::kRunScratches * scratchLen);
                const uint16_t* sums = filter::RunSums16Lanes(line.data(), outLen, n, c, out.data(),
                                                              scratch.data(), scratchLen);
                for (std::size_t e = 0; e < outLen; ++e) {
                    uint32_t want = 0;
                    for (int32_t i = 0; i < n; ++i) want += line[e + static_cast<std::size_t>(i * c)];
                    ASSERT_EQ(sums[e], want) << target << " n " << n << " c " << c << " lane " << e;
                }
            }
    });
}

TEST(BoxBlur, RunSumsOfLinesAreExactForEveryWindow) {
    // Up to 257, where 255 * 257 = 65535 still fits in 16 bits.
    for (int32_t n = 1; n <= 257; ++n) {
        CheckRunSums<1>(n);
        CheckRunSums<3>(n);
    }
}

TEST(BoxBlur, RowLineBlurAgreesWithTheLongWayOverManyWindows) {
    // Window sizes through every multiply form (and beyond the 16-bit sums),
    // on images with padded rows, strips one pixel wide or high included.
    struct Case {
        int32_t w, h, n;
    } cases[] = {{1, 9, 3},   {9, 1, 3},    {2, 2, 1},    {6, 5, 2},     {17, 12, 3},
                 {19, 9, 6},  {23, 20, 8},  {37, 36, 15}, {40, 35, 16},  {70, 36, 33},
                 {36, 70, 33}, {134, 131, 129}, {190, 188, 186}, {262, 260, 258}};
    for (const auto& c : cases)
        for (PixelFormat f : {k24, k32}) {
            const int32_t p = f == k24 ? 3 : 4;
            TestImage base(c.w, c.h, f, 3);
            base.FillRandom(static_cast<uint32_t>(c.n * 131 + c.w));
            // Insets by one pixel only when the side exceeds 3, so one- and two-pixel strips use
            // the whole image.
            const Rect r{c.w > 3 ? 1 : 0, c.h > 3 ? 1 : 0, c.w - (c.w > 3 ? 1 : 0),
                         c.h - (c.h > 3 ? 1 : 0)};
            TestImage got(c.w, c.h, f, 3), want(c.w, c.h, f, 3);
            got.bytes = want.bytes = base.bytes;
            test::ref::Blur(want, p, {0, 1, 2}, r.x, r.y, r.w, r.h, c.n);
            ops.FastRegularBlurImage(got.bitmap, r.x, r.y, r.w, r.h, c.n);
            EXPECT_EQ(got.bytes, want.bytes) << c.w << "x" << c.h << " n " << c.n;
            // N % p varies the channel from case to case.
            const int32_t ch = c.n % p;
            got.bytes = want.bytes = base.bytes;
            test::ref::Blur(want, p, {ch}, r.x, r.y, r.w, r.h, c.n);
            ops.FastRegularBlurImage_02042015(got.bitmap, r.x, r.y, r.w, r.h, c.n, ch);
            EXPECT_EQ(got.bytes, want.bytes) << c.w << "x" << c.h << " n " << c.n << " ch " << ch;
        }
}

// A channel past the pixel clamps to its last byte (3 for 32-bit, 2 for 24-bit), and -1 clamps to
// 0.
TEST(BoxBlur, ChannelIsClampedToThePixel) {
    struct Case {
        PixelFormat f;
        int32_t given, used;
    } cases[] = {{k32, 7, 3}, {k24, 7, 2}, {k32, -1, 0}, {k24, -1, 0}};
    for (const auto& c : cases) {
        const int32_t p = c.f == k24 ? 3 : 4;
        TestImage got(8, 8, c.f), want(8, 8, c.f);
        got.FillRandom(4);
        want.bytes = got.bytes;
        test::ref::Blur(want, p, {c.used}, 0, 0, 8, 8, 3);
        ops.FastRegularBlurImage(got.bitmap, 0, 0, 8, 8, 3, c.given);
        EXPECT_EQ(got.bytes, want.bytes) << c.given;
    }
}

TEST(BoxBlur, UniformAreasAndTooSmallRectanglesKeepTheirValues) {
    TestImage img(9, 9, k32, 1);
    // A uniform image must stay uniform, since every window mean of 77s is 77.
    img.Fill(77);
    ops.FastRegularBlurImage(img.bitmap, 0, 0, 9, 9, 5);
    ops.BlurImage(img.bitmap, 0, 0, 9, 9, 3);
    for (uint8_t b : img.bytes) EXPECT_EQ(b, 77);

    img.FillRandom(9);
    const std::vector<uint8_t> orig = img.bytes;
    ops.FastRegularBlurImage(img.bitmap, 0, 0, 3, 9, 3);  // wi <= N
    ops.BlurImage(img.bitmap, 0, 0, 9, 5, 5);             // he <= N
    ops.FastRegularBlurImage(img.bitmap, 0, 0, 9, 9, 1, 1);  // N = 1 keeps every value
    ops.FastRegularBlurImage(img.bitmap, 0, 0, 9, 9, 0);     // below 1 counts as 1
    ops.BlurImage(img.bitmap, 0, 0, 9, 9, -4);
    ops.FastRegularBlurImage(img.bitmap, 0, 0, -9, 9, 3);
    // None of the calls above may change a byte.
    EXPECT_EQ(img.bytes, orig);
}

TEST(BoxBlur, RectanglesReachingOutsideAreClipped) {
    struct Case {
        Rect given, clipped;
    } cases[] = {{{-3, -2, 12, 9}, {0, 0, 9, 7}},
                 {{4, 3, 100, 100}, {4, 3, 7, 6}},
                 {{-2147483647, 0, 2147483647, 9}, {0, 0, 0, 9}},
                 {{5, 5, 2147483647, 2147483647}, {5, 5, 6, 4}}};
    for (const auto& c : cases) {
        TestImage got(11, 9, k24, 2), want(11, 9, k24, 2);
        got.FillRandom(12);
        want.bytes = got.bytes;
        test::ref::Blur(want, 3, {0, 1, 2}, c.clipped.x, c.clipped.y, c.clipped.w, c.clipped.h, 3);
        ops.FastRegularBlurImage(got.bitmap, c.given.x, c.given.y, c.given.w, c.given.h, 3);
        EXPECT_EQ(got.bytes, want.bytes) << c.given.x;
        // Resets and refills with another seed for the one-channel check with N = 2.
        got.bytes = want.bytes = std::vector<uint8_t>(got.bytes.size(), 0);
        got.FillRandom(13);
        want.bytes = got.bytes;
        test::ref::Blur(want, 3, {1}, c.clipped.x, c.clipped.y, c.clipped.w, c.clipped.h, 2);
        ops.FastRegularBlurImage(got.bitmap, c.given.x, c.given.y, c.given.w, c.given.h, 2, 1);
        EXPECT_EQ(got.bytes, want.bytes) << c.given.x;
    }
}

TEST(BoxBlur, EveryThreadCountAndVectorTargetGiveTheLongWayBytes) {
    // Images tall enough for several bands of rows, so that bands meet inside
    // the windows; odd widths, padded rows, both pixel sizes, even and wide
    // windows, every form.
    struct Case {
        PixelFormat f;
        int32_t w, h, n, channel;  // channel -1: the three colour channels
    } cases[] = {{k24, 301, 90, 3, -1}, {k32, 251, 97, 2, -1}, {k24, 299, 140, 33, -1},
                 {k32, 771, 100, 4, 3}};
    for (const Case& c : cases) {
        const int32_t p = c.f == k24 ? 3 : 4;
        TestImage base(c.w, c.h, c.f, 5), want(c.w, c.h, c.f, 5);
        base.FillRandom(static_cast<uint32_t>(c.w + c.n));
        want.bytes = base.bytes;
        // Insets the rectangle from both sides on images tall enough for several bands.
        const Rect r{1, 2, c.w - 2, c.h - 3};
        const std::vector<int32_t> chans =
            c.channel < 0 ? std::vector<int32_t>{0, 1, 2} : std::vector<int32_t>{c.channel};
        test::ref::Blur(want, p, chans, r.x, r.y, r.w, r.h, c.n);
        // Runs the body once for each vector target and thread count the helper yields.
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            TestImage got(c.w, c.h, c.f, 5);
            got.bytes = base.bytes;
            // Three-channel cases check both all-channel forms; the one-channel case uses channel
            // 3, the fourth byte of 32-bit pixels.
            if (c.channel < 0) {
                ops.FastRegularBlurImage(got.bitmap, r.x, r.y, r.w, r.h, c.n);
                EXPECT_EQ(got.bytes, want.bytes) << target << " " << threads << " n " << c.n;
                got.bytes = base.bytes;
                ops.BlurImage(got.bitmap, r.x, r.y, r.w, r.h, c.n);
            } else {
                ops.FastRegularBlurImage(got.bitmap, r.x, r.y, r.w, r.h, c.n, c.channel);
            }
            EXPECT_EQ(got.bytes, want.bytes) << target << " " << threads << " n " << c.n;
        });
    }
}

// The reference walks this 32-bit format with 3-byte pixels, and the blur must match it.
TEST(BoxBlur, ThirtyTwoBitRgbIsWalkedAsThreeBytePixels) {
    TestImage got(9, 7, test::k32Rgb), want(9, 7, test::k32Rgb);
    got.FillRandom(17);
    want.bytes = got.bytes;
    test::ref::Blur(want, 3, {0, 1, 2}, 0, 0, 9, 7, 3);
    ops.BlurImage(got.bitmap, 0, 0, 9, 7, 3);
    EXPECT_EQ(got.bytes, want.bytes);
    // The second check starts from the first blur's output.
    want.bytes = got.bytes;
    test::ref::Blur(want, 3, {2}, 1, 0, 8, 7, 2);
    // Channel 5 clamps to 2, the last byte of a three-byte pixel, not 3.
    ops.FastRegularBlurImage(got.bitmap, 1, 0, 8, 7, 2, 5);  // clamped to 2
    EXPECT_EQ(got.bytes, want.bytes);
}

// An 8-bit indexed image is left untouched by every form and stays unlocked.
TEST(BoxBlur, ShortRowsOfUnknownFormatsAreRefused) {
    TestImage img(6, 6, PixelFormat::Format8bppIndexed);
    img.FillRandom(2);
    const std::vector<uint8_t> orig = img.bytes;
    ops.FastRegularBlurImage(img.bitmap, 0, 0, 6, 6, 3);
    ops.FastRegularBlurImage(img.bitmap, 0, 0, 6, 6, 3, 0);
    ops.BlurImage(img.bitmap, 0, 0, 6, 6, 3);
    EXPECT_EQ(img.bytes, orig);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

}  // namespace
}  // namespace kivrel
