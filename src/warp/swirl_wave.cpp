// The swirl and wave map transforms: the two swirls about the map centre, the
// shear with its waves along both axes, the flag wave, the wave generator
// they share (GetWaveValue) and the global findmax helper.
#include <kivrel/warp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math.h"
#include "core/math_rows.h"
#include "frame/numeric.h"
#include "warp/map.h"
#include "warp/swirl_lanes.h"

namespace kivrel {

using frame::TruncInt32;
using warp::kDegToRad;

// Swirl uses this for the larger source side; when a equals b it returns b, the same value.
int32_t findmax(int32_t a, int32_t b) { return a > b ? a : b; }

namespace warp {

// Returns the wave of shape `mode` at pos, with cycles periods over len positions: 1 sine, 2
// cosine, 1000 square, 2000 an eight-step staircase, 3000 a falling ramp, 4000 a V. Any other
// mode, and every degenerate length or cycle count, gives 0.
float WaveValue(int32_t mode, int32_t pos, int32_t len, float cycles, float amplitude) {
    if (mode < 1) return 0.0f;
    // A period below one pixel has no wave (and would divide by zero).
    if (len <= 0 || cycles <= 0.0f || static_cast<double>(cycles) > static_cast<double>(len))
        return 0.0f;
    const double a = amplitude;
    // The period is len / cycles narrowed to float, e.g. len 100 and cycles 3 give 33.333334f, so
    // whole is 33. cycles <= len keeps it at least 1.
    const float period = static_cast<float>(static_cast<double>(static_cast<float>(len)) / cycles);
    const int32_t whole = TruncInt32(period);
    // Guards the modulus below against a zero divisor.
    if (whole == 0) return 0.0f;
    // The position wraps by the truncated period, so a fractional period restarts early: pos 70
    // with whole 33 gives p = 4. A negative pos gives p <= 0, because C++ remainders take the
    // dividend's sign.
    const int32_t p = (pos % len) % whole;
    // The phase in radians uses 6.28 for a full turn: p = 4 over 33.333334 gives about 0.7536.
    const float phase = static_cast<float>(static_cast<double>(p) * 6.28 / period);
    const double ph = phase;
    // Fraction of the period covered, times twice the amplitude.
    const auto ramp = [&] {
        return static_cast<double>(static_cast<float>(p)) / static_cast<double>(period) * (a * 2.0);
    };
    switch (mode) {
        case 1:
            return static_cast<float>(static_cast<double>(core::SinF(phase)) * a);
        case 2:
            return static_cast<float>(static_cast<double>(core::CosF(phase)) * a);
        case 1000:
            // +amplitude while the phase is below 3.14, -amplitude after.
            return ph < 3.14 ? amplitude : -amplitude;
        case 2000:
            // Steps of 0.785 radians give a, a/2, 0, -a/2, -a, -a/2, 0, a/2. The example phase of
            // 0.7536 is still in the first step and gives amplitude.
            if (ph < 0.785) return amplitude;
            if (ph < 1.57) return static_cast<float>(a * 0.5);
            if (ph < 2.355) return 0.0f;
            if (ph < 3.14) return static_cast<float>(a * -0.5);
            if (ph < 3.925) return -amplitude;
            if (ph < 4.71) return static_cast<float>(a * -0.5);
            if (ph < 5.495) return 0.0f;
            return static_cast<float>(a * 0.5);
        case 3000:
            // A sawtooth falling from a toward -a; p = 4 gives 0.76a.
            return static_cast<float>(a - ramp());
        case 4000:
            // Falls from a to about 0 over the first half, then climbs back toward a: a V that
            // keeps the amplitude's sign.
            if (ph < 3.14) return static_cast<float>(a - ramp());
            return static_cast<float>(ramp() - a);
        default:
            return 0.0f;
    }
}

}  // namespace warp

// Forwards its arguments, in order, to warp::WaveValue.
float WarpOperations::GetWaveValue(int32_t WaveMode, int32_t CurXPoint, int32_t TotalWavesLen,
                                   float TotalWavesCycle, float WaveAmplitude) {
    return warp::WaveValue(WaveMode, CurXPoint, TotalWavesLen, TotalWavesCycle, WaveAmplitude);
}

namespace {

// Entries 0..3600 tenths of a degree inclusive; the cosines start at this offset, the same 3601
// the vector forms add to an index.
constexpr int32_t kTableSize = 3601;

// Elements the high-quality swirls take at a time.
constexpr std::size_t kChunk = 256;

// Normalised distance of (X, Y) from the swirl centre.
inline float Distance(const warp::SwirlFrame& f, double X, double Y) {
    // Each axis offset is divided by its map side and narrowed; the sum is narrowed again before
    // the float square root. Example: centre 100, matW 200, X 150 gives 0.25.
    const double nx = static_cast<float>((X - f.centreX) / f.matW);
    const double ny = static_cast<float>((Y - f.centreY) / f.matH);
    return std::sqrt(static_cast<float>(nx * nx + ny * ny));
}

// Turns (X, Y) about the map centre and moves it onto the source centre.
inline void Turn(const warp::SwirlFrame& f, float* px, float* py, float sinA, float cosA) {
    // Both old coordinates are read before either is written, so the new X and Y come from the
    // same place.
    const double X = *px;
    const double Y = *py;
    const double s = sinA;
    const double c = cosA;
    // The offset of the place from the map centre, narrowed as the vector forms narrow it.
    const double dX = static_cast<float>(X - f.halfW);
    // Written as (s*s*ky + c*c*ky)*kx, not as ky*kx, so the bits match the lane form's operation
    // order. At angle 0 (s 0, c 1) px is dX/kx + srcHalfW and py is srcHalfH + (Y - halfH)/ky.
    const double den = static_cast<float>((s * s * f.ky + c * c * f.ky) * f.kx);
    *px = static_cast<float>(((Y - f.halfH) * (s * f.kx) + (c * f.ky) * dX) / den + f.srcHalfW);
    *py = static_cast<float>(f.srcHalfH - ((f.halfH - Y) * (c * f.kx) + (s * f.ky) * dX) / den);
}

// The turn in degrees, 5 x EffectAngle per unit of distance, narrowed.
inline float TurnDegrees(float r, float EffectAngle) {
    // Degrees grow linearly with distance: r 0.25 and EffectAngle 90 give 112.5.
    return static_cast<float>(static_cast<double>(r) * EffectAngle * 5.0);
}

// Table index of an angle in tenths: stepped by RotateMode, wrapped to 0..3599.
inline int32_t TableIndex(int32_t tenths, int32_t RotateMode) {
    // C++ division truncates toward zero, so stepping moves toward 0: 1125 with mode 50 gives
    // 1100, and -1125 gives -1100. The wrap below then turns -1100 into 2500. Results lie in
    // 0..3599, so entry 3600 is never chosen.
    if (RotateMode > 1) tenths = tenths / RotateMode * RotateMode;
    tenths %= 3600;
    return tenths < 0 ? tenths + 3600 : tenths;
}

// What both swirl transforms settle before the walk (the table too).
struct Swirl : warp::SwirlFrame {
    // table points into this vector, so the frame this Swirl holds is valid only while it lives.
    std::vector<float> sines;  // sines at 0..3600, cosines after them

