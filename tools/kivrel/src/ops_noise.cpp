#include "registry.h"

namespace kivrel::tool {

void RegisterNoise(Registry& r) { (void)r; }

}  // namespace kivrel::tool
