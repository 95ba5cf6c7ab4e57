#include "commands.h"

#include <kivrel/threads.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <new>
#include <set>
#include <sstream>
#include <thread>

#include "pictures.h"

namespace kivrel::tool {

namespace {

const char* kUsage =
    "usage: kivrel COMMAND ...\n"
    "  kivrel list                       every operation with its parameters, by family\n"
    "  kivrel help OP|COMMAND            an operation's parameters, or a command's options\n"
    "  kivrel run OP [IN] --PARAM VALUE ... [-o OUT]\n"
    "  kivrel run OP --PARAM VALUE ... -d OUTDIR IN1 IN2 ...\n"
    "                                    runs one operation (IN: its main bitmap)\n"
    "  kivrel warp IN -o OUT [--quality nearest|bilinear] [--background source|black]\n"
    "               --STEP [NAME=VALUE ...] ...\n"
    "                                    renders IN through a chain of map transforms\n"
    "  kivrel gallery [-i IMAGE] [-o DIR] [--max-size N]\n"
    "                                    applies every operation, writes DIR/index.html\n"
    "  kivrel --version                  versions of the library, its vector target and codecs\n"
    "Every command takes --help. `kivrel help run` and `kivrel help warp` list the options.\n";

const char* kFileOptions =
    "Files: PNG, JPEG, TIFF and WebP are read (by content) and written (by the output's\n"
    "  extension, or --format png|jpeg|tiff|webp); '-' is standard input or output.\n"
    "  The EXIF orientation is applied on reading (--no-autorotate keeps the pixels as\n"
    "  stored); the ICC profile and EXIF block go into the output (orientation 1), alpha is\n"
    "  kept, and a grey picture whose result is grey is written grey. 16-bit files are\n"
    "  reduced to 8 bits with a notice. Damaged or truncated files are refused; --lenient\n"
    "  keeps what the decoder recovers.\n"
    "Options: -o OUT; -d OUTDIR with several inputs (files run in parallel, one progress\n"
    "  bar, failures summed up, exit 1 if any failed); --format F; --jpeg-quality Q (1..100,\n"
    "  also WebP; 100 makes WebP lossless); --seed N (random generator, per file);\n"
    "  --threads N (threads per operation, 0 = all cores, the default); --json (the result\n"
    "  as one JSON object on standard output); --raw (values outside the documented ranges\n"
    "  go to the library as it takes them); --no-autorotate; --lenient.\n";

const char* kRunUsage =
    "usage: kivrel run OP [IN] --PARAM VALUE ... [-o OUT] [options]\n"
    "       kivrel run OP --PARAM VALUE ... -d OUTDIR IN1 IN2 ... [options]\n"
    "  Runs one operation; IN is its main bitmap, parameters are --NAME VALUE with the\n"
    "  names `kivrel help OP` shows (defaults where left out). Values are checked against\n"
    "  the ranges the help gives. --save PARAM=FILE also saves another bitmap the operation\n"
    "  writes; map transforms take --quality and --background as warp does.\n"
    "Bitmap values: a picture file; a built-in picture (@picture, @mask, @selection,\n"
    "  @sprite, @gradient, @black, @white) at the size of the first file given;\n"
    "  copy:PARAM, blank:PARAM (same size and format, zero), same:PARAM (the same object).\n"
    "Numbers may be written in terms of the image size: $W, $H, $W/2, $H-10.\n";

const char* kWarpUsage =
    "usage: kivrel warp IN -o OUT --STEP [NAME=VALUE ...] ... [options]\n"
    "       kivrel warp -d OUTDIR IN1 IN2 ... --STEP [NAME=VALUE ...] ... [options]\n"
    "  Fills the identity map, rewrites it by each step in order and renders IN through it.\n"
    "  --quality nearest|bilinear (default bilinear), --background source|black (what\n"
    "  pixels without a source show; default source). Alpha is moved by the same map.\n"
    "  Steps: identity, swirl, swirl-wave, shear, wave, perspective, lens, pinch,\n"
    "  cylinder-x, cylinder-y, polar, random, offset, prototype (kivrel help STEP).\n"
    "  Example: kivrel warp photo.jpg -o out.jpg --lens Level=500 --swirl EffectAngle=90\n";

const char* kListUsage = "usage: kivrel list\n  Prints every operation with its parameters, by family.\n";
const char* kHelpUsage = "usage: kivrel help OP|STEP|COMMAND\n  Explains an operation's parameters, a warp step, or a command's options.\n";
const char* kGalleryUsage =
    "usage: kivrel gallery [-i IMAGE] [-o DIR] [--max-size N] [--threads N]\n"
    "  Applies every operation to IMAGE (or a drawn test picture) and writes DIR/index.html\n"
    "  (default DIR: gallery) with thumbnails, parameters and run times.\n";

const std::vector<std::string> kCommands = {"list", "help", "run", "warp", "gallery"};

std::string Pad(const std::string& s, size_t n) {
    return s.size() >= n ? s + " " : s + std::string(n - s.size(), ' ');
}

// ---- arguments -------------------------------------------------------------------------------

const std::vector<std::string> kFlags = {"no-autorotate", "lenient", "raw", "json", "help"};
const std::vector<std::string> kRunOptions = {"seed",   "quality", "background", "jpeg-quality",
                                              "format", "threads"};

bool IsFlag(const std::string& name) {
    return std::find(kFlags.begin(), kFlags.end(), name) != kFlags.end();
}

// Whether an argument can be a value rather than the next option: "-" (standard
// input), a negative number or a size expression.
bool LooksLikeValue(const std::string& a) {
    if (a.empty() || a[0] != '-' || a == "-") return true;
    return a.size() > 1 && (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.' ||
                            a[1] == '$');
}

// Splits `--name value`, `--name=value`, flags and `-o value` / `-d value`;
// positional arguments are collected separately.
struct ParsedArgs {
    std::map<std::string, std::string> params;
    std::map<std::string, std::string> options;  // tool options and flags
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> saves;  // --save PARAM=FILE
};

ParsedArgs ParseArgs(const std::vector<std::string>& args, size_t from,
                     const std::vector<std::string>& toolOptions) {
    ParsedArgs out;
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "-i" || a == "-d") {
            if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                throw UsageError(a + " needs a " + (a == "-d" ? "directory" : "file name"));
            if (out.options.count(a)) throw UsageError(a + " given twice");
            out.options[a] = args[++i];
            continue;
        }
        if (a == "-h") {
            out.options["help"] = "1";
            continue;
        }
        if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            std::string name = a.substr(2), value;
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (IsFlag(name)) {
                value = "1";
            } else {
                if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                    throw UsageError("--" + name + " needs a value" +
                                     (i + 1 < args.size() ? ", not the option " + args[i + 1]
                                                          : ""));
                value = args[++i];
            }
            if (name == "save") {
                const size_t at = value.find('=');
                if (at == std::string::npos || at == 0)
                    throw UsageError("--save takes PARAM=FILE, not '" + value + "'");
                out.saves.emplace_back(value.substr(0, at), value.substr(at + 1));
                continue;
            }
            const bool isOption =
                IsFlag(name) ||
                std::find(toolOptions.begin(), toolOptions.end(), name) != toolOptions.end();
            auto& target = isOption ? out.options : out.params;
            if (target.count(name)) throw UsageError("--" + name + " given twice");
            target[name] = value;
            continue;
        }
        if (a.size() > 1 && a[0] == '-' && !LooksLikeValue(a))
            throw UsageError("unknown option " + a);
        out.positional.push_back(a);
    }
    return out;
}

