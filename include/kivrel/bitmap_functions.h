// The operations classes. ClassBitmapFunctions1 carries every image
// operation of the library as a public member function; it holds no state,
// so any instance serves and results never depend on earlier calls. Each
// family of operations is declared in its own header and brought in here.
#pragma once

#include <kivrel/export.h>

#include <kivrel/blits.h>
#include <kivrel/color.h>
#include <kivrel/compose.h>
#include <kivrel/filter.h>
#include <kivrel/masks.h>
#include <kivrel/noise.h>
#include <kivrel/select.h>
#include <kivrel/warp.h>
#include <kivrel/whole_image.h>

#include <cstdint>

namespace kivrel {

class KIVREL_API ClassBitmapFunctions1 : public WholeImageOperations,
                              public CompositingOperations,
                              public BlitOperations,
                              public ColorOperations,
                              public SelectionOperations,
                              public MaskOperations,
                              public FilterOperations,
                              public NoiseOperations,
                              public WarpOperations {
public:
    ClassBitmapFunctions1() = default;
    using WholeImageOperations::sum;
};

// A second stateless class offering only the integer sum.
class KIVREL_API ClassTarrowFunctions1 {
public:
    ClassTarrowFunctions1() = default;
    // a + b with 32-bit wrap-around.
    int32_t sum(int32_t a, int32_t b);
};

}  // namespace kivrel
