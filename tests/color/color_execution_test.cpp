// The colour operations at every thread count and vector target: the bytes,
// return values and progress reports of one thread, on random images of one
// band and of several, odd widths, padded rows and both pixel sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "color/hsl.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

struct Size {
    int32_t w, h;
};
// 131 x 600 splits into bands at 2 threads and more.
constexpr Size kSizes[] = {{1, 4}, {13, 9}, {131, 600}};

std::vector<uint8_t> Ramp(int32_t mul, int32_t add) {
    std::vector<uint8_t> t(256);
    for (int32_t i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(i * mul + add);
    return t;
}

// What one call gives: the image, the mask, the return value and the reports.
struct Outcome {
    std::vector<uint8_t> image, mask;
    int32_t result = 0;
    std::vector<int32_t> reports;
    bool operator==(const Outcome&) const = default;
};

using Call = std::function<int32_t(Bitmap& img, Bitmap& mask, std::vector<int32_t>& reports)>;

struct Case {
    const char* name;
    Call call;
    bool vectorKernels = false;  // run under every vector target too
};

std::vector<Case> Cases() {
    static const std::vector<uint8_t> lutR = Ramp(3, 1), lutG = Ramp(255, 0), lutB = Ramp(7, 100);
    std::vector<Case> cases = {
        {"hsl map", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) { return ops.GetHSLMap(b); }, true},
        {"rgb lut", [](Bitmap& b, Bitmap&, std::vector<int32_t>& r) {
             return ops.ApplayRgb3Lut(b, lutR.data(), lutG.data(), lutB.data(),
                                      [&r](int32_t v) { r.push_back(v); return 0; });
         }, true},
        {"specific colour", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) {
             return ops.SpecificColorReplace(b, 0, 0, 0, 9, 8, 7);
         }},
        {"anu relative", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) {
             return ops.ColorAnuReplace(b, 40, 20, -10, 120, 60, 30, 100, 100, 100, 0);
         }},
        {"anu absolute", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) {
             return ops.ColorAnuReplace(b, -30, 5, 5, 300, 90, 0, 50, 60, 70, 1);
         }},
        {"red eye band", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) {
             return ops.ApplayRedEyeFilterPPP2(b, 40, 10, 10, 30.0f);
         }},
        {"red eye band mask", [](Bitmap& b, Bitmap& m, std::vector<int32_t>&) {
             return ops.ApplayRedEyeFilterPPP2_Mak(b, m, 40, 10, 10, 30.0f);
         }},
        {"red eye", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) {
             return ops.ApplayRedEyeFilter(b, 60, 100, 20);
         }},
        {"white balance", [](Bitmap& b, Bitmap&, std::vector<int32_t>&) {
             return ops.GetAutoWhiteBalancePointRef(b, Color());
         }},
    };
    // Curves: each input channel with each output channel (bmp and mask as 3-byte pixels).
    const std::pair<int32_t, int32_t> curves[] = {{0, 0},   {10, 11}, {20, 30}, {31, 20},
                                                  {32, 32}, {99, 0},  {12, 20}};
    for (const auto& [in, out] : curves)
        cases.push_back({"curve", [in, out](Bitmap& b, Bitmap& m, std::vector<int32_t>&) {
                             return ops.ApplayCurvesLut(b, m, lutB.data(), in, out);
                         }});
    return cases;
}

// Runs one case on copies of the source image and mask.
Outcome RunCase(const Case& c, const TestImage& src, const TestImage& srcMask) {
    TestImage img(src.width, src.height, src.format, 3), mask(src.width, src.height, src.format, 3);
    img.bytes = src.bytes;
    mask.bytes = srcMask.bytes;
    Outcome o;
    o.result = c.call(img.bitmap, mask.bitmap, o.reports);
    o.image = img.bytes;
    o.mask = mask.bytes;
    return o;
}

TEST(ColorExecution, SameOutcomeAtEveryThreadCountAndTarget) {
    for (const Case& c : Cases())
        for (const Size& size : kSizes)
            for (PixelFormat f : {k24, k32}) {
                TestImage src(size.w, size.h, f, 3), mask(size.w, size.h, f, 3);
                // Few distinct colours, in runs, so that bands and caches meet
                // repeats and the tie-breaks of the white balance matter.
                std::mt19937 gen(static_cast<uint32_t>(size.w * 3 + size.h));
                for (size_t i = 0; i < src.bytes.size(); i += 3) {
                    const uint8_t v = static_cast<uint8_t>(gen() % 6 * 51);
                    const size_t run = gen() % 4 == 0 ? 3 : 0;
                    for (size_t k = i; k < i + 3 + run && k < src.bytes.size(); ++k)
                        src.bytes[k] = static_cast<uint8_t>(v + (gen() % 3 == 0 ? gen() % 40 : 0));
                }
                mask.FillRandom(9);
                Outcome want;
                bool first = true;
                const auto check = [&](const std::string& target, int32_t threads) {
                    const Outcome got = RunCase(c, src, mask);
                    if (first) {
                        want = got;  // one thread
                        first = false;
                    }
                    EXPECT_TRUE(got == want) << c.name << " " << size.w << "x" << size.h << " bpp "
                                             << BitsPerPixel(f) << " " << target << " threads "
                                             << threads;
                };
                if (c.vectorKernels)
                    test::ForEachExecution(check);
                else
                    test::ForEachThreadCount([&](int32_t threads) { check("", threads); });
            }
}

