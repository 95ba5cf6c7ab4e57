// `kivrel gallery`: one representative call of every operation on one picture,
// written as a browsable HTML catalogue.
#include <kivrel/threads.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>

#include "commands.h"
#include "pictures.h"

namespace kivrel::tool {

namespace {

// Escapes the four characters that matter in element text and double-quoted attributes. Single
// quotes are left as they are, which fits the double-quoted attributes used here.
std::string Html(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Each character other than a letter, a digit, '_' or '-' becomes '-', so "a.b c" becomes "a-b-c".
// The result is used for file names and anchor ids.
std::string FileSafe(const std::string& s) {
    std::string out;
    for (char c : s)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '-';
    return out;
}

void MakeDirectory(const std::string& dir) {
    // EEXIST is also reported when a plain file has the name, so the stat check below confirms a
    // directory is really there.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        throw FileError("cannot create directory '" + dir + "': " + std::strerror(errno));
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw FileError("cannot create directory '" + dir + "': a file is in the way");
}

struct Thumb {
    std::string file;   // relative to the page
    std::string label;
    // When false, the figure is drawn with the small class, 70px wide instead of 150px.
    bool main = true;   // the operation's main picture (shown large)
};

struct Card {
    const OpInfo* op = nullptr;
    std::vector<Thumb> inputs;
    Thumb output;
    // Holds every visible non-output parameter, with the value used or its default. `chosen` marks
    // which of these the call itself set.
    std::vector<std::pair<std::string, std::string>> args;  // every visible parameter used
    std::set<std::string> chosen;  // parameters the gallery call sets
    std::string command;           // the same call with kivrel
    std::vector<std::string> results;
    double ms = 0;
    std::string error;
};

// The page's stylesheet. The class names here match the ones written into the cards below.
const char* kStyle = R"(
body { font-family: system-ui, sans-serif; margin: 0; background: #f4f4f2; color: #222; }
header { background: #20242c; color: #eee; padding: 18px 28px; }
header h1 { margin: 0 0 6px; font-size: 24px; }
header p { margin: 2px 0; color: #bbb; }
nav { padding: 10px 28px; background: #e6e6e2; position: sticky; top: 0; z-index: 1; }
nav a { margin-right: 14px; color: #234; text-decoration: none; font-weight: 600; }
h2 { margin: 28px 28px 8px; }
.grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(360px, 1fr));
        gap: 16px; padding: 0 28px; }
.card { background: #fff; border-radius: 8px; box-shadow: 0 1px 3px rgba(0,0,0,.15);
        padding: 12px 14px; }
.card h3 { margin: 0; font-size: 16px; font-family: ui-monospace, monospace; }
.card .sum { color: #555; font-size: 13px; margin: 4px 0 8px; }
.pics { display: flex; align-items: flex-end; gap: 6px; flex-wrap: wrap; }
figure { margin: 0; text-align: center; }
figure img { width: 150px; image-rendering: pixelated; border: 1px solid #ccc; display: block; }
figure.small img { width: 70px; }
figcaption { font-size: 11px; color: #666; }
.arrow { font-size: 22px; color: #999; padding-bottom: 40px; }
.params { font-size: 12px; font-family: ui-monospace, monospace; color: #777;
          margin-top: 8px; line-height: 1.5; }
.params span { white-space: nowrap; }
.params span.set { color: #000; font-weight: 600; }
.cmd { font-size: 11px; font-family: ui-monospace, monospace; background: #20242c; color: #cde;
       padding: 4px 6px; margin-top: 6px; border-radius: 4px; overflow-wrap: anywhere; }
.meta { font-size: 12px; color: #777; margin-top: 6px; }
.err { color: #b00; font-weight: 600; }
.res { font-family: ui-monospace, monospace; font-size: 13px; background: #f1f5ee;
       padding: 4px 6px; margin-top: 6px; }
)";

}  // namespace

int RunGallery(const std::vector<std::string>& args) {
    std::string inputFile, dir = "gallery";
    int32_t maxSide = 400;
    // Starts at 1 to skip "gallery". Each value option needs a following word, and any word is
    // accepted as its value.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "-i" || a == "-o" || a == "--max-size") && i + 1 >= args.size())
            throw UsageError(a + " needs a value");
        if (a == "-i")
            inputFile = args[++i];
        else if (a == "-o")
            dir = args[++i];
        else if (a == "--max-size")
            maxSide = static_cast<int32_t>(ParseInteger(args[++i], "--max-size", 8, 4096, {}));
        else
            throw UsageError("gallery: unknown argument '" + a + "'");
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const Registry& reg = Operations();

    // The built-in picture is 360 x 270. A picture given with `-i` replaces it, fitted within
    // maxSide.
    Bitmap picture = MakeBuiltin("picture", ImageSize{360, 270});
    if (!inputFile.empty()) {
        Bitmap loaded = LoadImage(inputFile);
        picture = FitWithin(loaded, maxSide);
    }
    MakeDirectory(dir);
    MakeDirectory(dir + "/img");
    SaveImage(picture, dir + "/img/input.png");
    // Records the built-in input files already written, so each is generated and saved only once
    // across all cards.
    std::set<std::string> savedInputs;

    std::vector<Card> cards;
    size_t total = 0;
    // Every gallery call of every operation, in registration order.
    // A neighbourhood filter's first call is shown once more with --edges extend.
    struct GalleryCall {
        const OpInfo* op;
        std::vector<std::pair<std::string, std::string>> args;
        bool edges;
    };
    std::vector<GalleryCall> calls;
    for (const OpInfo& op : reg.All()) {
        if (!op.inGallery) continue;
        // An operation with no gallery calls still gets one call with no arguments. An operation
        // with an edge window gets one more call that repeats its first call, or an empty one,
        // with edges on.
        if (op.gallery.empty()) calls.push_back({&op, {}, false});
        for (const auto& call : op.gallery) calls.push_back({&op, call, false});
        if (!op.edgeWindow.empty())
            calls.push_back({&op, op.gallery.empty() ? decltype(op.gallery)::value_type{}
                                                     : op.gallery.front(),
                             true});
    }
    total = calls.size();
    ProgressBar bar;
    size_t index = 0, failures = 0;
    std::map<std::string, int> variant;
    for (const auto& [opPtr, galleryArgs, edges] : calls) {
        const OpInfo& op = *opPtr;
        ++index;
        Card card;
        card.op = &op;
        std::map<std::string, std::string> callArgs(galleryArgs.begin(), galleryArgs.end());
        // The operation's main input defaults to the gallery picture unless the call names one.
        if (!op.input.empty() && !callArgs.count(op.input)) callArgs[op.input] = "@picture";
        // Counts calls per operation id. The first call of "x" is saved as img/x.png and the
        // second as img/x.v2.png.
        const int n = ++variant[op.Id()];
        const std::string base = FileSafe(op.Id()) + (n > 1 ? ".v" + std::to_string(n) : "");
        bar.Start("[" + std::to_string(index) + "/" + std::to_string(total) + "] " + op.Id());
        try {
            SeedRandom(1);  // every card starts from the same generator state
            // A map transform runs as a one-step warp with bilinear rendering and a copied
            // background. results.front() is the step's own result, not the renderer's.
            if (op.mapTransform) {
                std::vector<CallResult> results;
                Bitmap out = RunWarp(picture, {WarpStep{&op, callArgs}}, true, false, results);
                card.inputs.push_back({"img/input.png", "picture"});
                card.ms = results.front().milliseconds;
                card.results = ResultLines(op, results.front());
                card.output = {"img/" + base + ".png", "warped (bilinear) after the call"};
                SaveImage(out, dir + "/" + card.output.file);
            } else {
                CallContext ctx(op, callArgs);
                ctx.SetEdges(edges);
                ctx.SetPicture(&picture);
                ctx.SetProgress(&bar);
                ctx.ResolveBitmaps();
                // Only Bitmap and picture parameters whose text starts with '@' get a thumbnail.
                // "@picture" points at the saved input; other built-ins are generated at the
                // context's size.
                for (const ParamInfo& p : op.params) {
                    if (p.type != std::string("Bitmap") && p.type != std::string("picture"))
                        continue;
                    const std::string text = ctx.Text(p);
                    if (text.empty() || text[0] != '@') continue;
                    const std::string file = text == "@picture"
                                                 ? "img/input.png"
                                                 : "img/builtin-" + FileSafe(text.substr(1)) + ".png";
                    if (text != "@picture" && savedInputs.insert(file).second) {
                        Bitmap b = MakeBuiltin(text.substr(1), ctx.Size());
                        SaveImage(b, dir + "/" + file);
                    }
                    // The last field marks only the operation's main input as large; other inputs
                    // are shown small.
                    card.inputs.push_back({file, p.name, p.name == op.input});
                }
                const CallResult result = op.invoke(ctx);
                card.ms = result.milliseconds;
                card.results = ResultLines(op, result);
                if (!op.output.empty()) {
                    card.output = {"img/" + base + ".png",
                                   op.output + " after the call" +
                                       (edges ? " (--edges extend: every pixel filtered)" : "")};
                    SaveImage(ctx.BitmapFor(op.output), dir + "/" + card.output.file);
                } else if (op.plot && n == 1) {
                    Bitmap plot = op.plot();
                    card.output = {"img/" + base + ".png", op.plotCaption};
                    SaveImage(plot, dir + "/" + card.output.file);
                }
            }
            bar.Finish(FormatMilliseconds(card.ms));
        } catch (const std::exception& e) {
            bar.Clear();
            card.error = e.what();
            ++failures;
            std::cerr << "kivrel: gallery: " << op.Id() << ": " << e.what() << "\n";
        }
        // The picture of the card is the file saved beside the page, named as
        // the gallery was asked to write it, so the command can be pasted.
        std::string pictureFile = dir + "/img/input.png";
        // A path with any character outside this set is put in single quotes, with each embedded
        // quote written as '\''. For example, "my pics" becomes 'my pics/img/input.png'.
        if (pictureFile.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./+@%") !=
            std::string::npos) {
            std::string quoted = "'";
            for (const char ch : pictureFile) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
            pictureFile = quoted + "'";
        }
        // A warp card names the picture and `-o` up front; a run card starts from the operation id
        // and gets its arguments below.
        card.command = op.mapTransform ? "kivrel warp " + pictureFile + " -o out.png --" + op.alias
                                       : "kivrel run " + op.Id();
        for (const ParamInfo* p : op.Visible()) {
            if (p->output) continue;
            auto it = callArgs.find(p->name);
            card.args.emplace_back(p->name, it != callArgs.end() ? it->second : p->deflt);
            if (it == callArgs.end()) continue;
            card.chosen.insert(p->name);
            std::string value = it->second;
            // Values containing a space, '$', ',' or ':' are quoted. "@picture" is replaced by the
            // picture's real path so the command can run as shown.
            if (value.find_first_of(" $,:") != std::string::npos) value = "'" + value + "'";
            if (it->second == "@picture") value = pictureFile;
            // Warp steps take key=value, the main input of a run is given bare, and every other
            // parameter is written as `--name value`.
            if (op.mapTransform)
                card.command += " " + p->name + "=" + value;
            else if (p->name == op.input)
                card.command += " " + value;
            else
                card.command += " --" + p->name + " " + value;
        }
        if (edges) card.command += " --edges extend";
        // `-o out.png` is added only when the operation writes an output bitmap.
        if (!op.mapTransform && !op.output.empty()) card.command += " -o out.png";
        cards.push_back(std::move(card));
    }

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<title>Kivrel gallery</title>\n<style>" << kStyle << "</style></head><body>\n"
         << "<header><h1>Kivrel operations gallery</h1>\n"
         << "<p>" << cards.size() << " operation calls on "
         << Html(inputFile.empty() ? "the built-in test picture" : inputFile) << " ("
         << picture.Width() << " x " << picture.Height() << "). "
         << "Each card shows the call's inputs, its result, its parameters and how long the "
            "library call took (" << GetThreadCount() << (GetThreadCount() == 1 ? " thread" : " threads")
         << ", vector target " << Html(SimdTarget()) << ").</p>\n"
         << "<p>Each card ends with the command that repeats its call (built-in inputs are "
            "named @picture, @mask, @selection, @sprite). Masks and selections carry their "
            "coverage in the blue byte, so a selection written by the magic wand shows blue on "
            "black. Random operations start from generator state 1 on every card.</p>"
            "</header>\n<nav>";
    for (const std::string& family : reg.Families())
        html << "<a href=\"#" << FileSafe(family) << "\">" << Html(family) << "</a>";
    html << "</nav>\n";
    // The cards are scanned once per family, so each card lands in its own family's section in
    // registry family order.
    for (const std::string& family : reg.Families()) {
        html << "<h2 id=\"" << FileSafe(family) << "\">" << Html(family) << "</h2>\n"
             << "<div class=\"grid\">\n";
        for (const Card& c : cards) {
            if (c.op->family != family) continue;
            html << "<div class=\"card\"><h3>"
                 << Html(c.op->Id()) << "</h3>\n<div class=\"sum\">" << Html(c.op->summary)
                 << "</div>\n";
            if (!c.inputs.empty() || !c.output.file.empty()) {
                html << "<div class=\"pics\">";
                for (size_t i = 0; i < c.inputs.size(); ++i) {
                    html << "<figure" << (c.inputs[i].main ? "" : " class=\"small\"")
                         << "><img src=\""
                         << c.inputs[i].file << "\" alt=\"" << Html(c.inputs[i].label)
                         << "\"><figcaption>" << Html(c.inputs[i].label) << "</figcaption></figure>";
                }
                if (!c.output.file.empty())
                    html << (c.inputs.empty() ? "" : "<span class=\"arrow\">&rarr;</span>")
                         << "<figure><img src=\"" << c.output.file
                         << "\" alt=\"result\"><figcaption>" << Html(c.output.label)
                         << "</figcaption></figure>";
                html << "</div>\n";
            }
            if (!c.error.empty()) html << "<div class=\"err\">failed: " << Html(c.error) << "</div>";
            if (!c.results.empty()) {
                html << "<div class=\"res\">";
                for (const std::string& line : c.results) html << Html(line) << "<br>";
                html << "</div>";
            }
            if (!c.args.empty()) {
                // Every parameter of the call; the ones the gallery chose are marked.
                html << "<div class=\"params\">";
                for (const auto& [k, v] : c.args) {
                    const bool chosen = c.chosen.count(k) != 0;
                    html << "<span" << (chosen ? " class=\"set\"" : "") << ">" << Html(k)
                         << "=" << Html(v.size() > 40 ? v.substr(0, 37) + "..." : v)
                         << "</span> ";
                }
                html << "</div>\n";
            }
            html << "<div class=\"cmd\">" << Html(c.command) << "</div>\n";
            html << "<div class=\"meta\">" << Html(c.op->family) << " &middot; "
                 << FormatMilliseconds(c.ms) << "</div></div>\n";
        }
        html << "</div>\n";
    }
    html << "</body></html>\n";
    // Written through AtomicFile, so an interrupted run leaves no partial index.html.
    SaveText(dir + "/index.html", html.str());
    std::cout << "gallery: " << cards.size() << " operations";
    if (failures) std::cout << ", " << failures << " failed";
    std::cout << "; open " << dir << "/index.html\n";
    return failures ? kExitFailure : kExitOk;
}

}  // namespace kivrel::tool
