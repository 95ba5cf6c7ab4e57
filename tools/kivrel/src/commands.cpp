// The tool's entry point: picks the command, prints the version, and turns every
// failure into one line on standard error (and a JSON object with --json).
#include "commands.h"

#include <kivrel/threads.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

#include "arguments.h"
#include "json.h"
#include "usage.h"

namespace kivrel::tool {

namespace {

// Prints the version, vector target, thread count and codec versions, always with exit status ok.
int Version() {
    std::cout << "kivrel " << KIVREL_VERSION_STRING << "\n"
              << "vector target: " << SimdTarget() << "\n"
              << "threads: " << GetThreadCount() << "\n"
              << "codecs: " << CodecVersions() << "\n";
    return kExitOk;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
    // `--json` is found anywhere, even before the command, so errors from every command are also
    // reported as JSON.
    const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
    auto fail = [&](int status, const std::string& message) {
        // Standard output is flushed first, so output already printed comes before the error line
        // when both streams share a terminal.
        std::cout.flush();
        std::cerr << "kivrel: " << message << "\n";
        // The JSON error object goes to standard output, beside the plain line on standard error.
        if (json)
            std::cout << "{\"status\":\"error\",\"exit\":" << status
                      << ",\"message\":" << Json(message) << "}\n";
        return status;
    };
    try {
        InstallInterruptCleanup();
        // Operations use every core unless the environment or --threads says otherwise.
        if (!std::getenv("KIVREL_THREADS")) SetThreadCount(0);
        if (args.empty()) {
            std::cerr << kUsage;
            return kExitUsage;
        }
        const std::string& cmd = args[0];
        if (cmd == "-h" || cmd == "--help") {
            std::cout << kUsage;
            return kExitOk;
        }
        if (cmd == "--version" || cmd == "-V" || cmd == "version") return Version();
        // Help is found anywhere after the command. Only list and gallery act on it here; help,
        // run and warp read their own arguments.
        const bool help = std::find(args.begin() + 1, args.end(), "--help") != args.end() ||
                          std::find(args.begin() + 1, args.end(), "-h") != args.end();
        if (cmd == "list")
            return help ? (std::cout << kListUsage, kExitOk)
                        : List(std::vector<std::string>(args.begin() + 1, args.end()));
        if (cmd == "help") return Help(args);
        if (cmd == "run") return Run(args);
        if (cmd == "warp") return Warp(args);
        if (cmd == "gallery") {
            // The comma operator prints the usage and then returns kExitOk.
            if (help) return std::cout << kGalleryUsage, kExitOk;
            std::vector<std::string> rest;
            // `--threads N` is applied here and removed from the arguments. args[0] stays in
            // `rest`, since RunGallery starts reading at index 1. A trailing `--threads` with no
            // value is passed on and rejected there as an unknown argument.
            for (size_t i = 0; i < args.size(); ++i) {
                if (args[i] == "--threads" && i + 1 < args.size()) {
                    ApplyThreads({{"threads", args[i + 1]}});
                    ++i;
                    continue;
                }
                rest.push_back(args[i]);
            }
            return RunGallery(rest);
        }
        throw UsageError("unknown command '" + cmd + "'" +
                         [&] {
                             const std::string h = Suggestion(cmd, kCommands);
                             return h.empty() ? " (list, help, run, warp, gallery)" : h;
                         }());
    } catch (const ToolError& e) {
        return fail(e.ExitStatus(), e.what());
    } catch (const LockError& e) {
        return fail(kExitFailure, std::string("the operation refused its bitmaps: ") + e.what());
    } catch (const std::bad_alloc&) {
        return fail(kExitFailure, "out of memory");
    } catch (const std::exception& e) {
        return fail(kExitFailure, e.what());
    }
}

}  // namespace kivrel::tool
