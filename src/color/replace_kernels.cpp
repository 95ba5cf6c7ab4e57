// Row kernels of colour replacement, the red-eye band and the white-balance
// reference in vector lanes, compiled once per vector target and chosen at
// run time, beside their plain versions.

#include "color/replace_kernels.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "color/hsl.h"
#include "color/hsl_tables.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this same file again once per enabled vector target. The HWY_ONCE
// sections below therefore compile only on the last pass, and the HWY_NAMESPACE sections compile
// on each pass.
#define HWY_TARGET_INCLUDE "color/replace_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "color/quotient-inl.h"
#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::color {

namespace {
// Images with at least this many pixels take the table path in replace.cpp. That is 1 << 18 =
// 262144 pixels, so a 512 x 512 image is the smallest square that qualifies.
constexpr int64_t kDefaultTablePixels = int64_t{1} << 18;
std::atomic<int64_t> tablePixels{kDefaultTablePixels};
}  // namespace

// A negative count restores the default, so a test can undo its own setting. Relaxed order is
// enough because only this one number is shared and no other data is published with it.
void SetTablePixelsForTests(int64_t pixels) {
    tablePixels.store(pixels < 0 ? kDefaultTablePixels : pixels, std::memory_order_relaxed);
}
int64_t TablePixels() { return tablePixels.load(std::memory_order_relaxed); }

