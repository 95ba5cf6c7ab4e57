// The tool's commands: list, help, run, warp and gallery, one file each
// (command_*.cpp, gallery.cpp); commands.cpp dispatches to them.
#pragma once

#include <kivrel/bitmap.h>

#include <map>
#include <string>
#include <vector>

#include "registry.h"

namespace kivrel::tool {

// Runs the tool with the arguments after the program name; returns the exit status.
// Errors are reported on standard error as one line.
int Main(const std::vector<std::string>& args);

// The commands; `args` starts with the command's name.
// `kivrel list [WORD ...]`: every operation, or those whose name or
// description mentions every word.
int List(const std::vector<std::string>& words);
// The operations given, by family, one signature per line.
void PrintList(const std::vector<const OpInfo*>& ops);
int Help(const std::vector<std::string>& args);
int Run(const std::vector<std::string>& args);
int Warp(const std::vector<std::string>& args);
int RunGallery(const std::vector<std::string>& args);

// An operation's help: description, parameters, what it writes, an example.
void HelpOne(const OpInfo& op);

// One map transform of a warp chain with its arguments.
struct WarpStep {
    const OpInfo* op = nullptr;
    std::map<std::string, std::string> args;
};

// Renders `source` through the identity map rewritten by `steps` in order.
// The destination starts as a copy of the source (or black).
// `results` receives each step's result, then the renderer's.
// A 32-bit source keeps its alpha, moved by the same map. `progress` gets
// percentages; `raw` passes step values outside their ranges to the library.
Bitmap RunWarp(Bitmap& source, const std::vector<WarpStep>& steps, bool bilinear,
               bool blackBackground, std::vector<CallResult>& results,
               const FuncProgress& progress = {}, bool raw = true);

// A call's return value and output parameters, named: the return value first,
// under the name the table gives it.
std::vector<std::pair<std::string, ResultValue>> ResultValues(const OpInfo& op,
                                                              const CallResult& r);
// The same as lines "name: value"; the return value says what it is when the
// table calls it a count, a byte or a colour ("cells: 25 (count)").
std::vector<std::string> ResultLines(const OpInfo& op, const CallResult& r);

// Finds a warp step by its chain alias or operation name.
const OpInfo* FindMapTransform(const Registry& r, const std::string& name);

}  // namespace kivrel::tool
