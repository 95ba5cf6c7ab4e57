// Neighbourhood filters: box blur, edge detection and sharpening, convolution,
// median, minimum and maximum filters.
#include "registry.h"

namespace kivrel::tool {

namespace {

// These help strings are shared by every filter registration in this file.
const char* kImg = "image changed in place";
const char* kChannel = "channel 0..3: 0 blue, 1 green, 2 red, 3 alpha";

// The rectangle and window size every box-window filter takes.
OpBuilder Area(OpBuilder b, const char* size) {
    // The rectangle defaults to the whole image, from 0,0 to $W by $H. Each caller passes its own
    // default window size, and the window must be odd so that it has a centre pixel.
    return b.P("bmp", kImg)
        .P("xin", "left column of the rectangle", "0")
        .P("yin", "top row of the rectangle", "0")
        .P("wi", "rectangle width in pixels", "$W")
        .P("he", "rectangle height in pixels", "$H")
        .P("filter_size", "window size N, odd, 1..255 (3, 5, 7, ...)", size);
}

const char* kInvert = "1 inverts the whole image first (detects the opposite polarity)";

OpBuilder SrcDes(OpBuilder b) {
    // The destination defaults to a copy of the source, so the column the filter leaves alone
    // still shows source pixels. Every kernel, median and rank filter below shares this window and
    // role setup.
    return b.P("bmpSrc", "source picture, only read")
        .P("bmpDes", "destination, same size (its last column keeps what it held)",
           "copy:bmpSrc")
        .P("fw", "window width, 1..99", "5")
        .P("fh", "window height, 1..99", "5")
        .Out("bmpDes")
        .In("bmpSrc")
        .Fixed24();
}

}  // namespace

void RegisterFilter(Registry& r) {
    // Area6 takes the five rectangle and window numbers, Area7 adds one more int32_t (RGBChannel
    // or in_line_countor), and Area8 adds both. These aliases choose between overloads that share
    // a name.
    const std::string F = "Filters";
    using Area6 = int32_t(Bitmap&, int32_t, int32_t, int32_t, int32_t, int32_t);
    using Area7 = int32_t(Bitmap&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    using Area8 =
        int32_t(Bitmap&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

    // Both FastRegularBlurImage overloads default to a 9 x 9 window. The 7-argument form adds
    // RGBChannel, which defaults to 2, red.
    Area(r.Add(F, "FastRegularBlurImage", Overload<Area6>(&Ops::FastRegularBlurImage)),
         "9");
    Area(r.Add(F, "FastRegularBlurImage", Overload<Area7>(&Ops::FastRegularBlurImage)),
         "9")
        .P("RGBChannel", kChannel, "2");
    Area(r.Add(F, "FastRegularBlurImage_02042015", &Ops::FastRegularBlurImage_02042015),
         "9")
        .P("RGBChannel", kChannel, "0");
    Area(r.Add(F, "BlurImage", &Ops::BlurImage),
         "5");
    Area(r.Add(F, "FastEdgeDetectImage", Overload<Area7>(&Ops::FastEdgeDetectImage)),
         "3")
        .P("in_line_countor", kInvert, "0")
        .Gallery({})
        .Gallery({{"in_line_countor", "1"}});
    // In the 8-argument form, the parameters follow the C++ order: in_line_countor first, then
    // RGBChannel.
    Area(r.Add(F, "FastEdgeDetectImage", Overload<Area8>(&Ops::FastEdgeDetectImage)),
         "3")
        .P("in_line_countor", kInvert, "0")
        .P("RGBChannel", kChannel, "1");
    Area(r.Add(F, "FastEdgeDetectImage_02042015", &Ops::FastEdgeDetectImage_02042015),
         "3")
        .P("in_line_countor", kInvert, "1")
        .P("RGBChannel", kChannel, "1");
    Area(r.Add(F, "FastEdgeDetectImage_Horizontal", &Ops::FastEdgeDetectImage_Horizontal),
         "3")
        .P("in_line_countor", kInvert, "0");
    // The help describes SharpLevel as smaller meaning stronger, with 0 giving the bright-detail
    // map instead of a sharpened image.
    Area(r.Add(F, "FastSharpImage", &Ops::FastSharpImage),
         "3")
        .P("SharpLevel", "L: smaller is stronger; 0 gives the bright-detail map", "9");

    // The default gauss kernel is paired with a divisor of 256. The third card's sharpen kernel
    // sums to 5 − 4 = 1, so with k 1 a flat area keeps its value.
    SrcDes(r.Add(F, "AppalyFilter", &Ops::AppalyFilter))
        .P("pMatrix", "kernel of fw x fh weights, row by row", "gauss")
        .P("k", "divisor, not 0", "256")
        .P("bias", "offset added after the division", "0")
        .Gallery({})
        .Gallery({{"fw", "3"}, {"fh", "3"}, {"pMatrix", "emboss"}, {"k", "1"}, {"bias", "128"}})
        .Gallery({{"fw", "3"}, {"fh", "3"}, {"pMatrix", "0,-1,0,-1,5,-1,0,-1,0"}, {"k", "1"}});
    // Result names the function's return value "cells".
    SrcDes(r.Add(F, "AppalyMedianFilter", &Ops::AppalyMedianFilter))
        .Result("cells");
    SrcDes(r.Add(F, "AppalyMedianFilterWithTH", &Ops::AppalyMedianFilterWithTH))
        .P("LowTH", "how far below the pixel the median may lie", "40")
        .P("HighTH", "how far above the pixel the median may lie", "40")
        .Result("cells");
    // This weighted median uses the same kernel, divisor and bias parameters as AppalyFilter, but
    // with a box kernel and k 1 as defaults.
    SrcDes(r.Add(F, "AppalyMedianFilterWithWieght", &Ops::AppalyMedianFilterWithWieght))
        .P("pMatrix", "kernel of fw x fh weights, row by row", "box")
        .P("k", "divisor, not 0", "1")
        .P("bias", "offset added after the division", "0")
        .Result("cells");
    // All four rank filters share the signature (Bitmap&, Bitmap&, int16_t, int16_t), where the
    // two int16_t values are fw and fh. That lets one loop give each the SrcDes setup and a
    // "cells" result.
    const struct {
        const char* name;
        int32_t (FilterOperations::*fn)(Bitmap&, Bitmap&, int16_t, int16_t);
    } kRank[] = {
        {"AppalyMinimunFilterSlow", &Ops::AppalyMinimunFilterSlow},
        {"AppalyMaximunFilterSlow", &Ops::AppalyMaximunFilterSlow},
        {"AppalyMinimunFilter", &Ops::AppalyMinimunFilter},
        {"AppalyMaximunFilter", &Ops::AppalyMaximunFilter},
    };
    for (const auto& k : kRank) SrcDes(r.Add(F, k.name, k.fn)).Result("cells");
}

}  // namespace kivrel::tool
