// Times Kivrel operations beside the OpenCV call a user would otherwise
// reach for, on the same 24-bit picture. The operations do not compute the
// same pixels (Kivrel's results are its own), but each pair does the same
// kind and amount of work. Kivrel runs on the caller's thread and starts no
// threads of its own, so OpenCV is measured on one thread as well unless
// --opencv-threads=N is given.
#include <benchmark/benchmark.h>
#include <kivrel/kivrel.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A full-HD picture fixed at compile time; every row below counts kWidth * kHeight pixels per run.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A picture shared by a Kivrel bitmap and an OpenCV matrix header.
struct Picture {
    // Declared first so it is built before bitmap and mat, which both wrap bytes.data() with no
    // gap between rows (stride kWidth * 3).
    std::vector<uint8_t> bytes;
    kivrel::Bitmap bitmap;
    cv::Mat mat;
    Picture()
        : bytes(static_cast<size_t>(kWidth) * 3 * kHeight),
          bitmap(kWidth, kHeight, kWidth * 3, kivrel::PixelFormat::Format24bppRgb, bytes.data()),
          mat(kHeight, kWidth, CV_8UC3, bytes.data()) {
        // A fixed seed, so every Picture, in every run of the program, gets identical bytes.
        std::mt19937 gen(1);
        // i / 3 is the pixel index and % kWidth its column; the byte is that column plus noise
        // 0..31, kept to 8 bits, so the gradient wraps every 256 columns. Example: i = 3003 is
        // pixel 1001, column 1001, giving (1001 + noise) & 0xFF.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>((i / 3 % kWidth + gen() % 32) & 0xFF);
    }
};

// One instance shared by every Kivrel benchmark in this file.
kivrel::ClassBitmapFunctions1 ops;

void SetPixels(benchmark::State& state) {
    // Items are pixels, so the reported items per second is pixels per second, comparable across
    // both libraries.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void Kivrel_Negative(benchmark::State& state) {
    Picture p;
    for (auto _ : state) ops.NegativeBitmap(p.bitmap);
    SetPixels(state);
}
void OpenCV_Negative(benchmark::State& state) {
    Picture p;
    // In place; each byte becomes 255 - v.
    for (auto _ : state) cv::bitwise_not(p.mat, p.mat);
    SetPixels(state);
}

void Kivrel_GrayScale(benchmark::State& state) {
    Picture p;
    for (auto _ : state) ops.GrayScale(p.bitmap);
    SetPixels(state);
}
void OpenCV_GrayScale(benchmark::State& state) {
    Picture p;
    cv::Mat grey;
    for (auto _ : state) {
        // Converting to one channel and back keeps p.mat three-channel, so cvtColor finds the same
        // size and type and writes into the shared buffer instead of allocating.
        cv::cvtColor(p.mat, grey, cv::COLOR_BGR2GRAY);
        cv::cvtColor(grey, p.mat, cv::COLOR_GRAY2BGR);
    }
    SetPixels(state);
}

// GrayScale on a colour picture each time (the plain benchmark above turns
// its picture grey in the first iteration); the copy is not timed.
void Kivrel_GrayScaleColour(benchmark::State& state) {
    Picture p;
    // A pristine copy taken before the loop; the pause keeps restoring it out of the timing.
    const std::vector<uint8_t> colour = p.bytes;
    for (auto _ : state) {
        state.PauseTiming();
        // std::copy writes into the existing buffer, so bitmap and mat still point at it.
        std::copy(colour.begin(), colour.end(), p.bytes.begin());
        state.ResumeTiming();
        ops.GrayScale(p.bitmap);
    }
    SetPixels(state);
}

void Kivrel_Lut(benchmark::State& state) {
    Picture p;
    uint8_t lut[256];
    // Inverting table, 0 to 255 and 200 to 55, passed once per colour channel.
    for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(255 - i);
    for (auto _ : state) ops.ApplayRgb3Lut(p.bitmap, lut, lut, lut);
    SetPixels(state);
}
void OpenCV_Lut(benchmark::State& state) {
    Picture p;
    // A single-channel table, which cv::LUT applies to each of the three channels.
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i) lut.at<uint8_t>(i) = static_cast<uint8_t>(255 - i);
    for (auto _ : state) cv::LUT(p.mat, lut, p.mat);
    SetPixels(state);
}

