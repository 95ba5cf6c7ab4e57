// kivrel_load and kivrel_save: the C interface's picture files, on the
// handles, claims and last-error message of the core's C interface.
#include <kivrel/io.h>
#include <kivrel/io_c.h>

#include <cstring>
#include <memory>

#include "capi/capi.h"

// The opaque C handle holds an ImageInfo by value. kivrel_image_info_create and
// kivrel_image_info_destroy own it.
struct kivrel_image_info {
    kivrel::io::ImageInfo info;
};

namespace {

using kivrel::capi::Fail;
using kivrel::io::ErrorKind;

// Read and Write errors both become KIVREL_ERROR_FILE. A kind outside the switch gives
// KIVREL_ERROR_INTERNAL.
kivrel_status StatusOf(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Read:
        case ErrorKind::Write: return KIVREL_ERROR_FILE;
        case ErrorKind::NotAnImage: return KIVREL_ERROR_NOT_AN_IMAGE;
        case ErrorKind::Damaged: return KIVREL_ERROR_DAMAGED;
        case ErrorKind::Unsupported: return KIVREL_ERROR_UNSUPPORTED;
        case ErrorKind::Argument: return KIVREL_ERROR_ARGUMENT;
    }
    return KIVREL_ERROR_INTERNAL;
}

// Runs one call: kivrel::io's errors and every other exception become statuses.
template <class Body>
kivrel_status Call(const char* op, Body&& body) noexcept {
    try {
        return body();
    } catch (const kivrel::io::Error& e) {
        // The function is noexcept, so no exception crosses into C callers. Everything not derived
        // from io::Error, including bad_alloc, goes through FromException.
        return Fail(StatusOf(e.Kind()), op, e.what());
    } catch (...) {
        return kivrel::capi::FromException(op);
    }
}

// A new handle owning a copy of the loaded picture's pixels.
kivrel_bitmap* Handle(kivrel::Bitmap&& loaded) {
    // Size and format are read before the move, since loaded is moved from afterwards. The
    // unique_ptr frees the handle if LockBits throws. The short read-only lock records the stride
    // and first-row address in the handle.
    const int32_t w = loaded.Width(), h = loaded.Height();
    const auto format = loaded.GetPixelFormat();
    auto handle = std::make_unique<kivrel_bitmap>(std::move(loaded));
    const kivrel::BitmapData d =
        handle->bitmap.LockBits({0, 0, w, h}, kivrel::ImageLockMode::ReadOnly, format);
    handle->bitmap.UnlockBits(d);
    handle->stride = d.Stride;
    handle->pixels = d.Scan0;
    return handle.release();
}

// The info is built before the bitmap handle, and *info is set last, so a throw from Handle leaks
// nothing and leaves *info unchanged.
kivrel_status Loaded(kivrel::io::Image&& image, kivrel_bitmap** bitmap, kivrel_image_info** info) {
    std::unique_ptr<kivrel_image_info> i;
    if (info) i = std::make_unique<kivrel_image_info>(kivrel_image_info{std::move(image.info)});
    *bitmap = Handle(std::move(image.bitmap));
    if (info) *info = i.release();
    return kivrel_status{KIVREL_OK};
}

// Rotation is opt-out and leniency opt-in, so flags 0 turns the picture upright and decodes
// strictly.
kivrel::io::LoadOptions Options(int32_t flags) {
    kivrel::io::LoadOptions o;
    o.autorotate = (flags & KIVREL_LOAD_KEEP_ORIENTATION) == 0;
    o.lenient = (flags & KIVREL_LOAD_LENIENT) != 0;
    return o;
}

// An empty block gives nullptr with size 0. size may be null. The pointer stays valid until the
// vector changes.
const uint8_t* Block(const std::vector<uint8_t>& v, size_t* size) {
    if (size) *size = v.size();
    return v.empty() ? nullptr : v.data();
}

// Null data or size 0 clears the block. Otherwise the bytes are copied, so the caller may free its
// buffer afterwards. Allocation failure becomes a status through Call.
kivrel_status SetBlock(const char* op, std::vector<uint8_t>& to, const void* data, size_t size) {
    return Call(op, [&] {
        const auto* p = static_cast<const uint8_t*>(data);
        if (p == nullptr || size == 0)
            to.clear();
        else
            to.assign(p, p + size);
        return kivrel_status{KIVREL_OK};
    });
}

}  // namespace

