// Box blur: the horizontal pass reduces every row segment of N pixels to its
// mean, rounded half to even, and the vertical pass averages N of those row
// means down each column, rounded the same way, back into the image.

#include <kivrel/filter.h>

#include <cstddef>

#include "filter/box_blur_passes.h"
#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using filter::BoxArea;
using filter::Blur;
using filter::FloatSums;
using filter::IntSums;
using frame::ImageView;
using frame::SizeRule;

namespace {

template <int C, bool Even>
void RunShort(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area,
              const filter::ShortMean& mean) {
    switch (mean.post) {
    case 1: filter::ShortBlur<C, Even, 1>(img, p, ch0, area, mean); break;
    case 4: filter::ShortBlur<C, Even, 4>(img, p, ch0, area, mean); break;
    case 6: filter::ShortBlur<C, Even, 6>(img, p, ch0, area, mean); break;
    case 7: filter::ShortBlur<C, Even, 7>(img, p, ch0, area, mean); break;
    default: filter::ShortBlur<C, Even, 0>(img, p, ch0, area, mean); break;
    }
}

template <int C, bool Fresh>
void RunBlur(const ImageView& img, int32_t p, int32_t ch0, const BoxArea& area) {
    // Integer window sums are exact in any order, so sums taken afresh give
    // the bytes of running sums, whose cost does not grow with the window:
    // only single-precision sums (windows too wide for exact integers) are
    // taken afresh.
    if (Fresh && area.n > filter::kExactFloatWindow) {
        Blur<FloatSums, C, true>(img, p, ch0, area).Run();
        return;
    }
    {
        const filter::ShortMean mean(area.n);
        if (mean.ok) {
            // Three channels of 4-byte pixels run as four contiguous lanes.
            if (C == 3 && p == 4) {
                if (area.n % 2 == 0) RunShort<4, true>(img, p, ch0, area, mean);
                else RunShort<4, false>(img, p, ch0, area, mean);
            } else if (area.n % 2 == 0) {
                RunShort<C, true>(img, p, ch0, area, mean);
            } else {
                RunShort<C, false>(img, p, ch0, area, mean);
            }
            return;
        }
    }
    if (area.n <= filter::kExactFloatWindow)
        Blur<IntSums, C, false>(img, p, ch0, area).Run();
    else
        Blur<FloatSums, C, false>(img, p, ch0, area).Run();
}

// Locks the image, clips the rectangle and blurs C channels from `channel`
// (all three colour channels when C is 3).
template <int C, bool Fresh>
int32_t BlurCall(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                 int32_t filter_size, int32_t channel) {
    const frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return 0;
    const int32_t ch0 = C == 1 ? s.Channel(channel) : 0;
    const BoxArea area = filter::MakeBoxArea(s.img, xin, yin, wi, he, filter_size);
    if (!area.Empty()) RunBlur<C, Fresh>(s.img, s.p, ch0, area);
    return 0;
}

}  // namespace

int32_t FilterOperations::FastRegularBlurImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                               int32_t he, int32_t filter_size) {
    return BlurCall<3, false>(bmp, xin, yin, wi, he, filter_size, 0);
}

int32_t FilterOperations::FastRegularBlurImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                               int32_t he, int32_t filter_size,
                                               int32_t RGBChannel) {
    return BlurCall<1, false>(bmp, xin, yin, wi, he, filter_size, RGBChannel);
}

int32_t FilterOperations::FastRegularBlurImage_02042015(Bitmap& bmp, int32_t xin, int32_t yin,
                                                        int32_t wi, int32_t he,
                                                        int32_t filter_size, int32_t RGBChannel) {
    return BlurCall<1, false>(bmp, xin, yin, wi, he, filter_size, RGBChannel);
}

int32_t FilterOperations::BlurImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                                    int32_t filter_size) {
    return BlurCall<3, true>(bmp, xin, yin, wi, he, filter_size, 0);
}

}  // namespace kivrel