void Kivrel_BoxBlur(benchmark::State& state) {
    Picture p;
    // The window side from Arg, 3 or 15, used for both width and height.
    const int size = static_cast<int>(state.range(0));
    // The rectangle 0, 0, kWidth, kHeight covers the whole picture, blurred in place like cv::blur
    // below.
    for (auto _ : state) ops.FastRegularBlurImage(p.bitmap, 0, 0, kWidth, kHeight, size);
    SetPixels(state);
}
void OpenCV_BoxBlur(benchmark::State& state) {
    Picture p;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) cv::blur(p.mat, p.mat, cv::Size(size, size));
    SetPixels(state);
}

void Kivrel_EdgeDetect(benchmark::State& state) {
    Picture p;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) ops.FastEdgeDetectImage(p.bitmap, 0, 0, kWidth, kHeight, size, 0);
    SetPixels(state);
}
void OpenCV_Laplacian(benchmark::State& state) {
    Picture src, des;
    const int size = static_cast<int>(state.range(0));
    // ddepth -1 keeps the output 8-bit and three-channel; Laplacian's ksize must be odd and at
    // most 31, which the registered 3 and 15 meet.
    for (auto _ : state) cv::Laplacian(src.mat, des.mat, -1, size);
    SetPixels(state);
}

void Kivrel_Median(benchmark::State& state) {
    Picture src, des;
    // Both window sides take the same value, narrowed to int16_t for the call.
    const auto size = static_cast<int16_t>(state.range(0));
    for (auto _ : state) ops.AppalyMedianFilter(src.bitmap, des.bitmap, size, size);
    SetPixels(state);
}
void OpenCV_Median(benchmark::State& state) {
    Picture src, des;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) cv::medianBlur(src.mat, des.mat, size);
    SetPixels(state);
}

void Kivrel_Minimum(benchmark::State& state) {
    Picture src, des;
    const auto size = static_cast<int16_t>(state.range(0));
    for (auto _ : state) ops.AppalyMinimunFilter(src.bitmap, des.bitmap, size, size);
    SetPixels(state);
}
void OpenCV_Minimum(benchmark::State& state) {
    Picture src, des;
    const int size = static_cast<int>(state.range(0));
    // A full rectangle, so erode takes the per-channel minimum over a size x size window.
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(size, size));
    for (auto _ : state) cv::erode(src.mat, des.mat, kernel);
    SetPixels(state);
}

void Kivrel_Convolution3x3(benchmark::State& state) {
    Picture src, des;
    // The weights sum to 1 (5 - 4), matching filter2D below, which applies no scaling or offset.
    const float kernel[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
    for (auto _ : state) ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, kernel, 1.0f, 0.0f);
    SetPixels(state);
}
void OpenCV_Convolution3x3(benchmark::State& state) {
    Picture src, des;
    const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, -1, 0, -1, 5, -1, 0, -1, 0);
    for (auto _ : state) cv::filter2D(src.mat, des.mat, -1, kernel);
    SetPixels(state);
}

void Kivrel_ConvolutionMean3x3(benchmark::State& state) {
    Picture src, des;
    float kernel[9];
    // Nine weights of 1/9, summing to 1: a 3 x 3 mean through the general convolution path.
    for (float& w : kernel) w = 1.0f / 9.0f;
    for (auto _ : state) ops.AppalyFilter(src.bitmap, des.bitmap, 3, 3, kernel, 1.0f, 0.0f);
    SetPixels(state);
}
void OpenCV_ConvolutionMean3x3(benchmark::State& state) {
    Picture src, des;
    // Every cell is 1/9, the same mean kernel as the Kivrel side.
    const cv::Mat kernel(3, 3, CV_32F, cv::Scalar(1.0f / 9.0f));
    for (auto _ : state) cv::filter2D(src.mat, des.mat, -1, kernel);
    SetPixels(state);
}

void Kivrel_Remap(benchmark::State& state) {
    Picture src, des;
    std::vector<float> xs(static_cast<size_t>(kWidth) * kHeight), ys(xs.size());
    // Identity map, then the lens warp, both built once outside the loop so only the rendering is
    // timed.
    ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), kWidth, kHeight);
    ops.Matrix_TransformLens(xs.data(), ys.data(), kWidth, kHeight, kWidth, kHeight, 500, 0, 0,
                             100, 0);
    const auto quality = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
        ops.Matrix_RenderToOutputBMP(src.bitmap, des.bitmap, xs.data(), ys.data(), kWidth, kHeight,
                                     quality);
    SetPixels(state);
}
void OpenCV_Remap(benchmark::State& state) {
    Picture src, des;
    std::vector<float> xs(static_cast<size_t>(kWidth) * kHeight), ys(xs.size());
    ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), kWidth, kHeight);
    ops.Matrix_TransformLens(xs.data(), ys.data(), kWidth, kHeight, kWidth, kHeight, 500, 0, 0,
                             100, 0);
    // Headers over xs and ys with no copy, so OpenCV reads the same map Kivrel renders from.
    cv::Mat mx(kHeight, kWidth, CV_32F, xs.data()), my(kHeight, kWidth, CV_32F, ys.data());
    // Arg 0 selects nearest-neighbour and anything else bilinear; the Kivrel side passes the same
    // Arg as its quality.
    const int interpolation = state.range(0) == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR;
    for (auto _ : state) cv::remap(src.mat, des.mat, mx, my, interpolation);
    SetPixels(state);
}

