// Runtime choice of the vector target for the row kernels.
//
// A kernel family lives in one source file compiled once per target with
// Highway's foreach_target.h:
//
//   #undef HWY_TARGET_INCLUDE
//   #define HWY_TARGET_INCLUDE "filter/run_sums.cpp"
//   #include <hwy/foreach_target.h>
//   #include <hwy/highway.h>
//   HWY_BEFORE_NAMESPACE();
//   namespace kivrel::filter::HWY_NAMESPACE { void SumRow(...) { ... } }
//   HWY_AFTER_NAMESPACE();
//   #if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
//   namespace kivrel::filter {
//   namespace reference { void SumRow(...) { plain loop } }
//   KIVREL_EXPORT(SumRow);
//   void SumRow(...) { KIVREL_BEST(SumRow)(...); }
//   }
//   #endif
//
// The plain scalar version of each kernel lives in the family's `reference`
// namespace: it is what the tests compare every target with, and what
// KIVREL_BEST(name) names when Highway is not in the build
// (KIVREL_HAVE_HIGHWAY undefined), so one wrapper serves both builds.
// KIVREL_BEST applies the KIVREL_SIMD cap and settles the target before it
// names the function: a call may take the pointer once and use it for every
// row. KIVREL_DISPATCH is the older spelling of the same choice (Highway
// builds only).
#pragma once

#include <cstdint>

namespace kivrel::core {

// Applies the KIVREL_SIMD cap once per process (cheap after the first call).
void EnsureSimdCap();
// The cap, then the target choice made if it is not made yet, so that
// dispatch tables give the chosen target's function itself.
void EnsureSimdTarget();

}  // namespace kivrel::core

#ifdef KIVREL_HAVE_HIGHWAY
#define KIVREL_DISPATCH(name) (::kivrel::core::EnsureSimdCap(), HWY_DYNAMIC_DISPATCH(name))
#define KIVREL_EXPORT(name) HWY_EXPORT(name)
#define KIVREL_BEST(name) (::kivrel::core::EnsureSimdTarget(), HWY_DYNAMIC_DISPATCH(name))
#else
#define KIVREL_EXPORT(name) static_assert(true, "")
#define KIVREL_BEST(name) reference::name
#endif
