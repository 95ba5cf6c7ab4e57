// Rank filters over a window whose cells outside the image repeat the
// filtered pixel. The value picked is the one at index n / 2 + 1 of the
// ascending order of the n window values (one above the middle), per channel.

#include <kivrel/bitmap_functions.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "filter/window.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;

namespace {

// The rank picked from n values: 1 - truncate(n x -0.5), kept inside the
// window (a window of fewer than three cells picks its largest value).
constexpr int32_t PickedIndex(int32_t n) {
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

// Windows up to this many cells are ranked through a sorting network applied
// to whole rows at once; larger ones through sliding histograms.
constexpr int32_t kNetworkWindow = 100;

// Compare-exchange of two planes: element-wise minimum into `lo`, maximum
// into `hi`, through locals of the element type: the form the vectoriser
// turns into packed min/max.
template <class T>
void Exchange(T* __restrict lo, T* __restrict hi, std::size_t len) {
    for (std::size_t e = 0; e < len; ++e) {
        const T a = lo[e], b = hi[e];
        const T low = a < b ? a : b, high = a < b ? b : a;
        lo[e] = low;
        hi[e] = high;
    }
}

// The compare-exchanges that bring the value of a given rank among n to its
// position: Batcher's odd-even merge sort over the next power of two, without
// the exchanges that touch a position past n (those would hold values above
// every real one and never move) and without those that cannot influence the
// picked position.
class RankNetwork {
public:
    RankNetwork(int32_t n, int32_t index) {
        int32_t size = 1;
        while (size < n) size *= 2;
        std::array<std::array<uint8_t, 2>, kMaxExchanges> all{};
        int32_t total = 0;
        for (int32_t p = 1; p < size; p *= 2)
            for (int32_t k = p; k >= 1; k /= 2)
                for (int32_t j = k % p; j + k < size; j += 2 * k)
                    for (int32_t i = 0; i < std::min(k, size - j - k); ++i)
                        if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < n)
                            all[static_cast<std::size_t>(total++)] = {
                                static_cast<uint8_t>(i + j), static_cast<uint8_t>(i + j + k)};
        std::array<bool, kNetworkWindow> needed{};
        needed[static_cast<std::size_t>(index)] = true;
        std::array<bool, kMaxExchanges> keep{};
        for (int32_t c = total - 1; c >= 0; --c) {
            const auto& e = all[static_cast<std::size_t>(c)];
            if (needed[e[0]] || needed[e[1]])
                keep[static_cast<std::size_t>(c)] = needed[e[0]] = needed[e[1]] = true;
        }
        for (std::size_t c = 0; c < static_cast<std::size_t>(total); ++c)
            if (keep[c]) pairs_[static_cast<std::size_t>(count_++)] = all[c];
    }

    // Applies the network to planes `stride` elements apart, `len` elements each.
    template <class T>
    void Apply(T* planes, std::size_t stride, std::size_t len) const {
        for (int32_t c = 0; c < count_; ++c) {
            const auto& e = pairs_[static_cast<std::size_t>(c)];
            Exchange(planes + stride * e[0], planes + stride * e[1], len);
        }
    }

private:
    static constexpr int32_t kMaxExchanges = 1471;  // the network on 128 inputs
    std::array<std::array<uint8_t, 2>, kMaxExchanges> pairs_{};
    int32_t count_ = 0;
};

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

// Ranks every window of a row with the network. Each window cell has a plane
// holding, for a run of pixels, that cell's value for each pixel and channel,
// so one compare-exchange of two planes works on a whole run at once.
template <class Cells>
class NetworkRanker {
public:
    using Value = typename Cells::Value;
    static constexpr std::size_t kRunValues = static_cast<std::size_t>(Cells::kRunPixels) * 3;

    // Values of scratch memory the ranker needs for a window of n cells.
    static std::size_t BufferSize(int32_t n) { return kRunValues * static_cast<std::size_t>(n); }

    // `buffer` holds BufferSize(win.n) values and outlives the ranker.
    NetworkRanker(const ImageView& src, const Window& win, Cells cells, Value* buffer)
        : src_(src), win_(win), cells_(cells), network_(win.n, win.index), planes_(buffer) {}

