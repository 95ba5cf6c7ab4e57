// Noise generators beside OpenCV's random fill plus an add.
#include "bench_common.h"

namespace kivrel::bench {

KIVREL_BENCH_ROWS(Noise) {
    Pair(
        "GenerateUniformNoise", Kind::PerPixel,
        [](benchmark::State& s, int64_t) {
            Picture p;
            SeedRandom(1);
            // The noise goes into p itself, so each iteration works on the result of the one
            // before.
            for (auto _ : s) ops.GenerateUniformNoise(p.bitmap, 40);
            SetPixels(s);
        },
        [](benchmark::State& s, int64_t) {
            Picture p;
            // A separate noise buffer with the picture's size and type, allocated once outside the
            // loop.
            cv::Mat noise(p.mat.size(), p.mat.type());
            for (auto _ : s) {
                // Values fall in [0, 40) per channel; for 8-bit pictures add then saturates at
                // 255.
                cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(40));
                cv::add(p.mat, noise, p.mat);
            }
            SetPixels(s);
        });
}

}  // namespace kivrel::bench
