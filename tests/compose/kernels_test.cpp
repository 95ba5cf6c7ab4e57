// The zoomed blit's blend-mode row kernels against the plain rule, on every
// vector target this machine supports; and the blit built on them at every
// thread count against one thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "compose/kernels.h"
#include "support/blend_modes.h"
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
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        const uint32_t k = gen() % 4;
        b = k == 0 ? 0 : (k == 1 ? 255 : static_cast<uint8_t>(gen()));
    }
    return v;
}

std::vector<uint8_t> Bytes(std::mt19937& gen, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

// Row lengths around every lane count, odd ones included.
const std::vector<int64_t> kLengths{0, 1, 2, 3, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100};

TEST(ComposeKernels, BlendModesMatchThePlainRuleOnEveryTarget) {
    const std::vector<int32_t> modes = test::ListedAndUnlistedBlendModes();
    ForEachSimdTarget([&](const std::string& target) {
        std::mt19937 gen(11);
        for (int32_t mode : modes) {
            if (mode == 200) continue;  // reads a background: not a row of this kernel
            for (int32_t opacity : {0, 1, 128, 254, 255}) {
                for (int64_t n : kLengths) {
                    // Sprite and mask sampled at every pixel, or every second
                    // or third (a reduced view); more than one chunk of
                    // prepared pixels at the longest length.
                    const int64_t zoom = 1 + (n + opacity) % 3;
                    const int64_t len = n == 100 ? 300 : n;
                    const size_t bytes = static_cast<size_t>(len) * 3;
                    const size_t docBytes = bytes * static_cast<size_t>(zoom);
                    const std::vector<uint8_t> s = Bytes(gen, docBytes),
                                               m = Coverage(gen, docBytes);
                    std::vector<uint8_t> fast = Bytes(gen, bytes);
                    std::vector<uint8_t> plain = fast;
                    compose::BlendRow(mode, fast.data(), s.data(), m.data(), len, opacity, zoom);
                    compose::reference::BlendRow(mode, plain.data(), s.data(), m.data(), len,
                                               opacity, zoom);
                    ASSERT_EQ(fast, plain) << target << " mode " << mode << " opacity " << opacity
                                           << " n " << len << " zoom " << zoom;
                }
            }
        }
    });
}

TEST(ComposeKernels, AllPairsOfBytesMatchForEveryVectorMode) {
    // Every sprite byte against every destination byte at a few weights:
    // channel k of pixel i holds pair i + k * n of the 65536, so the three
    // channels together hold every pair once (and sprites are coloured).
    ForEachSimdTarget([&](const std::string& target) {
        const int64_t n = (256 * 256 + 2) / 3;
        std::vector<uint8_t> s(static_cast<size_t>(n) * 3), d0(s.size()), m(s.size());
        for (int64_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) {
                const int64_t pair = (i + k * n) & 0xFFFF;
                s[static_cast<size_t>(i * 3 + k)] = static_cast<uint8_t>(pair >> 8);
                d0[static_cast<size_t>(i * 3 + k)] = static_cast<uint8_t>(pair);
                m[static_cast<size_t>(i * 3 + k)] = static_cast<uint8_t>((i * 37) >> 3);
            }
        const std::vector<int32_t> modes = test::ListedAndUnlistedBlendModes({BlendMode::StrokeRecord});
        for (int32_t mode : modes) {
            if (compose::ChooseBlendRow(mode) == nullptr) continue;
            // Full and partial opacity on alternate modes keeps the test quick.
            const int32_t opacity = mode % 2 == 0 ? 255 : 77;
            std::vector<uint8_t> fast = d0, plain = d0;
            compose::BlendRow(mode, fast.data(), s.data(), m.data(), n, opacity, 1);
            compose::reference::BlendRow(mode, plain.data(), s.data(), m.data(), n, opacity, 1);
            ASSERT_EQ(fast, plain) << target << " mode " << mode << " opacity " << opacity;
        }
    });
}

// The saturation transfer's lanes take the quotients from products with
// reciprocals and divide only where the bracket around a product leaves the
// result open; random colour pairs reach both ways. Colours of few levels
// (multiples of 17, greys, pure hues) give the exact quotients the bracket
// cannot settle, so the division is taken for them.
TEST(ComposeKernels, SaturationTransferMatchesThePlainRuleOnManyColors) {
    ForEachSimdTarget([&](const std::string& target) {
        std::mt19937 gen(29);
        const int64_t n = 1 << 17;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint8_t> s(static_cast<size_t>(n) * 3), d0(s.size()), m(s.size());
            for (size_t i = 0; i < s.size(); ++i) {
                const auto v = static_cast<uint32_t>(gen());
                s[i] = static_cast<uint8_t>(pass == 0 ? v : (v % 16) * 17);
                d0[i] = static_cast<uint8_t>(pass == 0 ? v >> 8 : (v >> 8) % 16 * 17);
                m[i] = static_cast<uint8_t>(v >> 16 & 1 ? 255 : v >> 24);
            }
            for (int32_t opacity : {255, 200}) {
                std::vector<uint8_t> fast = d0, plain = d0;
                compose::BlendRow(1666, fast.data(), s.data(), m.data(), n, opacity, 1);
                compose::reference::BlendRow(1666, plain.data(), s.data(), m.data(), n, opacity, 1);
                ASSERT_EQ(fast, plain) << target << " pass " << pass << " opacity " << opacity;
            }
        }
    });
}

