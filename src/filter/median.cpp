// Rank filters over a window whose cells outside the image repeat the
// filtered pixel. The value picked is the one at index n / 2 + 1 of the
// ascending order of the n window values (one above the middle), per channel.

#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

namespace {

// The rank picked from n values: 1 - truncate(n x -0.5), kept inside the
// window (a window of fewer than three cells picks its largest value).
int32_t PickedIndex(int32_t n) {
    if (n < 1) return 0;
    const int32_t index =
        1 - frame::TruncInt32(static_cast<double>(static_cast<float>(n)) * -0.5);
    return std::clamp(index, 0, n - 1);
}

// The window of a filter call and where its cells fall for one pixel.
struct Window {
    int32_t fw, fh, reachX, reachY, n, index;

    Window(int16_t w, int16_t h)
        : fw(w), fh(h), reachX(w / 2), reachY(h / 2), n(static_cast<int32_t>(w) * h),
          index(PickedIndex(static_cast<int32_t>(w) * h)) {}
    bool HasCells() const { return fw > 0 && fh > 0; }
};

// Windows up to this many cells are ranked by partial sorting; larger ones
// through a histogram of the 256 byte values.
constexpr int32_t kSortedWindow = 64;

// Picked rank of each channel of the bytes under the window of (x, y).
class ByteRanker {
public:
    ByteRanker(const ImageView& src, const Window& win) : src_(src), win_(win) {
        if (win.n <= kSortedWindow) values_.reset(new uint8_t[3 * static_cast<std::size_t>(win.n)]);
    }

    void Pick(int32_t x, int32_t y, uint8_t out[3]) {
        const uint8_t* centre = src_.Row(y) + filter::Px3(x);
        // The part of the window inside the image; every other cell repeats
        // the centre pixel.
        const int32_t x0 = std::max(x - win_.reachX, 0);
        const int32_t x1 = std::min(x - win_.reachX + win_.fw, src_.width);
        const int32_t y0 = std::max(y - win_.reachY, 0);
        const int32_t y1 = std::min(y - win_.reachY + win_.fh, src_.height);
        const int32_t outside = win_.n - (x1 - x0) * (y1 - y0);
        if (values_) {
            uint8_t* v[3] = {values_.get(), values_.get() + win_.n, values_.get() + 2 * win_.n};
            int32_t m = 0;
            for (int32_t r = y0; r < y1; ++r) {
                const uint8_t* s = src_.Row(r) + filter::Px3(x0);
                for (int32_t c = x0; c < x1; ++c, s += 3, ++m)
                    for (int k = 0; k < 3; ++k) v[k][m] = s[k];
            }
            for (int32_t e = 0; e < outside; ++e, ++m)
                for (int k = 0; k < 3; ++k) v[k][m] = centre[k];
            for (int k = 0; k < 3; ++k) {
                std::nth_element(v[k], v[k] + win_.index, v[k] + win_.n);
                out[k] = v[k][win_.index];
            }
            return;
        }
        std::array<std::array<uint32_t, 256>, 3> counts{};
        for (int32_t r = y0; r < y1; ++r) {
            const uint8_t* s = src_.Row(r) + filter::Px3(x0);
            for (int32_t c = x0; c < x1; ++c, s += 3)
                for (int k = 0; k < 3; ++k) ++counts[k][s[k]];
        }
        for (int k = 0; k < 3; ++k) {
            counts[k][centre[k]] += static_cast<uint32_t>(outside);
            uint32_t seen = 0;
            int32_t value = 0;
            while ((seen += counts[k][value]) <= static_cast<uint32_t>(win_.index)) ++value;
            out[k] = static_cast<uint8_t>(value);
        }
    }

private:
    const ImageView& src_;
    const Window& win_;
    std::unique_ptr<uint8_t[]> values_;
};

// Ascending order of floats with NaN after every number, so that the order
// stays strict and weak whatever the weights are.
inline bool FloatLess(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

// Truncation into a signed 16-bit value.
inline int16_t Trunc16(double v) { return frame::Wrap16(frame::TruncInt32(v)); }

template <bool Threshold>
int32_t ByteMedian(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh, int32_t lowTH,
                   int32_t highTH) {
    const Window win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, Threshold, true}, pair) ||
        !win.HasCells())
        return win.n;
    ByteRanker ranker(*pair.src, win);
    for (int32_t y = 0; y < pair.rows; ++y) {
        const uint8_t* srcRow = pair.src->Row(y);
        uint8_t* desRow = pair.des->Row(y);
        for (int32_t x = 0; x < pair.cols; ++x) {
            uint8_t m[3];
            ranker.Pick(x, y, m);
            uint8_t* d = desRow + filter::Px3(x);
            if (Threshold) {
                const uint8_t* c = srcRow + filter::Px3(x);
                for (int k = 0; k < 3; ++k) {
                    const bool near = m[k] > frame::WrapSub(c[k], lowTH) &&
                                      m[k] < frame::WrapAdd(c[k], highTH);
                    d[k] = near ? m[k] : c[k];
                }
            } else {
                for (int k = 0; k < 3; ++k) d[k] = m[k];
            }
        }
    }
    return win.n;
}

}  // namespace

