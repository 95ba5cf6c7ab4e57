// The rankers of the median filters. Each ranks the windows of a band of
// rows, per channel, and hands the picked values of runs of pixels to a sink:
// sink(y, x, ranked, len) with the picked value of every channel of pixels
// x, x + 1, ... of row y in ranked[0 .. len - 1]. A cell of a window that
// lies outside the image takes the value of the pixel being filtered.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "filter/rank_kernels.h"
#include "filter/rank_network.h"
#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel::filter {

// Window cells as they are: the byte of every cell.
struct CellBytes {
    using Value = uint8_t;
    static constexpr int32_t kRunPixels = 256;
    void Select(int32_t, int32_t) {}
    bool Zero() const { return false; }
    void operator()(uint8_t* to, const uint8_t* from, std::size_t count) const {
        std::memcpy(to, from, count);
    }
};

// Weighted window cells: float(byte x weight), 0 for a cell of weight 0.
struct WeightedCells {
    using Value = float;
    static constexpr int32_t kRunPixels = 64;
    const float* kernel;
    int32_t fw;
    double weight = 0.0;
    void Select(int32_t i, int32_t j) {
        weight = static_cast<double>(kernel[static_cast<std::ptrdiff_t>(j) * fw + i]);
    }
    bool Zero() const { return weight == 0.0; }
    void operator()(float* to, const uint8_t* from, std::size_t count) const {
        for (std::size_t e = 0; e < count; ++e)
            to[e] = frame::Narrow(static_cast<double>(from[e]) * weight);
    }
};

// Ranks every window with the general network. Each window cell has a plane
// holding, for a run of pixels, that cell's value for each pixel and channel,
// so one compare-exchange of two planes works on a whole run at once.
template <class Cells>
class NetworkRanker {
public:
    using Value = typename Cells::Value;
    static constexpr std::size_t kRunValues = static_cast<std::size_t>(Cells::kRunPixels) * 3;

    NetworkRanker(const frame::ImageView& src, const Window& win, Cells cells)
        : src_(src), win_(win), cells_(cells), network_(win.n, win.index),
          planes_(new Value[kRunValues * static_cast<std::size_t>(win.n)]) {}

    template <class Sink>
    void Band(int32_t r0, int32_t r1, int32_t cols, Sink&& sink) {
        for (int32_t y = r0; y < r1; ++y) Row(y, 0, cols, sink);
    }

    // Ranks pixels x0 .. x1 - 1 of row y.
    template <class Sink>
    void Row(int32_t y, int32_t x0, int32_t x1, Sink&& sink) {
        const uint8_t* centreRow = src_.Row(y);
        Value* const planes = planes_.get();
        for (int32_t xa = x0; xa < x1; xa += Cells::kRunPixels) {
            const int32_t xb = std::min(x1, xa + Cells::kRunPixels);
            const std::size_t len = Bytes(xb - xa);
            Value* plane = planes;
            for (int32_t i = 0; i < win_.fw; ++i) {
                const int32_t dx = i - win_.reachX;
                // Pixels x of the run whose column x + dx lies in the image.
                const int32_t in0 = std::clamp(-dx, xa, xb);
                const int32_t in1 = std::clamp(src_.width - dx, in0, xb);
                for (int32_t j = 0; j < win_.fh; ++j, plane += kRunValues) {
                    cells_.Select(i, j);
                    if (cells_.Zero()) {
                        std::fill(plane, plane + len, Value());
                        continue;
                    }
                    const int32_t sy = y - win_.reachY + j;
                    if (sy < 0 || sy >= src_.height) {
                        cells_(plane, centreRow + Px3(xa), len);
                        continue;
                    }
                    if (in0 > xa) cells_(plane, centreRow + Px3(xa), Bytes(in0 - xa));
                    if (in1 > in0)
                        cells_(plane + Px3(in0 - xa), src_.Row(sy) + Px3(in0 + dx),
                               Bytes(in1 - in0));
                    if (xb > in1)
                        cells_(plane + Px3(in1 - xa), centreRow + Px3(in1), Bytes(xb - in1));
                }
            }
            ApplyNetwork(network_.Pairs(), network_.Count(), planes, kRunValues, len);
            sink(y, xa, static_cast<const Value*>(planes + kRunValues * static_cast<std::size_t>(win_.index)),
                 len);
        }
    }

private:
    static std::size_t Bytes(int32_t pixels) { return static_cast<std::size_t>(pixels) * 3; }

    const frame::ImageView& src_;
    const Window& win_;
    Cells cells_;
    RankNetwork network_;
    std::unique_ptr<Value[]> planes_;
};

