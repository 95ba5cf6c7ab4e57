// The long check of the library's elementary functions against MPFR:
//  - SinF, CosF, ExpF and LogF on all 2^32 single-precision inputs;
//  - Atan2F on random pairs (all bit patterns, and pairs of ordinary sizes);
//  - Sin, Cos and Log (double) on random arguments of every size, arguments
//    near multiples of pi/2 and near 1, with the largest error in ulps;
//  - their array forms (vector lanes) on the same arguments: the scalar
//    functions' bits and within an ulp.
// The inputs that needed the accurate path are written to a file (the hard
// cases the quick test suite re-checks).
//
// Usage: kivrel_check_math [--mpfr-only] [threads] [random count] [hard-case file]
// (KIVREL_CHECK_ONLY=sinf,log,... checks only the functions named.)
// A build with KIVREL_MATH_ACCURATE_ONLY checks the accurate paths alone
// (then every 61st single-precision input is enough).
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/math.h"
#include "core/math_rows.h"
#include "support/float_bits.h"
#include "support/mpfr_reference.h"

namespace kivrel::core {
extern thread_local long g_accurateCalls;
}

namespace {

using kivrel::test::MpfrReference;
namespace core = kivrel::core;

using kivrel::test::BitsDouble;
using kivrel::test::BitsFloat;
using kivrel::test::DoubleBits;
using kivrel::test::FloatBits;
using kivrel::test::Same;

#ifdef KIVREL_MATH_ACCURATE_ONLY
constexpr uint64_t kStride = 61;
#else
constexpr uint64_t kStride = 1;
#endif

struct Tally {
    std::atomic<uint64_t> checked{0}, wrong{0};
    std::mutex lock;
    std::vector<std::string> examples;
    std::vector<std::string> hard;

    void Wrong(const std::string& line) {
        ++wrong;
        std::lock_guard<std::mutex> g(lock);
        if (examples.size() < 20) examples.push_back(line);
    }
    void Hard(const std::string& line) {
        std::lock_guard<std::mutex> g(lock);
        hard.push_back(line);
    }
};

template <typename Body>
void Parallel(int threads, uint64_t chunks, Body body) {
    std::atomic<uint64_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            MpfrReference ref;
            for (uint64_t c; (c = next++) < chunks;) body(ref, c, t);
            mpfr_free_cache();
        });
    for (auto& th : pool) th.join();
}

std::string Hex(float f) {
    char b[64];
    std::snprintf(b, sizeof b, "0x%08x", FloatBits(f));
    return b;
}
std::string Hex(double d) {
    char b[64];
    std::snprintf(b, sizeof b, "0x%016llxull", static_cast<unsigned long long>(DoubleBits(d)));
    return b;
}

int Report(const char* name, Tally& t, FILE* hardFile) {
    std::printf("%-8s checked %llu, wrong %llu, accurate path %zu\n", name,
                static_cast<unsigned long long>(t.checked.load()),
                static_cast<unsigned long long>(t.wrong.load()), t.hard.size());
    for (auto& e : t.examples) std::printf("    %s\n", e.c_str());
    if (hardFile)
        for (auto& h : t.hard) std::fprintf(hardFile, "%s %s\n", name, h.c_str());
    std::fflush(stdout);
    return t.wrong != 0;
}

// MPFR takes about a microsecond per call, too long for all 2^32 inputs on
// a few cores. Unless --mpfr-only is given, the C library's double-precision
// function screens each input first: its result is within a few double ulps
// (2^-50 relative is allowed here), and when every value that close rounds
// to the same float, that float is the correctly rounded result. Inputs the
// screen cannot settle, and every disagreement, go to MPFR.
bool g_mpfrOnly = false;

bool Screen(double (*screen)(double), float x, float* out) {
    if (screen == nullptr) return false;
    const double y = screen(x);
    if (!(y != 0.0 && std::fabs(y) < 1e300)) return false;
    const double e = std::fabs(y) * 0x1p-50;
    const float a = static_cast<float>(y - e);
    const float b = static_cast<float>(y + e);
    if (!Same(a, b)) return false;
    *out = a;
    return true;
}

