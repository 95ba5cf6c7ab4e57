// The usage texts of the tool and of each command, printed by --help and on
// usage errors.
#pragma once

#include <string>
#include <vector>

namespace kivrel::tool {

extern const char* const kUsage;         // the tool's commands
extern const char* const kFileOptions;   // files and options shared by run and warp
extern const char* const kRunUsage;
extern const char* const kWarpUsage;
extern const char* const kListUsage;
extern const char* const kHelpUsage;
extern const char* const kGalleryUsage;
// The command names, for suggestions.
extern const std::vector<std::string> kCommands;

}  // namespace kivrel::tool
