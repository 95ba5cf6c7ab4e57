// The thread arena and the band splitter. Work that splits into independent
// rows (or bands, or tiles) goes through ParallelFor; the split never changes
// a result, only where the work runs. With one thread configured, or work
// smaller than one grain, everything runs on the calling thread.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace kivrel::core {

// Threads the next parallel loop may use (at least 1).
int32_t ActiveThreads();

// Items per band so that a band holds at least `minWork` units when each
// item costs `workPerItem` units (for rows: pixels per row). Work below one
// grain stays on the calling thread.
int32_t Grain(int64_t workPerItem, int64_t minWork = int64_t{1} << 15);

// Caps the work Grain asks of a band, so tests on small images still split
// them into many bands (INT64_MAX: no cap, the default).
void SetBandWorkCapForTests(int64_t cap);

using BandFunction = void (*)(void* context, int32_t begin, int32_t end);
// Calls fn(context, begin, end) over bands covering [0, count), bands of
// about `grain` items or more, in parallel when threads allow. The
// first exception thrown by a band reaches the caller after every band has
// stopped.
void RunBands(int32_t count, int32_t grain, BandFunction fn, void* context);

// body(begin, end) over bands of [0, count).
template <class Body>
void ParallelFor(int32_t count, int32_t grain, Body&& body) {
    using B = std::remove_reference_t<Body>;
    RunBands(
        count, grain,
        [](void* c, int32_t b, int32_t e) { (*static_cast<B*>(c))(b, e); },
        const_cast<std::remove_const_t<B>*>(&body));
}

// The number of bands ParallelFor-style work of `count` items would use,
// for callers that fix their band boundaries before the work (for example
// in-place filters that save the rows two bands share). At least 1.
int32_t BandCount(int32_t count, int32_t grain);
// The first item of band i of n over [0, count): i * count / n.
constexpr int32_t BandBegin(int32_t i, int32_t n, int32_t count) {
    return static_cast<int32_t>(static_cast<int64_t>(i) * count / n);
}

// Rows [0, height) in parallel, with report(row) called on the calling
// thread for every row, in row order, once the row is done. With one thread
// each row is reported before the next one starts; otherwise rows are done
// in chunks of several bands and reported after each chunk. An exception
// from report stops the work before the next chunk.
template <class Body, class Report>
void ParallelRowsReporting(int32_t height, int32_t grain, Body&& body, Report&& report) {
    const int32_t threads = ActiveThreads();
    if (threads <= 1 || height <= grain) {
        for (int32_t r = 0; r < height; ++r) {
            body(r, r + 1);
            report(r);
        }
        return;
    }
    const int64_t chunk64 = static_cast<int64_t>(grain) * threads * 4;
    const int32_t chunk = chunk64 > height ? height : static_cast<int32_t>(chunk64);
    for (int32_t start = 0; start < height;) {
        const int32_t end = height - start > chunk ? start + chunk : height;
        ParallelFor(end - start, grain,
                    [&](int32_t b, int32_t e) { body(start + b, start + e); });
        for (int32_t r = start; r < end; ++r) report(r);
        start = end;
    }
}

}  // namespace kivrel::core
