// Which search the connected wand forms with a fixed acceptance test use.
// All select the same pixels; the switch exists so that the tests can
// compare the faster searches with the depth-first stack search.
#pragma once

#include <cstdint>

namespace kivrel::select {

enum class WandSearch {
    Auto,   // bands on large pictures with several threads, else the span fill (the default)
    Span,   // scanline fill with a bit per pixel, on the calling thread
    Stack,  // depth-first flood with a direction per stack entry
    Bands,  // connected runs in bands of rows over the threads, at every size
};

// Process-wide; for tests.
void SetWandSearch(WandSearch search);
WandSearch GetWandSearch();
// Rows per band of the banded search; 0 (the default) picks them from the
// height and the threads.
void SetWandBandRowsForTests(int32_t rows);

}  // namespace kivrel::select
