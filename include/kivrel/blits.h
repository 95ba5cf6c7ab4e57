#pragma once

#include <kivrel/bitmap.h>
#include <kivrel/common.h>

#include <cstdint>

namespace kivrel {

class BlitOperations {
public:
};

}  // namespace kivrel
