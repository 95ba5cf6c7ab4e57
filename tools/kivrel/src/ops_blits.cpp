#include "registry.h"

namespace kivrel::tool {

void RegisterBlits(Registry& r) { (void)r; }

}  // namespace kivrel::tool
