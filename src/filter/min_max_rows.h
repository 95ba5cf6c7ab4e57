// Byte-wise minima and maxima of rows, the kernels of the minimum and
// maximum filters, in vector lanes for the best target the processor has.
// The tests hold the row engine (ExtremeRow) to a straightforward walk of
// each window on every target.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivrel::filter {

// One output row of a separable minimum (Max: maximum) filter, worked in
// chunks of columns so that every intermediate stays in the first-level
// cache.
//
// Down the window: for the source bytes s of columns 0 .. needCols - 1,
// first, when runIn is set, runOut[s] = extreme(runIn[s], runRow[s]); then
// the column extreme V[s] = extreme of down[0][s] .. down[downCount - 1][s]
// (runOut may be among them). V lies at padded + 3 * reachLeft.
//
// Across the window: output pixel x of `out` (x < cols) is the extreme of
// V's pixels x - reachLeft .. x - reachLeft + length - 1, taken from
// `padded`, whose reachLeft pixels before V and the pixels after V up to the
// last one a window reads hold the neutral byte (255 for a minimum, 0 for a
// maximum). Up to kDirectAcross pixels the window is taken at once; wider
// windows first go through AcrossPasses(length) passes, each the extreme of
// four adjacent runs of the one before (runs of 4, 16, 64, ... pixels) into
// levels[0], levels[1], ... (each as long as `padded`), and then take at most
// kDirectAcross runs of the last, the final one overlapping the others. With
// length 1, `padded` is `out` itself and the column extremes are the output.
//
// prefetchSrc and prefetchDes (either may be null) are the rows the next
// call reads and writes, fetched ahead chunk by chunk.
struct ExtremeRowJob {
    bool max = false;
    const uint8_t* const* down = nullptr;
    int32_t downCount = 0;
    const uint8_t* runIn = nullptr;
    const uint8_t* runRow = nullptr;
    uint8_t* runOut = nullptr;
    int32_t needCols = 0;
    uint8_t* padded = nullptr;
    int32_t reachLeft = 0;
    int32_t length = 1;
    uint8_t* const* levels = nullptr;
    uint8_t* out = nullptr;
    int32_t cols = 0;
    const uint8_t* prefetchSrc = nullptr;
    uint8_t* prefetchDes = nullptr;
};

// Windows up to this many pixels across are taken directly from the column
// extremes.
constexpr int32_t kDirectAcross = 8;

// Passes of runs four times longer before the last one for a window `length`
// pixels across.
constexpr int32_t AcrossPasses(int32_t length) {
    int32_t passes = 0;
    for (int64_t run = 1; length > kDirectAcross * run; run *= 4) ++passes;
    return passes;
}

void ExtremeRow(const ExtremeRowJob& job);

// out = extreme(a, b) element by element, for every pair in turn, in strips
// of bytes [s, s + strip) of all pairs before the next strip (the pairs may
// chain: one's out an input of a later one).
struct ExtremePair {
    const uint8_t* a;
    const uint8_t* b;
    uint8_t* out;
};
void ExtremePairs(bool max, const ExtremePair* pairs, int32_t count, std::size_t len);

}  // namespace kivrel::filter
