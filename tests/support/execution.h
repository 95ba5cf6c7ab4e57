// Runs a check under every way the library can execute: each thread count
// worth telling apart (odd band splits included) and each vector target this
// machine supports. A check compares the bytes a fast path gives with the
// straightforward version's; running it under every setting is what shows
// the setting does not change them.
#pragma once

#include <kivrel/threads.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/targets.h>
#endif

namespace kivrel::test {

inline const std::vector<int32_t>& ThreadCounts() {
    static const std::vector<int32_t> counts{1, 2, 3, 8};
    return counts;
}

// Calls f(threads) at every thread count, restoring the setting afterwards.
template <class F>
void ForEachThreadCount(F&& f) {
    const int32_t saved = GetThreadCount();
    for (int32_t n : ThreadCounts()) {
        SetThreadCount(n);
        f(n);
    }
    SetThreadCount(saved);
}

// Calls f(name) once per vector target this machine supports (once, with
// "scalar", without Highway), restoring the normal choice afterwards.
template <class F>
void ForEachSimdTarget(F&& f) {
#ifdef KIVREL_HAVE_HIGHWAY
    for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        f(std::string(hwy::TargetName(target)));
    }
    hwy::SetSupportedTargetsForTest(0);
#else
    f(std::string("scalar"));
#endif
}

// Every thread count under every target.
template <class F>
void ForEachExecution(F&& f) {
    ForEachSimdTarget([&](const std::string& target) {
        ForEachThreadCount([&](int32_t threads) { f(target, threads); });
    });
}

}  // namespace kivrel::test
