// The connected search in bands of rows, on every thread: which pixels are
// open is worked out for the whole picture, each band of rows cuts its rows
// into runs of open pixels and joins the runs that touch (a run touches the
// runs of the row above that share a column with it: 4-connected pixels),
// the bands' edges are joined on the calling thread, and the runs of the
// seed's components are marked, band by band again.
//
// Each run's set is kept as a parent index (union-find); a set's root is
// its smallest run. After a band is done every run of it points straight at
// the band's root of its set; after the edges are joined every such root
// points straight at the root of the whole set, so any run reaches its root
// in two steps.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "core/parallel.h"

namespace kivrel::select::bands {

struct Pos {
    int32_t x, y;
};

// Runs are stored as left << 16 | right (sides fit in 15 bits).
inline int32_t RunLeft(uint32_t run) { return static_cast<int32_t>(run >> 16); }
inline int32_t RunRight(uint32_t run) { return static_cast<int32_t>(run & 0xFFFFu); }

inline uint32_t Find(uint32_t* parent, uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Joins the sets of a and b; the larger root is linked to the smaller.
inline void Join(uint32_t* parent, uint32_t a, uint32_t b) {
    const uint32_t ra = Find(parent, a), rb = Find(parent, b);
    if (ra < rb)
        parent[rb] = ra;
    else if (rb < ra)
        parent[ra] = rb;
}

// Joins each run of [cur, end) with the runs of [prev, cur) (the row above,
// both in column order) that share a column with it. `at(i)` is the node a
// run is joined through.
template <class At>
void JoinRows(const uint32_t* runs, uint32_t* parent, uint32_t prev, uint32_t cur, uint32_t end,
              At&& at) {
    uint32_t i = prev, j = cur;
    while (i < cur && j < end) {
        const uint32_t a = runs[i], b = runs[j];
        if (RunRight(a) < RunLeft(b)) {
            ++i;
            continue;
        }
        if (RunRight(b) < RunLeft(a)) {
            ++j;
            continue;
        }
        Join(parent, at(i), at(j));
        if (RunRight(a) < RunRight(b))
            ++i;
        else
            ++j;
    }
}

// Selects the 4-connected components of open pixels that hold one of the
// `count` seeds (open pixels are the set bits `openRow(y, words)` writes for
// row y, bit i of word k for pixel 64 k + i; seeds that are not open are
// passed over), calling markRun(l, r, y) once for each run of pixels l..r of
// row y in them, rows in bands of `bandRows`. Returns false, having marked
// nothing, when its memory cannot be allocated.
template <class OpenRow, class MarkRun>
bool BandedSearch(int32_t w, int32_t h, const Pos* seeds, int32_t count, int32_t bandRows,
                  OpenRow&& openRow, MarkRun&& markRun) {
    if (w <= 0 || h <= 0 || count <= 0) return true;
    bandRows = std::clamp(bandRows, 1, h);
    const size_t words = (static_cast<size_t>(w) + 63) / 64;
    const auto rows = static_cast<size_t>(h);
    std::unique_ptr<uint64_t[]> bitStore(new (std::nothrow) uint64_t[words * rows]);
    // rowStart[y] is the first run of row y; rowStart[h] the number of runs.
    std::unique_ptr<uint32_t[]> startStore(new (std::nothrow) uint32_t[rows + 1]);
    if (!bitStore || !startStore) return false;
    uint64_t* const bits = bitStore.get();
    uint32_t* const rowStart = startStore.get();
    const int32_t bandCount = (h + bandRows - 1) / bandRows;
    const uint64_t lastWord = w % 64 == 0 ? ~uint64_t{0} : (uint64_t{1} << (w % 64)) - 1;
    auto bandRange = [&](int32_t band, int32_t& y0, int32_t& y1) {
        y0 = band * bandRows;
        y1 = std::min(y0 + bandRows, h);
    };

    // Open pixels, and the runs each row holds.
    core::ParallelFor(bandCount, 1, [&](int32_t b0, int32_t b1) {
        int32_t y0, y1, unused;
        bandRange(b0, y0, unused);
        bandRange(b1 - 1, unused, y1);
        for (int32_t y = y0; y < y1; ++y) {
            uint64_t* const o = bits + words * static_cast<size_t>(y);
            openRow(y, o);
            o[words - 1] &= lastWord;
            uint32_t n = 0;
            uint64_t carry = 0;
            for (size_t k = 0; k < words; ++k) {
                n += static_cast<uint32_t>(std::popcount(o[k] & ~(o[k] << 1 | carry)));
                carry = o[k] >> 63;
            }
            rowStart[y + 1] = n;
        }
    });
    rowStart[0] = 0;
    for (size_t y = 1; y <= rows; ++y) rowStart[y] += rowStart[y - 1];  // at most w h / 2 runs
    const uint32_t total = rowStart[rows];
    if (total == 0) return true;
    std::unique_ptr<uint32_t[]> runStore(new (std::nothrow) uint32_t[total]);
    std::unique_ptr<uint32_t[]> parentStore(new (std::nothrow) uint32_t[total]);
    if (!runStore || !parentStore) return false;
    uint32_t* const runs = runStore.get();
    uint32_t* const parent = parentStore.get();

    // The runs of each band, joined within the band.
    core::ParallelFor(bandCount, 1, [&](int32_t b0, int32_t b1) {
        for (int32_t band = b0; band < b1; ++band) {
            int32_t y0, y1;
            bandRange(band, y0, y1);
            for (int32_t y = y0; y < y1; ++y) {
                const uint64_t* const o = bits + words * static_cast<size_t>(y);
                uint32_t n = rowStart[y];
                for (int32_t x = 0; x < w;) {
                    const uint64_t v = o[x >> 6] >> (x & 63);
                    if (v == 0) {
                        x = (x | 63) + 1;
                        continue;
                    }
                    x += std::countr_zero(v);
                    int32_t r = x;
                    for (;;) {
                        const int32_t ones = std::countr_one(o[r >> 6] >> (r & 63));
                        r += ones;
                        if (ones == 0 || (r & 63) != 0 || r >= w) break;
                    }
                    parent[n] = n;
                    runs[n++] = static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(r - 1);
                    x = r + 1;  // pixel r is not open
                }
                if (y > y0)
                    JoinRows(runs, parent, rowStart[y - 1], rowStart[y], rowStart[y + 1],
                             [](uint32_t i) { return i; });
            }
            // Parents are smaller than their children: in order, each run's
            // parent already points at its root.
            for (uint32_t i = rowStart[y0]; i < rowStart[y1]; ++i) parent[i] = parent[parent[i]];
        }
    });

    // The bands' edges, joined through the bands' roots (the runs keep
    // pointing at those), which then point at their sets' roots.
    for (int32_t band = 1; band < bandCount; ++band) {
        const int32_t y = band * bandRows;
        JoinRows(runs, parent, rowStart[y - 1], rowStart[y], rowStart[y + 1],
                 [&](uint32_t i) { return parent[i]; });
    }
    for (int32_t band = 1; band < bandCount; ++band) {
        const int32_t y = band * bandRows;
        for (uint32_t i = rowStart[y - 1]; i < rowStart[y + 1]; ++i) {
            // Every band root joined above is on such a path.
            uint32_t root = i;
            while (parent[root] != root) root = parent[root];
            for (uint32_t j = i; j != root;) {
                const uint32_t next = parent[j];
                parent[j] = root;
                j = next;
            }
        }
    }

    // The seeds' sets.
    uint32_t chosen[4];
    int32_t chosenCount = 0;
    for (int32_t s = 0; s < std::min(count, 4); ++s) {
        const Pos p = seeds[s];
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
        const uint64_t* const o = bits + words * static_cast<size_t>(p.y);
        if (((o[p.x >> 6] >> (p.x & 63)) & 1u) == 0) continue;
        // The run of the row that starts last at or before p.x holds it.
        const uint32_t* const first = runs + rowStart[p.y];
        const uint32_t* const last = runs + rowStart[p.y + 1];
        const uint32_t* const it =
            std::upper_bound(first, last, static_cast<uint32_t>(p.x) << 16 | 0xFFFFu) - 1;
        const uint32_t root = parent[parent[it - runs]];
        if (std::find(chosen, chosen + chosenCount, root) == chosen + chosenCount)
            chosen[chosenCount++] = root;
    }
    if (chosenCount == 0) return true;

    core::ParallelFor(bandCount, 1, [&](int32_t b0, int32_t b1) {
        int32_t y0, y1, unused;
        bandRange(b0, y0, unused);
        bandRange(b1 - 1, unused, y1);
        for (int32_t y = y0; y < y1; ++y)
            for (uint32_t i = rowStart[y]; i < rowStart[y + 1]; ++i) {
                const uint32_t root = parent[parent[i]];
                if (std::find(chosen, chosen + chosenCount, root) != chosen + chosenCount)
                    markRun(RunLeft(runs[i]), RunRight(runs[i]), y);
            }
    });
    return true;
}

}  // namespace kivrel::select::bands
