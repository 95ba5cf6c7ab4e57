// The row kernels of the byte operations on every vector target against
// their plain versions: every operation, lengths that are no multiple of
// any lane count, rows starting off vector alignment.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame/pixel_kernels.h"
#include "support/execution.h"

namespace kivrel {
namespace {

using frame::ByteOp;

TEST(PixelKernels, ByteOperationsMatchThePlainVersion) {
    std::mt19937 gen(7);
    test::ForEachSimdTarget([&](const std::string& target) {
        for (ByteOp op : {ByteOp::Xor, ByteOp::And, ByteOp::AddSat, ByteOp::SubSat})
            for (int32_t n : {0, 1, 3, 4, 15, 17, 63, 64, 65, 129, 300}) {
                const uint32_t pattern = static_cast<uint32_t>(gen());
                std::vector<uint8_t> row(static_cast<size_t>(n) + 9);
                for (auto& b : row) b = static_cast<uint8_t>(gen());
                std::vector<uint8_t> want = row;
                // One byte in: the row starts off alignment; the bytes after n stay.
                frame::ByteOpRowReference(want.data() + 1, n, op, pattern);
                frame::ByteOpRow(row.data() + 1, n, op, pattern);
                EXPECT_EQ(row, want) << target << " op " << static_cast<int>(op) << " n " << n;
            }
    });
}

}  // namespace
}  // namespace kivrel