// The kernels of the presorted FW x FH windows.
template <int32_t FW, int32_t FH>
struct PresortKernels;
template <>
struct PresortKernels<5, 5> {
    static constexpr auto SortColumns = &SortColumns5;
    static constexpr auto Rank = &Rank5;
};
template <>
struct PresortKernels<7, 7> {
    static constexpr auto SortColumns = &SortColumns7;
    static constexpr auto Rank = &Rank7;
};
template <>
struct PresortKernels<9, 9> {
    static constexpr auto SortColumns = &SortColumns9;
    static constexpr auto Rank = &Rank9;
};

// Ranks FW x FH windows: pixels whose window lies in the image through the
// presorted columns, the others through the general network.
template <int32_t FW, int32_t FH>
class PresortRanker {
public:
    using Kernels = PresortKernels<FW, FH>;
    static constexpr int32_t kRunPixels = 512;
    static constexpr std::size_t kPlaneBytes = 3 * static_cast<std::size_t>(kRunPixels + FW - 1);

    PresortRanker(const frame::ImageView& src, const Window& win)
        : src_(src), win_(win), rowBytes_(static_cast<std::size_t>(src.width) * 3),
          buffer_(new uint8_t[kPlaneBytes * FH + rowBytes_]), border_(src, win, CellBytes{}),
          planes_(buffer_.get()), ranked_(planes_ + kPlaneBytes * FH) {}

    template <class Sink>
    void Band(int32_t r0, int32_t r1, int32_t cols, Sink&& sink) {
        for (int32_t y = r0; y < r1; ++y) Row(y, cols, sink);
    }

    template <class Sink>
    void Row(int32_t y, int32_t cols, Sink&& sink) {
        const int32_t top = y - win_.reachY;
        // Pixels x0 .. x1 - 1 have their window inside the image.
        const int32_t x0 = win_.reachX;
        const int32_t x1 = std::min(cols, src_.width - FW + 1 + win_.reachX);
        if (top < 0 || top + FH > src_.height || x1 <= x0) {
            border_.Row(y, 0, cols, sink);
            return;
        }
        const uint8_t* rows[static_cast<std::size_t>(FH)];
        for (int32_t j = 0; j < FH; ++j) rows[j] = src_.Row(top + j);
        // The row the next output row adds, brought into the cache meanwhile.
        const uint8_t* ahead = top + FH < src_.height ? src_.Row(top + FH) : nullptr;
        border_.Row(y, 0, x0, sink);
        uint8_t* out = direct_ != nullptr ? direct_->Row(y) + Px3(x0) : ranked_;
        // Runs of pixels whose sorted columns stay in the core's first cache:
        // pixel x0 + p has source columns p .. p + FW - 1.
        for (int32_t p = 0; p < x1 - x0; p += kRunPixels) {
            const int32_t run = std::min(kRunPixels, x1 - x0 - p);
            const uint8_t* at[static_cast<std::size_t>(FH)];
            for (int32_t j = 0; j < FH; ++j) at[j] = rows[j] + Px3(p);
            Kernels::SortColumns(at, planes_, kPlaneBytes,
                                 static_cast<std::size_t>(Px3(run + FW - 1)),
                                 ahead != nullptr ? ahead + Px3(p) : nullptr);
            Kernels::Rank(planes_, kPlaneBytes, out + Px3(p), static_cast<std::size_t>(Px3(run)));
        }
        if (direct_ == nullptr)
            sink(y, x0, static_cast<const uint8_t*>(ranked_), static_cast<std::size_t>(Px3(x1 - x0)));
        border_.Row(y, x1, cols, sink);
    }

    // Writes the ranked bytes of the pixels whose window lies in the image
    // straight into `des` instead of through the sink (for a sink that only
    // copies them there).
    PresortRanker& WriteInto(const frame::ImageView& des) {
        direct_ = &des;
        return *this;
    }

private:
    const frame::ImageView& src_;
    const Window& win_;
    std::size_t rowBytes_;
    std::unique_ptr<uint8_t[]> buffer_;
    NetworkRanker<CellBytes> border_;
    uint8_t* planes_;
    uint8_t* ranked_;
    const frame::ImageView* direct_ = nullptr;
};

