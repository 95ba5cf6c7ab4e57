#include "registry.h"

namespace kivrel::tool {

void RegisterFilter(Registry& r) { (void)r; }

}  // namespace kivrel::tool