    Swirl(int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH, float OffX, float OffY,
          float ResizeFactor, float EffectAngle)
        : warp::SwirlFrame{}, sines(2 * kTableSize) {
        table = sines.data();
        effectAngle = EffectAngle;
        const double rf = warp::ClampResize(ResizeFactor);
        // The larger source side as a float; the resize constants divide by the diagonal of its
        // square.
        const double side = static_cast<float>(findmax(SrcW, SrcH));
        // The diagonal of the larger source side's square, made smaller by
        // the resize factor: k = size / (root / rf), formed as a narrowed
        // size / root times rf.
        const double root = std::sqrt(static_cast<float>(side * side + side * side));
        matW = static_cast<float>(MatW);
        matH = static_cast<float>(MatH);
        // k is the narrowed map side over the diagonal, times rf. Example: a 300 x 200 source
        // gives a root of about 424.26, so MatW 400 with rf 1 gives kx of about 0.9428.
        kx = static_cast<float>(static_cast<double>(static_cast<float>(matW / root)) * rf);
        ky = static_cast<float>(static_cast<double>(static_cast<float>(matH / root)) * rf);
        // Integer halving, so an odd side rounds down: 401 gives 200.
        halfW = static_cast<float>(MatW / 2);
        halfH = static_cast<float>(MatH / 2);
        srcHalfW = static_cast<float>(SrcW / 2);
        srcHalfH = static_cast<float>(SrcH / 2);
        // The swirl centre is the map centre moved by the offset; only distances use it, while
        // Turn turns about halfW, halfH.
        centreX = static_cast<float>(halfW + static_cast<double>(OffX));
        centreY = static_cast<float>(halfH + static_cast<double>(OffY));
        // Entry i belongs to i tenths of a degree.
        for (int32_t i = 0; i < kTableSize; ++i) {
            // Entry i is i tenths of a degree; SinCosF writes its sine at i and its cosine
            // kTableSize entries later.
            const float rad = static_cast<float>(i) * kDegToRad / 10.0f;
            core::SinCosF(rad, &sines[static_cast<size_t>(i)],
                          &sines[static_cast<size_t>(kTableSize + i)]);
        }
    }

