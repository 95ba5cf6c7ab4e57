// Which search the connected wand forms with a fixed acceptance test use.
// Both select the same pixels; the switch exists so that the tests can
// compare the span fill with the depth-first stack search it replaces.
#pragma once

namespace kivrel::select {

enum class WandSearch {
    Span,   // scanline fill with a bit per pixel (the default)
    Stack,  // depth-first flood with a direction per stack entry
};

// Process-wide; for tests.
void SetWandSearch(WandSearch search);
WandSearch GetWandSearch();

}  // namespace kivrel::select