namespace {

double D(float v) { return static_cast<double>(v); }
double D(int32_t v) { return static_cast<double>(v); }
// An int converted to single precision first, as a double operand.
double F(int32_t v) { return static_cast<double>(static_cast<float>(v)); }
using frame::Narrow;
using frame::TruncInt32;

// Puts blue in bits 0-7, green in bits 8-15 and red in bits 16-23, each as given by LowByte.
// Unpack in replace.cpp writes these bytes back to pixel bytes 0, 1 and 2.
uint32_t Pack(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint32_t>(frame::LowByte(b)) |
           (static_cast<uint32_t>(frame::LowByte(g)) << 8) |
           (static_cast<uint32_t>(frame::LowByte(r)) << 16);
}

// Clamps a percentage to 0..100 before the levels are taken, so shifts that overshoot saturate
// instead of giving levels outside a byte.
float ClampPercent(float v) { return v > 100.0f ? 100.0f : (v < 0.0f ? 0.0f : v); }

// The hexagon's top and bottom levels for saturation s and value v (percent).
struct Levels {
    int32_t top, bottom;
};
// Returns the largest and smallest channel of the new colour. For s = 50 and v = 100: top =
// trunc(255.0) = 255, and bottom = trunc(50 * 255 / 100) = 127.
Levels HexagonLevels(float s, float v) {
    const int32_t top = TruncInt32(D(v) * 255.0 / 100.0);
    return {top, TruncInt32((100.0 - D(s)) * D(top) / 100.0)};
}
// Returns the change per degree of the rising or falling channel, narrowed to float so the lane
// code can keep the same value. For span 128, the step is 128 / 60, about 2.133.
float RampStep(int32_t span) { return Narrow(F(span) / 60.0); }

// The levels for a colour of the given max and max - min after the shifts
// of saturation and value.
template <bool Absolute>
Levels ShiftedLevels(int32_t mx, int32_t d, const AnuSetup& k) {
    // mx == 0 is pure black. It is given saturation 100 instead of dividing by zero.
    const float V = Narrow(F(mx) / 255.0 * 100.0);
    const float S = mx == 0 ? 100.0f : Narrow(F(d) / F(mx) * 100.0);
    float s, v;
    if constexpr (Absolute) {
        // An absolute shift adds the raw amount in percent. For example, psat 20 turns S = 50 into
        // 70.
        s = Narrow(k.satShift + D(S));
        v = Narrow(k.valShift + D(V));
    } else {
        // A relative shift scales by the fraction. For example, satShift 0.2 turns S = 50 into 0.2
        // * 50 + 50 = 60.
        s = Narrow(k.satShift * D(S) + D(S));
        v = Narrow(k.valShift * D(V) + D(V));
    }
    return HexagonLevels(ClampPercent(s), ClampPercent(v));
}

// The colour on the hexagon for hue h (0..359 after the wrap). Returns false
// when h matches no sector.
bool HexagonToRgb(int32_t h, const Levels& lv, int32_t& r, int32_t& g, int32_t& b) {
    // 360 is folded to 0 before the range test, so a hue of exactly 360 still lands in sector 0.
    if (h == 360) h = 0;
    const int32_t top = lv.top, bottom = lv.bottom;
    const float step = RampStep(top - bottom);
    // ramp(t) is bottom + t * step, truncated. With bottom 127 and step 128 / 60, hue 30 in sector
    // 0 gives green = trunc(64 + 127) = 191.
    const auto ramp = [&](int32_t t) { return TruncInt32(Narrow(F(t) * D(step) + D(bottom))); };
    // If the hue is outside 0..359, the function returns before writing r, g and b, so the
    // caller's values remain.
    if (h < 0 || h >= 360) return false;
    switch (h / 60) {
        case 0: r = top; g = ramp(h); b = bottom; break;
        case 1: r = ramp(120 - h); g = top; b = bottom; break;
        case 2: r = bottom; g = top; b = ramp(h - 120); break;
        case 3: r = bottom; g = ramp(240 - h); b = top; break;
        case 4: r = ramp(h - 240); g = bottom; b = top; break;
        default: r = top; g = bottom; b = ramp(360 - h); break;
    }
    return true;
}

// The hue in degrees of a colour whose maximum is in the given channel (the
// first equal to it of red 0, green 1, blue 2), from the difference of the
// other two channels in hexagon order and max - min (above 0).
float HexagonHue(int32_t channel, int32_t num, int32_t d) {
    // num / d lies in -1..1, so sector 0 spans -60..60 degrees, and the +2 and +4 offsets move
    // green and blue to 120 and 240.
    float h;
    if (channel == 0)
        h = Narrow(F(num) / F(d));
    else if (channel == 1)
        h = Narrow(F(num) / F(d) + 2.0);
    else
        h = Narrow(F(num) / F(d) + 4.0);
    float H = Narrow(D(h) * 60.0);
    // Negative hues come only from the red sector and are wrapped once. For example, num -50 and d
    // 100 give -0.5 * 60 = -30, which wraps to 330.
    if (H < 0.0f) H = Narrow(D(H) + 360.0);
    return H;
}

// Absolute is a template argument, so AnuColor's single branch selects a body with no per-pixel
// test of the shift mode.
template <bool Absolute>
uint32_t AnuColorOf(const uint8_t* px, const AnuSetup& k) {
    // Pixel bytes are stored blue, green, red, so byte 2 is red.
    const int32_t R = px[2], G = px[1], B = px[0];
    const int32_t mx = R > G ? (R > B ? R : B) : (G > B ? G : B);
    const int32_t mn = R < G ? (R < B ? R : B) : (G < B ? G : B);
    const int32_t d = mx - mn;
    float H = 0.0f;  // a grey, chosen by the colour test only, counts as hue 0
    bool chosen = false;
    if (d > 0) {
        if (R == mx)
            H = HexagonHue(0, G - B, d);
        else if (G == mx)
            H = HexagonHue(1, B - R, d);
        else
            H = HexagonHue(2, R - G, d);
        // The hue band is strict at both ends. With bandLo 10 and bandHi 30, hues 10 and 30
        // themselves are not chosen.
        chosen = k.bandLo < H && H < k.bandHi;
    }
    // The second test is a window around the reference colour. It also applies to greys, which the
    // hue test never takes.
    if (!chosen)
        chosen = k.rLo < R && R < k.rHi && k.gLo < G && G < k.gHi && k.bLo < B && B < k.bHi;
    // An unchosen pixel is packed back unchanged, so WalkByColor rewrites the same bytes.
    if (!chosen) return Pack(R, G, B);

    float f = 1.0f;
    if (k.soft) {
        // Inside the inner distance the full change applies (f = 1). Beyond it, f falls linearly
        // across edgeW. For ptol 20 and pedge 50, edgeW = 10 and inner = 10, so a hue 15 from the
        // centre gives f = |(10 - 5) / 10| = 0.5.
        const float dist = std::fabs(Narrow(D(H) - D(k.centre)));
        if (!(dist < k.inner))
            f = std::fabs(
                Narrow((D(k.edgeW) - std::fabs(D(Narrow(D(dist) - D(k.inner))))) / D(k.edgeW)));
    }
    int32_t hue;
    if constexpr (Absolute)
        hue = TruncInt32(F(k.phue) + D(H));
    else
        hue = TruncInt32(k.hueFactor * D(H) + D(H));
    // The hue is wrapped only once in each direction. A hue still above 360 or below 0 after that
    // matches no sector in HexagonToRgb.
    if (hue > 360) hue -= 360;
    if (hue < 0) hue += 360;
    int32_t nr = R, ng = G, nb = B;  // a hue matching no sector keeps the colour
    HexagonToRgb(hue, ShiftedLevels<Absolute>(mx, d, k), nr, ng, nb);

    // The result blends the old colour, weighted by g = 1 - f (narrowed to float), with the new
    // colour weighted by f, and truncates each channel.
    const double g = Narrow(1.0 - D(f));
    const double w = f;
    return Pack(TruncInt32(D(R) * g + D(nr) * w), TruncInt32(D(G) * g + D(ng) * w),
                TruncInt32(D(B) * g + D(nb) * w));
}

}  // namespace

uint32_t AnuColor(const uint8_t* px, const AnuSetup& k) {
    return k.absolute ? AnuColorOf<true>(px, k) : AnuColorOf<false>(px, k);
}

// Holds one float per (channel, a, b), 3 * 65536 entries, built once on first use; a
// function-local static is initialised only once even across threads. Here a and b are the maximum
// minus each of the other two channels in hexagon order, so max(a, b) is max - min and b - a is
// the difference HexagonHue expects.
const float* AnuHueTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(size_t{3} << 16);
        for (int32_t channel = 0; channel < 3; ++channel)
            for (int32_t a = 0; a < 256; ++a)
                for (int32_t b = 0; b < 256; ++b) {
                    // Worked example: for R 200, G 150 and B 100, the lanes look up slot (0, 50,
                    // 100). That gives d = 100 and num = 50, so the hue is 0.5 * 60 = 30, as in
                    // AnuColorOf.
                    const int32_t d = a > b ? a : b;
                    // Entries with d == 0 are greys and hold 0. The lane code excludes greys from
                    // the hue test itself.
                    t[static_cast<size_t>(channel << 16 | a << 8 | b)] =
                        d > 0 ? HexagonHue(channel, b - a, d) : 0.0f;
                }
        return t;
    }();
    return table.data();
}

