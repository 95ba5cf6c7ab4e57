// End-to-end tests of the kivrel tool: it is run as a separate process on small
// files written here, and its results are compared with direct library calls.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <libexif/exif-data.h>
#include <png.h>
#include <signal.h>

#include "commands.h"
#include "image_io.h"
#include "pictures.h"
#include "registry.h"
#include "seed_reference.h"
#include "values.h"

// Passed to posix_spawn, so the tool runs with the test's own environment.
extern char** environ;

namespace kivrel::tool {
namespace {

// The result of one run. status stays -1 when the process could not be started; otherwise it holds
// the exit code, or 128 plus the signal number. out and err hold everything written to standard
// output and standard error.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads a whole file as bytes. A file that cannot be opened reads as an empty string, which the
// comparisons then reject.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scratch directory per test, removed afterwards.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place and creates the directory, so each test gets a
        // fresh one of its own; ASSERT ends the test if that fails.
        char tmpl[] = "/tmp/kivrel-tool-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // The path is single-quoted for the shell.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs the tool; `stdinFile` becomes its standard input. `started` (when given)
    // is called with the process id while the tool runs, before it is waited for.
    Outcome Run(std::vector<std::string> args, const std::string& stdinFile = "",
                const std::function<void(pid_t)>& started = {}) {
        // The tool's streams go to hidden files in the scratch directory. Nothing then needs
        // reading while the tool runs: the test only waits and reads both files afterwards.
        const std::string outFile = Path(".stdout"), errFile = Path(".stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Without a file, the tool inherits the test's standard input.
        if (!stdinFile.empty())
            posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // argv[0] is the tool's own path, as a shell would pass it.
        args.insert(args.begin(), KIVREL_TOOL_PATH);
        std::vector<char*> argv;
        // data() gives the non-const char* that posix_spawn expects; the strings stay alive in
        // args until the call returns.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome o;
        // posix_spawn reports failure through its return value, not errno. On failure the Outcome
        // comes back with status -1 and empty streams.
        const int rc = posix_spawn(&pid, KIVREL_TOOL_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0);
        if (rc != 0) return o;
        // Called between spawning and waiting, so the callback can watch or signal the live
        // process.
        if (started) started(pid);
        int status = 0;
        waitpid(pid, &status, 0);
        // Follows the shell convention: a process killed by SIGINT reports 128 + 2 = 130, which
        // the interrupt test expects.
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = ReadFile(outFile);
        o.err = ReadFile(errFile);
        // The capture files are deleted so that a later Files() lists only what the tool itself
        // left.
        unlink(outFile.c_str());
        unlink(errFile.c_str());
        return o;
    }

    // The names in the scratch directory.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        // When the directory cannot be opened, the loop ends at once and the set is empty.
        DIR* d = opendir(dir_.c_str());
        while (dirent* e = d ? readdir(d) : nullptr) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        if (d) closedir(d);
        return names;
    }

    // A small picture with every byte different from its neighbours; odd width so
    // rows carry padding.
    static Bitmap Pattern(int32_t w, int32_t h, PixelFormat f, int seed = 0) {
        // Every byte, alpha included, is (y*37 + i*11 + seed*53) mod 256, where i is the byte
        // index in the row. Neighbours differ by 11 across and 37 down; for example y=1, i=2, seed
        // 0 gives 59. Each step of seed shifts every byte by 53.
        Bitmap bmp(w, h, f);
        ScopedLock lock(bmp);
        const int32_t bpp = BytesPerPixel(f);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t i = 0; i < w * bpp; ++i)
                lock.Row(y)[i] = static_cast<uint8_t>((y * 37 + i * 11 + seed * 53) % 256);
        return bmp;
    }

    std::string dir_;
};

std::vector<uint8_t> Pixels(Bitmap& b) { return PackedPixels(b); }

// ---- end to end: the tool's result equals the library's ------------------------------------

struct RunCase {
    const char* name;
    PixelFormat format;
    std::vector<std::string> args;  // after "run"; the input and -o are added
    // Applies the same operation in process to the reloaded input; its result is the expected
    // picture.
    std::function<void(Bitmap&)> direct;
};

std::vector<RunCase> RunCases() {
    // Static, so the lambdas below can use it without capturing; it lives for the whole test
    // program.
    static Ops ops;
    return {
        {"brightness24", PixelFormat::Format24bppRgb, {"ApplyBrightness", "--Level", "-70"},
         [](Bitmap& b) { ops.ApplyBrightness(b, -70); }},
        {"channelNegationArgb", PixelFormat::Format32bppArgb,
         {"NegativeBitmap", "--RGBChannel", "3"}, [](Bitmap& b) { ops.NegativeBitmap(b, 3); }},
        {"areaFromImageSize", PixelFormat::Format24bppRgb,
         {"NegativeBitmap_Area", "--x", "1", "--y", "$H/2", "--wi", "$W-2", "--he", "2"},
         [](Bitmap& b) { ops.NegativeBitmap_Area(b, 1, b.Height() / 2, b.Width() - 2, 2); }},
        {"tables", PixelFormat::Format24bppRgb,
         {"ApplayRgb3Lut", "--pRlut", "invert", "--pGlut", "0:255,255:0", "--pBlut", "identity"},
         [](Bitmap& b) {
             // The tool's "invert" preset and the curve 0:255,255:0 both give 255 - i, since the
             // line from (0,255) to (255,0) hits every integer exactly. That is why the red and
             // green tables are the same array here.
             uint8_t inv[256], id[256];
             for (int i = 0; i < 256; ++i) {
                 inv[i] = static_cast<uint8_t>(255 - i);
                 id[i] = static_cast<uint8_t>(i);
             }
             ops.ApplayRgb3Lut(b, inv, inv, id);
         }},
        {"noiseWithSeed", PixelFormat::Format24bppRgb,
         {"GenerateBinaryNoise", "--level", "90", "--seed", "7"},
         [](Bitmap& b) {
             // Seeding the library's generator with the same 7 the tool gets through --seed makes
             // the noise identical.
             SeedRandom(7);
             ops.GenerateBinaryNoise(b, 90);
         }},
        {"hslWithProgressArgb", PixelFormat::Format32bppArgb,
         {"ApplayHSL", "--phue", "30", "--psat", "-20", "--plum", "5"},
         [](Bitmap& b) { ops.ApplayHSL(b, 30, -20, 5); }},
    };
}