// Ranks 3 x 3 windows: pixels whose window lies in the image through the
// column-sorted kernel, two output rows at a time where `pairs` allows (the
// two share the sorted pair of their common rows), the others through the
// general network. Without pairs the rows go one at a time, each left to
// right: for a source and destination in the same memory, that order
// decides what later windows read.
class Presort3Ranker {
public:
    Presort3Ranker(const frame::ImageView& src, const Window& win, bool pairs)
        : src_(src), pairs_(pairs),
          rowBytes_(static_cast<std::size_t>(src.width) * 3),
          ranked_(new uint8_t[2 * rowBytes_]), border_(src, win, CellBytes{}) {}

    template <class Sink>
    void Band(int32_t r0, int32_t r1, int32_t cols, Sink&& sink) {
        // Pixels x0 .. x1 - 1 have their window inside the image.
        const int32_t x0 = 1;
        const int32_t x1 = std::min(cols, src_.width - 1);
        for (int32_t y = r0; y < r1;) {
            if (y < 1 || y + 1 >= src_.height || x1 <= x0) {
                border_.Row(y, 0, cols, sink);
                ++y;
                continue;
            }
            const int32_t count = pairs_ && y + 1 < r1 && y + 2 < src_.height ? 2 : 1;
            Rows3x3 rows;
            rows.threshold = threshold_;
            rows.low = low_;
            rows.high = high_;
            for (int32_t j = 0; j < count + 2; ++j) rows.in[j] = src_.Row(y - 1 + j);
            // The rows the next call adds, brought into the cache meanwhile.
            for (int32_t j = 0; j < count; ++j)
                if (y + 1 + count + j < src_.height) rows.ahead[j] = src_.Row(y + 1 + count + j);
            for (int32_t r = 0; r < count; ++r) {
                border_.Row(y + r, 0, x0, sink);
                rows.out[r] = direct_ != nullptr
                                  ? direct_->Row(y + r) + Px3(x0)
                                  : ranked_.get() + static_cast<std::size_t>(r) * rowBytes_;
            }
            const std::size_t len = static_cast<std::size_t>(Px3(x1 - x0));
            Rank3x3(rows, len);
            for (int32_t r = 0; r < count; ++r) {
                if (direct_ == nullptr)
                    sink(y + r, x0, static_cast<const uint8_t*>(rows.out[r]), len);
                border_.Row(y + r, x1, cols, sink);
            }
            y += count;
        }
    }

    // Writes the ranked bytes of the pixels whose window lies in the image
    // straight into `des` instead of through the sink (for a sink that only
    // copies them there).
    Presort3Ranker& WriteInto(const frame::ImageView& des) {
        direct_ = &des;
        return *this;
    }
    // Writes, with WriteInto, the ranked byte only where it lies near the
    // pixel's own (see PickNear), the own byte elsewhere.
    Presort3Ranker& KeepNear(int32_t low, int32_t high) {
        threshold_ = true;
        low_ = low;
        high_ = high;
        return *this;
    }

private:
    const frame::ImageView& src_;
    bool pairs_;
    std::size_t rowBytes_;
    std::unique_ptr<uint8_t[]> ranked_;
    NetworkRanker<CellBytes> border_;
    const frame::ImageView* direct_ = nullptr;
    bool threshold_ = false;
    int32_t low_ = 0, high_ = 0;
};

// Ranks windows through histograms of the 256 byte values of each channel,
// in constant time per pixel whatever the window size: every source column
// keeps the histogram of its cells in the window's rows, updated by one row
// leaving and one entering per output row; the window's histogram is the
// sum of its columns' histograms, updated by one column leaving and one
// entering per pixel. Histograms have two levels (16 blocks of 16 values):
// the window's block counts are kept up to date at every pixel, its value
// counts only for the blocks a pick looks into. The cells outside the image
// all repeat the pixel itself, so they are counted into its bin just for its
// own pick.
class HistogramRanker {
public:
    using RowSink = void (*)(void* context, int32_t y, int32_t x, const uint8_t* ranked,
                             std::size_t len);

    HistogramRanker(const frame::ImageView& src, const Window& win);

    template <class Sink>
    void Band(int32_t r0, int32_t r1, int32_t cols, Sink&& sink) {
        using S = std::remove_reference_t<Sink>;
        Run(r0, r1, cols,
            [](void* c, int32_t y, int32_t x, const uint8_t* ranked, std::size_t len) {
                (*static_cast<S*>(c))(y, x, ranked, len);
            },
            &sink);
    }

    void Run(int32_t r0, int32_t r1, int32_t cols, RowSink sink, void* context);

private:
    void Stripe(int32_t r0, int32_t r1, int32_t x0, int32_t x1, RowSink sink, void* context);

    const frame::ImageView& src_;
    const Window& win_;
};

}  // namespace kivrel::filter
