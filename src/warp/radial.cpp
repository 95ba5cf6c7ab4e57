// The radial map transforms: the lens and the pinch about a centre, the two
// cylinders about a vertical or horizontal axis, and the polar transform;
// they share the strength, radius and scale settled from their parameters.
#include <kivrel/warp.h>

#include <algorithm>
#include <cmath>

#include "core/math.h"
#include "warp/map.h"
#include "warp/radial_lanes.h"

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

    explicit Radial(const warp::RadialFrame& f) : lv(f.lv), radius(f.radius), k(f.k) {}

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
};

// Keeps a new coordinate inside a side of M pixels; NaN passes unchanged.
inline double ClampTo(double v, int32_t M) {
    if (v < 0.0) return 0.0;
    if (v >= static_cast<double>(static_cast<float>(static_cast<int64_t>(M) - 1)))
        return static_cast<float>(static_cast<int64_t>(M) - 2);
    return v;
}

}  // namespace

namespace warp::reference {

void LensRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    const Radial rd(f);
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = (xs[i] - f.cx) - f.offX;
        const double dy = (ys[i] - f.cy) - f.offY;
        const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        if (!(d <= f.radius)) {
            if (f.bgMode != 0) xs[i] = ys[i] = -1.0f;
            continue;
        }
        const float angle = core::Atan2F(static_cast<float>(dy), static_cast<float>(dx));
        float sinA, cosA;
        core::SinCosF(angle, &sinA, &cosA);
        const double dn = rd.Remap(d);
        const double nx = ClampTo(static_cast<float>(cosA * dn + f.cx), f.matW);
        const double ny = ClampTo(static_cast<float>(sinA * dn + f.cy), f.matH);
        xs[i] = static_cast<float>(nx + f.offX);
        ys[i] = static_cast<float>(ny + f.offY);
    }
}

void PinchRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    const double lv = f.lv;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = (xs[i] - f.cx) - f.offX;
        const double dy = (ys[i] - f.cy) - f.offY;
        const double angle = core::Atan2F(static_cast<float>(dy), static_cast<float>(dx));
        const double d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        const double dn = core::Log(1.0 - lv * d) * f.k;
        double sinA, cosA;
        core::SinCos(angle, &sinA, &cosA);
        const double nx = ClampTo(static_cast<float>(cosA * dn + f.cx), f.matW);
        const double ny = ClampTo(static_cast<float>(sinA * dn + f.cy), f.matH);
        xs[i] = static_cast<float>(nx + f.offX);
        ys[i] = static_cast<float>(ny + f.offY);
    }
}

void PolarRun(const RadialFrame& f, float* xs, float* ys, std::size_t n) {
    const double w = static_cast<float>(f.matW);
    const double h = static_cast<float>(f.matH);
    // Distance of half the smaller side reaches row 0.
    const double reach = static_cast<float>(static_cast<double>(std::min(f.matW, f.matH)) * 0.5);
    for (std::size_t i = 0; i < n; ++i) {
        const float dx = static_cast<float>(f.cx - xs[i]);
        const float dy = static_cast<float>(ys[i] - f.cy);
        const double angle = core::Atan2F(dy, dx);
        const double dist = std::sqrt(
            static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        const float nx = static_cast<float>(static_cast<float>(angle * w / 6.4) + f.cx);
        const float ny = static_cast<float>(h - static_cast<float>(dist * h / reach));
        if (nx >= 0.0f && nx <= w && ny >= 0.0f && ny <= h) {
            xs[i] = nx;
            ys[i] = ny;
        } else {
            xs[i] = ys[i] = -1.0f;
        }
    }
}

}  // namespace warp::reference

namespace {

// The frame of a transform about the map centre moved by offsets in percent.
warp::RadialFrame CentreFrame(int32_t MatW, int32_t MatH, float OffX, float OffY) {
    warp::RadialFrame f{};
    f.cx = static_cast<float>(MatW / 2);
    f.cy = static_cast<float>(MatH / 2);
    f.offX = static_cast<float>(Offset(OffX, MatW));
    f.offY = static_cast<float>(Offset(OffY, MatH));
    f.matW = MatW;
    f.matH = MatH;
    return f;
}

// Runs the element walk over bands: the vector form, or in order the
// element-by-element one for tangled arrays.
template <class Run, class Reference>
void Walk(float* matXX, float* matYY, int32_t MatW, int32_t MatH, Run run, Reference reference) {
    const bool tangled = warp::Tangled(matXX, matYY, warp::MapElements(matXX, matYY, MatW, MatH));
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        if (tangled)
            reference(matXX + i0, matYY + i0, i1 - i0);
        else
            run(matXX + i0, matYY + i0, i1 - i0);
    });
}

}  // namespace

