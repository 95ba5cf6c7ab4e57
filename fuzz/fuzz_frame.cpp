// Fuzz target: whole-image operations.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// Each entry gives the name the failure report uses, the number of image roles the call draws, and
// the call itself. RunOne picks the entry with the first input byte modulo the entry count.
// Writes(0) lets only the role-0 image change, and Check then requires every other pooled image to
// be byte-for-byte unchanged.
const Op kOps[] = {
    {"NegativeBitmap", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.NegativeBitmap(c.B(0)); }},
    {"NegativeBitmap:2", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.NegativeBitmap(c.B(0), c.I32()); }},
    {"NegativeBitmapSlow", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.NegativeBitmapSlow(c.B(0)); }},
    {"NegativeBitmap_Area", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // Reading the four values into separate locals fixes the order in which they are taken
         // from the input. Passed directly as call arguments, their evaluation order would be
         // unspecified, so the same input could map to different arguments.
         const int32_t x = c.I32(), y = c.I32(), wi = c.I32(), he = c.I32();
         k.NegativeBitmap_Area(c.B(0), x, y, wi, he);
     }},
    {"NegativeBitmapSlow_Area", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         const int32_t x = c.I32(), y = c.I32(), wi = c.I32(), he = c.I32();
         k.NegativeBitmapSlow_Area(c.B(0), x, y, wi, he);
     }},
    {"GrayScale", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GrayScale(c.B(0)); }},
    {"GrayScaleInverted", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GrayScaleInverted(c.B(0)); }},
    {"RGBtoBGR", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.RGBtoBGR(c.B(0)); }},
    {"GetRGBChannel", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.GetRGBChannel(c.B(0), c.I32()); }},
    {"ClearBitmap", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ClearBitmap(c.B(0)); }},
    {"CopyBlueCHtoGreenAndRedCH", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.CopyBlueCHtoGreenAndRedCH(c.B(0)); }},
    {"ApplyBrightness", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); k.ApplyBrightness(c.B(0), c.I32()); }},
    {"WriteArrayToThumbnail", 1, [](Call& c, ClassBitmapFunctions1& k) {
         c.Writes(0);
         // These are not const because the fallback branch below replaces them with the image's
         // own size.
         int32_t wi = c.I32(), he = c.I32();
         // The buffer holds exactly three planes of wi x he bytes when that is
         // small; larger sizes come with a buffer of the image's own planes.
         const int64_t n = static_cast<int64_t>(wi) * he;
         const uint8_t* buf = nullptr;
         // For example, wi = 4 and he = 3 give n = 12 and a 36-byte buffer. Otherwise an odd byte
         // takes the image's own size, and an empty image then gets Bytes(0), which is null.
         if (wi > 0 && he > 0 && n <= 1 << 16) buf = c.Bytes(static_cast<size_t>(3 * n));
         else if (c.U8() & 1) { wi = c.Img(0).width; he = c.Img(0).height; buf = c.Bytes(static_cast<size_t>(3) * wi * he); }
         // With Refused set, Check fails if any byte of any pooled image differs after the call.
         if (buf == nullptr) c.Refused();  // no buffer: nothing changes
         k.WriteArrayToThumbnail(c.B(0), buf, wi, he);
     }},
    {"TestGDIPlus1", 1, [](Call& c, ClassBitmapFunctions1& k) { c.Writes(0); c.RawBlock(); k.TestGDIPlus1(c.B(0)); }},
    {"sum", 0, [](Call& c, ClassBitmapFunctions1& k) {
         // The expected value is computed in unsigned arithmetic, so overflow wraps without
         // undefined behaviour. For example, INT32_MAX + 1 is expected to give INT32_MIN.
         const int32_t a = c.I32(), b = c.I32();
         if (k.sum(a, b) != static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b))) kivrel::fuzz::Fail("sum", "wrong sum");
         // Both classes must agree on every pair of operands, including those that wrap.
         if (kivrel::ClassTarrowFunctions1().sum(a, b) != k.sum(a, b)) kivrel::fuzz::Fail("sum", "sums differ");
     }},
};

}  // namespace

// Expands to the libFuzzer entry point, which hands every input to RunOne with this table.
KIVREL_FUZZ_TARGET(kOps)
