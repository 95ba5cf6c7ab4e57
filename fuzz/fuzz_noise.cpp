// Fuzz target: noise generators.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Overloads of one operation share a base name and are told apart in reports by the ":2" and ":3"
// suffixes.
const Op kOps[] = {
    {"GenerateBinaryNoise", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GenerateBinaryNoise(c.B(0), c.I32()); }},
    {"GenerateBinaryNoise:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // The channel and level are read into locals first so their order in the input is fixed.
         const int32_t ch = c.I32(), level = c.I32();
         k.GenerateBinaryNoise(c.B(0), ch, level);
     }},
    {"GenerateUniformNoise", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GenerateUniformNoise(c.B(0), c.I32()); }},
    {"GenerateUniformNoise:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t ch = c.I32(), level = c.I32();
         k.GenerateUniformNoise(c.B(0), ch, level);
     }},
    {"GenerateEffectsMaskNoise", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GenerateEffectsMaskNoise(c.B(0), c.F32()); }},
    {"GenerateEffectsMaskNoise:2", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t ch = c.I32();
         // The channel is read first, and the F32 is the only argument in the call that consumes
         // input, so the order is fixed.
         k.GenerateEffectsMaskNoise(c.B(0), ch, c.F32());
     }},
    {"GenerateEffectsMaskNoise:3", 2, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t ch = c.I32();
         const float level = c.F32();
         // The range ends are read after the level, in the declared order.
         const int32_t lo = c.I32(), hi = c.I32();
         // A mask smaller than the image or of another pixel size is refused.
         auto size = [](kivrel::PixelFormat f) { return f == kivrel::PixelFormat::Format32bppArgb ? 4 : 3; };
         // For example, a 5x4 image with a 4x4 mask is refused, so the call must leave every byte
         // unchanged.
         if (c.Img(1).width < c.Img(0).width || c.Img(1).height < c.Img(0).height ||
             size(c.Img(1).format) != size(c.Img(0).format))
             c.Refused();
         // Role 0 is written and the role-1 mask is only read, unless both roles are the same
         // image.
         k.GenerateEffectsMaskNoise(c.B(0), ch, level, c.B(1), lo, hi);
     }},
};

}  // namespace

KIVREL_FUZZ_TARGET(kOps)