    template <class Sink>
    void Row(int32_t y, int32_t cols, Sink&& sink) {
        Row(y, 0, cols, sink);
    }

    // Calls sink(x, ranked, count) for runs of the row's pixels x0 .. x1 - 1:
    // `ranked` holds the picked value of every channel of pixels x, x + 1, ...
    template <class Sink>
    void Row(int32_t y, int32_t x0, int32_t x1, Sink&& sink) {
        const uint8_t* centreRow = src_.Row(y);
        for (int32_t xa = x0; xa < x1; xa += Cells::kRunPixels) {
            const int32_t xb = std::min(x1, xa + Cells::kRunPixels);
            const std::size_t len = static_cast<std::size_t>(xb - xa) * 3;
            Value* plane = planes_;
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
                        cells_(plane, centreRow + filter::Px3(xa), len);
                        continue;
                    }
                    if (in0 > xa) cells_(plane, centreRow + filter::Px3(xa), Bytes(in0 - xa));
                    if (in1 > in0)
                        cells_(plane + filter::Px3(in0 - xa), src_.Row(sy) + filter::Px3(in0 + dx),
                               Bytes(in1 - in0));
                    if (xb > in1)
                        cells_(plane + filter::Px3(in1 - xa), centreRow + filter::Px3(in1),
                               Bytes(xb - in1));
                }
            }
            network_.Apply(planes_, kRunValues, len);
            sink(xa, planes_ + kRunValues * static_cast<std::size_t>(win_.index), len);
        }
    }

private:
    static std::size_t Bytes(int32_t pixels) { return static_cast<std::size_t>(pixels) * 3; }

    const ImageView& src_;
    const Window& win_;
    Cells cells_;
    RankNetwork network_;
    Value* planes_;
};

// Selection networks for fixed window sizes, built at compile time and
// applied to one value per vector lane: the window of every pixel is taken
// from columns of the window height that are sorted once per row and shared
// by the fw pixels whose windows contain them.
//
// Why the result is exact: a network of compare-exchanges commutes with
// every monotone map of the values, in particular with the thresholds
// t(v) = (v >= c). So if for every input of 0s and 1s that the sorted
// columns allow, the output wire holds the value of rank `index`, then it
// does so for every input (for any input whose output differed from the true
// rank value, a threshold between the two would give a 0-1 input on which
// the network fails). The builder simulates all those 0-1 inputs at once, as
// one bit set per wire, starting from a full sorting network (pairwise):
// - an exchange whose low wire is never above its high wire changes nothing
//   and is dropped; one whose low wire is never below its high wire always
//   swaps, and is replaced by swapping the wire names;
// - exchanges whose results never reach the output wire are dropped, and of
//   the others only the side that is used later is computed.
// The build verifies the finished network on every 0-1 input (static_assert).

// A compare-exchange: wire `lo` receives the smaller, `hi` the larger of the
// two values; `keep` tells which of them is used later (1 lo, 2 hi, 3 both).
struct Exchange3 {
    uint8_t lo = 0, hi = 0, keep = 0;
};

constexpr int32_t PowerOfTwoAtLeast(int32_t n) {
    int32_t p = 1;
    while (p < n) p *= 2;
    return p;
}