// Only entries with mn <= mx are filled. The others stay 0, and no pixel looks them up because a
// pixel's minimum never exceeds its maximum.
AnuTables::AnuTables(const AnuSetup& k) : levels(size_t{1} << 16) {
    for (int32_t mx = 0; mx < 256; ++mx)
        for (int32_t mn = 0; mn <= mx; ++mn) {
            const Levels lv = k.absolute ? ShiftedLevels<true>(mx, mx - mn, k)
                                         : ShiftedLevels<false>(mx, mx - mn, k);
            // The float step is stored by its bits, so the lanes recover exactly the value that
            // RampStep gives the plain code.
            const uint32_t step = std::bit_cast<uint32_t>(RampStep(lv.top - lv.bottom));
            // The entry holds top in bits 0-7 and bottom in bits 8-15; bottom never exceeds top,
            // which is at most 255. The step's float bits are in bits 32-63.
            levels[static_cast<size_t>(mx << 8 | mn)] =
                static_cast<uint32_t>(lv.top | lv.bottom << 8) | uint64_t{step} << 32;
        }
}

// Returns the largest WhiteBalanceKey in the row. It is 0 for an empty row and when no pixel has a
// key above 0.
int32_t WhiteBalanceRowKeyPlain(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    int32_t best = 0;
    for (int32_t i = 0; i < pixels; ++i) {
        const uint8_t* px = row + static_cast<std::ptrdiff_t>(i) * pixelSize;
        const int32_t key = WhiteBalanceKey(px[2], px[1], px[0]);
        best = key > best ? key : best;
    }
    return best;
}

// Keeps the first pixel in row order that has the highest lightness among pixels with saturation
// below 10, because the test is strictly greater. Since best starts at 0, a pixel with lightness 0
// is never taken and leaves the opaque 225 grey.
uint32_t WhiteBalancePlain(const uint8_t* data, int32_t width, int32_t height,
                           std::ptrdiff_t stride, int32_t pixelSize) {
    float best = 0.0f;
    uint32_t reference = 0xFFE1E1E1u;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* px = data + y * stride + static_cast<std::ptrdiff_t>(x) * pixelSize;
            const Hsl v = RgbToHsl(px[2], px[1], px[0]);
            // Only a strictly lighter pixel replaces the current best, so among equals the
            // earliest pixel wins.
            if (v.l > best && v.s < 10.0f) {
                best = v.l;
                reference = 0xFF000000u | (static_cast<uint32_t>(px[2]) << 16) |
                            (static_cast<uint32_t>(px[1]) << 8) | px[0];
            }
        }
    return reference;
}

// Stores the indices of matching pixels in ascending order, relative to row. found must hold room
// for pixels entries.
int32_t RedEyeBandRowPlain(const uint8_t* row, int32_t pixels, int32_t pixelSize,
                           const RedEyeScreen& s, const uint32_t* hueBits,
                           const uint32_t* rangeBits, int32_t* found) {
    int32_t n = 0;
    for (int32_t i = 0; i < pixels; ++i) {
        const uint8_t* px = row + static_cast<std::ptrdiff_t>(i) * pixelSize;
        const int32_t r = px[2], g = px[1], b = px[0];
        // The && stops at the first failing test, so the two bit lookups are made only for pixels
        // that pass the screen.
        if (Screened(r, g, b, s) && SlotBit(hueBits, HueSlot(r, g, b)) &&
            SlotBit(rangeBits, RangeSlot(r, g, b)))
            found[n++] = i;
    }
    return n;
}

}  // namespace kivrel::color
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::color::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Returns the row's best key for this lane test: sum + 1 when the HSL saturation is below 10,
// otherwise 0. The + 1 keeps a black low-saturation pixel above the 0 that means none.
template <int32_t P>
int32_t WhiteBalanceLanes(const uint8_t* HWY_RESTRICT row, int32_t pixels, int32_t& done) {
    const hn::ScalableTag<uint16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d16));
    const auto one = hn::Set(d16, 1), ten = hn::Set(d16, 10);
    // max + min is at most 510 and 10 * (max - min) at most 2550, so the arithmetic fits in 16-bit
    // lanes.
    const auto half = hn::Set(d16, 255), full = hn::Set(d16, 510);
    auto best = hn::Zero(d16);
    int32_t i = 0;
    for (; i + lanes <= pixels; i += lanes) {
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b8, g8, r8, a8;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b8, g8, r8);
        else
            hn::LoadInterleaved4(d8, p, b8, g8, r8, a8);
        const auto r = hn::PromoteTo(d16, r8), g = hn::PromoteTo(d16, g8),
                   b = hn::PromoteTo(d16, b8);
        const auto mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
        const auto d = hn::Sub(mx, mn), sum = hn::Add(mx, mn);
        // Saturation is d / sum below half lightness and d / (510 - sum) from it on. So s < 10%
        // becomes 10 * d < den. For example, 200, 195, 190 gives d 10, sum 390 and den 120; since
        // 100 < 120, its key is 391.
        const auto den = hn::IfThenElse(hn::Lt(sum, half), sum, hn::Sub(full, sum));
        // Greys are taken directly. This also covers sum 0 and 510, where den is 0 and the ratio
        // test would fail.
        const auto candidate = hn::Or(hn::Lt(hn::Mul(d, ten), den), hn::Eq(d, hn::Zero(d16)));
        best = hn::Max(best, hn::IfThenElseZero(candidate, hn::Add(sum, one)));
    }
    // Pixels from done on are left for the caller to handle one at a time.
    done = i;
    return static_cast<int32_t>(hn::GetLane(hn::MaxOfLanes(d16, best)));
}

