// Runs a check under every way the library can execute: each thread count
// worth telling apart (odd band splits included) and each vector target this
// machine supports. A check compares the bytes a fast path gives with the
// straightforward version's; running it under every setting is what shows
// the setting does not change them. Every setting changed here is put back
// by a guard, also when a check fails or throws.
#pragma once

#include <kivrel/threads.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/parallel.h"
#include "frame/frame.h"
#include "support/images.h"

#ifdef KIVREL_HAVE_HIGHWAY
#include <hwy/targets.h>
#endif

namespace kivrel::test {

inline const std::vector<int32_t>& ThreadCounts() {
    static const std::vector<int32_t> counts{1, 2, 3, 8};
    return counts;
}

// Guards that put a setting back when they go out of scope, a failed
// ASSERT or an exception included.
class ThreadCountGuard {
public:
    ThreadCountGuard() : saved_(GetThreadCount()) {}
    ~ThreadCountGuard() { SetThreadCount(saved_); }
    ThreadCountGuard(const ThreadCountGuard&) = delete;
    ThreadCountGuard& operator=(const ThreadCountGuard&) = delete;

private:
    int32_t saved_;
};

// Splits small images as finely as the work allows (a band may be a single
// row) while it lives, so they exercise the same band edges as large pictures.
class FineBandsGuard {
public:
    FineBandsGuard() { core::SetBandWorkCapForTests(1); }
    ~FineBandsGuard() { core::SetBandWorkCapForTests(INT64_MAX); }
    FineBandsGuard(const FineBandsGuard&) = delete;
    FineBandsGuard& operator=(const FineBandsGuard&) = delete;
};

// Gives the normal choice of vector target back.
class SimdTargetGuard {
public:
    SimdTargetGuard() = default;
    ~SimdTargetGuard() {
#ifdef KIVREL_HAVE_HIGHWAY
        hwy::SetSupportedTargetsForTest(0);
#endif
    }
    SimdTargetGuard(const SimdTargetGuard&) = delete;
    SimdTargetGuard& operator=(const SimdTargetGuard&) = delete;
};

// Calls f(threads) at every thread count, with fine bands, restoring the
// settings afterwards.
template <class F>
void ForEachThreadCount(F&& f) {
    ThreadCountGuard threads;
    FineBandsGuard bands;
    for (int32_t n : ThreadCounts()) {
        SetThreadCount(n);
        f(n);
    }
}

// Calls f(name) once per vector target this machine supports (once, with
// "scalar", without Highway), restoring the normal choice afterwards.
template <class F>
void ForEachSimdTarget(F&& f) {
#ifdef KIVREL_HAVE_HIGHWAY
    SimdTargetGuard guard;
    for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        f(std::string(hwy::TargetName(target)));
    }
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

// The fast path equals the reference: runs `call` on fresh copies of the
// images at one thread, then under every execution (each vector target, each
// thread count), and expects the same result (anything comparable: a status,
// a point, a rectangle), the same bytes of every image and the same state of
// the calling thread's generator each time. `what` names the case in failures.
template <class Call>
void ExpectSameInEveryExecution(const std::vector<TestImage*>& images, Call&& call,
                                const std::string& what) {
    std::vector<std::vector<uint8_t>> initial;
    for (TestImage* img : images) initial.push_back(img->bytes);
    auto restore = [&] {
        for (size_t i = 0; i < images.size(); ++i) images[i]->bytes = initial[i];
        frame::SetRandomState(12345u);
    };
    std::vector<std::vector<uint8_t>> expected;
    ThreadCountGuard saved;
    SetThreadCount(1);
    restore();
    const auto expectedReturn = call();
    const uint32_t expectedState = frame::RandomState();
    for (TestImage* img : images) expected.push_back(img->bytes);
    ForEachExecution([&](const std::string& target, int32_t threads) {
        restore();
        EXPECT_EQ(call(), expectedReturn) << what << " " << target << " x" << threads;
        EXPECT_EQ(frame::RandomState(), expectedState) << what << " " << target << " x" << threads;
        for (size_t i = 0; i < images.size(); ++i)
            ASSERT_EQ(images[i]->bytes, expected[i])
                << what << " image " << i << " " << target << " x" << threads;
    });
}

}  // namespace kivrel::test
