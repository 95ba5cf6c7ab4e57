// Fuzzing harness shared by the per-family fuzz targets.
//
// One input is one call: its first byte picks the operation of the family,
// then come the images (any pixel format and size, 0 and 1 included, strides
// exact or padded, each over a heap block of exactly stride x height bytes so
// that the address sanitizer sees any overrun), which image plays which role
// (the same image may play several), and the arguments, drawn from
// dictionaries of extremes. After the call the harness checks that
//  - every image is unlocked again (also after an exception),
//  - an image the operation only reads is unchanged,
//  - an image whose rows cannot hold its width in 3-byte pixels is unchanged,
//  - the bytes of a row past its pixels (the padding) are unchanged,
//  - nothing is changed when the call was refused (LockError, or a status
//    the operation documents as a refusal).
// Any violation aborts, which libFuzzer reports as a finding.
#pragma once

#include <kivrel/kivrel.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kivrel::fuzz {

[[noreturn]] inline void Fail(const std::string& op, const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING in %s: %s\n", op.c_str(), what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Reads the input front to back; past its end every value is 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : d_(data), n_(size) {}

    uint8_t U8() { return i_ < n_ ? d_[i_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    uint32_t U32() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(U8()) << (8 * k);
        return v;
    }
    bool Bool() { return (U8() & 1) != 0; }
    // 0 .. n-1 (n > 0).
    size_t Pick(size_t n) { return U8() % n; }

    // An int32: mostly small values around the sizes of the images, often
    // the extremes where products and sums overflow, sometimes any value.
    int32_t I32() {
        static const int32_t kExtremes[] = {
            0, 1, -1, 2, 3, 4, 5, 7, 8, 16, 64, 100, 127, 128, 255, 256, -2, -3, -100, -255,
            -256, 1000, 10922, 10923, 32767, 32768, -32768, -32769, 65535, 65536,
            std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::min() + 1,
            1431655765, 1431655766, 1073741824, -1073741824, 536870912, 715827882, 46341,
            -46341, 1 << 24, 16777217, 200, 702, 1001, 1666, 1000, 2000, 3000, 4000};
        const uint8_t sel = U8();
        if (sel < 96) return static_cast<int32_t>(sel % 48) - 8;  // -8 .. 39
        if (sel < 224) return kExtremes[sel % (sizeof kExtremes / sizeof kExtremes[0])];
        return static_cast<int32_t>(U32());
    }
    int16_t I16() {
        static const int16_t kExtremes[] = {0,     1,      -1,     2,     3,    255,  256,
                                            -256,  10922,  10923,  -10922, -10923, 32767, -32768,
                                            32766, -32767, 16384,  -16384, 21845, 100,  -100};
        const uint8_t sel = U8();
        if (sel < 112) return static_cast<int16_t>(static_cast<int32_t>(sel % 56) - 8);
        if (sel < 232) return kExtremes[sel % (sizeof kExtremes / sizeof kExtremes[0])];
        return static_cast<int16_t>(U16());
    }
    float F32() {
        static const float kExtremes[] = {
            0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 10.0f, 50.0f, 99.0f, 100.0f, 101.0f,
            -100.0f, 255.0f, 256.0f, 360.0f, 1000.0f, -1000.0f, 1e-30f, -1e-30f, 1e10f,
            -1e10f, 1e30f, -1e30f, 2147483648.0f, -2147483904.0f, 4294967296.0f,
            std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
            32767.0f, 32768.0f, -32769.0f, 0.1f, 0.999999f, 1.000001f, 49.0f, -49.0f, 90.0f};
        const uint8_t sel = U8();
        if (sel < 64) return static_cast<float>(static_cast<int32_t>(sel) - 16) * 0.5f;
        if (sel < 224) return kExtremes[sel % (sizeof kExtremes / sizeof kExtremes[0])];
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

// An exception a progress callback throws; the operation must let it pass
// and release its locks.
struct ProgressStop {};

// One image of the pool, over a heap block of exactly stride x height bytes.
struct Image {
    std::unique_ptr<uint8_t[]> memory;
    size_t bytes = 0;
    std::unique_ptr<Bitmap> bitmap;
    int32_t width = 0, height = 0, stride = 0;
    PixelFormat format = PixelFormat::Format24bppRgb;
    bool owned = false;
    std::vector<uint8_t> before;

    // The block as it is now (read through a lock, so an image left locked
    // is found here too).
    std::vector<uint8_t> Snapshot(const std::string& op) const {
        BitmapData d{};
        try {
            d = bitmap->LockBits(Rectangle{0, 0, width, height}, ImageLockMode::ReadWrite, format);
        } catch (const LockError&) {
            Fail(op, "an image was left locked");
        }
        std::vector<uint8_t> v(bytes);
        if (bytes != 0) std::memcpy(v.data(), d.Scan0, bytes);
        bitmap->UnlockBits(d);
        return v;
    }
};

inline int64_t MinimumStride(int32_t width, PixelFormat f) {
    return (static_cast<int64_t>(width) * BitsPerPixel(f) + 7) / 8;
}

inline int32_t SmallSize(Input& in) {
    const uint8_t s = in.U8();
    if (s < 16) return s % 3;      // 0, 1, 2
    if (s < 200) return s % 12;    // small
    if (s < 248) return s % 40;    // medium
    return 64 + s % 8;             // a few wide ones
}

inline std::unique_ptr<Image> MakeImage(Input& in) {
    static const PixelFormat kFormats[] = {
        PixelFormat::Format24bppRgb,    PixelFormat::Format24bppRgb,
        PixelFormat::Format32bppArgb,   PixelFormat::Format32bppArgb,
        PixelFormat::Format32bppRgb,    PixelFormat::Format8bppIndexed,
        static_cast<PixelFormat>(0x21005),   // 16 bpp
        static_cast<PixelFormat>(0x30101),   // 1 bpp
        static_cast<PixelFormat>(0x30402),   // 4 bpp
        static_cast<PixelFormat>(0x10300C),  // 48 bpp
        static_cast<PixelFormat>(0),         // 0 bpp
        static_cast<PixelFormat>(0x21808),   // 24 bpp again
    };
    auto img = std::make_unique<Image>();
    const uint8_t fsel = in.U8();
    img->format = fsel < 240 ? kFormats[fsel % (sizeof kFormats / sizeof kFormats[0])]
                             : static_cast<PixelFormat>(in.U32() & 0xFFFFFF);
    img->width = SmallSize(in);
    img->height = SmallSize(in);
    const uint8_t smode = in.U8();
    int64_t stride = MinimumStride(img->width, img->format);
    if ((smode & 3) == 1) stride += 1 + (smode >> 2) % 9;             // padded
    if ((smode & 3) == 2) stride = (stride + 3) / 4 * 4;              // rounded to 4
    if ((smode & 3) == 3 && img->width == 0) stride = (smode >> 2) % 5;  // rows of padding only
    // No rows: no memory at all, whatever the stride (up to the largest one).
    if ((smode & 3) == 3 && img->height == 0)
        stride = (smode & 4) ? std::numeric_limits<int32_t>::max() : stride + (int64_t{1} << 30);
    img->owned = (smode & 0xF0) == 0xF0;
    try {
        if (img->owned) {
            img->bitmap = std::make_unique<Bitmap>(img->width, img->height, img->format);
            BitmapData d = img->bitmap->LockBits(Rectangle{0, 0, img->width, img->height},
                                                 ImageLockMode::ReadWrite, img->format);
            img->stride = d.Stride;
            img->bytes = static_cast<size_t>(d.Stride) * static_cast<size_t>(img->height);
            const uint8_t fill = in.U8();
            for (size_t i = 0; i < img->bytes; ++i)
                d.Scan0[i] = static_cast<uint8_t>(fill + i * 37);
            img->bitmap->UnlockBits(d);
        } else {
            img->stride = static_cast<int32_t>(stride);
            img->bytes = static_cast<size_t>(stride) * static_cast<size_t>(img->height);
            if (img->bytes != 0) img->memory.reset(new uint8_t[img->bytes]);
            // (a block of no bytes is passed as null, which the bitmap accepts)
            const uint8_t fill = in.U8();
            const uint8_t mode = fill & 3;
            for (size_t i = 0; i < img->bytes; ++i) {
                uint8_t v;
                if (mode == 0) v = fill;
                else if (mode == 1) v = static_cast<uint8_t>((i * 0x9E3779B1u) >> 13);
                else if (mode == 2) v = (i & 1) ? 255 : 0;
                else v = in.U8();
                img->memory[i] = v;
            }
            img->bitmap = std::make_unique<Bitmap>(img->width, img->height, img->stride,
                                                   img->format, img->memory.get());
        }
    } catch (const std::invalid_argument&) {
        // The constructor refused (e.g. a stride that does not fit in 32
        // bits): fall back to an empty 24-bit image.
        img = std::make_unique<Image>();
        img->bitmap = std::make_unique<Bitmap>(0, 0, 0, PixelFormat::Format24bppRgb, nullptr);
    }
    return img;
}

// A table, kernel or map of exactly n elements on the heap (n may be 0).
template <class T>
struct Buffer {
    std::unique_ptr<T[]> data;
    size_t n = 0;
    T* get() { return data.get(); }
};

// What one operation call sees.
class Call {
public:
    Call(const std::string& op, Input& in, int roles) : op_(op), in_(in) {
        const int count = 1 + static_cast<int>(in.Pick(4));
        for (int k = 0; k < count; ++k) pool_.push_back(MakeImage(in));
        for (int r = 0; r < roles; ++r) {
            // Mostly distinct images, sometimes one image in several roles.
            size_t idx = static_cast<size_t>(r) % pool_.size();
            if (in.U8() >= 200) idx = in.Pick(pool_.size());
            role_.push_back(idx);
        }
        for (auto& img : pool_) img->before = img->Snapshot(op_);
    }

    Input& in() { return in_; }
    Bitmap& B(int role) { return *pool_[role_[static_cast<size_t>(role)]]->bitmap; }
    const Image& Img(int role) const { return *pool_[role_[static_cast<size_t>(role)]]; }
    int32_t I32() { return in_.I32(); }
    int16_t I16() { return in_.I16(); }
    float F32() { return in_.F32(); }
    uint8_t U8() { return in_.U8(); }
    uint32_t U32() { return in_.U32(); }
    uint16_t U16() { return in_.U16(); }

    // A table of 256 bytes, or none.
    uint8_t* Table() {
        if (in_.U8() < 16) return nullptr;
        auto& b = bytes_.emplace_back();
        b.n = 256;
        b.data.reset(new uint8_t[256]);
        const uint8_t mode = in_.U8();
        for (size_t i = 0; i < 256; ++i)
            b.data[i] = mode < 64 ? static_cast<uint8_t>(i) : mode < 128 ? in_.U8()
                                                            : static_cast<uint8_t>(255 - i);
        return b.get();
    }
    // A byte buffer of exactly n bytes (no allocation for 0: null).
    uint8_t* Bytes(size_t n) {
        if (n == 0) return nullptr;
        auto& b = bytes_.emplace_back();
        b.n = n;
        b.data.reset(new uint8_t[n]);
        for (size_t i = 0; i < n; ++i) b.data[i] = static_cast<uint8_t>(i * 7 + in_.U8());
        return b.get();
    }
    // A float array of exactly n elements (n may be 0: a zero-sized block).
    float* Floats(size_t n) {
        auto& b = floats_.emplace_back();
        b.n = n;
        b.data.reset(new float[n]);
        for (size_t i = 0; i < n; ++i) b.data[i] = (i < 64) ? in_.F32() : static_cast<float>(i % 5);
        return b.get();
    }
    // A progress callback: none, one that counts, or one that throws at some report.
    FuncProgress Progress() {
        const uint8_t mode = in_.U8();
        if (mode < 64) return {};
        if (mode < 128) return [](int32_t p) { return p; };
        const int32_t at = mode % 4;
        auto count = std::make_shared<int32_t>(0);
        return [at, count](int32_t p) -> int32_t {
            if ((*count)++ == at) throw ProgressStop{};
            return p;
        };
    }

    // Declares that the call refused its images: every byte must be unchanged.
    void Refused() { refused_ = true; }
    // Declares an image role as written by the operation (others are only read).
    void Writes(int role) { written_.push_back(role_[static_cast<size_t>(role)]); }
    // The operation works on the raw block, padding included.
    void RawBlock() { raw_ = true; }
    // The operation walks rows past their pixel width (by the stride).
    void PastWidth() { pastWidth_ = true; }

    void Check(bool threw) {
        for (size_t k = 0; k < pool_.size(); ++k) {
            const Image& img = *pool_[k];
            const std::vector<uint8_t> now = img.Snapshot(op_);
            if (now == img.before) continue;
            bool written = false;
            for (size_t w : written_) written |= (w == k);
            if (threw) Fail(op_, "an image changed although the call threw LockError");
            if (refused_) Fail(op_, "an image changed although the call refused it");
            if (!written) Fail(op_, "an image the operation only reads changed");
            if (raw_) continue;
            const int64_t w = img.width;
            const bool rowsHold3 = w * 3 <= img.stride;
            if (!rowsHold3) Fail(op_, "an image whose rows are too short for 3-byte pixels changed");
            if (pastWidth_) continue;
            // Bytes past the pixels of a row belong to no pixel.
            const bool four = img.format == PixelFormat::Format32bppArgb ||
                              img.format == PixelFormat::Format32bppRgb;
            int64_t rowEnd = four ? w * 4 : std::max<int64_t>(w * 3, MinimumStride(img.width, img.format));
            for (int32_t r = 0; r < img.height; ++r)
                for (int64_t c = rowEnd; c < img.stride; ++c) {
                    const size_t i = static_cast<size_t>(r) * static_cast<size_t>(img.stride) +
                                     static_cast<size_t>(c);
                    if (now[i] != img.before[i])
                        Fail(op_, "a padding byte past the pixels of a row changed (row " +
                                      std::to_string(r) + ", byte " + std::to_string(c) + ")");
                }
        }
    }

private:
    std::string op_;
    Input& in_;
    std::vector<std::unique_ptr<Image>> pool_;
    std::vector<size_t> role_;
    std::vector<size_t> written_;
    std::vector<Buffer<uint8_t>> bytes_;
    std::vector<Buffer<float>> floats_;
    bool refused_ = false;
    bool raw_ = false;
    bool pastWidth_ = false;
};

// One operation of a family: its name, how many image roles it has, and the call.
struct Op {
    const char* name;
    int roles;
    void (*run)(Call&, ClassBitmapFunctions1&);
};

// Runs the operation the input picks and checks the outcome.
template <size_t N>
int RunOne(const Op (&ops)[N], const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Input in(data, size);
    const Op& op = ops[in.U8() % N];
    SeedRandom(in.U32());
    Call call(op.name, in, op.roles);
    ClassBitmapFunctions1 lib;
    bool threwLock = false;
    try {
        op.run(call, lib);
    } catch (const LockError&) {
        threwLock = true;
    } catch (const ProgressStop&) {
    } catch (const std::exception&) {
    }
    call.Check(threwLock);
    return 0;
}

}  // namespace kivrel::fuzz

#define KIVREL_FUZZ_TARGET(table)                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {        \
        return ::kivrel::fuzz::RunOne(table, data, size);                            \
    }
