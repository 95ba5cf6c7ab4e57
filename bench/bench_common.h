// Shared pieces of the speed comparison: the picture every pair works on and
// the registration of a pair (Kivrel beside the OpenCV call a user would pick)
// at one thread and at all cores.
//
// A family file registers its rows at start-up:
//
//   KIVREL_BENCH_ROWS(Colour) {
//       Pair("ApplayHSL", Kind::PerPixel,
//            [](benchmark::State& s, int64_t) { Picture p; for (auto _ : s) ops.ApplayHSL(...); },
//            [](benchmark::State& s, int64_t) { ... cv::cvtColor ... });
//   }
//
// Each row runs as "<name>[/<arg>]/t<threads>/kivrel" and ".../opencv", with
// Kivrel's and OpenCV's thread counts set alike. scripts/bench.sh turns the
// results into the README's table.
#pragma once

#include <benchmark/benchmark.h>
#include <kivrel/kivrel.h>

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kivrel::bench {

// The picture size: 4000 x 3000 unless KIVREL_BENCH_SIZE=WxH says otherwise.
int Width();
int Height();

// A picture shared by a Kivrel bitmap and an OpenCV matrix header, filled
// with a smooth gradient plus noise (24-bit, or 32-bit ARGB).
struct Picture {
    std::vector<uint8_t> bytes;
    Bitmap bitmap;
    cv::Mat mat;
    explicit Picture(int channels = 3);
};

inline ClassBitmapFunctions1 ops;

// Whether a row is a per-pixel operation (reported as a fraction of memcpy
// throughput) or neighbourhood and other work.
enum class Kind { PerPixel, Other };

using Body = std::function<void(benchmark::State&, int64_t arg)>;

// Registers Kivrel beside OpenCV, once per argument (none: one run).
void Pair(const std::string& name, Kind kind, Body kivrel, Body opencv,
          const std::vector<int64_t>& args = {});
// A Kivrel row without an OpenCV counterpart.
void Solo(const std::string& name, Kind kind, Body kivrel, const std::vector<int64_t>& args = {});

// Counts the pixels of the picture as the items processed.
void SetPixels(benchmark::State& state);

}  // namespace kivrel::bench

// Registers a family's rows before main runs.
#define KIVREL_BENCH_ROWS(family)                                          \
    static void RegisterRows_##family();                                   \
    static const bool kRegistered_##family = (RegisterRows_##family(), true); \
    static void RegisterRows_##family()
