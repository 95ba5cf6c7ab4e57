// Every operation of the operation table, registered with its binding to the
// C++ function (op_table.inc, written by tools/kivrel/generate.py).
#include "pictures.h"
#include "registry.h"

namespace kivrel::tool {

#include "op_table.inc"

}  // namespace kivrel::tool
