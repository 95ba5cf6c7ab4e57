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
//   #if HWY_ONCE
//   namespace kivrel::filter {
//   HWY_EXPORT(SumRow);
//   void SumRow(...) { KIVREL_DISPATCH(SumRow)(...); }
//   }
//   #endif
//
// and keeps its plain scalar version beside it as the reference the tests
// compare every target with. KIVREL_DISPATCH applies the KIVREL_SIMD cap
// before the first dispatch. Without Highway in the build, KIVREL_HAVE_HIGHWAY
// is undefined and the families call their scalar versions.
#pragma once

#include <cstdint>

namespace kivrel::core {

// Applies the KIVREL_SIMD cap once per process (cheap after the first call).
void EnsureSimdCap();

}  // namespace kivrel::core

#ifdef KIVREL_HAVE_HIGHWAY
#define KIVREL_DISPATCH(name) (::kivrel::core::EnsureSimdCap(), HWY_DYNAMIC_DISPATCH(name))
#endif
