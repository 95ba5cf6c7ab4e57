// `kivrel help`: an operation's description, parameters and an example call,
// or a command's options.
#include <algorithm>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "usage.h"

namespace kivrel::tool {

namespace {

// Prints help for the help command. With no name, or with -h or --help, it prints the general
// usage; for a command name it prints that command's usage text. Otherwise it prints the
// operations of that name, a map transform found by that name, or those whose descriptions mention
// the given words. HelpOne prints one operation as a signature, its summary wrapped at 96 columns,
// an aligned parameter table, notes on what it writes and on edges, pixel size and value syntaxes,
// and an example call built from its first gallery entry. Pad keeps the table columns apart even
// when a name is wider than its column.
std::string Pad(const std::string& s, size_t n) {
    return s.size() >= n ? s + " " : s + std::string(n - s.size(), ' ');
}

}  // namespace

void HelpOne(const OpInfo& op) {
    // The Id is shown only when the name has more than one overload.
    std::cout << op.Signature() << "   [" << op.family << (op.overload > 1 ? ", " + op.Id() : "")
              << "]\n";
    // The header comment, a paragraph per line, wrapped to the terminal's usual width.
    std::istringstream paragraphs(op.summary);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line = " ";
        for (std::string word; words >> word;) {
            // A break happens when " word" would pass 96 characters, but never while the line
            // holds only its indent, so an overlong word stays on a line of its own. Lines of a "-
            // " paragraph continue with four spaces, under the text after the dash.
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
    // Widths are at least 8 and 6; the name column fits "--", the name and a space, so --radius
    // needs 9.
    size_t nameWidth = 8, typeWidth = 6;
    for (const ParamInfo* p : visible) {
        nameWidth = std::max(nameWidth, p->name.size() + 3);
        typeWidth = std::max(typeWidth, p->type.size() + 1);
    }
    bool hasLut = false, hasKernel = false, hasBitmap = false;
    for (const ParamInfo* p : visible) {
        std::string note;
        // An empty default marks a parameter as required; results get neither a default nor a
        // range.
        if (p->output)
            note = " (result)";
        else if (p->deflt.empty())
            note = " (required)";
        else
            note = " (default " + p->deflt + ")";
        const std::string range = p->RangeText();
        if (!range.empty() && !p->output) note += " [valid: " + range + "]";
        if (!p->autoMeasure.empty())
            note += " [auto: the " + p->autoMeasure + " of the pixel at x, y]";
        std::cout << "    " << Pad("--" + p->name, nameWidth) << Pad(p->type, typeWidth)
                  << p->meaning << note << "\n";
        hasLut = hasLut || p->type == "LUT";
        hasKernel = hasKernel || p->type == "kernel";
        // These flags collect across the whole table so that each syntax note below is printed
        // once.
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
    if (!op.edgeWindow.empty())
        std::cout << "  Edges: the filter leaves a band at the edge of its area as it is (exact, the\n"
                     "  default); --edges extend pads the picture by the window with copies of its\n"
                     "  edge pixels, filters the padded copy over the area grown by the pad and\n"
                     "  copies the area back, so that every pixel of it is filtered.\n";
    if (op.fixed24)
        std::cout << "  Works on 3-byte pixels: 32-bit pictures are converted to 24-bit first.\n";
    if (hasBitmap)
        std::cout << "  Bitmap values: a file, @picture/@mask/@selection/@sprite/@gradient/"
                     "@black/@white, copy:PARAM, blank:PARAM or same:PARAM.\n";
    if (hasLut) std::cout << "  LUT values: " << LutSyntaxHelp() << ".\n";
    if (hasKernel) std::cout << "  Kernel values: " << KernelSyntaxHelp() << ".\n";
    // An example call from the gallery's arguments.
    std::string example;
    // Only the first gallery entry is used; with no gallery, the example shows just the operation
    // and its files.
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
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
        std::cout << kUsage;
        return kExitOk;
    }
    const std::string& what = args[1];
    // The comma operator prints the text, then returns kExitOk.
    if (what == "run") return std::cout << kRunUsage << kFileOptions, kExitOk;
    if (what == "warp") return std::cout << kWarpUsage << kFileOptions, kExitOk;
    if (what == "list") return std::cout << kListUsage, kExitOk;
    if (what == "help") return std::cout << kHelpUsage, kExitOk;
    if (what == "gallery") return std::cout << kGalleryUsage, kExitOk;
    const Registry& reg = Operations();
    std::vector<const OpInfo*> ops = reg.Find(what);
    if (ops.empty()) {
        // Map transforms are looked up only when no operation bears the name.
        if (const OpInfo* t = FindMapTransform(reg, what)) ops.push_back(t);
    }
    // More than one word always leads to a search, even when the first word names an operation;
    // the search uses every word, the first included.
    if (ops.empty() || args.size() > 2) {
        // Not a name: the operations whose description mentions the words.
        const std::vector<std::string> words(args.begin() + 1, args.end());
        const std::vector<const OpInfo*> found = reg.Search(words);
        if (found.empty()) {
            if (args.size() > 2)
                throw UsageError("no operation mentions '" + what + " ...' (see: kivrel list)");
            throw UsageError(UnknownOperation(reg, what));
        }
        std::cout << "No operation is named '" << what << "'; "
                  << (found.size() == 1 ? "this one mentions" : "these mention")
                  << (args.size() > 2 ? " the words" : " it") << " (kivrel help NAME explains one):\n";
        PrintList(found);
        return kExitOk;
    }
    // Every overload of the name is printed, with blank lines between them.
    for (size_t i = 0; i < ops.size(); ++i) {
        if (i) std::cout << "\n";
        HelpOne(*ops[i]);
    }
    return kExitOk;
}

}  // namespace kivrel::tool