    // tenths must lie in 0..3600; there is no bounds check.
    float Sin(int32_t tenths) const { return table[static_cast<size_t>(tenths)]; }
    float Cos(int32_t tenths) const { return table[static_cast<size_t>(kTableSize + tenths)]; }

    // Qualified with kivrel::, because the member names hide the free functions of the same name.
    float Distance(double X, double Y) const { return kivrel::Distance(*this, X, Y); }
    void Turn(float* px, float* py, float sinA, float cosA) const {
        kivrel::Turn(*this, px, py, sinA, cosA);
    }
};

}  // namespace

namespace warp::reference {

// Distance, then degrees, then truncated tenths, then a wrapped table index, then the turn.
// Example: 112.5 degrees gives tenths 1125 and takes sine and cosine entries 1125.
void SwirlTableRun(const SwirlFrame& f, int32_t rotateMode, float* xs, float* ys, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // effectAngle is stored as a double widened from a float, so narrowing it back is exact.
        const float deg = TurnDegrees(Distance(f, xs[i], ys[i]), static_cast<float>(f.effectAngle));
        const int32_t t = TableIndex(TruncInt32(static_cast<double>(deg) * 10.0), rotateMode);
        Turn(f, &xs[i], &ys[i], f.table[t], f.table[kTableSize + t]);
    }
}

// The same path without stepping: the float product of degrees and kDegToRad goes straight to
// SinCosF.
void SwirlHighRun(const SwirlFrame& f, float* xs, float* ys, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const float rad =
            TurnDegrees(Distance(f, xs[i], ys[i]), static_cast<float>(f.effectAngle)) * kDegToRad;
        float sinA, cosA;
        core::SinCosF(rad, &sinA, &cosA);
        Turn(f, &xs[i], &ys[i], sinA, cosA);
    }
}

// The ripple reads the sine table at r x waveFreq x 3600 tenths. Transform mode 0 adds all of it,
// 1 scales it by rn, 2 by 1 - rn, and any other mode adds none.
void SwirlWaveRun(const SwirlFrame& f, const SwirlWave& wv, float* xs, float* ys, std::size_t n) {
    const double k = kDegToRad;
    const int32_t RotateMode = wv.rotateMode, TransformMode = wv.transformMode;
    const float* const sines = f.table;
    const float* const cosines = f.table + kTableSize;
    for (std::size_t i = 0; i < n; ++i) {
        const float r = Distance(f, xs[i], ys[i]);
        // The distance over rmax; this value is 1 where r equals rmax.
        const double rn = static_cast<float>(static_cast<double>(r) / wv.rmax);
        // Stepping 0 only wraps: r 0.25 with waveFreq 2 gives 1800, the 180-degree entry.
        const int32_t w =
            TableIndex(TruncInt32(static_cast<double>(r) * wv.waveFreq * 3600.0), 0);
        // The ripple, in tenths of a degree.
        const double ripple = static_cast<float>(static_cast<double>(sines[w]) * wv.waveAmplitude);
        const float deg = TurnDegrees(r, static_cast<float>(f.effectAngle));
        float sinA, cosA;
        if (wv.highQuality == 0) {
            // The turn in tenths before the ripple is added, and before the stepping and wrap
            // TableIndex apply.
            int32_t t = TruncInt32(static_cast<double>(deg) * 10.0);
            if (TransformMode == 0)
                t = TruncInt32(t + ripple);
            else if (TransformMode == 1)
                t = TruncInt32(ripple * rn + t);
            else if (TransformMode == 2)
                t = TruncInt32((1.0 - rn) * ripple + t);
            t = TableIndex(t, RotateMode);
            sinA = sines[t];
            cosA = cosines[t];
        } else {
            // A float product widened to double; the ripple branches below add to it and narrow
            // again.
            double rad = deg * kDegToRad;
            if (TransformMode == 0)
                rad = static_cast<float>(ripple * k / 10.0 + rad);
            else if (TransformMode == 1)
                rad = static_cast<float>(ripple * rn * k / 10.0 + rad);
            else if (TransformMode == 2)
                rad = static_cast<float>((1.0 - rn) * ripple * k / 10.0 + rad);
            // Stepping goes through tenths: radians back to degrees x 10, truncated, stepped
            // toward zero, then converted back to radians.
            if (RotateMode > 1) {
                const int32_t t = TruncInt32(rad / k * 10.0) / RotateMode * RotateMode;
                rad = static_cast<float>(static_cast<double>(static_cast<float>(t)) * k / 10.0);
            }
            core::SinCosF(static_cast<float>(rad), &sinA, &cosA);
        }
        Turn(f, &xs[i], &ys[i], sinA, cosA);
    }
}

}  // namespace warp::reference

