// `kivrel list`: every operation with its parameters, by family.
#include <iostream>

#include "commands.h"

namespace kivrel::tool {

// Prints operations grouped under their families, in the registry's family order, skipping
// families that hold none of the given operations. Each line shows the signature, the Id for
// overloaded names and the warp option for aliased ones. List prints every registered operation
// when given no words, otherwise those the registry's search finds, and refuses a search with no
// match.
void PrintList(const std::vector<const OpInfo*>& ops) {
    const Registry& reg = Operations();
    for (const std::string& family : reg.Families()) {
        bool any = false;
        for (const OpInfo* op : ops) any = any || op->family == family;
        if (!any) continue;
        std::cout << family << "\n";
        for (const OpInfo* o : ops) {
            const OpInfo& op = *o;
            if (op.family != family) continue;
            std::string line = "  " + op.Signature();
            if (op.overload > 1) line += "   [" + op.Id() + "]";
            if (!op.alias.empty()) line += "   [warp --" + op.alias + "]";
            std::cout << line << "\n";
        }
    }
}

int List(const std::vector<std::string>& words) {
    const Registry& reg = Operations();
    if (words.empty()) {
        std::vector<const OpInfo*> all;
        for (const OpInfo& op : reg.All()) all.push_back(&op);
        PrintList(all);
        return kExitOk;
    }
    const std::vector<const OpInfo*> found = reg.Search(words);
    std::string text;
    // Joins the words with single spaces for the error message.
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    if (found.empty()) throw UsageError("no operation mentions '" + text + "' (see: kivrel list)");
    PrintList(found);
    return kExitOk;
}

}  // namespace kivrel::tool
