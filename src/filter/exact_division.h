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

}  // namespace kivrel::filter
