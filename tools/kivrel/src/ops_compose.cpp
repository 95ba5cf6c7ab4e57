#include "registry.h"

namespace kivrel::tool {

void RegisterCompose(Registry& r) { (void)r; }

}  // namespace kivrel::tool
