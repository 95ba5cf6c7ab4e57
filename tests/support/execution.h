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

#include "core/parallel.h"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/targets.h>
#endif

namespace kivrel::test {

inline const std::vector<int32_t>& ThreadCounts() {
    static const std::vector<int32_t> counts{1, 2, 3, 8};
    return counts;
}

// Calls f(threads) at every thread count, restoring the setting afterwards.
// Small test images are split as finely as the work allows (a band may be a
// single row), so they exercise the same band edges as large pictures.
template <class F>
void ForEachThreadCount(F&& f) {
    const int32_t saved = GetThreadCount();
    core::SetBandWorkCapForTests(1);
    for (int32_t n : ThreadCounts()) {
        SetThreadCount(n);
        f(n);
    }
    core::SetBandWorkCapForTests(INT64_MAX);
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