// Calls f(a, b) for the exchanges of Batcher's odd-even merge sort on `size`
// (a power of two) wires, in order.
template <class F>
constexpr void BatcherExchanges(int32_t size, F&& f) {
    for (int32_t p = 1; p < size; p *= 2)
        for (int32_t k = p; k >= 1; k /= 2)
            for (int32_t j = k % p; j + k < size; j += 2 * k)
                for (int32_t i = 0; i < std::min(k, size - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) f(i + j, i + j + k);
}

// Calls f(a, b) for the exchanges of the pairwise sorting network on `size`
// (a power of two) wires, in order.
template <class F>
constexpr void PairwiseExchanges(int32_t size, F&& f) {
    int32_t a = 1;
    for (; a < size; a *= 2) {
        int32_t c = 0;
        for (int32_t b = a; b < size;) {
            f(b - a, b);
            ++b;
            c = (c + 1) % a;
            if (c == 0) b += a;
        }
    }
    int32_t e = 1;
    for (a /= 4; a > 0; a /= 2, e = e * 2 + 1)
        for (int32_t d = e; d > 0; d /= 2) {
            int32_t c = 0;
            for (int32_t b = (d + 1) * a; b < size;) {
                f(b - d * a, b);
                ++b;
                c = (c + 1) % a;
                if (c == 0) b += a;
            }
        }
}

template <int32_t FW, int32_t FH>
struct PresortNetwork {
    static constexpr int32_t kN = FW * FH;
    static constexpr int32_t kIndex = PickedIndex(kN);
    static constexpr int32_t kPad = PowerOfTwoAtLeast(FH);     // value slots per column
    static constexpr int32_t kSlots = PowerOfTwoAtLeast(FW);   // column slots per value
    static constexpr int32_t kPositions = kPad * kSlots;

    static constexpr int32_t CountExchanges(int32_t size) {
        int32_t count = 0;
        BatcherExchanges(size, [&](int32_t, int32_t) { ++count; });
        return count;
    }
    static constexpr int32_t CountPairwise(int32_t size) {
        int32_t count = 0;
        PairwiseExchanges(size, [&](int32_t, int32_t) { ++count; });
        return count;
    }
    static constexpr int32_t kMaxExchanges = CountPairwise(kPositions);

    static constexpr int32_t Inputs() {
        int32_t v = 1;
        for (int32_t i = 0; i < FW; ++i) v *= FH + 1;
        return v;
    }
    static constexpr int32_t kInputs = Inputs();  // 0-1 windows of sorted columns
    static constexpr int32_t kWords = (kInputs + 63) / 64;
    // A set of 0-1 inputs, one bit per input (plain arrays keep the
    // compile-time evaluation cheap).
    struct Bits {
        uint64_t w[kWords] = {};
        // Adds inputs lo .. hi - 1.
        constexpr void AddRange(int32_t lo, int32_t hi) {
            while (lo < hi) {
                const int32_t word = lo / 64, bit = lo % 64;
                const int32_t span = std::min(hi - lo, 64 - bit);
                const uint64_t ones = span == 64 ? ~uint64_t{0} : ((uint64_t{1} << span) - 1);
                w[word] |= ones << bit;
                lo += span;
            }
        }
        constexpr bool Within(const Bits& o) const {
            for (int32_t k = 0; k < kWords; ++k)
                if ((w[k] & ~o.w[k]) != 0) return false;
            return true;
        }
        constexpr bool operator==(const Bits& o) const {
            for (int32_t k = 0; k < kWords; ++k)
                if (w[k] != o.w[k]) return false;
            return true;
        }
        // The exchange of two wires: this becomes the minimum, o the maximum.
        constexpr void Exchange(Bits& o) {
            for (int32_t k = 0; k < kWords; ++k) {
                const uint64_t lo = w[k] & o.w[k], hi = w[k] | o.w[k];
                w[k] = lo;
                o.w[k] = hi;
            }
        }
    };

    struct Net {
        std::array<Exchange3, static_cast<std::size_t>(CountExchanges(kPad))> column{};
        int32_t columnCount = 0;  // sorts a column of FH values
        std::array<Exchange3, static_cast<std::size_t>(kMaxExchanges)> window{};
        int32_t windowCount = 0;  // picks from FW sorted columns
        int32_t out = 0;          // the wire holding the picked value
        bool verified = false;
    };

    // Wire of value j (ascending) of column i.
    static constexpr int32_t Wire(int32_t i, int32_t j) { return i * FH + j; }

    // Per wire, the set of 0-1 inputs in which it holds 1: input m has its
    // base-(FH + 1) digit i ones at the top of column i, so value j of
    // column i is 1 where that digit is at least FH - j. And the set of
    // inputs whose picked rank is 1 (at most kIndex zeros).
    struct Inputs01 {
        Bits wire[kN] = {};
        Bits picked = {};
    };
    static constexpr Inputs01 MakeInputs() {
        Inputs01 in;
        int32_t scale = 1;
        for (int32_t i = 0; i < FW; ++i, scale *= FH + 1)
            for (int32_t j = 0; j < FH; ++j)
                for (int32_t period = 0; period < kInputs; period += scale * (FH + 1))
                    in.wire[Wire(i, j)].AddRange(period + (FH - j) * scale,
                                                 period + (FH + 1) * scale);
        int32_t digits[FW] = {};
        int32_t ones = 0;
        for (int32_t m = 0; m < kInputs; ++m) {
            if (kN - ones <= kIndex) in.picked.AddRange(m, m + 1);
            for (int32_t i = 0; i < FW; ++i) {  // next input: count in base FH + 1
                if (++digits[i] <= FH) {
                    ++ones;
                    break;
                }
                digits[i] = 0;
                ones -= FH;
            }
        }
        return in;
    }

    static constexpr Net Build() {
        Net net;
        // Column sort: Batcher's network on kPad wires, the wires from FH up
        // holding values above every real one (their exchanges never move).
        BatcherExchanges(kPad, [&](int32_t a, int32_t b) {
            if (b < FH)
                net.column[static_cast<std::size_t>(net.columnCount++)] = {
                    static_cast<uint8_t>(a), static_cast<uint8_t>(b), 3};
        });

        // Window network: the pairwise sorting network over kPositions
        // positions, where position j * kSlots + i starts with value j of
        // column i (the layout and network that prune best for these
        // windows); positions past the FW columns or the FH values hold
        // values above every real one (all bits set) and carry no wire (-1).
        const Inputs01 in = MakeInputs();
        Bits full{};
        full.AddRange(0, kInputs);
        Bits bits[kPositions] = {};
        int32_t name[kPositions] = {};
        for (int32_t q = 0; q < kPositions; ++q) {
            const int32_t i = q % kSlots, j = q / kSlots;
            const bool real = i < FW && j < FH;
            name[q] = real ? Wire(i, j) : -1;
            bits[q] = real ? in.wire[Wire(i, j)] : full;
        }
        std::array<Exchange3, static_cast<std::size_t>(kMaxExchanges)> all{};
        int32_t total = 0;
        bool sound = true;
        PairwiseExchanges(kPositions, [&](int32_t a, int32_t b) {
            Bits& x = bits[a];
            Bits& y = bits[b];
            int32_t& na = name[a];
            int32_t& nb = name[b];
            if (x.Within(y)) return;  // already in order
            if (y.Within(x)) {        // always swaps: rename
                std::swap(x, y);
                std::swap(na, nb);
                return;
            }
            if (na < 0 || nb < 0) {
                sound = false;
                return;
            }
            all[static_cast<std::size_t>(total++)] = {static_cast<uint8_t>(na),
                                                      static_cast<uint8_t>(nb), 3};
            x.Exchange(y);
        });
        // The picked rank lies at position kIndex of the sorted positions.
        net.out = name[kIndex];
        if (net.out < 0) return net;

        // Keep only what reaches the output wire, computing only the used side.
        std::array<bool, static_cast<std::size_t>(kN)> needed{};
        needed[static_cast<std::size_t>(net.out)] = true;
        int32_t count = 0;
        for (int32_t c = total - 1; c >= 0; --c) {
            Exchange3 e = all[static_cast<std::size_t>(c)];
            const bool lo = needed[e.lo], hi = needed[e.hi];
            if (!lo && !hi) continue;
            e.keep = static_cast<uint8_t>((lo ? 1 : 0) | (hi ? 2 : 0));
            all[static_cast<std::size_t>(total - 1 - count++)] = e;  // packed at the end
            needed[e.lo] = needed[e.hi] = true;
        }
        for (int32_t c = 0; c < count; ++c)
            net.window[static_cast<std::size_t>(c)] = all[static_cast<std::size_t>(total - count + c)];
        net.windowCount = count;

        // Check: the finished network, run on every 0-1 input, must leave
        // at the output exactly the inputs whose picked rank is 1.
        Inputs01 run = in;
        for (int32_t c = 0; c < count; ++c) {
            const Exchange3& e = net.window[static_cast<std::size_t>(c)];
            run.wire[e.lo].Exchange(run.wire[e.hi]);
        }
        net.verified = sound && run.wire[net.out] == in.picked;
        return net;
    }

    static constexpr Net kNet = Build();
    static_assert(kNet.verified, "selection network failed its 0-1 check");
};

template <Exchange3 E, class T>
inline void Step(T* v) {
    const T a = v[E.lo], b = v[E.hi];
    if constexpr ((E.keep & 1) != 0) v[E.lo] = a < b ? a : b;
    if constexpr ((E.keep & 2) != 0) v[E.hi] = a < b ? b : a;
}

template <int32_t FW, int32_t FH>
struct PresortKernels {
    using Network = PresortNetwork<FW, FH>;
    static constexpr auto& kNet = Network::kNet;
    static constexpr int32_t kN = FW * FH;

    template <std::size_t... I>
    static inline void Column(uint8_t* v, std::index_sequence<I...>) {
        (Step<kNet.column[I]>(v), ...);
    }
    template <std::size_t... I>
    static inline void Window(uint8_t* v, std::index_sequence<I...>) {
        (Step<kNet.window[I]>(v), ...);
    }

    // Sorts, for `len` bytes, the FH values of `rows` at each byte into
    // planes `planeStride` apart (plane j holds the j-th smallest).
    static void SortColumns(const uint8_t* const* rows, uint8_t* __restrict planes,
                            std::size_t planeStride, std::size_t len) {
        const uint8_t* r[FH];
        for (int32_t j = 0; j < FH; ++j) r[j] = rows[j];
        for (std::size_t e = 0; e < len; ++e) {
            uint8_t v[FH];
            for (int32_t j = 0; j < FH; ++j) v[j] = r[j][e];
            Column(v, std::make_index_sequence<static_cast<std::size_t>(kNet.columnCount)>());
            for (int32_t j = 0; j < FH; ++j) planes[static_cast<std::size_t>(j) * planeStride + e] = v[j];
        }
    }

    template <std::size_t... I>
    static inline void Load(uint8_t* v, const uint8_t* planes, std::size_t planeStride,
                            std::size_t e, std::index_sequence<I...>) {
        ((v[I] = planes[(I % FH) * planeStride + 3 * (I / FH) + e]), ...);
    }

    // Picks, for `len` bytes, the ranked value of the window whose columns
    // start at byte e of the sorted planes (column i at e + 3 i).
    static void Rank(const uint8_t* __restrict planes, std::size_t planeStride,
                     uint8_t* __restrict out, std::size_t len) {
        for (std::size_t e = 0; e < len; ++e) {
            uint8_t v[kN];
            Load(v, planes, planeStride, e, std::make_index_sequence<static_cast<std::size_t>(kN)>());
            Window(v, std::make_index_sequence<static_cast<std::size_t>(kNet.windowCount)>());
            out[e] = v[kNet.out];
        }
    }
};

// Ranks FW x FH windows: pixels whose window lies in the image through the
// presorted columns, the others through the general network.
template <int32_t FW, int32_t FH>
class PresortRanker {
public:
    using Kernels = PresortKernels<FW, FH>;

    PresortRanker(const ImageView& src, const Window& win)
        : src_(src), win_(win), rowBytes_(static_cast<std::size_t>(src.width) * 3),
          buffer_(new uint8_t[NetworkRanker<CellBytes>::BufferSize(win.n) +
                              rowBytes_ * (FH + 1)]),
          border_(src, win, CellBytes{}, buffer_.get()),
          planes_(buffer_.get() + NetworkRanker<CellBytes>::BufferSize(win.n)),
          ranked_(planes_ + rowBytes_ * FH) {}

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
        const uint8_t* rows[FH];
        for (int32_t j = 0; j < FH; ++j) rows[j] = src_.Row(top + j);
        // Source columns 0 .. x1 - reachX + FW - 2.
        Kernels::SortColumns(rows, planes_, rowBytes_, filter::Px3(x1 - x0 + FW - 1));
        const std::size_t len = static_cast<std::size_t>(filter::Px3(x1 - x0));
        Kernels::Rank(planes_, rowBytes_, ranked_, len);
        border_.Row(y, 0, x0, sink);
        sink(x0, static_cast<const uint8_t*>(ranked_), len);
        border_.Row(y, x1, cols, sink);
    }

private:
    const ImageView& src_;
    const Window& win_;
    std::size_t rowBytes_;
    std::unique_ptr<uint8_t[]> buffer_;
    NetworkRanker<CellBytes> border_;
    uint8_t* planes_;
    uint8_t* ranked_;
};

