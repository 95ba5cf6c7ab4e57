// What the generated functions of the C interface (operations.cpp) share:
// the bitmap handle, the thread's last error, buffer-length checks in
// saturating 64-bit arithmetic, claiming images against other threads,
// progress callbacks, and the one place where C++ exceptions stop. The
// functions marked KIVREL_API are also used by kivrel-io's kivrel_load and
// kivrel_save (src/io/io_c.cpp).
#pragma once

#include <kivrel/kivrel.h>
#include <kivrel/kivrel_c.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

struct kivrel_bitmap {
    kivrel::Bitmap bitmap;
    int32_t stride = 0;
    uint8_t* pixels = nullptr;
    // Set while a call of the C interface uses the image, so that a call on
    // another thread is refused instead of racing for the lock.
    std::atomic<bool> busy{false};

    explicit kivrel_bitmap(kivrel::Bitmap&& b) : bitmap(std::move(b)) {}
};

namespace kivrel::capi {

// Records the message of a failing status for kivrel_last_error() and
// returns the status.
KIVREL_API kivrel_status Fail(kivrel_status status, const char* op, const char* what);
KIVREL_API kivrel_status Fail(kivrel_status status, const char* op, const char* param,
                               const char* what);

// A number of buffer elements, saturating at the int64 limits instead of
// overflowing.
struct Count {
    int64_t v;
};
constexpr int64_t kCountMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kCountMin = std::numeric_limits<int64_t>::min();
inline Count Add(Count a, Count b) {
    if (b.v > 0 && a.v > kCountMax - b.v) return {kCountMax};
    if (b.v < 0 && a.v < kCountMin - b.v) return {kCountMin};
    return {a.v + b.v};
}
inline Count Sub(Count a, Count b) {
    if (b.v < 0 && a.v > kCountMax + b.v) return {kCountMax};
    if (b.v > 0 && a.v < kCountMin + b.v) return {kCountMin};
    return {a.v - b.v};
}
inline Count Mul(Count a, Count b) {
    if (a.v == 0 || b.v == 0) return {0};
    const bool negative = (a.v < 0) != (b.v < 0);
    // Magnitudes as unsigned, so that the int64 minimum is no special case.
    const uint64_t ma = a.v < 0 ? 0 - static_cast<uint64_t>(a.v) : static_cast<uint64_t>(a.v);
    const uint64_t mb = b.v < 0 ? 0 - static_cast<uint64_t>(b.v) : static_cast<uint64_t>(b.v);
    if (ma > static_cast<uint64_t>(kCountMax) / mb) return {negative ? kCountMin : kCountMax};
    const int64_t m = static_cast<int64_t>(ma * mb);
    return {negative ? -m : m};
}
inline Count Pos(Count a) { return {a.v > 0 ? a.v : 0}; }
inline Count Min(Count a, Count b) { return {a.v < b.v ? a.v : b.v}; }
inline Count Max(Count a, Count b) { return {a.v > b.v ? a.v : b.v}; }

// False (with the message recorded) when a non-null buffer holds fewer than
// `needed` elements.
bool Enough(const char* op, const char* param, const void* buffer, size_t count, Count needed);
// False (with the message recorded) for a null image.
KIVREL_API bool Present(const char* op, const char* param, const kivrel_bitmap* image);

// Marks every distinct image of a call as busy for its length; Take fails
// (nothing marked) when another thread's call holds one of them.
class KIVREL_API Claim {
public:
    Claim() = default;
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim();
    bool Take(const char* op, std::initializer_list<kivrel_bitmap*> images);

private:
    static constexpr size_t kCapacity = 8;
    kivrel_bitmap* held_[kCapacity] = {};
    size_t count_ = 0;
};

// Thrown from a progress report whose callback returned a negative value.
struct Cancelled {};

// A C callback as the library's FuncProgress (empty for NULL).
class Progress {
public:
    Progress(kivrel_progress callback, void* user);
    const FuncProgress& Function() const { return function_; }

private:
    FuncProgress function_;
};

// A C callback as the old ProgressFunction variable: a plain function that
// finds the callback and its user pointer in thread-local state, set for
// the length of the call (the library reports on the calling thread).
class OldCallback {
public:
    OldCallback(kivrel_progress callback, void* user);
    ~OldCallback();
    OldCallback(const OldCallback&) = delete;
    OldCallback& operator=(const OldCallback&) = delete;
    ProgressFunction& Variable() { return variable_; }

private:
    ProgressFunction variable_ = nullptr;
    kivrel_progress savedCallback_;
    void* savedUser_;
};

// The status (and message) of the exception being handled.
KIVREL_API kivrel_status FromException(const char* op) noexcept;

// Runs one call of the C interface: every exception becomes a status.
template <class Body>
kivrel_status Run(const char* op, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return FromException(op);
    }
}

}  // namespace kivrel::capi
