// The command line of run and warp: splitting arguments and reading options.
#include "arguments.h"

#include <kivrel/threads.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

#include "image_io.h"
#include "values.h"

namespace kivrel::tool {

// Splits a command line into tool options and flags, operation parameters, positional files and
// --save pairs, then reads the shared options into a ToolOptions. ParseArgs decides where each
// --name goes by checking kFlags and the caller's option list; every other name becomes a
// parameter. ReadOptions takes the options map that ParseArgs built. It calls ApplyThreads last,
// so the library's thread count changes only after every other option has passed its checks.
const std::vector<std::string> kFlags = {"no-autorotate", "lenient", "raw", "json", "help"};
const std::vector<std::string> kRunOptions = {"seed",   "quality", "background", "jpeg-quality",
                                              "format", "threads"};

bool IsFlag(const std::string& name) {
    return std::find(kFlags.begin(), kFlags.end(), name) != kFlags.end();
}

// A dash-led argument counts as a value only when its second character is a digit, '.' or '$':
// "-3" and "-.5" do, "-o" and "--seed" do not. A lone "-", and anything not starting with a dash,
// always does.
bool LooksLikeValue(const std::string& a) {
    if (a.empty() || a[0] != '-' || a == "-") return true;
    return a.size() > 1 && (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.' ||
                            a[1] == '$');
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, size_t from,
                     const std::vector<std::string>& toolOptions) {
    ParsedArgs out;
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        // -o, -i and -d keep their dash in the key, so they never clash with a --name option; each
        // takes exactly the next argument and may appear once.
        if (a == "-o" || a == "-i" || a == "-d") {
            if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                throw UsageError(a + " needs a " + (a == "-d" ? "directory" : "file name"));
            if (out.options.count(a)) throw UsageError(a + " given twice");
            out.options[a] = args[++i];
            continue;
        }
        if (a == "-h") {
            out.options.emplace("help", "1");  // only ever "1"
            continue;
        }
        if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            std::string name = a.substr(2), value;
            // Only the first '=' splits, so --a=b=c gives name a and value "b=c", and --name=
            // gives an empty value.
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (IsFlag(name)) {
                value = "1";
            } else {
                // A value-taking name consumes the next argument, which must pass LooksLikeValue:
                // "--radius -2" works, "--radius --json" is refused.
                if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                    throw UsageError("--" + name + " needs a value" +
                                     (i + 1 < args.size() ? ", not the option " + args[i + 1]
                                                          : ""));
                value = args[++i];
            }
            // --save is never stored as an option or parameter; each one adds a pair, and repeats
            // are not rejected here. PARAM must be non-empty, so "=out.png" is refused, while
            // "mask=" gives an empty file name.
            if (name == "save") {
                const size_t at = value.find('=');
                if (at == std::string::npos || at == 0)
                    throw UsageError("--save takes PARAM=FILE, not '" + value + "'");
                out.saves.emplace_back(value.substr(0, at), value.substr(at + 1));
                continue;
            }
            // Whether a name is a tool option depends only on kFlags and the caller's list; any
            // other name, known to the operation or not, becomes a parameter.
            const bool isOption =
                IsFlag(name) ||
                std::find(toolOptions.begin(), toolOptions.end(), name) != toolOptions.end();
            auto& target = isOption ? out.options : out.params;
            if (target.count(name)) throw UsageError("--" + name + " given twice");
            target[name] = value;
            continue;
        }
        // A lone "--" and unknown short options such as "-x" are refused here, while negative
        // numbers fall through to positional.
        if (a.size() > 1 && a[0] == '-' && !LooksLikeValue(a))
            throw UsageError("unknown option " + a);
        out.positional.push_back(a);
    }
    return out;
}


// An option given with an empty value, such as --format=, reads the same as one not given.
std::string OptionText(const std::map<std::string, std::string>& o, const std::string& k) {
    auto it = o.find(k);
    return it == o.end() ? "" : it->second;
}

void ApplyThreads(const std::map<std::string, std::string>& options) {
    auto it = options.find("threads");
    if (it == options.end()) return;
    // The range 0..4096 is checked first, then the cap: with 8 hardware threads, --threads 64
    // prints the note and sets 8, while 0 passes through unchanged.
    auto n = static_cast<int32_t>(
        ParseInteger(it->second, "--threads", 0, 4096, ImageSize{}, "0..4096, 0 = all cores"));
    // More threads than the hardware has would only be refused further down.
    const auto hardware = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    // hardware_concurrency may report 0 when it cannot tell; the max keeps the cap at least 1.
    if (n > hardware) {
        std::fprintf(stderr, "kivrel: note: --threads %d is more than the %d hardware threads; using %d\n",
                     n, hardware, hardware);
        n = hardware;
    }
    SetThreadCount(n);
}

ToolOptions ReadOptions(const std::map<std::string, std::string>& o) {
    ToolOptions t;
    t.out = OptionText(o, "-o");
    t.outDir = OptionText(o, "-d");
    // The --format text is passed to OutputFormat with no file name, and what it returns is kept.
    if (o.count("format")) t.format = OutputFormat("", o.at("format"));
    if (o.count("jpeg-quality"))
        t.quality = static_cast<int>(
            ParseInteger(o.at("jpeg-quality"), "--jpeg-quality", 1, 100, ImageSize{}));
    t.autorotate = !o.count("no-autorotate");
    t.lenient = o.count("lenient") != 0;
    t.raw = o.count("raw") != 0;
    t.json = o.count("json") != 0;
    // haveSeed tells an explicit --seed 0 apart from no seed, since seed defaults to 0.
    if (o.count("seed")) {
        t.haveSeed = true;
        t.seed = static_cast<uint32_t>(
            ParseInteger(o.at("seed"), "--seed", 0, UINT32_MAX, ImageSize{}));
    }
    // Names match exactly and case by case; an absent or empty option keeps the defaults, bilinear
    // and source.
    const std::string q = OptionText(o, "quality");
    if (q == "nearest")
        t.bilinear = false;
    else if (!q.empty() && q != "bilinear")
        throw UsageError("--quality: '" + q + "' is neither nearest nor bilinear");
    const std::string b = OptionText(o, "background");
    if (b == "black")
        t.black = true;
    else if (!b.empty() && b != "source")
        throw UsageError("--background: '" + b + "' is neither source nor black");
    // This runs last, so a usage error above leaves the library's thread count untouched.
    ApplyThreads(o);
    return t;
}

void CheckOutputName(const std::string& out, const std::string& format) {
    OutputFormat(out, format);  // throws a usage error naming the accepted forms
}

}  // namespace kivrel::tool
