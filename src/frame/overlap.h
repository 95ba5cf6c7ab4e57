// Whether two locked images may share bytes: the one answer every family
// uses. Images passed as distinct objects can still wrap the same caller
// memory; rows can only be split between threads (or worked in vector
// blocks) when what one row writes is never what another row reads.
#pragma once

#include <cstdint>

#include "frame/frame.h"

namespace kivrel::frame {

// The bytes an image's rows span, [lo, hi), whatever the sign of its stride.
struct ByteSpan {
    uintptr_t lo = 0, hi = 0;
};

inline ByteSpan SpanOf(const SourceView& img) {
    if (img.scan0 == nullptr || img.height <= 0 || img.stride == 0) return {};
    const uintptr_t base = reinterpret_cast<uintptr_t>(img.scan0);
    const int64_t s = img.stride;
    const uint64_t rows = static_cast<uint64_t>(img.height);
    const uint64_t reach = (rows - 1) * static_cast<uint64_t>(s < 0 ? -s : s);
    const uint64_t row = static_cast<uint64_t>(s < 0 ? -s : s);
    if (s > 0) return {base, base + static_cast<uintptr_t>(reach + row)};
    return {base - static_cast<uintptr_t>(reach), base + static_cast<uintptr_t>(row)};
}

// Whether the rows of a and b may share a byte (conservative: the whole
// stride of every row counts).
inline bool MayOverlap(const SourceView& a, const SourceView& b) {
    const ByteSpan x = SpanOf(a), y = SpanOf(b);
    if (x.lo == x.hi || y.lo == y.hi) return false;
    return x.lo < y.hi && y.lo < x.hi;
}

}  // namespace kivrel::frame
