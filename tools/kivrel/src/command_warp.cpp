// `kivrel warp`: a chain of displacement-map transforms rendered over a picture.
#include <algorithm>
#include <iostream>

#include "arguments.h"
#include "commands.h"
#include "jobs.h"
#include "usage.h"

namespace kivrel::tool {

// Parses the words after `warp` and runs the chain. Each `--name` is tried in order as a flag,
// then a run option, then a warp step. The words after a step that contain '=' and do not start
// with '-' become that step's arguments. All step parameters are checked before a single job or a
// batch runs.
int Warp(const std::vector<std::string>& args) {
    const Registry& reg = Operations();
    std::vector<std::string> inputs;
    std::map<std::string, std::string> options;
    std::vector<WarpStep> steps;
    std::vector<std::string> stepNames;
    // Only map-transform aliases can be steps. `known` also holds run options and flags, so a
    // mistyped word gets a suggestion from any of them.
    for (const OpInfo& op : reg.All())
        if (op.mapTransform) stepNames.push_back(op.alias);
    std::vector<std::string> known = stepNames;
    for (const std::string& o : kRunOptions) known.push_back(o);
    for (const std::string& f : kFlags) known.push_back(f);
    // Starts at 1 because args[0] is the command name itself.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "-d") {
            if (i + 1 >= args.size() || !LooksLikeValue(args[i + 1]))
                throw UsageError(a + " needs a " + (a == "-d" ? "directory" : "file name"));
            // A repeated `-o` or `-d` is a usage error rather than a silent override.
            if (options.count(a)) throw UsageError(a + " given twice");
            options[a] = args[++i];
        } else if (a == "-h") {
            options["help"] = "1";
        } else if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            // `--name=value` splits at the first '=': `--x=a=b` gives name "x" and value "a=b".
            std::string name = a.substr(2), value;
            const size_t eq = name.find('=');
            const bool inline_value = eq != std::string::npos;
            if (inline_value) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
            // Flags are stored as "1"; an inline value after a flag is dropped, and a repeated
            // flag is accepted.
            if (IsFlag(name)) {
                options[name] = "1";
                continue;
            }
            if (std::find(kRunOptions.begin(), kRunOptions.end(), name) != kRunOptions.end()) {
                // Without `=`, a run option takes the next word, which must pass LooksLikeValue.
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
            // Step arguments stop at the first word without '=' or starting with '-'. In `--lens
            // Level=500 in.png`, Level=500 goes to the step and in.png becomes an input.
            WarpStep step{op, {}};
            while (i + 1 < args.size() && args[i + 1].find('=') != std::string::npos &&
                   args[i + 1][0] != '-') {
                const std::string kv = args[++i];
                // The key is the text before the first '=', so `Level=a=b` stores "a=b" under
                // Level.
                const size_t at = kv.find('=');
                const std::string k = kv.substr(0, at);
                // Each key may appear only once per step, but the same step may appear several
                // times in the chain.
                if (step.args.count(k)) throw UsageError(a + ": " + k + " given twice");
                step.args[k] = kv.substr(at + 1);
            }
            MatchNameCase(step.args, {op}, "");
            steps.push_back(std::move(step));
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else {
            inputs.push_back(a);
        }
    }
    // Help is handled only after the whole loop, so an unknown option still fails even when `-h`
    // is given.
    if (options.count("help")) {
        std::cout << kWarpUsage << kFileOptions;
        return kExitOk;
    }
    const ToolOptions opt = ReadOptions(options);
    if (inputs.empty()) throw UsageError("warp needs an input picture");
    if (steps.empty()) throw UsageError("warp needs at least one step, e.g. --lens Level=500");
    // Both registry hooks are needed: one to start the map and one to render through it.
    if (!reg.fillIdentity || !reg.renderMap)
        throw FileError("warps are not available in this build");
    // Check every step's parameters before any work is done.
    for (const WarpStep& s : steps) CallContext check(*s.op, s.args);
    Job job;
    job.warp = true;
    job.steps = steps;
    // Several inputs, or `-d` given, mean a batch, and then `-o` is rejected. One input without
    // `-d` needs `-o`.
    if (inputs.size() > 1 || !opt.outDir.empty()) {
        if (!opt.out.empty()) throw UsageError("several inputs are written with -d OUTDIR, not -o");
        return RunBatch(job, opt, inputs, true, "warp", "");
    }
    if (opt.out.empty()) throw UsageError("warp needs -o OUT");
    CheckOutputName(opt.out, opt.format);
    return RunSingle(job, opt, inputs.front(), opt.out, "warp", "");
}

