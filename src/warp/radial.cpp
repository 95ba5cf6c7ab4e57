// The radial map transforms: the lens and the pinch about a centre, the two
// cylinders about a vertical or horizontal axis, and the polar transform;
// they share the strength, radius and scale settled from their parameters.
#include <kivrel/warp.h>

#include <algorithm>
#include <cmath>

#include "core/math.h"
#include "core/math_rows.h"
#include "warp/map.h"

namespace kivrel {

namespace {

// Offset in pixels: percent of a map side.
inline double Offset(float percent, int32_t side) {
    return static_cast<float>(static_cast<double>(percent) / 100.0 *
                              static_cast<double>(static_cast<float>(side)));
}

// Strength, radius and scale shared by the lens, the pinch and the cylinders.
struct Radial {
    float lv;  // strength: positive magnifies, otherwise shrinks
    double radius;
    double k;  // distance scale that keeps the rim in place

    Radial(float Level, float RadiusPre, int32_t MatW, int32_t MatH) {
        lv = static_cast<float>(static_cast<double>(Level) / 1000.0);
        const double halfSide = static_cast<float>(std::min(MatW, MatH) / 2);
        radius = static_cast<float>(halfSide * (static_cast<double>(RadiusPre) / 100.0));
        const float arg = static_cast<float>(static_cast<double>(std::fabs(lv)) * radius + 1.0);
        k = static_cast<float>(radius / static_cast<double>(core::LogF(arg)));
    }

    // The remapped distance of a point d from the centre or axis: the
    // argument of the exponential (magnifying) or logarithm (shrinking)...
    float RemapArgument(double d) const {
        return lv > 0.0f ? static_cast<float>(d / k) : static_cast<float>(1.0 - d * lv);
    }
    // ... and the distance from that function's value.
    double RemapFrom(float f) const {
        if (lv > 0.0f) return static_cast<float>((static_cast<double>(f) - 1.0) / lv);
        return static_cast<float>(static_cast<double>(f) * k);
    }
    double Remap(double d) const {
        const float a = RemapArgument(d);
        return RemapFrom(lv > 0.0f ? core::ExpF(a) : core::LogF(a));
    }
    // The function values of a row of arguments.
    void RemapRow(const float* a, float* f, std::size_t n) const {
        if (lv > 0.0f)
            core::ExpFRow(a, f, n);
        else
            core::LogFRow(a, f, n);
    }
};

// Elements the transforms with vector rows take at a time.
constexpr std::size_t kChunk = 256;

// Keeps a new coordinate inside a side of M pixels; NaN passes unchanged.
inline double ClampTo(double v, int32_t M) {
    if (v < 0.0) return 0.0;
    if (v >= static_cast<double>(static_cast<float>(static_cast<int64_t>(M) - 1)))
        return static_cast<float>(static_cast<int64_t>(M) - 2);
    return v;
}

}  // namespace

int32_t WarpOperations::Matrix_TransformLens(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                             int32_t, int32_t, float Level, float OffX, float OffY,
                                             float RadiusPre, int32_t BgMode) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double cx = static_cast<float>(MatW / 2);
    const double cy = static_cast<float>(MatH / 2);
    const double offX = Offset(OffX, MatW);
    const double offY = Offset(OffY, MatH);
    const Radial rd(Level, RadiusPre, MatW, MatH);
    // The element's new place from its distance, angle and the sine and
    // cosine of the angle.
    const auto place = [&](std::size_t i, float d, float remapped, float sinA, float cosA) {
        if (!(d <= rd.radius)) {
            if (BgMode != 0) matXX[i] = matYY[i] = -1.0f;
            return;
        }
        const double dn = rd.RemapFrom(remapped);
        const double nx = ClampTo(static_cast<float>(cosA * dn + cx), MatW);
        const double ny = ClampTo(static_cast<float>(sinA * dn + cy), MatH);
        matXX[i] = static_cast<float>(nx + offX);
        matYY[i] = static_cast<float>(ny + offY);
    };
    const auto distance = [&](std::size_t i, double* dx, double* dy) {
        *dx = (matXX[i] - cx) - offX;
        *dy = (matYY[i] - cy) - offY;
        return std::sqrt(static_cast<float>(*dx * *dx + *dy * *dy));
    };
    if (warp::Tangled(matXX, matYY, n)) {  // element by element, in order
        for (std::size_t i = 0; i < n; ++i) {
            double dx, dy;
            const float d = distance(i, &dx, &dy);
            if (!(d <= rd.radius)) {
                place(i, d, 0.0f, 0.0f, 0.0f);
                continue;
            }
            const float angle = core::Atan2F(static_cast<float>(dy), static_cast<float>(dx));
            float sinA, cosA;
            core::SinCosF(angle, &sinA, &cosA);
            const float a = rd.RemapArgument(d);
            place(i, d, rd.lv > 0.0f ? core::ExpF(a) : core::LogF(a), sinA, cosA);
        }
        return 0;
    }
    // Otherwise each element depends on its own place alone: the functions
    // run over chunks of elements (every element of the chunk, inside the
    // radius or not) before the places are written.
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        float d[kChunk], fy[kChunk], fx[kChunk], arg[kChunk], angle[kChunk], remapped[kChunk],
            sinA[kChunk], cosA[kChunk];
        for (std::size_t c0 = i0; c0 < i1; c0 += kChunk) {
            const std::size_t m = std::min(kChunk, i1 - c0);
            for (std::size_t j = 0; j < m; ++j) {
                double dx, dy;
                d[j] = distance(c0 + j, &dx, &dy);
                fy[j] = static_cast<float>(dy);
                fx[j] = static_cast<float>(dx);
                arg[j] = rd.RemapArgument(d[j]);
            }
            core::Atan2FRow(fy, fx, angle, m);
            rd.RemapRow(arg, remapped, m);
            core::SinCosFRow(angle, sinA, cosA, m);
            for (std::size_t j = 0; j < m; ++j) place(c0 + j, d[j], remapped[j], sinA[j], cosA[j]);
        }
    });
    return 0;
}

