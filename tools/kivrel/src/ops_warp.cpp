// The warp hooks: filling the identity map and rendering a picture through a
// map, which `kivrel warp` runs around the chain of map transforms the table
// lists.
#include "registry.h"

namespace kivrel::tool {

void AttachWarpHooks(Registry& r) {
    r.fillIdentity = [](WarpMap& map) {
        Ops ops;
        ops.Matrix_FillDefualtTransform(map.x.data(), map.y.data(), map.width, map.height);
    };
    r.renderMap = [](Bitmap& src, Bitmap& dst, WarpMap& map, bool bilinear) {
        Ops ops;
        CallResult result;
        const auto start = std::chrono::steady_clock::now();
        result.result = ResultOf(ops.Matrix_RenderToOutputBMP(
            src, dst, map.x.data(), map.y.data(), map.width, map.height, bilinear ? 1 : 0));
        result.milliseconds = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
        return result;
    };
}

}  // namespace kivrel::tool