// Options shared by run and warp.
struct ToolOptions {
    std::string out, outDir, format;
    int quality = 92;
    bool autorotate = true, lenient = false, raw = false, json = false;
    bool haveSeed = false;
    uint32_t seed = 0;
    bool bilinear = true, black = false;
};

std::string OptionText(const std::map<std::string, std::string>& o, const std::string& k) {
    auto it = o.find(k);
    return it == o.end() ? "" : it->second;
}

void ApplyThreads(const std::map<std::string, std::string>& options) {
    auto it = options.find("threads");
    if (it == options.end()) return;
    auto n = static_cast<int32_t>(
        ParseInteger(it->second, "--threads", 0, 4096, ImageSize{}, "0..4096, 0 = all cores"));
    // More threads than the hardware has would only be refused further down.
    const auto hardware = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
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
    if (o.count("format")) t.format = OutputFormat("", o.at("format"));
    if (o.count("jpeg-quality"))
        t.quality = static_cast<int>(
            ParseInteger(o.at("jpeg-quality"), "--jpeg-quality", 1, 100, ImageSize{}));
    t.autorotate = !o.count("no-autorotate");
    t.lenient = o.count("lenient") != 0;
    t.raw = o.count("raw") != 0;
    t.json = o.count("json") != 0;
    if (o.count("seed")) {
        t.haveSeed = true;
        t.seed = static_cast<uint32_t>(
            ParseInteger(o.at("seed"), "--seed", 0, UINT32_MAX, ImageSize{}));
    }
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
    ApplyThreads(o);
    return t;
}

