// The array forms of the elementary functions give the scalar functions'
// bits on every vector target: hard cases of the exhaustive check, special
// values, a stride over all bit patterns and random inputs of the sizes the
// transforms use; the inline quick paths give the full functions' bits.
#include "core/math_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/math_hard_cases.h"
#include "support/execution.h"
#include "support/float_bits.h"

namespace kivrel::test {
namespace {

namespace core = kivrel::core;

#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kScale = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr uint32_t kScale = 8;
#else
constexpr uint32_t kScale = 1;
#endif
#else
constexpr uint32_t kScale = 1;
#endif


constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Hard cases of every function, special values, every 1021st bit pattern,
// random bit patterns and random angles, exponents and logarithm arguments.
std::vector<float> UnaryInputs() {
    std::vector<float> v;
    for (const auto& h : kHardCases) {
        v.push_back(BitsFloat(h.bits));
        if (std::strcmp(h.function, "atan2f") == 0) v.push_back(BitsFloat(h.bits2));
    }
    for (float s : {0.0f, -0.0f, kInf, -kInf, kNaN, -kNaN, std::numeric_limits<float>::denorm_min(),
                    std::numeric_limits<float>::max(), 0x1p20f, -0x1p20f, 0x1.fffffep19f, 89.0f,
                    0x1.65fffep6f, -104.0f, -0x1.a00002p6f, 1.0f, 0x1p-126f})
        v.push_back(s);
    for (uint64_t i = 5; i < (uint64_t{1} << 32); i += 1021 * kScale)
        v.push_back(BitsFloat(static_cast<uint32_t>(i)));
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> angle(-40.0f, 40.0f), expArg(-110.0f, 95.0f);
    for (uint32_t i = 0; i < 1000000 / kScale; ++i) {
        v.push_back(BitsFloat(static_cast<uint32_t>(rng())));
        v.push_back(angle(rng));
        v.push_back(expArg(rng));
    }
    return v;
}

// First few differences between two arrays, as a message; empty if none.
std::string Differences(const char* name, const std::vector<float>& in,
                        const std::vector<float>& got, const std::vector<float>& want) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < got.size() && shown < 5; ++i)
        if (FloatBits(got[i]) != FloatBits(want[i]) && !(got[i] != got[i] && want[i] != want[i])) {
            out += std::string(name) + " at " + std::to_string(i) + " (input bits " +
                   std::to_string(FloatBits(in[i])) + ")\n";
            ++shown;
        }
    return out;
}

TEST(CoreMathRows, UnaryRowsAsScalar) {
    const std::vector<float> in = UnaryInputs();
    const size_t n = in.size();
    std::vector<float> ws(n), wc(n), we(n), wl(n);
    core::reference::SinCosFRow(in.data(), ws.data(), wc.data(), n);
    core::reference::ExpFRow(in.data(), we.data(), n);
    core::reference::LogFRow(in.data(), wl.data(), n);
    ForEachSimdTarget([&](const std::string& target) {
        SCOPED_TRACE(target);
        // Odd starts and lengths: a vector tail on every target.
        for (size_t skip : {size_t{0}, size_t{3}}) {
            const size_t m = n - skip - 1;
            std::vector<float> s(n, 7.0f), c(n, 7.0f), e(n, 7.0f), l(n, 7.0f);
            core::SinCosFRow(in.data() + skip, s.data() + skip, c.data() + skip, m);
            core::ExpFRow(in.data() + skip, e.data() + skip, m);
            core::LogFRow(in.data() + skip, l.data() + skip, m);
            for (size_t i = 0; i < n; ++i)
                if (i < skip || i >= skip + m) s[i] = ws[i], c[i] = wc[i], e[i] = we[i], l[i] = wl[i];
            EXPECT_EQ(Differences("sin", in, s, ws), "");
            EXPECT_EQ(Differences("cos", in, c, wc), "");
            EXPECT_EQ(Differences("exp", in, e, we), "");
            EXPECT_EQ(Differences("log", in, l, wl), "");
        }
    });
}

TEST(CoreMathRows, Atan2RowAsScalar) {
    std::vector<float> ys, xs;
    for (const auto& h : kHardCases)
        if (std::strcmp(h.function, "atan2f") == 0) {
            ys.push_back(BitsFloat(h.bits));
            xs.push_back(BitsFloat(h.bits2));
        }
    const float special[] = {0.0f, -0.0f, kInf, -kInf, kNaN, std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::max(), 1.0f, -1.0f, -4.0f, 10.0f, 3.0f};
    for (float y : special)
        for (float x : special) ys.push_back(y), xs.push_back(x);
    std::mt19937 rng(77);
    for (uint32_t i = 0; i < 3000000 / kScale; ++i) {
        if (i % 3 == 0) {
            ys.push_back(BitsFloat(static_cast<uint32_t>(rng())));
            xs.push_back(BitsFloat(static_cast<uint32_t>(rng())));
        } else {  // coordinate differences of a map, and the diagonal
            const float y = static_cast<float>(static_cast<int>(rng() % 8001) - 4000) * 0.25f;
            ys.push_back(y);
            xs.push_back(i % 3 == 1 ? static_cast<float>(static_cast<int>(rng() % 8001) - 4000) * 0.25f
                                    : (rng() % 2 ? y : -y));
        }
    }
    const size_t n = ys.size();
    std::vector<float> want(n);
    core::reference::Atan2FRow(ys.data(), xs.data(), want.data(), n);
    ForEachSimdTarget([&](const std::string& target) {
        SCOPED_TRACE(target);
        std::vector<float> got(n, 7.0f);
        core::Atan2FRow(ys.data(), xs.data(), got.data(), n - 1);
        got[n - 1] = want[n - 1];
        EXPECT_EQ(Differences("atan2", ys, got, want), "");
    });
}

