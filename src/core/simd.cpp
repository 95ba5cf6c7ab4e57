// The KIVREL_SIMD cap and the name of the target in use.
#include "core/simd.h"

#include <kivrel/threads.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/targets.h>
// Built for one target only (HWY_COMPILE_ONLY_STATIC, as for WebAssembly,
// which has no run-time choice of instruction set): no choice, no cap.
#if HWY_TARGETS == HWY_STATIC_TARGET
#define KIVREL_ONE_TARGET 1
#endif
#endif

namespace kivrel::core {

#ifdef KIVREL_HAVE_HIGHWAY
namespace {

struct NamedTarget {
    const char* name;
    int64_t target;
};

// The names KIVREL_SIMD takes and SimdTarget gives, best target first.
constexpr NamedTarget kTargets[] = {
#if HWY_ARCH_X86
    {"avx3_dl", HWY_AVX3_DL}, {"avx512", HWY_AVX3}, {"avx2", HWY_AVX2}, {"sse4", HWY_SSE4}, {"ssse3", HWY_SSSE3},
#endif
#if HWY_ARCH_ARM
    {"sve2", HWY_SVE2}, {"sve", HWY_SVE}, {"neon", HWY_NEON},
#endif
#if HWY_ARCH_WASM
    {"wasm", HWY_WASM},
#endif
    {"scalar", HWY_SCALAR},
};

}  // namespace
#endif

void EnsureSimdCap() {
#if defined(KIVREL_HAVE_HIGHWAY) && !defined(KIVREL_ONE_TARGET)
    static std::once_flag once;
    std::call_once(once, [] {
        const char* env = std::getenv("KIVREL_SIMD");
        if (env == nullptr || *env == '\0') return;
        std::string name(env);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const NamedTarget& t : kTargets) {
            // Better targets have lower bits: rule out every bit below this one.
            if (name == t.name) hwy::DisableTargets(t.target - 1);
        }
    });
#endif
}

void EnsureSimdTarget() {
    EnsureSimdCap();
#if defined(KIVREL_HAVE_HIGHWAY) && !defined(KIVREL_ONE_TARGET)
    hwy::ChosenTarget& chosen = hwy::GetChosenTarget();
    if (!chosen.IsInitialized()) chosen.Update(hwy::SupportedTargets());
#endif
}

}  // namespace kivrel::core

namespace kivrel {

const char* SimdTarget() {
#if defined(KIVREL_ONE_TARGET)
    if (HWY_STATIC_TARGET >= HWY_EMU128) return "scalar";
    for (const core::NamedTarget& t : core::kTargets)
        if (t.target == HWY_STATIC_TARGET) return t.name;
    return hwy::TargetName(HWY_STATIC_TARGET);
#elif defined(KIVREL_HAVE_HIGHWAY)
    core::EnsureSimdCap();
    const int64_t supported = hwy::SupportedTargets();
    // Without a test mock, SupportedTargets() detects the CPU again and sets
    // the dispatch choice to every target it has, past the cap: choose again
    // from the capped set, as the first dispatch does.
    hwy::GetChosenTarget().Update(supported);
    const int64_t usable = supported & HWY_TARGETS;
    const int64_t best = usable & -usable;  // lowest bit: the best target
    if (best >= HWY_EMU128) return "scalar";
    for (const core::NamedTarget& t : core::kTargets)
        if (t.target == best) return t.name;
    return hwy::TargetName(best);
#else
    return "scalar";
#endif
}

}  // namespace kivrel