struct BlitCase {
    int16_t x, y, wid, hgt, sx, sy, mx, my;
    int32_t mode, zoom, opacity, highlight;
};

BlitCase RandomBlit(std::mt19937& gen, int32_t mode, int32_t zoom) {
    auto r = [&](int32_t lo, int32_t hi) {
        return static_cast<int16_t>(lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1)));
    };
    BlitCase c{r(-6, 10), r(-6, 10), r(0, 80), r(0, 50), r(-3, 8), r(-3, 8), r(-3, 8), r(-3, 8),
               mode, zoom, static_cast<int32_t>(gen() % 300) - 20, static_cast<int32_t>(gen() % 2)};
    return c;
}

TEST(ComposeThreads, ZoomedBlitGivesTheSameBytesAtEveryThreadCount) {
    const std::vector<int32_t> modes = test::ListedAndUnlistedBlendModes();
    std::mt19937 gen(31);
    for (int32_t mode : modes) {
        for (int32_t zoom : {1, -2, -3}) {
            const int32_t w = 20 + static_cast<int32_t>(gen() % 50);
            const int32_t h = 10 + static_cast<int32_t>(gen() % 30);
            TestImage des(w, h, k24, 1), src(w + 7, h + 5, k24, 2), spr(w, h, k24, 3),
                msk(w + 3, h, k24);
            for (TestImage* img : {&des, &src, &spr, &msk}) img->FillRandom(gen());
            // Coverage bytes with plenty of 0 and 255.
            for (size_t i = 0; i < msk.bytes.size(); i += 3)
                if (gen() % 3 == 0) msk.bytes[i] = gen() % 2 == 0 ? 0 : 255;
            const BlitCase c = RandomBlit(gen, mode, zoom);
            std::vector<TestImage*> imgs{&des, &src, &spr, &msk};
            auto run = [&](Bitmap& background) {
                return ops.KivAlphaMaskBlt24_WithZoom(des.bitmap, background, spr.bitmap,
                                                      msk.bitmap, c.x, c.y, c.wid, c.hgt, c.sx,
                                                      c.sy, c.mx, c.my, c.mode, c.zoom, 0,
                                                      c.opacity, c.highlight);
            };
            const std::string what = "mode " + std::to_string(mode) + " zoom " + std::to_string(zoom);
            ExpectSameInEveryExecution(imgs, [&] { return run(src.bitmap); }, what);
            // The destination as its own background.
            ExpectSameInEveryExecution(imgs, [&] { return run(des.bitmap); }, what + " in place");
        }
    }
}


TEST(ComposeThreads, ZoomedBlitOverSharedMemoryKeepsTheOnePassOrder) {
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
    for (int32_t mode : {0, 5, 27, 200}) {
        ExpectSameInEveryExecution(imgs, [&] {
            return ops.KivAlphaMaskBlt24_WithZoom(des, des, spr, msk.bitmap, 0, 0, w, h, 0, 0, 0,
                                                  0, mode, 1, 0, 200, 0);
        }, "zoom shared " + std::to_string(mode));
    }
    // The coverage is the destination's memory a row down, tinted as it goes.
    Bitmap cover(w, h, stride, k24, whole.bytes.data() + stride);
    TestImage sprite(w, h, k24);
    sprite.FillRandom(gen());
    imgs.push_back(&sprite);
    ExpectSameInEveryExecution(imgs, [&] {
        return ops.KivAlphaMaskBlt24_WithZoom(des, des, sprite.bitmap, cover, 0, 0, w, h, 0, 0, 0,
                                              0, 0, 1, 0, 255, 1);
    }, "highlight over shared coverage");
}

}  // namespace
}  // namespace kivrel