const OpInfo* FindMapTransform(const Registry& r, const std::string& name) {
    for (const OpInfo& op : r.All())
        if (op.mapTransform && (op.alias == name || op.name == name)) return &op;
    return nullptr;
}

// The source is flattened to 24-bit colour and its alpha is kept aside. A map of the same size is
// set to identity. Each step then rewrites the map through its context in chain order, and finally
// the colour, and any alpha, is rendered through the map.
Bitmap RunWarp(Bitmap& source, const std::vector<WarpStep>& steps, bool bilinear,
               bool blackBackground, std::vector<CallResult>& results,
               const FuncProgress& progress, bool raw) {
    const Registry& reg = Operations();
    if (!reg.fillIdentity || !reg.renderMap)
        throw FileError("warps are not available in this build");
    // This is empty unless the source has 4 bytes per pixel, and that emptiness decides whether
    // the alpha pass runs.
    const std::vector<uint8_t> alpha = AlphaPlane(source);
    Bitmap src = ConvertBitmap(source, PixelFormat::Format24bppRgb);
    WarpMap map;
    map.width = src.Width();
    map.height = src.Height();
    // The product is taken in size_t so large pictures do not overflow int32.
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
        // Each step's result is appended before the renderer's, which is why callers take
        // results.front() for a single step.
        results.push_back(s.op->invoke(ctx));
        ++done;
        if (progress) progress(done * 33 / total);
    }
    // Renders `from` into `into` through the map in bands of rows; every pixel
    // depends only on its own map element, so bands give the pixels of one call.
    auto render = [&](Bitmap& from, Bitmap& into, int32_t p0, int32_t p1) {
        CallResult sum;
        // Bands are at least 16 rows. A height of 1000 gives 20-row bands; a height of 300 gives
        // 16 (300/50 is 6). The last band takes only the rows that remain.
        const int32_t band = std::max<int32_t>(16, map.height / 50);
        ScopedLock lock(into);
        for (int32_t y0 = 0; y0 < map.height; y0 += band) {
            const int32_t rows = std::min(band, map.height - y0);
            // `part` points at the locked destination rows with the lock's stride, so the renderer
            // writes straight into `into`.
            Bitmap part(map.width, rows, lock.Stride(), PixelFormat::Format24bppRgb, lock.Row(y0));
            WarpMap piece;
            piece.width = map.width;
            piece.height = rows;
            const size_t at = static_cast<size_t>(y0) * static_cast<size_t>(map.width);
            const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(map.width);
            // `piece` copies the map elements of the same rows in row-major order, so element 0 of
            // the piece matches row y0 of the band.
            piece.x.assign(map.x.data() + at, map.x.data() + at + count);
            piece.y.assign(map.y.data() + at, map.y.data() + at + count);
            const CallResult r = reg.renderMap(from, part, piece, bilinear);
            sum.milliseconds += r.milliseconds;
            // All bands run even after one fails; the status of the last failing band is the one
            // kept.
            if (!r.Ok()) sum.result = r.result;
            if (progress)
                progress(p0 + static_cast<int32_t>(int64_t{y0 + rows} * (p1 - p0) / map.height));
        }
        return sum;
    };
    Bitmap dst = blackBackground ? Bitmap(src.Width(), src.Height(), PixelFormat::Format24bppRgb)
                                 : CopyBitmap(src);
    const bool hasAlpha = !alpha.empty();
    // With alpha present, the colour pass covers 33 to 80 and the alpha pass covers 80 to 100.
    const CallResult rendered = render(src, dst, 33, hasAlpha ? 80 : 100);
    results.push_back(rendered);
    if (!rendered.Ok())
        throw FileError("rendering the warp failed with status " + rendered.Status());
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
            // All three channels were written equal, so channel 0 alone recovers the moved alpha.
            for (int32_t x = 0; x < aDst.Width(); ++x, s += 3) moved[k++] = s[0];
        }
    }
    // WithAlpha returns a 32-bit bitmap with the moved plane as its alpha bytes.
    return WithAlpha(dst, moved);
}

}  // namespace kivrel::tool
