// Straightforward versions of the neighbourhood filters, written the long way
// (whole scratch planes, column-by-column passes, full sorts, every window
// summed cell by cell) to check the library's faster forms against. They work
// on a TestImage's bytes and assume in-range arguments.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/images.h"

namespace kivrel::test::ref {

inline uint8_t Clamp(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

inline int32_t Trunc(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Box blur of channels `chans` over a rectangle inside the image: single-
// precision sums, each step in double, nearest-even rounding.
inline void Blur(TestImage& img, int32_t p, std::vector<int32_t> chans, int32_t xin, int32_t yin,
                 int32_t wi, int32_t he, int32_t n) {
    const int32_t h = n / 2 + 1, a = h - 1;
    if (wi <= n || he <= n) return;
    std::vector<uint8_t> scratch(img.bytes.size());
    auto at = [&](std::vector<uint8_t>& b, int32_t x, int32_t y, int32_t c) -> uint8_t& {
        return b[img.Offset(x, y, p, c)];
    };
    const float nf = static_cast<float>(n);
    for (int32_t r = yin + 1; r < yin + he; ++r)
        for (int32_t x = xin + h; x < xin + h + wi - n; ++x)
            for (int32_t c : chans) {
                float s = 0;
                for (int32_t i = 0; i < n; ++i)
                    s = static_cast<float>(static_cast<double>(s) + at(img.bytes, x - a + i, r, c));
                at(scratch, x, r, c) = static_cast<uint8_t>(std::nearbyint(double(s) / double(nf)));
            }
    for (int32_t x = xin + h; x < xin + h + wi - n; ++x)
        for (int32_t y = yin + h; y < yin + h + he - n; ++y)
            for (int32_t c : chans) {
                float s = 0;
                for (int32_t j = 0; j < n; ++j)
                    s = static_cast<float>(static_cast<double>(s) + at(scratch, x, y - a + j, c));
                at(img.bytes, x, y, c) =
                    static_cast<uint8_t>(std::nearbyint(double(s) / double(nf)));
            }
}

// Window-sum filters: every output byte from its full N x N sum S and its
// centre P (read before anything is written).
template <class F>
void WindowSums(TestImage& img, int32_t p, std::vector<int32_t> chans, int32_t xin, int32_t yin,
                int32_t wi, int32_t he, int32_t n, F value) {
    const int32_t a = n / 2, h = a + 1;
    if (wi <= n || he <= n) return;
    const std::vector<uint8_t> before = img.bytes;
    auto idx = [&](int32_t x, int32_t y, int32_t c) {
        return img.Offset(x, y, p, c);
    };
    for (int32_t x = xin + h; x < xin + h + wi - n; ++x)
        for (int32_t y = yin + h; y < yin + h + he - n; ++y)
            for (int32_t c : chans) {
                int64_t s = 0;
                for (int32_t j = 0; j < n; ++j)
                    for (int32_t i = 0; i < n; ++i) s += before[idx(x - a + i, y - a + j, c)];
                img.bytes[idx(x, y, c)] = value(s, before[idx(x, y, c)]);
            }
}

inline void Negate(TestImage& img, int32_t p) {
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                uint8_t& b = img.Px(x, y, p)[c];
                b = static_cast<uint8_t>(255 - b);
            }
}

// The source pixel under window cell (i, j) of pixel (x, y).
inline const uint8_t* Cell(const TestImage& src, int32_t x, int32_t y, int32_t fw, int32_t fh,
                           int32_t i, int32_t j) {
    int32_t sx = x - fw / 2 + i, sy = y - fh / 2 + j;
    if (sx < 0 || sx >= src.width || sy < 0 || sy >= src.height) sx = x, sy = y;
    return src.bytes.data() + src.Offset(sx, sy, 3);
}

inline void Convolve(const TestImage& src, TestImage& des, int32_t fw, int32_t fh,
                     const float* m, float k, float bias) {
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x + 1 < src.width; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                int32_t s = 0;
                for (int32_t i = 0; i < fw; ++i)
                    for (int32_t j = 0; j < fh; ++j) {
                        const float w = m[j * fw + i];
                        if (w == 0) continue;
                        const double b = Cell(src, x, y, fw, fh, i, j)[c];
                        s = Trunc(double(float(s)) + b * double(w));
                    }
                if (k != 1) s = Trunc(double(float(s)) / double(k));
                if (bias != 0) s = Trunc(double(float(s)) + double(bias));
                des.Px(x, y, 3)[c] = Clamp(s);
            }
}

// Rank filter: the value at index n / 2 + 1 of the sorted window.
inline void Median(const TestImage& src, TestImage& des, int32_t fw, int32_t fh, int32_t rows) {
    const int32_t n = fw * fh;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x + 1 < src.width; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                std::vector<uint8_t> v;
                for (int32_t i = 0; i < fw; ++i)
                    for (int32_t j = 0; j < fh; ++j) v.push_back(Cell(src, x, y, fw, fh, i, j)[c]);
                std::sort(v.begin(), v.end());
                des.Px(x, y, 3)[c] = v[static_cast<size_t>(std::min(n / 2 + 1, n - 1))];
            }
}

// Weighted rank filter: entries float(byte x weight), 0 for weight 0, NaN
// ranked above every number; the picked entry in 16 bits, / k, + bias.
inline void WeightedMedian(const TestImage& src, TestImage& des, int32_t fw, int32_t fh,
                           const float* m, float k, float bias) {
    const int32_t n = fw * fh;
    const auto less = [](float a, float b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
    const auto trunc16 = [](double v) {
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(Trunc(v))));
    };
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x + 1 < src.width; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                std::vector<float> v;
                for (int32_t i = 0; i < fw; ++i)
                    for (int32_t j = 0; j < fh; ++j) {
                        const float w = m[j * fw + i];
                        const double b = Cell(src, x, y, fw, fh, i, j)[c];
                        v.push_back(w == 0 ? 0.0f : static_cast<float>(b * double(w)));
                    }
                std::sort(v.begin(), v.end(), less);
                int16_t value = trunc16(double(v[static_cast<size_t>(std::min(n / 2 + 1, n - 1))]));
                if (k != 1 && k != 0) value = trunc16(double(value) / double(k));
                if (bias != 0) value = trunc16(double(value) + double(bias));
                des.Px(x, y, 3)[c] = Clamp(value);
            }
}

// Minimum (or maximum) over the window for columns below `cols`.
inline void Extreme(const TestImage& src, TestImage& des, int32_t fw, int32_t fh, bool max,
                    int32_t cols) {
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < cols; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                int32_t best = max ? 0 : 255;
                for (int32_t i = 0; i < fw; ++i)
                    for (int32_t j = 0; j < fh; ++j) {
                        const int32_t b = Cell(src, x, y, fw, fh, i, j)[c];
                        best = max ? std::max(best, b) : std::min(best, b);
                    }
                des.Px(x, y, 3)[c] = static_cast<uint8_t>(best);
            }
}

}  // namespace kivrel::test::ref
