// The vector row kernels of the masked blit and the arithmetic against their
// plain loops, on every vector target this machine supports; and the
// operations built on them at every thread count against one thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "blits/kernels.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::ExpectSameInEveryExecution;
using test::ForEachSimdTarget;
using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// Random bytes where the coverage values that take shortcuts (0 and 255)
// are common.
std::vector<uint8_t> Coverage(std::mt19937& gen, size_t n) {
    // k runs from 0 to 3: 0 gives coverage 0, 1 gives 255, and 2 or 3 a random byte, so about half
    // the bytes take a shortcut value.
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        const uint32_t k = gen() % 4;
        b = k == 0 ? 0 : (k == 1 ? 255 : static_cast<uint8_t>(gen()));
    }
    return v;
}

// Uniform random bytes for pixels, backgrounds and operands.
std::vector<uint8_t> Bytes(std::mt19937& gen, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

// Row lengths around every lane count, odd ones included.
const std::vector<int64_t> kLengths{0, 1, 2, 3, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100};

// The generator is reseeded for each target, so every target runs on the same bytes. The three
// steps chain on fast and plain, and a failed ASSERT_EQ ends that target's run before a mismatch
// can carry into the next step.
TEST(BlitsKernels, MaskedCopiesMatchThePlainLoopsOnEveryTarget) {
    ForEachSimdTarget([&](const std::string& target) {
        std::mt19937 gen(12);
        for (int64_t n : kLengths) {
            // n counts pixels of 3 bytes, so each buffer holds 3n bytes; n = 0 gives empty rows.
            const size_t bytes = static_cast<size_t>(n) * 3;
            const std::vector<uint8_t> b = Bytes(gen, bytes), s = Bytes(gen, bytes),
                                       m = Coverage(gen, bytes);
            // A separate background, and the destination as its own background.
            std::vector<uint8_t> fast = Bytes(gen, bytes), plain = fast;
            blits::WeightedCopyRow(fast.data(), b.data(), s.data(), m.data(), n);
            blits::reference::WeightedCopyRow(plain.data(), b.data(), s.data(), m.data(), n);
            ASSERT_EQ(fast, plain) << target << " n " << n;
            // The destination is passed again as the background, so the kernel must give the plain
            // loop's bytes while it reads and writes the same memory.
            blits::WeightedCopyRow(fast.data(), fast.data(), s.data(), m.data(), n);
            blits::reference::WeightedCopyRow(plain.data(), plain.data(), s.data(), m.data(), n);
            ASSERT_EQ(fast, plain) << target << " in place, n " << n;
            blits::FullCoverageCopyRow(fast.data(), s.data(), m.data(), n);
            blits::reference::FullCoverageCopyRow(plain.data(), s.data(), m.data(), n);
            ASSERT_EQ(fast, plain) << target << " full coverage, n " << n;
        }
    });
}

// Add and subtract are both checked on 3- and 4-byte pixels at every length.
TEST(BlitsKernels, SaturatingArithmeticMatchesThePlainLoopOnEveryTarget) {
    ForEachSimdTarget([&](const std::string& target) {
        std::mt19937 gen(13);
        for (int32_t pixelSize : {3, 4}) {
            for (int64_t n : kLengths) {
                const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(pixelSize);
                const std::vector<uint8_t> q = Bytes(gen, bytes);
                const std::vector<uint8_t> p = Bytes(gen, bytes);
                std::vector<uint8_t> fast = p, plain = p;
                blits::AddRow(fast.data(), q.data(), n, pixelSize);
                blits::reference::AddRow(plain.data(), q.data(), n, pixelSize);
                ASSERT_EQ(fast, plain) << target << " add, pixel " << pixelSize << " n " << n;
                // Both buffers go back to p, so the subtraction is checked on fresh bytes and not
                // on the sum.
                fast = p;
                plain = p;
                blits::SubRow(fast.data(), q.data(), n, pixelSize);
                blits::reference::SubRow(plain.data(), q.data(), n, pixelSize);
                ASSERT_EQ(fast, plain) << target << " sub, pixel " << pixelSize << " n " << n;
            }
        }
    });
}

// Widths sit around lane counts, heights are random from 1 to 40, and both images share one random
// padding of 0 to 4. ExpectSameInEveryExecution runs each call at every thread count and compares
// the bytes of imgs with those from one thread.
TEST(BlitsThreads, ArithmeticGivesTheSameBytesAtEveryThreadCount) {
    std::mt19937 gen(21);
    for (PixelFormat f : {k24, k32}) {
        for (int32_t w : {1, 5, 33, 67}) {
            const int32_t h = 1 + static_cast<int32_t>(gen() % 40);
            const int32_t pad = static_cast<int32_t>(gen() % 5);
            TestImage a(w, h, f, pad), b(w, h, f, pad);
            a.FillRandom(gen());
            b.FillRandom(gen());
            std::vector<TestImage*> imgs{&a, &b};
            ExpectSameInEveryExecution(imgs, [&] { return ops.AddBitmaps(a.bitmap, b.bitmap); }, "add");
            ExpectSameInEveryExecution(imgs, [&] { return ops.SubBitmaps(a.bitmap, b.bitmap); }, "sub");
            ExpectSameInEveryExecution(imgs, [&] { return ops.SubBitmapsWithTH(a.bitmap, b.bitmap, 100); },
                         "subTH");
            ExpectSameInEveryExecution(imgs,
                         [&] { return ops.SetTransparentAreasToBlack_ForTemplates(a.bitmap, b.bitmap); },
                         "black");
        }
    }
}

TEST(BlitsThreads, ArithmeticOnImagesSharingMemoryKeepsTheOnePassOrder) {
    // Two bitmaps over one buffer, the second a row further on: every row
    // reads what the row before it wrote.
    for (PixelFormat f : {k24, k32}) {
        // bpp is the byte count of a pixel, and stride equals a row of whole with its 3 bytes of
        // padding (23 x 3 + 3 = 72 at 24 bits), so row r of second is row r + 1 of first.
        const int32_t w = 23, h = 30, bpp = BitsPerPixel(f) / 8, stride = w * bpp + 3;
        TestImage whole(w, h + 1, f, 3);
        whole.FillRandom(5);
        Bitmap first(w, h, stride, f, whole.bytes.data());
        Bitmap second(w, h, stride, f, whole.bytes.data() + stride);
        std::vector<TestImage*> imgs{&whole};
        // Add writes row r of first while reading row r + 1, which the next row then overwrites.
        // Subtract writes second, whose earlier rows are the rows first reads. Every thread count
        // must give the one-pass bytes.
        ExpectSameInEveryExecution(imgs, [&] { return ops.AddBitmaps(first, second); }, "add shared");
        ExpectSameInEveryExecution(imgs, [&] { return ops.SubBitmaps(second, first); }, "sub shared");
    }
}

struct BlitCase {
    // int16 fields hold the positions, sizes and offsets that the blit calls take.
    int16_t x, y, wid, hgt, sx, sy, mx, my;
    int32_t mode, zoom, opacity, highlight;
};

BlitCase RandomBlit(std::mt19937& gen, int32_t mode, int32_t zoom) {
    // r(lo, hi) draws from lo to hi inclusive, hi - lo + 1 values, so r(-6, 10) gives one of 17.
    auto r = [&](int32_t lo, int32_t hi) {
        return static_cast<int16_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
    };
    // Negative positions and offsets, and sizes up to 80 x 50, put parts of a blit outside the
    // images, and a size of 0 can occur. Opacity falls in -20..279 and highlight is 0 or 1.
    BlitCase c{r(-6, 10), r(-6, 10), r(0, 80), r(0, 50), r(-3, 8), r(-3, 8), r(-3, 8), r(-3, 8),
               mode, zoom, static_cast<int32_t>(gen() % 300) - 20, static_cast<int32_t>(gen() % 2)};
    return c;
}

TEST(BlitsThreads, MaskedBlitsGiveTheSameBytesAtEveryThreadCount) {
    std::mt19937 gen(41);
    for (int round = 0; round < 12; ++round) {
        // Sizes run from 20..69 by 10..39. The background, sprite, mask and fill differ in size or
        // padding, so each image is read with its own stride.
        const int32_t w = 20 + static_cast<int32_t>(gen() % 50);
        const int32_t h = 10 + static_cast<int32_t>(gen() % 30);
        TestImage des(w, h, k24, 1), bkg(w + 4, h + 2, k24, 2), spr(w, h, k24, 3),
            msk(w + 3, h, k24), fil(w, h, k24, 1);
        for (TestImage* img : {&des, &bkg, &spr, &msk, &fil}) img->FillRandom(gen());
        // About a third of the bytes at multiples of 3 become 0 or 255, the coverage values with
        // shortcuts.
        for (size_t i = 0; i < msk.bytes.size(); i += 3)
            if (gen() % 3 == 0) msk.bytes[i] = gen() % 2 == 0 ? 0 : 255;
        // Every third round uses zoom -2 and the others zoom 1.
        const BlitCase c = RandomBlit(gen, 0, round % 3 == 0 ? -2 : 1);
        std::vector<TestImage*> imgs{&des, &bkg, &spr, &msk, &fil};
        // Each mode runs once with a separate background and once with the destination as its own
        // background.
        for (int32_t mode : {0, 3, 1001, 7}) {
            ExpectSameInEveryExecution(imgs, [&] {
                return ops.KivAlphaMaskBlt24(des.bitmap, bkg.bitmap, spr.bitmap, msk.bitmap, c.x,
                                             c.y, c.wid, c.hgt, c.sx, c.sy, c.mx, c.my, mode,
                                             c.zoom, 0);
            }, "mask blit " + std::to_string(mode));
            ExpectSameInEveryExecution(imgs, [&] {
                return ops.KivAlphaMaskBlt24(des.bitmap, des.bitmap, spr.bitmap, msk.bitmap, c.x,
                                             c.y, c.wid, c.hgt, c.sx, c.sy, c.mx, c.my, mode,
                                             c.zoom, 0);
            }, "mask blit in place " + std::to_string(mode));
        }
        ExpectSameInEveryExecution(imgs, [&] { return ops.BitBltHighValueFast(des.bitmap, spr.bitmap); }, "high");
        ExpectSameInEveryExecution(imgs, [&] { return ops.BitBltLowValueFast(des.bitmap, bkg.bitmap); }, "low");
        ExpectSameInEveryExecution(imgs, [&] {
            // The channel argument cycles through 0, 1 and 2 over the rounds.
            return ops.BitBltMultValueForChannel(des.bitmap, spr.bitmap, c.x, c.y, c.wid, c.hgt,
                                                 c.sx, c.sy, static_cast<int16_t>(round % 3));
        }, "mult");
        ExpectSameInEveryExecution(imgs, [&] {
            return ops.BitBltBrushLockTarnausFlase(des.bitmap, msk.bitmap, c.x, c.y, c.wid, c.hgt,
                                                   c.sx, c.sy, bkg.bitmap, fil.bitmap);
        }, "brush");
    }
}


TEST(BlitsThreads, MaskedBlitOverSharedMemoryKeepsTheOnePassOrder) {
    // The sprite is the destination's own memory two rows down: rows read
    // what earlier rows wrote, so the work stays in one pass.
    const int32_t w = 30, h = 40, stride = w * 3 + 2;
    TestImage whole(w, h + 2, k24, 2), msk(w, h, k24);
    std::mt19937 gen(51);
    whole.FillRandom(gen());
    msk.FillRandom(gen());
    Bitmap des(w, h, stride, k24, whole.bytes.data());
    Bitmap spr(w, h, stride, k24, whole.bytes.data() + 2 * stride);
    std::vector<TestImage*> imgs{&whole, &msk};
    ExpectSameInEveryExecution(imgs, [&] {
        // The whole image is blitted from the origin with mode 0 and zoom 1, des serving as its
        // own background.
        return ops.KivAlphaMaskBlt24(des, des, spr, msk.bitmap, 0, 0, w, h, 0, 0, 0, 0, 0, 1, 0);
    }, "mask blit shared");
    ExpectSameInEveryExecution(imgs, [&] { return ops.BitBltHighValueFast(des, spr); }, "high shared");
}

}  // namespace
}  // namespace kivrel
