#include "commands.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "pictures.h"

namespace kivrel::tool {

namespace {

const char* kUsage =
    "usage: kivrel COMMAND ...\n"
    "  kivrel list                       every operation with its parameters, by family\n"
    "  kivrel help OP                    an operation's parameters and what they mean\n"
    "  kivrel run OP [IN] --PARAM VALUE ... [-o OUT]\n"
    "                                    runs one operation (IN: its main bitmap)\n"
    "  kivrel warp IN -o OUT [--quality nearest|bilinear] [--background source|black]\n"
    "               --STEP [NAME=VALUE ...] ...\n"
    "                                    renders IN through a chain of map transforms\n"
    "  kivrel gallery [-i IMAGE] [-o DIR] [--max-size N]\n"
    "                                    applies every operation, writes DIR/index.html\n"
    "Options of run: --seed N (random generator state), --jpeg-quality Q,\n"
    "  --save PARAM=FILE (also save another bitmap the operation writes),\n"
    "  --quality and --background as for warp (map transforms).\n"
    "Bitmap values: a PNG or JPEG file; a built-in picture (@picture, @mask, @selection,\n"
    "  @sprite, @gradient, @black, @white) at the size of the first file given;\n"
    "  copy:PARAM, blank:PARAM (same size and format, zero), same:PARAM (the same object).\n"
    "Numbers may be written in terms of the image size: $W, $H, $W/2, $H-10.\n";

std::string Pad(const std::string& s, size_t n) {
    return s.size() >= n ? s + " " : s + std::string(n - s.size(), ' ');
}

// Splits `--name value`, `--name=value` and `-o value` arguments; positional ones
// are collected separately.
struct ParsedArgs {
    std::map<std::string, std::string> params;
    std::map<std::string, std::string> options;  // tool options
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> saves;  // --save PARAM=FILE
};

ParsedArgs ParseArgs(const std::vector<std::string>& args, size_t from,
                     const std::vector<std::string>& toolOptions) {
    ParsedArgs out;
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "-i") {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a file name");
            if (out.options.count(a)) throw UsageError(a + " given twice");
            out.options[a] = args[++i];
            continue;
        }
        if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            std::string name = a.substr(2), value;
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else {
                if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
                value = args[++i];
            }
            if (name == "save") {
                const size_t at = value.find('=');
                if (at == std::string::npos || at == 0)
                    throw UsageError("--save takes PARAM=FILE, not '" + value + "'");
                out.saves.emplace_back(value.substr(0, at), value.substr(at + 1));
                continue;
            }
            bool isOption = false;
            for (const std::string& o : toolOptions) isOption = isOption || o == name;
            auto& target = isOption ? out.options : out.params;
            if (target.count(name)) throw UsageError("--" + name + " given twice");
            target[name] = value;
            continue;
        }
        if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9'))
            throw UsageError("unknown option " + a);
        out.positional.push_back(a);
    }
    return out;
}

std::string ColorText(int32_t argb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%08X", static_cast<unsigned>(argb));
    return buf;
}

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