void CheckOutputName(const std::string& out, const std::string& format) {
    OutputFormat(out, format);  // throws a usage error naming the accepted forms
}

// ---- JSON ------------------------------------------------------------------------------------

std::string Json(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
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
    // The header comment, a paragraph per line, wrapped to the terminal's usual width.
    std::istringstream paragraphs(op.summary);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line = " ";
        for (std::string word; words >> word;) {
            if (line.size() + 1 + word.size() > 96 && line.size() > 2) {
                std::cout << line << "\n";
                line = paragraph.rfind("- ", 0) == 0 ? "   " : " ";
            }
            line += " " + word;
        }
        std::cout << line << "\n";
    }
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
        const std::string range = p->RangeText();
        if (!range.empty() && !p->output) note += " [valid: " + range + "]";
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

// ---- one file --------------------------------------------------------------------------------

// What `run` or `warp` does to each input.
struct Job {
    const OpInfo* op = nullptr;                  // run: the operation
    std::map<std::string, std::string> params;   // run: its arguments, without the input
    std::vector<std::pair<std::string, std::string>> saves;
    std::vector<WarpStep> steps;                 // warp (or a map transform run alone)
    bool warp = false;
};

struct FileReport {
    std::string input, output;
    bool ok = false;
    int exit = kExitOk;
    std::string error;
    std::vector<std::pair<std::string, std::string>> values;  // result name, value
    std::vector<std::string> written;
    double loadMs = 0, processMs = 0, saveMs = 0;
};

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