int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    int32_t done = 0, best = 0;
    if (pixelSize == 3)
        best = WhiteBalanceLanes<3>(row, pixels, done);
    else if (pixelSize == 4)
        best = WhiteBalanceLanes<4>(row, pixels, done);
    // The tail, and any pixel size other than 3 or 4 (then done is 0), go through the plain loop.
    // The larger of the two maxima is the row key.
    const int32_t rest = WhiteBalanceRowKeyPlain(
        row + static_cast<std::ptrdiff_t>(done) * pixelSize, pixels - done, pixelSize);
    return rest > best ? rest : best;
}

#if HWY_TARGET != HWY_SCALAR
// Tests a full byte vector of pixels against the screen bounds first. Only blocks with a screened
// pixel are widened to 32-bit lanes for the slot and bit-table lookups.
template <int32_t P>
int32_t BandLanes(const uint8_t* HWY_RESTRICT row, int32_t pixels, const RedEyeScreen& s,
                  const uint32_t* HWY_RESTRICT hueBits, const uint32_t* HWY_RESTRICT rangeBits,
                  int32_t* HWY_RESTRICT found, int32_t& done) {
    const hn::ScalableTag<uint8_t> d8;
    const hn::ScalableTag<int32_t> di;  // a quarter of the pixels at a time
    const hn::Rebind<uint8_t, decltype(di)> dq;
    const auto lanes = static_cast<int32_t>(hn::Lanes(d8));
    const auto quarter = static_cast<int32_t>(hn::Lanes(di));
    const auto byte = [&](int32_t v) { return hn::Set(d8, static_cast<uint8_t>(v)); };
    const auto mxLo = byte(s.mxLo), mxHi = byte(s.mxHi), mnLo = byte(s.mnLo), mnHi = byte(s.mnHi),
               dLo = byte(s.dLo), avgLo = byte(s.avgLo), avgHi = byte(s.avgHi);
    // When every band hue has red as its strict maximum, the mask is all false, so the test below
    // requires r > g and r > b. Otherwise the mask is all true and lets every pixel pass.
    const auto redMax = s.redMax ? hn::FirstN(d8, 0) : hn::FirstN(d8, static_cast<size_t>(lanes));
    const auto low8 = hn::Set(di, 255), low5 = hn::Set(di, 31);
    // Returns bit slot % 32 of 32-bit word slot / 32, matching the packing in BandTables.
    const auto bit = [&](const uint32_t* bits, hn::Vec<decltype(di)> slot) {
        const auto word = hn::GatherIndex(di, reinterpret_cast<const int32_t*>(bits),
                                          hn::ShiftRight<5>(slot));
        return hn::And(hn::Shr(word, hn::And(slot, low5)), hn::Set(di, 1));
    };
    HWY_ALIGN uint8_t planes[4][HWY_MAX_BYTES];  // blue, green, red, screen
    // Room for one mask bit per lane of a quarter block (lane k is bit k % 8 of byte k / 8), with
    // spare bytes.
    uint8_t bits[(HWY_MAX_BYTES + 7) / 8 + 8];
    int32_t n = 0, i = 0;
    for (; i + lanes <= pixels; i += lanes) {
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        hn::Vec<decltype(d8)> b, g, r, a;
        if constexpr (P == 3)
            hn::LoadInterleaved3(d8, p, b, g, r);
        else
            hn::LoadInterleaved4(d8, p, b, g, r, a);
        const auto mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
        // AverageRound is (mx + mn + 1) >> 1, the same rounded average MakeScreen uses for avgLo
        // and avgHi.
        const auto avg = hn::AverageRound(mx, mn);
        auto pass = hn::Or(redMax, hn::And(hn::Gt(r, g), hn::Gt(r, b)));
        // Each AndNot drops lanes outside one of the screen bounds. The byte comparisons are
        // unsigned, and mx - mn cannot wrap because mx >= mn.
        pass = hn::AndNot(hn::Or(hn::Lt(mx, mxLo), hn::Gt(mx, mxHi)), pass);
        pass = hn::AndNot(hn::Or(hn::Lt(mn, mnLo), hn::Gt(mn, mnHi)), pass);
        pass = hn::AndNot(hn::Or(hn::Lt(avg, avgLo), hn::Gt(avg, avgHi)), pass);
        pass = hn::AndNot(hn::Lt(hn::Sub(mx, mn), dLo), pass);
        if (hn::AllFalse(d8, pass)) continue;
        // The slots of the screened pixels, a quarter of the block at a time.
        hn::Store(b, d8, planes[0]);
        hn::Store(g, d8, planes[1]);
        hn::Store(r, d8, planes[2]);
        // The screen mask is stored as bytes of 0xFF or 0, so each quarter can reload its share
        // and widen it next to the channels.
        hn::Store(hn::VecFromMask(d8, pass), d8, planes[3]);
        for (int32_t q = 0; q < lanes; q += quarter) {
            const auto screened = hn::PromoteTo(di, hn::LoadU(dq, planes[3] + q));
            // Quarters with no screened pixel skip both gathers.
            if (hn::AllTrue(di, hn::Eq(screened, hn::Zero(di)))) continue;
            const auto bi = hn::PromoteTo(di, hn::LoadU(dq, planes[0] + q));
            const auto gi = hn::PromoteTo(di, hn::LoadU(dq, planes[1] + q));
            const auto ri = hn::PromoteTo(di, hn::LoadU(dq, planes[2] + q));
            const auto mxi = hn::Max(hn::Max(ri, gi), bi), mni = hn::Min(hn::Min(ri, gi), bi);
            // The range slot is max << 8 | min, the index used by range_ in BandTables.
            const auto range = hn::Or(hn::ShiftLeft<8>(mxi), mni);
            // HueSlot: the last of red, green, blue equal to the maximum.
            const auto slot = [&](int32_t from, decltype(ri) x, decltype(ri) y) {
                return hn::Or(hn::Set(di, from << 16),
                              hn::Or(hn::ShiftLeft<8>(hn::And(x, low8)), hn::And(y, low8)));
            };
            const auto fromBlue = slot(2, hn::Sub(bi, gi), hn::Sub(bi, ri));
            const auto fromGreen = slot(1, hn::Sub(gi, ri), hn::Sub(gi, bi));
            const auto fromRed = slot(0, hn::Sub(ri, bi), hn::Sub(ri, gi));
            // Ties go to the later channel: blue wins when it is not below red or green, otherwise
            // green wins unless it is below red. The differences from the maximum are never
            // negative, so the & 255 leaves them unchanged.
            const auto blueMax = hn::And(hn::Not(hn::Lt(bi, ri)), hn::Not(hn::Lt(bi, gi)));
            const auto hue = hn::IfThenElse(blueMax, fromBlue,
                                            hn::IfThenElse(hn::Lt(gi, ri), fromRed, fromGreen));
            // A lane counts only if it passed the screen and both of its table bits are set.
            const auto in = hn::And(hn::Ne(screened, hn::Zero(di)),
                                    hn::Ne(hn::And(bit(hueBits, hue), bit(rangeBits, range)),
                                           hn::Zero(di)));
            hn::StoreMaskBits(di, in, bits);
            for (int32_t k = 0; k < quarter; k += 8) {
                uint32_t m = bits[k / 8];
                while (m != 0) {
                    // Each set bit gives a block-relative lane. countr_zero takes the lowest bit,
                    // and m &= m - 1 clears it, so the indices go out in ascending order.
                    found[n++] = i + q + k + std::countr_zero(m);
                    m &= m - 1;
                }
            }
        }
    }
    done = i;
    return n;
}
#endif

