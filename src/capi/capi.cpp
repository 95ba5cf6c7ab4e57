// The hand-written part of the C interface: bitmaps, versions, errors,
// threads, and the helpers of the generated operations.
#include "capi/capi.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace kivrel::capi {

namespace {

// Each thread keeps its own message, so kivrel_last_error reports only the latest failure recorded
// on the calling thread. Fail is the only writer here, and it replaces the text rather than
// appending to it.
thread_local std::string t_lastError;

// The callback of the OldCallback in force on this thread.
thread_local kivrel_progress t_oldCallback = nullptr;
// The callback and user pointer are set and restored together by OldCallback, so the trampoline
// always pairs a callback with the user pointer given alongside it.
thread_local void* t_oldUser = nullptr;

// Without a callback set on this thread, it reports 0. A negative answer throws Cancelled, which
// unwinds out of the library call until Run's handler turns it into KIVREL_ERROR_CANCELLED through
// FromException.
int32_t OldTrampoline(int32_t percent) {
    if (t_oldCallback == nullptr) return 0;
    const int32_t r = t_oldCallback(t_oldUser, percent);
    if (r < 0) throw Cancelled{};
    return r;
}

}  // namespace

// A failed allocation while building the message is swallowed. Fail therefore never throws, which
// FromException relies on because it is noexcept. The caller still gets the status.
kivrel_status Fail(kivrel_status status, const char* op, const char* what) {
    try {
        t_lastError.assign(op).append(": ").append(what);
    } catch (...) {
        // No memory for the message: the status still tells.
    }
    return status;
}

kivrel_status Fail(kivrel_status status, const char* op, const char* param, const char* what) {
    try {
        t_lastError.assign(op).append(": ").append(param).append(" ").append(what);
    } catch (...) {
    }
    return status;
}

// A null buffer, or a need of zero or less, passes unchecked. A need that saturated at kCountMax
// always fails. For example, count 100 with needed 120 records "holds 100 elements, the call reads
// 120" and returns false.
bool Enough(const char* op, const char* param, const void* buffer, size_t count, Count needed) {
    if (buffer == nullptr || needed.v <= 0) return true;
    if (static_cast<uint64_t>(needed.v) <= count) return true;
    char what[160];
    std::snprintf(what, sizeof what, "holds %zu elements, the call reads %" PRId64, count,
                  needed.v);
    Fail(KIVREL_ERROR_ARGUMENT, op, param, what);
    return false;
}

bool Present(const char* op, const char* param, const kivrel_bitmap* image) {
    if (image != nullptr) return true;
    Fail(KIVREL_ERROR_ARGUMENT, op, param, "is NULL");
    return false;
}

// The release store pairs with the acquire exchange in Take. Only images this Claim actually
// marked are cleared.
Claim::~Claim() {
    for (size_t i = 0; i < count_; ++i) held_[i]->busy.store(false, std::memory_order_release);
}

bool Claim::Take(const char* op, std::initializer_list<kivrel_bitmap*> images) {
    for (kivrel_bitmap* image : images) {
        bool mine = false;
        // A linear search over at most kCapacity entries finds an image already taken by this
        // call.
        for (size_t i = 0; i < count_; ++i) mine = mine || held_[i] == image;
        if (mine) continue;  // the same image in a second role: the operation decides
        // The exchange returns true when another call holds the image. Running out of slots fails
        // the same way. Either way, every image marked so far is released and count_ is reset, so
        // the destructor clears nothing further.
        if (count_ == kCapacity || image->busy.exchange(true, std::memory_order_acquire)) {
            for (size_t i = 0; i < count_; ++i)
                held_[i]->busy.store(false, std::memory_order_release);
            count_ = 0;
            Fail(KIVREL_ERROR_LOCKED, op, "an image is in use by a call on another thread");
            return false;
        }
        held_[count_++] = image;
    }
    return true;
}

// The lambda captures the callback and user pointer by value. As with OldTrampoline, a negative
// answer becomes Cancelled.
Progress::Progress(kivrel_progress callback, void* user) {
    if (callback == nullptr) return;
    function_ = [callback, user](int32_t percent) {
        const int32_t r = callback(user, percent);
        if (r < 0) throw Cancelled{};
        return r;
    };
}

// The previous thread-local pair is saved first so that a nested call restores the outer callback
// when it ends.
OldCallback::OldCallback(kivrel_progress callback, void* user)
    : savedCallback_(t_oldCallback), savedUser_(t_oldUser) {
    t_oldCallback = callback;
    t_oldUser = user;
    variable_ = callback != nullptr ? &OldTrampoline : nullptr;
}

OldCallback::~OldCallback() {
    t_oldCallback = savedCallback_;
    t_oldUser = savedUser_;
}