// Three paths: the sine table when HighQuality is 0, SinCosF in lanes without stepping, or stepped
// high quality through chunks. Every shown return gives 0, including for an empty map.
int32_t WarpOperations::Matrix_AddSwirlTransform(float* matXX, float* matYY, int32_t MatW,
                                                 int32_t MatH, int32_t SrcW, int32_t SrcH,
                                                 float EffectAngle, float OffX, float OffY,
                                                 float ResizeFactor, int32_t RotateMode,
                                                 int32_t HighQuality) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const Swirl sw(MatW, MatH, SrcW, SrcH, OffX, OffY, ResizeFactor, EffectAngle);
    // Each element depends on its own place alone unless the arrays are
    // tangled (then they are walked in order on one thread).
    const bool tangled = warp::Tangled(matXX, matYY, n);
    // A table lookup per element; bands go to the vector form unless the arrays are tangled.
    if (HighQuality == 0) {  // the table of tenths of a degree
        warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
            if (tangled)
                warp::reference::SwirlTableRun(sw, RotateMode, matXX + i0, matYY + i0, i1 - i0);
            else
                warp::SwirlTableRun(sw, RotateMode, matXX + i0, matYY + i0, i1 - i0);
        });
        return 0;
    }
    // Mode 0 and 1 both mean no stepping.
    if (RotateMode <= 1) {  // no stepping: the whole turn in lanes
        warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
            if (tangled)
                warp::reference::SwirlHighRun(sw, matXX + i0, matYY + i0, i1 - i0);
            else
                warp::SwirlHighRun(sw, matXX + i0, matYY + i0, i1 - i0);
        });
        return 0;
    }
    // The turn of an element in radians.
    const auto radians = [&](std::size_t i) {
        float d = TurnDegrees(sw.Distance(matXX[i], matYY[i]), EffectAngle);
        if (RotateMode > 1) {
            // No wrap here, since SinCosF takes any angle: 112.5 degrees with mode 50 gives 1125 /
            // 50 * 50 = 1100, so 110 degrees.
            const int32_t t = TruncInt32(static_cast<double>(d) * 10.0) / RotateMode * RotateMode;
            d = static_cast<float>(static_cast<double>(static_cast<float>(t)) / 10.0);
        }
        return d * kDegToRad;
    };
    // Overlapping arrays are walked in order, so each element reads the values that earlier writes
    // left.
    if (warp::Tangled(matXX, matYY, n)) {  // element by element, in order
        for (std::size_t i = 0; i < n; ++i) {
            float sinA, cosA;
            core::SinCosF(radians(i), &sinA, &cosA);
            sw.Turn(&matXX[i], &matYY[i], sinA, cosA);
        }
        return 0;
    }
    // Otherwise each element depends on its own place alone: the sines and
    // cosines of a chunk of elements first, then their turns.
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        // Each chunk gathers its radians first, so a single row call forms all its sines and
        // cosines. The last chunk of a band may hold fewer than kChunk elements.
        float rad[kChunk], sinA[kChunk], cosA[kChunk];
        for (std::size_t c0 = i0; c0 < i1; c0 += kChunk) {
            const std::size_t m = std::min(kChunk, i1 - c0);
            for (std::size_t j = 0; j < m; ++j) rad[j] = radians(c0 + j);
            core::SinCosFRow(rad, sinA, cosA, m);
            for (std::size_t j = 0; j < m; ++j)
                sw.Turn(&matXX[c0 + j], &matYY[c0 + j], sinA[j], cosA[j]);
        }
    });
    return 0;
}

