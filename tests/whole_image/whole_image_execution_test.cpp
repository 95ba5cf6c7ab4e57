// The whole-image operations on random images at every thread count and
// vector target, against straightforward pixel-by-pixel versions: odd
// widths, padded rows, both pixel sizes, images of one band and of several.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::k32Rgb;
using test::TestImage;

// A single shared instance, called by every lambda in Ops() and in the area tests.
ClassBitmapFunctions1 ops;

struct Size {
    int32_t w, h;
};
// Small images stay in one band; 131 x 600 splits into bands at 2 threads and more.
constexpr Size kSizes[] = {{1, 5}, {7, 3}, {33, 17}, {101, 60}, {131, 600}};

// The green and blue terms are added before red; reordering the additions can move the double sum
// across a whole number and change the truncated grey.
double GreySum(const uint8_t* px) {
    return (static_cast<double>(px[1]) * 0.813 + static_cast<double>(px[0]) * 0.176) +
           static_cast<double>(px[2]) * 0.011;
}

// Pairs a whole-image call with a per-pixel rule that builds the expected bytes.
struct Op {
    const char* name;
    std::function<void(Bitmap&)> run;
    // The straightforward version over every pixel of a pixelSize-byte walk.
    std::function<void(uint8_t*)> pixel;
    // Only changes k32Rgb: when true the expected walk uses 4-byte pixels, otherwise 3-byte pixels
    // (see the pixel size chosen below).
    bool extended;  // 32-bit RGB walked as 4-byte pixels
};

// Built once, on the first call; the lambdas capture nothing and call the shared ops instance.
const std::vector<Op>& Ops() {
    static const std::vector<Op> ops_ = {
        {"negative", [](Bitmap& b) { ops.NegativeBitmap(b); },
         [](uint8_t* px) { for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(255 - px[k]); },
         true},
        {"negative channel 1", [](Bitmap& b) { ops.NegativeBitmap(b, 1); },
         [](uint8_t* px) { px[1] = static_cast<uint8_t>(255 - px[1]); }, true},
        {"clear", [](Bitmap& b) { ops.ClearBitmap(b); },
         [](uint8_t* px) { px[0] = px[1] = px[2] = 0; }, false},
        {"brightness +37", [](Bitmap& b) { ops.ApplyBrightness(b, 37); },
         [](uint8_t* px) { for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::min(255, px[k] + 37)); },
         false},
        {"brightness -300", [](Bitmap& b) { ops.ApplyBrightness(b, -300); },
         [](uint8_t* px) { px[0] = px[1] = px[2] = 0; }, false},
        {"brightness -5", [](Bitmap& b) { ops.ApplyBrightness(b, -5); },
         [](uint8_t* px) { for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::max(0, px[k] - 5)); },
         false},
        {"grey", [](Bitmap& b) { ops.GrayScale(b); },
         [](uint8_t* px) { px[0] = px[1] = px[2] = static_cast<uint8_t>(static_cast<int>(GreySum(px))); },
         false},
        {"grey inverted", [](Bitmap& b) { ops.GrayScaleInverted(b); },
         [](uint8_t* px) {
             // The sum lies in 0..255, so 255 minus it stays in range; for example, 164.69 gives
             // 90.31, truncated to 90.
             px[0] = px[1] = px[2] = static_cast<uint8_t>(static_cast<int>(255.0 - GreySum(px)));
         },
         false},
        {"red to blue", [](Bitmap& b) { ops.RGBtoBGR(b); }, [](uint8_t* px) { px[0] = px[2]; }, false},
        {"keep green", [](Bitmap& b) { ops.GetRGBChannel(b, 1); },
         [](uint8_t* px) { px[0] = px[2] = 0; }, false},
        {"blue to green and red", [](Bitmap& b) { ops.CopyBlueCHtoGreenAndRedCH(b); },
         [](uint8_t* px) { px[1] = px[2] = px[0]; }, false},
    };
    return ops_;
}

TEST(WholeImageExecution, PerPixelOperationsMatchTheStraightforwardVersion) {
    // Padded rows, and rows without padding (a band is then one run of bytes).
    for (const Op& op : Ops())
        for (const Size& size : kSizes)
            for (PixelFormat f : {k24, k32, k32Rgb})
            for (int32_t padding : {3, 0}) {
                TestImage src(size.w, size.h, f, padding);
                src.FillRandom(static_cast<uint32_t>(size.w * 31 + size.h));
                // The pixel size of the expected walk: 3 for k24, 4 for k32, and for k32Rgb 4 only
                // when the operation is marked extended.
                const int32_t p = f == k24 || (f == k32Rgb && !op.extended) ? 3 : 4;
                // Starting from a copy means padding and unwalked bytes are expected to stay as
                // they were.
                std::vector<uint8_t> want = src.bytes;
                for (int32_t y = 0; y < size.h; ++y)
                    for (int32_t x = 0; x < size.w; ++x)
                        op.pixel(want.data() + src.Offset(x, y, p));
                // Each execution gets a fresh copy of the source, so no run sees another's output.
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    TestImage img(size.w, size.h, f, padding);
                    img.bytes = src.bytes;
                    op.run(img.bitmap);
                    EXPECT_TRUE(img.bytes == want) << op.name << " " << size.w << "x" << size.h
                                                   << " bpp " << BitsPerPixel(f) << " padding "
                                                   << padding << " " << target << " threads "
                                                   << threads;
                });
            }
}

// These operations have no simple per-pixel rule here, so each thread count and target is compared
// with the first run instead.
TEST(WholeImageExecution, AreasThumbnailsAndPatternsMatchOneThread) {
    const std::vector<uint8_t> planes = [] {
        // Three planes of 131 x 500 entries each, with a fixed pattern, large enough for the
        // 131-wide thumbnail call.
        std::vector<uint8_t> v(3 * 131 * 500);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 131);
        return v;
    }();
    // Two areas reach outside the image with negative starts and oversized extents, and the second
    // thumbnail call uses planes far smaller than most images.
    const std::function<void(Bitmap&)> forms[] = {
        [](Bitmap& b) { ops.NegativeBitmap_Area(b, 3, -2, 90, 700); },
        [](Bitmap& b) { ops.NegativeBitmap_Area(b, -5, 11, 1000, 37); },
        [&](Bitmap& b) { ops.WriteArrayToThumbnail(b, planes.data(), 131, 500); },
        [&](Bitmap& b) { ops.WriteArrayToThumbnail(b, planes.data(), 7, 9); },
        [](Bitmap& b) { ops.TestGDIPlus1(b); },
    };
    for (const auto& form : forms)
        for (const Size& size : kSizes)
            for (PixelFormat f : {k24, k32}) {
                TestImage src(size.w, size.h, f, 3);
                src.FillRandom(static_cast<uint32_t>(size.h * 13 + size.w));
                std::vector<uint8_t> want;
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    TestImage img(size.w, size.h, f, 3);
                    img.bytes = src.bytes;
                    form(img.bitmap);
                    // The empty check is enough to spot the first run, since every image has
                    // bytes.
                    if (want.empty()) want = img.bytes;  // the first run: one thread
                    EXPECT_TRUE(img.bytes == want)
                        << size.w << "x" << size.h << " " << target << " threads " << threads;
                });
            }
}

}  // namespace
}  // namespace kivrel
