// One input file through run or warp: read, run, write, report.
#include "jobs.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>

#include "json.h"

namespace kivrel::tool {

namespace {

// The elapsed time from `t` to now in milliseconds, as a fraction on the steady clock; for
// example, 1500 microseconds gives 1.5.
double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// One notice line: above the progress bar, or on standard error.
void Note(const std::string& line, ProgressBar* bar, std::mutex* lock) {
    // With a bar, the bar places the line itself, so the lock is not taken.
    if (bar) {
        bar->Note(line);
        return;
    }
    // An empty guard owns no mutex. The lock is taken only when one was given, so single-file
    // runs, which pass no lock, print without locking.
    std::unique_lock<std::mutex> guard;
    if (lock) guard = std::unique_lock<std::mutex>(*lock);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Notices about how a file was read, one line each.
void FileNotes(const std::string& file, const ImageMeta& m, ProgressBar* bar,
               std::mutex* lock) {
    // "-" is named as standard input; any other path is quoted, so "a.png" is shown as 'a.png'.
    const std::string name = file == "-" ? "standard input" : "'" + file + "'";
    if (m.reduced) Note("kivrel: note: " + name + " has 16 bits per channel; reduced to 8", bar, lock);
    if (m.partial)
        Note("kivrel: note: " + name + " is damaged; kept what could be decoded", bar, lock);
}

// Adds the input's alpha back to a result of 3-byte pixels, or opaque alpha where
// the input had alpha and nothing was kept.
Bitmap& KeepAlpha(Bitmap& result, const ImageMeta* meta, const std::vector<uint8_t>* alpha,
                  std::deque<Bitmap>& keep) {
    // The result is returned untouched when there is no input meta, when the input had no alpha,
    // or when the result already has 4-byte pixels.
    if (!meta || !meta->alpha || result.GetPixelFormat() != PixelFormat::Format24bppRgb)
        return result;
    // The copy goes into a deque because push_back on a deque leaves references to earlier
    // elements valid. The returned reference therefore lasts as long as `keep` does, and RunFile
    // holds `keep` until its last save. An empty plane is passed when no alpha was kept.
    keep.push_back(WithAlpha(result, alpha ? *alpha : std::vector<uint8_t>{}));
    return keep.back();
}

// The value is cast to unsigned so that a negative ARGB value (alpha 128 or more) prints its bit
// pattern; for example, -16777216 gives "#FF000000".
std::string ColorText(int32_t argb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%08X", static_cast<unsigned>(argb));
    return buf;
}

}  // namespace

// "a/b/c.png" gives "c.png", a path without a slash comes back whole, and a path ending in a slash
// gives an empty string.
std::string Base(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The order is the main result under the operation's result name, then the extra values, then the
// automatic ones. This is the same order that ResultLines prints.
std::vector<std::pair<std::string, ResultValue>> ResultValues(const OpInfo& op,
                                                              const CallResult& r) {
    std::vector<std::pair<std::string, ResultValue>> v;
    v.emplace_back(op.resultName, r.result);
    v.insert(v.end(), r.values.begin(), r.values.end());
    v.insert(v.end(), r.autos.begin(), r.autos.end());
    return v;
}

// The result kind decides the annotation; a colour result is shown as its hex form followed by its
// plain text in brackets.
std::vector<std::string> ResultLines(const OpInfo& op, const CallResult& r) {
    std::vector<std::string> lines;
    std::string value = r.result.Text();
    if (op.resultKind == "colour")
        value = ColorText(static_cast<int32_t>(r.result.number)) + " (" + value + ", ARGB colour)";
    else if (op.resultKind == "count")
        value += " (count)";
    else if (op.resultKind == "byte")
        value += " (byte 0..255)";
    lines.push_back(op.resultName + ": " + value);
    for (const auto& [k, v] : r.values) lines.push_back(k + ": " + v.Text());
    // When the operation knows the parameter, the line names its measure; otherwise the
    // parameter's own name stands in.
    for (const auto& [k, v] : r.autos) {
        const ParamInfo* p = op.Find(k);
        lines.push_back(k + ": " + v.Text() + " (auto: the " + (p ? p->autoMeasure : k) +
                        " of the seed pixel)");
    }
    return lines;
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
    // Every notice from a save passes through Note, so it appears above the bar or on standard
    // error.
    so.notice = [bar, noteLock](const std::string& line) { Note(line, bar, noteLock); };
    // Reseeding before each file gives every file the same random sequence when a seed is set,
    // whatever order the files run in.
    if (opt.haveSeed) SeedRandom(opt.seed);
    // `keep` holds the alpha copies made by KeepAlpha, so the references given to WritePicture
    // stay valid until the saves end.
    std::deque<Bitmap> keep;
    // `written` is the report's own list, so the cleanup in the catch block and the finished
    // report see the same files.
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
                // Each check context is discarded after its iteration; a step that does not fit
                // throws here, before RunWarp starts.
                CallContext check(*s.op, s.args);
                check.SetRaw(opt.raw);
            }
            if (bar) bar->Start("warp");
            t = std::chrono::steady_clock::now();
            std::vector<CallResult> results;
            // RunWarp fills `results`; without a bar it gets an empty progress callback.
            Bitmap dst = RunWarp(pic.bitmap, job.steps, opt.bilinear, opt.black, results,
                                 bar ? bar->Callback() : FuncProgress{}, opt.raw);
            rep.processMs = Since(t);
            // Only the first step's result is reported, and only when the job names an operation.
            if (job.op && !results.empty()) {
                rep.values = ResultValues(*job.op, results.front());
                rep.lines = ResultLines(*job.op, results.front());
            }
            if (bar) bar->Finish(FormatMilliseconds(rep.processMs));
            if (bar && output != "-") bar->Start("saving " + Base(output));
            t = std::chrono::steady_clock::now();
            // Passing the read meta carries the profile, EXIF block and greyness of the input over
            // to the output.
            so.meta = &pic.meta;
            WritePicture(dst, output, so);
            rep.saveMs = Since(t);
            // Standard output is never listed, so the cleanup never tries to remove "-" and the
            // report lists only real files.
            if (output != "-") written.push_back(output);
        } else {
            const OpInfo& op = *job.op;
            std::map<std::string, std::string> params = job.params;
            // An empty input leaves the input parameter to the job's own arguments.
            if (!input.empty()) params[op.input] = input;
            CallContext ctx(op, params);
            ctx.SetRaw(opt.raw);
            ctx.SetEdges(job.edges);
            ctx.SetLoadOptions(lo);
            if (bar) ctx.SetProgress(bar);
            if (bar) bar->Start("loading" + (input.empty() ? std::string() : " " + Base(input)));
            auto t = std::chrono::steady_clock::now();
            // Loading happens inside ResolveBitmaps, which is why its time is counted as load
            // time.
            ctx.ResolveBitmaps();
            rep.loadMs = Since(t);
            for (const auto& [file, meta] : ctx.Files())
                if (meta) FileNotes(file, *meta, bar, noteLock);
            if (bar) bar->Start(op.name);
            // The processing time is the one the call measured itself, not a time taken here.
            const CallResult result = op.invoke(ctx);
            rep.processMs = result.milliseconds;
            rep.values = ResultValues(op, result);
            rep.lines = ResultLines(op, result);
            if (bar) bar->Finish(FormatMilliseconds(result.milliseconds));
            t = std::chrono::steady_clock::now();
            // The extra saves come first, and the main output is appended last, only when the
            // operation has an output parameter.
            std::vector<std::pair<std::string, std::string>> files = job.saves;
            if (!op.output.empty()) files.emplace_back(op.output, output);
            for (const auto& [param, file] : files) {
                if (bar && file != "-") bar->Start("saving " + Base(file));
                // Only the operation's output written to the main path gets the input's meta;
                // extra saves are written without a profile or EXIF.
                const bool main = param == op.output && file == output;
                const ImageMeta* meta = main ? ctx.Meta(op.input) : nullptr;
                // The alpha is taken from what was dropped from this parameter, or failing that
                // from the input. Whether to restore it is judged by the input's meta for every
                // file.
                Bitmap& picture = KeepAlpha(ctx.BitmapFor(param), ctx.Meta(op.input),
                                            ctx.DroppedAlpha(param) ? ctx.DroppedAlpha(param)
                                                                    : ctx.DroppedAlpha(op.input),
                                            keep);
                // Each file gets its own copy of the options, so one file's meta never carries
                // over to the next.
                SaveOptions one = so;
                one.meta = meta;
                WritePicture(picture, file, one);
                if (file != "-") written.push_back(file);
            }
            rep.saveMs = Since(t);
        }
    } catch (...) {
        // Clearing the bar first keeps it from overwriting the error that the rethrow lets the
        // caller print.
        if (bar) bar->Clear();
        // Every file is complete or absent: files written before a failing one go too.
        for (const std::string& f : written) std::remove(f.c_str());
        written.clear();
        throw;
    }
    if (bar) bar->Clear();
    // `ok` becomes true only after every file was written; `exit` stays kExitOk.
    rep.ok = true;
    return rep;
}

int RunSingle(const Job& job, const ToolOptions& opt, const std::string& input,
              const std::string& output, const std::string& command, const std::string& opName) {
    ProgressBar bar;
    // There is one file, so no note lock is needed.
    const FileReport r = RunFile(job, opt, input, output, &bar, nullptr);
    // Text results go to standard error when the picture goes to standard output.
    std::ostream& text = output == "-" ? std::cerr : std::cout;
    if (opt.json) {
        std::cout << ReportJson(r, command, opName) << "\n";
    } else {
        for (const std::string& line : r.lines) text << line << "\n";
        for (const std::string& f : r.written) text << "wrote " << f << "\n";
    }
    // Failures leave RunFile as exceptions, so reaching this line means success.
    return kExitOk;
}

}  // namespace kivrel::tool
