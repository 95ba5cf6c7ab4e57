// The box blur's rounded means over rows of 16-bit sums, in vector lanes
// for the best target the processor has; the plain loops (namespace
// `plain`) over ShortMean::Rounded are the reference.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter/exact_division.h"

namespace kivrel::filter {

// out[e] = the nearest integer to sums[e] / n, ties to even (rule.n, sums up
// to 255 n).
void RoundedMeans(uint8_t* out, const uint16_t* sums, std::size_t len, const ShortMean& rule);

// The ring step of the box blur: means = RoundedMeans(runs); unless `first`,
// the means in `slot` leave the column sums; the new means enter them and
// take the slot.
void EnterMeans(const uint16_t* runs, uint8_t* slot, uint16_t* sums, std::size_t len,
                const ShortMean& rule, bool first);

namespace plain {
void RoundedMeans(uint8_t* out, const uint16_t* sums, std::size_t len, const ShortMean& rule);
void EnterMeans(const uint16_t* runs, uint8_t* slot, uint16_t* sums, std::size_t len,
                const ShortMean& rule, bool first);
}  // namespace plain

}  // namespace kivrel::filter