// The lane part covers whole byte vectors. The plain loop writes its indices after the lane ones
// and continues from done.
int32_t RedEyeBandRow(const uint8_t* row, int32_t pixels, int32_t pixelSize, const RedEyeScreen& s,
                      const uint32_t* hueBits, const uint32_t* rangeBits, int32_t* found) {
    int32_t done = 0, n = 0;
#if HWY_TARGET != HWY_SCALAR
    if (pixelSize == 3)
        n = BandLanes<3>(row, pixels, s, hueBits, rangeBits, found, done);
    else if (pixelSize == 4)
        n = BandLanes<4>(row, pixels, s, hueBits, rangeBits, found, done);
#endif
    const int32_t rest =
        RedEyeBandRowPlain(row + static_cast<std::ptrdiff_t>(done) * pixelSize, pixels - done,
                           pixelSize, s, hueBits, rangeBits, found + n);
    // The plain loop numbers its indices from the start of the tail, so done is added. With done
    // 64, its index 3 becomes pixel 67.
    for (int32_t k = n; k < n + rest; ++k) found[k] += done;
    return n + rest;
}

#if HWY_TARGET != HWY_SCALAR && HWY_HAVE_FLOAT64  // double lanes: not in every target
// AnuColour in double lanes, with the same operations in the same order:
// ints and floats are exact in double, each narrowing is a demotion to
// float, there is no fused multiply-add, and every truncation to int32
// that may leave its range gives INT32_MIN as the plain code does.
template <int32_t P, bool Absolute, bool Soft>
int32_t AnuLanes(uint8_t* HWY_RESTRICT row, int32_t pixels, const AnuSetup& k,
                 const uint64_t* HWY_RESTRICT levels) {
    const float* HWY_RESTRICT hueTable = AnuHueTable();
    const hn::ScalableTag<double> dd;
    const hn::Rebind<int32_t, decltype(dd)> di;
    const hn::Rebind<float, decltype(dd)> df;
    const hn::Rebind<uint8_t, decltype(dd)> d8;
    const hn::Rebind<uint64_t, decltype(dd)> du64;
    const hn::Rebind<int64_t, decltype(dd)> di64;
    const hn::Rebind<uint32_t, decltype(dd)> du32;
    using VD = hn::Vec<decltype(dd)>;
    using VI = hn::Vec<decltype(di)>;
    const auto lanes = static_cast<int32_t>(hn::Lanes(dd));
    // narrow rounds to float and back, the lane form of Narrow, so each intermediate matches the
    // plain code's value.
    const auto narrow = [&](VD v) { return hn::PromoteTo(dd, hn::DemoteTo(df, v)); };
    const auto wide = [&](VI v) { return hn::PromoteTo(dd, v); };
    const auto c = [&](double v) { return hn::Set(dd, v); };
    const auto zero = hn::Zero(dd), one = c(1.0);
    // The low byte of TruncInt32(v).
    const auto toByte = [&](VD v) {
        // Values outside the int32 range become 0. That is also the low byte of INT32_MIN, which
        // the plain truncation gives there.
        const auto inRange = hn::And(hn::Gt(v, c(-2147483649.0)), hn::Lt(v, c(2147483648.0)));
        const VI t = hn::DemoteTo(di, hn::IfThenElseZero(inRange, v));
        // Masking to 255 before the demotion keeps the low byte exact, so -1 becomes 255 as in
        // two's complement, instead of saturating.
        return hn::DemoteTo(d8, hn::And(t, hn::Set(di, 255)));
    };
    // The window test is strict at both ends, as in AnuColorOf.
    const auto inside = [&](VD v, int32_t lo, int32_t hi) {
        return hn::And(hn::Gt(v, c(lo)), hn::Lt(v, c(hi)));
    };
    // Blocks of one full vector of bytes per channel, taken apart once into
    // planes; then two passes over the block in double lanes, the hues (from
    // the shared table) first: each pass has a shorter chain of dependent
    // steps per pixel, so more pixels overlap.
    const hn::ScalableTag<uint8_t> dBlock;
    const auto block = static_cast<int32_t>(hn::Lanes(dBlock));
    // Each chunk is one vector of doubles. A block of one byte vector per channel therefore holds
    // block / lanes chunks.
    const int32_t chunks = block / lanes;
    constexpr size_t kMaxBlock = HWY_MAX_BYTES;
    // Sized for the widest byte vector of any target. Input planes 0-2 are filled before the
    // chunks run, and output planes 3-5 are filled chunk by chunk.
    HWY_ALIGN uint8_t planes[6][kMaxBlock];  // blue, green, red in; blue, green, red out
    HWY_ALIGN double hues[kMaxBlock];  // one per pixel of the block
    // A chunk's channels from the planes, and their maximum and minimum.
    // Vectors are locals, never members of a struct (the sizeless vectors of
    // SVE cannot be).
    const auto bytesAt = [&](int32_t plane, int32_t at) { return hn::LoadU(d8, planes[plane] + at); };
    const auto widen = [&](int32_t plane, int32_t at) { return hn::PromoteTo(di, bytesAt(plane, at)); };
    // The previous block's colours and new colours: a block of the same
    // colours (flat areas) gets the same new colours.
    using VB = hn::Vec<decltype(dBlock)>;
    VB lastBlue = hn::Zero(dBlock), lastGreen = lastBlue, lastRed = lastBlue;
    VB newBlue = lastBlue, newGreen = lastBlue, newRed = lastBlue;
    bool haveLast = false, lastChanged = false;
    const auto store = [&](uint8_t* p, VB b, VB g, VB r, VB a) {
        if constexpr (P == 3)
            hn::StoreInterleaved3(b, g, r, dBlock, p);
        else
            hn::StoreInterleaved4(b, g, r, a, dBlock, p);
    };
    int32_t i = 0;
    for (; i + block <= pixels; i += block) {
        uint8_t* p = row + static_cast<std::ptrdiff_t>(i) * P;
        VB blue, green, red, alpha;
        if constexpr (P == 3)
            hn::LoadInterleaved3(dBlock, p, blue, green, red);
        else
            hn::LoadInterleaved4(dBlock, p, blue, green, red, alpha);
        // A block whose three channels equal the previous computed block's needs no work. If that
        // block changed, its new bytes are written again; otherwise the row already holds the
        // result. The alpha stored is always this block's own.
        if (haveLast && hn::AllTrue(dBlock, hn::And(hn::Eq(blue, lastBlue),
                                                    hn::And(hn::Eq(green, lastGreen),
                                                            hn::Eq(red, lastRed))))) {
            if (lastChanged) store(p, newBlue, newGreen, newRed, alpha);
            continue;
        }
        hn::Store(blue, dBlock, planes[0]);
        hn::Store(green, dBlock, planes[1]);
        hn::Store(red, dBlock, planes[2]);
        // The first pass only gathers hues from the shared table. The second pass reads them back
        // from hues.
        for (int32_t j = 0; j < chunks; ++j) {
            const VI r = widen(2, j * lanes), g = widen(1, j * lanes), b = widen(0, j * lanes);
            const VI mx = hn::Max(hn::Max(r, g), b);
            // The first channel equal to the maximum in the order red, green,
            // blue, and the differences of the other two from it.
            const auto isR = hn::Eq(r, mx);
            const auto isG = hn::AndNot(isR, hn::Eq(g, mx));
            const VI channel = hn::IfThenElse(
                isR, hn::Zero(di), hn::IfThenElse(isG, hn::Set(di, 1 << 16), hn::Set(di, 2 << 16)));
            const VI a = hn::IfThenElse(isR, hn::Sub(r, g),
                                        hn::IfThenElse(isG, hn::Sub(g, b), hn::Sub(b, r)));
            const VI e = hn::IfThenElse(isR, hn::Sub(r, b),
                                        hn::IfThenElse(isG, hn::Sub(g, r), hn::Sub(b, g)));
            const VI slot = hn::Or(channel, hn::Or(hn::ShiftLeft<8>(a), e));
            hn::Store(hn::PromoteTo(dd, hn::GatherIndex(df, hueTable, slot)), dd,
                      hues + j * lanes);
        }
        bool changed = false;
        for (int32_t j = 0; j < chunks; ++j) {
            const int32_t at = j * lanes;
            const VI r = widen(2, at), g = widen(1, at), b = widen(0, at);
            const VI mx = hn::Max(hn::Max(r, g), b), mn = hn::Min(hn::Min(r, g), b);
            const VD R = wide(r), G = wide(g), B = wide(b), dD = wide(hn::Sub(mx, mn));
            const auto grey = hn::Eq(dD, zero);
            const VD H = hn::Load(dd, hues + at);

            // Greys are kept out of the hue test, as the plain code does with d > 0.
            const auto inBand =
                hn::AndNot(grey, hn::And(hn::Gt(H, c(static_cast<double>(k.bandLo))),
                                         hn::Lt(H, c(static_cast<double>(k.bandHi)))));
            const auto nearColor = hn::And(
                hn::And(inside(R, k.rLo, k.rHi), inside(G, k.gLo, k.gHi)), inside(B, k.bLo, k.bHi));
            const auto chosen = hn::Or(inBand, nearColor);
            // When no lane is chosen, the input bytes are copied into the output planes, so the
            // later reload of the whole block stays correct.
            if (hn::AllFalse(dd, chosen)) {
                hn::StoreU(bytesAt(0, at), d8, planes[3] + at);
                hn::StoreU(bytesAt(1, at), d8, planes[4] + at);
                hn::StoreU(bytesAt(2, at), d8, planes[5] + at);
                continue;
            }
            changed = true;

            VD f = one;
            if constexpr (Soft) {
                const VD inner = c(static_cast<double>(k.inner)),
                         edgeW = c(static_cast<double>(k.edgeW));
                const VD dist = hn::Abs(narrow(hn::Sub(H, c(k.centre))));
                const auto within = hn::Lt(dist, inner);
                // Lanes inside the inner distance, or not chosen, get need = 0, so only the edge
                // lanes that are used can force the division in ByQuotient.
                const VD edge = hn::Abs(ByQuotient(
                    dd, hn::Sub(edgeW, hn::Abs(narrow(hn::Sub(dist, inner)))), edgeW,
                    c(1.0 / static_cast<double>(k.edgeW)),
                    hn::IfThenZeroElse(hn::Or(within, hn::Not(chosen)), one), narrow));
                f = hn::IfThenElse(within, one, edge);
            }

            // The new hue, wrapped once; outside 0..360 it matches no sector.
            VD x;
            if constexpr (Absolute)
                x = hn::Add(c(static_cast<double>(static_cast<float>(k.phue))), H);
            else
                x = hn::Add(hn::Mul(c(k.hueFactor), H), H);
            // As in TruncInt32, values outside the int32 range become INT32_MIN. Such a hue then
            // stays negative after the wrap and is marked not valid.
            const auto inRange = hn::And(hn::Gt(x, c(-2147483649.0)), hn::Lt(x, c(2147483648.0)));
            VD hue = hn::IfThenElse(inRange, hn::Trunc(x), c(-2147483648.0));
            hue = hn::IfThenElse(hn::Gt(hue, c(360.0)), hn::Sub(hue, c(360.0)), hue);
            hue = hn::IfThenElse(hn::Lt(hue, zero), hn::Add(hue, c(360.0)), hue);
            // Only hues in 0..360 match a sector. 360 is then folded to 0, as HexagonToRgb does.
            const auto valid = hn::AndNot(hn::Lt(hue, zero), hn::Not(hn::Gt(hue, c(360.0))));
            hue = hn::IfThenZeroElse(hn::Eq(hue, c(360.0)), hue);

            const auto entry =
                hn::GatherIndex(du64, levels, hn::PromoteTo(di64, hn::Or(hn::ShiftLeft<8>(mx), mn)));
            const VI low = hn::BitCast(di, hn::TruncateTo(du32, entry));
            // Bits 16-31 of the low half are zero, so shifting right by 8 leaves bottom alone.
            const VI topI = hn::And(low, hn::Set(di, 255)), bottomI = hn::ShiftRight<8>(low);
            const VD stepD = hn::PromoteTo(
                dd, hn::BitCast(df, hn::TruncateTo(du32, hn::ShiftRight<32>(entry))));
            const VD top = wide(topI), bottom = wide(bottomI);
            // Each sN marks a hue of at least 60 * N, so the count of true flags is the sector
            // number h / 60.
            const auto s1 = hn::Not(hn::Lt(hue, c(60.0))), s2 = hn::Not(hn::Lt(hue, c(120.0))),
                       s3 = hn::Not(hn::Lt(hue, c(180.0))), s4 = hn::Not(hn::Lt(hue, c(240.0))),
                       s5 = hn::Not(hn::Lt(hue, c(300.0)));
            // The ramp's argument per sector: h, 120 - h, h - 120, 240 - h, h - 240, 360 - h.
            const VD base = hn::IfThenElse(
                s5, c(360.0),
                hn::IfThenElse(s4, c(240.0),
                               hn::IfThenElse(s3, c(240.0),
                                              hn::IfThenElse(s2, c(120.0),
                                                             hn::IfThenElse(s1, c(120.0), zero)))));
            // Worked example: hue 150 has s2 set but not s3, so it is rising with base 120 and t =
            // 30, as in case 2. Hue 200 has s3 set but not s4, so it is falling with t = 240 - 200
            // = 40, as in case 3.
            const auto rising = hn::Or(hn::Not(s1), hn::Or(hn::AndNot(s3, s2), hn::AndNot(s5, s4)));
            const VD t = hn::IfThenElse(rising, hn::Sub(hue, base), hn::Sub(base, hue));
            // Uses the same operations as the plain ramp: multiply, add bottom, narrow to float,
            // truncate.
            const VD ramp = hn::Trunc(narrow(hn::Add(hn::Mul(t, stepD), bottom)));
            // Red: top, ramp, bottom, bottom, ramp, top; green: ramp, top, top,
            // ramp, bottom, bottom; blue: bottom, bottom, ramp, top, top, ramp.
            const VD nr = hn::IfThenElse(
                s5, top,
                hn::IfThenElse(s4, ramp,
                               hn::IfThenElse(s2, bottom, hn::IfThenElse(s1, ramp, top))));
            const VD ng =
                hn::IfThenElse(s4, bottom, hn::IfThenElse(s3, ramp, hn::IfThenElse(s1, top, ramp)));
            const VD nb =
                hn::IfThenElse(s5, ramp, hn::IfThenElse(s3, top, hn::IfThenElse(s2, ramp, bottom)));

            // keep is 1 - f narrowed to float, the g of the plain blend. Lanes with no valid
            // sector blend the colour with itself.
            const VD keep = narrow(hn::Sub(one, f));
            const auto blend = [&](VD own, VD fresh) {
                const VD mixed =
                    hn::Add(hn::Mul(own, keep), hn::Mul(hn::IfThenElse(valid, fresh, own), f));
                // Lanes that are not chosen keep their byte even though the rest of the chunk is
                // blended.
                return toByte(hn::IfThenElse(chosen, mixed, own));
            };
            hn::StoreU(blend(B, nb), d8, planes[3] + at);
            hn::StoreU(blend(G, ng), d8, planes[4] + at);
            hn::StoreU(blend(R, nr), d8, planes[5] + at);
        }
        // The block's colours and outcome are recorded before any early exit, so a following equal
        // block can reuse them.
        haveLast = true;
        lastChanged = changed;
        lastBlue = blue;
        lastGreen = green;
        lastRed = red;
        // An unchanged block writes nothing, because the row already holds its input bytes.
        if (!changed) continue;
        newBlue = hn::Load(dBlock, planes[3]);
        newGreen = hn::Load(dBlock, planes[4]);
        newRed = hn::Load(dBlock, planes[5]);
        store(p, newBlue, newGreen, newRed, alpha);
    }
    // Returns the count of pixels handled in whole blocks. ColorAnuReplace finishes the rest with
    // AnuColor.
    return i;
}