// Ranks larger windows per pixel through histograms of the 256 byte values
// of each channel, slid along the row: one column of the window leaves and
// one enters per pixel. The cells outside the image all repeat the pixel
// itself, so they are counted into its bin just for its own pick.
// When the window holds more rows of the image than a column histogram has
// bins, each image column keeps a histogram of its rows in the window, slid
// down one row per row, and a column enters or leaves by adding or taking
// away that histogram: the cost then no longer grows with the window height.
class HistogramRanker {
public:
    HistogramRanker(const ImageView& src, const Window& win) : src_(src), win_(win) {
        const int32_t height = std::min(win.fh, src.height);
        if (height > kColumnHistogramRows)
            columns_.reset(new ColumnHistogram[static_cast<std::size_t>(src.width)]());
    }

    template <class Sink>
    void Row(int32_t y, int32_t cols, Sink&& sink) {
        const int32_t y0 = std::max(y - win_.reachY, 0);
        const int32_t y1 = std::min(y - win_.reachY + win_.fh, src_.height);
        const int32_t height = y1 - y0;
        if (columns_) SlideColumns(y0, y1);
        for (auto& h : counts_) h.fill(0);
        for (auto& h : coarse_) h.fill(0);
        // Columns in the window of pixel x: x - reachX .. x - reachX + fw - 1.
        int32_t c0 = std::max(-win_.reachX, 0);
        int32_t c1 = std::min(win_.fw - win_.reachX, src_.width);
        for (int32_t c = c0; c < c1; ++c) Column(c, y0, y1, 1);
        const uint8_t* centreRow = src_.Row(y);
        for (int32_t x = 0; x < cols; ++x) {
            if (x > 0) {
                const int32_t leaving = x - 1 - win_.reachX;
                const int32_t entering = x - win_.reachX + win_.fw - 1;
                if (leaving >= 0 && leaving < src_.width) Column(leaving, y0, y1, -1);
                if (entering >= 0 && entering < src_.width) Column(entering, y0, y1, 1);
                c0 = std::max(x - win_.reachX, 0);
                c1 = std::min(x - win_.reachX + win_.fw, src_.width);
            }
            const uint32_t outside =
                static_cast<uint32_t>(win_.n) - static_cast<uint32_t>((c1 - c0) * height);
            const uint8_t* centre = centreRow + filter::Px3(x);
            uint8_t ranked[3];
            for (int k = 0; k < 3; ++k) ranked[k] = Pick(k, centre[k], outside);
            sink(x, ranked, std::size_t{3});
        }
    }

private:
    // Counts of one image column's bytes over the rows of the window.
    struct ColumnHistogram {
        std::array<std::array<uint32_t, 256>, 3> counts;
        std::array<std::array<uint32_t, 16>, 3> coarse;
    };
    static constexpr int32_t kColumnHistogramRows = 48;