int32_t WarpOperations::Matrix_TransformPinch(float* matXX, float* matYY, int32_t MatW,
                                              int32_t MatH, int32_t, int32_t, float Level,
                                              float OffX, float OffY, float RadiusPre) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double cx = static_cast<float>(MatW / 2);
    const double cy = static_cast<float>(MatH / 2);
    const double offX = Offset(OffX, MatW);
    const double offY = Offset(OffY, MatH);
    // Always shrinking: a positive level counts as its negative.
    const Radial rd(Level > 0.0f ? -Level : Level, RadiusPre, MatW, MatH);
    const double lv = rd.lv;
    const auto offsets = [&](std::size_t i, double* dx, double* dy) {
        *dx = (matXX[i] - cx) - offX;
        *dy = (matYY[i] - cy) - offY;
    };
    // The element's new place from its offsets and angle.
    const auto place = [&](std::size_t i, double dx, double dy, double angle) {
        const double d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        const double dn = core::Log(1.0 - lv * d) * rd.k;
        double sinA, cosA;
        core::SinCos(angle, &sinA, &cosA);
        const double nx = ClampTo(static_cast<float>(cosA * dn + cx), MatW);
        const double ny = ClampTo(static_cast<float>(sinA * dn + cy), MatH);
        matXX[i] = static_cast<float>(nx + offX);
        matYY[i] = static_cast<float>(ny + offY);
    };
    if (warp::Tangled(matXX, matYY, n)) {  // element by element, in order
        for (std::size_t i = 0; i < n; ++i) {
            double dx, dy;
            offsets(i, &dx, &dy);
            place(i, dx, dy, core::Atan2F(static_cast<float>(dy), static_cast<float>(dx)));
        }
        return 0;
    }
    // Otherwise the angles, logarithms, sines and cosines of a chunk of
    // elements first (vector rows), then their places.
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        double arg[kChunk], dn[kChunk], wide[kChunk], sinA[kChunk], cosA[kChunk];
        float fy[kChunk], fx[kChunk], angle[kChunk];
        for (std::size_t c0 = i0; c0 < i1; c0 += kChunk) {
            const std::size_t m = std::min(kChunk, i1 - c0);
            for (std::size_t j = 0; j < m; ++j) {
                double dx, dy;
                offsets(c0 + j, &dx, &dy);
                fy[j] = static_cast<float>(dy);
                fx[j] = static_cast<float>(dx);
                const double d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                arg[j] = 1.0 - lv * d;
            }
            core::Atan2FRow(fy, fx, angle, m);
            for (std::size_t j = 0; j < m; ++j) wide[j] = angle[j];
            core::LogRow(arg, dn, m);
            core::SinCosRow(wide, sinA, cosA, m);
            for (std::size_t j = 0; j < m; ++j) {
                const double r = dn[j] * rd.k;
                const double nx = ClampTo(static_cast<float>(cosA[j] * r + cx), MatW);
                const double ny = ClampTo(static_cast<float>(sinA[j] * r + cy), MatH);
                matXX[c0 + j] = static_cast<float>(nx + offX);
                matYY[c0 + j] = static_cast<float>(ny + offY);
            }
        }
    });
    return 0;
}

