// Writes src/core/math_tables.h: the constants of the elementary functions,
// each rounded from MPFR values of 1600 bits (as a double, or as a pair
// hi + lo with hi the rounded value and lo the rounded rest).
// Build: g++ -std=c++20 make_tables.cpp -lmpfr -lgmp; run with the header
// as standard output.
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Splits v into hi, which is v rounded to the nearest double, and lo, which is the 1600-bit
// remainder v - hi rounded again, so hi + lo carries roughly twice a double's precision; the
// remainder is freed before returning, and v itself is left unchanged.
void Pair(mpfr_srcptr v) {
    mpfr_t rest;
    mpfr_init2(rest, 1600);
    const double hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, hi, MPFR_RNDN);
    std::printf("{%a, %a}", hi, mpfr_get_d(rest, MPFR_RNDN));
    mpfr_clear(rest);
}

// Pairs of f(i / div) for i in [0, n), two per line.
void Table(const char* comment, const char* decl, int n, long div,
           int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
    // Each entry is built entirely at 1600 bits: i is divided by div and f is applied in place, so
    // for kExp2Frac (n = 64, div = 64) entry 1 is 2^(1/64) before Pair rounds it.
    std::printf("%s\n%s = {\n", comment, decl);
    mpfr_t v;
    mpfr_init2(v, 1600);
    for (int i = 0; i < n; ++i) {
        mpfr_set_si(v, i, MPFR_RNDN);
        mpfr_div_si(v, v, div, MPFR_RNDN);
        f(v, v, MPFR_RNDN);
        // Entries go two to a line: an even i opens a line with indentation, and an odd i or the
        // last entry ends it.
        std::printf(i % 2 == 0 ? "    " : " ");
        Pair(v);
        std::printf(i % 2 == 1 || i == n - 1 ? ",\n" : ",");
    }
    std::printf("};\n\n");
    mpfr_clear(v);
}

}  // namespace

int main() {
    mpfr_t v, t;
    // mpfr_inits2 takes a null-terminated list; both v and t get 1600 bits.
    mpfr_inits2(1600, v, t, static_cast<mpfr_ptr>(nullptr));
    std::printf(
        "// Constant tables for the elementary functions (values rounded from a\n"
        "// multiple-precision evaluation; tests/math_check/make_tables.cpp writes\n"
        "// this file).\n#pragma once\n\n#include <cstdint>\n\n"
        "namespace kivrel::core::tables {\n\nstruct DoubleDouble {\n    double hi, lo;\n};\n\n");

    std::printf("// Bits of 2/pi after the binary point, 64 per word, most significant first.\n"
                "inline constexpr uint64_t kTwoOverPi[24] = {\n");
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_ui_div(v, 2, v, MPFR_RNDN);
    // Each word takes two 32-bit steps. Multiplying the fraction by 2^32 exposes the next 32 bits
    // as its integer part, floor takes them, and the subtraction leaves the remaining fraction.
    // All three operations are exact, and the 24 words use 1536 of the 1600 bits.
    for (int i = 0; i < 24; ++i) {
        mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
        mpfr_floor(t, v);
        mpfr_sub(v, v, t, MPFR_RNDN);
        const uint64_t high = mpfr_get_ui(t, MPFR_RNDN);
        mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
        mpfr_floor(t, v);
        mpfr_sub(v, v, t, MPFR_RNDN);
        const uint64_t w = (high << 32) | mpfr_get_ui(t, MPFR_RNDN);
        std::printf("%s0x%016llxull,%s", i % 3 == 0 ? "    " : "",
                    static_cast<unsigned long long>(w), i % 3 == 2 ? "\n" : " ");
    }
    std::printf("};\n\n");

    Table("// 2^(j/64), j = 0..63.", "inline constexpr DoubleDouble kExp2Frac[64]", 64, 64,
          mpfr_exp2);

    std::printf(
        "// For each of 128 slices of the mantissa m in [1, 2): a short reciprocal c\n"
        "// of the slice centre (of half the centre in the upper half, where m/2 is\n"
        "// used; exactly 1 for the slices next to 1) and -log(c).\n"
        "struct LogEntry {\n    double c;\n    DoubleDouble minusLog;\n};\n"
        "inline constexpr LogEntry kLog[128] = {\n");
    for (int i = 0; i < 128; ++i) {
        // For i = 64 the centre 1.50390625 is halved to 0.751953125. Its reciprocal, about
        // 1.32987, times 512 rounds to 681, giving c = 681/512. So c always has at most nine
        // fraction bits.
        double centre = 1.0 + (i + 0.5) / 128.0;
        if (i >= 64) centre /= 2;
        const double c = (i == 0 || i == 127)
                             ? 1.0
                             : std::ldexp(std::nearbyint(std::ldexp(1.0 / centre, 9)), -9);
        // c is exact as a double, so mpfr_set_d loses nothing and -log(c) is rounded only by Pair.
        mpfr_set_d(v, c, MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        mpfr_neg(v, v, MPFR_RNDN);
        std::printf("    {%a, ", c);
        Pair(v);
        std::printf("},\n");
    }
    std::printf("};\n\n");

    Table("// atan(i/64), i = 0..64.", "inline constexpr DoubleDouble kAtan[65]", 65, 64, mpfr_atan);

    std::printf("// sin(i/64) and cos(i/64), i = 0..51.\n"
                "struct SinCosEntry {\n    DoubleDouble s, c;\n};\n"
                "inline constexpr SinCosEntry kSinCos[52] = {\n");
    for (int i = 0; i <= 51; ++i) {
        mpfr_set_si(v, i, MPFR_RNDN);
        mpfr_div_ui(v, v, 64, MPFR_RNDN);
        std::printf("    {");
        mpfr_sin(t, v, MPFR_RNDN);
        Pair(t);
        std::printf(", ");
        mpfr_cos(t, v, MPFR_RNDN);
        Pair(t);
        std::printf("},\n");
    }
    std::printf("};\n\n");

    std::printf("// 1/n!, n = 0..30.\ninline constexpr DoubleDouble kInvFact[31] = {\n");
    mpfr_set_ui(v, 1, MPFR_RNDN);
    // v accumulates the factorial: after dividing by 1, 2 and 3 in turn it holds 1/6, with each
    // division rounded at 1600 bits.
    for (int n = 0; n <= 30; ++n) {
        if (n > 0) mpfr_div_ui(v, v, n, MPFR_RNDN);
        std::printf("    ");
        Pair(v);
        std::printf(", // 1/%d!\n", n);
    }
    std::printf("};\n\n");

    std::printf("// 1/n, n = 1..40 (entry n-1).\ninline constexpr DoubleDouble kInv[40] = {\n");
    for (int n = 1; n <= 40; ++n) {
        mpfr_set_ui(v, 1, MPFR_RNDN);
        mpfr_div_ui(v, v, n, MPFR_RNDN);
        std::printf("    ");
        Pair(v);
        std::printf(", // 1/%d\n", n);
    }
    std::printf("};\n\n}  // namespace kivrel::core::tables\n");
    mpfr_clears(v, t, static_cast<mpfr_ptr>(nullptr));
    return 0;
}
