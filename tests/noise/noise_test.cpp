/*
 * Checks the noise generators of ClassBitmapFunctions1 against the shared random sequence. Each
 * test seeds it with SeedRandom and runs an operation. DrawsMade then counts the draws the
 * operation took, and the pixels are compared with what a per-pixel reference predicts from the
 * same draws. Helpers step the generator backwards so a case can force a chosen first or second
 * draw and land exactly on a level threshold. Further cases cover channel clamping, alpha and
 * padding bytes, a limiting mask, refused inputs and empty images, and that bitmaps are left
 * unlocked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "frame/frame.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

// One object is used by every test; each test reseeds before calling it, so the order the tests
// run in does not change their draws.
ClassBitmapFunctions1 ops;

// The generator's draws after SeedRandom(seed).
std::vector<int32_t> Draws(uint32_t seed, size_t n) {
    // Reseeding moves the shared generator, so a caller that needs the operation's own position
    // must read it before calling this (see DrawsMade).
    SeedRandom(seed);
    std::vector<int32_t> v(n);
    for (auto& d : v) d = frame::RandomDraw();
    return v;
}

// How many draws an operation made after SeedRandom(seed): the position in
// the seeded sequence of the next two draws.
size_t DrawsMade(uint32_t seed) {
    // Must run right after the operation: these two reads continue its sequence, and Draws below
    // reseeds. A pair rather than a single value makes an accidental early match less likely.
    const int32_t a = frame::RandomDraw();
    const int32_t b = frame::RandomDraw();
    const std::vector<int32_t> d = Draws(seed, 5000);
    for (size_t n = 0; n + 1 < d.size(); ++n)
        if (d[n] == a && d[n + 1] == b) return n;
    // No match within 5000 draws, so count comparisons fail rather than pass by chance.
    return SIZE_MAX;
}

// The generator state one step before `state`.
uint32_t Previous(uint32_t state) {
    // Inverse of the multiplier modulo 2^32 (Newton iteration).
    uint32_t inv = 214013u;
    // An odd multiplier is its own inverse to 3 bits, and each Newton step doubles the correct
    // bits (3, 6, 12, 24, 48), so five steps cover all 32.
    for (int i = 0; i < 5; ++i) inv *= 2u - 214013u * inv;
    // Undoes one step of state * 214013 + 2531011, with all arithmetic wrapping modulo 2^32 as
    // unsigned.
    return (state - 2531011u) * inv;
}

// A seed whose first draw is `n`.
uint32_t SeedForFirstDraw(int32_t n) { return Previous(static_cast<uint32_t>(n) << 16); }

// Maps a draw of 0..32767 onto the 0..255 scale the references assume: 32767 gives 255.0, 129
// gives 1.0039 and 128 gives 0.9961.
double Scaled(int32_t n) { return static_cast<double>(static_cast<float>(n)) / 32767.0 * 255.0; }

TEST(NoiseDraws, SeedForFirstDrawHelper) {
    // Confirms that seeding one step before the state n << 16 yields n as the first draw, across
    // the range up to 32767 used by the cases below.
    for (int32_t n : {0, 128, 129, 16383, 32767}) EXPECT_EQ(Draws(SeedForFirstDraw(n), 1)[0], n);
}

// Reference: the draws each form makes and what it writes, pixel by pixel.
TEST(Noise, FollowsTheDrawSequence) {
    // Both a 3-byte and a 4-byte pixel layout; p is the byte step between neighbouring pixels.
    for (PixelFormat f : {k24, k32}) {
        TestImage img(5, 4, f, 3);
        img.FillRandom(3);
        const std::vector<uint8_t> before = img.bytes;
        const int32_t p = img.PixelBytes();

        // Each case pairs the real call with a reference that replays one pixel: a test draw
        // against the level and, for the effects forms, one further draw per written channel.
        struct Form {
            const char* name;
            std::function<void(Bitmap&)> op;
            // Applies one pixel of the form to `px`, drawing from `next`.
            std::function<void(uint8_t*, const std::function<int32_t()>&)> ref;
        } forms[] = {
            {"binary red", [](Bitmap& b) { ops.GenerateBinaryNoise(b, 2, 100); },
             [](uint8_t* px, const std::function<int32_t()>& next) {
                 // A test value below the level zeroes only channel 2.
                 if (static_cast<float>(Scaled(next())) < 100.0f) px[2] = 0;
             }},
            {"binary", [](Bitmap& b) { ops.GenerateBinaryNoise(b, 60); },
             [](uint8_t* px, const std::function<int32_t()>& next) {
                 if (static_cast<float>(Scaled(next())) < 60.0f) px[0] = px[1] = px[2] = 0;
             }},
            {"uniform green", [](Bitmap& b) { ops.GenerateUniformNoise(b, 1, 200); },
             [](uint8_t* px, const std::function<int32_t()>& next) {
                 // Uniform noise scales the channel by t / level with truncation, so t = 100 at
                 // level 200 halves it.
                 const float t = static_cast<float>(Scaled(next()));
                 if (t < 200.0f) {
                     const float k = static_cast<float>(t / 200.0);
                     px[1] = static_cast<uint8_t>(px[1] * static_cast<double>(k));
                 }
             }},
            {"uniform", [](Bitmap& b) { ops.GenerateUniformNoise(b, 170); },
             [](uint8_t* px, const std::function<int32_t()>& next) {
                 const float t = static_cast<float>(Scaled(next()));
                 if (t < 170.0f) {
                     const double k = static_cast<float>(t / 170.0);
                     for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(px[c] * k);
                 }
             }},
            {"effects blue", [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 0, 9000.0f); },
             [](uint8_t* px, const std::function<int32_t()>& next) {
                 // Effects levels are a hundredfold, so 9000.0f compares against 90.
                 if (static_cast<float>(Scaled(next())) < 90.0f)
                     px[0] = static_cast<uint8_t>(Scaled(next()));
             }},
            {"effects", [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 12345.0f); },
             [](uint8_t* px, const std::function<int32_t()>& next) {
                 if (static_cast<float>(Scaled(next())) < 123.45f) {
                     // Each written channel takes its own draw, blue first, so a hit costs four
                     // draws and a miss costs one.
                     px[0] = static_cast<uint8_t>(Scaled(next()));
                     px[1] = static_cast<uint8_t>(Scaled(next()));
                     px[2] = static_cast<uint8_t>(Scaled(next()));
                 }
             }},
        };
        for (const Form& form : forms) {
            // Every form starts from the same bytes and seed 42, so no form depends on another's
            // draws.
            img.bytes = before;
            SeedRandom(42);
            form.op(img.bitmap);
            EXPECT_TRUE(test::IsUnlocked(img.bitmap));
            // Counted before anything else draws from the shared generator.
            const size_t made = DrawsMade(42);

            std::vector<uint8_t> expected = before;
            const std::vector<int32_t> draws = Draws(42, 1000);
            size_t used = 0;
            // used is captured by reference, so after the walk it holds the number of draws the
            // reference consumed; 1000 draws cover 20 pixels at up to four each.
            const std::function<int32_t()> next = [&] { return draws[used++]; };
            // The reference walks rows top to bottom and pixels left to right, and the operation
            // must consume draws in that same order for the bytes to match.
            for (int32_t y = 0; y < img.height; ++y)
                for (int32_t x = 0; x < img.width; ++x)
                    form.ref(expected.data() + y * img.stride + x * p, next);
            EXPECT_EQ(img.bytes, expected) << form.name << " " << p;
            EXPECT_EQ(made, used) << form.name << " " << p;
            EXPECT_NE(img.bytes, before) << form.name << " " << p << ": some pixel hit";
        }
    }
}

TEST(Noise, ReproducibleAfterSeeding) {
    TestImage a(7, 5, k32, 1), b(7, 5, k32, 1);
    a.FillRandom(8);
    b.FillRandom(8);
    SeedRandom(1234);
    ops.GenerateEffectsMaskNoise(a.bitmap, 5000.0f);
    ops.GenerateUniformNoise(a.bitmap, 2, 120);
    // The same seed with the same call order gives the same draw stream, so the two images must
    // end up byte-equal.
    SeedRandom(1234);
    ops.GenerateEffectsMaskNoise(b.bitmap, 5000.0f);
    ops.GenerateUniformNoise(b.bitmap, 2, 120);
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST(Noise, LevelBoundaries) {
    constexpr int kNoise = -1;  // the noise value of the second draw
    struct Case {
        const char* name;
        int32_t draw;
        std::function<void(Bitmap&)> op;
        int red;  // byte 2 of a pixel that was 255, 255, 255
        // One test draw, plus one noise draw on an effects hit.
        size_t draws;
    } cases[] = {
        {"binary 0 never hits", 0, [](Bitmap& b) { ops.GenerateBinaryNoise(b, 2, 0); }, 255, 1},
        {"binary 255 misses t = 255", 32767, [](Bitmap& b) { ops.GenerateBinaryNoise(b, 2, 255); },
         255, 1},
        {"binary 255 hits below", 32766, [](Bitmap& b) { ops.GenerateBinaryNoise(b, 2, 255); }, 0,
         1},
        {"binary 256 hits t = 255", 32767, [](Bitmap& b) { ops.GenerateBinaryNoise(b, 256); }, 0,
         1},
        {"uniform 0 never hits", 0, [](Bitmap& b) { ops.GenerateUniformNoise(b, 0); }, 255, 1},
        {"uniform negative never hits", 0, [](Bitmap& b) { ops.GenerateUniformNoise(b, -5); }, 255,
         1},
        {"uniform half drops the fraction", 32767,
         [](Bitmap& b) { ops.GenerateUniformNoise(b, 510); }, 127, 1},
        {"effects 100 hits draw 128", 128,
         [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 2, 100.0f); }, kNoise, 2},
        {"effects 100 misses draw 129", 129,
         [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 2, 100.0f); }, 255, 1},
        {"effects 0 never hits", 0, [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 0.0f); }, 255,
         1},
        {"effects 25500 misses t = 255", 32767,
         [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 25500.0f); }, 255, 1},
    };
    // Worked thresholds: binary 255 with draw 32766 gives t = 254.99 and hits, while draw 32767
    // gives 255 and misses. Uniform 510 with t = 255 scales by 0.5, and 127.5 truncates to 127.
    // Effects 100 compares against 1.0, so draw 128 hits and draw 129 misses.
    for (const auto& c : cases) {
        TestImage img(1, 1, k24);
        img.Fill(255);
        const uint32_t seed = SeedForFirstDraw(c.draw);
        SeedRandom(seed);
        c.op(img.bitmap);
        // On a hit the written red is the scaled second draw of the same seed.
        const int red = c.red == kNoise ? static_cast<uint8_t>(Scaled(Draws(seed, 2)[1])) : c.red;
        EXPECT_EQ(img.bytes[2], red) << c.name;
        // A level of 0 or below still spends the one test draw.
        EXPECT_EQ(DrawsMade(seed), c.draws) << c.name;
    }
}

TEST(Noise, EffectsHitWritesBlueGreenRedFromTheNextDraws) {
    TestImage img(1, 1, k32);
    img.Fill(7);
    // A first draw of 0 gives t = 0, which is below 1.0f / 100, so the pixel is hit.
    const uint32_t seed = SeedForFirstDraw(0);
    const std::vector<int32_t> d = Draws(seed, 4);
    SeedRandom(seed);
    ops.GenerateEffectsMaskNoise(img.bitmap, 1.0f);
    // Bytes 0, 1 and 2 take draws 1, 2 and 3 in that order; the fourth byte keeps 7.
    EXPECT_EQ(img.bytes, (std::vector<uint8_t>{static_cast<uint8_t>(Scaled(d[1])),
                                               static_cast<uint8_t>(Scaled(d[2])),
                                               static_cast<uint8_t>(Scaled(d[3])), 7}));
    EXPECT_EQ(DrawsMade(seed), 4u);
    // A noise draw of 32767 writes 255.
    TestImage one(1, 1, k24);
    // One more step back makes 32767 the second draw. Level 300 exceeds any t, so the first draw
    // hits and the second is written to blue.
    SeedRandom(Previous(SeedForFirstDraw(32767)));
    ops.GenerateEffectsMaskNoise(one.bitmap, 0, 30000.0f);
    EXPECT_EQ(one.bytes, (std::vector<uint8_t>{255, 0, 0}));
}

TEST(Noise, ChannelClampAndOtherBytesUntouched) {
    for (PixelFormat f : {k24, k32}) {
        TestImage img(3, 2, f, 2);
        img.Fill(200);
        SeedRandom(9);
        ops.GenerateBinaryNoise(img.bitmap, 5, 300);  // every pixel hit
        const int32_t p = img.PixelBytes();
        // Channel 5 is beyond the pixel and lands on its last byte: red for 3-byte pixels, the
        // fourth byte for 4-byte ones.
        const int32_t ch = f == k24 ? 2 : 3;
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t k = 0; k < p; ++k)
                    EXPECT_EQ(img.Px(x, y)[k], k == ch ? 0 : 200) << x << "," << y << " " << k;
            // Column 3 lies past the width of 3, so these bytes are row padding and must keep 200.
            EXPECT_EQ(img.bytes[img.Offset(3, y, p)], 200);
            EXPECT_EQ(img.bytes[img.Offset(3, y, p, 1)], 200);
        }
        // -1 is blue.
        img.Fill(200);
        // The generator is not reseeded, but level 300 exceeds every t, so every pixel is hit
        // whatever the draws.
        ops.GenerateBinaryNoise(img.bitmap, -1, 300);
        EXPECT_EQ(img.Px(2, 1)[0], 0);
        EXPECT_EQ(img.Px(2, 1)[1], 200);
    }
    // The three-channel forms keep alpha.
    TestImage argb(2, 2, k32);
    argb.Fill(200);
    // Every pixel is hit: bytes 0..2 are zeroed and each fourth byte keeps 200.
    ops.GenerateBinaryNoise(argb.bitmap, 300);
    EXPECT_EQ(argb.bytes,
              (std::vector<uint8_t>{0, 0, 0, 200, 0, 0, 0, 200, 0, 0, 0, 200, 0, 0, 0, 200}));
}

TEST(Noise, LimitedByTheReferenceMask) {
    TestImage img(4, 2, k24, 1);
    img.Fill(10);
    TestImage msk(5, 3, k24, 2);  // larger than the image: fine
    msk.Fill(0);
    const uint8_t m[8] = {0, 50, 100, 150, 200, 250, 99, 101};
    // Mask values go in the green byte of the first four columns of rows 0 and 1, following the
    // image's pixel order.
    for (int i = 0; i < 8; ++i) msk.Px(i % 4, i / 4)[1] = m[i];
    SeedRandom(SeedForFirstDraw(0));
    const std::vector<int32_t> d = Draws(SeedForFirstDraw(0), 20);
    // Reseeded because Draws moved the generator.
    SeedRandom(SeedForFirstDraw(0));
    // Green channel, every qualifying pixel hit (level above 25500).
    ops.GenerateEffectsMaskNoise(img.bitmap, 1, 30000.0f, msk.bitmap, 100, 200);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
    EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    // Qualifying: 100, 150, 200, 101 -> pixels 2, 3, 4, 7 in visiting order.
    size_t used = 0;
    // A qualifying pixel costs a test draw plus one noise draw for green; any other pixel costs
    // none, which the DrawsMade check confirms.
    for (int i = 0; i < 8; ++i) {
        // The window is inclusive: 100 and 200 qualify, while 99 just below it does not and 101
        // does.
        const bool in = m[i] >= 100 && m[i] <= 200;
        uint8_t expected = 10;
        if (in) {
            ++used;  // test draw
            expected = static_cast<uint8_t>(Scaled(d[used++]));
        }
        EXPECT_EQ(img.Px(i % 4, i / 4)[1], expected) << i;
        // Blue keeps 10 because only the named channel is written.
        EXPECT_EQ(img.Px(i % 4, i / 4)[0], 10) << i;
    }
    EXPECT_EQ(DrawsMade(SeedForFirstDraw(0)), used);
}

TEST(Noise, ReferenceMaskRefusalsAndEmptyWindows) {
    struct Case {
        const char* name;
        int32_t w, h;
        PixelFormat f;
        int32_t low, high;
    } cases[] = {
        {"low above high", 4, 2, k24, 200, 100},
        {"mask narrower", 3, 2, k24, 0, 255},
        {"mask shorter", 4, 1, k24, 0, 255},
        {"mask of another pixel size", 4, 2, k32, 0, 255},
        {"mask rows too short", 4, 2, PixelFormat::Format8bppIndexed, 0, 255},
    };
    // Every refused case must return 0 before touching the generator or the pixels, and must leave
    // both bitmaps unlocked.
    for (const auto& c : cases) {
        TestImage img(4, 2, k24, 1);
        img.Fill(10);
        TestImage msk(c.w, c.h, c.f);
        msk.Fill(150);
        SeedRandom(5);
        EXPECT_EQ(ops.GenerateEffectsMaskNoise(img.bitmap, 0, 30000.0f, msk.bitmap, c.low, c.high),
                  0);
        EXPECT_EQ(img.bytes, std::vector<uint8_t>(img.bytes.size(), 10)) << c.name;
        EXPECT_EQ(DrawsMade(5), 0u) << c.name;
        EXPECT_TRUE(test::IsUnlocked(img.bitmap));
        EXPECT_TRUE(test::IsUnlocked(msk.bitmap));
    }
    // One object as image and mask cannot be locked twice.
    TestImage img(2, 2, k24);
    // Locking one bitmap as both image and mask throws LockError, and the lock already taken must
    // still be released.
    EXPECT_THROW(ops.GenerateEffectsMaskNoise(img.bitmap, 0, 50.0f, img.bitmap, 0, 255), LockError);
    EXPECT_TRUE(test::IsUnlocked(img.bitmap));
}

// Images without memory (no columns, a null row base) have no pixel to draw
// for: nothing is drawn and no address is formed from the null base.
TEST(Noise, ImagesWithoutMemoryDrawNothing) {
    for (PixelFormat f : {k24, k32}) {
        Bitmap empty(0, 3, 0, f, nullptr);
        Bitmap mask(0, 3, 0, f, nullptr);
        SeedRandom(5);
        ops.GenerateBinaryNoise(empty, 1, 300);
        ops.GenerateUniformNoise(empty, 2, 300);
        ops.GenerateEffectsMaskNoise(empty, 1, 30000.0f);
        ops.GenerateEffectsMaskNoise(empty, 30000.0f);
        ops.GenerateEffectsMaskNoise(empty, 1, 30000.0f, mask, 0, 255);
        // None of the five calls may consume a draw.
        EXPECT_EQ(DrawsMade(5), 0u);
        EXPECT_TRUE(test::IsUnlocked(empty));
        EXPECT_TRUE(test::IsUnlocked(mask));
    }
}

TEST(Noise, RowsTooShortForTheWalkAreLeftAlone) {
    // An 8-bit image walked as 3-byte pixels would run past its rows.
    TestImage img(4, 3, PixelFormat::Format8bppIndexed);
    img.Fill(77);
    SeedRandom(5);
    // Level 300 would hit every pixel, so unchanged bytes can only mean the image was refused.
    ops.GenerateBinaryNoise(img.bitmap, 300);
    ops.GenerateUniformNoise(img.bitmap, 1, 300);
    ops.GenerateEffectsMaskNoise(img.bitmap, 30000.0f);
    EXPECT_EQ(img.bytes, std::vector<uint8_t>(img.bytes.size(), 77));
    EXPECT_EQ(DrawsMade(5), 0u);
}

}  // namespace
}  // namespace kivrel
