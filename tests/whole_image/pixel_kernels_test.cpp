// The row kernels of the byte operations on every vector target against
// their plain versions: every operation, lengths that are no multiple of
// any lane count, rows starting off vector alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "whole_image/pixel_kernels.h"
#include "support/execution.h"

namespace kivrel {
namespace {

using whole_image::ByteOp;

TEST(PixelKernels, ByteOperationsMatchThePlainVersion) {
    std::mt19937 gen(7);
    test::ForEachSimdTarget([&](const std::string& target) {
        for (ByteOp op : {ByteOp::Xor, ByteOp::And, ByteOp::AddSat, ByteOp::SubSat})
            for (int32_t period : {3, 4})
            for (int32_t n : {0, 1, 3, 4, 15, 17, 47, 48, 49, 63, 64, 65, 129, 191, 193, 300}) {
                const uint32_t pattern = static_cast<uint32_t>(gen());
                std::vector<uint8_t> row(static_cast<size_t>(n) + 9);
                for (auto& b : row) b = static_cast<uint8_t>(gen());
                std::vector<uint8_t> want = row;
                // One byte in: the row starts off alignment; the bytes after n stay.
                whole_image::ByteOpRowReference(want.data() + 1, n, op, pattern, period);
                whole_image::ByteOpRow(row.data() + 1, n, op, pattern, period);
                EXPECT_EQ(row, want) << target << " op " << static_cast<int>(op) << " period "
                                     << period << " n " << n;
            }
    });
}

// Every colour in release builds (every 97th in debug builds) through the
// grey row kernel on every target, both pixel sizes, both forms, against the
// double sum; 2^20 colours at a time in rows of 1000 pixels and a short last
// row, so the ends of rows are covered too.
TEST(PixelKernels, GreyRowsMatchTheWeightedSum) {
#ifdef NDEBUG
    constexpr uint32_t kStep = 1;
#else
    constexpr uint32_t kStep = 97;
#endif
    constexpr uint32_t kChunk = 1u << 20;
    for (uint32_t first = 0; first < (1u << 24); first += kChunk)
    for (int32_t p : {3, 4}) {
        std::vector<uint8_t> src;
        for (uint32_t c = first; c < first + kChunk; c += kStep) {
            src.push_back(static_cast<uint8_t>(c));        // blue
            src.push_back(static_cast<uint8_t>(c >> 8));   // green
            src.push_back(static_cast<uint8_t>(c >> 16));  // red
            if (p == 4) src.push_back(static_cast<uint8_t>(c * 7));
        }
        const auto pixels = static_cast<int32_t>(src.size() / static_cast<size_t>(p));
        for (bool inverted : {false, true}) {
            std::vector<uint8_t> want = src;
            for (size_t i = 0; i < want.size(); i += static_cast<size_t>(p)) {
                const double sum = (static_cast<double>(want[i + 1]) * 0.813 +
                                    static_cast<double>(want[i]) * 0.176) +
                                   static_cast<double>(want[i + 2]) * 0.011;
                const auto v = static_cast<uint8_t>(inverted ? static_cast<int32_t>(255.0 - sum)
                                                             : static_cast<int32_t>(sum));
                want[i] = want[i + 1] = want[i + 2] = v;
            }
            test::ForEachSimdTarget([&](const std::string& target) {
                std::vector<uint8_t> got = src;
                for (int32_t start = 0; start < pixels; start += 1000)
                    whole_image::GreyRow(got.data() + static_cast<size_t>(start) * static_cast<size_t>(p),
                                   std::min(1000, pixels - start), p, inverted);
                size_t bad = 0;
                while (bad < got.size() && got[bad] == want[bad]) ++bad;
                EXPECT_EQ(bad, got.size()) << target << " pixel size " << p << " inverted "
                                           << inverted << " at byte " << bad << " of colours from "
                                           << first;
            });
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace kivrel
