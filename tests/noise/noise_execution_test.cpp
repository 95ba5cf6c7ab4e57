// The noise generators at every thread count and vector target against a
// straightforward walk drawing from the generator pixel by pixel: same
// bytes and same final generator state, on images of one band and of
// several, odd widths, padded rows and both pixel sizes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "support/execution.h"
#include "support/images.h"

namespace kivrel {
namespace {

using test::k24;
using test::k32;
using test::TestImage;

ClassBitmapFunctions1 ops;

// Test returns a draw as a float, which the forms then widen to double for their thresholds; Noise
// truncates a draw to a byte, the value a hit writes in the effects forms.
float Test() { return static_cast<float>(frame::RandomDraw255()); }
uint8_t Noise() { return static_cast<uint8_t>(frame::TruncInt32(frame::RandomDraw255())); }

// run applies the library's generator to a whole bitmap. pixel is the walk's step for one pixel,
// and the test calls it in row order so that each draw lands on a fixed pixel.
struct Form {
    const char* name;
    std::function<void(Bitmap&)> run;
    std::function<void(uint8_t*)> pixel;  // draws from the calling thread's generator
};

// Truncates b times k computed in double; for example 200 with k = 0.5 gives 100.
uint8_t Scaled(uint8_t b, float k) {
    return static_cast<uint8_t>(frame::TruncInt32(static_cast<double>(b) * static_cast<double>(k)));
}

const std::vector<Form>& Forms() {
    // Each pixel step starts with one Test draw, hit or not. Channel forms change one byte and the
    // others change bytes 0 to 2, so the fourth byte of a 32-bit pixel is never written.
    static const std::vector<Form> forms = {
        {"binary channel 2", [](Bitmap& b) { ops.GenerateBinaryNoise(b, 2, 77); },
         [](uint8_t* px) { if (static_cast<double>(Test()) < 77.0) px[2] = 0; }},
        {"binary", [](Bitmap& b) { ops.GenerateBinaryNoise(b, 200); },
         [](uint8_t* px) { if (static_cast<double>(Test()) < 200.0) px[0] = px[1] = px[2] = 0; }},
        {"uniform channel 0", [](Bitmap& b) { ops.GenerateUniformNoise(b, 0, 128); },
         [](uint8_t* px) {
             const float t = Test();
             if (static_cast<double>(t) < 128.0)
                 px[0] = Scaled(px[0], static_cast<float>(static_cast<double>(t) / 128.0));
         }},
        {"uniform", [](Bitmap& b) { ops.GenerateUniformNoise(b, 211); },
         [](uint8_t* px) {
             const float t = Test();
             if (static_cast<double>(t) < 211.0) {
                 const float k = static_cast<float>(static_cast<double>(t) / 211.0);
                 for (int c = 0; c < 3; ++c) px[c] = Scaled(px[c], k);
             }
         }},
        {"uniform level 0", [](Bitmap& b) { ops.GenerateUniformNoise(b, 0); },
         [](uint8_t*) { Test(); }},
        {"effects channel 1", [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 1, 4000.0f); },
         [](uint8_t* px) {
             // The walk expects the level 4000 to act as the threshold 40, passed through float,
             // just as 15000 acts as 150 below.
             if (static_cast<double>(Test()) < static_cast<double>(static_cast<float>(40.0)))
                 px[1] = Noise();
         }},
        {"effects", [](Bitmap& b) { ops.GenerateEffectsMaskNoise(b, 15000.0f); },
         [](uint8_t* px) {
             if (static_cast<double>(Test()) < 150.0) {
                 px[0] = Noise();
                 px[1] = Noise();
                 px[2] = Noise();
             }
         }},
    };
    return forms;
}

struct Size {
    int32_t w, h;
};

TEST(NoiseExecution, SameBytesAndGeneratorStateAsTheWalkInOrder) {
    // 131 x 600 has several bands at 2 threads and more; 400 x 331 goes
    // through the per-call tables and the row kernel.
    const Size sizes[] = {{1, 3}, {9, 7}, {101, 60}, {131, 600}, {400, 331}};
    for (const Form& form : Forms())
        for (const Size& size : sizes)
            for (PixelFormat f : {k24, k32}) {
                TestImage src(size.w, size.h, f, 3);
                src.FillRandom(static_cast<uint32_t>(size.w + 1000 * size.h));
                const int32_t p = src.PixelBytes();
                std::vector<uint8_t> want = src.bytes;
                // The walk and every execution are seeded alike from the width, so their draws
                // must line up pixel for pixel.
                SeedRandom(static_cast<uint32_t>(size.w) * 7u + 5u);
                for (int32_t y = 0; y < size.h; ++y)
                    for (int32_t x = 0; x < size.w; ++x)
                        form.pixel(want.data() + src.Offset(x, y, p));
                // The state after the walk is what each execution must leave behind, however it
                // divides the image among threads.
                const uint32_t wantState = frame::RandomState();
                test::ForEachExecution([&](const std::string& target, int32_t threads) {
                    TestImage img(size.w, size.h, f, 3);
                    // Each execution starts from a fresh copy, since run changes the bitmap in
                    // place; comparing whole byte vectors also catches writes into row padding.
                    img.bytes = src.bytes;
                    SeedRandom(static_cast<uint32_t>(size.w) * 7u + 5u);
                    form.run(img.bitmap);
                    EXPECT_TRUE(img.bytes == want) << form.name << " " << size.w << "x" << size.h
                                                   << " " << target << " threads " << threads;
                    EXPECT_EQ(frame::RandomState(), wantState)
                        << form.name << " " << target << " threads " << threads;
                });
            }
}

}  // namespace
}  // namespace kivrel