TEST(ColorExecution, HslMapMatchesTheConversionOfEachPixel) {
    // 300 x 240 converts through the shared tables, 30 x 20 pixel by pixel.
    for (const Size size : {Size{30, 20}, Size{300, 240}})
        for (PixelFormat f : {k24, k32}) {
            TestImage img(size.w, size.h, f, 3);
            img.FillRandom(5);
            std::vector<uint8_t> want = img.bytes;
            const int32_t p = img.PixelBytes();
            for (int32_t y = 0; y < size.h; ++y)
                for (int32_t x = 0; x < size.w; ++x) {
                    uint8_t* px = want.data() + img.Offset(x, y, p);
                    const color::Hsl v = color::RgbToHsl255(px[2], px[1], px[0]);
                    px[0] = static_cast<uint8_t>(frame::TruncInt32(v.h));
                    px[1] = static_cast<uint8_t>(frame::TruncInt32(v.s));
                    px[2] = static_cast<uint8_t>(frame::TruncInt32(v.l));
                }
            const std::vector<uint8_t> src = img.bytes;
            test::ForEachSimdTarget([&](const std::string& target) {
                img.bytes = src;
                ops.GetHSLMap(img.bitmap);
                EXPECT_TRUE(img.bytes == want)
                    << size.w << "x" << size.h << " bpp " << BitsPerPixel(f) << " " << target;
            });
        }
}

TEST(ColorExecution, TableInsideTheImageSeesTheMappedBytes) {
    // The red table is the image's own first row: rows mapped earlier change it.
    TestImage src(100, 700, k24, 0);
    src.FillRandom(17);
    const std::vector<uint8_t> other = Ramp(5, 3);
    std::vector<uint8_t> want;
    test::ForEachThreadCount([&](int32_t threads) {
        TestImage img(100, 700, k24, 0);
        img.bytes = src.bytes;
        ops.ApplayRgb3Lut(img.bitmap, img.bytes.data() + 150, other.data(), other.data());
        if (want.empty()) want = img.bytes;
        EXPECT_TRUE(img.bytes == want) << "threads " << threads;
    });
}

// Large images test colours through tables made for the call; every pixel
// is on its own, so each row taken as an image of its own (small: colour by
// colour) gives the same bytes. The white-balance reference is the first
// pixel of highest lightness among those with saturation below 10.
TEST(ColorExecution, LargeImagesMatchTheirRowsTakenAlone) {
    const int32_t w = 523, h = 509;  // above the size that switches to tables
    for (PixelFormat f : {k24, k32}) {
        TestImage src(w, h, f, 3), srcMask(w, h, f, 3);
        src.FillRandom(23);
        srcMask.FillRandom(24);
        // Some near-greys (the white-balance candidates) and reds.
        std::mt19937 gen(25);
        const int32_t p = src.PixelBytes();
        for (int32_t i = 0; i < 20000; ++i) {
            uint8_t* px = src.Px(static_cast<int32_t>(gen() % w), static_cast<int32_t>(gen() % h));
            const auto v = static_cast<uint8_t>(gen() % 256);
            px[0] = v;
            px[1] = static_cast<uint8_t>(v + gen() % 3);
            px[2] = i % 2 ? static_cast<uint8_t>(v + gen() % 5) : 250;
        }
        const auto rowImage = [&](TestImage& img, int32_t y) {
            return Bitmap(w, 1, img.stride, f, img.bytes.data() + img.Offset(0, y, 0));
        };
        test::ForEachThreadCount([&](int32_t threads) {
            TestImage whole(w, h, f, 3), rows(w, h, f, 3), wholeMask(w, h, f, 3), rowsMask(w, h, f, 3);
            whole.bytes = rows.bytes = src.bytes;
            wholeMask.bytes = rowsMask.bytes = srcMask.bytes;
            ops.ApplayRedEyeFilterPPP2_Mak(whole.bitmap, wholeMask.bitmap, 45, 20, 30, 40.0f);
            ops.ApplayRedEyeFilterPPP2(whole.bitmap, 45, 20, 30, 40.0f);
            for (int32_t y = 0; y < h; ++y) {
                Bitmap row = rowImage(rows, y), mrow = rowImage(rowsMask, y);
                ops.ApplayRedEyeFilterPPP2_Mak(row, mrow, 45, 20, 30, 40.0f);
                ops.ApplayRedEyeFilterPPP2(row, 45, 20, 30, 40.0f);
            }
            EXPECT_FALSE(whole.bytes == src.bytes);  // the band holds some pixels
            EXPECT_FALSE(wholeMask.bytes == srcMask.bytes);
            EXPECT_TRUE(whole.bytes == rows.bytes) << "threads " << threads;
            EXPECT_TRUE(wholeMask.bytes == rowsMask.bytes) << "threads " << threads;

            TestImage again(w, h, f, 3);
            again.bytes = src.bytes;
            float best = 0.0f;
            int32_t want = Color::FromArgb(static_cast<int32_t>(0xFFE1E1E1u)).ToArgb();
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const uint8_t* px = src.Px(x, y, p);
                    float hh, ss, ll;
                    ops.GetHSL(px[2], px[1], px[0], hh, ss, ll);
                    if (ll > best && ss < 10.0f) {
                        best = ll;
                        want = Color::FromArgb(255, px[2], px[1], px[0]).ToArgb();
                    }
                }
            EXPECT_EQ(ops.GetAutoWhiteBalancePointRef(again.bitmap, Color()), want) << threads;
        });
    }
}

}  // namespace
}  // namespace kivrel