std::string Base(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One notice line: above the progress bar, or on standard error.
void Note(const std::string& line, ProgressBar* bar, std::mutex* lock) {
    if (bar) {
        bar->Note(line);
        return;
    }
    std::unique_lock<std::mutex> guard;
    if (lock) guard = std::unique_lock<std::mutex>(*lock);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Notices about how a file was read, one line each.
void FileNotes(const std::string& file, const ImageMeta& m, ProgressBar* bar,
               std::mutex* lock) {
    const std::string name = file == "-" ? "standard input" : "'" + file + "'";
    if (m.reduced) Note("kivrel: note: " + name + " has 16 bits per channel; reduced to 8", bar, lock);
    if (m.partial)
        Note("kivrel: note: " + name + " is damaged; kept what could be decoded", bar, lock);
}

// Adds the input's alpha back to a result of 3-byte pixels, or opaque alpha where
// the input had alpha and nothing was kept.
Bitmap& KeepAlpha(Bitmap& result, const ImageMeta* meta, const std::vector<uint8_t>* alpha,
                  std::deque<Bitmap>& keep) {
    if (!meta || !meta->alpha || result.GetPixelFormat() != PixelFormat::Format24bppRgb)
        return result;
    keep.push_back(WithAlpha(result, alpha ? *alpha : std::vector<uint8_t>{}));
    return keep.back();
}

FileReport RunFile(const Job& job, const ToolOptions& opt, const std::string& input,
                   const std::string& output, ProgressBar* bar, std::mutex* noteLock) {
    FileReport rep;
    rep.input = input;
    rep.output = output;
    LoadOptions lo;
    lo.autorotate = opt.autorotate;
    lo.lenient = opt.lenient;
    if (bar) lo.progress = [bar](int32_t p) { bar->Update(p); };
    SaveOptions so;
    so.quality = opt.quality;
    so.format = opt.format;
    if (bar) so.progress = [bar](int32_t p) { bar->Update(p); };
    so.notice = [bar, noteLock](const std::string& line) { Note(line, bar, noteLock); };
    if (opt.haveSeed) SeedRandom(opt.seed);
    std::deque<Bitmap> keep;
    std::vector<std::string>& written = rep.written;
    try {
        if (job.warp) {
            if (bar) bar->Start("loading " + Base(input));
            auto t = std::chrono::steady_clock::now();
            Picture pic = ReadPicture(input, lo);
            rep.loadMs = Since(t);
            FileNotes(input, pic.meta, bar, noteLock);
            // Steps are checked against the picture before any work.
            for (const WarpStep& s : job.steps) {
                CallContext check(*s.op, s.args);
                check.SetRaw(opt.raw);
            }
            if (bar) bar->Start("warp");
            t = std::chrono::steady_clock::now();
            std::vector<CallResult> results;
            Bitmap dst = RunWarp(pic.bitmap, job.steps, opt.bilinear, opt.black, results,
                                 bar ? bar->Callback() : FuncProgress{}, opt.raw);
            rep.processMs = Since(t);
            if (job.op && !results.empty())
                for (const std::string& line : ResultLines(*job.op, results.front())) {
                    const size_t colon = line.find(": ");
                    rep.values.emplace_back(line.substr(0, colon), line.substr(colon + 2));
                }
            if (bar) bar->Finish(FormatMilliseconds(rep.processMs));
            if (bar && output != "-") bar->Start("saving " + Base(output));
            t = std::chrono::steady_clock::now();
            so.meta = &pic.meta;
            WritePicture(dst, output, so);
            rep.saveMs = Since(t);
            if (output != "-") written.push_back(output);
        } else {
            const OpInfo& op = *job.op;
            std::map<std::string, std::string> params = job.params;
            if (!input.empty()) params[op.input] = input;
            CallContext ctx(op, params);
            ctx.SetRaw(opt.raw);
            ctx.SetLoadOptions(lo);
            if (bar) ctx.SetProgress(bar);
            if (bar) bar->Start("loading" + (input.empty() ? std::string() : " " + Base(input)));
            auto t = std::chrono::steady_clock::now();
            ctx.ResolveBitmaps();
            rep.loadMs = Since(t);
            for (const auto& [file, meta] : ctx.Files())
                if (meta) FileNotes(file, *meta, bar, noteLock);
            if (bar) bar->Start(op.name);
            const CallResult result = op.invoke(ctx);
            rep.processMs = result.milliseconds;
            for (const std::string& line : ResultLines(op, result)) {
                const size_t colon = line.find(": ");
                rep.values.emplace_back(line.substr(0, colon), line.substr(colon + 2));
            }
            if (bar) bar->Finish(FormatMilliseconds(result.milliseconds));
            t = std::chrono::steady_clock::now();
            std::vector<std::pair<std::string, std::string>> files = job.saves;
            if (!op.output.empty()) files.emplace_back(op.output, output);
            for (const auto& [param, file] : files) {
                if (bar && file != "-") bar->Start("saving " + Base(file));
                const bool main = param == op.output && file == output;
                const ImageMeta* meta = main ? ctx.Meta(op.input) : nullptr;
                Bitmap& picture = KeepAlpha(ctx.BitmapFor(param), ctx.Meta(op.input),
                                            ctx.DroppedAlpha(param) ? ctx.DroppedAlpha(param)
                                                                    : ctx.DroppedAlpha(op.input),
                                            keep);
                SaveOptions one = so;
                one.meta = meta;
                WritePicture(picture, file, one);
                if (file != "-") written.push_back(file);
            }
            rep.saveMs = Since(t);
        }
    } catch (...) {
        if (bar) bar->Clear();
        // Every file is complete or absent: files written before a failing one go too.
        for (const std::string& f : written) std::remove(f.c_str());
        written.clear();
        throw;
    }
    if (bar) bar->Clear();
    rep.ok = true;
    return rep;
}

std::string ReportJson(const FileReport& r, const std::string& command, const std::string& op) {
    std::string s = "{\"status\":" + Json(r.ok ? "ok" : "error") + ",\"command\":" + Json(command);
    if (!op.empty()) s += ",\"operation\":" + Json(op);
    if (!r.input.empty()) s += ",\"input\":" + Json(r.input);
    if (!r.ok) return s + ",\"exit\":" + std::to_string(r.exit) + ",\"message\":" + Json(r.error) + "}";
    s += ",\"output\":" + (r.output.empty() ? std::string("null") : Json(r.output));
    s += ",\"result\":{";
    for (size_t i = 0; i < r.values.size(); ++i)
        s += (i ? "," : "") + Json(r.values[i].first) + ":" + Json(r.values[i].second);
    s += "},\"written\":[";
    for (size_t i = 0; i < r.written.size(); ++i) s += (i ? "," : "") + Json(r.written[i]);
    s += "],\"timing_ms\":{\"load\":" + JsonNumber(r.loadMs) +
         ",\"process\":" + JsonNumber(r.processMs) + ",\"save\":" + JsonNumber(r.saveMs) +
         ",\"total\":" + JsonNumber(r.loadMs + r.processMs + r.saveMs) + "}}";
    return s;
}

// Runs the job on one input (with its progress bar) and prints the result.
int RunSingle(const Job& job, const ToolOptions& opt, const std::string& input,
              const std::string& output, const std::string& command, const std::string& opName) {
    ProgressBar bar;
    const FileReport r = RunFile(job, opt, input, output, &bar, nullptr);
    // Text results go to standard error when the picture goes to standard output.
    std::ostream& text = output == "-" ? std::cerr : std::cout;
    if (opt.json) {
        std::cout << ReportJson(r, command, opName) << "\n";
    } else {
        for (const auto& [k, v] : r.values) text << k << ": " << v << "\n";
        for (const std::string& f : r.written) text << "wrote " << f << "\n";
    }
    return kExitOk;
}

// Many inputs: files in parallel, one progress bar, a summary of failures.
int RunBatch(const Job& job, const ToolOptions& opt, const std::vector<std::string>& inputs,
             bool writesImage, const std::string& command, const std::string& opName) {
    std::vector<std::string> outputs(inputs.size());
    if (writesImage) {
        if (opt.outDir.empty())
            throw UsageError("several inputs need -d OUTDIR (each result is written there)");
        if (mkdir(opt.outDir.c_str(), 0777) != 0 && errno != EEXIST)
            throw FileError("cannot create directory '" + opt.outDir + "': " + std::strerror(errno));
        struct stat st;
        if (stat(opt.outDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw FileError("-d '" + opt.outDir + "' is not a directory");
        std::set<std::string> seen;
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i] == "-") throw UsageError("standard input cannot be one of several inputs");
            std::string base = Base(inputs[i]);
            if (!opt.format.empty()) {
                const size_t dot = base.find_last_of('.');
                base = (dot == std::string::npos ? base : base.substr(0, dot)) + "." +
                       FormatExtension(opt.format);
            } else if (!IsImageFileName(base)) {
                throw UsageError("'" + inputs[i] +
                                 "': its name gives no output format; give --format");
            }
            outputs[i] = opt.outDir + (opt.outDir.back() == '/' ? "" : "/") + base;
            if (!seen.insert(outputs[i]).second)
                throw UsageError("two inputs would both be written to '" + outputs[i] + "'");
        }
    } else if (!opt.outDir.empty()) {
        throw UsageError(opName + " writes no image; leave out -d");
    }
    std::vector<FileReport> reports(inputs.size());
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    size_t finished = 0;
    std::mutex noteLock;
    ProgressBar bar;
    bar.Start(std::to_string(inputs.size()) + " files", false);
    const size_t workers = std::min<size_t>(
        inputs.size(), std::max<unsigned>(1, std::thread::hardware_concurrency()));
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < inputs.size();) {
            FileReport r;
            try {
                r = RunFile(job, opt, inputs[i], outputs[i], nullptr, &noteLock);
            } catch (const ToolError& e) {
                r.exit = e.ExitStatus();
                r.error = e.what();
            } catch (const LockError& e) {
                r.exit = kExitFailure;
                r.error = std::string("the operation refused its bitmaps: ") + e.what();
            } catch (const std::bad_alloc&) {
                r.exit = kExitFailure;
                r.error = "out of memory";
            } catch (const std::exception& e) {
                r.exit = kExitFailure;
                r.error = e.what();
            }
            r.input = inputs[i];
            if (r.ok) r.output = outputs[i];
            std::lock_guard<std::mutex> lock(mutex);
            reports[i] = std::move(r);
            ++finished;
            done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) pool.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (finished < inputs.size()) {
            done.wait(lock);
            bar.Update(static_cast<int32_t>(finished * 100 / inputs.size()));
        }
    }
    for (std::thread& t : pool) t.join();
    bar.Clear();
    size_t failed = 0;
    int worst = kExitOk;
    for (const FileReport& r : reports)
        if (!r.ok) {
            ++failed;
            worst = std::max(worst, r.exit);
        }
    if (opt.json) {
        std::string s = "{\"status\":" + Json(failed ? "error" : "ok") + ",\"command\":" +
                        Json(command) + ",\"operation\":" + Json(opName) +
                        ",\"failed\":" + std::to_string(failed) + ",\"files\":[";
        for (size_t i = 0; i < reports.size(); ++i)
            s += (i ? "," : "") + ReportJson(reports[i], command, opName);
        std::cout << s << "]}\n";
    } else {
        for (const FileReport& r : reports) {
            if (!r.ok) continue;
            if (!writesImage) {
                for (const auto& [k, v] : r.values) std::cout << r.input << ": " << k << ": " << v << "\n";
                continue;
            }
            for (const std::string& f : r.written) std::cout << "wrote " << f << "\n";
        }
    }
    if (failed) {
        std::cout.flush();
        std::cerr << "kivrel: " << failed << " of " << inputs.size() << " files failed\n";
        for (const FileReport& r : reports)
            if (!r.ok) std::cerr << "  " << r.input << ": " << r.error << "\n";
        return kExitFailure;
    }
    (void)worst;
    return kExitOk;
}

