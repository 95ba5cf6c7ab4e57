// Fuzz target: displacement-map transforms and rendering.
#include "harness.h"

namespace {

using kivrel::ClassBitmapFunctions1;
using kivrel::fuzz::Call;
using kivrel::fuzz::Op;

// A map of exactly MatW x MatH elements per array. Sizes are mostly small,
// sometimes extreme; a size whose element count cannot be held comes with
// null arrays (which the transforms must ignore).
struct Map {
    // The arrays point into blocks owned by the Call through Floats, so they stay valid for the
    // whole operation call.
    float* xx = nullptr;
    float* yy = nullptr;
    int32_t w = 0, h = 0;
};
// The mode byte decides the content. Below 8, both arrays are null. A non-positive size gets
// zero-sized blocks. More than 65536 elements gets null. Otherwise each array gets w x h floats,
// which are rewritten to a near-identity grid when mode is below 160.
Map ReadMap(Call& c, int32_t w, int32_t h) {
    Map m;
    m.w = w;
    m.h = h;
    const uint8_t mode = c.U8();
    // Eight of the 256 mode values give null arrays even for small sizes.
    if (mode < 8) return m;  // null arrays
    // The product is widened so that sizes drawn from I32 cannot overflow.
    const int64_t n = static_cast<int64_t>(w) * h;
    if (w <= 0 || h <= 0) {
        // new float[0] still returns a distinct non-null pointer, so the callee gets real pointers
        // to blocks of no elements.
        m.xx = c.Floats(0);
        m.yy = c.Floats(0);
        return m;
    }
    // Extreme sizes still reach the transform, but with null arrays, so nothing is allocated.
    if (n > (1 << 16)) return m;
    m.xx = c.Floats(static_cast<size_t>(n));
    m.yy = c.Floats(static_cast<size_t>(n));
    if (mode < 160) {  // near the identity, with a few odd values
        for (int64_t i = 0; i < n; ++i) {
            // Element i holds its own column and row. For example, w = 3 and i = 5 give 2 and 1.
            // Mode bit 16 shifts x by +0.5 and bit 32 shifts y by -0.25.
            m.xx[i] = static_cast<float>(i % w) + (mode & 16 ? 0.5f : 0.0f);
            m.yy[i] = static_cast<float>(i / w) - (mode & 32 ? 0.25f : 0.0f);
        }
        // Four elements, chosen by U16 modulo n, are overwritten with drawn floats that may be
        // NaN, infinite or huge. An index may repeat.
        for (int k = 0; k < 4; ++k) {
            const size_t at = c.U16() % static_cast<size_t>(n);
            m.xx[at] = c.F32();
            m.yy[at] = c.F32();
        }
    }
    return m;
}
// Values below 200 give sizes 0 to 23. The rest draw any int32, including negatives and overflow
// extremes.
int32_t MapSize(Call& c) {
    const uint8_t s = c.U8();
    if (s < 200) return s % 24;
    return c.I32();
}
// The width is read before the height because they are separate declarators.
Map ReadMap(Call& c) {
    const int32_t w = MapSize(c), h = MapSize(c);
    return ReadMap(c, w, h);
}

const Op kOps[] = {
    {"Matrix_FillDefualtTransform", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         k.Matrix_FillDefualtTransform(m.xx, m.yy, m.w, m.h);
     }},
    {"Matrix_RenderToOutputBMP", 2, [](Call& c, ClassBitmapFunctions1& k) {
         // Only the role-1 output may change. The role-0 source is read.
         c.Writes(1);
         Map m;
         // This byte is consumed first. Below 200, the map matches the output image's size;
         // otherwise the map gets its own, possibly mismatched, size.
         if (c.U8() < 200) m = ReadMap(c, c.Img(1).width, c.Img(1).height);
         else m = ReadMap(c);
         // The final argument is the only one that consumes input, so the read order is fixed.
         const int32_t status = k.Matrix_RenderToOutputBMP(c.B(0), c.B(1), m.xx, m.yy, m.w, m.h, c.I32());
         // A negative status is treated as a refusal, so Check then requires every image to be
         // unchanged.
         if (status < 0) c.Refused();
     }},
    {"GetWaveValue", 0, [](Call& c, ClassBitmapFunctions1& k) {
         const int32_t mode = c.I32(), x = c.I32(), len = c.I32();
         const float cyc = c.F32(), amp = c.F32();
         // The result is ignored; this entry only exercises the call itself under the sanitizers.
         k.GetWaveValue(mode, x, len, cyc, amp);
     }},
    {"findmax", 0, [](Call& c, ClassBitmapFunctions1&) {
         const int32_t a = c.I32(), b = c.I32();
         // Must match std::max for every pair, including INT32_MIN and INT32_MAX.
         if (kivrel::findmax(a, b) != std::max(a, b)) kivrel::fuzz::Fail("findmax", "not the larger value");
     }},
    {"Matrix_AddSwirlTransform", 0, [](Call& c, ClassBitmapFunctions1& k) {
         // Zero-role entries still build an image pool, and because none is marked written, any
         // change to a pooled image is reported.
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float a = c.F32(), ox = c.F32(), oy = c.F32(), rf = c.F32();
         const int32_t rot = c.I32(), hq = c.I32();
         // The map's own size and the separate sw x sh size are drawn independently, so they may
         // disagree.
         k.Matrix_AddSwirlTransform(m.xx, m.yy, m.w, m.h, sw, sh, a, ox, oy, rf, rot, hq);
     }},
    {"Matrix_AddSwirlWAVETransform", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float a = c.F32(), ox = c.F32(), oy = c.F32(), rf = c.F32();
         const int32_t rot = c.I32(), tm = c.I32();
         const float wf = c.F32(), wa = c.F32();
         const int32_t hq = c.I32();
         // The parameters are read in their declaration order, not in argument order.
         k.Matrix_AddSwirlWAVETransform(m.xx, m.yy, m.w, m.h, sw, sh, a, ox, oy, rf, rot, tm, wf, wa, hq);
     }},
    {"Matrix_ShearXYTransform", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float rf = c.F32(), shx = c.F32(), shy = c.F32();
         const int32_t mx = c.I32();
         const float fx = c.F32(), ax = c.F32();
         const int32_t my = c.I32();
         const float fy = c.F32(), ay = c.F32();
         // The wave parameters for x and for y are read as separate groups.
         k.Matrix_ShearXYTransform(m.xx, m.yy, m.w, m.h, sw, sh, rf, shx, shy, mx, fx, ax, my, fy, ay);
     }},
    {"Matrix_WaveFlagTransform", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float rf = c.F32();
         const int32_t mx = c.I32();
         const float fx = c.F32(), ax = c.F32();
         const int32_t my = c.I32();
         const float fy = c.F32(), ay = c.F32();
         k.Matrix_WaveFlagTransform(m.xx, m.yy, m.w, m.h, sw, sh, rf, mx, fx, ax, my, fy, ay);
     }},
    {"Matrix_AddPerspectiveTransform", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float px = c.F32(), py = c.F32();
         k.Matrix_AddPerspectiveTransform(m.xx, m.yy, m.w, m.h, sw, sh, px, py);
     }},
    {"Matrix_TransformLens", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float lv = c.F32(), ox = c.F32(), oy = c.F32(), r = c.F32();
         const int32_t bg = c.I32();
         // The last int is read after the four floats.
         k.Matrix_TransformLens(m.xx, m.yy, m.w, m.h, sw, sh, lv, ox, oy, r, bg);
     }},
    {"Matrix_TransformPinch", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float lv = c.F32(), ox = c.F32(), oy = c.F32(), r = c.F32();
         k.Matrix_TransformPinch(m.xx, m.yy, m.w, m.h, sw, sh, lv, ox, oy, r);
     }},
    {"Matrix_TransformCelenderX", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float lv = c.F32(), ox = c.F32(), r = c.F32();
         k.Matrix_TransformCelenderX(m.xx, m.yy, m.w, m.h, sw, sh, lv, ox, r);
     }},
    {"Matrix_TransformCelenderY", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float lv = c.F32(), oy = c.F32(), r = c.F32();
         k.Matrix_TransformCelenderY(m.xx, m.yy, m.w, m.h, sw, sh, lv, oy, r);
     }},
    {"Matrix_TransformPolar", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         // Only the map and the two sizes are drawn.
         k.Matrix_TransformPolar(m.xx, m.yy, m.w, m.h, sw, sh);
     }},
    {"Matrix_TransformRandom", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float xl = c.F32(), yl = c.F32(), rf = c.F32();
         k.Matrix_TransformRandom(m.xx, m.yy, m.w, m.h, sw, sh, xl, yl, rf);
     }},
    {"Matrix_TransformOffset", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         const float xo = c.F32(), yo = c.F32(), rf = c.F32();
         k.Matrix_TransformOffset(m.xx, m.yy, m.w, m.h, sw, sh, xo, yo, rf);
     }},
    {"Matrix_TransformPROTOTYPE", 0, [](Call& c, ClassBitmapFunctions1& k) {
         Map m = ReadMap(c);
         const int32_t sw = c.I32(), sh = c.I32();
         // The single F32 is the only argument that consumes input, so the read order is fixed.
         k.Matrix_TransformPROTOTYPE(m.xx, m.yy, m.w, m.h, sw, sh, c.F32());
     }},
};

}  // namespace

// Defines the libFuzzer entry point for this table.
KIVREL_FUZZ_TARGET(kOps)