void HelpOne(const OpInfo& op) {
    std::cout << op.Signature() << "   [" << op.family << (op.overload > 1 ? ", " + op.Id() : "")
              << "]\n";
    std::cout << "  " << op.summary << "\n";
    const auto visible = op.Visible();
    if (!visible.empty()) std::cout << "  Parameters:\n";
    size_t nameWidth = 8, typeWidth = 6;
    for (const ParamInfo* p : visible) {
        nameWidth = std::max(nameWidth, p->name.size() + 3);
        typeWidth = std::max(typeWidth, p->type.size() + 1);
    }
    bool hasLut = false, hasKernel = false, hasBitmap = false;
    for (const ParamInfo* p : visible) {
        std::string note;
        if (p->output)
            note = " (result)";
        else if (p->deflt.empty())
            note = " (required)";
        else
            note = " (default " + p->deflt + ")";
        std::cout << "    " << Pad("--" + p->name, nameWidth) << Pad(p->type, typeWidth)
                  << p->meaning << note << "\n";
        hasLut = hasLut || p->type == "LUT";
        hasKernel = hasKernel || p->type == "kernel";
        hasBitmap = hasBitmap || p->type == "Bitmap" || p->type == "picture";
    }
    if (op.mapTransform) {
        std::cout << "  A displacement-map transform: run it on a picture with\n"
                  << "    kivrel warp IN -o OUT --" << op.alias << " NAME=VALUE ...\n";
    } else if (!op.output.empty()) {
        std::cout << "  Writes " << op.output << ", saved to -o.\n";
    } else {
        std::cout << "  Writes no image; prints its " << op.resultName
                  << " and any results.\n";
    }
    if (op.fixed24)
        std::cout << "  Works on 3-byte pixels: 32-bit pictures are converted to 24-bit first.\n";
    if (hasBitmap)
        std::cout << "  Bitmap values: a file, @picture/@mask/@selection/@sprite/@gradient/"
                     "@black/@white, copy:PARAM, blank:PARAM or same:PARAM.\n";
    if (hasLut) std::cout << "  LUT values: " << LutSyntaxHelp() << ".\n";
    if (hasKernel) std::cout << "  Kernel values: " << KernelSyntaxHelp() << ".\n";
    // An example call from the gallery's arguments.
    std::string example;
    const std::vector<std::pair<std::string, std::string>> call =
        op.gallery.empty() ? std::vector<std::pair<std::string, std::string>>{}
                           : op.gallery.front();
    if (op.mapTransform) {
        example = "kivrel warp photo.png -o out.png --" + op.alias;
        for (const auto& [k, v] : call) example += " " + k + "=" + v;
    } else {
        example = "kivrel run " + op.Id();
        if (!op.input.empty()) example += " photo.png";
        for (const auto& [k, v] : call)
            if (k != op.input) example += " --" + k + " " + v;
        if (!op.output.empty()) example += " -o out.png";
    }
    std::cout << "  Example: " << example << "\n";
}

int Help(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::cout << kUsage;
        return kExitOk;
    }
    const Registry& reg = Operations();
    std::vector<const OpInfo*> ops = reg.Find(args[1]);
    if (ops.empty()) {
        if (const OpInfo* t = FindMapTransform(reg, args[1])) ops.push_back(t);
    }
    if (ops.empty()) throw UsageError("unknown operation '" + args[1] + "' (see: kivrel list)");
    for (size_t i = 0; i < ops.size(); ++i) {
        if (i) std::cout << "\n";
        HelpOne(*ops[i]);
    }
    return kExitOk;
}

bool ParseQuality(const std::map<std::string, std::string>& options) {
    auto it = options.find("quality");
    if (it == options.end() || it->second == "bilinear") return true;
    if (it->second == "nearest") return false;
    throw UsageError("--quality: '" + it->second + "' is neither nearest nor bilinear");
}

bool ParseBlack(const std::map<std::string, std::string>& options) {
    auto it = options.find("background");
    if (it == options.end() || it->second == "source") return false;
    if (it->second == "black") return true;
    throw UsageError("--background: '" + it->second + "' is neither source nor black");
}

int JpegQuality(const std::map<std::string, std::string>& options) {
    auto it = options.find("jpeg-quality");
    if (it == options.end()) return 92;
    return static_cast<int>(ParseInteger(it->second, "--jpeg-quality", 1, 100, ImageSize{}));
}

void ApplySeed(const std::map<std::string, std::string>& options) {
    auto it = options.find("seed");
    if (it != options.end())
        SeedRandom(static_cast<uint32_t>(
            ParseInteger(it->second, "--seed", 0, UINT32_MAX, ImageSize{})));
}

void CheckOutputName(const std::string& out) {
    if (!IsImageFileName(out))
        throw UsageError("-o '" + out + "': the file name must end in .png, .jpg or .jpeg");
}

void PrintResults(const OpInfo& op, const CallResult& r) {
    for (const std::string& line : ResultLines(op, r)) std::cout << line << "\n";
}