int32_t FilterOperations::AppalyMedianFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                             int16_t fh) {
    return ByteMedian<false>(bmpSrc, bmpDes, fw, fh, 0, 0);
}

int32_t FilterOperations::AppalyMedianFilterWithTH(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                   int16_t fh, int32_t LowTH, int32_t HighTH) {
    return ByteMedian<true>(bmpSrc, bmpDes, fw, fh, LowTH, HighTH);
}

int32_t FilterOperations::AppalyMedianFilterWithWieght(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                       int16_t fh, const float* pMatrix, float k,
                                                       float bias) {
    const Window win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, false, true}, pair) ||
        !win.HasCells() || pMatrix == nullptr)
        return win.n;
    const ImageView& src = *pair.src;
    const std::size_t n = static_cast<std::size_t>(win.n);
    std::unique_ptr<float[]> values(new float[3 * n]);
    float* v[3] = {values.get(), values.get() + n, values.get() + 2 * n};
    const bool divide = k != 1.0f && k != 0.0f;
    const bool shift = bias != 0.0f;

    for (int32_t y = 0; y < pair.rows; ++y) {
        uint8_t* desRow = pair.des->Row(y);
        for (int32_t x = 0; x < pair.cols; ++x) {
            const uint8_t* centre = src.Row(y) + filter::Px3(x);
            std::size_t e = 0;
            for (int32_t i = 0; i < win.fw; ++i) {
                const int32_t sx = x - win.reachX + i;
                for (int32_t j = 0; j < win.fh; ++j, ++e) {
                    const double w =
                        static_cast<double>(pMatrix[static_cast<std::ptrdiff_t>(j) * win.fw + i]);
                    if (w == 0.0) {  // contributes 0, the image is not read
                        v[0][e] = v[1][e] = v[2][e] = 0.0f;
                        continue;
                    }
                    const int32_t sy = y - win.reachY + j;
                    const uint8_t* s = sx >= 0 && sx < src.width && sy >= 0 && sy < src.height
                                           ? src.Row(sy) + filter::Px3(sx)
                                           : centre;
                    for (int c = 0; c < 3; ++c)
                        v[c][e] = frame::Narrow(static_cast<double>(s[c]) * w);
                }
            }
            uint8_t* d = desRow + filter::Px3(x);
            for (int c = 0; c < 3; ++c) {
                std::nth_element(v[c], v[c] + win.index, v[c] + n, FloatLess);
                int16_t value = Trunc16(static_cast<double>(v[c][win.index]));
                if (divide) value = Trunc16(static_cast<double>(value) / static_cast<double>(k));
                if (shift) value = Trunc16(static_cast<double>(value) + static_cast<double>(bias));
                d[c] = frame::ClampByte(value);
            }
        }
    }
    return win.n;
}

}  // namespace kivrel
