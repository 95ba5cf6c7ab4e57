// `kivrel run`: one operation on one input, or on many into a directory.
#include <iostream>

#include "arguments.h"
#include "commands.h"
#include "jobs.h"
#include "usage.h"

namespace kivrel::tool {

// Parses a run command line after the operation name, checks it against the named operation and
// hands it to RunSingle, or to RunBatch when several files or -d are given. The order of steps
// matters. Help is answered only once the name is known to exist. Warp options move to parameters
// before ReadOptions could reject their values. The first file is bound as the input parameter
// just long enough for ResolveOverload to choose an overload. Each CallContext is built and
// dropped at once, before any file is read.
int Run(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
        // A bare run is an error, while run --help or run -h prints the usage and succeeds.
        if (args.size() < 2) throw UsageError("run needs an operation (see: kivrel list)");
        std::cout << kRunUsage << kFileOptions;
        return kExitOk;
    }
    const Registry& reg = Operations();
    const std::string name = args[1];
    std::vector<std::string> runOptions = kRunOptions;
    runOptions.push_back("edges");
    ParsedArgs parsed = ParseArgs(args, 2, runOptions);
    const std::vector<const OpInfo*> named = reg.Find(name);
    if (named.empty()) {
        // Find does not return map transforms, so they get their own hint.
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
                // For such an operation, --quality 3 becomes the parameter quality=3 before
                // ReadOptions could reject it as neither nearest nor bilinear.
                parsed.params[o] = parsed.options[o];
                parsed.options.erase(o);
            }
    // Parameter names in another case (--level for --Level) are taken, with a note.
    MatchNameCase(parsed.params, named);
    const ToolOptions opt = ReadOptions(parsed.options);
    // Positional files are the operation's main bitmap.
    std::vector<std::string> inputs = parsed.positional;
    if (!inputs.empty() && !first.mapTransform) {
        if (first.input.empty()) throw UsageError(name + " takes no bitmap");
        if (parsed.params.count(first.input))
            throw UsageError("the input is given twice (as a file and as --" + first.input + ")");
        // Only the first file is bound, under the first overload's input name; it is erased again
        // after resolution because each file is supplied per run.
        parsed.params[first.input] = inputs.front();
    }
    const OpInfo& op = ResolveOverload(reg, name, parsed.params);
    if (!inputs.empty() && !op.mapTransform) parsed.params.erase(op.input);
    Job job;
    job.op = &op;
    const std::string edges = OptionText(parsed.options, "edges");
    if (!edges.empty()) {
        if (edges != "extend" && edges != "exact")
            throw UsageError("--edges: '" + edges + "' is neither extend nor exact");
        if (op.edgeWindow.empty())
            throw UsageError("--edges applies to the neighbourhood filters; " + op.name +
                             " is not one");
        job.edges = edges == "extend";
    }
    // A single file given with -d still runs as a batch.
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
        // A batch takes neither --save nor -o; -d names every output.
        if (!parsed.saves.empty()) throw UsageError("--save works with one input");
        if (!opt.out.empty()) throw UsageError("several inputs are written with -d OUTDIR, not -o");
        return RunBatch(job, opt, inputs, writesImage, "run", op.Id());
    }
    if (!writesImage && !opt.out.empty()) throw UsageError(op.name + " writes no image; leave out -o");
    if (writesImage && opt.out.empty()) throw UsageError(op.name + " writes an image: give -o OUT");
    if (!opt.out.empty()) CheckOutputName(opt.out, opt.format);
    // Each --save must name a Bitmap parameter of the resolved overload, and its file name must
    // give a format, just as -o must.
    for (const auto& [param, file] : parsed.saves) {
        const ParamInfo* p = op.Find(param);
        if (!p || p->type != std::string("Bitmap"))
            throw UsageError("--save " + param + "=...: " + op.name + " has no bitmap " + param);
        CheckOutputName(file, opt.format);
    }
    // Without a file, the input is passed as an empty string.
    return RunSingle(job, opt, inputs.empty() ? "" : inputs.front(), opt.out, "run", op.Id());
}

}  // namespace kivrel::tool