    // Brings the column histograms from the rows they hold to y0 .. y1 - 1
    // (both ends only move down from one row to the next).
    void SlideColumns(int32_t y0, int32_t y1) {
        auto rowInto = [this](int32_t r, uint32_t d) {
            const uint8_t* s = src_.Row(r);
            for (int32_t c = 0; c < src_.width; ++c, s += 3) {
                ColumnHistogram& h = columns_[static_cast<std::size_t>(c)];
                for (int k = 0; k < 3; ++k) {
                    h.counts[k][s[k]] += d;
                    h.coarse[k][s[k] >> 4] += d;
                }
            }
        };
        if (y0 < held0_ || y1 < held1_ || y0 >= held1_) {  // start afresh
            for (int32_t c = 0; c < src_.width; ++c)
                columns_[static_cast<std::size_t>(c)] = ColumnHistogram{};
            held0_ = held1_ = y0;
        }
        for (; held0_ < y0; ++held0_) rowInto(held0_, static_cast<uint32_t>(-1));
        for (; held1_ < y1; ++held1_) rowInto(held1_, 1u);
    }

    void Column(int32_t c, int32_t y0, int32_t y1, int32_t delta) {
        const uint32_t d = static_cast<uint32_t>(delta);
        if (columns_) {
            const ColumnHistogram& h = columns_[static_cast<std::size_t>(c)];
            for (int k = 0; k < 3; ++k) {
                for (std::size_t v = 0; v < 256; ++v) counts_[k][v] += d * h.counts[k][v];
                for (std::size_t v = 0; v < 16; ++v) coarse_[k][v] += d * h.coarse[k][v];
            }
            return;
        }
        for (int32_t r = y0; r < y1; ++r) {
            const uint8_t* s = src_.Row(r) + filter::Px3(c);
            for (int k = 0; k < 3; ++k) {
                counts_[k][s[k]] += d;
                coarse_[k][s[k] >> 4] += d;
            }
        }
    }