// Map transforms at 4000 x 3000 on a fresh identity map each time (the fill
// is timed too): 0 swirl with exact angles, 1 lens, 2 polar, 3 pinch.
void Kivrel_Transform(benchmark::State& state) {
    constexpr int w = 4000, h = 3000;
    std::vector<float> xs(static_cast<size_t>(w) * h), ys(xs.size());
    for (auto _ : state) {
        // Refilled every run so each transform starts from identity rather than building on the
        // previous run's map; the fill is part of the timing.
        ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), w, h);
        switch (state.range(0)) {
            case 0:
                ops.Matrix_AddSwirlTransform(xs.data(), ys.data(), w, h, w, h, 120, 0, 0, 1, 0, 1);
                break;
            case 1:
                ops.Matrix_TransformLens(xs.data(), ys.data(), w, h, w, h, 500, 0, 0, 100, 0);
                break;
            case 2:
                ops.Matrix_TransformPolar(xs.data(), ys.data(), w, h, w, h);
                break;
            // Arg 3, and any other value, selects pinch.
            default:
                ops.Matrix_TransformPinch(xs.data(), ys.data(), w, h, w, h, 300, 0, 0, 100);
                break;
        }
        // Keeps the map writes from being discarded as unused.
        benchmark::DoNotOptimize(xs.data());
    }
    // 12,000,000 pixels per run at 4000 x 3000, independent of kWidth and kHeight.
    state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK(Kivrel_Negative);
BENCHMARK(OpenCV_Negative);
BENCHMARK(Kivrel_GrayScale);
BENCHMARK(OpenCV_GrayScale);
BENCHMARK(Kivrel_GrayScaleColour);
BENCHMARK(Kivrel_Lut);
BENCHMARK(OpenCV_Lut);
// Each Arg value becomes a separate run, read back as state.range(0).
BENCHMARK(Kivrel_BoxBlur)->Arg(3)->Arg(15);
BENCHMARK(OpenCV_BoxBlur)->Arg(3)->Arg(15);
BENCHMARK(Kivrel_EdgeDetect)->Arg(3)->Arg(15);
BENCHMARK(OpenCV_Laplacian)->Arg(3)->Arg(15);
BENCHMARK(Kivrel_Median)->Arg(3)->Arg(5);
BENCHMARK(OpenCV_Median)->Arg(3)->Arg(5);
BENCHMARK(Kivrel_Minimum)->Arg(3)->Arg(9);
BENCHMARK(OpenCV_Minimum)->Arg(3)->Arg(9);
BENCHMARK(Kivrel_Convolution3x3);
BENCHMARK(OpenCV_Convolution3x3);
BENCHMARK(Kivrel_ConvolutionMean3x3);
BENCHMARK(OpenCV_ConvolutionMean3x3);
BENCHMARK(Kivrel_Remap)->Arg(0)->Arg(1);
BENCHMARK(OpenCV_Remap)->Arg(0)->Arg(1);
// Millisecond units, since each run fills and transforms a 4000 x 3000 map.
BENCHMARK(Kivrel_Transform)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    int threads = 1;
    std::vector<char*> rest;
    // Starts at 0 so argv[0] passes through to rest; the OpenCV flag is filtered out so
    // benchmark::Initialize never sees it.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind at position 0 is a prefix test; 17 is the length of "--opencv-threads=", so the
        // rest is N, and std::stoi throws if N is not a number.
        if (arg.rfind("--opencv-threads=", 0) == 0)
            threads = std::stoi(arg.substr(17));
        else
            rest.push_back(argv[i]);
    }
    // Set once before any benchmark runs; without the flag it stays 1.
    cv::setNumThreads(threads);
    int restCount = static_cast<int>(rest.size());
    // Initialize may remove the flags it handles, so it takes the count by pointer.
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