int Help(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
        std::cout << kUsage;
        return kExitOk;
    }
    const std::string& what = args[1];
    if (what == "run") return std::cout << kRunUsage << kFileOptions, kExitOk;
    if (what == "warp") return std::cout << kWarpUsage << kFileOptions, kExitOk;
    if (what == "list") return std::cout << kListUsage, kExitOk;
    if (what == "help") return std::cout << kHelpUsage, kExitOk;
    if (what == "gallery") return std::cout << kGalleryUsage, kExitOk;
    const Registry& reg = Operations();
    std::vector<const OpInfo*> ops = reg.Find(what);
    if (ops.empty()) {
        if (const OpInfo* t = FindMapTransform(reg, what)) ops.push_back(t);
    }
    if (ops.empty()) throw UsageError(UnknownOperation(reg, what));
    for (size_t i = 0; i < ops.size(); ++i) {
        if (i) std::cout << "\n";
        HelpOne(*ops[i]);
    }
    return kExitOk;
}


int Run(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
        if (args.size() < 2) throw UsageError("run needs an operation (see: kivrel list)");
        std::cout << kRunUsage << kFileOptions;
        return kExitOk;
    }
    const Registry& reg = Operations();
    const std::string name = args[1];
    ParsedArgs parsed = ParseArgs(args, 2, kRunOptions);
    const std::vector<const OpInfo*> named = reg.Find(name);
    if (named.empty()) {
        if (FindMapTransform(reg, name))
            throw UsageError("'" + name + "' is a warp step: use kivrel warp IN -o OUT --" + name);
        throw UsageError(UnknownOperation(reg, name));
    }
    if (parsed.options.count("help")) {
        for (size_t i = 0; i < named.size(); ++i) {
            if (i) std::cout << "\n";
            HelpOne(*named[i]);
        }
        return kExitOk;
    }
    const OpInfo& first = *named.front();
    // Warp options only mean something to map transforms; elsewhere they are unknown.
    if (!first.mapTransform)
        for (const char* o : {"quality", "background"})
            if (parsed.options.count(o)) {
                parsed.params[o] = parsed.options[o];
                parsed.options.erase(o);
            }
    const ToolOptions opt = ReadOptions(parsed.options);
    // Positional files are the operation's main bitmap.
    std::vector<std::string> inputs = parsed.positional;
    if (!inputs.empty() && !first.mapTransform) {
        if (first.input.empty()) throw UsageError(name + " takes no bitmap");
        if (parsed.params.count(first.input))
            throw UsageError("the input is given twice (as a file and as --" + first.input + ")");
        parsed.params[first.input] = inputs.front();
    }
    const OpInfo& op = ResolveOverload(reg, name, parsed.params);
    if (!inputs.empty() && !op.mapTransform) parsed.params.erase(op.input);
    Job job;
    job.op = &op;
    const bool batch = inputs.size() > 1 || !opt.outDir.empty();
    if (op.mapTransform) {
        if (inputs.empty()) throw UsageError(name + " needs an input picture");
        job.warp = true;
        job.steps = {WarpStep{&op, parsed.params}};
        CallContext check(op, parsed.params);
    } else {
        job.params = parsed.params;
        job.saves = parsed.saves;
        CallContext check(op, job.params);
    }
    const bool writesImage = op.mapTransform || !op.output.empty();
    if (batch) {
        if (!parsed.saves.empty()) throw UsageError("--save works with one input");
        if (!opt.out.empty()) throw UsageError("several inputs are written with -d OUTDIR, not -o");
        return RunBatch(job, opt, inputs, writesImage, "run", op.Id());
    }
    if (!writesImage && !opt.out.empty()) throw UsageError(op.name + " writes no image; leave out -o");
    if (writesImage && opt.out.empty()) throw UsageError(op.name + " writes an image: give -o OUT");
    if (!opt.out.empty()) CheckOutputName(opt.out, opt.format);
    for (const auto& [param, file] : parsed.saves) {
        const ParamInfo* p = op.Find(param);
        if (!p || p->type != std::string("Bitmap"))
            throw UsageError("--save " + param + "=...: " + op.name + " has no bitmap " + param);
        CheckOutputName(file, opt.format);
    }
    return RunSingle(job, opt, inputs.empty() ? "" : inputs.front(), opt.out, "run", op.Id());
}