extern "C" {

KIVREL_IO_C_API kivrel_status kivrel_load(const char* path, int32_t flags, kivrel_bitmap** bitmap,
                                          kivrel_image_info** info) {
    // The outputs are cleared first, so every failure leaves them NULL. info is optional.
    if (bitmap) *bitmap = nullptr;
    if (info) *info = nullptr;
    return Call("kivrel_load", [&] {
        if (path == nullptr) return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_load", "path", "is NULL");
        if (bitmap == nullptr)
            return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_load", "bitmap", "is NULL");
        return Loaded(kivrel::io::Load(path, Options(flags)), bitmap, info);
    });
}

KIVREL_IO_C_API kivrel_status kivrel_load_memory(const void* data, size_t size, int32_t flags,
                                                 kivrel_bitmap** bitmap, kivrel_image_info** info) {
    if (bitmap) *bitmap = nullptr;
    if (info) *info = nullptr;
    return Call("kivrel_load_memory", [&] {
        // Null data is accepted with size 0. Decode then treats it as empty and the call fails
        // with KIVREL_ERROR_NOT_AN_IMAGE.
        if (data == nullptr && size > 0)
            return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_load_memory", "data", "is NULL");
        if (bitmap == nullptr)
            return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_load_memory", "bitmap", "is NULL");
        return Loaded(kivrel::io::Decode(static_cast<const uint8_t*>(data), size, Options(flags),
                                         "the data"),
                      bitmap, info);
    });
}

KIVREL_IO_C_API kivrel_status kivrel_save(kivrel_bitmap* bitmap, const char* path,
                                          const char* format, int32_t quality,
                                          const kivrel_image_info* info) {
    return Call("kivrel_save", [&] {
        if (!kivrel::capi::Present("kivrel_save", "bitmap", bitmap)) return kivrel_status{KIVREL_ERROR_ARGUMENT};
        if (path == nullptr) return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_save", "path", "is NULL");
        kivrel::capi::Claim claim;
        // When the bitmap cannot be claimed the call returns KIVREL_ERROR_LOCKED without writing
        // anything.
        if (!claim.Take("kivrel_save", {bitmap})) return kivrel_status{KIVREL_ERROR_LOCKED};
        kivrel::io::SaveOptions options;
        // A NULL format leaves the choice to the path's extension, and a NULL info saves without
        // metadata. Save's notices are not passed back.
        if (format) options.format = format;
        options.quality = quality;
        if (info) options.info = &info->info;
        kivrel::io::Save(bitmap->bitmap, path, options);
        return kivrel_status{KIVREL_OK};
    });
}

// Allocation failure is recorded through FromException and gives NULL.
KIVREL_IO_C_API kivrel_image_info* kivrel_image_info_create(void) {
    try {
        return new kivrel_image_info();
    } catch (...) {
        kivrel::capi::FromException("kivrel_image_info_create");
        return nullptr;
    }
}

KIVREL_IO_C_API void kivrel_image_info_destroy(kivrel_image_info* info) { delete info; }

// Returned strings and blocks belong to info and stay valid until it is changed or destroyed. A
// NULL info gives "".
KIVREL_IO_C_API const char* kivrel_image_info_format(const kivrel_image_info* info) {
    return info ? info->info.format.c_str() : "";
}

KIVREL_IO_C_API const uint8_t* kivrel_image_info_icc(const kivrel_image_info* info, size_t* size) {
    if (!info) return Block({}, size);
    return Block(info->info.icc, size);
}

KIVREL_IO_C_API const uint8_t* kivrel_image_info_exif(const kivrel_image_info* info, size_t* size) {
    if (!info) return Block({}, size);
    return Block(info->info.exif, size);
}

// A NULL info reads as upright.
KIVREL_IO_C_API int32_t kivrel_image_info_orientation(const kivrel_image_info* info) {
    return info ? info->info.orientation : 1;
}

// Packs the five booleans into one flag word. kivrel_image_info_set_flags does the reverse.
KIVREL_IO_C_API int32_t kivrel_image_info_flags(const kivrel_image_info* info) {
    if (!info) return 0;
    const kivrel::io::ImageInfo& i = info->info;
    return (i.rotated ? KIVREL_INFO_ROTATED : 0) | (i.grey ? KIVREL_INFO_GREY : 0) |
           (i.alpha ? KIVREL_INFO_ALPHA : 0) | (i.reduced ? KIVREL_INFO_REDUCED : 0) |
           (i.partial ? KIVREL_INFO_PARTIAL : 0);
}

KIVREL_IO_C_API int32_t kivrel_image_info_notice_count(const kivrel_image_info* info) {
    return info ? static_cast<int32_t>(info->info.notices.size()) : 0;
}

KIVREL_IO_C_API const char* kivrel_image_info_notice(const kivrel_image_info* info, int32_t i) {
    // A NULL info or an index outside 0..count-1 gives NULL.
    if (!info || i < 0 || static_cast<size_t>(i) >= info->info.notices.size()) return nullptr;
    return info->info.notices[static_cast<size_t>(i)].c_str();
}

KIVREL_IO_C_API kivrel_status kivrel_image_info_set_icc(kivrel_image_info* info, const void* data,
                                                        size_t size) {
    if (!info) return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_image_info_set_icc", "info", "is NULL");
    return SetBlock("kivrel_image_info_set_icc", info->info.icc, data, size);
}

KIVREL_IO_C_API kivrel_status kivrel_image_info_set_exif(kivrel_image_info* info, const void* data,
                                                         size_t size) {
    if (!info) return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_image_info_set_exif", "info", "is NULL");
    return SetBlock("kivrel_image_info_set_exif", info->info.exif, data, size);
}

// Every one of the five flags is replaced, so bits missing from flags are cleared. Orientation is
// not changed here.
KIVREL_IO_C_API kivrel_status kivrel_image_info_set_flags(kivrel_image_info* info, int32_t flags) {
    if (!info) return Fail(KIVREL_ERROR_ARGUMENT, "kivrel_image_info_set_flags", "info", "is NULL");
    kivrel::io::ImageInfo& i = info->info;
    i.rotated = (flags & KIVREL_INFO_ROTATED) != 0;
    i.grey = (flags & KIVREL_INFO_GREY) != 0;
    i.alpha = (flags & KIVREL_INFO_ALPHA) != 0;
    i.reduced = (flags & KIVREL_INFO_REDUCED) != 0;
    i.partial = (flags & KIVREL_INFO_PARTIAL) != 0;
    return KIVREL_OK;
}

}  // extern "C"