// The bare throw rethrows the exception in flight, so this must run inside a catch handler.
// Cancelled and the standard exceptions it names must come before std::exception, or that handler
// would catch them first.
kivrel_status FromException(const char* op) noexcept {
    try {
        throw;
    } catch (const Cancelled&) {
        return Fail(KIVREL_ERROR_CANCELLED, op, "cancelled by the progress callback");
    } catch (const LockError& e) {
        return Fail(KIVREL_ERROR_LOCKED, op, e.what());
    } catch (const std::bad_alloc&) {
        return Fail(KIVREL_ERROR_NO_MEMORY, op, "out of memory");
    } catch (const std::invalid_argument& e) {
        return Fail(KIVREL_ERROR_ARGUMENT, op, e.what());
    } catch (const std::length_error& e) {
        return Fail(KIVREL_ERROR_NO_MEMORY, op, e.what());
    } catch (const std::exception& e) {
        return Fail(KIVREL_ERROR_INTERNAL, op, e.what());
    } catch (...) {
        return Fail(KIVREL_ERROR_INTERNAL, op, "unknown exception");
    }
}

}  // namespace kivrel::capi

using kivrel::capi::Fail;

// The two levels let a macro argument expand to its value before # turns it into a string.
#define KIVREL_STRINGIZE2(x) #x
#define KIVREL_STRINGIZE(x) KIVREL_STRINGIZE2(x)

extern "C" {

// The whole image is locked once and then unlocked only to learn its stride and first-row address,
// which the handle records. Any exception yields null, with the message left for
// kivrel_last_error.
KIVREL_C_API kivrel_bitmap* kivrel_bitmap_create(int32_t width, int32_t height,
                                                 kivrel_format format) {
    try {
        auto* b = new kivrel_bitmap(
            kivrel::Bitmap(width, height, static_cast<kivrel::PixelFormat>(format)));
        const kivrel::Rectangle whole{0, 0, width, height};
        const kivrel::BitmapData d = b->bitmap.LockBits(
            whole, kivrel::ImageLockMode::ReadOnly, static_cast<kivrel::PixelFormat>(format));
        b->bitmap.UnlockBits(d);
        b->stride = d.Stride;
        b->pixels = d.Scan0;
        return b;
    } catch (...) {
        kivrel::capi::FromException("kivrel_bitmap_create");
        return nullptr;
    }
}

// A null pixel pointer is refused before anything is allocated. The handle records the caller's
// stride and memory as given.
KIVREL_C_API kivrel_bitmap* kivrel_bitmap_wrap(int32_t width, int32_t height, int32_t stride,
                                               kivrel_format format, void* pixels) {
    try {
        if (pixels == nullptr) {
            Fail(KIVREL_ERROR_ARGUMENT, "kivrel_bitmap_wrap", "pixels", "is NULL");
            return nullptr;
        }
        auto* b = new kivrel_bitmap(kivrel::Bitmap(width, height, stride,
                                                   static_cast<kivrel::PixelFormat>(format),
                                                   static_cast<uint8_t*>(pixels)));
        b->stride = stride;
        b->pixels = static_cast<uint8_t*>(pixels);
        return b;
    } catch (...) {
        kivrel::capi::FromException("kivrel_bitmap_wrap");
        return nullptr;
    }
}

// Deleting a null handle does nothing.
KIVREL_C_API void kivrel_bitmap_destroy(kivrel_bitmap* bitmap) { delete bitmap; }

// A null handle reads as 0 here and in the other accessors below; kivrel_bitmap_pixels gives null
// instead.
KIVREL_C_API int32_t kivrel_bitmap_width(const kivrel_bitmap* bitmap) {
    return bitmap ? bitmap->bitmap.Width() : 0;
}

KIVREL_C_API int32_t kivrel_bitmap_height(const kivrel_bitmap* bitmap) {
    return bitmap ? bitmap->bitmap.Height() : 0;
}

KIVREL_C_API int32_t kivrel_bitmap_stride(const kivrel_bitmap* bitmap) {
    return bitmap ? bitmap->stride : 0;
}

KIVREL_C_API kivrel_format kivrel_bitmap_format(const kivrel_bitmap* bitmap) {
    return bitmap ? static_cast<kivrel_format>(bitmap->bitmap.GetPixelFormat()) : 0;
}

KIVREL_C_API void* kivrel_bitmap_pixels(kivrel_bitmap* bitmap) {
    return bitmap ? bitmap->pixels : nullptr;
}

// Adjacent string literals join at compile time into major.minor.patch.
KIVREL_C_API const char* kivrel_version(void) {
    return KIVREL_STRINGIZE(KIVREL_VERSION_MAJOR) "." KIVREL_STRINGIZE(
        KIVREL_VERSION_MINOR) "." KIVREL_STRINGIZE(KIVREL_VERSION_PATCH);
}

// The pointer stays valid until the next Fail on this thread replaces the text.
KIVREL_C_API const char* kivrel_last_error(void) {
    return kivrel::capi::t_lastError.c_str();
}

KIVREL_C_API void kivrel_set_thread_count(int32_t n) { kivrel::SetThreadCount(n); }

KIVREL_C_API int32_t kivrel_get_thread_count(void) { return kivrel::GetThreadCount(); }

KIVREL_C_API const char* kivrel_simd_target(void) { return kivrel::SimdTarget(); }

KIVREL_C_API void kivrel_seed_random(uint32_t seed) { kivrel::SeedRandom(seed); }

}  // extern "C"
