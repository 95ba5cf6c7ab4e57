#include "registry.h"

namespace kivrel::tool {

void RegisterColor(Registry& r) { (void)r; }

}  // namespace kivrel::tool