class ToolRunTest : public ToolTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ToolRunTest, MatchesDirectLibraryCall) {
    const RunCase& c = GetParam();
    // The expected result starts from the saved and reloaded file, not from `in`, so both sides go
    // through the same PNG round trip.
    Bitmap in = Pattern(7, 5, c.format);
    SaveImage(in, Path("in.png"));
    std::vector<std::string> args = {"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {Path("in.png"), "-o", Path("out.png")});
    const Outcome o = Run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");  // no progress bar when stderr is not a terminal
    Bitmap out = LoadImage(Path("out.png"));
    Bitmap expected = LoadImage(Path("in.png"));
    c.direct(expected);
    // The output keeps the input's pixel format, 24 or 32 bits.
    EXPECT_EQ(out.GetPixelFormat(), c.format);
    EXPECT_EQ(Pixels(out), Pixels(expected));
}

INSTANTIATE_TEST_SUITE_P(Operations, ToolRunTest, ::testing::ValuesIn(RunCases()),
                         [](const ::testing::TestParamInfo<RunCase>& i) { return i.param.name; });

TEST_F(ToolTest, TwoImagesAndKernelsMatchTheLibrary) {
    Ops ops;
    Bitmap a = Pattern(9, 6, PixelFormat::Format24bppRgb, 1);
    Bitmap b = Pattern(9, 6, PixelFormat::Format24bppRgb, 2);
    SaveImage(a, Path("a.png"));
    SaveImage(b, Path("b.png"));

    // There is no positional input: both bitmaps of SubBitmaps are given as named options.
    Outcome o = Run({"run", "SubBitmaps", "--bmp", Path("a.png"), "--bmp2", Path("b.png"), "-o",
                     Path("sub.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap expected = LoadImage(Path("a.png"));
    Bitmap second = LoadImage(Path("b.png"));
    ops.SubBitmaps(expected, second);
    Bitmap got = LoadImage(Path("sub.png"));
    EXPECT_EQ(Pixels(got), Pixels(expected));

    // A 3 x 1 kernel 1,2,1 with divisor 4 and bias 3. The first line on standard output is the
    // operation's return value.
    o = Run({"run", "AppalyFilter", Path("a.png"), "--fw", "3", "--fh", "1", "--pMatrix",
             "1,2,1", "--k", "4", "--bias", "3", "-o", Path("conv.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, 10), "status: 1\n");
    Bitmap src = LoadImage(Path("a.png"));
    // The expectation assumes the destination starts as a copy of the source.
    Bitmap des = CopyBitmap(src);
    const float kernel[3] = {1, 2, 1};
    ops.AppalyFilter(src, des, 3, 1, kernel, 4.0f, 3.0f);
    got = LoadImage(Path("conv.png"));
    EXPECT_EQ(Pixels(got), Pixels(des));
}

TEST_F(ToolTest, WarpChainMatchesTheLibrary) {
    Ops ops;
    Bitmap in = Pattern(12, 10, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    // Nearest sampling copies whole pixels, which lets the comparison be exact.
    const Outcome o = Run({"warp", Path("in.png"), "-o", Path("w.png"), "--quality", "nearest",
                           "--lens", "Level=400", "RadiusPre=90", "--offset", "xOffPre=20"});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap src = LoadImage(Path("in.png"));
    Bitmap dst = CopyBitmap(src);
    std::vector<float> mx(12 * 10), my(12 * 10);
    ops.Matrix_FillDefualtTransform(mx.data(), my.data(), 12, 10);
    // Arguments not named on the command line are the values the tool must fill in for the
    // left-out step parameters: 0, 0, 0 for the lens, and 10 and 100 for the offset. Changing
    // those defaults breaks this test. The final 0 of the render call stands for --quality
    // nearest.
    ops.Matrix_TransformLens(mx.data(), my.data(), 12, 10, 12, 10, 400, 0, 0, 90, 0);
    ops.Matrix_TransformOffset(mx.data(), my.data(), 12, 10, 12, 10, 20, 10, 100);
    ops.Matrix_RenderToOutputBMP(src, dst, mx.data(), my.data(), 12, 10, 0);
    Bitmap got = LoadImage(Path("w.png"));
    EXPECT_EQ(Pixels(got), Pixels(dst));
}

TEST_F(ToolTest, ValueResultsArePrinted) {
    Ops ops;
    float h, s, l;
    ops.GetHSL(200, 100, 50, h, s, l);
    Outcome o = Run({"run", "GetHSL", "--R", "200", "--G", "100", "--B", "50"});
    ASSERT_EQ(o.status, 0) << o.err;
    // Value results print one "NAME: VALUE" line each after the status line, with floats formatted
    // by FormatFloat.
    EXPECT_EQ(o.out, "status: 1\nH: " + FormatFloat(h) + "\nS: " + FormatFloat(s) +
                         "\nL: " + FormatFloat(l) + "\n");

    Bitmap sel(10, 8, PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(sel);
        // Sets the blue byte of two pixels: Row(3)[12] is pixel x=4 and Row(5)[18] is pixel x=6,
        // at 3 bytes per pixel. No -o is given because this operation writes no image.
        lock.Row(3)[3 * 4] = 255;
        lock.Row(5)[3 * 6] = 255;
    }
    SaveImage(sel, Path("sel.png"));
    o = Run({"run", "SelectionRectBoundDetect", Path("sel.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap loaded = LoadImage(Path("sel.png"));
    // The library's result on the same file, formatted through ResultOf, must equal the printed
    // line.
    EXPECT_EQ(o.out, "bounds: " + ResultOf(ops.SelectionRectBoundDetect(loaded)).Text() + "\n");
}

TEST_F(ToolTest, GreyPngsBecomeColourBitmaps) {
    // A grey PNG with alpha, written with libpng directly.
    const uint8_t grey[2 * 3 * 2] = {0, 255, 10, 128, 20, 0, 30, 255, 40, 64, 250, 1};
    // Six pixels of grey and alpha, written with libpng's simplified API so the file really is of
    // the grey-with-alpha type.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_GA;
    ASSERT_TRUE(png_image_write_to_file(&image, Path("ga.png").c_str(), 0, grey, 0, nullptr));
    Bitmap b = LoadImage(Path("ga.png"));
    // The file must load as 32-bit ARGB with the grey copied into blue, green and red. The second
    // pixel (grey 10, alpha 128) becomes the bytes 10, 10, 10, 128.
    ASSERT_EQ(b.GetPixelFormat(), PixelFormat::Format32bppArgb);
    const std::vector<uint8_t> px = PackedPixels(b);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(px[i * 4], grey[i * 2]);
        EXPECT_EQ(px[i * 4 + 1], grey[i * 2]);
        EXPECT_EQ(px[i * 4 + 2], grey[i * 2]);
        EXPECT_EQ(px[i * 4 + 3], grey[i * 2 + 1]);
    }
}

TEST_F(ToolTest, SaveWritesFurtherBitmaps) {
    Bitmap in = Pattern(8, 6, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    // --save names another bitmap of the operation, bmpDes, and a file to write it to next to the
    // main output.
    const Outcome o = Run({"run", "BitBltBrushLockTarnausFlase", Path("in.png"), "--save",
                           "bmpDes=" + Path("coverage.png"), "-o", Path("painted.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // Exactly three files: the input and the two outputs, with no temporary left behind.
    EXPECT_EQ(Files(), (std::set<std::string>{"coverage.png", "in.png", "painted.png"}));
    Bitmap coverage = LoadImage(Path("coverage.png"));
    EXPECT_EQ(coverage.Width(), 8);
}

TEST_F(ToolTest, JpegInAndOut) {
    Bitmap in = Pattern(16, 8, PixelFormat::Format32bppArgb);
    SaveImage(in, Path("in.png"));
    const Outcome o = Run({"run", "GrayScale", Path("in.png"), "-o", Path("out.jpg")});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap jpeg = LoadImage(Path("out.jpg"));
    // JPEG holds no alpha, so the result of the 32-bit input reads back as 24-bit, at the same
    // size.
    EXPECT_EQ(jpeg.GetPixelFormat(), PixelFormat::Format24bppRgb);
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 8);
}

// ---- failures: one line, a non-zero status, nothing left behind ----------------------------

struct FailCase {
    const char* name;
    std::vector<std::string> args;  // "@/" stands for the scratch directory
    // The expected exit code: kExitUsage for bad command lines, kExitFailure for files that cannot
    // be read or written.
    int status;
    // A fragment that must occur in the single error line.
    std::string message;
};

std::vector<FailCase> FailCases() {
    // in.png exists in every case; out.png must never be created.
    const std::string in = "@/in.png", out = "@/out.png";
    return {
        {"unknownCommand", {"frobnicate"}, kExitUsage, "unknown command 'frobnicate'"},
        {"unknownOperation", {"run", "NoSuchOp", in, "-o", out}, kExitUsage,
         "unknown operation 'NoSuchOp'"},
        {"helpUnknown", {"help", "NoSuchOp"}, kExitUsage, "unknown operation 'NoSuchOp'"},
        {"unknownParameter", {"run", "ApplyBrightness", in, "--Levle", "3", "-o", out},
         kExitUsage, "unknown parameter --Levle"},
        {"notAnInteger", {"run", "ApplyBrightness", in, "--Level", "bright", "-o", out},
         kExitUsage, "--Level: 'bright' is not an integer"},
        {"int32Range", {"run", "ApplyBrightness", in, "--Level", "99999999999", "-o", out},
         kExitUsage, "is out of range"},
        {"int16Range", {"run", "AppalyMedianFilter", in, "--fw", "40000", "-o", out}, kExitUsage,
         "--fw: '40000' is out of range (1..99)"},
        {"kernelSize", {"run", "AppalyFilter", in, "--pMatrix", "1,2,3", "-o", out}, kExitUsage,
         "the 5 x 5 window needs 25"},
        {"tablePreset", {"run", "ApplayRgb3Lut", in, "--pRlut", "sparkle", "-o", out},
         kExitUsage, "is not a table preset"},
        {"missingBitmap", {"run", "ApplyBrightness", "--Level", "3", "-o", out}, kExitUsage,
         "ApplyBrightness needs --bmp"},
        {"missingOutput", {"run", "ApplyBrightness", in}, kExitUsage, "give -o OUT"},
        {"outputOfNoImage", {"run", "sum", "--a", "1", "-o", out}, kExitUsage,
         "writes no image"},
        {"outputExtension", {"run", "ApplyBrightness", in, "-o", "@/out.bmp"}, kExitUsage,
         "must end in .png, .jpg, .jpeg, .tif, .tiff or .webp"},
        {"missingFile", {"run", "ApplyBrightness", "@/missing.png", "-o", out}, kExitFailure,
         "/missing.png': No such file or directory"},
        {"notAnImage", {"run", "ApplyBrightness", "@/text.png", "-o", out}, kExitFailure,
         "is not a PNG, JPEG, TIFF or WebP image"},
        {"truncatedPng", {"run", "ApplyBrightness", "@/cut.png", "-o", out}, kExitFailure,
         "is not a readable PNG image"},
        {"badSecondInput", {"run", "AddBitmaps", in, "--bmp2", "@/cut.png", "-o", out},
         kExitFailure, "is not a readable PNG image"},
        {"unwritableOutput", {"run", "ApplyBrightness", in, "-o", "@/no/such/dir/out.png"},
         kExitFailure, "cannot write"},
        {"saveUnknownBitmap", {"run", "GrayScale", in, "--save", "bmpX=@/a.png", "-o", out},
         kExitUsage, "GrayScale has no bitmap bmpX"},
        {"secondFileFails",
         {"run", "GrayScale", in, "--save", "bmp=@/a.png", "-o", "@/no/such/dir/out.png"},
         kExitFailure, "cannot write"},
        {"oneBitmapTwoRoles",
         {"run", "KivAlphaMaskBlt24", in, "--bmpSpr", "same:bmpDes", "-o", out}, kExitFailure,
         "refused its bitmaps"},
        {"inputTwice", {"run", "ApplyBrightness", in, "--bmp", in, "-o", out}, kExitUsage,
         "given twice"},
        {"unknownWarpStep", {"warp", in, "-o", out, "--twirl", "x=1"}, kExitUsage,
         "unknown warp step --twirl"},
        {"warpNotANumber", {"warp", in, "-o", out, "--lens", "Level=big"}, kExitUsage,
         "--Level: 'big' is not a number"},
        {"warpMapSize", {"warp", in, "-o", out, "--lens", "MatW=3"}, kExitUsage,
         "unknown parameter --MatW"},
        {"galleryInput", {"gallery", "-i", "@/text.png", "-o", "@/g"}, kExitFailure,
         "is not a PNG, JPEG, TIFF or WebP image"},
        // Values are checked against the ranges the help documents.
        {"filterSizeNegative",
         {"run", "FastRegularBlurImage", in, "--filter_size", "-5", "-o", out}, kExitUsage,
         "--filter_size: '-5' is out of range (odd, 1..255"},
        {"filterSizeHuge",
         {"run", "FastRegularBlurImage", in, "--filter_size", "100000", "-o", out}, kExitUsage,
         "--filter_size: '100000' is out of range (odd, 1..255"},
        {"filterSizeEven", {"run", "BlurImage", in, "--filter_size", "4", "-o", out}, kExitUsage,
         "--filter_size: '4' is out of range (odd, 1..255"},
        {"divisorZero", {"run", "AppalyFilter", in, "--k", "0", "-o", out}, kExitUsage,
         "--k: '0' is out of range (not 0"},
        {"emptyWindow", {"run", "AppalyFilter", in, "--fw", "0", "--fh", "0", "-o", out},
         kExitUsage, "--fw: '0' is out of range (1..99"},
        {"windowNotANumber", {"run", "AppalyMedianFilter", in, "--fh", "wide", "-o", out},
         kExitUsage, "--fh: 'wide' is not an integer (1..99)"},
        {"qualityUnknown", {"run", "GrayScale", in, "--quality", "banana", "-o", out},
         kExitUsage, "unknown parameter --quality for GrayScale (did you mean --jpeg-quality?)"},
        {"qualityAsImageMagick", {"run", "GrayScale", in, "--quality", "40", "-o", out},
         kExitUsage, "unknown parameter --quality for GrayScale"},
        {"backgroundUnknown", {"run", "GrayScale", in, "--background", "purple", "-o", out},
         kExitUsage, "unknown parameter --background for GrayScale"},
        {"missingValue", {"run", "ApplyBrightness", in, "--Level", "-o", out}, kExitUsage,
         "--Level needs a value"},
        {"missingValueAtEnd", {"run", "ApplyBrightness", in, "-o", out, "--Level"}, kExitUsage,
         "--Level needs a value"},
        {"jpegQualityRange", {"run", "GrayScale", in, "--jpeg-quality", "0", "-o", out},
         kExitUsage, "--jpeg-quality: '0' is out of range (1..100)"},
        {"perspectiveRange", {"warp", in, "-o", out, "--perspective", "XPrespective=60"},
         kExitUsage, "--XPrespective: '60' is out of range (-49..49"},
        // Misspelt names get a suggestion.
        {"suggestOperation", {"run", "ApplyHSL", in, "-o", out}, kExitUsage,
         "unknown operation 'ApplyHSL' (did you mean ApplayHSL?)"},
        {"suggestCase", {"run", "Grayscale", in, "-o", out}, kExitUsage,
         "(did you mean GrayScale?)"},
        {"suggestMedian", {"help", "ApplyMedianFilter"}, kExitUsage,
         "(did you mean AppalyMedianFilter?)"},
        {"suggestParameter", {"run", "ApplyBrightness", in, "--Levl", "3", "-o", out},
         kExitUsage, "unknown parameter --Levl for ApplyBrightness (did you mean --Level?)"},
        {"suggestWarpStep", {"warp", in, "-o", out, "--swril"}, kExitUsage,
         "unknown warp step --swril (did you mean --swirl?)"},
        {"suggestCommand", {"rnu", "GrayScale"}, kExitUsage, "(did you mean run?)"},
        // Damaged files are refused and leave nothing behind.
        {"truncatedJpeg", {"run", "GrayScale", "@/cut.jpg", "-o", out}, kExitFailure,
         "is not a readable JPEG image"},
        {"truncatedTiff", {"run", "GrayScale", "@/cut.tif", "-o", out}, kExitFailure,
         "is not a readable TIFF image"},
        {"truncatedWebp", {"run", "GrayScale", "@/cut.webp", "-o", out}, kExitFailure,
         "is not a readable WebP image"},
        {"formatUnknown", {"run", "GrayScale", in, "--format", "bmp", "-o", out}, kExitUsage,
         "--format: 'bmp' is not one of png, jpeg, tiff, webp"},
    };
}

class ToolFailTest : public ToolTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ToolFailTest, OneLineNonZeroStatusNothingLeftBehind) {
    const FailCase& c = GetParam();
    // Every case gets the same inputs: a valid 5 x 4 PNG, a text file named like a PNG, and the
    // first half of the PNG's bytes.
    Bitmap in = Pattern(5, 4, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    std::ofstream(Path("text.png")) << "not a picture\n";
    const std::string png = ReadFile(Path("in.png"));
    std::ofstream(Path("cut.png"), std::ios::binary) << png.substr(0, png.size() / 2);
    // Larger pictures for the other formats, so that half a file still has a header.
    Bitmap big = Pattern(64, 48, PixelFormat::Format24bppRgb);
    for (const char* ext : {"jpg", "tif", "webp"}) {
        SaveImage(big, Path(std::string("whole.") + ext));
        const std::string whole = ReadFile(Path(std::string("whole.") + ext));
        std::ofstream(Path(std::string("cut.") + ext), std::ios::binary)
            << whole.substr(0, whole.size() / 2);
    }
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a.rfind("@/", 0) == 0) a = Path(a.substr(2));
    // The listing taken before the run includes all prepared files, so any new file afterwards,
    // whether output or temporary, fails the last check.
    const std::set<std::string> before = Files();
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, c.status);
    // Errors go to standard error only; nothing may appear on standard output.
    EXPECT_EQ(o.out, "");
    ASSERT_FALSE(o.err.empty());
    // Exactly one newline, so the whole failure is a single line.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.rfind("kivrel: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(Files(), before);  // no output and no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(BadInputs, ToolFailTest, ::testing::ValuesIn(FailCases()),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return i.param.name; });

TEST_F(ToolTest, AtomicFileLeavesNothingWithoutCommit) {
    {
        // Destroyed without a commit, the atomic file must leave neither its target nor a
        // temporary behind.
        AtomicFile f(Path("x.txt"));
        std::fputs("partial", f.Stream());
    }
    EXPECT_TRUE(Files().empty());
    // SaveText, by contrast, leaves the final file holding the full text.
    SaveText(Path("x.txt"), "done");
    EXPECT_EQ(Files(), std::set<std::string>{"x.txt"});
    EXPECT_EQ(ReadFile(Path("x.txt")), "done");
}

// ---- the catalogue ---------------------------------------------------------------------

TEST_F(ToolTest, ListAndHelpCoverEveryOperation) {
    const Outcome list = Run({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    const Registry& reg = Operations();
    std::set<std::string> names;
    for (const OpInfo& op : reg.All()) {
        names.insert(op.name);
        // Each operation appears indented by two spaces and followed directly by its parameter
        // list in parentheses.
        EXPECT_NE(list.out.find("  " + op.name + "("), std::string::npos) << op.name;
    }
    // Each family heading ends its own line.
    for (const std::string& family : reg.Families())
        EXPECT_NE(list.out.find(family + "\n"), std::string::npos) << family;
    // One operation and one warp step; both help texts must carry a runnable example.
    for (const char* name : {"AppalyFilter", "lens"}) {
        const Outcome h = Run({"help", name});
        EXPECT_EQ(h.status, 0) << h.err;
        EXPECT_NE(h.out.find("Example: kivrel "), std::string::npos) << h.out;
    }
    // A lower bound: adding operations keeps this passing, while a registry that lost most of them
    // fails it.
    EXPECT_GT(names.size(), 120u);
}

TEST_F(ToolTest, GalleryShowsEveryOperation) {
    Bitmap in = Pattern(24, 18, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    const Outcome o = Run({"gallery", "-i", Path("in.png"), "-o", Path("g")});
    ASSERT_EQ(o.status, 0) << o.err;
    // The command prints where to open the page.
    EXPECT_NE(o.out.find("open " + Path("g") + "/index.html"), std::string::npos);
    const std::string html = ReadFile(Path("g/index.html"));
    // A failing operation would show "failed:" on its card.
    EXPECT_EQ(html.find("failed:"), std::string::npos);
    for (const OpInfo& op : Operations().All()) {
        // Operations the registry keeps out of the gallery are not looked for.
        if (!op.inGallery) continue;
        EXPECT_NE(html.find("<h3>" + op.Id() + "</h3>"), std::string::npos) << op.Id();
    }
    // Thumbnails are stored under img/ by operation name; the 24-pixel input comes out 24 pixels
    // wide.
    Bitmap thumb = LoadImage(Path("g/img/ApplyBrightness.png"));
    EXPECT_EQ(thumb.Width(), 24);
}

// ---- every operation, in process, with extreme arguments --------------------------------

// Integer arguments at the ends of their ranges, floats huge or negative, on 24-bit
// and 32-bit pictures: every call returns, stays inside its memory (the sanitizer
// build checks) and leaves every bitmap unlocked.
class ExtremeArguments : public ::testing::TestWithParam<int> {};

TEST_P(ExtremeArguments, EveryOperationReturnsAndUnlocks) {
    // v selects one column of the tables below, so each instantiation gives every operation the
    // same kind of extreme.
    const int v = GetParam();
    const char* ints[] = {"-32768", "32767", "0", "1", "-1", "3"};
    const char* floats[] = {"-1e9", "1e9", "0", "0.5", "-3.5", "250"};
    // Static, so the 23 x 17 built-in picture and its 32-bit copy are built once and shared by all
    // six instantiations.
    static Bitmap pic24 = MakeBuiltin("picture", ImageSize{23, 17});
    static Bitmap pic32 = ConvertBitmap(pic24, PixelFormat::Format32bppArgb);
    for (const OpInfo& op : Operations().All()) {
        SCOPED_TRACE(op.Id());
        std::map<std::string, std::string> args;
        for (const ParamInfo* p : op.Visible()) {
            const std::string t = p->type;
            if (t == "int16" || t == "int32" || t == "int32 in/out") args[p->name] = ints[v];
            // Unsigned types get their own extremes. A uint8 gets 255 for v=1, 1 for v=3 and 0
            // otherwise; a uint32 gets 4294967295 only for v=0.
            if (t == "uint8") args[p->name] = v == 1 ? "255" : v == 3 ? "1" : "0";
            if (t == "uint32") args[p->name] = v == 0 ? "4294967295" : v == 3 ? "1" : "0";
            if (t == "float") args[p->name] = floats[v];
        }
        // The main bitmap parameter is given the built-in picture.
        if (!op.input.empty()) args[op.input] = "@picture";
        // Buffers the tool sizes from these stay small; the library sees the extremes
        // through every other parameter.
        for (const char* n : {"fw", "fh"})
            if (args.count(n) && (v == 0 || v == 1)) args[n] = "40";
        if (op.Find("PrjThumbArr")) args["wi"] = args["he"] = "20";
        CallContext ctx(op, args);
        // Odd v (1, 3, 5) runs on the 32-bit picture and even v on the 24-bit one.
        ctx.SetPicture(v % 2 ? &pic32 : &pic24);
        WarpMap map;
        // Map transforms need a map of the picture's size, filled with the identity first.
        if (op.mapTransform) {
            map.width = 23;
            map.height = 17;
            map.x.assign(23 * 17, 0.0f);
            map.y.assign(23 * 17, 0.0f);
            Operations().fillIdentity(map);
            ctx.SetWarp(&map);
        }
        try {
            op.invoke(ctx);
        } catch (const ToolError& e) {
            // Only a kernel of no cells is refused by the tool itself.
            EXPECT_NE(std::string(e.what()).find("kernel"), std::string::npos) << e.what();
            continue;
        }
        for (const ParamInfo& p : op.params) {
            if (p.type != std::string("Bitmap")) continue;
            Bitmap& b = ctx.BitmapFor(p.name);
            // A fresh read-write lock over the whole bitmap is expected not to throw; a lock the
            // operation failed to release would show up here.
            EXPECT_NO_THROW({
                BitmapData d = b.LockBits(Rectangle{0, 0, b.Width(), b.Height()},
                                          ImageLockMode::ReadWrite, b.GetPixelFormat());
                b.UnlockBits(d);
            }) << p.name;
        }
    }
}

// Values 0 to 5, one for each column of the ints and floats tables.
INSTANTIATE_TEST_SUITE_P(Values, ExtremeArguments, ::testing::Range(0, 6));

// ---- value syntax ----------------------------------------------------------------------

TEST(ToolValues, NumbersTablesKernelsColours) {
    const ImageSize size{200, 100};
    // With a size of 200 x 100, $W/2 is 100 and $H-10 is 90.
    EXPECT_EQ(ParseInteger("$W/2", "x", -100000, 100000, size), 100);
    EXPECT_EQ(ParseInteger("$H-10", "x", -100000, 100000, size), 90);
    EXPECT_EQ(ParseInteger("-7", "x", -100, 100, size), -7);
    // 200 * 1000 = 200000 exceeds the int16 maximum of 32767.
    EXPECT_THROW(ParseInteger("$W*1000", "x", INT16_MIN, INT16_MAX, size), ToolError);
    // ParseInteger does not trim, so trailing white space is refused.
    EXPECT_THROW(ParseInteger("7 ", "x", -100, 100, size), ToolError);
    EXPECT_THROW(ParseFloat("nan", "x", size), ToolError);
    // Finite as a double but beyond the largest float.
    EXPECT_THROW(ParseFloat("1e39", "x", size), ToolError);
    EXPECT_FLOAT_EQ(ParseFloat("-2.5", "x", size), -2.5f);

    const Lut inv = ParseLut("invert", "t");
    EXPECT_EQ(inv[0], 255);
    EXPECT_EQ(inv[255], 0);
    const Lut curve = ParseLut("0:0,100:200,255:255", "t");
    // Entry 50 lies halfway between (0,0) and (100,200).
    EXPECT_EQ(curve[50], 100);
    EXPECT_EQ(curve[100], 200);
    const Lut thr = ParseLut("threshold:128", "t");
    EXPECT_EQ(thr[127], 0);
    EXPECT_EQ(thr[128], 255);
    std::string values;
    for (int i = 0; i < 256; ++i) {
        if (i) values += ',';
        // Entry i is i/2 in integer division, so entry 255 is 127.
        values += std::to_string(i / 2);
    }
    EXPECT_EQ(ParseLut(values, "t")[255], 127);
    EXPECT_THROW(ParseLut("1,2,3", "t"), ToolError);
    // x = 300 is outside 0..255.
    EXPECT_THROW(ParseLut("0:0,300:1", "t"), ToolError);

    EXPECT_EQ(ParseKernel("box", "k", 3, 2), std::vector<float>(6, 1.0f));
    EXPECT_EQ(ParseKernel("identity", "k", 3, 3)[4], 1.0f);
    // The binomial row of length 3 times the row of length 1.
    EXPECT_EQ(ParseKernel("gauss", "k", 3, 1), (std::vector<float>{1, 2, 1}));
    EXPECT_THROW(ParseKernel("1,2", "k", 3, 3), ToolError);
    // A zero-width window is refused before any preset is read.
    EXPECT_THROW(ParseKernel("box", "k", 0, 3), ToolError);

    // Six hex digits get an opaque alpha, and the test expects that to equal FromArgb of the three
    // components.
    EXPECT_EQ(ParseColor("#102030", "c").ToArgb(), Color::FromArgb(0x10, 0x20, 0x30).ToArgb());
    EXPECT_EQ(ParseColor("1,2,3", "c").ToArgb(), Color::FromArgb(1, 2, 3).ToArgb());
    EXPECT_THROW(ParseColor("1,2,300", "c"), ToolError);
}

TEST(ToolRegistry, EntriesAreComplete) {
    // Beyond the registry's own check, every operation needs a summary and every parameter a
    // meaning, which list and help print.
    EXPECT_NO_THROW(Operations().Validate());
    for (const OpInfo& op : Operations().All()) {
        EXPECT_FALSE(op.summary.empty()) << op.Id();
        for (const ParamInfo& p : op.params) EXPECT_FALSE(p.meaning.empty()) << op.Id();
    }
}

// ---- what a file holds besides pixels -------------------------------------------------------

// An EXIF block (little-endian TIFF structure) holding only an orientation tag.
std::vector<uint8_t> OrientationExif(uint8_t orientation) {
    // 26 bytes in all: an 8-byte header pointing at the first directory at offset 8, a 2-byte
    // entry count, one 12-byte entry and a 4-byte zero link ending the chain (8 + 2 + 12 + 4). The
    // block has no "Exif" prefix; OrientationOf adds one.
    return {'I', 'I', 42, 0, 8, 0, 0, 0,         // header, first directory at 8
            1,   0,                               // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0,         // 0x0112 Orientation, SHORT, count 1
            orientation, 0, 0, 0,                 // value
            0, 0, 0, 0};                          // no next directory
}

// The orientation tag of an EXIF block, read with libexif; 0 when absent.
int OrientationOf(const std::vector<uint8_t>& exif) {
    // libexif gets the block behind the six-byte "Exif\0\0" header that precedes it inside a JPEG
    // APP1 segment.
    std::vector<unsigned char> buf = {'E', 'x', 'i', 'f', 0, 0};
    buf.insert(buf.end(), exif.begin(), exif.end());
    ExifData* ed = exif_data_new_from_data(buf.data(), static_cast<unsigned int>(buf.size()));
    if (!ed) return 0;
    ExifEntry* e = exif_content_get_entry(ed->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // Read in the block's own byte order; a block without the tag reads as 0.
    const int v = e ? exif_get_short(e->data, exif_data_get_byte_order(ed)) : 0;
    exif_data_unref(ed);
    return v;
}

// A well-formed ICC profile for the given colour space: the header and one private
// tag of 416 bytes (libpng drops profiles without tag data).
std::vector<uint8_t> TestProfile(const char* space) {
    // A 128-byte header, a 4-byte tag count and one 12-byte tag entry end at 144 (128 + 4 + 12).
    // The 416 bytes of tag data fill the rest to 560 (144 + 416). The size is stored big-endian,
    // so 560 needs only bytes 2 and 3.
    std::vector<uint8_t> icc(560, 0);
    icc[2] = 560 >> 8;                                    // size
    icc[3] = 560 & 255;
    icc[131] = 1;                                         // one tag
    std::memcpy(&icc[132], "kivr", 4);
    icc[139] = 144;                                       // at 144
    icc[142] = 416 >> 8;                                  // 416 bytes
    icc[143] = 416 & 255;
    // The tag data is the byte pattern i*7 mod 256, so a truncated or altered copy compares
    // unequal.
    for (size_t i = 144; i < icc.size(); ++i) icc[i] = static_cast<uint8_t>(i * 7);
    icc[8] = 2;                                           // version 2.1
    icc[9] = 0x10;
    std::memcpy(&icc[12], "mntr", 4);
    std::memcpy(&icc[16], space, 4);
    std::memcpy(&icc[20], "XYZ ", 4);
    std::memcpy(&icc[36], "acsp", 4);
    const uint8_t d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::memcpy(&icc[68], d50, 12);
    std::memcpy(&icc[80], "kivr", 4);                     // creator, to tell it apart
    return icc;
}

// Four 8 x 8 blocks per quadrant colour: red, green / blue, white.
Bitmap Quadrants(int32_t w, int32_t h) {
    // The top half is red on the left and green on the right, the bottom half blue and white. The
    // halves split at w/2 and h/2, and bytes are stored blue, green, red.
    Bitmap b(w, h, PixelFormat::Format24bppRgb);
    ScopedLock lock(b);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = lock.Row(y) + 3 * x;
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const int r = !bottom ? (right ? 0 : 255) : (right ? 255 : 0);
            const int g = !bottom ? (right ? 255 : 0) : (right ? 255 : 0);
            const int bl = bottom ? 255 : 0;
            p[0] = static_cast<uint8_t>(bl);
            p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(r);
        }
    return b;
}

// Blue, green, red of one pixel.
std::array<int, 3> At(Bitmap& b, int32_t x, int32_t y) {
    ScopedLock lock(b);
    // Works for 24- and 32-bit pictures; alpha, when present, is not returned.
    const uint8_t* p = lock.Row(y) + BytesPerPixel(b.GetPixelFormat()) * x;
    return {p[0], p[1], p[2]};
}

// A tolerance of 24 per channel absorbs JPEG's losses around the quadrant colours.
bool Near(std::array<int, 3> a, std::array<int, 3> b) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 24) return false;
    return true;
}

TEST_F(ToolTest, OrientedJpegsComeOutUprightWithOrientationOne) {
    // Stored 32 x 16 with red top-left; orientation 6 shows it turned clockwise (red
    // top-right), 8 anticlockwise (red bottom-left).
    const struct {
        uint8_t orientation;
        int32_t redX, redY;
    } cases[] = {{6, 15, 0}, {8, 0, 31}, {3, 31, 15}, {1, 0, 0}};
    // Red is the stored top-left quadrant (x < 16, y < 8). Shown upright, orientation 6 puts it
    // top-right in a 16 x 32 picture, at (15, 0). Orientation 8 puts it bottom-left, at (0, 31).
    // Orientation 3, a half turn, puts it bottom-right in 32 x 16, at (31, 15). Orientation 1
    // leaves it at (0, 0).
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.orientation});
        Bitmap stored = Quadrants(32, 16);
        ImageMeta meta;
        meta.exif = OrientationExif(c.orientation);
        meta.icc = TestProfile("RGB ");
        SaveOptions so;
        so.meta = &meta;
        WritePicture(stored, Path("rot.jpg"), so);
        // This first run only has to succeed on the rotated file.
        const Outcome o = Run({"run", "GrayScaleInverted", Path("rot.jpg"), "-o", Path("o.jpg")});
        ASSERT_EQ(o.status, 0) << o.err;
        // A zero-width negative area changes no pixel, so the output shows only what reading and
        // writing did.
        const Outcome same = Run({"run", "NegativeBitmap_Area", Path("rot.jpg"), "--wi", "0", "-o",
                                  Path("upright.jpg")});
        ASSERT_EQ(same.status, 0) << same.err;
        LoadOptions asStored;
        // Reading without autorotation shows the pixels as stored. An upright result here means
        // the rotation was applied to the pixels themselves.
        asStored.autorotate = false;
        Picture out = ReadPicture(Path("upright.jpg"), asStored);
        // Orientations 5 to 8 turn the picture by a quarter, which swaps width and height.
        const bool turned = c.orientation >= 5;
        EXPECT_EQ(out.bitmap.Width(), turned ? 16 : 32);
        EXPECT_EQ(out.bitmap.Height(), turned ? 32 : 16);
        EXPECT_TRUE(Near(At(out.bitmap, c.redX, c.redY), {0, 0, 255}));
        // The tag is rewritten to 1 and the profile is copied unchanged.
        EXPECT_EQ(OrientationOf(out.meta.exif), 1);
        EXPECT_EQ(out.meta.icc, meta.icc);
        // --no-autorotate keeps the pixels as stored and the tag as it was.
        ASSERT_EQ(Run({"run", "NegativeBitmap_Area", Path("rot.jpg"), "--wi", "0",
                       "--no-autorotate", "-o", Path("kept.jpg")})
                      .status,
                  0);
        Picture kept = ReadPicture(Path("kept.jpg"), asStored);
        // Kept as stored: 32 pixels wide, with the original tag.
        EXPECT_EQ(kept.bitmap.Width(), 32);
        EXPECT_EQ(OrientationOf(kept.meta.exif), c.orientation);
    }
}

TEST_F(ToolTest, ProfilesAndExifSurviveByteForByte) {
    // Orientation 1, so autorotation changes neither the pixels nor the block.
    const std::vector<uint8_t> exif = OrientationExif(1);
    for (const char* ext : {"png", "jpg", "tif", "webp"}) {
        SCOPED_TRACE(ext);
        const std::string in = Path(std::string("in.") + ext), out = Path(std::string("out.") + ext);
        Bitmap b = Pattern(9, 7, PixelFormat::Format24bppRgb);
        ImageMeta meta;
        meta.icc = TestProfile("RGB ");
        meta.exif = exif;
        SaveOptions so;
        so.meta = &meta;
        WritePicture(b, in, so);
        const Outcome o = Run({"run", "ApplyBrightness", in, "--Level", "5", "-o", out});
        ASSERT_EQ(o.status, 0) << o.err;
        Picture p = ReadPicture(out);
        EXPECT_EQ(p.meta.icc, meta.icc);
        // For TIFF only the profile is compared.
        if (std::string(ext) != "tif") {
            EXPECT_EQ(p.meta.exif, exif);
        }
    }
}

TEST_F(ToolTest, AlphaSurvivesEveryOperation) {
    // Alpha differs from pixel to pixel, so a dropped or moved plane shows.
    Bitmap in = Pattern(21, 13, PixelFormat::Format32bppArgb, 3);
    SaveImage(in, Path("in.png"));
    // The reference alpha, taken from the bitmap before saving; PNG keeps it exactly.
    const std::vector<uint8_t> alpha = AlphaPlane(in);
    size_t checked = 0;
    for (const OpInfo& op : Operations().All()) {
        // Only operations that write back into their main input and are not map transforms take
        // part.
        if (op.output.empty() || op.mapTransform || op.output != op.input) continue;
        SCOPED_TRACE(op.Id());
        const Outcome o = Run({"run", op.Id(), Path("in.png"), "-o", Path("out.png")});
        ASSERT_EQ(o.status, 0) << o.err;
        Picture p = ReadPicture(Path("out.png"));
        ASSERT_EQ(p.bitmap.GetPixelFormat(), PixelFormat::Format32bppArgb);
        // Operations of 3-byte pixels write the input's alpha back unchanged.
        if (op.fixed24) {
            EXPECT_EQ(AlphaPlane(p.bitmap), alpha);
        }
        ++checked;
    }
    // A floor on how many operations took part, so a skip condition that dropped most of them
    // would show.
    EXPECT_GT(checked, 60u);
    // Source-to-destination filters of 3-byte pixels keep the source's alpha.
    for (const char* name : {"AppalyMedianFilter", "AppalyFilter", "AppalyMaximunFilter"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run({"run", name, Path("in.png"), "-o", Path("f.png")}).status, 0);
        Bitmap f = LoadImage(Path("f.png"));
        ASSERT_EQ(f.GetPixelFormat(), PixelFormat::Format32bppArgb);
        EXPECT_EQ(AlphaPlane(f), alpha);
    }
    // Warps move alpha by the same map: with blue equal to alpha before, it still is after.
    Bitmap tied = Pattern(40, 30, PixelFormat::Format32bppArgb, 5);
    {
        ScopedLock lock(tied);
        // Blue is made equal to alpha in every pixel. A warp that moves both planes by the same
        // map keeps them equal, and nearest quality copies whole pixels, so no interpolation mixes
        // them.
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) lock.Row(y)[4 * x] = lock.Row(y)[4 * x + 3];
    }
    SaveImage(tied, Path("tied.png"));
    for (const char* step : {"--swirl", "--lens", "--offset"}) {
        SCOPED_TRACE(step);
        ASSERT_EQ(Run({"warp", Path("tied.png"), "-o", Path("w.png"), "--quality", "nearest", step})
                      .status,
                  0);
        Bitmap w = LoadImage(Path("w.png"));
        ASSERT_EQ(w.GetPixelFormat(), PixelFormat::Format32bppArgb);
        ScopedLock lock(w);
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(lock.Row(y)[4 * x], lock.Row(y)[4 * x + 3]) << x << "," << y;
    }
    // Every format with alpha keeps it.
    for (const char* ext : {"tif", "webp"}) {
        const std::string out = Path(std::string("a.") + ext);
        // --jpeg-quality 100 makes WebP lossless, which an exact alpha comparison needs.
        ASSERT_EQ(Run({"run", "GrayScale", Path("in.png"), "--jpeg-quality", "100", "-o", out}).status, 0);
        Bitmap b = LoadImage(out);
        ASSERT_EQ(b.GetPixelFormat(), PixelFormat::Format32bppArgb) << ext;
        EXPECT_EQ(AlphaPlane(b), alpha) << ext;
    }
}

// The colour type of a PNG file, read with libpng.
int PngColorType(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
    // Maps libpng's simplified format flags to PNG colour-type numbers. Colour adds 2 and alpha
    // adds 4, so grey is 0, RGB 2, grey with alpha 4 and RGBA 6; an unreadable file gives -1.
    const int t = (image.format & PNG_FORMAT_FLAG_COLOR ? 2 : 0) |
                  (image.format & PNG_FORMAT_FLAG_ALPHA ? 4 : 0);
    png_image_free(&image);
    return t;
}

TEST_F(ToolTest, GreyStaysGreyAndSixteenBitsAreReported) {
    const uint8_t grey[4 * 3] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 250, 5, 77};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 3;
    image.format = PNG_FORMAT_GRAY;
    ASSERT_TRUE(png_image_write_to_file(&image, Path("g.png").c_str(), 0, grey, 0, nullptr));
    // Adding 10 to every channel of a grey picture leaves it grey, so the output must be colour
    // type 0.
    Outcome o = Run({"run", "ApplyBrightness", Path("g.png"), "--Level", "10", "-o", Path("o.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(PngColorType(Path("o.png")), 0);  // grey
    // A result that is no longer grey is written in colour.
    o = Run({"run", "ApplayRgb3Lut", Path("g.png"), "--pRlut", "invert", "-o", Path("c.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // Inverting only the red table leaves the channels unequal.
    EXPECT_EQ(PngColorType(Path("c.png")), 2);
    // Grey JPEG in, grey JPEG out.
    Bitmap g = LoadImage(Path("g.png"));
    ImageMeta greyMeta;
    // Written with the grey flag set; the GrayScale result read back must carry the flag too.
    greyMeta.grey = true;
    SaveOptions so;
    so.meta = &greyMeta;
    WritePicture(g, Path("g.jpg"), so);
    ASSERT_EQ(Run({"run", "GrayScale", Path("g.jpg"), "-o", Path("o.jpg")}).status, 0);
    EXPECT_TRUE(ReadPicture(Path("o.jpg")).meta.grey);
    // 16-bit input: reduced, with one notice line.
    const uint16_t deep[2 * 2] = {0, 0x8080, 0xFFFF, 0x1234};
    png_image d{};
    d.version = PNG_IMAGE_VERSION;
    d.width = 2;
    d.height = 2;
    // A 16-bit grey file written through libpng's linear format; the run must reduce it and print
    // exactly one notice line.
    d.format = PNG_FORMAT_LINEAR_Y;
    ASSERT_TRUE(png_image_write_to_file(&d, Path("d.png").c_str(), 0, deep, 0, nullptr));
    o = Run({"run", "GrayScale", Path("d.png"), "-o", Path("d8.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("16 bits per channel; reduced to 8"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1);
}

TEST_F(ToolTest, DamagedFilesAreRefusedUnlessLenient) {
    Bitmap big = Pattern(64, 48, PixelFormat::Format24bppRgb);
    for (const char* ext : {"png", "jpg", "webp"}) {
        SCOPED_TRACE(ext);
        const std::string whole = Path(std::string("w.") + ext), cut = Path(std::string("c.") + ext);
        SaveImage(big, whole);
        const std::string bytes = ReadFile(whole);
        // Three quarters of each file: the header survives and the image data is cut short.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 3 / 4);
        Outcome o = Run({"run", "GrayScale", cut, "-o", Path("o.png")});
        // Refused with exit 1, a hint at --lenient, and no output file.
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("--lenient"), std::string::npos) << o.err;
        EXPECT_EQ(Files().count("o.png"), 0u);
        o = Run({"run", "GrayScale", cut, "--lenient", "-o", Path("o.png")});
        // With --lenient the run succeeds, warns about damage, and keeps the full width of 64.
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find("damaged"), std::string::npos) << o.err;
        EXPECT_EQ(LoadImage(Path("o.png")).Width(), 64);
        // Removed so that the next format's no-output check starts clean.
        std::remove(Path("o.png").c_str());
    }
}

TEST_F(ToolTest, FormatsStandardStreamsAndRawValues) {
    Bitmap in = Pattern(11, 6, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    // Lossless formats give back the pixels.
    for (const char* ext : {"tif", "webp", "png"}) {
        const std::string out = Path(std::string("copy.") + ext);
        // --wi 0 makes the negative area empty, so the output must equal the input; --jpeg-quality
        // 100 keeps WebP lossless.
        ASSERT_EQ(Run({"run", "NegativeBitmap_Area", Path("in.png"), "--wi", "0",
                       "--jpeg-quality", "100", "-o", out})
                      .status,
                  0);
        Bitmap b = LoadImage(out);
        EXPECT_EQ(PackedPixels(b), PackedPixels(in)) << ext;
    }
    // --format overrides the extension; '-' reads standard input and writes standard output.
    Outcome o = Run({"run", "NegativeBitmap", "-", "-o", "-", "--format", "tiff"}, Path("in.png"));
    ASSERT_EQ(o.status, 0) << o.err;
    // The input comes through standard input and the TIFF goes to standard output. "II" is the
    // little-endian TIFF byte-order mark, and the status line moves to standard error.
    EXPECT_EQ(o.out.substr(0, 2), "II");
    EXPECT_NE(o.err.find("status: 0"), std::string::npos);
    // --raw hands an out-of-range value to the library.
    o = Run({"run", "BlurImage", Path("in.png"), "--filter_size", "4", "--raw", "-o",
             Path("raw.png")});
    // Without --raw, filter size 4 is refused as even (the filterSizeEven case).
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(ToolTest, VersionHelpSeedAndEmptySelection) {
    Outcome o = Run({"--version"});
    ASSERT_EQ(o.status, 0);
    for (const char* part : {"kivrel ", "vector target: ", "threads: ", "libpng", "libjpeg",
                             "libtiff", "libwebp", "libexif"})
        EXPECT_NE(o.out.find(part), std::string::npos) << part;
    const std::vector<std::vector<std::string>> helps = {
        {"warp", "--help"}, {"run", "GrayScale", "--help"}, {"help", "warp"},
        {"help", "run"},    {"run", "--help"},           {"list", "--help"},
        {"gallery", "--help"}};
    for (const auto& h : helps) {
        o = Run(h);
        EXPECT_EQ(o.status, 0) << h[0] << " " << h[1] << ": " << o.err;
        // The word that must follow "usage: kivrel ". For two-word lists it is h[0], or h[1] after
        // help. For {run, GrayScale, --help} it is h[1], GrayScale, whose help instead starts with
        // "GrayScale(", the second alternative.
        const bool usage = o.out.rfind("usage: kivrel " + h[h.size() - 2 + (h[0] == "help")], 0) == 0;
        EXPECT_TRUE(usage || o.out.rfind("GrayScale(", 0) == 0) << o.out;
    }
    // --seed makes random warps repeatable.
    Bitmap in = Pattern(30, 20, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    // Two runs with seed 3 must be byte-identical, and the run with seed 4 must differ.
    for (const char* name : {"a.png", "b.png"})
        ASSERT_EQ(Run({"warp", Path("in.png"), "--random", "--seed", "3", "-o", Path(name)}).status, 0);
    ASSERT_EQ(Run({"warp", Path("in.png"), "--random", "--seed", "4", "-o", Path("c.png")}).status, 0);
    EXPECT_EQ(ReadFile(Path("a.png")), ReadFile(Path("b.png")));
    EXPECT_NE(ReadFile(Path("a.png")), ReadFile(Path("c.png")));
    // A selection without any selected pixel has no bounds.
    Bitmap black(12, 9, PixelFormat::Format24bppRgb);
    SaveImage(black, Path("none.png"));
    o = Run({"run", "SelectionRectBoundDetect", Path("none.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // A picture without selected pixels prints "empty" instead of a rectangle.
    EXPECT_EQ(o.out, "bounds: empty\n");
}

TEST_F(ToolTest, JsonResult) {
    Bitmap in = Pattern(8, 5, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    // JSON mode prints exactly one line, holding the status, operation, output path, result and
    // the load, process and save timings.
    Outcome o = Run({"run", "AppalyMedianFilter", Path("in.png"), "--json", "-o", Path("o.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1);
    // 25 cells is the median filter's default window of 5 x 5.
    for (const std::string& part : std::vector<std::string>{
             "{\"status\":\"ok\"", "\"operation\":\"AppalyMedianFilter\"",
          "\"output\":\"" + Path("o.png") + "\"", "\"result\":{\"cells\":25}", "\"timing_ms\":{\"load\":",
          "\"process\":", "\"save\":"})
        EXPECT_NE(o.out.find(part), std::string::npos) << part << " in " << o.out;
    // Without --json the line says what the number is.
    o = Run({"run", "AppalyMedianFilter", Path("in.png"), "-o", Path("o.png")});
    // Plain output names what the number counts.
    EXPECT_EQ(o.out.rfind("cells: 25 (count)\n", 0), 0u) << o.out;
    o = Run({"run", "AppalyFilter", Path("in.png"), "--k", "0", "--json", "-o", Path("x.png")});
    EXPECT_EQ(o.status, 2);
    // In JSON mode a failure also goes to standard output, as one object carrying the exit code,
    // here 2 for the usage error.
    EXPECT_EQ(o.out.rfind("{\"status\":\"error\",\"exit\":2,\"message\":\"--k: ", 0), 0u) << o.out;
}

// Results in JSON are numbers and objects, never strings: a rectangle, float
// outputs, a byte, a colour.
TEST_F(ToolTest, JsonResultsAreNumbersAndObjects) {
    Bitmap sel(12, 9, PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(sel);
        // Pixels with blue 255 at x 3..6 and y 2..4.
        for (int32_t y = 2; y < 5; ++y)
            for (int32_t x = 3; x < 7; ++x) lock.Row(y)[3 * x] = 255;
    }
    SaveImage(sel, Path("sel.png"));
    Ops ops;
    // The library's result on the in-memory bitmap; PNG is lossless, so the saved file holds the
    // same pixels.
    const Rectangle r = ops.SelectionRectBoundDetect(sel);
    float h = 0, s = 0, l = 0;
    ops.GetHSL(200, 100, 50, h, s, l);
    const struct {
        std::vector<std::string> args;
        std::string result;
    } cases[] = {
        {{"SelectionRectBoundDetect", Path("sel.png")},
         "\"result\":{\"bounds\":{\"X\":" + std::to_string(r.X) + ",\"Y\":" +
             std::to_string(r.Y) + ",\"Width\":" + std::to_string(r.Width) +
             ",\"Height\":" + std::to_string(r.Height) + "}}"},
        {{"GetHSL", "--R", "200", "--G", "100", "--B", "50"},
         "\"result\":{\"status\":1,\"H\":" + FormatFloat(h) + ",\"S\":" + FormatFloat(s) +
             ",\"L\":" + FormatFloat(l) + "}"},
        {{"ScreenBlendMode", "--clr1", "200", "--clr2", "100"},
         "\"result\":{\"result\":" + std::to_string(ops.ScreenBlendMode(200, 100)) + "}"},
        {{"findmax", "--a", "-4", "--b", "-9"}, "\"result\":{\"max\":-4}"},
    };
    // Each case runs with --json and must contain its result object. For example, findmax of -4
    // and -9 gives a bare -4, a number rather than a string.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--json");
        const Outcome o = Run(args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(c.result), std::string::npos) << c.result << " in " << o.out;
    }
}

// "auto" takes exactly the value the wand computes for the seed pixel: with
// tolerance 0, a neighbour of the seed's colour is selected at that reference
// and not one step beside it (random colours, every measure).
TEST(SeedReference, IsTheWandsOwnMeasure) {
    Ops ops;
    std::mt19937 rng(7);
    const struct {
        const char* measure;
        int param;  // 0 brightness, 1 red, 2 green, 3 blue, 4 hue
    } measures[] = {{"brightness", 0}, {"red", 1}, {"green", 2}, {"blue", 3}, {"hue", 4}};
    // Builds a 2 x 1 picture of two seed-coloured pixels and runs the wand from (0, 0) with
    // tolerance 0 around ref on one measure. It reports whether the second pixel was selected,
    // i.e. whether its blue byte in des is 255.
    auto selects = [&](uint8_t b, uint8_t g, uint8_t r, int param, int32_t ref) {
        Bitmap src(2, 1, PixelFormat::Format24bppRgb), des(2, 1, PixelFormat::Format24bppRgb);
        {
            ScopedLock lock(src);
            uint8_t* p = lock.Row(0);
            p[0] = p[3] = b;
            p[1] = p[4] = g;
            p[2] = p[5] = r;
        }
        // The other measures get tolerance -1; v and t are indexed by the param numbers of the
        // table above.
        int16_t v[5] = {0, 0, 0, 0, 0}, t[5] = {-1, -1, -1, -1, -1};
        v[param] = static_cast<int16_t>(ref);
        t[param] = 0;
        if (param >= 1 && param <= 3)  // the channel windows pass only all three together
            for (int k = 1; k <= 3; ++k) {
                if (k == param) continue;
                t[k] = 255;
            }
        // Argument order: brightness value and tolerance, the red, green and blue values, their
        // tolerances, then the hue value and tolerance.
        ops.MagicWandSelectBrightness(des, src, 0, 0, v[0], t[0], v[1], v[2], v[3], t[1], t[2],
                                      t[3], v[4], t[4], 0, 0);
        ScopedLock lock(des);
        return lock.Row(0)[3] == 255;
    };
    for (int i = 0; i < 400; ++i) {
        const auto b = static_cast<uint8_t>(rng()), g = static_cast<uint8_t>(rng()),
                   r = static_cast<uint8_t>(rng());
        for (const auto& m : measures) {
            const int32_t ref = seed::Reference(m.measure, b, g, r);
            // The exact reference must select and one step to either side must not, so an
            // off-by-one in Reference fails here.
            ASSERT_TRUE(selects(b, g, r, m.param, ref)) << m.measure << " " << int(b) << "," << int(g) << "," << int(r);
            EXPECT_FALSE(selects(b, g, r, m.param, ref - 1)) << m.measure;
            EXPECT_FALSE(selects(b, g, r, m.param, ref + 1)) << m.measure;
        }
    }
    EXPECT_EQ(seed::Reference("hue", 90, 90, 90), 0);  // a grey has no hue
    EXPECT_EQ(seed::Reference("weight", 1, 2, 3), -1);
}

TEST_F(ToolTest, AutoReferenceFromTheSeedPixel) {
    Bitmap in = Pattern(11, 9, PixelFormat::Format24bppRgb, 3);
    SaveImage(in, Path("in.png"));
    uint8_t px[3];
    {
        ScopedLock lock(in);
        // Bytes 18 to 20 of row 4 are the blue, green and red of pixel (6, 4), the seed given
        // below.
        std::copy_n(lock.Row(4) + 3 * 6, 3, px);
    }
    const int32_t y = seed::Reference("brightness", px[0], px[1], px[2]);
    const int32_t h = seed::Reference("hue", px[0], px[1], px[2]);
    Outcome o = Run({"run", "MagicWandSelectBrightness", Path("in.png"), "--x", "6", "--y", "4",
                     "--startval", "auto", "--startvalhue", "auto", "--tol", "20", "-o",
                     Path("auto.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // Each auto value is printed together with what it was taken from.
    EXPECT_NE(o.out.find("startval: " + std::to_string(y) + " (auto: the brightness of the seed pixel)\n"),
              std::string::npos) << o.out;
    EXPECT_NE(o.out.find("startvalhue: " + std::to_string(h) + " (auto: the hue of the seed pixel)\n"),
              std::string::npos) << o.out;
    // Giving the same numbers by hand must produce identical output.
    o = Run({"run", "MagicWandSelectBrightness", Path("in.png"), "--x", "6", "--y", "4",
             "--startval", std::to_string(y), "--startvalhue", std::to_string(h), "--tol", "20",
             "-o", Path("given.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap a = LoadImage(Path("auto.png")), b = LoadImage(Path("given.png"));
    EXPECT_EQ(Pixels(a), Pixels(b));
    o = Run({"run", "MagicWandSelectBrightness", Path("in.png"), "--x", "6", "--y", "4",
             "--startvalr", "auto", "--json", "-o", Path("r.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // startvalr is the red reference, so auto takes px[2], the red byte.
    EXPECT_NE(o.out.find("\"startvalr\":" + std::to_string(px[2])), std::string::npos) << o.out;
    // A seed outside the picture has no pixel; "auto" where no measure exists is no number.
    o = Run({"run", "MagicWandSelectBrightness", Path("in.png"), "--x", "40", "--startval", "auto",
             "-o", Path("x.png")});
    EXPECT_EQ(o.status, 2);
    // --y is left out, so the message shows the seed as (40, 3), with the default y.
    EXPECT_NE(o.err.find("--startval auto: the seed (40, 3) is outside the 11 x 9 picture"),
              std::string::npos) << o.err;
    o = Run({"run", "MagicWandSelectBrightness", Path("in.png"), "--tol", "auto", "-o", Path("x.png")});
    EXPECT_EQ(o.status, 2);
    // Only the wand's references take auto; the tolerance must stay an integer.
    EXPECT_NE(o.err.find("--tol: 'auto' is not an integer"), std::string::npos) << o.err;
    EXPECT_NE(Run({"help", "MagicWandSelectBrightness"}).out.find("[auto: the brightness of the pixel at x, y]"),
              std::string::npos);
}

// The blend-mode lists the table gives the zoomed blit's bmode name every mode
// of the library's mode table by value and label.
TEST(OperationTable, BlendModeListsNameEveryMode) {
    size_t seen = 0;
    for (const OpInfo& op : Operations().All()) {
        const ParamInfo* p = op.Find("bmode");
        // Only entries named KivAlphaMaskBlt24_WithZoom that have a bmode parameter count, and two
        // are expected.
        if (!p || op.name != "KivAlphaMaskBlt24_WithZoom") continue;
        ++seen;
        // Each mode must appear as its number, a space and its label.
        for (const BlendModeInfo& m : kBlendModes)
            EXPECT_NE(p->meaning.find(std::to_string(static_cast<int32_t>(m.mode)) + " " + m.label),
                      std::string::npos)
                << op.Id() << " leaves out mode " << static_cast<int32_t>(m.mode);
    }
    EXPECT_EQ(seen, 2u);
}

TEST_F(ToolTest, ListAndHelpFindOperationsByDescription) {
    Outcome o = Run({"list", "blur"});
    ASSERT_EQ(o.status, 0) << o.err;
    // Both blur operations must be listed.
    EXPECT_NE(o.out.find("  FastRegularBlurImage("), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  BlurImage("), std::string::npos) << o.out;
    // No unrelated operation may appear, and families without a match are left out entirely.
    EXPECT_EQ(o.out.find("GrayScale"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Whole image"), std::string::npos) << o.out;  // families without a match
    o = Run({"help", "median"});
    ASSERT_EQ(o.status, 0) << o.err;
    // A word that names no operation falls back to the description search.
    EXPECT_NE(o.out.find("No operation is named 'median'"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  AppalyMedianFilter("), std::string::npos) << o.out;
    o = Run({"list", "median", "weights"});  // every word must be mentioned
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("AppalyMedianFilterWithWieght("), std::string::npos) << o.out;
    // AppalyMedianFilter itself does not mention "weights", so it drops out.
    EXPECT_EQ(o.out.find("AppalyMedianFilter("), std::string::npos) << o.out;
    o = Run({"list", "nothing-mentions-this"});
    EXPECT_EQ(o.status, 2);
    // No match at all is a usage error, exit 2.
    EXPECT_NE(o.err.find("no operation mentions 'nothing-mentions-this'"), std::string::npos);
}

TEST_F(ToolTest, ParameterNamesInAnotherCaseAreTaken) {
    Bitmap in = Pattern(7, 5, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    Outcome o = Run({"run", "ApplyBrightness", Path("in.png"), "--level", "30", "-o", Path("a.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // A parameter name in the wrong case is accepted, with a one-line note on standard error.
    EXPECT_EQ(o.err, "kivrel: note: --level taken as --Level\n");
    ASSERT_EQ(Run({"run", "ApplyBrightness", Path("in.png"), "--Level", "30", "-o", Path("b.png")}).status, 0);
    Bitmap a = LoadImage(Path("a.png")), b = LoadImage(Path("b.png"));
    EXPECT_EQ(Pixels(a), Pixels(b));
    o = Run({"run", "ApplyBrightness", Path("in.png"), "--level", "30", "--Level", "3", "-o", Path("c.png")});
    EXPECT_EQ(o.status, 2);
    // Both spellings together count as the same parameter given twice.
    EXPECT_NE(o.err.find("--Level given twice"), std::string::npos) << o.err;
    // Warp steps' NAME=VALUE too.
    o = Run({"warp", Path("in.png"), "--lens", "level=300", "-o", Path("l1.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "kivrel: note: level taken as Level\n");
    ASSERT_EQ(Run({"warp", Path("in.png"), "--lens", "Level=300", "-o", Path("l2.png")}).status, 0);
    Bitmap l1 = LoadImage(Path("l1.png")), l2 = LoadImage(Path("l2.png"));
    EXPECT_EQ(Pixels(l1), Pixels(l2));
}

// The padded picture the whole-picture mode filters: `pad` copies of the edge
// pixels on every side.
Bitmap Extended(Bitmap& b, int32_t pad) {
    // Clamping the source coordinates repeats the edge pixels. With pad 2, output columns 0 to 2
    // all copy column 0, and the last three columns copy column w-1.
    const int32_t w = b.Width(), h = b.Height(), bpp = BytesPerPixel(b.GetPixelFormat());
    Bitmap out(w + 2 * pad, h + 2 * pad, b.GetPixelFormat());
    ScopedLock from(b), to(out);
    for (int32_t y = 0; y < out.Height(); ++y)
        for (int32_t x = 0; x < out.Width(); ++x) {
            const int32_t sx = std::min(std::max(x - pad, 0), w - 1);
            const int32_t sy = std::min(std::max(y - pad, 0), h - 1);
            for (int32_t c = 0; c < bpp; ++c) to.Row(y)[x * bpp + c] = from.Row(sy)[sx * bpp + c];
        }
    return out;
}

// The inverse of Extended: the inner block of (w - 2*pad) by (h - 2*pad).
Bitmap Centre(Bitmap& b, int32_t pad) {
    const int32_t bpp = BytesPerPixel(b.GetPixelFormat());
    Bitmap out(b.Width() - 2 * pad, b.Height() - 2 * pad, b.GetPixelFormat());
    ScopedLock from(b), to(out);
    for (int32_t y = 0; y < out.Height(); ++y)
        for (int32_t i = 0; i < out.Width() * bpp; ++i) to.Row(y)[i] = from.Row(y + pad)[pad * bpp + i];
    return out;
}

TEST_F(ToolTest, EdgesExtendFiltersEveryPixel) {
    Ops ops;
    Bitmap in = Pattern(13, 10, PixelFormat::Format24bppRgb, 5);
    SaveImage(in, Path("in.png"));
    // Each case: the call, the pad (its window), the caller's area, and the
    // filter run on the padded picture over that area grown by the pad.
    const struct {
        std::vector<std::string> args;
        int32_t pad;
        Rectangle area;
        // Runs the library on the padded picture; des is used only by source-to-destination
        // filters.
        std::function<void(Bitmap& padded, Bitmap& des)> direct;
    } cases[] = {
        {{"FastRegularBlurImage", "--filter_size", "5"}, 5, {0, 0, 13, 10},
         [&](Bitmap& p, Bitmap&) { ops.FastRegularBlurImage(p, 0, 0, 23, 20, 5); }},
        {{"FastSharpImage", "--filter_size", "3", "--xin", "2", "--wi", "6"}, 3, {2, 0, 6, 10},
         [&](Bitmap& p, Bitmap&) { ops.FastSharpImage(p, 2, 0, 12, 16, 3, 9); }},
        {{"AppalyMedianFilter", "--fw", "3", "--fh", "5"}, 5, {0, 0, 13, 10},
         [&](Bitmap& p, Bitmap& d) { ops.AppalyMedianFilter(p, d, 3, 5); }},
    };
    // The FastSharpImage case works on x 2..7 of the 13 x 10 picture. Grown by its pad of 3 and
    // shifted by that pad, this becomes x 2, width 6 + 2*3 = 12 and height 10 + 2*3 = 16 in the
    // padded picture, the numbers its direct call uses.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {Path("in.png"), "--edges", "extend", "-o", Path("e.png")});
        const Outcome o = Run(args);
        ASSERT_EQ(o.status, 0) << c.args[0] << ": " << o.err;
        Bitmap padded = Extended(in, c.pad);
        Bitmap des = Extended(in, c.pad);  // the destination starts as a copy of the source
        c.direct(padded, des);
        // The blur and sharpen filters work in place on the padded picture; the median filter
        // writes into des.
        const bool inPlace = c.args[0] != "AppalyMedianFilter";
        Bitmap filtered = Centre(inPlace ? padded : des, c.pad);
        // Only the caller's area is taken from the filtered centre; the rest stays as loaded.
        Bitmap expected = LoadImage(Path("in.png"));
        {
            ScopedLock from(filtered), to(expected);
            for (int32_t y = c.area.Y; y < c.area.Y + c.area.Height; ++y)
                std::copy_n(from.Row(y) + 3 * c.area.X, 3 * c.area.Width, to.Row(y) + 3 * c.area.X);
        }
        Bitmap got = LoadImage(Path("e.png"));
        EXPECT_EQ(Pixels(got), Pixels(expected)) << c.args[0];
    }
    // Exact (the default) leaves the edge band; extend filters it.
    ASSERT_EQ(Run({"run", "FastRegularBlurImage", Path("in.png"), "-o", Path("x.png")}).status, 0);
    ASSERT_EQ(Run({"run", "FastRegularBlurImage", Path("in.png"), "--edges", "extend", "-o",
                   Path("y.png")}).status, 0);
    Bitmap x = LoadImage(Path("x.png")), y = LoadImage(Path("y.png"));
    {
        ScopedLock lx(x), ly(y), li(in);
        const size_t row = static_cast<size_t>(in.Width()) * 3;
        // The top row is outside the exact filter's reach.
        EXPECT_TRUE(std::equal(lx.Row(0), lx.Row(0) + row, li.Row(0)));
        EXPECT_FALSE(std::equal(ly.Row(0), ly.Row(0) + row, li.Row(0)));
    }
    Outcome o = Run({"run", "GrayScale", Path("in.png"), "--edges", "extend", "-o", Path("g.png")});
    // --edges on an operation without a neighbourhood is a usage error, as is any mode other than
    // extend.
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("--edges applies to the neighbourhood filters"), std::string::npos);
    o = Run({"run", "BlurImage", Path("in.png"), "--edges", "wrap", "-o", Path("g.png")});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(Run({"help", "AppalyFilter"}).out.find("--edges extend"), std::string::npos);
}

TEST_F(ToolTest, BatchWithOneBadFile) {
    Bitmap a = Pattern(9, 7, PixelFormat::Format24bppRgb, 1);
    Bitmap b = Pattern(9, 7, PixelFormat::Format32bppArgb, 2);
    SaveImage(a, Path("a.png"));
    SaveImage(b, Path("b.jpg"));
    std::ofstream(Path("bad.png")) << "not a picture\n";
    Outcome o = Run({"run", "ApplyBrightness", "--Level", "20", "-d", Path("out"), Path("a.png"),
                     Path("bad.png"), Path("b.jpg")});
    // One unreadable file makes the batch exit 1, and the other files are still written.
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("1 of 3 files failed"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(Path("bad.png")), std::string::npos) << o.err;
    std::set<std::string> out;
    if (DIR* d = opendir(Path("out").c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') out.insert(e->d_name);
        closedir(d);
    }
    // Outputs keep their input names and extensions; the bad file leaves nothing behind.
    EXPECT_EQ(out, (std::set<std::string>{"a.png", "b.jpg"}));
    // Each result is the one a single run gives.
    ASSERT_EQ(Run({"run", "ApplyBrightness", "--Level", "20", Path("a.png"), "-o", Path("one.png")})
                  .status,
              0);
    // Batch output is byte for byte the same as single-run output.
    EXPECT_EQ(ReadFile(Path("out/a.png")), ReadFile(Path("one.png")));
    // Warps too, with the format changed.
    o = Run({"warp", "-d", Path("w"), Path("a.png"), Path("b.jpg"), "--format", "webp", "--lens"});
    EXPECT_EQ(o.status, 0) << o.err;
    // --format webp changes the extension, so b.jpg is written as b.webp.
    EXPECT_EQ(LoadImage(Path("w/b.webp")).Width(), 9);
}

TEST_F(ToolTest, InterruptRemovesTheTemporaryOutput) {
    // A large picture, so that saving takes a while.
    Bitmap big = Pattern(3000, 2000, PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(big);
        // Each byte is the top byte of a linear congruential sequence. The data is noisy, so the
        // PNG stays large and takes time to write.
        uint32_t s = 1;
        for (int32_t y = 0; y < 2000; ++y)
            for (int32_t i = 0; i < 9000; ++i) lock.Row(y)[i] = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 24);
    }
    SaveImage(big, Path("big.png"));
    bool interrupted = false;
    const Outcome o = Run({"run", "NegativeBitmap", Path("big.png"), "-o", Path("out.png")}, "",
                          [&](pid_t pid) {
                              // Wait for the temporary file, then interrupt.
                              for (int i = 0; i < 200000 && !interrupted; ++i) {
                                  // Polls the listing for the tool's temporary output, whose name
                                  // starts ".out.png.tmp-", and sends SIGINT as soon as it
                                  // appears.
                                  for (const std::string& f : Files())
                                      if (f.rfind(".out.png.tmp-", 0) == 0) interrupted = true;
                                  if (interrupted) kill(pid, SIGINT);
                                  else {
                                      siginfo_t info{};
                                      // WNOWAIT only peeks: an exit is reported without reaping
                                      // the child, so Run's waitpid can still collect the status.
                                      // A non-zero si_pid means the tool has already finished.
                                      waitid(P_PID, static_cast<id_t>(pid), &info,
                                             WEXITED | WNOHANG | WNOWAIT);
                                      if (info.si_pid != 0) break;
                                      // 200000 polls with 200-microsecond sleeps bound the wait to
                                      // about 40 seconds plus listing time.
                                      usleep(200);
                                  }
                              }
                          });
    // If the save finishes before the temporary file is seen, the test is skipped rather than
    // failed.
    if (!interrupted) GTEST_SKIP() << "the tool finished before it could be interrupted";
    EXPECT_EQ(o.status, 128 + SIGINT);
    // The interrupt must leave neither out.png nor its temporary.
    EXPECT_EQ(Files(), (std::set<std::string>{"big.png"}));
}

TEST_F(ToolTest, InstalledPkgConfigFollowsTheTree) {
    const std::string prefix = Path("inst");
    // Installs the build tree into the scratch prefix and discards the command's output.
    const std::string install = std::string(KIVREL_CMAKE_COMMAND) + " --install '" +
                                KIVREL_BINARY_DIR + "' --prefix '" + prefix + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    // The installed tree moved elsewhere still finds its own headers and library.
    ASSERT_EQ(std::rename(prefix.c_str(), Path("moved").c_str()), 0);
    std::string pc;
    // Any listed library directory that holds kivrel.pc is taken, the last one if several do.
    for (const char* dir : {"lib", "lib64", "lib/x86_64-linux-gnu", "lib/aarch64-linux-gnu"})
        if (access((Path("moved/") + dir + "/pkgconfig/kivrel.pc").c_str(), R_OK) == 0)
            pc = Path("moved/") + dir + "/pkgconfig";
    ASSERT_FALSE(pc.empty());
    const std::string cmd = "PKG_CONFIG_PATH='" + pc + "' pkg-config --cflags --libs kivrel > '" +
                            Path("flags.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string flags = ReadFile(Path("flags.txt"));
    // The include flags must point into the moved tree, and neither /usr/local nor the old prefix
    // may appear.
    EXPECT_NE(flags.find("-I" + Path("moved/") ), std::string::npos) << flags;
    EXPECT_EQ(flags.find("/usr/local"), std::string::npos) << flags;
    EXPECT_EQ(flags.find(prefix + "/"), std::string::npos) << flags;
}

// Threads beyond the hardware, batch output names, JPEG without alpha and the
// gallery's commands, as a newcomer meets them.
TEST_F(ToolTest, NoticesAndPasteableCommands) {
    Bitmap argb = Pattern(9, 7, PixelFormat::Format32bppArgb, 3);
    SaveImage(argb, Path("a.png"));
    Outcome o = Run({"run", "ApplyBrightness", Path("a.png"), "--Level", "5", "-o", Path("a.jpg"),
                     "--threads", "4096"});
    ASSERT_EQ(o.status, 0) << o.err;
    // 4096 threads exceeds the hardware, so a notice names the number used, and it must not
    // mention TBB.
    EXPECT_NE(o.err.find("hardware threads; using"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("TBB"), std::string::npos) << o.err;
    // Writing ARGB to JPEG drops alpha, with a notice naming the output file.
    EXPECT_NE(o.err.find("alpha"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(Path("a.jpg")), std::string::npos) << o.err;
    // Opaque pictures and formats with alpha say nothing.
    o = Run({"run", "ApplyBrightness", Path("a.png"), "--Level", "5", "-o", Path("b.png")});
    // PNG keeps alpha, so the run prints nothing.
    EXPECT_EQ(o.err, "");
    // An output folder given with a slash names its files without a double one.
    o = Run({"run", "GrayScale", "-d", Path("out") + "/", Path("a.png"), Path("b.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("wrote " + Path("out") + "/a.png"), std::string::npos) << o.out;
    // The trailing slash must not produce "//" in the printed paths.
    EXPECT_EQ(o.out.find("//"), std::string::npos) << o.out;
    // A card's command runs as shown, on the picture the card used.
    ASSERT_EQ(Run({"gallery", "-i", Path("a.png"), "-o", Path("g")}).status, 0);
    const std::string html = ReadFile(Path("g/index.html"));
    // A card shows a command that runs on the gallery's copy of the input, img/input.png, not on a
    // built-in picture name.
    const std::string want = "kivrel run GrayScale " + Path("g") + "/img/input.png -o out.png";
    ASSERT_NE(html.find(want), std::string::npos);
    EXPECT_EQ(html.find("picture.png"), std::string::npos);
    o = Run({"run", "GrayScale", Path("g/img/input.png"), "-o", Path("gs.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    // That command, run by hand, reproduces the gallery's GrayScale image byte for byte.
    EXPECT_EQ(ReadFile(Path("gs.png")), ReadFile(Path("g/img/GrayScale.png")));
}

}  // namespace
}  // namespace kivrel::tool