    uint8_t Pick(int k, uint8_t centre, uint32_t outside) const {
        const uint32_t index = static_cast<uint32_t>(win_.index);
        uint32_t seen = 0;
        int32_t block = 0;
        for (;; ++block) {
            uint32_t inBlock = coarse_[k][static_cast<std::size_t>(block)];
            if (centre >> 4 == block) inBlock += outside;
            if (seen + inBlock > index) break;
            seen += inBlock;
        }
        for (int32_t value = block * 16;; ++value) {
            uint32_t here = counts_[k][static_cast<std::size_t>(value)];
            if (value == centre) here += outside;
            if (seen + here > index) return static_cast<uint8_t>(value);
            seen += here;
        }
    }

    const ImageView& src_;
    const Window& win_;
    std::array<std::array<uint32_t, 256>, 3> counts_{};
    std::array<std::array<uint32_t, 16>, 3> coarse_{};
    std::unique_ptr<ColumnHistogram[]> columns_;
    int32_t held0_ = 0, held1_ = 0;  // rows held by the column histograms
};

// Ascending order of floats with NaN after every number, so that the order
// stays strict and weak whatever the weights are.
inline bool FloatLess(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

// Truncation into a signed 16-bit value.
inline int16_t Trunc16(double v) { return frame::Wrap16(frame::TruncInt32(v)); }

// What the byte rank filter writes: the ranked byte, the ranked byte near the
// pixel's own (else the own), or a table's byte for the ranked byte.
enum class Output { Ranked, Threshold, Mapped };

template <Output Mode>
int32_t ByteMedian(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw, int16_t fh, int32_t lowTH,
                   int32_t highTH, const uint8_t* map = nullptr) {
    constexpr bool Threshold = Mode == Output::Threshold;
    const Window win(fw, fh);
    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, Threshold, true}, pair) ||
        !win.HasCells())
        return win.n;
    auto run = [&](auto& ranker) {
        for (int32_t y = 0; y < pair.rows; ++y) {
            const uint8_t* srcRow = pair.src->Row(y);
            uint8_t* desRow = pair.des->Row(y);
            ranker.Row(y, pair.cols, [&](int32_t x, const uint8_t* m, std::size_t len) {
                uint8_t* d = desRow + filter::Px3(x);
                if constexpr (Mode == Output::Ranked) {
                    std::memcpy(d, m, len);
                    return;
                }
                if constexpr (Mode == Output::Mapped) {
                    for (std::size_t e = 0; e < len; ++e) d[e] = map[m[e]];
                    return;
                }
                const uint8_t* c = srcRow + filter::Px3(x);
                for (std::size_t e = 0; e < len; ++e) {
                    const bool near = m[e] > frame::WrapSub(c[e], lowTH) &&
                                      m[e] < frame::WrapAdd(c[e], highTH);
                    d[e] = near ? m[e] : c[e];
                }
            });
        }
    };
    if (fw == 3 && fh == 3) {
        PresortRanker<3, 3> ranker(*pair.src, win);
        run(ranker);
    } else if (fw == 5 && fh == 5) {
        PresortRanker<5, 5> ranker(*pair.src, win);
        run(ranker);
    } else if (win.n <= kNetworkWindow) {
        std::unique_ptr<uint8_t[]> buffer(
            new uint8_t[NetworkRanker<CellBytes>::BufferSize(win.n)]);
        NetworkRanker<CellBytes> ranker(*pair.src, win, CellBytes{}, buffer.get());
        run(ranker);
    } else {
        HistogramRanker ranker(*pair.src, win);
        run(ranker);
    }
    return win.n;
}

}  // namespace

