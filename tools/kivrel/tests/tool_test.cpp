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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include "commands.h"
#include "image_io.h"
#include "pictures.h"
#include "registry.h"
#include "values.h"

extern char** environ;

namespace kivrel::tool {
namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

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
        char tmpl[] = "/tmp/kivrel-tool-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    Outcome Run(std::vector<std::string> args) {
        const std::string outFile = Path(".stdout"), errFile = Path(".stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        args.insert(args.begin(), KIVREL_TOOL_PATH);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome o;
        const int rc = posix_spawn(&pid, KIVREL_TOOL_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0);
        if (rc != 0) return o;
        int status = 0;
        waitpid(pid, &status, 0);
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = ReadFile(outFile);
        o.err = ReadFile(errFile);
        unlink(outFile.c_str());
        unlink(errFile.c_str());
        return o;
    }

    // The names in the scratch directory.
    std::set<std::string> Files() const {
        std::set<std::string> names;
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
    std::function<void(Bitmap&)> direct;
};

std::vector<RunCase> RunCases() {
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

    Outcome o = Run({"run", "SubBitmaps", "--bmp", Path("a.png"), "--bmp2", Path("b.png"), "-o",
                     Path("sub.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap expected = LoadImage(Path("a.png"));
    Bitmap second = LoadImage(Path("b.png"));
    ops.SubBitmaps(expected, second);
    Bitmap got = LoadImage(Path("sub.png"));
    EXPECT_EQ(Pixels(got), Pixels(expected));

    o = Run({"run", "AppalyFilter", Path("a.png"), "--fw", "3", "--fh", "1", "--pMatrix",
             "1,2,1", "--k", "4", "--bias", "3", "-o", Path("conv.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, 10), "status: 1\n");
    Bitmap src = LoadImage(Path("a.png"));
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
    const Outcome o = Run({"warp", Path("in.png"), "-o", Path("w.png"), "--quality", "nearest",
                           "--lens", "Level=400", "RadiusPre=90", "--offset", "xOffPre=20"});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap src = LoadImage(Path("in.png"));
    Bitmap dst = CopyBitmap(src);
    std::vector<float> mx(12 * 10), my(12 * 10);
    ops.Matrix_FillDefualtTransform(mx.data(), my.data(), 12, 10);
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
    EXPECT_EQ(o.out, "status: 1\nH: " + FormatFloat(h) + "\nS: " + FormatFloat(s) +
                         "\nL: " + FormatFloat(l) + "\n");

    Bitmap sel(10, 8, PixelFormat::Format24bppRgb);
    {
        ScopedLock lock(sel);
        lock.Row(3)[3 * 4] = 255;
        lock.Row(5)[3 * 6] = 255;
    }
    SaveImage(sel, Path("sel.png"));
    o = Run({"run", "SelectionRectBoundDetect", Path("sel.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    Bitmap loaded = LoadImage(Path("sel.png"));
    EXPECT_EQ(o.out, "bounds: " + FormatRectangle(ops.SelectionRectBoundDetect(loaded)) + "\n");
}

TEST_F(ToolTest, GreyPngsBecomeColourBitmaps) {
    // A grey PNG with alpha, written with libpng directly.
    const uint8_t grey[2 * 3 * 2] = {0, 255, 10, 128, 20, 0, 30, 255, 40, 64, 250, 1};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_GA;
    ASSERT_TRUE(png_image_write_to_file(&image, Path("ga.png").c_str(), 0, grey, 0, nullptr));
    Bitmap b = LoadImage(Path("ga.png"));
    ASSERT_EQ(b.GetPixelFormat(), PixelFormat::Format32bppArgb);
    const std::vector<uint8_t> px = PackedPixels(b);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(px[i * 4], grey[i * 2]);
        EXPECT_EQ(px[i * 4 + 1], grey[i * 2]);
        EXPECT_EQ(px[i * 4 + 2], grey[i * 2]);
        EXPECT_EQ(px[i * 4 + 3], grey[i * 2 + 1]);
    }
}

TEST_F(ToolTest, SaveWritesFurtherBitmaps) {
    Bitmap in = Pattern(8, 6, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    const Outcome o = Run({"run", "BitBltBrushLockTarnausFlase", Path("in.png"), "--save",
                           "bmpDes=" + Path("coverage.png"), "-o", Path("painted.png")});
    ASSERT_EQ(o.status, 0) << o.err;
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
    EXPECT_EQ(jpeg.GetPixelFormat(), PixelFormat::Format24bppRgb);
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 8);
}

// ---- failures: one line, a non-zero status, nothing left behind ----------------------------

struct FailCase {
    const char* name;
    std::vector<std::string> args;  // "@/" stands for the scratch directory
    int status;
    std::string message;
};

std::vector<FailCase> FailCases() {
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
         "--fw: '40000' is out of range (-32768..32767)"},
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
         "must end in .png, .jpg or .jpeg"},
        {"missingFile", {"run", "ApplyBrightness", "@/missing.png", "-o", out}, kExitFailure,
         "/missing.png': No such file or directory"},
        {"notAnImage", {"run", "ApplyBrightness", "@/text.png", "-o", out}, kExitFailure,
         "is not a PNG or JPEG image"},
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
         "is not a PNG or JPEG image"},
    };
}

class ToolFailTest : public ToolTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ToolFailTest, OneLineNonZeroStatusNothingLeftBehind) {
    const FailCase& c = GetParam();
    Bitmap in = Pattern(5, 4, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    std::ofstream(Path("text.png")) << "not a picture\n";
    const std::string png = ReadFile(Path("in.png"));
    std::ofstream(Path("cut.png"), std::ios::binary) << png.substr(0, png.size() / 2);
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a.rfind("@/", 0) == 0) a = Path(a.substr(2));
    const std::set<std::string> before = Files();
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, "");
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.rfind("kivrel: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(Files(), before);  // no output and no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(BadInputs, ToolFailTest, ::testing::ValuesIn(FailCases()),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return i.param.name; });

TEST_F(ToolTest, AtomicFileLeavesNothingWithoutCommit) {
    {
        AtomicFile f(Path("x.txt"));
        std::fputs("partial", f.Stream());
    }
    EXPECT_TRUE(Files().empty());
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
        EXPECT_NE(list.out.find("  " + op.name + "("), std::string::npos) << op.name;
    }
    for (const std::string& family : reg.Families())
        EXPECT_NE(list.out.find(family + "\n"), std::string::npos) << family;
    for (const char* name : {"AppalyFilter", "lens"}) {
        const Outcome h = Run({"help", name});
        EXPECT_EQ(h.status, 0) << h.err;
        EXPECT_NE(h.out.find("Example: kivrel "), std::string::npos) << h.out;
    }
    EXPECT_GT(names.size(), 120u);
}

TEST_F(ToolTest, GalleryShowsEveryOperation) {
    Bitmap in = Pattern(24, 18, PixelFormat::Format24bppRgb);
    SaveImage(in, Path("in.png"));
    const Outcome o = Run({"gallery", "-i", Path("in.png"), "-o", Path("g")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("open " + Path("g") + "/index.html"), std::string::npos);
    const std::string html = ReadFile(Path("g/index.html"));
    EXPECT_EQ(html.find("failed:"), std::string::npos);
    for (const OpInfo& op : Operations().All()) {
        if (!op.inGallery) continue;
        EXPECT_NE(html.find("<h3>" + op.Id() + "</h3>"), std::string::npos) << op.Id();
    }
    Bitmap thumb = LoadImage(Path("g/img/ApplyBrightness.png"));
    EXPECT_EQ(thumb.Width(), 24);
}

// ---- every operation, in process, with extreme arguments --------------------------------

// Integer arguments at the ends of their ranges, floats huge or negative, on 24-bit
// and 32-bit pictures: every call returns, stays inside its memory (the sanitizer
// build checks) and leaves every bitmap unlocked.
class ExtremeArguments : public ::testing::TestWithParam<int> {};

TEST_P(ExtremeArguments, EveryOperationReturnsAndUnlocks) {
    const int v = GetParam();
    const char* ints[] = {"-32768", "32767", "0", "1", "-1", "3"};
    const char* floats[] = {"-1e9", "1e9", "0", "0.5", "-3.5", "250"};
    static Bitmap pic24 = MakeBuiltin("picture", ImageSize{23, 17});
    static Bitmap pic32 = ConvertBitmap(pic24, PixelFormat::Format32bppArgb);
    for (const OpInfo& op : Operations().All()) {
        SCOPED_TRACE(op.Id());
        std::map<std::string, std::string> args;
        for (const ParamInfo* p : op.Visible()) {
            const std::string t = p->type;
            if (t == "int16" || t == "int32" || t == "int32 in/out") args[p->name] = ints[v];
            if (t == "uint8") args[p->name] = v == 1 ? "255" : v == 3 ? "1" : "0";
            if (t == "uint32") args[p->name] = v == 0 ? "4294967295" : v == 3 ? "1" : "0";
            if (t == "float") args[p->name] = floats[v];
        }
        if (!op.input.empty()) args[op.input] = "@picture";
        // Buffers the tool sizes from these stay small; the library sees the extremes
        // through every other parameter.
        for (const char* n : {"fw", "fh"})
            if (args.count(n) && (v == 0 || v == 1)) args[n] = "40";
        if (op.Find("PrjThumbArr")) args["wi"] = args["he"] = "20";
        CallContext ctx(op, args);
        ctx.SetPicture(v % 2 ? &pic32 : &pic24);
        WarpMap map;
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
            EXPECT_NO_THROW({
                BitmapData d = b.LockBits(Rectangle{0, 0, b.Width(), b.Height()},
                                          ImageLockMode::ReadWrite, b.GetPixelFormat());
                b.UnlockBits(d);
            }) << p.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ExtremeArguments, ::testing::Range(0, 6));

// ---- value syntax ----------------------------------------------------------------------

TEST(ToolValues, NumbersTablesKernelsColours) {
    const ImageSize size{200, 100};
    EXPECT_EQ(ParseInteger("$W/2", "x", -100000, 100000, size), 100);
    EXPECT_EQ(ParseInteger("$H-10", "x", -100000, 100000, size), 90);
    EXPECT_EQ(ParseInteger("-7", "x", -100, 100, size), -7);
    EXPECT_THROW(ParseInteger("$W*1000", "x", INT16_MIN, INT16_MAX, size), ToolError);
    EXPECT_THROW(ParseInteger("7 ", "x", -100, 100, size), ToolError);
    EXPECT_THROW(ParseFloat("nan", "x", size), ToolError);
    EXPECT_THROW(ParseFloat("1e39", "x", size), ToolError);
    EXPECT_FLOAT_EQ(ParseFloat("-2.5", "x", size), -2.5f);

    const Lut inv = ParseLut("invert", "t");
    EXPECT_EQ(inv[0], 255);
    EXPECT_EQ(inv[255], 0);
    const Lut curve = ParseLut("0:0,100:200,255:255", "t");
    EXPECT_EQ(curve[50], 100);
    EXPECT_EQ(curve[100], 200);
    const Lut thr = ParseLut("threshold:128", "t");
    EXPECT_EQ(thr[127], 0);
    EXPECT_EQ(thr[128], 255);
    std::string values;
    for (int i = 0; i < 256; ++i) {
        if (i) values += ',';
        values += std::to_string(i / 2);
    }
    EXPECT_EQ(ParseLut(values, "t")[255], 127);
    EXPECT_THROW(ParseLut("1,2,3", "t"), ToolError);
    EXPECT_THROW(ParseLut("0:0,300:1", "t"), ToolError);

    EXPECT_EQ(ParseKernel("box", "k", 3, 2), std::vector<float>(6, 1.0f));
    EXPECT_EQ(ParseKernel("identity", "k", 3, 3)[4], 1.0f);
    EXPECT_EQ(ParseKernel("gauss", "k", 3, 1), (std::vector<float>{1, 2, 1}));
    EXPECT_THROW(ParseKernel("1,2", "k", 3, 3), ToolError);
    EXPECT_THROW(ParseKernel("box", "k", 0, 3), ToolError);

    EXPECT_EQ(ParseColor("#102030", "c").ToArgb(), Color::FromArgb(0x10, 0x20, 0x30).ToArgb());
    EXPECT_EQ(ParseColor("1,2,3", "c").ToArgb(), Color::FromArgb(1, 2, 3).ToArgb());
    EXPECT_THROW(ParseColor("1,2,300", "c"), ToolError);
}

TEST(ToolRegistry, EntriesAreComplete) {
    EXPECT_NO_THROW(Operations().Validate());
    for (const OpInfo& op : Operations().All()) {
        EXPECT_FALSE(op.summary.empty()) << op.Id();
        for (const ParamInfo& p : op.params) EXPECT_FALSE(p.meaning.empty()) << op.Id();
    }
}

}  // namespace
}  // namespace kivrel::tool