// Double arguments of the sizes the transforms pass (angles, logarithm
// arguments near 1 and far from it), edges of the quick paths (zero and tiny
// angles, the ends of the quick reduction, arguments that reduce close to a
// multiple of pi/2, subnormal and huge logarithm arguments) and every kind of
// special value, with random bit patterns.
std::vector<double> DoubleInputs() {
    constexpr double kDInf = std::numeric_limits<double>::infinity();
    constexpr double kDNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v = {0.0, -0.0, kDInf, -kDInf, kDNaN, -kDNaN,
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             0x1p-27, -0x1p-27, 0x1.fffffffffffffp-28, 0x1p20, -0x1p20, 0x1.fffffffffffffp19,
                             0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1, 0x1.921fb54442d18p+0,
                             0x1.921fb54442d18p+1, 3.0 * 0x1.921fb54442d18p+0, 355.0, 103993.0,
                             1.0, 0x1.0000000000001p0, 0x1.fffffffffffffp-1, 0.75, 1.5, 2.0, 1e300, 1e-300};
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> angle(-3.5, 3.5), wide(-2e6, 2e6), near1(0.99, 1.01),
        logArg(1.0, 3000.0);
    for (uint32_t i = 0; i < 400000 / kScale; ++i) {
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        v.push_back(d);
        v.push_back(angle(rng));
        v.push_back(static_cast<float>(angle(rng)));  // a float angle, as the transforms pass
        v.push_back(wide(rng));
        v.push_back(near1(rng));
        v.push_back(logArg(rng));
        v.push_back(std::ldexp(1.0 + angle(rng) * 1e-17, static_cast<int>(rng() % 41) - 20) *
                    0x1.921fb54442d18p+0);  // near a multiple of pi/2
    }
    return v;
}

// The double rows give the scalar functions' bits on every target.
TEST(CoreMathRows, DoubleRowsAsScalar) {
    const std::vector<double> in = DoubleInputs();
    const size_t n = in.size();
    std::vector<double> ws(n), wc(n), wl(n);
    core::reference::SinCosRow(in.data(), ws.data(), wc.data(), n);
    core::reference::LogRow(in.data(), wl.data(), n);
    const auto same = [](double a, double b) {
        uint64_t x, y;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        return x == y || (a != a && b != b);
    };
    ForEachSimdTarget([&](const std::string& target) {
        SCOPED_TRACE(target);
        for (size_t skip : {size_t{0}, size_t{3}}) {
            const size_t m = n - skip - 1;
            std::vector<double> s(n, 7.0), c(n, 7.0), l(n, 7.0);
            core::SinCosRow(in.data() + skip, s.data() + skip, c.data() + skip, m);
            core::LogRow(in.data() + skip, l.data() + skip, m);
            size_t wrong = 0;
            for (size_t i = skip; i < skip + m; ++i)
                if ((!same(s[i], ws[i]) || !same(c[i], wc[i]) || !same(l[i], wl[i])) && wrong++ < 5)
                    ADD_FAILURE() << "at " << i << ": " << std::hexfloat << in[i];
            EXPECT_EQ(wrong, 0u);
            // Nothing written outside the row.
            for (size_t i = 0; i < n; ++i) {
                if (i < skip || i >= skip + m) {
                    EXPECT_TRUE(s[i] == 7.0 && c[i] == 7.0 && l[i] == 7.0);
                }
            }
        }
    });
}

// The inline quick paths and the full functions agree (the full functions
// are what the long check against MPFR covers).
TEST(CoreMathRows, QuickPathsAsFullFunctions) {
    const std::vector<float> in = UnaryInputs();
    size_t wrong = 0;
    for (float x : in) {
        float s, c, fs, fc;
        core::SinCosF(x, &s, &c);
        core::detail::SinCosFloatFull(x, core::detail::kWantBoth, &fs, &fc);
        const float e = core::ExpF(x), l = core::LogF(x);
        const float fe = core::detail::ExpFloatFull(x), fl = core::detail::LogFloatFull(x);
        const auto same = [](float a, float b) { return FloatBits(a) == FloatBits(b) || (a != a && b != b); };
        if (!same(s, fs) || !same(c, fc) || !same(e, fe) || !same(l, fl) ||
            !same(core::SinF(x), fs) || !same(core::CosF(x), fc)) {
            if (wrong++ < 5) ADD_FAILURE() << std::hexfloat << x;
        }
        const float y = in[(FloatBits(x) * 2654435761u) % in.size()];
        if (!same(core::Atan2F(y, x), core::detail::Atan2FloatFull(y, x)) && wrong++ < 5)
            ADD_FAILURE() << "atan2 " << std::hexfloat << y << " " << x;
    }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace kivrel::test
