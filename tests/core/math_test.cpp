// The library's elementary functions against MPFR: special values, the hard
// cases of the exhaustive check (scripts/check-math.sh), a spread of inputs
// over every binade and random inputs.
#include "core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/math_hard_cases.h"
#include "support/float_bits.h"
#include "support/mpfr_reference.h"

namespace kivrel::test {
namespace {

namespace core = kivrel::core;

// Fewer inputs in instrumented builds, which run many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kScale = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Address-sanitizer builds use a quarter of the random inputs and four times the stride, so each
// sweep costs about a quarter as much.
constexpr uint32_t kScale = 4;
#else
// A compiler with __has_feature but no address sanitizer runs the full counts.
constexpr uint32_t kScale = 1;
#endif
#else
// Compilers without __has_feature, and without __SANITIZE_ADDRESS__, run the full counts.
constexpr uint32_t kScale = 1;
#endif


// Pairs a library function with its MPFR counterpart; name labels failure messages, selects the
// function's rows in kHardCases by strcmp and names the parameterized instantiations.
struct UnaryCase {
    const char* name;
    // The single-precision function under test.
    float (*mine)(float);
    // The MPFR function that ref.Float evaluates on the same input to give the expected float.
    MpfrReference::Unary ref;
};
// The order is relied on: RandomInputsOfOrdinarySize treats indices 0 and 1 as angles, 2 as exp
// and 3 as log, and the suite is instantiated for exactly 0 to 3.
const UnaryCase kUnary[] = {
    {"sin", core::SinF, mpfr_sin},
    {"cos", core::CosF, mpfr_cos},
    {"exp", core::ExpF, mpfr_exp},
    {"log", core::LogF, mpfr_log},
};

// Checks f on the inputs, reporting the first few differences.
void ExpectCorrectlyRounded(const UnaryCase& f, const std::vector<float>& inputs) {
    // One reference object serves every input of the call.
    MpfrReference ref;
    // reported caps the messages at ten, while wrong counts every mismatch for the final check.
    int reported = 0;
    size_t wrong = 0;
    for (float x : inputs) {
        const float got = f.mine(x);
        const float want = ref.Float(f.ref, x);
        if (Same(got, want)) continue;
        ++wrong;
        // Post-increment, so the first ten mismatches (reported 0 to 9) print and later ones are
        // only counted.
        if (reported++ < 10)
            ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") = " << got << ", want "
                          << want;
    }
    // Fails once with the total even when only ten mismatches were printed, and names the input
    // count for scale.
    EXPECT_EQ(wrong, 0u) << f.name << " over " << inputs.size() << " inputs";
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The smallest positive subnormal, not the smallest normal; the smallest normal is written out as
// numeric_limits::min() below.
constexpr float kMin = std::numeric_limits<float>::denorm_min();
constexpr float kMax = std::numeric_limits<float>::max();

// Every function in kUnary is compared with MPFR on zeros, infinities and NaNs of both signs,
// subnormal and extreme magnitudes, the neighbours of 1 and fixed values of each function's range.
TEST(CoreMath, SpecialValuesAsMpfr) {
    const std::vector<float> special = {
        0.0f, -0.0f, kInf, -kInf, kNaN, -kNaN, kMin, -kMin, kMax, -kMax,
        std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(),
        BitsFloat(0x007FFFFF), 1.0f, -1.0f, 2.0f, 0.5f, 3.14159274f, -3.14159274f,
        1.57079637f, 0.785398185f, 88.7228317f, 88.7228394f, 88.72284f, -87.3365479f,
        -103.972076f, -103.972084f, -104.0f, 89.0f, 1e-8f, -1e-8f, 1e30f, 16367173.0f * 0x1p72f,
        BitsFloat(0x3F800001), BitsFloat(0x3F7FFFFF), BitsFloat(0x5D5D5D5D)};
    for (const UnaryCase& f : kUnary) ExpectCorrectlyRounded(f, special);
}

// Results the conventions fix exactly, including the sign of zero and the atan2 quadrant values
// for zero and infinite operands, e.g. atan2(+0, -0) is pi and atan2(-1, +inf) is -0.
TEST(CoreMath, SpecialValuesExact) {
    struct Row {
        float got, want;
    } rows[] = {
        {core::SinF(-0.0f), -0.0f},   {core::SinF(0.0f), 0.0f},     {core::CosF(-0.0f), 1.0f},
        {core::ExpF(-kInf), 0.0f},    {core::ExpF(kInf), kInf},     {core::ExpF(0.0f), 1.0f},
        {core::LogF(1.0f), 0.0f},     {core::LogF(0.0f), -kInf},    {core::LogF(-0.0f), -kInf},
        {core::LogF(kInf), kInf},     {core::SinF(kMin), kMin},     {core::ExpF(-kMin), 1.0f},
        {core::Atan2F(0.0f, 1.0f), 0.0f},  {core::Atan2F(-0.0f, 1.0f), -0.0f},
        {core::Atan2F(0.0f, -0.0f), 3.14159274f}, {core::Atan2F(-0.0f, -1.0f), -3.14159274f},
        {core::Atan2F(1.0f, 0.0f), 1.57079637f},  {core::Atan2F(-kInf, -kInf), -2.35619450f},
        {core::Atan2F(kInf, kInf), 0.785398185f}, {core::Atan2F(1.0f, -kInf), 3.14159274f},
        {core::Atan2F(-1.0f, kInf), -0.0f},
    };
    // Same is used rather than ==, since -0.0f == 0.0f is true and would hide a wrong sign.
    for (const Row& r : rows) EXPECT_TRUE(Same(r.got, r.want)) << r.got << " vs " << r.want;
    // Invalid inputs (infinite angles, logs of negatives including the smallest negative
    // subnormal) and NaN operands must give NaN.
    for (float v : {core::SinF(kInf), core::CosF(-kInf), core::LogF(-1.0f), core::LogF(-kMin),
                    core::SinF(kNaN), core::ExpF(kNaN), core::Atan2F(kNaN, 1.0f),
                    core::Atan2F(1.0f, kNaN)})
        EXPECT_TRUE(std::isnan(v));
    // The double functions follow the same rules for infinite angles, negative logs and NaN.
    for (double v : {core::Sin(HUGE_VAL), core::Cos(-HUGE_VAL), core::Log(-1.0),
                     core::Log(std::nan(""))})
        EXPECT_TRUE(std::isnan(v));
    // EXPECT_EQ suffices here because infinity and +0 compare exactly; only the signed zero below
    // needs Same.
    EXPECT_EQ(core::Log(0.0), -HUGE_VAL);
    EXPECT_EQ(core::Log(1.0), 0.0);
    EXPECT_TRUE(Same(core::Sin(-0.0), -0.0));
    EXPECT_EQ(core::Cos(0.0), 1.0);
}

// Inputs the quick evaluation cannot settle (found by the exhaustive check):
// they take the accurate path.
TEST(CoreMath, HardCases) {
    // Each function collects its own hard inputs by name from the shared table.
    for (const UnaryCase& f : kUnary) {
        std::vector<float> inputs;
        for (const auto& h : kHardCases)
            if (std::strcmp(h.function, f.name) == 0) inputs.push_back(BitsFloat(h.bits));
        // An empty list fails, so a name that matches no row in kHardCases cannot let the check
        // pass vacuously.
        EXPECT_FALSE(inputs.empty()) << f.name;
        ExpectCorrectlyRounded(f, inputs);
    }
}

// Every binade: a fixed stride over all bit patterns, then random ones.
class CoreMathUnary : public ::testing::TestWithParam<int> {};

// Sweeps the whole 32-bit pattern space, both signs, subnormals, infinities and NaNs included.
TEST_P(CoreMathUnary, StrideOverAllInputs) {
    const UnaryCase& f = kUnary[GetParam()];
    std::vector<float> inputs;
    // 4099 at full scale; each binade holds 2^23 = 8388608 patterns, so roughly 2046 inputs land
    // in every binade.
    const uint32_t stride = 4099 * kScale;
    // A 64-bit counter so the loop ends at 2^32 instead of wrapping; starting at 17 gives (2^32 -
    // 17) / 4099, about 1.05 million inputs.
    for (uint64_t i = 17; i < (uint64_t{1} << 32); i += stride)
        inputs.push_back(BitsFloat(static_cast<uint32_t>(i)));
    ExpectCorrectlyRounded(f, inputs);
}

TEST_P(CoreMathUnary, RandomInputsOfOrdinarySize) {
    const UnaryCase& f = kUnary[GetParam()];
    // The seed differs per function, so each instantiation draws its own inputs reproducibly.
    std::mt19937 rng(1234 + static_cast<uint32_t>(GetParam()));
    // Sizes the transforms use: angles up to a few turns, exponents of
    // distances, logarithms of 1 plus small terms.
    std::uniform_real_distribution<float> angle(-40.0f, 40.0f), expArg(-30.0f, 30.0f),
        logArg(0.0f, 4.0f);
    // 1000000 inputs, or 250000 in sanitizer builds.
    std::vector<float> inputs(1000000 / kScale);
    for (float& x : inputs)
        x = GetParam() < 2 ? angle(rng) : GetParam() == 2 ? expArg(rng) : logArg(rng);
    ExpectCorrectlyRounded(f, inputs);
}

// The suffix of each instantiated test is the function's name from kUnary, e.g. .../sin.
INSTANTIATE_TEST_SUITE_P(Functions, CoreMathUnary, ::testing::Values(0, 1, 2, 3),
                         [](const auto& param) { return std::string(kUnary[param.param].name); });

// Compares Atan2F with MPFR on its hard pairs, the full 14 by 14 grid of special operands and
// 600000 (150000 in sanitizer builds) generated pairs.
TEST(CoreMath, Atan2AsMpfr) {
    MpfrReference ref;
    std::mt19937_64 rng(99);
    std::vector<std::pair<float, float>> pairs;
    // Hard rows for atan2 carry the second operand's bits in bits2.
    for (const auto& h : kHardCases)
        if (std::strcmp(h.function, "atan2f") == 0)
            pairs.push_back({BitsFloat(h.bits), BitsFloat(h.bits2)});
    EXPECT_FALSE(pairs.empty());
    const float special[] = {0.0f, -0.0f, kInf, -kInf, kNaN, kMin, -kMin, kMax, -kMax, 1.0f, -1.0f,
                             -4.0f, 10.0f, 3.0f};
    for (float y : special)
        for (float x : special) pairs.push_back({y, x});
    for (uint32_t i = 0; i < 600000 / kScale; ++i) {
        // Even steps use arbitrary bit patterns; odd steps use quarter-unit values from -1000 to
        // 1000, e.g. (0 - 4000) * 0.25 = -1000.
        if (i % 2 == 0)
            pairs.push_back({BitsFloat(static_cast<uint32_t>(rng())),
                             BitsFloat(static_cast<uint32_t>(rng()))});
        else  // coordinate differences of a map
            pairs.push_back({static_cast<float>(static_cast<int>(rng() % 8001) - 4000) * 0.25f,
                             static_cast<float>(static_cast<int>(rng() % 8001) - 4000) * 0.25f});
    }
    size_t wrong = 0;
    for (const auto& [y, x] : pairs) {
        const float got = core::Atan2F(y, x);
        const float want = ref.Atan2Float(y, x);
        // wrong increments only on a mismatch, and only the first ten mismatches are printed.
        if (!Same(got, want) && wrong++ < 10)
            ADD_FAILURE() << "atan2(" << std::hexfloat << y << ", " << x << ") = " << got
                          << ", want " << want;
    }
    EXPECT_EQ(wrong, 0u);
    // The value that differed between two C libraries.
    EXPECT_EQ(FloatBits(core::Atan2F(-4.0f, 10.0f)), FloatBits(ref.Atan2Float(-4.0f, 10.0f)));
}

// SinCosF and SinCos must return exactly what separate sine and cosine calls give, on 20000 random
// float and 20000 random double bit patterns.
TEST(CoreMath, SinCosPairsAsSingleCalls) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const float x = BitsFloat(static_cast<uint32_t>(rng()));
        float s, c;
        core::SinCosF(x, &s, &c);
        EXPECT_TRUE(Same(s, core::SinF(x)) && Same(c, core::CosF(x))) << std::hexfloat << x;
        // A double built from two 32-bit draws, since mt19937 yields 32 bits per call.
        const double d = BitsDouble((static_cast<uint64_t>(rng()) << 32) | rng());
        double sd, cd;
        core::SinCos(d, &sd, &cd);
        EXPECT_TRUE(Same(sd, core::Sin(d)) && Same(cd, core::Cos(d))) << std::hexfloat << d;
    }
}

// The double functions: correctly rounded on these inputs (their error is
// below one ulp everywhere; a difference from MPFR would need an exact value
// within about 2^-100 of a rounding boundary).
TEST(CoreMath, DoubleFunctionsAsMpfr) {
    MpfrReference ref;
    std::mt19937_64 rng(5);
    struct Fn {
        const char* name;
        double (*mine)(double);
        MpfrReference::Unary ref;
        // positive marks log, whose inputs are made nonnegative; the others get both signs.
        bool positive;
    } fns[] = {{"sin", core::Sin, mpfr_sin, false},
               {"cos", core::Cos, mpfr_cos, false},
               {"log", core::Log, mpfr_log, true}};
    for (const Fn& f : fns) {
        std::vector<double> inputs;
        for (const auto& h : kHardDoubles)
            if (std::strcmp(h.function, f.name) == 0) inputs.push_back(BitsDouble(h.bits));
        // Fixed double inputs: subnormal and normal limits, the largest finite value, tiny
        // arguments, large arguments, the pi fractions and the neighbours of 1.
        for (double v : {0x1p-1074, 0x1p-1022, 1.0, 0x1.fffffffffffffp1023, 0x1p-27, 0x1.8p-28,
                         1e22, 6381956970095103.0 * 0x1p797, 0.785398163397448, 1.5707963267948966,
                         3.141592653589793, 1.0000000000000002, 0.9999999999999999})
            inputs.push_back(v);
        for (uint32_t i = 0; i < 100000 / kScale; ++i) {
            // The mask clears the sign bit and the lowest exponent bit, so the exponent field
            // never reaches all ones and every pattern is finite and nonnegative.
            const uint64_t bits = rng() & 0x7FEFFFFFFFFFFFFFull;
            // 53 random bits scaled to [0, 1).
            const double u = static_cast<double>(rng() >> 11) * 0x1p-53;
            // Odd i takes the random pattern; even i takes [0, 8) for log and [-8, 8) otherwise.
            inputs.push_back(i % 2 ? BitsDouble(bits) : (f.positive ? u * 8.0 : (u - 0.5) * 16.0));
        }
        size_t wrong = 0;
        for (double x : inputs) {
            // log gets the absolute value (0 stays, giving -inf); sin and cos negate inputs whose
            // lowest significand bit is set, so about half of the nonnegative random patterns
            // become negative.
            const double arg = f.positive ? std::fabs(x) : ((DoubleBits(x) & 1) ? -x : x);
            const double got = f.mine(arg);
            const double want = ref.Double(f.ref, arg);
            if (!Same(got, want) && wrong++ < 10)
                ADD_FAILURE() << f.name << "(" << std::hexfloat << arg << ") = " << got
                              << ", want " << want;
        }
        EXPECT_EQ(wrong, 0u) << f.name;
    }
}

}  // namespace
}  // namespace kivrel::test
