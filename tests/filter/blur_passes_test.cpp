// The single-precision sums serve windows wider than 65793 pixels, which
// only images of many gigabytes reach; here they run on small windows, where
// they must give the same bytes as the integer sums.
#include <gtest/gtest.h>

#include <vector>

#include "filter/box_blur_passes.h"
#include "filter/reference.h"
#include "frame/frame.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::TestImage;

template <class Sums, int C, bool Fresh>
std::vector<uint8_t> BlurWith(const TestImage& base, int32_t n, int32_t ch0) {
    TestImage img(base.width, base.height, base.format, 2);
    img.bytes = base.bytes;
    {
        frame::LockSet locks;
        const frame::ImageView& view = locks.Lock(img.bitmap);
        const filter::BoxArea area = filter::MakeBoxArea(view, 1, 0, 12, 9, n);
        filter::Blur<Sums, C, Fresh>(view, img.PixelBytes(), ch0, area).Run();
    }
    return img.bytes;
}

TEST(BlurPasses, SinglePrecisionSumsMatchIntegerSums) {
    for (PixelFormat f : {test::k24, test::k32}) {
        for (int32_t n : {1, 2, 3, 4, 6}) {
            TestImage base(14, 10, f, 2), want(14, 10, f, 2);
            base.FillRandom(static_cast<uint32_t>(n));
            want.bytes = base.bytes;
            test::ref::Blur(want, base.PixelBytes(), {0, 1, 2}, 1, 0, 12, 9, n);
            EXPECT_EQ((BlurWith<filter::FloatSums, 3, false>(base, n, 0)), want.bytes) << n;
            EXPECT_EQ((BlurWith<filter::FloatSums, 3, true>(base, n, 0)), want.bytes) << n;
            EXPECT_EQ((BlurWith<filter::IntSums, 3, true>(base, n, 0)), want.bytes) << n;
            want.bytes = base.bytes;
            test::ref::Blur(want, base.PixelBytes(), {2}, 1, 0, 12, 9, n);
            EXPECT_EQ((BlurWith<filter::FloatSums, 1, false>(base, n, 2)), want.bytes) << n;
        }
    }
}

TEST(BlurPasses, IntegerMeansRoundLikeSinglePrecisionMeansUpToTheWidestWindow) {
    // Sums next to every multiple and half multiple of N, where the rounding
    // (and its ties) decides, for windows up to the largest served by integers.
    for (int32_t n : {1, 2, 3, 255, 256, 4097, 32768, 46341, 65535, 65792,
                      filter::kExactFloatWindow}) {
        const filter::IntSums exact(n);
        const filter::FloatSums single(n);
        for (int32_t k = 0; k <= 255; ++k)
            for (int32_t base : {k * n, k * n + n / 2})
                for (int32_t d = -1; d <= 1; ++d) {
                    const int32_t s = base + d;
                    if (s < 0 || s > 255 * n) continue;
                    ASSERT_EQ(exact.Mean(s), single.Mean(static_cast<float>(s)))
                        << "n " << n << " sum " << s;
                }
    }
}

}  // namespace
}  // namespace kivrel
