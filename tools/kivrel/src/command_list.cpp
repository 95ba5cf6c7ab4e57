// `kivrel list`: every operation with its parameters, by family.
#include <iostream>

#include "commands.h"

namespace kivrel::tool {

int List() {
    const Registry& reg = Operations();
    for (const std::string& family : reg.Families()) {
        std::cout << family << "\n";
        for (const OpInfo& op : reg.All()) {
            if (op.family != family) continue;
            std::string line = "  " + op.Signature();
            if (op.overload > 1) line += "   [" + op.Id() + "]";
            if (!op.alias.empty()) line += "   [warp --" + op.alias + "]";
            std::cout << line << "\n";
        }
    }
    return kExitOk;
}

}  // namespace kivrel::tool
