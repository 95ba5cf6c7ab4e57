/*
 * Checks the edge-detection and sharpening operations of ClassBitmapFunctions1, mostly by
 * comparing whole buffers, padding included, with slow references that build each output pixel
 * from a window sum. Each test copies a random base image and may negate the expected copy with
 * test::ref::Negate. It then applies test::ref::WindowSums or HorizontalRef to that copy, runs the
 * operation on another copy and compares the two. The expectations negate first for sharpening
 * every time, and for the edge forms only when their invert argument is 1. Some tests repeat the
 * run for every thread count and vector target that test::ForEachExecution offers. The last test
 * covers clipping, pixel formats too narrow to filter, and a bitmap that is already locked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filter/reference.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

// A single instance serves every test in the file.
ClassBitmapFunctions1 ops;

// A white 7 x 7 image with one black pixel at (3, 3).
void BlackDot(TestImage& img) {
    img.Fill(255);
    // Only channels 0 to 2 are zeroed; on the 24-bit images this helper is used with, that is the
    // whole pixel.
    for (int32_t c = 0; c < 3; ++c) img.Px(3, 3)[c] = 0;
}

TEST(EdgeDetect, BlackPixelOnWhite) {
    // Rectangle 1, 1, 6 x 6 with N = 3: output area columns and rows 3 .. 5.
    for (int form = 0; form < 3; ++form) {
        TestImage img(7, 7, k24, 1);
        BlackDot(img);
        if (form == 0) {
            // The three-channel form takes no channel argument, so channel 0 is checked for it
            // below; the two one-channel calls pass channel 1.
            ops.FastEdgeDetectImage(img.bitmap, 1, 1, 6, 6, 3, 0);
        } else if (form == 1) {
            ops.FastEdgeDetectImage(img.bitmap, 1, 1, 6, 6, 3, 0, 1);
        } else {
            ops.FastEdgeDetectImage_02042015(img.bitmap, 1, 1, 6, 6, 3, 0, 1);
        }
        const int32_t c = form == 0 ? 0 : 1;
        // Edge value is the window sum minus N squared times the centre, clamped: the dot's window
        // holds eight white pixels, 8 x 255 = 2040, less 9 x 0.
        EXPECT_EQ(img.Px(3, 3)[c], 255);  // 2040 - 0
        // The window of (4, 4) contains the dot, so it also sums to 2040, but the centre term is 9
        // x 255 = 2295, and -255 clamps to 0.
        EXPECT_EQ(img.Px(4, 4)[c], 0);    // 2040 - 2295
        EXPECT_EQ(img.Px(2, 2)[c], 255);  // outside the output area
        if (form != 0) {
            // The one-channel forms leave channel 0 of the dot at its original 0.
            EXPECT_EQ(img.Px(3, 3)[0], 0);  // other channels untouched
        }
    }
    // Inverted first: the dot (now 255, window sum 255) gives 0, its
    // neighbours (now 0, window sum 255) give 255, and everything outside the
    // output area ends up inverted.
    TestImage img(7, 7, k24, 1);
    BlackDot(img);
    // Invert flag 1 negates the whole image before filtering, so the filter sees a white dot on
    // black.
    ops.FastEdgeDetectImage(img.bitmap, 1, 1, 6, 6, 3, 1);
    EXPECT_EQ(img.Px(3, 3)[2], 0);
    EXPECT_EQ(img.Px(4, 4)[2], 255);
    EXPECT_EQ(img.Px(4, 3)[2], 255);
    // The window of (5, 5) no longer reaches the dot, so it sums to 0 over a black centre.
    EXPECT_EQ(img.Px(5, 5)[2], 0);
    // Corners lie outside the output area and keep their negated value, 255 becomes 0.
    EXPECT_EQ(img.Px(0, 0)[2], 0);
    EXPECT_EQ(img.Px(6, 6)[0], 0);
    // The last byte of the first row is padding; negation does not touch it, so it keeps the 255
    // from Fill.
    EXPECT_EQ(img.bytes[static_cast<size_t>(img.stride) - 1], 255);  // padding
}

TEST(EdgeDetect, ThreeChannelFormRaisesSmallWindowsToThree) {
    TestImage a(9, 8, k24), b(9, 8, k24);
    a.FillRandom(5);
    // Window sizes below 3, including 0 and negative ones, are expected to give exactly the N = 3
    // bytes.
    for (int32_t n : {-1, 0, 1, 2}) {
        b.bytes = a.bytes;
        TestImage c(9, 8, k24);
        c.bytes = a.bytes;
        ops.FastEdgeDetectImage(b.bitmap, 0, 0, 9, 8, n, 0);
        ops.FastEdgeDetectImage(c.bitmap, 0, 0, 9, 8, 3, 0);
        EXPECT_EQ(b.bytes, c.bytes) << n;
    }
    // The one-channel forms use N = 1: the output area becomes 0.
    b.bytes = a.bytes;
    // With N = 1, each output is 1 x q - 1 x q for its own centre value q, hence 0 in every
    // filtered byte.
    ops.FastEdgeDetectImage(b.bitmap, 0, 0, 9, 8, 1, 0, 2);
    for (int32_t y = 1; y < 8; ++y)
        for (int32_t x = 1; x < 9; ++x) EXPECT_EQ(b.Px(x, y)[2], 0);
    // Column 0 lies outside the N = 1 output area, which starts one pixel in, so its bytes keep
    // the input value.
    EXPECT_EQ(b.Px(0, 3)[2], a.Px(0, 3)[2]);
}

// The long way for the horizontal form: every pixel (u, t) from the
// unchanged run of row t + 1 and its own unchanged value.
void HorizontalRef(TestImage& img, int32_t p, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                   int32_t n) {
    // Output columns run from xin + a up to but excluding xin + a + wi - n; for xin = 1, wi = 6, n
    // = 3 that is columns 2 to 4.
    const int32_t a = n / 2;
    // A rectangle no larger than the window leaves no output pixel, and the image stays as it is.
    if (wi <= n || he <= n) return;
    // Reads come from this snapshot, so pixels written earlier in the loop never feed later ones.
    const std::vector<uint8_t> before = img.bytes;
    auto at = [&](int32_t x, int32_t y, int32_t c) {
        return img.Offset(x, y, p, c);
    };
    for (int32_t u = xin + a; u < xin + a + wi - n; ++u)
        for (int32_t t = yin + a; t < yin + a + he - n; ++t)
            for (int32_t c = 0; c < 3; ++c) {
                int64_t s = 0;
                // The run starts a pixels left of u on the row below; 64-bit sums cannot overflow
                // for any window tested here.
                for (int32_t i = 0; i < n; ++i) s += before[at(u - a + i, t + 1, c)];
                img.bytes[at(u, t, c)] = test::ref::Clamp(s - int64_t(n) * before[at(u, t, c)]);
            }
}

// Every combination of pixel size, window 1 to 5, rectangle and invert flag runs through all five
// operation families.
TEST(EdgeDetect, EveryFormAgreesWithTheLongWayOnRandomImages) {
    struct Rect {
        int32_t x, y, w, h;
    } rects[] = {{0, 0, 12, 10}, {1, 2, 10, 7}, {3, 0, 6, 10}};
    for (PixelFormat f : {k24, k32}) {
        const int32_t p = f == k24 ? 3 : 4;
        for (int32_t n : {1, 2, 3, 4, 5}) {
            for (const Rect& r : rects) {
                for (int32_t invert : {0, 1, 2}) {
                    TestImage base(12, 10, f, 2);
                    base.FillRandom(static_cast<uint32_t>(100 + n * 7 + r.y + invert));
                    auto run = [&](const std::function<void(Bitmap&)>& op,
                                   const std::function<void(TestImage&)>& expect,
                                   bool alwaysInvert, const char* name) {
                        TestImage got(12, 10, f, 2), want(12, 10, f, 2);
                        got.bytes = want.bytes = base.bytes;
                        // Only invert equal to 1 negates the expected copy, so flag 2 is expected
                        // to act like 0; the sharpening runs pass alwaysInvert and are negated
                        // regardless.
                        if (alwaysInvert || invert == 1) test::ref::Negate(want, p);
                        expect(want);
                        op(got.bitmap);
                        EXPECT_EQ(got.bytes, want.bytes) << name << " n " << n << " inv " << invert;
                    };
                    auto edge = [n](int64_t s, uint8_t c) {
                        return test::ref::Clamp(s - n * n * c);
                    };
                    // The three-channel form's expectation uses the raised window n3, while the
                    // other forms use n as given.
                    const int32_t n3 = n < 3 ? 3 : n;
                    run([&](Bitmap& b) {
                            ops.FastEdgeDetectImage(b, r.x, r.y, r.w, r.h, n, invert);
                        },
                        [&](TestImage& t) {
                            test::ref::WindowSums(t, p, {0, 1, 2}, r.x, r.y, r.w, r.h, n3,
                                                  [n3](int64_t s, uint8_t c) {
                                                      return test::ref::Clamp(s - n3 * n3 * c);
                                                  });
                        },
                        false, "edge");
                    for (int32_t ch : {0, 2, 3}) {
                        // Channel 3 is used as given on 4-byte pixels; on 3-byte pixels it falls
                        // back to the last channel, 2.
                        const int32_t used = ch > p - 1 ? p - 1 : ch;
                        run([&](Bitmap& b) {
                                ops.FastEdgeDetectImage(b, r.x, r.y, r.w, r.h, n, invert, ch);
                            },
                            [&](TestImage& t) {
                                test::ref::WindowSums(t, p, {used}, r.x, r.y, r.w, r.h, n, edge);
                            },
                            false, "one channel");
                        run([&](Bitmap& b) {
                                ops.FastEdgeDetectImage_02042015(b, r.x, r.y, r.w, r.h, n, invert,
                                                                 ch);
                            },
                            [&](TestImage& t) {
                                test::ref::WindowSums(t, p, {used}, r.x, r.y, r.w, r.h, n, edge);
                            },
                            false, "dated");
                    }
                    run([&](Bitmap& b) {
                            ops.FastEdgeDetectImage_Horizontal(b, r.x, r.y, r.w, r.h, n, invert);
                        },
                        [&](TestImage& t) { HorizontalRef(t, p, r.x, r.y, r.w, r.h, n); }, false,
                        "horizontal");
                    // Levels cover no division (0), identity (1), a negative divisor and a level
                    // whose products stay within 32 bits.
                    for (int32_t level : {0, 1, 3, -2, 1000000}) {
                        run([&](Bitmap& b) { ops.FastSharpImage(b, r.x, r.y, r.w, r.h, n, level); },
                            [&](TestImage& t) {
                                test::ref::WindowSums(
                                    t, p, {0, 1, 2}, r.x, r.y, r.w, r.h, n,
                                    [n, level](int64_t s, uint8_t q) {
                                        // q is the negated pixel, so 255 - q is the original
                                        // value; for a flat area s equals n squared times q and v
                                        // reduces to level times the original.
                                        int64_t v = (255 - q) * int64_t(level) - n * n * q + s;
                                        // The sum is wrapped to 32 bits before the division, so
                                        // the expectation follows 32-bit integer arithmetic.
                                        v = static_cast<int32_t>(static_cast<uint32_t>(v));
                                        // Level 0 skips the division and the raw sum is clamped.
                                        if (level != 0) v /= level;
                                        return test::ref::Clamp(v);
                                    });
                            },
                            true, "sharp");
                    }
                }
            }
        }
    }
}

TEST(EdgeDetect, EveryThreadCountAndVectorTargetGiveTheLongWayBytes) {
    // Images tall enough for several bands of rows, so that bands meet inside
    // the windows (each band must read the pixels as they were before any
    // band wrote); odd widths, padded rows, both pixel sizes.
    struct Case {
        PixelFormat f;
        int32_t w, h, n;
        bool oneChannel;
    } cases[] = {{k32, 233, 95, 6, false}, {k24, 257, 120, 17, false}, {k24, 905, 80, 4, true}};
    for (const Case& c : cases) {
        const int32_t p = c.f == k24 ? 3 : 4;
        // The rectangle is inset by 2 columns and 1 row from the left and top and 1 from the right
        // and bottom, so untouched borders are checked too.
        const int32_t x = 2, y = 1, w = c.w - 3, h = c.h - 2, n = c.n;
        TestImage base(c.w, c.h, c.f, 3);
        base.FillRandom(static_cast<uint32_t>(c.w * 3 + n));
        // Every form with its expected bytes, computed once.
        std::vector<std::pair<std::function<void(Bitmap&)>, std::vector<uint8_t>>> forms;
        // Expected bytes are computed once per form, then reused for every execution target and
        // thread count.
        auto expect = [&](std::function<void(Bitmap&)> op, bool invert,
                          const std::function<void(TestImage&)>& ref) {
            TestImage want(c.w, c.h, c.f, 3);
            want.bytes = base.bytes;
            if (invert) test::ref::Negate(want, p);
            ref(want);
            forms.emplace_back(std::move(op), want.bytes);
        };
        auto edge = [n](int64_t s, uint8_t q) { return test::ref::Clamp(s - n * n * q); };
        if (c.oneChannel) {
            const int32_t ch = p - 1;
            // The one-channel case filters the last channel with inversion on, so on 3-byte pixels
            // channel 2 is both negated and filtered.
            expect([&, ch](Bitmap& b) { ops.FastEdgeDetectImage(b, x, y, w, h, n, 1, ch); }, true,
                   [&](TestImage& t) { test::ref::WindowSums(t, p, {ch}, x, y, w, h, n, edge); });
        } else {
            expect([&](Bitmap& b) { ops.FastEdgeDetectImage(b, x, y, w, h, n, 0); }, false,
                   [&](TestImage& t) {
                       test::ref::WindowSums(t, p, {0, 1, 2}, x, y, w, h, n, edge);
                   });
            expect([&](Bitmap& b) { ops.FastEdgeDetectImage_Horizontal(b, x, y, w, h, n, 0); },
                   false, [&](TestImage& t) { HorizontalRef(t, p, x, y, w, h, n); });
            // Every sharpening form on the narrow window, one on the wide.
            const std::vector<int32_t> levels =
                n > 8 ? std::vector<int32_t>{7} : std::vector<int32_t>{0, 7, -3};
            for (int32_t level : levels) {
                expect([&, level](Bitmap& b) { ops.FastSharpImage(b, x, y, w, h, n, level); },
                       true, [&](TestImage& t) {
                           test::ref::WindowSums(
                               t, p, {0, 1, 2}, x, y, w, h, n, [n, level](int64_t s, uint8_t q) {
                                   int64_t v = (255 - q) * int64_t(level) - n * n * q + s;
                                   if (level != 0) v /= level;
                                   return test::ref::Clamp(v);
                               });
                       });
            }
        }
        test::ForEachExecution([&](const std::string& target, int32_t threads) {
            for (std::size_t i = 0; i < forms.size(); ++i) {
                TestImage got(c.w, c.h, c.f, 3);
                // Each form starts from a fresh copy of the base image, since every operation
                // writes in place.
                got.bytes = base.bytes;
                forms[i].first(got.bitmap);
                EXPECT_EQ(got.bytes, forms[i].second)
                    << target << " " << threads << " n " << n << " form " << i;
            }
        });
    }
}

TEST(EdgeDetect, WindowFormsAgreeWithTheLongWayOverManyWindows) {
    // Wider windows (16-bit and 32-bit row sums), strips one pixel wide or
    // high, padded rows; one inverted run per case.
    struct Case {
        int32_t w, h, n;
    } cases[] = {{1, 9, 3},    {9, 1, 3},     {8, 7, 6},      {23, 20, 8},  {37, 36, 15},
                 {40, 35, 16}, {70, 36, 33},  {36, 70, 33},   {190, 188, 186}, {262, 261, 258}};
    for (const auto& c : cases)
        for (PixelFormat f : {k24, k32}) {
            const int32_t p = f == k24 ? 3 : 4;
            const int32_t n = c.n;
            TestImage base(c.w, c.h, f, 3);
            base.FillRandom(static_cast<uint32_t>(n * 17 + c.h));
            // Offsets of 1 are used only when the dimension exceeds 3; thinner images start at 0.
            const int32_t x = c.w > 3 ? 1 : 0, y = c.h > 3 ? 1 : 0;
            const int32_t w = c.w - x, h = c.h - y;
            TestImage got(c.w, c.h, f, 3), want(c.w, c.h, f, 3);
            auto edge = [n](int64_t s, uint8_t q) { return test::ref::Clamp(s - n * n * q); };

            got.bytes = want.bytes = base.bytes;
            test::ref::Negate(want, p);
            test::ref::WindowSums(want, p, {0, 1, 2}, x, y, w, h, n, edge);
            ops.FastEdgeDetectImage(got.bitmap, x, y, w, h, n, 1);
            EXPECT_EQ(got.bytes, want.bytes) << "edge n " << n << " p " << p;

            // n % p changes the filtered channel from case to case, alpha included on 4-byte
            // pixels.
            const int32_t ch = n % p;
            got.bytes = want.bytes = base.bytes;
            test::ref::WindowSums(want, p, {ch}, x, y, w, h, n, edge);
            ops.FastEdgeDetectImage(got.bitmap, x, y, w, h, n, 0, ch);
            EXPECT_EQ(got.bytes, want.bytes) << "one channel n " << n << " p " << p;

            got.bytes = want.bytes = base.bytes;
            HorizontalRef(want, p, x, y, w, h, n);
            ops.FastEdgeDetectImage_Horizontal(got.bitmap, x, y, w, h, n, 0);
            EXPECT_EQ(got.bytes, want.bytes) << "horizontal n " << n << " p " << p;

            got.bytes = want.bytes = base.bytes;
            test::ref::Negate(want, p);
            test::ref::WindowSums(want, p, {0, 1, 2}, x, y, w, h, n, [n](int64_t s, uint8_t q) {
                // Integer division truncates toward zero, and negative quotients then clamp to 0.
                return test::ref::Clamp(((255 - q) * int64_t{3} - n * n * q + s) / 3);
            });
            ops.FastSharpImage(got.bitmap, x, y, w, h, n, 3);
            EXPECT_EQ(got.bytes, want.bytes) << "sharp n " << n << " p " << p;
        }
}

TEST(EdgeDetect, SharpeningDividesExactlyForEveryLevel) {
    // Levels on both sides of the multiply-shift quotient's range, negative
    // ones, and those at the int32 limits, where the products wrap.
    const int32_t levels[] = {1,   2,    5,     -2,    -3,    -7,        255,      256,
                              257, 4096, 65536, 65537, -255, -65536, INT32_MAX, INT32_MIN};
    for (PixelFormat f : {k24, k32})
        for (int32_t n : {1, 3, 4, 7})
            for (int32_t level : levels) {
                const int32_t p = f == k24 ? 3 : 4;
                TestImage got(11, 10, f, 1), want(11, 10, f, 1);
                // Negative levels wrap to large unsigned seeds, which is fine for a seed.
                got.FillRandom(static_cast<uint32_t>(level) + static_cast<uint32_t>(n));
                want.bytes = got.bytes;
                test::ref::Negate(want, p);
                test::ref::WindowSums(want, p, {0, 1, 2}, 0, 0, 11, 10, n,
                                      [n, level](int64_t s, uint8_t q) {
                                          int64_t v = (255 - q) * int64_t(level) - n * n * q + s;
                                          // Levels at the int32 limits make the products wrap, and
                                          // the expected bytes follow the wrapped 32-bit value.
                                          v = static_cast<int32_t>(static_cast<uint32_t>(v));
                                          // No level in the list is 0, so the division is always
                                          // done here.
                                          return test::ref::Clamp(v / level);
                                      });
                ops.FastSharpImage(got.bitmap, 0, 0, 11, 10, n, level);
                EXPECT_EQ(got.bytes, want.bytes) << "n " << n << " level " << level;
            }
}

TEST(EdgeDetect, SharpeningKeepsFlatAreasAndRestoresThemAtWindowOne) {
    TestImage img(8, 8, k32, 1);
    img.Fill(90);
    ops.FastSharpImage(img.bitmap, 0, 0, 8, 8, 3, 2);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x <= 6 && y >= 2 && y <= 6;
            // Inside, q = 165 and s = 9 x 165, so v = 90 x 2 = 180, and 180 / 2 = 90; outside the
            // output area the negated 165 stays.
            EXPECT_EQ(img.Px(x, y)[0], inside ? 90 : 165);
            EXPECT_EQ(img.Px(x, y)[3], 90);  // alpha is never inverted
        }
    TestImage r(8, 8, k24);
    r.FillRandom(8);
    const std::vector<uint8_t> orig = r.bytes;
    // With N = 1, v = 5 x original - q + q, and dividing by 5 restores the original byte.
    ops.FastSharpImage(r.bitmap, 0, 0, 8, 8, 1, 5);
    for (int32_t y = 1; y < 8; ++y)
        for (int32_t x = 1; x < 8; ++x)
            EXPECT_EQ(r.Px(x, y)[1], orig[static_cast<size_t>(y * 24 + x * 3 + 1)]);
    // Row 0 and column 0 lie outside the N = 1 output area and keep the negated value.
    EXPECT_EQ(r.Px(0, 0)[1], 255 - orig[1]);
}

TEST(EdgeDetect, ThirtyTwoBitRgbInvertsFourBytePixelsAndFiltersThreeBytePixels) {
    // The inversion counts 4 bytes per pixel on this format, the filter 3.
    TestImage got(8, 6, test::k32Rgb), want(8, 6, test::k32Rgb);
    got.FillRandom(30);
    want.bytes = got.bytes;
    test::ref::Negate(want, 4);
    // The reference steps 3 bytes per pixel over rows negated at 4 bytes per pixel.
    test::ref::WindowSums(want, 3, {0, 1, 2}, 0, 0, 8, 6, 3, [](int64_t s, uint8_t c) {
        return test::ref::Clamp(s - 9 * c);
    });
    ops.FastEdgeDetectImage(got.bitmap, 0, 0, 8, 6, 3, 1);
    EXPECT_EQ(got.bytes, want.bytes);
}

TEST(EdgeDetect, ClippingAndRefusals) {
    // A rectangle reaching outside is clipped to the image first.
    TestImage got(10, 9, k24, 1), want(10, 9, k24, 1);
    got.FillRandom(21);
    want.bytes = got.bytes;
    // The expected rectangle is the requested one clipped to the image: columns 0 to 9 and rows 2
    // to 8.
    test::ref::WindowSums(want, 3, {0, 1, 2}, 0, 2, 10, 7, 3, [](int64_t s, uint8_t c) {
        return test::ref::Clamp(s - 9 * c);
    });
    // A height of INT32_MAX must clip without overflowing the rectangle arithmetic.
    ops.FastEdgeDetectImage(got.bitmap, -5, 2, 40, 2147483647, 3, 0);
    EXPECT_EQ(got.bytes, want.bytes);

    // Rows too short for 3-byte pixels: nothing changes, no inversion either.
    TestImage idx(6, 6, PixelFormat::Format8bppIndexed);
    idx.FillRandom(3);
    const std::vector<uint8_t> orig = idx.bytes;
    ops.FastEdgeDetectImage(idx.bitmap, 0, 0, 6, 6, 3, 1);
    ops.FastEdgeDetectImage(idx.bitmap, 0, 0, 6, 6, 3, 1, 0);
    ops.FastEdgeDetectImage_Horizontal(idx.bitmap, 0, 0, 6, 6, 3, 1);
    ops.FastSharpImage(idx.bitmap, 0, 0, 6, 6, 3, 1);
    // None of the four operations changes any byte of the 8-bit indexed image.
    EXPECT_EQ(idx.bytes, orig);
    // The bitmap must not stay locked after the refusal.
    EXPECT_TRUE(test::IsUnlocked(idx.bitmap));

    // A locked image fails in the inversion and stays the caller's.
    TestImage busy(6, 6, k24);
    BitmapData d = busy.bitmap.LockBits({0, 0, 6, 6}, ImageLockMode::ReadWrite, k24);
    // The exception reaches the caller, and the existing lock is left in place for the caller to
    // release.
    EXPECT_THROW(ops.FastSharpImage(busy.bitmap, 0, 0, 6, 6, 3, 1), LockError);
    busy.bitmap.UnlockBits(d);
}

}  // namespace
}  // namespace kivrel
