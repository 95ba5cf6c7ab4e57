// What the generated reference cases share: the pictures, tables and maps they
// start from and the hash of what an operation wrote. Kivrel.Tests/SameBytes.cs
// builds the same inputs and hashes the same way on the .NET side.
#pragma once

#include <kivrel/kivrel.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds the fixed inputs that the reference cases start from and folds what each case produced
// into one 64-bit hash. Picture fills a kWidth x kHeight bitmap from a formula of byte column, row
// and index, so the same index always gives the same bytes. Table and Floats do the same for byte
// tables and float maps. RunAll runs every case once per pixel format, reseeds the random source
// before each run, and prints the case id, the bits per pixel and the case's hash. RecordOld
// appends each value it gets to the shared OldProgress list and returns 0.
constexpr int32_t kWidth = 23;
constexpr int32_t kHeight = 17;

// A single instance, built on the first call, is shared by every case that calls Ops.
kivrel::ClassBitmapFunctions1& Ops() {
    static kivrel::ClassBitmapFunctions1 ops;
    return ops;
}

kivrel::Bitmap Picture(int index, kivrel::PixelFormat format) {
    kivrel::Bitmap bmp(kWidth, kHeight, format);
    auto data = bmp.LockBits({0, 0, kWidth, kHeight}, kivrel::ImageLockMode::ReadWrite, format);
    // Only the pixel bytes of each row are written, so any padding between row_bytes and Stride
    // keeps whatever the bitmap holds. Example: 24bpp gives 23 * 3 = 69 bytes per row.
    const int32_t row_bytes = kWidth * (kivrel::BitsPerPixel(format) / 8);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t i = 0; i < row_bytes; ++i) {
            // Example: index 0, row 0, byte 0 gives (0 + 0 + 0 + 7) ^ 0 = 7.
            data.Scan0[y * data.Stride + i] =
                static_cast<uint8_t>(((i * 31 + y * 17 + index * 101 + 7) ^ ((i * y) >> 3)) & 0xFF);
        }
    }
    bmp.UnlockBits(data);
    return bmp;
}

std::vector<uint8_t> Table(int64_t count, int index) {
    std::vector<uint8_t> table(static_cast<size_t>(count));
    for (size_t j = 0; j < table.size(); ++j) {
        // Example: j = 0 with index 1 gives 11 + 53 = 64.
        table[j] = static_cast<uint8_t>((static_cast<int64_t>(j) * 37 + 11 + index * 53) & 0xFF);
    }
    return table;
}

std::vector<float> Floats(int64_t count, int index) {
    std::vector<float> values(static_cast<size_t>(count));
    for (size_t j = 0; j < values.size(); ++j) {
        // The remainder runs from 0 to 28, so each value lies between -3 and 25. Example: j = 0
        // and index 0 give -3.
        values[j] = static_cast<float>((static_cast<int64_t>(j) * 13 + index * 5) % 29) - 3.0f;
    }
    return values;
}

std::vector<int32_t>& OldProgress() {
    static std::vector<int32_t> values;
    return values;
}

int32_t RecordOld(int32_t pre) {
    OldProgress().push_back(pre);
    return 0;
}

// FNV-1a over the bytes of each value, little-endian.
class CaseHash {
public:
    // Bytes go in lowest first, so the hash does not depend on the host's byte order.
    void Add(uint32_t v) {
        for (int k = 0; k < 4; ++k) Byte(static_cast<uint8_t>(v >> (8 * k)));
    }
    // Signed and byte values widen to four bytes, so a uint8_t 5 hashes the same as an int32_t 5.
    void Add(int32_t v) { Add(static_cast<uint32_t>(v)); }
    void Add(uint8_t v) { Add(static_cast<uint32_t>(v)); }
    void Add(float v) {
        uint32_t bits;
        // A float is hashed by its bit pattern, so 0.0f and -0.0f give different hashes.
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(const kivrel::Rectangle& r) {
        Add(r.X), Add(r.Y), Add(r.Width), Add(r.Height);
    }
    void Add(kivrel::Bitmap& bmp) {
        auto data = bmp.LockBits({0, 0, bmp.Width(), bmp.Height()}, kivrel::ImageLockMode::ReadWrite,
                                 bmp.GetPixelFormat());
        for (int32_t y = 0; y < bmp.Height(); ++y) {
            // Every byte up to Stride is hashed, row padding included, not just the pixel bytes.
            for (int32_t i = 0; i < data.Stride; ++i) Byte(data.Scan0[y * data.Stride + i]);
        }
        bmp.UnlockBits(data);
    }
    void Add(const std::vector<float>& values) {
        // The length goes in first, so vectors whose elements run together still hash differently
        // when their lengths differ.
        Add(static_cast<uint32_t>(values.size()));
        for (float v : values) Add(v);
    }
    void Add(const std::vector<int32_t>& values) {
        Add(static_cast<uint32_t>(values.size()));
        for (int32_t v : values) Add(v);
    }
    uint64_t Value() const { return hash_; }

private:
    void Byte(uint8_t b) {
        hash_ ^= b;
        // FNV-1a order: xor in the byte, then multiply by the 64-bit FNV prime.
        hash_ *= 1099511628211ull;
    }
    // The 64-bit FNV offset basis that every hash starts from.
    uint64_t hash_ = 14695981039346656037ull;
};

template <typename Case, size_t N>
int RunAll(const Case (&cases)[N]) {
    const kivrel::PixelFormat formats[] = {kivrel::PixelFormat::Format24bppRgb,
                                           kivrel::PixelFormat::Format32bppArgb};
    for (const Case& c : cases) {
        for (kivrel::PixelFormat format : formats) {
            // Reseeding before each run means a case that draws random numbers sees the same
            // sequence whatever its format or position in the list.
            kivrel::SeedRandom(1);
            std::printf("%s %d %016llx\n", c.id, kivrel::BitsPerPixel(format),
                        static_cast<unsigned long long>(c.run(format)));
        }
    }
    return 0;
}

}  // namespace