int32_t FilterOperations::AppalyMedianFilter(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                             int16_t fh) {
    return ByteMedian<Output::Ranked>(bmpSrc, bmpDes, fw, fh, 0, 0);
}

int32_t FilterOperations::AppalyMedianFilterWithTH(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                   int16_t fh, int32_t LowTH, int32_t HighTH) {
    return ByteMedian<Output::Threshold>(bmpSrc, bmpDes, fw, fh, LowTH, HighTH);
}

int32_t FilterOperations::AppalyMedianFilterWithWieght(Bitmap& bmpSrc, Bitmap& bmpDes, int16_t fw,
                                                       int16_t fh, const float* pMatrix, float k,
                                                       float bias) {
    const Window win(fw, fh);
    const bool divide = k != 1.0f && k != 0.0f;
    const bool shift = bias != 0.0f;
    // The picked value, truncated into 16 bits, divided, shifted, clamped.
    auto finish = [&](float picked) {
        int16_t value = Trunc16(static_cast<double>(picked));
        if (divide) value = Trunc16(static_cast<double>(value) / static_cast<double>(k));
        if (shift) value = Trunc16(static_cast<double>(value) + static_cast<double>(bias));
        return frame::ClampByte(value);
    };

    // One positive finite weight everywhere: float(byte x w) never decreases
    // as the byte grows (an exact product, then a monotone rounding), so the
    // picked entry is float(m x w) for the byte m that the plain filter picks
    // at the same index: rank the bytes and map them through a table.
    if (win.HasCells() && pMatrix != nullptr) {
        const float w = pMatrix[0];
        bool uniform = std::isfinite(w) && w > 0.0f;
        for (int32_t e = 1; e < win.n && uniform; ++e) uniform = pMatrix[e] == w;
        if (uniform) {
            std::array<uint8_t, 256> map{};
            for (int32_t v = 0; v < 256; ++v)
                map[static_cast<std::size_t>(v)] =
                    finish(frame::Narrow(static_cast<double>(v) * static_cast<double>(w)));
            return ByteMedian<Output::Mapped>(bmpSrc, bmpDes, fw, fh, 0, 0, map.data());
        }
    }

    LockSet locks;
    filter::WindowPair pair;
    if (!filter::OpenWindowPair(locks, bmpSrc, bmpDes, {true, false, true}, pair) ||
        !win.HasCells() || pMatrix == nullptr)
        return win.n;
    const ImageView& src = *pair.src;

    // With finite weights no entry is NaN and the plain order ranks them.
    bool finite = true;
    for (int32_t e = 0; e < win.n && win.n <= kNetworkWindow; ++e)
        finite = finite && std::isfinite(pMatrix[e]);
    if (win.n <= kNetworkWindow && finite) {
        std::unique_ptr<float[]> buffer(new float[NetworkRanker<WeightedCells>::BufferSize(win.n)]);
        NetworkRanker<WeightedCells> ranker(src, win, WeightedCells{pMatrix, win.fw}, buffer.get());
        for (int32_t y = 0; y < pair.rows; ++y) {
            uint8_t* desRow = pair.des->Row(y);
            ranker.Row(y, pair.cols, [&](int32_t x, const float* m, std::size_t len) {
                uint8_t* d = desRow + filter::Px3(x);
                for (std::size_t e = 0; e < len; ++e) d[e] = finish(m[e]);
            });
        }
        return win.n;
    }

    const std::size_t n = static_cast<std::size_t>(win.n);
    std::unique_ptr<float[]> values(new float[3 * n]);
    float* v[3] = {values.get(), values.get() + n, values.get() + 2 * n};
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
                d[c] = finish(v[c][win.index]);
            }
        }
    }
    return win.n;
}

}  // namespace kivrel
