// The shifting map transforms: a random scatter of every element, a whole-
// pixel offset that wraps around the map, and the resize-only prototype.
#include <kivrel/warp.h>

#include "frame/frame.h"
#include "warp/map.h"

namespace kivrel {

int32_t WarpOperations::Matrix_TransformRandom(float* matXX, float* matYY, int32_t MatW,
                                               int32_t MatH, int32_t, int32_t, float xLevel,
                                               float yLevel, float ResizeFactor) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double scale = warp::ResizeScale(ResizeFactor);
    const double halfX = static_cast<double>(xLevel) * 0.5;
    const double halfY = static_cast<double>(yLevel) * 0.5;
    // Two draws per element, across first: a band of rows starts its own
    // generator where the draws of the rows before it end.
    const uint32_t start = frame::RandomState();
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        frame::RandomStream draws{frame::RandomJump(start, 2 * static_cast<uint64_t>(i0))};
        for (std::size_t i = i0; i < i1; ++i) {
            const double rx = static_cast<float>(
                static_cast<double>(static_cast<float>(draws.Draw())) / 32767.0 * xLevel);
            const double ry = static_cast<float>(
                static_cast<double>(static_cast<float>(draws.Draw())) / 32767.0 * yLevel);
            matXX[i] = static_cast<float>(((rx + matXX[i]) - halfX) / scale);
            matYY[i] = static_cast<float>(((ry + matYY[i]) - halfY) / scale);
        }
    });
    frame::SetRandomState(frame::RandomJump(start, 2 * static_cast<uint64_t>(n)));
    return 0;
}

namespace {

// Whole-pixel shift of `percent` of `side`, reduced modulo the side (the
// remainder keeps the sign of the shift).
inline int32_t Shift(float percent, int32_t side) {
    const double s =
        static_cast<double>(percent) / 100.0 * static_cast<double>(static_cast<float>(side));
    return frame::TruncInt32(s) % side;
}

// Moves v by `shift` and wraps it once with a period of side - 1.
inline double ShiftAndWrap(int32_t shift, float v, int32_t side) {
    const double period = static_cast<float>(side - 1);
    double r = static_cast<float>(static_cast<double>(shift) + v);
    if (r > static_cast<double>(static_cast<float>(side - 2))) r = static_cast<float>(r - period);
    if (r < 0.0) r = static_cast<float>(period + r);
    return r;
}

}  // namespace

int32_t WarpOperations::Matrix_TransformOffset(float* matXX, float* matYY, int32_t MatW,
                                               int32_t MatH, int32_t, int32_t, float xOffPre,
                                               float yOffPre, float ResizeFactor) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double scale = warp::ResizeScale(ResizeFactor);
    const int32_t shiftX = Shift(xOffPre, MatW);
    const int32_t shiftY = Shift(yOffPre, MatH);
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        for (std::size_t i = i0; i < i1; ++i) {
            matXX[i] = static_cast<float>(ShiftAndWrap(shiftX, matXX[i], MatW) / scale);
            matYY[i] = static_cast<float>(ShiftAndWrap(shiftY, matYY[i], MatH) / scale);
        }
    });
    return 0;
}

int32_t WarpOperations::Matrix_TransformPROTOTYPE(float* matXX, float* matYY, int32_t MatW,
                                                  int32_t MatH, int32_t, int32_t,
                                                  float ResizeFactor) {
    const std::size_t n = warp::MapElements(matXX, matYY, MatW, MatH);
    if (n == 0) return 0;
    const double scale = warp::ResizeScale(ResizeFactor);
    warp::ForElementBands(matXX, matYY, MatW, MatH, [&](std::size_t i0, std::size_t i1) {
        for (std::size_t i = i0; i < i1; ++i) {
            matXX[i] = static_cast<float>(matXX[i] / scale);
            matYY[i] = static_cast<float>(matYY[i] / scale);
        }
    });
    return 0;
}

}  // namespace kivrel
