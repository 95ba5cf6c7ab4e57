// The perspective map transform: a horizontal and a vertical narrowing of the
// map towards one edge, each with its strength limited to -49..49 percent.
#include <kivrel/warp.h>

#include "warp/map.h"
#include "warp/perspective_lanes.h"

namespace kivrel {

namespace {

// Perspective strength limited to -49..49 percent; NaN passes unchanged.
inline float ClampPerspective(float v) {
    if (v > 49.0f) return 49.0f;
    if (v < -49.0f) return -49.0f;
    return v;
}

}  // namespace

void warp::reference::PerspectiveRun(const Perspective& p, float* xs, float* ys, std::size_t n) {
    const double W = p.W, H = p.H, px = p.px, py = p.py, px2 = p.px2, py2 = p.py2;
    for (std::size_t i = 0; i < n; ++i) {
        double X = xs[i];
        double Y = ys[i];
        if (p.xSign > 0) {
            const float nx = static_cast<float>(((X - Y * px) * W) / (W - Y * px2));
            const float ny = static_cast<float>((1.0 / (W / (W - (H - Y) * px2))) * Y);
            X = nx;
            Y = ny;
        } else if (p.xSign < 0) {
            const double t = H - Y;
            const double scale = static_cast<float>(W / (W - px2 * t));
            const float nx = static_cast<float>((X - px * t) * scale);
            const float ny = static_cast<float>(scale * Y);
            X = nx;
            Y = ny;
        }
        if (p.ySign > 0) {
            const float nx = static_cast<float>((1.0 / (H / (H - (W - X) * py2))) * X);
            const float ny = static_cast<float>(((Y - X * py) * H) / (H - X * py2));
            X = nx;
            Y = ny;
        } else if (p.ySign < 0) {
            const double t = W - X;
            const double d = H - py2 * t;
            const float nx = static_cast<float>((H / d) * X);
            const float ny = static_cast<float>(((Y - py * t) * H) / d);
            X = nx;
            Y = ny;
        }
        xs[i] = static_cast<float>(X);
        ys[i] = static_cast<float>(Y);
    }
}

int32_t WarpOperations::Matrix_AddPerspectiveTransform(float* matXX, float* matYY, int32_t MatW,
                                                       int32_t MatH, int32_t SrcW, int32_t SrcH,
                                                       float XPrespective, float YPrespective) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const float xp = ClampPerspective(XPrespective);
    const float yp = ClampPerspective(YPrespective);
    if (!(xp > 0.0f || xp < 0.0f || yp > 0.0f || yp < 0.0f)) return 0;
    const double W = static_cast<float>(SrcW);
    const double H = static_cast<float>(SrcH);
    double px = static_cast<float>(static_cast<double>(xp) / 100.0 * W / H);
    double py = static_cast<float>(static_cast<double>(yp) / 100.0 * H / W);
    double px2 = static_cast<float>(px * 2.0);
    double py2 = static_cast<float>(py * 2.0);
    // A negative setting narrows towards the other edge with the strength
    // made positive.
    if (xp < 0.0f) {
        px = -px;
        px2 = -px2;
    }
    if (yp < 0.0f) {
        py = -py;
        py2 = -py2;
    }

    // The vertical pass of an element only needs what the horizontal pass
    // left in that element, so both run in one walk.
    const warp::Perspective p{W,   H,   px,  py,  px2, py2, xp > 0.0f ? 1 : xp < 0.0f ? -1 : 0,
                              yp > 0.0f ? 1 : yp < 0.0f ? -1 : 0};
    const bool tangled = warp::Tangled(matXX, matYY, n);
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        if (tangled)
            warp::reference::PerspectiveRun(p, matXX + i0, matYY + i0, i1 - i0);
        else
            warp::PerspectiveRun(p, matXX + i0, matYY + i0, i1 - i0);
    });
    return 0;
}

}  // namespace kivrel
