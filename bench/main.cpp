// The speed comparison's entry point and shared pieces: picture, thread
// settings, the memcpy baseline per-pixel rows are measured against.
#include <opencv2/core/utility.hpp>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "bench_common.h"

namespace kivrel::bench {
namespace {

// The picture size, read from KIVREL_BENCH_SIZE when constructed.
struct Size {
    int width = 4000;
    int height = 3000;
    Size() {
        if (const char* env = std::getenv("KIVREL_BENCH_SIZE")) {
            int w = 0, h = 0;
            // Both numbers must parse and be positive, or 4000 x 3000 stays. Example: "1920x1080"
            // sets 1920 by 1080, while "800x0" is ignored.
            if (std::sscanf(env, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                width = w;
                height = h;
            }
        }
    }
};

const Size& PictureSize() {
    // Built on the first call, so the environment is read once and every later Width and Height
    // agree.
    static const Size size;
    return size;
}

int AllThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0 when unknown; that counts as one thread.
    return n == 0 ? 1 : static_cast<int>(n);
}

void Register(const std::string& name, Kind kind, const std::string& library, const Body& body,
              const std::vector<int64_t>& args) {
    // With no arguments there is one run with arg 0, and the name gets no argument part.
    const std::vector<int64_t> runs = args.empty() ? std::vector<int64_t>{0} : args;
    for (int threads : {1, AllThreads()}) {
        for (int64_t arg : runs) {
            std::string full = name;
            if (!args.empty()) full.append("/").append(std::to_string(arg));
            // Example: "FastRegularBlurImage/15/t8/kivrel".
            full.append("/t").append(std::to_string(threads)).append("/").append(library);
            benchmark::RegisterBenchmark(full.c_str(),
                                         [body, threads, arg, kind](benchmark::State& state) {
                                             // Both libraries get the same thread count before
                                             // body builds its picture.
                                             SetThreadCount(threads);
                                             cv::setNumThreads(threads);
                                             if (kind == Kind::PerPixel)
                                                 state.counters["per_pixel"] = 1;
                                             body(state, arg);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            if (threads == 1 && AllThreads() == 1) break;
        }
        // With one core the list is {1, 1}; stopping after the first pass avoids registering the
        // same names twice.
        if (AllThreads() == 1) break;
    }
}

}  // namespace

int Width() { return PictureSize().width; }
int Height() { return PictureSize().height; }

// Members initialise in declaration order, so bytes is sized before bitmap and mat wrap
// bytes.data(); rows have no gap (stride Width() * channels), and channels 4 picks 32-bit ARGB
// while anything else picks 24-bit.
Picture::Picture(int channels)
    : bytes(static_cast<size_t>(Width()) * static_cast<size_t>(channels) * static_cast<size_t>(Height())),
      bitmap(Width(), Height(), Width() * channels,
             channels == 4 ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb, bytes.data()),
      mat(Height(), Width(), channels == 4 ? CV_8UC4 : CV_8UC3, bytes.data()) {
    std::mt19937 gen(1);
    const size_t rowBytes = static_cast<size_t>(Width()) * static_cast<size_t>(channels);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Byte i's pixel column; its value is that column scaled to 0..255 plus noise 0..31,
        // wrapping past 255. Example at width 4000: column 2000 gives 127 + noise.
        const size_t x = i % rowBytes / static_cast<size_t>(channels);
        bytes[i] = static_cast<uint8_t>((x * 255 / static_cast<size_t>(Width()) + gen() % 32) & 0xFF);
    }
}

void SetPixels(benchmark::State& state) {
    // Pixels per run times runs, so items per second reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * Width() * Height());
}

void Pair(const std::string& name, Kind kind, Body kivrel, Body opencv,
          const std::vector<int64_t>& args) {
    // Kivrel's rows are registered before OpenCV's.
    Register(name, kind, "kivrel", kivrel, args);
    Register(name, kind, "opencv", opencv, args);
}

void Solo(const std::string& name, Kind kind, Body kivrel, const std::vector<int64_t>& args) {
    Register(name, kind, "kivrel", kivrel, args);
}

}  // namespace kivrel::bench

// memcpy of a 24-bit picture's bytes: the throughput per-pixel rows are
// compared with.
static void Memcpy(benchmark::State& state) {
    kivrel::bench::Picture src;
    std::vector<uint8_t> des(src.bytes.size());
    for (auto _ : state) {
        // Copies the 24-bit picture's bytes; DoNotOptimize keeps the copy from being elided.
        std::memcpy(des.data(), src.bytes.data(), des.size());
        benchmark::DoNotOptimize(des.data());
    }
    kivrel::bench::SetPixels(state);
}
BENCHMARK(Memcpy)->Name("memcpy/t1/baseline")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Records the picture size and the SIMD target in the run's context.
    benchmark::AddCustomContext("picture", std::to_string(kivrel::bench::Width()) + " x " +
                                               std::to_string(kivrel::bench::Height()));
    benchmark::AddCustomContext("simd_target", kivrel::SimdTarget());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
