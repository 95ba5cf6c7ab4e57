// Convolution with a caller kernel. Every term is added to the single-
// precision value of the running sum in double and truncated back to an
// integer, so the order of the kernel cells (columns outer, rows inner) is
// part of the result.

#include <kivrel/bitmap_functions.h>

#include <cstddef>
#include <vector>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

namespace {

// A kernel cell of non-zero weight, in visiting order.
struct Cell {
    int32_t dx, dy;            // offset of its sample from the filtered pixel
    std::ptrdiff_t offset;     // the same offset in source bytes
    double weight;
};

inline int32_t AddTerm(int32_t sum, uint8_t sample, double weight) {
    return frame::TruncInt32(static_cast<double>(static_cast<float>(sum)) +
                             static_cast<double>(sample) * weight);
}

}  // namespace

int32_t FilterOperations::AppalyFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh,
                                       const float* pMatrix, float k, float bias) {
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, false, false}, pair)) return 1;
    const bool anyCell = fw > 0 && fh > 0;
    if (anyCell && pMatrix == nullptr) return 1;
    const ImageView& src = *pair.src;
    const ImageView& des = *pair.des;
    const int32_t reachX = fw / 2;
    const int32_t reachY = fh / 2;

    std::vector<Cell> cells;
    if (anyCell) {
        cells.reserve(static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh));
        for (int32_t i = 0; i < fw; ++i)
            for (int32_t j = 0; j < fh; ++j) {
                const float w = pMatrix[static_cast<std::ptrdiff_t>(j) * fw + i];
                if (w == 0.0f) continue;
                const int32_t dx = i - reachX;
                const int32_t dy = j - reachY;
                cells.push_back({dx, dy,
                                 static_cast<std::ptrdiff_t>(dy) * src.stride + filter::Px3(dx),
                                 static_cast<double>(w)});
            }
    }
    const bool divide = k != 1.0f && k != 0.0f;
    const bool shift = bias != 0.0f;
    const double kd = static_cast<double>(k);
    const double biasd = static_cast<double>(bias);

    for (int32_t y = 0; y < pair.rows; ++y) {
        const uint8_t* srcRow = src.Row(y);
        uint8_t* desRow = des.Row(y);
        // The rows of this pixel's window all lie in the image.
        const bool rowsInside = y - reachY >= 0 && y - reachY + fh - 1 < src.height;
        for (int32_t x = 0; x < pair.cols; ++x) {
            const uint8_t* centre = srcRow + filter::Px3(x);
            int32_t sum[3] = {0, 0, 0};
            if (rowsInside && x - reachX >= 0 && x - reachX + fw - 1 < src.width) {
                for (const Cell& cell : cells) {
                    const uint8_t* s = centre + cell.offset;
                    for (int c = 0; c < 3; ++c) sum[c] = AddTerm(sum[c], s[c], cell.weight);
                }
            } else {
                for (const Cell& cell : cells) {
                    const int32_t sx = x + cell.dx;
                    const int32_t sy = y + cell.dy;
                    const uint8_t* s = sx >= 0 && sx < src.width && sy >= 0 && sy < src.height
                                           ? centre + cell.offset
                                           : centre;
                    for (int c = 0; c < 3; ++c) sum[c] = AddTerm(sum[c], s[c], cell.weight);
                }
            }
            uint8_t* d = desRow + filter::Px3(x);
            for (int c = 0; c < 3; ++c) {
                int32_t v = sum[c];
                if (divide)
                    v = frame::TruncInt32(static_cast<double>(static_cast<float>(v)) / kd);
                if (shift)
                    v = frame::TruncInt32(static_cast<double>(static_cast<float>(v)) + biasd);
                d[c] = frame::ClampByte(v);
            }
        }
    }
    return 1;
}

}  // namespace kivrel
