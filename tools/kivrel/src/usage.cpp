// The usage texts of the tool and of each command.
#include "usage.h"

namespace kivrel::tool {

// The overview of all commands. Each per-command text below begins with "usage: kivrel COMMAND",
// and the tests check that prefix on every command's --help output, so any rewording must keep it.
const char* const kUsage =
    "usage: kivrel COMMAND ...\n"
    "  kivrel list [WORD ...]            every operation with its parameters, by family\n"
    "                                    (or those whose description mentions the words)\n"
    "  kivrel help OP|WORD|COMMAND       an operation's parameters, or a command's options\n"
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

// Shared by run and warp. The limits stated here are checked by the value parsers and quoted in
// their messages (--jpeg-quality 1..100, --format png|jpeg|tiff|webp), so a change on one side
// needs the same change on the other.
const char* const kFileOptions =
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

// The $W and $H forms on its last line are evaluated by ParseInteger and ParseFloat strictly left
// to right, with no operator precedence: with a width of 200, "$W+2*3" is (200+2)*3 = 606.
const char* const kRunUsage =
    "usage: kivrel run OP [IN] --PARAM VALUE ... [-o OUT] [options]\n"
    "       kivrel run OP --PARAM VALUE ... -d OUTDIR IN1 IN2 ... [options]\n"
    "  Runs one operation; IN is its main bitmap, parameters are --NAME VALUE with the\n"
    "  names `kivrel help OP` shows (defaults where left out). Values are checked against\n"
    "  the ranges the help gives. --save PARAM=FILE also saves another bitmap the operation\n"
    "  writes; map transforms take --quality and --background as warp does.\n"
    "  --edges extend (neighbourhood filters) filters every pixel, the edge band included,\n"
    "  by padding the picture with copies of its edge pixels. The wand's references take\n"
    "  auto: the value of the pixel at --x, --y (--startval auto), printed with the result.\n"
    "Bitmap values: a picture file; a built-in picture (@picture, @mask, @selection,\n"
    "  @sprite, @gradient, @black, @white) at the size of the first file given;\n"
    "  copy:PARAM, blank:PARAM (same size and format, zero), same:PARAM (the same object).\n"
    "Numbers may be written in terms of the image size: $W, $H, $W/2, $H-10.\n";

// The listed steps are the option names warp takes, such as --lens and --swirl. Each step's
// NAME=VALUE pairs follow its own option, as in the example, which chains two steps.
const char* const kWarpUsage =
    "usage: kivrel warp IN -o OUT --STEP [NAME=VALUE ...] ... [options]\n"
    "       kivrel warp -d OUTDIR IN1 IN2 ... --STEP [NAME=VALUE ...] ... [options]\n"
    "  Fills the identity map, rewrites it by each step in order and renders IN through it.\n"
    "  --quality nearest|bilinear (default bilinear), --background source|black (what\n"
    "  pixels without a source show; default source). Alpha is moved by the same map.\n"
    "  Steps: identity, swirl, swirl-wave, shear, wave, perspective, lens, pinch,\n"
    "  cylinder-x, cylinder-y, polar, random, offset, prototype (kivrel help STEP).\n"
    "  Example: kivrel warp photo.jpg -o out.jpg --lens Level=500 --swirl EffectAngle=90\n";

// Several words narrow the list: an operation is printed only when its name or description
// mentions all of them.
const char* const kListUsage =
    "usage: kivrel list [WORD ...]\n"
    "  Prints every operation with its parameters, by family; with words, only the\n"
    "  operations whose name or description mentions all of them (kivrel list blur).\n";
// A word that names no operation falls back to the same description search that list performs.
const char* const kHelpUsage =
    "usage: kivrel help OP|STEP|COMMAND|WORD ...\n"
    "  Explains an operation's parameters, a warp step, or a command's options; words\n"
    "  that name no operation list those whose description mentions them.\n";
// Without -i the gallery works on a picture it draws itself.
const char* const kGalleryUsage =
    "usage: kivrel gallery [-i IMAGE] [-o DIR] [--max-size N] [--threads N]\n"
    "  Applies every operation to IMAGE (or a drawn test picture) and writes DIR/index.html\n"
    "  (default DIR: gallery) with thumbnails, parameters and run times.\n";

// Candidates for the "did you mean" hint after an unknown command, for example "rnu" is answered
// with "run".
const std::vector<std::string> kCommands = {"list", "help", "run", "warp", "gallery"};

}  // namespace kivrel::tool