namespace {

// The cylinder remap of one coordinate v about an axis: points within the
// radius move along the coordinate, on their own side of the axis. Returns
// false for a point outside the radius (or NaN).
inline bool CylinderRemap(const Radial& rd, double axis, double v, double* out) {
    const double d = std::fabs(static_cast<float>(v - axis));
    if (!(d <= rd.radius)) return false;
    const double dn = rd.Remap(d);
    *out = v < axis ? static_cast<float>(axis - dn) : static_cast<float>(dn + axis);
    return true;
}

}  // namespace

int32_t WarpOperations::Matrix_TransformCelenderX(float* matXX, float* matYY, int32_t MatW,
                                                  int32_t MatH, int32_t, int32_t, float Level,
                                                  float OffX, float RadiusPre) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double offX = Offset(OffX, MatW);
    const double axis =
        static_cast<float>(static_cast<double>(static_cast<float>(MatW / 2)) - offX);
    const Radial rd(Level, RadiusPre, MatW, MatH);
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
        double nx;
        if (!CylinderRemap(rd, axis, matXX[i], &nx)) continue;
        matXX[i] = static_cast<float>(ClampTo(nx, MatW));
        matYY[i] = static_cast<float>(ClampTo(matYY[i], MatH));
    }
    });
    return 0;
}

int32_t WarpOperations::Matrix_TransformCelenderY(float* matXX, float* matYY, int32_t MatW,
                                                  int32_t MatH, int32_t, int32_t, float Level,
                                                  float OffY, float RadiusPre) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double offY = Offset(OffY, MatH);
    const double axis =
        static_cast<float>(static_cast<double>(static_cast<float>(MatH / 2)) - offY);
    const Radial rd(Level, RadiusPre, MatW, MatH);
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
        double ny;
        if (!CylinderRemap(rd, axis, matYY[i], &ny)) continue;
        matXX[i] = static_cast<float>(ClampTo(matXX[i], MatW));
        matYY[i] = static_cast<float>(ClampTo(ny, MatH));
    }
    });
    return 0;
}

int32_t WarpOperations::Matrix_TransformPolar(float* matXX, float* matYY, int32_t MatW,
                                              int32_t MatH, int32_t, int32_t) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double cx = static_cast<float>(MatW / 2);
    const double cy = static_cast<float>(MatH / 2);
    const double w = static_cast<float>(MatW);
    const double h = static_cast<float>(MatH);
    // Distance of half the smaller side reaches row 0.
    const double reach = static_cast<float>(static_cast<double>(std::min(MatW, MatH)) * 0.5);
    // The element's new place from its offsets and angle.
    const auto place = [&](std::size_t i, float dx, float dy, double angle) {
        const double dist = std::sqrt(
            static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        const float nx = static_cast<float>(static_cast<float>(angle * w / 6.4) + cx);
        const float ny = static_cast<float>(h - static_cast<float>(dist * h / reach));
        if (nx >= 0.0f && nx <= w && ny >= 0.0f && ny <= h) {
            matXX[i] = nx;
            matYY[i] = ny;
        } else {
            matXX[i] = matYY[i] = -1.0f;
        }
    };
    if (warp::Tangled(matXX, matYY, n)) {  // element by element, in order
        for (std::size_t i = 0; i < n; ++i) {
            const float dx = static_cast<float>(cx - matXX[i]);
            const float dy = static_cast<float>(matYY[i] - cy);
            place(i, dx, dy, core::Atan2F(dy, dx));
        }
        return 0;
    }
    // Otherwise the angles of a chunk of elements first, then their places.
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        float dx[kChunk], dy[kChunk], angle[kChunk];
        for (std::size_t c0 = i0; c0 < i1; c0 += kChunk) {
            const std::size_t m = std::min(kChunk, i1 - c0);
            for (std::size_t j = 0; j < m; ++j) {
                dx[j] = static_cast<float>(cx - matXX[c0 + j]);
                dy[j] = static_cast<float>(matYY[c0 + j] - cy);
            }
            core::Atan2FRow(dy, dx, angle, m);
            for (std::size_t j = 0; j < m; ++j) place(c0 + j, dx[j], dy[j], angle[j]);
        }
    });
    return 0;
}

}  // namespace kivrel