int Warp(const std::vector<std::string>& args) {
    const Registry& reg = Operations();
    std::vector<std::string> inputs;
    std::map<std::string, std::string> options;
    std::vector<WarpStep> steps;
    std::vector<std::string> stepNames;
    for (const OpInfo& op : reg.All())
        if (op.mapTransform) stepNames.push_back(op.alias);
    std::vector<std::string> known = stepNames;
    for (const std::string& o : kRunOptions) known.push_back(o);
    for (const std::string& f : kFlags) known.push_back(f);
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "-d") {
            if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                throw UsageError(a + " needs a " + (a == "-d" ? "directory" : "file name"));
            if (options.count(a)) throw UsageError(a + " given twice");
            options[a] = args[++i];
        } else if (a == "-h") {
            options["help"] = "1";
        } else if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            std::string name = a.substr(2), value;
            const size_t eq = name.find('=');
            const bool inline_value = eq != std::string::npos;
            if (inline_value) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
            if (IsFlag(name)) {
                options[name] = "1";
                continue;
            }
            if (std::find(kRunOptions.begin(), kRunOptions.end(), name) != kRunOptions.end()) {
                if (!inline_value) {
                    if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                        throw UsageError(a + " needs a value");
                    value = args[++i];
                }
                if (options.count(name)) throw UsageError(a + " given twice");
                options[name] = value;
                continue;
            }
            const OpInfo* op = FindMapTransform(reg, name);
            if (!op)
                throw UsageError("unknown warp step " + a +
                                 [&] {
                                     const std::string h = Suggestion(name, known, "--");
                                     return h.empty() ? std::string(" (see: kivrel help warp)") : h;
                                 }());
            WarpStep step{op, {}};
            while (i + 1 < args.size() && args[i + 1].find('=') != std::string::npos &&
                   args[i + 1][0] != '-') {
                const std::string kv = args[++i];
                const size_t at = kv.find('=');
                const std::string k = kv.substr(0, at);
                if (step.args.count(k)) throw UsageError(a + ": " + k + " given twice");
                step.args[k] = kv.substr(at + 1);
            }
            steps.push_back(std::move(step));
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else {
            inputs.push_back(a);
        }
    }
    if (options.count("help")) {
        std::cout << kWarpUsage << kFileOptions;
        return kExitOk;
    }
    const ToolOptions opt = ReadOptions(options);
    if (inputs.empty()) throw UsageError("warp needs an input picture");
    if (steps.empty()) throw UsageError("warp needs at least one step, e.g. --lens Level=500");
    if (!reg.fillIdentity || !reg.renderMap)
        throw FileError("warps are not available in this build");
    // Check every step's parameters before any work is done.
    for (const WarpStep& s : steps) CallContext check(*s.op, s.args);
    Job job;
    job.warp = true;
    job.steps = steps;
    if (inputs.size() > 1 || !opt.outDir.empty()) {
        if (!opt.out.empty()) throw UsageError("several inputs are written with -d OUTDIR, not -o");
        return RunBatch(job, opt, inputs, true, "warp", "");
    }
    if (opt.out.empty()) throw UsageError("warp needs -o OUT");
    CheckOutputName(opt.out, opt.format);
    return RunSingle(job, opt, inputs.front(), opt.out, "warp", "");
}