int Run(const std::vector<std::string>& args) {
    if (args.size() < 2) throw UsageError("run needs an operation (see: kivrel list)");
    const Registry& reg = Operations();
    const std::string name = args[1];
    ParsedArgs parsed =
        ParseArgs(args, 2, {"seed", "quality", "background", "jpeg-quality"});
    if (parsed.positional.size() > 1)
        throw UsageError("run takes one input file, not " +
                         std::to_string(parsed.positional.size()));
    const std::vector<const OpInfo*> named = reg.Find(name);
    if (named.empty()) {
        if (FindMapTransform(reg, name))
            throw UsageError("'" + name + "' is a warp step: use kivrel warp IN -o OUT --" + name);
        throw UsageError("unknown operation '" + name + "' (see: kivrel list)");
    }
    // A positional file is the main bitmap of the operation.
    if (!parsed.positional.empty() && !named.front()->mapTransform) {
        const std::string& input = named.front()->input;
        if (input.empty()) throw UsageError(name + " takes no bitmap");
        if (parsed.params.count(input))
            throw UsageError("the input is given twice (as a file and as --" + input + ")");
        parsed.params[input] = parsed.positional.front();
    }
    const OpInfo& op = ResolveOverload(reg, name, parsed.params);
    const auto out = parsed.options.find("-o");
    const int quality = JpegQuality(parsed.options);

    if (op.mapTransform) {
        if (parsed.positional.empty()) throw UsageError(name + " needs an input picture");
        if (out == parsed.options.end()) throw UsageError(name + " writes an image: give -o OUT");
        CheckOutputName(out->second);
        const bool bilinear = ParseQuality(parsed.options);
        const bool black = ParseBlack(parsed.options);
        Bitmap source = LoadImage(parsed.positional.front());
        std::vector<CallResult> results;
        Bitmap dst = RunWarp(source, {WarpStep{&op, parsed.params}}, bilinear, black, results);
        SaveImage(dst, out->second, quality);
        PrintResults(op, results.front());
        std::cout << "wrote " << out->second << "\n";
        return kExitOk;
    }
    if (op.output.empty() && out != parsed.options.end())
        throw UsageError(op.name + " writes no image; leave out -o");
    if (!op.output.empty() && out == parsed.options.end())
        throw UsageError(op.name + " writes an image: give -o OUT");
    if (out != parsed.options.end()) CheckOutputName(out->second);
    for (const auto& [param, file] : parsed.saves) {
        const ParamInfo* p = op.Find(param);
        if (!p || p->type != std::string("Bitmap"))
            throw UsageError("--save " + param + "=...: " + op.name + " has no bitmap " + param);
        CheckOutputName(file);
    }

    CallContext ctx(op, parsed.params);
    ProgressBar bar;
    ctx.SetProgress(&bar);
    ApplySeed(parsed.options);
    ctx.ResolveBitmaps();
    bar.Start(op.name);
    CallResult result;
    try {
        result = op.invoke(ctx);
    } catch (...) {
        bar.Clear();
        throw;
    }
    bar.Finish(FormatMilliseconds(result.milliseconds));
    // Every file is complete or absent: files written before a failing one are removed.
    std::vector<std::pair<std::string, std::string>> files = parsed.saves;
    if (!op.output.empty()) files.emplace_back(op.output, out->second);
    std::vector<std::string> written;
    try {
        for (const auto& [param, file] : files) {
            SaveImage(ctx.BitmapFor(param), file, quality);
            written.push_back(file);
        }
    } catch (...) {
        for (const std::string& f : written) std::remove(f.c_str());
        throw;
    }
    PrintResults(op, result);
    for (const std::string& f : written) std::cout << "wrote " << f << "\n";
    return kExitOk;
}