// All single-precision inputs of a unary function (odd or even ones check
// the negative half by symmetry).
int CheckUnary(const char* name, float (*mine)(float), MpfrReference::Unary f,
               double (*screen)(double), int symmetry, int threads, FILE* hardFile) {
    if (g_mpfrOnly) screen = nullptr;
    Tally t;
    const uint64_t chunkBits = 20;
    const uint64_t total = symmetry != 0 ? (uint64_t{1} << 31) : (uint64_t{1} << 32);
    Parallel(threads, total >> chunkBits, [&](MpfrReference& ref, uint64_t c, int) {
        uint64_t n = 0;
        for (uint64_t i = c << chunkBits; i < (c + 1) << chunkBits; ++i) {
            if (i % kStride != 0) continue;
            const float x = BitsFloat(static_cast<uint32_t>(i));
            const long before = core::g_accurateCalls;
            const float got = mine(x);
            if (core::g_accurateCalls != before) t.Hard(Hex(x));
            float want;
            if (!Screen(screen, x, &want) || !Same(got, want)) want = ref.Float(f, x);
            if (!Same(got, want))
                t.Wrong(std::string(name) + "(" + Hex(x) + ") = " + Hex(got) + ", want " + Hex(want));
            if (symmetry != 0) {
                const float m = mine(-x);
                const float w = symmetry > 0 ? got : -got;
                if (!Same(m, w))
                    t.Wrong(std::string(name) + "(-" + Hex(x) + ") = " + Hex(m) + ", not symmetric");
            }
            ++n;
        }
        t.checked += symmetry != 0 ? 2 * n : n;
    });
    return Report(name, t, hardFile);
}

int CheckAtan2(uint64_t count, int threads, FILE* hardFile) {
    Tally t;
    const uint64_t chunk = 1 << 16;
    Parallel(threads, (count + chunk - 1) / chunk, [&](MpfrReference& ref, uint64_t c, int) {
        std::mt19937_64 rng(0xA7A2 + c);
        for (uint64_t k = 0; k < chunk; ++k) {
            float y, x;
            if (k % 2 == 0) {  // any bit patterns
                y = BitsFloat(static_cast<uint32_t>(rng()));
                x = BitsFloat(static_cast<uint32_t>(rng()));
            } else {  // sizes a map has: differences of coordinates
                y = static_cast<float>(static_cast<int32_t>(rng() % 20001) - 10000) /
                    static_cast<float>(1 + rng() % 64);
                x = static_cast<float>(static_cast<int32_t>(rng() % 20001) - 10000) /
                    static_cast<float>(1 + rng() % 64);
            }
            const long before = core::g_accurateCalls;
            const float got = core::Atan2F(y, x);
            if (core::g_accurateCalls != before) t.Hard(Hex(y) + " " + Hex(x));
            const float want = ref.Atan2Float(y, x);
            if (!Same(got, want))
                t.Wrong("atan2(" + Hex(y) + ", " + Hex(x) + ") = " + Hex(got) + ", want " + Hex(want));
        }
        t.checked += chunk;
    });
    return Report("atan2f", t, hardFile);
}

// A random double argument: k = 0 any size, 1 ordinary sizes, 2 near a
// multiple of pi/2 (sine and cosine) or near 1 (logarithm).
double RandomDouble(std::mt19937_64& rng, int kind, bool forLog) {
    switch (kind) {
        case 0: {
            uint64_t b = rng() & 0x7FEFFFFFFFFFFFFFull;  // finite
            if (!forLog && (rng() & 1)) b |= 0x8000000000000000ull;
            return BitsDouble(b);
        }
        case 1: {
            const double u = static_cast<double>(rng() >> 11) * 0x1p-53;
            return forLog ? u * 4000.0 : (u - 0.5) * 100.0;
        }
        default: {
            const double u = (static_cast<double>(rng() >> 11) * 0x1p-53 - 0.5) * 0x1p-20;
            if (forLog) return 1.0 + u;
            const double k = static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000);
            return k * 1.5707963267948966 + u;
        }
    }
}

int CheckDouble(const char* name, double (*mine)(double), MpfrReference::Unary f, bool forLog,
                uint64_t count, int threads, FILE* hardFile) {
    Tally t;
    std::vector<double> worst(static_cast<size_t>(threads), 0.0);
    std::atomic<uint64_t> notRounded{0};
    std::atomic<int> hardCount{0};
    const uint64_t chunk = 1 << 16;
    Parallel(threads, (count + chunk - 1) / chunk, [&](MpfrReference& ref, uint64_t c, int th) {
        std::mt19937_64 rng(0xD0B1E + c);
        uint64_t nr = 0;
        for (uint64_t k = 0; k < chunk; ++k) {
            const double x = RandomDouble(rng, static_cast<int>(k % 3), forLog);
            const long before = core::g_accurateCalls;
            const double got = mine(x);
            if (core::g_accurateCalls != before && hardCount++ < 2000) t.Hard(Hex(x));
            const double err = ref.DoubleUlpError(f, x, got);
            if (err > worst[static_cast<size_t>(th)]) worst[static_cast<size_t>(th)] = err;
            if (!(err < 1.0)) {
                char b[128];
                std::snprintf(b, sizeof b, "%s(%a) = %a, error %g ulp", name, x, got, err);
                t.Wrong(b);
            }
            if (!Same(got, ref.Double(f, x))) ++nr;
        }
        notRounded += nr;
        t.checked += chunk;
    });
    double w = 0.0;
    for (double v : worst) w = v > w ? v : w;
    std::printf("%-8s largest error %.6f ulp, not correctly rounded %llu\n", name, w,
                static_cast<unsigned long long>(notRounded.load()));
    return Report(name, t, hardFile);
}

