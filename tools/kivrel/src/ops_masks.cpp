#include "registry.h"

namespace kivrel::tool {

void RegisterMasks(Registry& r) { (void)r; }

}  // namespace kivrel::tool
