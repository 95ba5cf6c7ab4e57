// Neighbourhood filters: box blur, edge detection and sharpening, convolution
// with a caller kernel, median, minimum and maximum filters.
#pragma once

#include <kivrel/export.h>

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API FilterOperations {
public:
    // Box blur of the rectangle xin, yin, wi x he in place (blue, green, red):
    // row means rounded half to even, then the mean of those down each column.
    // Writes the interior inset filter_size / 2 + 1 from the left and top and
    // filter_size - (filter_size / 2 + 1) from the right and bottom. Running sums.
    int32_t FastRegularBlurImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                                 int32_t filter_size);
    // As above on the one byte at RGBChannel (clamped to the pixel).
    int32_t FastRegularBlurImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                                 int32_t filter_size, int32_t RGBChannel);
    // The earlier one-channel form; gives the same pixels.
    int32_t FastRegularBlurImage_02042015(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                          int32_t he, int32_t filter_size, int32_t RGBChannel);
    // The three-channel box blur summing every window afresh.
    int32_t BlurImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                      int32_t filter_size);

    // Edge map in place: clamp(window sum - N^2 x centre) on blue, green and
    // red, N = filter_size raised to 3. in_line_countor == 1 inverts the whole
    // image first, so that bright details light up instead of dark ones.
    int32_t FastEdgeDetectImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                                int32_t filter_size, int32_t in_line_countor);
    // As above on the byte at RGBChannel only, filter_size used unchanged.
    int32_t FastEdgeDetectImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                                int32_t filter_size, int32_t in_line_countor, int32_t RGBChannel);
    // The earlier one-channel form; gives the same pixels.
    int32_t FastEdgeDetectImage_02042015(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                         int32_t he, int32_t filter_size, int32_t in_line_countor,
                                         int32_t RGBChannel);
    // Pixel (u, t) becomes clamp(sum of the N-pixel run of row t + 1 centred on
    // u - N x its own value), over the interior moved one column left and one row up.
    int32_t FastEdgeDetectImage_Horizontal(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi,
                                           int32_t he, int32_t filter_size,
                                           int32_t in_line_countor);
    // Inverts the image, then pushes every interior pixel away from its window
    // mean: v = ((255 - Q) L - N^2 Q + S) / L (no division when L = 0), clamped.
    int32_t FastSharpImage(Bitmap& bmp, int32_t xin, int32_t yin, int32_t wi, int32_t he,
                           int32_t filter_size, int32_t SharpLevel);

    // Convolution of a 24-bit image with the fw x fh kernel pMatrix (row by
    // row) into bmpDes, truncating after every term; then / k, + bias, clamp.
    // Cells outside the image take the filtered pixel; the last column is not
    // written. Returns 1.
    int32_t AppalyFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                         const float* pMatrix, float k, float bias);

    // Median-type rank filter over an fw x fh window of a 24-bit image into
    // bmpDes: the value at index n / 2 + 1 of the ascending order, per channel.
    // The last column is not written. Returns n = fw x fh.
    int32_t AppalyMedianFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh);
    // As above, writing the ranked value m only where c - LowTH < m < c + HighTH
    // (c the pixel's own value), c otherwise; the last row is not written either.
    int32_t AppalyMedianFilterWithTH(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                                     int32_t LowTH, int32_t HighTH);
    // Ranks the samples times the kernel weights, then divides the picked value
    // by k and adds bias in 16-bit integers, clamped. Returns n.
    int32_t AppalyMedianFilterWithWieght(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                                         const float* pMatrix, float k, float bias);

    // Minimum (erosion) and maximum (dilation) over an fw x fh window of a
    // 24-bit image into bmpDes. The Slow forms leave the last column alone,
    // the plain forms write it too. Each returns n = fw x fh.
    int32_t AppalyMinimunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh);
    int32_t AppalyMaximunFilterSlow(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh);
    int32_t AppalyMinimunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh);
    int32_t AppalyMaximunFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh);
};

}  // namespace kivrel