int Warp(const std::vector<std::string>& args) {
    const Registry& reg = Operations();
    std::string input, output;
    std::map<std::string, std::string> options;
    std::vector<WarpStep> steps;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o") {
            if (i + 1 >= args.size()) throw UsageError("-o needs a file name");
            output = args[++i];
        } else if (a == "--quality" || a == "--background" || a == "--jpeg-quality") {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            options[a.substr(2)] = args[++i];
        } else if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            const OpInfo* op = FindMapTransform(reg, a.substr(2));
            if (!op) throw UsageError("unknown warp step " + a + " (see: kivrel list)");
            WarpStep step{op, {}};
            while (i + 1 < args.size() && args[i + 1].find('=') != std::string::npos &&
                   args[i + 1][0] != '-') {
                const std::string kv = args[++i];
                const size_t eq = kv.find('=');
                const std::string k = kv.substr(0, eq);
                if (step.args.count(k)) throw UsageError(a + ": " + k + " given twice");
                step.args[k] = kv.substr(eq + 1);
            }
            steps.push_back(std::move(step));
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else if (input.empty()) {
            input = a;
        } else {
            throw UsageError("warp takes one input file; '" + a + "' is a second one");
        }
    }
    if (input.empty()) throw UsageError("warp needs an input picture");
    if (output.empty()) throw UsageError("warp needs -o OUT");
    CheckOutputName(output);
    if (steps.empty()) throw UsageError("warp needs at least one step, e.g. --lens Level=500");
    if (!reg.fillIdentity || !reg.renderMap)
        throw FileError("warps are not available in this build");
    // Check every step's parameters before any work is done.
    for (const WarpStep& s : steps) CallContext check(*s.op, s.args);
    const bool bilinear = ParseQuality(options);
    const bool black = ParseBlack(options);
    const int quality = JpegQuality(options);
    Bitmap source = LoadImage(input);
    std::vector<CallResult> results;
    Bitmap dst = RunWarp(source, steps, bilinear, black, results);
    SaveImage(dst, output, quality);
    std::cout << "wrote " << output << "\n";
    return kExitOk;
}

}  // namespace

const OpInfo* FindMapTransform(const Registry& r, const std::string& name) {
    for (const OpInfo& op : r.All())
        if (op.mapTransform && (op.alias == name || op.name == name)) return &op;
    return nullptr;
}

std::vector<std::string> ResultLines(const OpInfo& op, const CallResult& r) {
    std::vector<std::string> lines;
    std::string value = r.status;
    if (op.resultIsColor) {
        try {
            value = ColorText(static_cast<int32_t>(std::stol(r.status))) + " (" + r.status + ")";
        } catch (...) {
        }
    }
    lines.push_back(op.resultName + ": " + value);
    for (const auto& [k, v] : r.values) lines.push_back(k + ": " + v);
    return lines;
}

Bitmap RunWarp(Bitmap& source, const std::vector<WarpStep>& steps, bool bilinear,
               bool blackBackground, std::vector<CallResult>& results) {
    const Registry& reg = Operations();
    if (!reg.fillIdentity || !reg.renderMap)
        throw FileError("warps are not available in this build");
    Bitmap src = ConvertBitmap(source, PixelFormat::Format24bppRgb);
    WarpMap map;
    map.width = src.Width();
    map.height = src.Height();
    const size_t n = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    map.x.assign(n, 0.0f);
    map.y.assign(n, 0.0f);
    reg.fillIdentity(map);
    for (const WarpStep& s : steps) {
        CallContext ctx(*s.op, s.args);
        ctx.SetWarp(&map);
        results.push_back(s.op->invoke(ctx));
    }
    Bitmap dst = blackBackground ? Bitmap(src.Width(), src.Height(), PixelFormat::Format24bppRgb)
                                 : CopyBitmap(src);
    const CallResult rendered = reg.renderMap(src, dst, map, bilinear);
    results.push_back(rendered);
    if (rendered.status != "0")
        throw FileError("rendering the warp failed with status " + rendered.status);
    return dst;
}

int Main(const std::vector<std::string>& args) {
    try {
        if (args.empty()) {
            std::cerr << kUsage;
            return kExitUsage;
        }
        const std::string& cmd = args[0];
        if (cmd == "-h" || cmd == "--help") {
            std::cout << kUsage;
            return kExitOk;
        }
        if (cmd == "list") return List();
        if (cmd == "help") return Help(args);
        if (cmd == "run") return Run(args);
        if (cmd == "warp") return Warp(args);
        if (cmd == "gallery") return RunGallery(args);
        throw UsageError("unknown command '" + cmd + "' (list, help, run, warp, gallery)");
    } catch (const ToolError& e) {
        std::cout.flush();
        std::cerr << "kivrel: " << e.what() << "\n";
        return e.ExitStatus();
    } catch (const LockError& e) {
        std::cout.flush();
        std::cerr << "kivrel: the operation refused its bitmaps: " << e.what() << "\n";
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "kivrel: out of memory\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "kivrel: " << e.what() << "\n";
        return kExitFailure;
    }
}

}  // namespace kivrel::tool