// The array forms (vector lanes on this machine's target, or the one
// KIVREL_SIMD names) of the double sine, cosine and logarithm on the same
// random arguments: each element must equal the scalar function's bits and
// be within an ulp of MPFR's value.
int CheckRows(uint64_t count, int threads, FILE* hardFile) {
    Tally t;
    const uint64_t chunk = 1 << 16;
    Parallel(threads, (count + chunk - 1) / chunk, [&](MpfrReference& ref, uint64_t c, int) {
        for (const bool forLog : {false, true}) {
            std::mt19937_64 rng(0xD0B1E + c);
            std::vector<double> x(chunk), a(chunk), b(chunk);
            for (uint64_t k = 0; k < chunk; ++k)
                x[k] = RandomDouble(rng, static_cast<int>(k % 3), forLog);
            if (forLog)
                core::LogRow(x.data(), a.data(), chunk);
            else
                core::SinCosRow(x.data(), a.data(), b.data(), chunk);
            for (uint64_t k = 0; k < chunk; ++k) {
                const char* name = forLog ? "logrow" : "sinrow";
                double want = forLog ? core::Log(x[k]) : core::Sin(x[k]);
                bool bad = !Same(a[k], want) ||
                           !(ref.DoubleUlpError(forLog ? mpfr_log : mpfr_sin, x[k], a[k]) < 1.0);
                if (!forLog && !bad) {
                    name = "cosrow";
                    want = core::Cos(x[k]);
                    bad = !Same(b[k], want) || !(ref.DoubleUlpError(mpfr_cos, x[k], b[k]) < 1.0);
                }
                if (bad) {
                    char msg[160];
                    std::snprintf(msg, sizeof msg, "%s(%a): row %a %a, scalar %a", name, x[k], a[k],
                                  b[k], want);
                    t.Wrong(msg);
                }
            }
            t.checked += chunk;
        }
    });
    return Report("rows", t, hardFile);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--mpfr-only") == 0) {
        g_mpfrOnly = true;
        first = 2;
    }
    const int threads = argc > first ? std::atoi(argv[first]) : 4;
    const uint64_t count =
        argc > first + 1 ? std::strtoull(argv[first + 1], nullptr, 10) : (uint64_t{1} << 27);
    FILE* hard = argc > first + 2 ? std::fopen(argv[first + 2], "w") : nullptr;
    // KIVREL_CHECK_ONLY=sinf,atan2f,... limits the check to those functions.
    const char* only = std::getenv("KIVREL_CHECK_ONLY");
    auto wanted = [only](const char* name) {
        if (only == nullptr) return true;
        const std::string list = std::string(",") + only + ",";
        return list.find(std::string(",") + name + ",") != std::string::npos;
    };
    int bad = 0;
    if (wanted("sinf")) bad += CheckUnary("sinf", core::SinF, mpfr_sin, ::sin, -1, threads, hard);
    if (wanted("cosf")) bad += CheckUnary("cosf", core::CosF, mpfr_cos, ::cos, 1, threads, hard);
    if (wanted("expf")) bad += CheckUnary("expf", core::ExpF, mpfr_exp, ::exp, 0, threads, hard);
    if (wanted("logf")) bad += CheckUnary("logf", core::LogF, mpfr_log, ::log, 0, threads, hard);
    if (wanted("atan2f")) bad += CheckAtan2(count, threads, hard);
    if (wanted("sin")) bad += CheckDouble("sin", core::Sin, mpfr_sin, false, count, threads, hard);
    if (wanted("cos")) bad += CheckDouble("cos", core::Cos, mpfr_cos, false, count, threads, hard);
    if (wanted("log")) bad += CheckDouble("log", core::Log, mpfr_log, true, count, threads, hard);
    if (wanted("rows")) bad += CheckRows(count, threads, hard);
    if (hard) std::fclose(hard);
    std::printf(bad ? "FAILED\n" : "all correct\n");
    return bad ? 1 : 0;
}
