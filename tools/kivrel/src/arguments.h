// The command line of run and warp: parameters, tool options and flags split
// apart, and the options shared by both commands read into one structure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kivrel::tool {

// Options without a value, and the tool options run and warp take.
extern const std::vector<std::string> kFlags;
extern const std::vector<std::string> kRunOptions;

bool IsFlag(const std::string& name);

// Whether an argument can be a value rather than the next option: "-" (standard
// input), a negative number or a size expression.
bool LooksLikeValue(const std::string& a);

// Splits `--name value`, `--name=value`, flags and `-o value` / `-d value`;
// positional arguments are collected separately.
struct ParsedArgs {
    std::map<std::string, std::string> params;
    std::map<std::string, std::string> options;  // tool options and flags
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> saves;  // --save PARAM=FILE
};

ParsedArgs ParseArgs(const std::vector<std::string>& args, size_t from,
                     const std::vector<std::string>& toolOptions);

// Options shared by run and warp.
struct ToolOptions {
    std::string out, outDir, format;
    int quality = 92;
    bool autorotate = true, lenient = false, raw = false, json = false;
    bool haveSeed = false;
    uint32_t seed = 0;
    bool bilinear = true, black = false;
};

// The text of option `k`, or "" when it is not given.
std::string OptionText(const std::map<std::string, std::string>& o, const std::string& k);
// Sets the library's thread count from --threads, when given.
void ApplyThreads(const std::map<std::string, std::string>& options);
// Reads and checks the shared options (and applies --threads).
ToolOptions ReadOptions(const std::map<std::string, std::string>& o);
// Throws a usage error when the output's name or --format gives no format.
void CheckOutputName(const std::string& out, const std::string& format);

}  // namespace kivrel::tool
