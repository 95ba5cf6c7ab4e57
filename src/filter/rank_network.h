// Compare-exchange networks that bring the value of one rank among a window's
// values to a known wire: a general one for any window size, pruned from
// Batcher's sort, and fixed-size ones over presorted window columns, built and
// checked at compile time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "filter/window.h"
#include "frame/numeric.h"

namespace kivrel::filter {

// Windows up to this many cells are ranked through the general network.
constexpr int32_t kNetworkWindow = 100;

// One compare-exchange of the general network: wire a receives the smaller,
// wire b the larger value.
using ExchangePair = std::array<uint8_t, 2>;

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
        std::array<ExchangePair, kMaxExchanges> all{};
        int32_t total = 0;
        for (int32_t p = 1; p < size; p *= 2)
            for (int32_t k = p; k >= 1; k /= 2)
                for (int32_t j = k % p; j + k < size; j += 2 * k)
                    for (int32_t i = 0; i < std::min(k, size - j - k); ++i)
                        if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < n)
                            all[static_cast<std::size_t>(total++)] = ExchangePair{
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

    const ExchangePair* Pairs() const { return pairs_.data(); }
    int32_t Count() const { return count_; }

private:
    static constexpr int32_t kMaxExchanges = 1471;  // the network on 128 inputs
    std::array<ExchangePair, kMaxExchanges> pairs_{};
    int32_t count_ = 0;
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
        uint64_t w[static_cast<std::size_t>(kWords)] = {};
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
        Bits wire[static_cast<std::size_t>(kN)] = {};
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
        int32_t digits[static_cast<std::size_t>(FW)] = {};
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
        Bits bits[static_cast<std::size_t>(kPositions)] = {};
        int32_t name[static_cast<std::size_t>(kPositions)] = {};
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


// A network written out (for windows whose construction above would be too
// heavy to evaluate at compile time), in the shape the kernels read.
template <std::size_t ColumnExchanges, std::size_t WindowExchanges>
struct WrittenNetwork {
    std::array<Exchange3, ColumnExchanges> column;
    int32_t columnCount;
    std::array<Exchange3, WindowExchanges> window;
    int32_t windowCount;
    int32_t out;
};

// The 7 x 7 network: the construction above, on 8^7 0-1 inputs, is too
// heavy to evaluate at compile time, so this is its result, written out;
// the tests repeat the 0-1 check on it (MedianNetworks.Presorted7x7...).
template <>
struct PresortNetwork<7, 7> {
    static constexpr int32_t kN = 49;
    static constexpr int32_t kIndex = PickedIndex(kN);
    static constexpr WrittenNetwork<16, 178> kNet = {
        {{
        {0, 1, 3}, {2, 3, 3}, {4, 5, 3}, {0, 2, 3}, {1, 3, 3}, {4, 6, 3}, {1, 2, 3}, {5, 6, 3},
        {0, 4, 3}, {1, 5, 3}, {2, 6, 3}, {2, 4, 3}, {3, 5, 3}, {1, 2, 3}, {3, 4, 3}, {5, 6, 3}
        }},
        16,
        {{
        {0, 7, 3}, {14, 21, 3}, {28, 35, 3}, {1, 8, 3}, {15, 22, 3}, {29, 36, 3}, {2, 9, 3},
        {16, 23, 3}, {30, 37, 3}, {3, 10, 3}, {17, 24, 3}, {31, 38, 3}, {4, 11, 3}, {18, 25, 3},
        {32, 39, 3}, {5, 12, 3}, {19, 26, 3}, {33, 40, 3}, {6, 13, 3}, {20, 27, 3}, {34, 41, 3},
        {0, 14, 3}, {7, 21, 3}, {28, 42, 3}, {1, 15, 3}, {8, 22, 3}, {29, 43, 3}, {2, 16, 3},
        {9, 23, 3}, {30, 44, 3}, {3, 17, 3}, {10, 24, 3}, {31, 45, 3}, {4, 18, 3}, {11, 25, 3},
        {32, 46, 3}, {5, 19, 3}, {12, 26, 3}, {33, 47, 3}, {6, 20, 3}, {13, 27, 1}, {34, 48, 3},
        {0, 28, 2}, {7, 35, 3}, {14, 42, 3}, {1, 29, 2}, {8, 36, 3}, {15, 43, 3}, {2, 30, 2},
        {9, 37, 3}, {16, 44, 3}, {3, 31, 2}, {10, 38, 3}, {17, 45, 3}, {4, 32, 3}, {11, 39, 3},
        {18, 46, 3}, {5, 33, 3}, {12, 40, 3}, {19, 47, 3}, {6, 34, 3}, {13, 41, 3}, {20, 48, 3},
        {28, 4, 2}, {35, 11, 3}, {42, 18, 3}, {29, 5, 2}, {36, 12, 3}, {43, 19, 3}, {30, 6, 3},
        {37, 13, 3}, {44, 20, 3}, {35, 9, 3}, {42, 16, 3}, {36, 10, 3}, {43, 17, 3}, {30, 4, 2},
        {37, 11, 3}, {44, 18, 3}, {31, 5, 3}, {38, 12, 3}, {45, 19, 3}, {32, 6, 3}, {39, 13, 3},
        {46, 20, 3}, {35, 8, 3}, {42, 15, 3}, {36, 9, 3}, {43, 16, 3}, {37, 10, 3}, {44, 17, 3},
        {31, 4, 3}, {38, 11, 3}, {45, 18, 3}, {32, 5, 3}, {39, 12, 3}, {46, 19, 3}, {33, 6, 3},
        {40, 13, 3}, {47, 20, 3}, {14, 4, 2}, {21, 11, 3}, {42, 32, 2}, {22, 39, 3}, {15, 5, 2},
        {23, 12, 1}, {43, 33, 3}, {24, 40, 1}, {16, 6, 3}, {25, 13, 1}, {44, 34, 3}, {26, 41,
        1}, {21, 9, 3}, {22, 37, 3}, {23, 10, 3}, {43, 31, 2}, {24, 38, 3}, {16, 4, 2}, {25, 11,
        1}, {44, 32, 3}, {26, 39, 1}, {17, 5, 3}, {45, 33, 3}, {18, 6, 3}, {46, 34, 3}, {21, 8,
        3}, {22, 36, 3}, {23, 9, 3}, {24, 37, 3}, {25, 10, 3}, {44, 31, 2}, {26, 38, 1}, {17, 4,
        3}, {45, 32, 3}, {18, 5, 3}, {46, 33, 3}, {19, 6, 3}, {47, 34, 3}, {21, 35, 3}, {22, 8,
        3}, {23, 36, 3}, {24, 9, 3}, {25, 37, 3}, {26, 10, 3}, {17, 31, 3}, {45, 4, 3}, {18, 32,
        3}, {46, 5, 3}, {19, 33, 3}, {47, 6, 3}, {20, 34, 3}, {7, 4, 2}, {21, 18, 2}, {35, 32,
        2}, {22, 46, 2}, {8, 5, 2}, {23, 19, 1}, {36, 33, 1}, {24, 47, 1}, {9, 6, 1}, {25, 20,
        1}, {37, 34, 1}, {26, 48, 1}, {23, 17, 2}, {36, 31, 2}, {24, 45, 2}, {9, 4, 2}, {25, 18,
        1}, {37, 32, 1}, {26, 46, 1}, {10, 5, 1}, {25, 17, 2}, {37, 31, 2}, {26, 45, 1}, {10, 4,
        1}, {26, 17, 2}, {10, 31, 1}, {10, 17, 1}
        }},
        178,
        10};
    static_assert(kNet.out >= 0 && kNet.out < kN);
};

// The 9 x 9 network: Batcher's odd-even merges of the 9 sorted columns
// (each padded to 16 values, the columns to 16, the padding above every
// value), pruned to what reaches the picked rank; every merge network sorts
// any two sorted halves, so the network is correct by construction (too
// many 0-1 inputs, 10^9, to check them all as for the smaller ones).
template <>
struct PresortNetwork<9, 9> {
    static constexpr int32_t kN = 81;
    static constexpr int32_t kIndex = PickedIndex(kN);
    static constexpr WrittenNetwork<28, 519> kNet = {
        {{
        {0, 1, 3}, {2, 3, 3}, {4, 5, 3}, {6, 7, 3}, {0, 2, 3}, {1, 3, 3}, {4, 6, 3}, {5, 7, 3},
        {1, 2, 3}, {5, 6, 3}, {0, 4, 3}, {1, 5, 3}, {2, 6, 3}, {3, 7, 3}, {2, 4, 3}, {3, 5, 3},
        {1, 2, 3}, {3, 4, 3}, {5, 6, 3}, {0, 8, 3}, {4, 8, 3}, {2, 4, 3}, {3, 5, 3}, {6, 8, 3},
        {1, 2, 3}, {3, 4, 3}, {5, 6, 3}, {7, 8, 3}
        }},
        28,
        {{
        {0, 9, 3}, {8, 17, 3}, {8, 9, 3}, {4, 13, 3}, {4, 8, 3}, {13, 9, 3}, {2, 11, 3}, {6, 15,
        3}, {6, 11, 3}, {2, 4, 3}, {6, 8, 3}, {11, 13, 3}, {15, 9, 3}, {1, 10, 3}, {5, 14, 3},
        {5, 10, 3}, {3, 12, 3}, {7, 16, 3}, {7, 12, 3}, {3, 5, 3}, {7, 10, 3}, {12, 14, 3}, {1,
        2, 3}, {3, 4, 3}, {5, 6, 3}, {7, 8, 3}, {10, 11, 3}, {12, 13, 3}, {14, 15, 3}, {16, 9,
        3}, {18, 27, 3}, {26, 35, 3}, {26, 27, 3}, {22, 31, 3}, {22, 26, 3}, {31, 27, 3}, {20,
        29, 3}, {24, 33, 3}, {24, 29, 3}, {20, 22, 3}, {24, 26, 3}, {29, 31, 3}, {33, 27, 3},
        {19, 28, 3}, {23, 32, 3}, {23, 28, 3}, {21, 30, 3}, {25, 34, 3}, {25, 30, 3}, {21, 23,
        3}, {25, 28, 3}, {30, 32, 3}, {19, 20, 3}, {21, 22, 3}, {23, 24, 3}, {25, 26, 3}, {28,
        29, 3}, {30, 31, 3}, {32, 33, 3}, {34, 27, 3}, {36, 45, 3}, {44, 53, 3}, {44, 45, 3},
        {40, 49, 3}, {40, 44, 3}, {49, 45, 3}, {38, 47, 3}, {42, 51, 3}, {42, 47, 3}, {38, 40,
        3}, {42, 44, 3}, {47, 49, 3}, {51, 45, 3}, {37, 46, 3}, {41, 50, 3}, {41, 46, 3}, {39,
        48, 3}, {43, 52, 3}, {43, 48, 3}, {39, 41, 3}, {43, 46, 3}, {48, 50, 3}, {37, 38, 3},
        {39, 40, 3}, {41, 42, 3}, {43, 44, 3}, {46, 47, 3}, {48, 49, 3}, {50, 51, 3}, {52, 45,
        3}, {54, 63, 3}, {62, 71, 3}, {62, 63, 3}, {58, 67, 3}, {58, 62, 3}, {67, 63, 3}, {56,
        65, 3}, {60, 69, 3}, {60, 65, 3}, {56, 58, 3}, {60, 62, 3}, {65, 67, 3}, {69, 63, 3},
        {55, 64, 3}, {59, 68, 3}, {59, 64, 3}, {57, 66, 3}, {61, 70, 3}, {61, 66, 3}, {57, 59,
        3}, {61, 64, 3}, {66, 68, 3}, {55, 56, 3}, {57, 58, 3}, {59, 60, 3}, {61, 62, 3}, {64,
        65, 3}, {66, 67, 3}, {68, 69, 3}, {70, 63, 3}, {76, 80, 3}, {74, 76, 3}, {78, 80, 3},
        {75, 77, 3}, {73, 74, 3}, {75, 76, 3}, {77, 78, 3}, {79, 80, 3}, {0, 18, 3}, {9, 27, 3},
        {9, 18, 3}, {8, 26, 3}, {8, 9, 3}, {26, 18, 3}, {4, 22, 3}, {13, 31, 3}, {13, 22, 3},
        {4, 8, 3}, {13, 9, 3}, {22, 26, 3}, {31, 18, 3}, {2, 20, 3}, {11, 29, 3}, {11, 20, 3},
        {6, 24, 3}, {15, 33, 3}, {15, 24, 3}, {6, 11, 3}, {15, 20, 3}, {24, 29, 3}, {2, 4, 3},
        {6, 8, 3}, {11, 13, 3}, {15, 9, 3}, {20, 22, 3}, {24, 26, 3}, {29, 31, 3}, {33, 18, 3},
        {1, 19, 3}, {17, 35, 3}, {17, 19, 3}, {10, 28, 3}, {10, 17, 3}, {28, 19, 3}, {5, 23, 3},
        {14, 32, 3}, {14, 23, 3}, {5, 10, 3}, {14, 17, 3}, {23, 28, 3}, {32, 19, 3}, {3, 21, 3},
        {12, 30, 3}, {12, 21, 3}, {7, 25, 3}, {16, 34, 3}, {16, 25, 3}, {7, 12, 3}, {16, 21, 3},
        {25, 30, 3}, {3, 5, 3}, {7, 10, 3}, {12, 14, 3}, {16, 17, 3}, {21, 23, 3}, {25, 28, 3},
        {30, 32, 3}, {34, 19, 3}, {1, 2, 3}, {3, 4, 3}, {5, 6, 3}, {7, 8, 3}, {10, 11, 3}, {12,
        13, 3}, {14, 15, 3}, {16, 9, 3}, {17, 20, 3}, {21, 22, 3}, {23, 24, 3}, {25, 26, 3},
        {28, 29, 3}, {30, 31, 3}, {32, 33, 3}, {34, 18, 3}, {19, 27, 3}, {36, 54, 3}, {45, 63,
        3}, {45, 54, 3}, {44, 62, 3}, {44, 45, 3}, {62, 54, 3}, {40, 58, 3}, {49, 67, 3}, {49,
        58, 3}, {40, 44, 3}, {49, 45, 3}, {58, 62, 3}, {67, 54, 3}, {38, 56, 3}, {47, 65, 3},
        {47, 56, 3}, {42, 60, 3}, {51, 69, 3}, {51, 60, 3}, {42, 47, 3}, {51, 56, 3}, {60, 65,
        3}, {38, 40, 3}, {42, 44, 3}, {47, 49, 3}, {51, 45, 3}, {56, 58, 3}, {60, 62, 3}, {65,
        67, 3}, {69, 54, 3}, {37, 55, 3}, {53, 71, 3}, {53, 55, 3}, {46, 64, 3}, {46, 53, 3},
        {64, 55, 3}, {41, 59, 3}, {50, 68, 3}, {50, 59, 3}, {41, 46, 3}, {50, 53, 3}, {59, 64,
        3}, {68, 55, 3}, {39, 57, 3}, {48, 66, 3}, {48, 57, 3}, {43, 61, 3}, {52, 70, 3}, {52,
        61, 3}, {43, 48, 3}, {52, 57, 3}, {61, 66, 3}, {39, 41, 3}, {43, 46, 3}, {48, 50, 3},
        {52, 53, 3}, {57, 59, 3}, {61, 64, 3}, {66, 68, 3}, {70, 55, 3}, {37, 38, 3}, {39, 40,
        3}, {41, 42, 3}, {43, 44, 3}, {46, 47, 3}, {48, 49, 3}, {50, 51, 3}, {52, 45, 3}, {53,
        56, 3}, {57, 58, 3}, {59, 60, 3}, {61, 62, 3}, {64, 65, 3}, {66, 67, 3}, {68, 69, 3},
        {70, 54, 3}, {55, 63, 3}, {76, 80, 3}, {74, 76, 3}, {78, 80, 3}, {75, 77, 3}, {73, 74,
        3}, {75, 76, 3}, {77, 78, 3}, {79, 80, 3}, {0, 36, 3}, {18, 54, 3}, {18, 36, 3}, {9, 45,
        3}, {9, 18, 3}, {45, 36, 3}, {8, 44, 3}, {26, 62, 3}, {26, 44, 3}, {8, 9, 1}, {26, 18,
        3}, {44, 45, 3}, {62, 36, 3}, {4, 40, 3}, {22, 58, 3}, {22, 40, 3}, {13, 49, 3}, {31,
        67, 3}, {31, 49, 3}, {13, 22, 2}, {31, 40, 3}, {49, 58, 3}, {4, 8, 3}, {22, 26, 2}, {31,
        18, 3}, {40, 44, 3}, {49, 45, 3}, {58, 62, 1}, {67, 36, 2}, {2, 38, 3}, {27, 63, 3},
        {27, 38, 3}, {20, 56, 3}, {20, 27, 3}, {56, 38, 3}, {11, 47, 3}, {29, 65, 3}, {29, 47,
        3}, {11, 20, 1}, {29, 27, 3}, {47, 56, 3}, {65, 38, 2}, {6, 42, 3}, {24, 60, 3}, {24,
        42, 3}, {15, 51, 3}, {33, 69, 3}, {33, 51, 3}, {15, 24, 2}, {33, 42, 3}, {51, 60, 1},
        {6, 11, 1}, {24, 29, 3}, {33, 27, 3}, {42, 47, 3}, {51, 56, 3}, {69, 38, 3}, {2, 4, 3},
        {6, 8, 3}, {24, 26, 3}, {29, 31, 3}, {33, 18, 3}, {27, 40, 3}, {42, 44, 3}, {47, 49, 3},
        {51, 45, 3}, {56, 58, 3}, {69, 36, 2}, {38, 54, 3}, {1, 37, 3}, {19, 55, 3}, {19, 37,
        3}, {17, 53, 3}, {17, 19, 3}, {53, 37, 3}, {10, 46, 3}, {28, 64, 3}, {28, 46, 3}, {10,
        17, 1}, {28, 19, 3}, {46, 53, 3}, {64, 37, 3}, {5, 41, 3}, {23, 59, 3}, {23, 41, 3},
        {14, 50, 3}, {32, 68, 3}, {32, 50, 3}, {14, 23, 2}, {32, 41, 3}, {50, 59, 3}, {5, 10,
        3}, {23, 28, 3}, {32, 19, 3}, {41, 46, 3}, {50, 53, 3}, {59, 64, 1}, {68, 37, 2}, {3,
        39, 3}, {35, 71, 3}, {35, 39, 3}, {21, 57, 3}, {21, 35, 3}, {57, 39, 3}, {12, 48, 3},
        {30, 66, 3}, {30, 48, 3}, {12, 21, 3}, {30, 35, 3}, {48, 57, 3}, {66, 39, 2}, {7, 43,
        3}, {25, 61, 3}, {25, 43, 3}, {16, 52, 3}, {34, 70, 3}, {34, 52, 3}, {16, 25, 3}, {34,
        43, 3}, {52, 61, 1}, {7, 12, 1}, {16, 21, 2}, {25, 30, 3}, {34, 35, 3}, {43, 48, 3},
        {52, 57, 3}, {70, 39, 3}, {3, 5, 3}, {7, 10, 1}, {21, 23, 2}, {25, 28, 3}, {30, 32, 3},
        {34, 19, 3}, {35, 41, 3}, {43, 46, 3}, {48, 50, 3}, {52, 53, 3}, {57, 59, 1}, {70, 37,
        3}, {39, 55, 3}, {1, 2, 3}, {3, 4, 3}, {5, 6, 3}, {7, 8, 3}, {23, 24, 3}, {25, 26, 3},
        {28, 29, 3}, {30, 31, 3}, {32, 33, 3}, {34, 18, 3}, {19, 27, 3}, {35, 40, 3}, {41, 42,
        3}, {43, 44, 3}, {46, 47, 3}, {48, 49, 3}, {50, 51, 3}, {52, 45, 3}, {53, 56, 3}, {57,
        58, 3}, {70, 36, 2}, {37, 38, 3}, {39, 54, 3}, {55, 63, 3}, {76, 80, 3}, {74, 76, 3},
        {78, 80, 3}, {75, 77, 3}, {73, 74, 3}, {75, 76, 3}, {77, 78, 3}, {79, 80, 3}, {0, 72,
        2}, {36, 72, 1}, {18, 36, 2}, {45, 36, 1}, {8, 80, 2}, {44, 80, 1}, {26, 44, 2}, {44,
        45, 2}, {4, 76, 2}, {54, 76, 1}, {40, 54, 2}, {58, 54, 1}, {31, 49, 2}, {49, 58, 1},
        {49, 45, 1}, {2, 74, 2}, {38, 74, 1}, {27, 38, 2}, {56, 38, 1}, {29, 47, 2}, {47, 56,
        1}, {6, 78, 2}, {63, 78, 1}, {42, 63, 1}, {24, 42, 2}, {33, 51, 1}, {33, 42, 2}, {42,
        47, 2}, {47, 49, 1}, {1, 73, 2}, {37, 73, 1}, {19, 37, 2}, {53, 37, 1}, {28, 46, 2},
        {46, 53, 1}, {5, 77, 2}, {55, 77, 1}, {41, 55, 1}, {23, 41, 2}, {32, 50, 1}, {32, 41,
        2}, {41, 46, 2}, {3, 75, 2}, {39, 75, 1}, {35, 39, 2}, {57, 39, 1}, {30, 48, 2}, {48,
        57, 1}, {7, 79, 2}, {71, 79, 1}, {43, 71, 1}, {25, 43, 2}, {34, 52, 1}, {34, 43, 2},
        {43, 48, 1}, {43, 46, 2}, {46, 47, 1}
        }},
        519,
        46};
    static_assert(kNet.out >= 0 && kNet.out < kN);
};

}  // namespace kivrel::filter
