#include "registry.h"

namespace kivrel::tool {

void RegisterWarp(Registry& r) { (void)r; }

}  // namespace kivrel::tool