// Resolves the shift mode and softness once per row into a template instance, so the lane loop has
// no branches on either.
template <int32_t P>
int32_t AnuLanesFor(uint8_t* row, int32_t pixels, const AnuSetup& k, const uint64_t* levels) {
    if (k.absolute)
        return k.soft ? AnuLanes<P, true, true>(row, pixels, k, levels)
                      : AnuLanes<P, true, false>(row, pixels, k, levels);
    return k.soft ? AnuLanes<P, false, true>(row, pixels, k, levels)
                  : AnuLanes<P, false, false>(row, pixels, k, levels);
}
#endif

// Returns 0 on targets without double lanes and for pixel sizes other than 3 and 4. The caller
// then walks the whole row with AnuColor.
int32_t AnuRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const AnuSetup& k,
                    const uint64_t* levels) {
#if HWY_TARGET != HWY_SCALAR && HWY_HAVE_FLOAT64
    if (pixelSize == 3) return AnuLanesFor<3>(row, pixels, k, levels);
    if (pixelSize == 4) return AnuLanesFor<4>(row, pixels, k, levels);
#else
    (void)row, (void)pixels, (void)k, (void)levels;
#endif
    (void)pixelSize;
    return 0;
}

}  // namespace kivrel::color::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::color {
// HWY_EXPORT collects the per-target forms into a table, and each wrapper below forwards to the
// entry chosen for the running CPU.
HWY_EXPORT(WhiteBalanceRowKey);
int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    return KIVREL_DISPATCH(WhiteBalanceRowKey)(row, pixels, pixelSize);
}
HWY_EXPORT(AnuRowLanes);
int32_t AnuRowLanes(uint8_t* row, int32_t pixels, int32_t pixelSize, const AnuSetup& k,
                    const uint64_t* levels) {
    return KIVREL_DISPATCH(AnuRowLanes)(row, pixels, pixelSize, k, levels);
}
HWY_EXPORT(RedEyeBandRow);
int32_t RedEyeBandRow(const uint8_t* row, int32_t pixels, int32_t pixelSize, const RedEyeScreen& s,
                      const uint32_t* hueBits, const uint32_t* rangeBits, int32_t* found) {
    return KIVREL_DISPATCH(RedEyeBandRow)(row, pixels, pixelSize, s, hueBits, rangeBits, found);
}
}  // namespace kivrel::color
#endif

#else
namespace kivrel::color {
// Without the vector library, each entry point falls back to its plain loop.
int32_t WhiteBalanceRowKey(const uint8_t* row, int32_t pixels, int32_t pixelSize) {
    return WhiteBalanceRowKeyPlain(row, pixels, pixelSize);
}
int32_t RedEyeBandRow(const uint8_t* row, int32_t pixels, int32_t pixelSize, const RedEyeScreen& s,
                      const uint32_t* hueBits, const uint32_t* rangeBits, int32_t* found) {
    return RedEyeBandRowPlain(row, pixels, pixelSize, s, hueBits, rangeBits, found);
}
// Returning 0 leaves every pixel to AnuColor in the caller.
int32_t AnuRowLanes(uint8_t*, int32_t, int32_t, const AnuSetup&, const uint64_t*) {
    return 0;
}
}  // namespace kivrel::color
#endif