// Builds the same frame as the plain swirl, adds the ripple settings, and runs the wave walk over
// bands, in order when the arrays are tangled.
int32_t WarpOperations::Matrix_AddSwirlWAVETransform(float* matXX, float* matYY, int32_t MatW,
                                                     int32_t MatH, int32_t SrcW, int32_t SrcH,
                                                     float EffectAngle, float OffX, float OffY,
                                                     float ResizeFactor, int32_t RotateMode,
                                                     int32_t TransformMode, float WaveFreq,
                                                     float WaveAmplitude, int32_t HighQuality) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const Swirl sw(MatW, MatH, SrcW, SrcH, OffX, OffY, ResizeFactor, EffectAngle);
    // rmax is the normalised distance from the swirl centre to the map's (0, 0) corner: a centre
    // of 100, 100 in a 200 x 200 map gives about 0.7071.
    const double cx = sw.centreX / sw.matW;
    const double cy = sw.centreY / sw.matH;
    const double rmax = static_cast<float>(std::sqrt(static_cast<float>(cx * cx + cy * cy)));
    // Field order follows SwirlWave: rmax, waveFreq, waveAmplitude, then the transform, rotate and
    // quality modes.
    const warp::SwirlWave wave{rmax, WaveFreq, WaveAmplitude, TransformMode, RotateMode,
                               HighQuality};
    const bool tangled = warp::Tangled(matXX, matYY, n);
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        if (tangled)
            warp::reference::SwirlWaveRun(sw, wave, matXX + i0, matYY + i0, i1 - i0);
        else
            warp::SwirlWaveRun(sw, wave, matXX + i0, matYY + i0, i1 - i0);
    });
    return 0;
}

namespace {

// Wave values across the columns (one per column), computed once per call.
std::vector<float> ColumnWaves(int32_t mode, int32_t MatW, float cycles, float amplitude) {
    // One value per column of the map, each over a length of MatW.
    std::vector<float> v(static_cast<size_t>(MatW));
    for (int32_t x = 0; x < MatW; ++x)
        v[static_cast<size_t>(x)] = warp::WaveValue(mode, x, MatW, cycles, amplitude);
    return v;
}

// Amplitude in pixels: percent of a map side.
inline double WaveAmplitude(float percent, int32_t side) {
    // Percent of a map side, narrowed: 5 percent of 400 gives 20 pixels.
    return static_cast<float>(static_cast<double>(percent) / 100.0 *
                              static_cast<double>(static_cast<float>(side)));
}

}  // namespace

