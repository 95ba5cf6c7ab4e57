#include "registry.h"

namespace kivrel::tool {

void RegisterSelect(Registry& r) { (void)r; }

}  // namespace kivrel::tool