int Version() {
    std::cout << "kivrel " << KIVREL_VERSION_STRING << "\n"
              << "vector target: " << SimdTarget() << "\n"
              << "threads: " << GetThreadCount() << "\n"
              << "codecs: " << CodecVersions() << "\n";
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
               bool blackBackground, std::vector<CallResult>& results,
               const FuncProgress& progress, bool raw) {
    const Registry& reg = Operations();
    if (!reg.fillIdentity || !reg.renderMap)
        throw FileError("warps are not available in this build");
    const std::vector<uint8_t> alpha = AlphaPlane(source);
    Bitmap src = ConvertBitmap(source, PixelFormat::Format24bppRgb);
    WarpMap map;
    map.width = src.Width();
    map.height = src.Height();
    const size_t n = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    map.x.assign(n, 0.0f);
    map.y.assign(n, 0.0f);
    reg.fillIdentity(map);
    // Progress: the steps take the first third, rendering the rest.
    const int32_t total = static_cast<int32_t>(steps.size()) + 1;
    int32_t done = 0;
    for (const WarpStep& s : steps) {
        CallContext ctx(*s.op, s.args);
        ctx.SetRaw(raw);
        ctx.SetWarp(&map);
        results.push_back(s.op->invoke(ctx));
        ++done;
        if (progress) progress(done * 33 / total);
    }
    // Renders `from` into `into` through the map in bands of rows; every pixel
    // depends only on its own map element, so bands give the pixels of one call.
    auto render = [&](Bitmap& from, Bitmap& into, int32_t p0, int32_t p1) {
        CallResult sum;
        const int32_t band = std::max<int32_t>(16, map.height / 50);
        ScopedLock lock(into);
        for (int32_t y0 = 0; y0 < map.height; y0 += band) {
            const int32_t rows = std::min(band, map.height - y0);
            Bitmap part(map.width, rows, lock.Stride(), PixelFormat::Format24bppRgb, lock.Row(y0));
            WarpMap piece;
            piece.width = map.width;
            piece.height = rows;
            const size_t at = static_cast<size_t>(y0) * static_cast<size_t>(map.width);
            const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(map.width);
            piece.x.assign(map.x.data() + at, map.x.data() + at + count);
            piece.y.assign(map.y.data() + at, map.y.data() + at + count);
            const CallResult r = reg.renderMap(from, part, piece, bilinear);
            sum.milliseconds += r.milliseconds;
            if (sum.status.empty() || r.status != "0") sum.status = r.status;
            if (progress)
                progress(p0 + static_cast<int32_t>(int64_t{y0 + rows} * (p1 - p0) / map.height));
        }
        return sum;
    };
    Bitmap dst = blackBackground ? Bitmap(src.Width(), src.Height(), PixelFormat::Format24bppRgb)
                                 : CopyBitmap(src);
    const bool hasAlpha = !alpha.empty();
    const CallResult rendered = render(src, dst, 33, hasAlpha ? 80 : 100);
    results.push_back(rendered);
    if (rendered.status != "0")
        throw FileError("rendering the warp failed with status " + rendered.status);
    if (!hasAlpha) return dst;
    // The alpha plane goes through the same map, as a grey picture.
    Bitmap a(src.Width(), src.Height(), PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(a);
        size_t k = 0;
        for (int32_t y = 0; y < a.Height(); ++y) {
            uint8_t* d = lock.Row(y);
            for (int32_t x = 0; x < a.Width(); ++x, d += 3) d[0] = d[1] = d[2] = alpha[k++];
        }
    }
    Bitmap aDst = blackBackground ? Bitmap(a.Width(), a.Height(), PixelFormat::Format24bppRgb)
                                  : CopyBitmap(a);
    render(a, aDst, 80, 100);
    std::vector<uint8_t> moved(alpha.size());
    {
        ScopedLock lock(aDst);
        size_t k = 0;
        for (int32_t y = 0; y < aDst.Height(); ++y) {
            const uint8_t* s = lock.Row(y);
            for (int32_t x = 0; x < aDst.Width(); ++x, s += 3) moved[k++] = s[0];
        }
    }
    return WithAlpha(dst, moved);
}

int Main(const std::vector<std::string>& args) {
    const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
    auto fail = [&](int status, const std::string& message) {
        std::cout.flush();
        std::cerr << "kivrel: " << message << "\n";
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
        const bool help = std::find(args.begin() + 1, args.end(), "--help") != args.end() ||
                          std::find(args.begin() + 1, args.end(), "-h") != args.end();
        if (cmd == "list") return help ? (std::cout << kListUsage, kExitOk) : List();
        if (cmd == "help") return Help(args);
        if (cmd == "run") return Run(args);
        if (cmd == "warp") return Warp(args);
        if (cmd == "gallery") {
            if (help) return std::cout << kGalleryUsage, kExitOk;
            std::vector<std::string> rest;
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