// Each element loses the margin, is divided by the scale, loses its accumulated shear, and gains
// half the total shear to centre it; a row wave and a column wave are added when either mode is
// set.
int32_t WarpOperations::Matrix_ShearXYTransform(
    float* matXX, float* matYY, int32_t MatW, int32_t MatH, int32_t SrcW, int32_t SrcH,
    float ResizeFactor, float ShearXLevel, float ShearYLevel, int32_t WaveModeX, float WavesFreqX,
    float WaveAmplitudeX, int32_t WaveModeY, float WavesFreqY, float WaveAmplitudeY) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    const double scale = warp::ResizeScale(ResizeFactor);
    const double srcW = static_cast<float>(SrcW);
    const double srcH = static_cast<float>(SrcH);
    const double scaledW = static_cast<float>(srcW * scale);
    const double scaledH = static_cast<float>(srcH * scale);
    const double shearX = static_cast<float>(static_cast<double>(ShearXLevel) / 100.0 * scaledW);
    const double shearY = static_cast<float>(static_cast<double>(ShearYLevel) / 100.0 * scaledH);
    const double halfShearX = static_cast<float>(shearX * 0.5);
    const double halfShearY = static_cast<float>(shearY * 0.5);
    // Shear per row for X and per column for Y, so a full side adds up to the whole shear.
    const float stepX = static_cast<float>(shearX / static_cast<double>(static_cast<float>(MatH)));
    const float stepY = static_cast<float>(shearY / static_cast<double>(static_cast<float>(MatW)));
    // Half the room the scaled source leaves: source 400 at scale 0.5 gives 200, so a margin of
    // 100.
    const double marginX = static_cast<float>((srcW - scaledW) * 0.5);
    const double marginY = static_cast<float>((srcH - scaledH) * 0.5);
    const float ampX = static_cast<float>(WaveAmplitude(WaveAmplitudeX, MatW));
    const float ampY = static_cast<float>(WaveAmplitude(WaveAmplitudeY, MatH));
    // The column waves are built only when a wave mode is set, and are read only then.
    const bool waves = WaveModeX != 0 || WaveModeY != 0;
    std::vector<float> colWaves;
    if (waves) colWaves = ColumnWaves(WaveModeY, MatW, WavesFreqY, ampY);

    // The row shift accumulates in single precision, row after row.
    std::vector<float> rowShift(static_cast<size_t>(MatH));
    float acc = 0.0f;
    // Row y gets the float sum of y steps, formed once in order, so a band starting at any row
    // sees what a single sequential walk would give. Row 0 gets 0.
    for (int32_t y = 0; y < MatH; ++y, acc += stepX) rowShift[static_cast<size_t>(y)] = acc;
    warp::ForRowBands(matXX, matYY, MatW, MatH, [&](int32_t y0, int32_t y1) {
    // The band's first element, since rows are MatW elements long.
    std::size_t i = static_cast<std::size_t>(y0) * static_cast<std::size_t>(MatW);
    for (int32_t y = y0; y < y1; ++y) {
        const double rowWave = waves ? warp::WaveValue(WaveModeX, y, MatH, WavesFreqX, ampX) : 0.0;
        const double accX = rowShift[static_cast<size_t>(y)];
        // Resets per row and is stepped before use, so column 0 already gets one step, unlike row
        // 0.
        float accY = 0.0f;
        for (int32_t x = 0; x < MatW; ++x, ++i) {
            accY += stepY;
            // X subtracts the shear its row has gathered and Y the shear its column has gathered;
            // half the full shear is added back to both.
            const double nx = ((matXX[i] - marginX) / scale - accX) + halfShearX;
            const double ny = ((matYY[i] - marginY) / scale - accY) + halfShearY;
            if (waves) {
                matXX[i] = static_cast<float>(rowWave + nx);
                matYY[i] = static_cast<float>(colWaves[static_cast<size_t>(x)] + ny);
            } else {
                matXX[i] = static_cast<float>(nx);
                matYY[i] = static_cast<float>(ny);
            }
        }
    }
    });
    return 0;
}

// Undoes the resize margin and scale, then adds a row wave to X and a column wave to Y; there is
// no shear.
int32_t WarpOperations::Matrix_WaveFlagTransform(float* matXX, float* matYY, int32_t MatW,
                                                 int32_t MatH, int32_t SrcW, int32_t SrcH,
                                                 float ResizeFactor, int32_t WaveModeX,
                                                 float WavesFreqX, float WaveAmplitudeX,
                                                 int32_t WaveModeY, float WavesFreqY,
                                                 float WaveAmplitudeY) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    // The scale is narrowed to float and then widened, so every later division uses the float
    // value.
    const float scalef = warp::ResizeScale(ResizeFactor);
    const double scale = scalef;
    const double srcW = static_cast<float>(SrcW);
    const double srcH = static_cast<float>(SrcH);
    // The scaled side is narrowed before the margin is taken, which differs from the shear's
    // separately narrowed scaledW.
    const double marginX = static_cast<float>((srcW - static_cast<float>(scale * srcW)) * 0.5);
    const double marginY = static_cast<float>((srcH - static_cast<float>(scale * srcH)) * 0.5);
    const float ampX = static_cast<float>(WaveAmplitude(WaveAmplitudeX, MatW));
    const float ampY = static_cast<float>(WaveAmplitude(WaveAmplitudeY, MatH));
    // Built whatever the mode; WaveValue gives 0 for modes below 1.
    const std::vector<float> colWaves = ColumnWaves(WaveModeY, MatW, WavesFreqY, ampY);

    warp::ForRowBands(matXX, matYY, MatW, MatH, [&](int32_t y0, int32_t y1) {
    std::size_t i = static_cast<std::size_t>(y0) * static_cast<std::size_t>(MatW);
    for (int32_t y = y0; y < y1; ++y) {
        // The row wave for row y over a length of MatH; the same value applies to every column of
        // that row.
        const double rowWave = warp::WaveValue(WaveModeX, y, MatH, WavesFreqX, ampX);
        for (int32_t x = 0; x < MatW; ++x, ++i) {
            const double cw = colWaves[static_cast<size_t>(x)];
            matXX[i] = static_cast<float>(rowWave + (matXX[i] - marginX) / scale);
            matYY[i] = static_cast<float>(cw + (matYY[i] - marginY) / scale);
        }
    }
    });
    return 0;
}

}  // namespace kivrel
