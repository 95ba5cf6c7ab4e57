#pragma once

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class MaskOperations {
public:
};

}  // namespace kivrel
