// Row kernels of the exact integer convolution: weighted sums of bytes,
// of 32-bit row sums and of differences of running totals, over runs of
// lanes. Each has a vector form for the best target the processor has and
// the plain loop beside it (namespace `plain`) as the reference.
//
// The callers keep every partial sum inside the range of the lanes, so the
// results are the exact integer sums on every target.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::filter {

// A cell of an integer kernel over a run of lanes: the bytes at
// base + offset + e weigh `weight`.
struct WeightedCell {
    std::ptrdiff_t offset;
    int32_t weight;
};

// A cell of a fractional kernel in 16-bit fixed point: for every byte s,
// with v = (s << shift) x mul, floor(s x weight) = v >> 16 and s x weight is
// an integer exactly where the low 16 bits of v are 0.
struct FixedCell {
    std::ptrdiff_t offset;
    int16_t mul;
    int16_t shift;
};

// The running sums of a fractional kernel, cell by cell in order, from 0:
// per cell t = sum + floor(s x w), then + 1 where t is negative and s x w is
// not an integer, i.e. the truncation of sum + s x w. With no negative
// weight (`positive`) no running sum is ever negative and the step is just
// sum + floor(s x w). Sums are 16-bit and wrap.
void SumFixedCells(int16_t* out, const uint8_t* base, const FixedCell* cells, std::size_t count,
                   std::size_t len, bool positive);

// out[e] = sum over cells of weight x base[offset + e], e < len, in 16-bit
// lanes: 255 x the sum of |weights| must stay below 2^15.
void SumCells16(int16_t* out, const uint8_t* base, const WeightedCell* cells, std::size_t count,
                std::size_t len);

// The same in 32-bit lanes, cells taken in groups whose 16-bit sums are
// exact (`groups` holds the cell count of each group, `groupCount` of them,
// counts summing to `count`; a group of one may have any weight up to
// 2^15): 255 x the sum of |weights| must stay below 2^31.
void SumCells32(int32_t* out, const uint8_t* base, const WeightedCell* cells,
                const uint32_t* groups, std::size_t groupCount, std::size_t len);

// The divisor and bias of a convolution where they can run in integer and
// single-precision lanes: every sum v is an integer with |v| <= 2^24 (exact
// in single precision), `scale` = 1 / divisor is a power of two from 2^-126
// to 2^127 (so v x scale is exactly v / divisor) with |v| x scale <= 2^24,
// and the bias is a whole number below 2^30 in magnitude (so adding it to
// the truncated quotient is exact).
struct Finisher {
    bool scaled;   // multiply by `scale` and truncate
    float scale;
    bool shifted;  // then add `bias`
    int32_t bias;
};

// out[e] = the clamped byte of trunc(sums[e] x scale) + bias, each
// step only when asked for.
void FinishToBytes(uint8_t* out, const int16_t* sums, std::size_t len, const Finisher& f);
void FinishToBytes(uint8_t* out, const int32_t* sums, std::size_t len, const Finisher& f);

// acc[e] += weight x bytes[e].
void AddWeightedBytes(int32_t* acc, const uint8_t* bytes, int32_t weight, std::size_t len);

// acc[e] += weight x sums[e].
void AddWeightedSums(int32_t* acc, const int32_t* sums, int32_t weight, std::size_t len);

// acc[e] += weight x (hi[e] - lo[e]), the difference taken modulo 2^32.
void AddWeightedDifferences(int32_t* acc, const uint32_t* hi, const uint32_t* lo, int32_t weight,
                            std::size_t len);

// out[e] = sums[e] clamped to 0..255.
void ClampToBytes(uint8_t* out, const int16_t* sums, std::size_t len);
void ClampToBytes(uint8_t* out, const int32_t* sums, std::size_t len);

namespace plain {
void FinishToBytes(uint8_t* out, const int16_t* sums, std::size_t len, const Finisher& f);
void FinishToBytes(uint8_t* out, const int32_t* sums, std::size_t len, const Finisher& f);
void SumFixedCells(int16_t* out, const uint8_t* base, const FixedCell* cells, std::size_t count,
                   std::size_t len, bool positive);
void ClampToBytes(uint8_t* out, const int16_t* sums, std::size_t len);
void ClampToBytes(uint8_t* out, const int32_t* sums, std::size_t len);
void SumCells16(int16_t* out, const uint8_t* base, const WeightedCell* cells, std::size_t count,
                std::size_t len);
void SumCells32(int32_t* out, const uint8_t* base, const WeightedCell* cells,
                const uint32_t* groups, std::size_t groupCount, std::size_t len);
void AddWeightedBytes(int32_t* acc, const uint8_t* bytes, int32_t weight, std::size_t len);
void AddWeightedSums(int32_t* acc, const int32_t* sums, int32_t weight, std::size_t len);
void AddWeightedDifferences(int32_t* acc, const uint32_t* hi, const uint32_t* lo, int32_t weight,
                            std::size_t len);
}  // namespace plain

}  // namespace kivrel::filter
