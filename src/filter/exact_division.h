// Division by a divisor fixed for a whole call, through one multiply and a
// shift, exact over a known range of dividends.
//
// floor(u / d) = (u * m) >> k with m = ceil(2^k / d): writing u = q d + r and
// m d = 2^k + e (0 <= e < d), u m / 2^k = q + r / d + u e / (d 2^k), which
// stays below q + 1 whenever u e < 2^k. So the form is exact for every
// 0 <= u <= umax once umax e < 2^k.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kivrel::filter {

struct MultiplyShift {
    uint32_t m = 0;
    uint32_t k = 0;
    bool ok = false;
};

// m = ceil(2^k / d) when (u * m) >> k is floor(u / d) for every u up to umax
// (d >= 1, k <= 62); 0 when the error bound does not hold.
constexpr uint64_t ExactMultiplier(uint64_t d, uint64_t umax, uint32_t k) {
    const uint64_t two = uint64_t{1} << k;
    const uint64_t m = (two + d - 1) / d;
    const uint64_t e = m * d - two;
    return umax * e < two ? m : 0;
}

// The largest shift k <= 31 whose multiplier is exact up to umax with every
// product u * m below 2^32, so that 32-bit lanes hold it. `ok` is false when
// none exists (d of 0, or too large for umax).
constexpr MultiplyShift Divisor32(uint64_t d, uint64_t umax) {
    MultiplyShift r;
    if (d == 0) return r;
    for (uint32_t k = 31; k > 0; --k) {
        const uint64_t m = ExactMultiplier(d, umax, k);
        if (m != 0 && umax * m < (uint64_t{1} << 32)) {
            r.m = static_cast<uint32_t>(m);
            r.k = k;
            r.ok = true;
            return r;
        }
    }
    return r;
}

// The first shift of `shifts` whose exact multiplier is below 2^16, so that
// the product is a 16-bit high-half multiply followed by a shift of k - 16.
constexpr MultiplyShift Divisor16(uint64_t d, uint64_t umax, std::initializer_list<uint32_t> shifts) {
    MultiplyShift r;
    if (d == 0) return r;
    for (uint32_t k : shifts) {
        const uint64_t m = ExactMultiplier(d, umax, k);
        if (m != 0 && m < (uint64_t{1} << 16)) {
            r.m = static_cast<uint32_t>(m);
            r.k = k;
            r.ok = true;
            return r;
        }
    }
    return r;
}

// The widest window served by the box blur's 16-bit sums: its sums (at most 255 x 256) fit in
// 16 bits.
constexpr int32_t kShortWindow = 256;

// Nearest integer to s / n, ties to even, for every integer 0 <= s <= 255 n,
// by one multiply and a shift, so that whole rows vectorise.
//
// With u = s + n / 2 (integer halving), floor(u / n) is the rounded mean:
// for odd n no tie exists and floor((s + (n - 1) / 2) / n) rounds half up
// past (n - 1) / 2 of remainder; for even n, floor((2s + n) / 2n) is round
// half up, and s / n is a tie exactly when n divides u, where the odd
// quotient drops by one.
// floor(u / n) = (u * m) >> k (see exact_division.h) with the largest k
// that is exact for the largest u and keeps u m below 2^32; one exists for
// every n up to 256 (k = 24), and `ok` reports it.
// Most windows also admit an m below 2^16 for one of k = 17, 20, 22, 23,
// which turns the product into a 16-bit high-half multiply and a shift by a
// constant: floor(floor(u m / 2^16) / 2^(k - 16)) = floor(u m / 2^k), nested
// floors of divisions by powers of two composing. `post` is then k - 16
// (0 when no such m exists).
struct ShortMean {
    uint32_t n = 1;
    uint32_t half = 0;
    uint32_t m = 1;
    uint32_t k = 0;
    bool ok = false;
    int32_t post = 0;
    uint16_t n16 = 1;
    uint16_t half16 = 0;
    uint16_t m16 = 1;

    explicit ShortMean(int32_t size) {
        if (size < 1 || size > kShortWindow) return;
        n = static_cast<uint32_t>(size);
        half = n / 2;
        n16 = static_cast<uint16_t>(n);
        half16 = static_cast<uint16_t>(half);
        const uint64_t umax = 255 * uint64_t{n} + half;  // below 2^16
        const MultiplyShift wide = Divisor32(n, umax);
        ok = wide.ok;
        m = wide.ok ? wide.m : 1;
        k = wide.k;
        const MultiplyShift narrow = Divisor16(n, umax, {17u, 20u, 22u, 23u});
        if (narrow.ok) {
            m16 = static_cast<uint16_t>(narrow.m);
            post = static_cast<int32_t>(narrow.k) - 16;
        }
    }
    template <bool Even>
    uint8_t Mean(uint32_t s) const {
        const uint32_t u = s + half;
        uint32_t q = (u * m) >> k;
        if constexpr (Even) q -= (q & 1u) & static_cast<uint32_t>(u == q * n);
        return static_cast<uint8_t>(q);
    }
    template <bool Even, int Post>
    uint8_t Mean16(uint16_t s) const {
        const auto u = static_cast<uint16_t>(s + half16);
        // The high half narrowed first, so that it stays a 16-bit multiply.
        const auto high = static_cast<uint16_t>((static_cast<uint32_t>(u) * m16) >> 16);
        const auto q = static_cast<uint16_t>(high >> Post);
        if constexpr (!Even) return static_cast<uint8_t>(q);
        // A tie leaves no remainder; its odd quotient drops by one.
        const auto r = static_cast<uint16_t>(u - static_cast<uint16_t>(q * n16));
        const auto drop = r == 0 ? static_cast<uint16_t>(q & 1) : uint16_t{0};
        return static_cast<uint8_t>(q - drop);
    }
    // Post 0: the 32-bit form.
    template <bool Even, int Post>
    uint8_t Rounded(uint16_t s) const {
        if constexpr (Post != 0) return Mean16<Even, Post>(s);
        else return Mean<Even>(s);
    }
};

}  // namespace kivrel::filter