int32_t WarpOperations::Matrix_TransformLens(float* matXX, float* matYY, int32_t MatW, int32_t MatH,
                                             int32_t, int32_t, float Level, float OffX, float OffY,
                                             float RadiusPre, int32_t BgMode) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    warp::RadialFrame f = CentreFrame(MatW, MatH, OffX, OffY);
    const Radial rd(Level, RadiusPre, MatW, MatH);
    f.lv = rd.lv;
    f.radius = rd.radius;
    f.k = rd.k;
    f.bgMode = BgMode;
    Walk(matXX, matYY, MatW, MatH,
         [&](float* x, float* y, std::size_t n) { warp::LensRun(f, x, y, n); },
         [&](float* x, float* y, std::size_t n) { warp::reference::LensRun(f, x, y, n); });
    return 0;
}

int32_t WarpOperations::Matrix_TransformPinch(float* matXX, float* matYY, int32_t MatW,
                                              int32_t MatH, int32_t, int32_t, float Level,
                                              float OffX, float OffY, float RadiusPre) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    warp::RadialFrame f = CentreFrame(MatW, MatH, OffX, OffY);
    // Always shrinking: a positive level counts as its negative.
    const Radial rd(Level > 0.0f ? -Level : Level, RadiusPre, MatW, MatH);
    f.lv = rd.lv;
    f.radius = rd.radius;
    f.k = rd.k;
    Walk(matXX, matYY, MatW, MatH,
         [&](float* x, float* y, std::size_t n) { warp::PinchRun(f, x, y, n); },
         [&](float* x, float* y, std::size_t n) { warp::reference::PinchRun(f, x, y, n); });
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

// The cylinder about a vertical (alongY false) or horizontal axis at offset
// percent off of the middle.
void Cylinder(float* matXX, float* matYY, int32_t MatW, int32_t MatH, float Level, float off,
              float RadiusPre, bool alongY) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return;
    const int32_t side = alongY ? MatH : MatW;
    const double axis = static_cast<float>(static_cast<double>(static_cast<float>(side / 2)) -
                                           Offset(off, side));
    warp::RadialFrame f = CentreFrame(MatW, MatH, 0.0f, 0.0f);
    const Radial rd(Level, RadiusPre, MatW, MatH);
    f.lv = rd.lv;
    f.radius = rd.radius;
    f.k = rd.k;
    // One array in both roles reads each element's second coordinate after
    // writing its first: the element walk.
    const bool ordered = matXX == matYY;
    Walk(matXX, matYY, MatW, MatH,
         [&](float* x, float* y, std::size_t n) {
             if (ordered)
                 warp::reference::CylinderRun(f, axis, alongY, x, y, n);
             else
                 warp::CylinderRun(f, axis, alongY, x, y, n);
         },
         [&](float* x, float* y, std::size_t n) {
             warp::reference::CylinderRun(f, axis, alongY, x, y, n);
         });
}

}  // namespace

void warp::reference::CylinderRun(const RadialFrame& f, double axis, bool alongY, float* xs,
                                  float* ys, std::size_t n) {
    const Radial rd(f);
    for (std::size_t i = 0; i < n; ++i) {
        double nv;
        if (!CylinderRemap(rd, axis, alongY ? ys[i] : xs[i], &nv)) continue;
        if (alongY) {
            xs[i] = static_cast<float>(ClampTo(xs[i], f.matW));
            ys[i] = static_cast<float>(ClampTo(nv, f.matH));
        } else {
            xs[i] = static_cast<float>(ClampTo(nv, f.matW));
            ys[i] = static_cast<float>(ClampTo(ys[i], f.matH));
        }
    }
}

int32_t WarpOperations::Matrix_TransformCelenderX(float* matXX, float* matYY, int32_t MatW,
                                                  int32_t MatH, int32_t, int32_t, float Level,
                                                  float OffX, float RadiusPre) {
    Cylinder(matXX, matYY, MatW, MatH, Level, OffX, RadiusPre, false);
    return 0;
}

int32_t WarpOperations::Matrix_TransformCelenderY(float* matXX, float* matYY, int32_t MatW,
                                                  int32_t MatH, int32_t, int32_t, float Level,
                                                  float OffY, float RadiusPre) {
    Cylinder(matXX, matYY, MatW, MatH, Level, OffY, RadiusPre, true);
    return 0;
}

int32_t WarpOperations::Matrix_TransformPolar(float* matXX, float* matYY, int32_t MatW,
                                              int32_t MatH, int32_t, int32_t) {
    if (warp::MapElements(matXX, matYY, MatW, MatH) == 0) return 0;
    const warp::RadialFrame f = CentreFrame(MatW, MatH, 0.0f, 0.0f);
    Walk(matXX, matYY, MatW, MatH,
         [&](float* x, float* y, std::size_t n) { warp::PolarRun(f, x, y, n); },
         [&](float* x, float* y, std::size_t n) { warp::reference::PolarRun(f, x, y, n); });
    return 0;
}

}  // namespace kivrel
