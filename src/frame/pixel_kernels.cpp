#include "frame/pixel_kernels.h"

#ifdef KIVREL_HAVE_HIGHWAY
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "frame/pixel_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/simd.h"
#endif

#if !defined(KIVREL_HAVE_HIGHWAY) || HWY_ONCE
namespace kivrel::frame {
namespace {

inline uint8_t ApplyByte(uint8_t v, uint8_t k, ByteOp op) {
    switch (op) {
        case ByteOp::Xor: return static_cast<uint8_t>(v ^ k);
        case ByteOp::And: return static_cast<uint8_t>(v & k);
        case ByteOp::AddSat: return static_cast<uint8_t>(v + k > 255 ? 255 : v + k);
        case ByteOp::SubSat: return static_cast<uint8_t>(v < k ? 0 : v - k);
    }
    return v;
}

}  // namespace

void ByteOpRowReference(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern) {
    for (int32_t i = 0; i < n; ++i)
        row[i] = ApplyByte(row[i], static_cast<uint8_t>(pattern >> (8 * (i & 3))), op);
}

}  // namespace kivrel::frame
#endif

#ifdef KIVREL_HAVE_HIGHWAY
HWY_BEFORE_NAMESPACE();
namespace kivrel::frame::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class Op>
void ByteOpLoop(uint8_t* HWY_RESTRICT row, int32_t n, uint32_t pattern, Op op) {
    int32_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<uint8_t> d8;
    const hn::Repartition<uint32_t, decltype(d8)> d32;
    // Vectors hold a multiple of 4 bytes, so each starts at a pattern start.
    const auto k = hn::BitCast(d8, hn::Set(d32, pattern));
    const auto lanes = static_cast<int32_t>(hn::Lanes(d8));
    for (; i + lanes <= n; i += lanes) hn::StoreU(op(hn::LoadU(d8, row + i), k), d8, row + i);
#endif
    // The rest (i is a multiple of 4), byte by byte.
    for (; i < n; ++i) {
        const auto kb = static_cast<uint8_t>(pattern >> (8 * (i & 3)));
        const hn::CappedTag<uint8_t, 1> d1;
        hn::StoreU(op(hn::LoadU(d1, row + i), hn::Set(d1, kb)), d1, row + i);
    }
}

void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern) {
    switch (op) {
        case ByteOp::Xor:
            ByteOpLoop(row, n, pattern, [](auto v, auto k) { return hn::Xor(v, k); });
            return;
        case ByteOp::And:
            ByteOpLoop(row, n, pattern, [](auto v, auto k) { return hn::And(v, k); });
            return;
        case ByteOp::AddSat:
            ByteOpLoop(row, n, pattern, [](auto v, auto k) { return hn::SaturatedAdd(v, k); });
            return;
        case ByteOp::SubSat:
            ByteOpLoop(row, n, pattern, [](auto v, auto k) { return hn::SaturatedSub(v, k); });
            return;
    }
}

}  // namespace kivrel::frame::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kivrel::frame {
HWY_EXPORT(ByteOpRow);
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern) {
    KIVREL_DISPATCH(ByteOpRow)(row, n, op, pattern);
}
}  // namespace kivrel::frame
#endif

#else
namespace kivrel::frame {
void ByteOpRow(uint8_t* row, int32_t n, ByteOp op, uint32_t pattern) {
    ByteOpRowReference(row, n, op, pattern);
}
}  // namespace kivrel::frame
#endif
