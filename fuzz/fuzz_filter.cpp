// Fuzz target: neighbourhood filters.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Fuzzes the neighbourhood filters. The area filters read a rectangle and size through ReadArea,
// as five 32-bit values, and write bitmap 0. The window filters read bitmap 0 and write bitmap 1,
// using an fw x fh window given by two 16-bit values. The weighted ones get their weights from
// Kernel, which may shrink fw and fh first so the weights passed match the sizes passed. WINDOW
// builds the unweighted window entries.
struct Area {
    int32_t x, y, wi, he, size;
};
Area ReadArea(Call& c) {
    Area a;
    // The comma operator sequences the reads, so the five values are consumed in field order.
    a.x = c.I32(), a.y = c.I32(), a.wi = c.I32(), a.he = c.I32(), a.size = c.I32();
    return a;
}

// A kernel of exactly fw x fh weights (none for an empty window). Every
// weight is visited for every pixel, so the cost is the kernel's size times
// the image's: very large kernels are cut (in height, then width) to keep one call within
// about 2^17 cell visits (and the kernel in memory).
const float* Kernel(Call& c, int16_t& fw, int16_t& fh) {
    // A zero or negative side requests no floats and leaves fw and fh as they were read.
    if (fw <= 0 || fh <= 0) return c.Floats(0);
    // The pixel count is at least 1, so an empty image cannot divide by zero in the budget below.
    const int64_t pixels = std::max<int64_t>(1, int64_t{c.Img(0).width} * c.Img(0).height);
    // The cell budget is 2^17 divided by the pixel count, kept between 1 and 65536. Example: 23 x
    // 17 = 391 pixels gives 131072 / 391 = 335 cells.
    const int64_t cells = std::max<int64_t>(1, std::min<int64_t>(1 << 16, (int64_t{1} << 17) / pixels));
    // Width is cut first. With 335 cells, fw = 1000 becomes 335.
    if (fw > cells) fw = static_cast<int16_t>(cells);
    // Height is then cut to fit the remaining budget. Example: fw = 20 and fh = 30 make 600 > 335,
    // so fh becomes 335 / 20 = 16, giving 320 cells.
    if (int64_t{fw} * fh > cells) fh = static_cast<int16_t>(std::max<int64_t>(1, cells / fw));
    // Both sides are positive here, so the product is the exact weight count. The caller sees the
    // cut sizes through the references.
    return c.Floats(static_cast<size_t>(fw) * static_cast<size_t>(fh));
}

#define WINDOW(name)                                                           \
    {#name, 2, [](Call& c, ClassBitmapFunctions1& k) {                         \
         c.Writes(1);                                                          \
         const int16_t fw = c.I16(), fh = c.I16();                             \
         k.name(c.B(0), c.B(1), fw, fh);                                       \
     }}

const Op kOps[] = {
    {"FastRegularBlurImage", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.FastRegularBlurImage(c.B(0), a.x, a.y, a.wi, a.he, a.size);
     }},
    {"FastRegularBlurImage:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.FastRegularBlurImage(c.B(0), a.x, a.y, a.wi, a.he, a.size, c.I32());
     }},
    {"FastRegularBlurImage_02042015", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.FastRegularBlurImage_02042015(c.B(0), a.x, a.y, a.wi, a.he, a.size, c.I32());
     }},
    {"BlurImage", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.BlurImage(c.B(0), a.x, a.y, a.wi, a.he, a.size);
     }},
    {"FastEdgeDetectImage", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.FastEdgeDetectImage(c.B(0), a.x, a.y, a.wi, a.he, a.size, c.I32());
     }},
    {"FastEdgeDetectImage:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         const int32_t line = c.I32(), ch = c.I32();
         k.FastEdgeDetectImage(c.B(0), a.x, a.y, a.wi, a.he, a.size, line, ch);
     }},
    {"FastEdgeDetectImage_02042015", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         const int32_t line = c.I32(), ch = c.I32();
         k.FastEdgeDetectImage_02042015(c.B(0), a.x, a.y, a.wi, a.he, a.size, line, ch);
     }},
    {"FastEdgeDetectImage_Horizontal", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.FastEdgeDetectImage_Horizontal(c.B(0), a.x, a.y, a.wi, a.he, a.size, c.I32());
     }},
    {"FastSharpImage", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const Area a = ReadArea(c);
         k.FastSharpImage(c.B(0), a.x, a.y, a.wi, a.he, a.size, c.I32());
     }},
    {"AppalyFilter", 2, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(1);
         // fw and fh are not const because Kernel may shrink them. Kernel runs before the filter
         // call, so the call gets the cut sizes.
         int16_t fw = c.I16(), fh = c.I16();
         const float* m = Kernel(c, fw, fh);
         // The factor and bias are read after the kernel weights.
         const float kk = c.F32(), bias = c.F32();
         k.AppalyFilter(c.B(0), c.B(1), fw, fh, m, kk, bias);
     }},
    WINDOW(AppalyMedianFilter),
    {"AppalyMedianFilterWithTH", 2, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(1);
         const int16_t fw = c.I16(), fh = c.I16();
         // Both thresholds are read after the window sizes.
         const int32_t lo = c.I32(), hi = c.I32();
         k.AppalyMedianFilterWithTH(c.B(0), c.B(1), fw, fh, lo, hi);
     }},
    {"AppalyMedianFilterWithWieght", 2, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(1);
         int16_t fw = c.I16(), fh = c.I16();
         const float* m = Kernel(c, fw, fh);
         const float kk = c.F32(), bias = c.F32();
         k.AppalyMedianFilterWithWieght(c.B(0), c.B(1), fw, fh, m, kk, bias);
     }},
    WINDOW(AppalyMinimunFilterSlow),
    WINDOW(AppalyMaximunFilterSlow),
    WINDOW(AppalyMinimunFilter),
    WINDOW(AppalyMaximunFilter),
};

}  // namespace

// Registers the filter table as this binary's fuzz target.
KIVREL_FUZZ_TARGET(kOps)
