// kivrel::io: every format round trip with its metadata, inputs of 16 bits,
// grey, grey and alpha and turned pictures written here through libpng and
// libtiff, damaged and truncated data, and how files are written.
#include <gtest/gtest.h>
#include <kivrel/io.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using kivrel::Bitmap;
using kivrel::PixelFormat;
using kivrel::io::Error;
using kivrel::io::ErrorKind;
using kivrel::io::ImageInfo;

// A scratch folder removed with the fixture.
class IoTest : public ::testing::Test {
protected:
    // Each test gets its own folder; mkdtemp replaces the six X's in place, so tmpl holds the real
    // name afterwards and is copied into dir_.
    void SetUp() override {
        char tmpl[] = "/tmp/kivrel-io-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // Removes the folder and everything left in it, so files from one test never reach the next.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Lists the folder with ls -A, so hidden entries such as leftover temporary files also appear;
    // strcspn cuts each line at its newline, and tests compare the result with the exact names
    // they expect.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (FILE* p = popen(("ls -A '" + dir_ + "'").c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, p)) names.emplace_back(line, std::strcspn(line, "\n"));
            pclose(p);
        }
        return names;
    }

    // Set once in SetUp; Path and Files both build on it.
    std::string dir_;
};

// Save options that carry metadata to write; format "" leaves the choice to the file name's
// extension, as the save tests show.
kivrel::io::SaveOptions With(const ImageInfo* info, int quality = 92, const char* format = "") {
    kivrel::io::SaveOptions o;
    o.info = info;
    o.quality = quality;
    o.format = format;
    return o;
}

// Options that name a format but carry no metadata, for Encode and for forcing a format over the
// extension.
kivrel::io::SaveOptions Named(const char* format, int quality = 92) {
    return With(nullptr, quality, format);
}

// autorotate applies a stored orientation while reading; lenient returns what could be decoded
// from damaged data instead of throwing.
kivrel::io::LoadOptions Reading(bool autorotate, bool lenient) {
    kivrel::io::LoadOptions o;
    o.autorotate = autorotate;
    o.lenient = lenient;
    return o;
}

// Bytes per pixel: 3 for Format24bppRgb, 4 for the 32-bit formats.
int32_t Bpp(const Bitmap& b) { return kivrel::BitsPerPixel(b.GetPixelFormat()) / 8; }

// The pixels row after row without padding.
std::vector<uint8_t> Packed(Bitmap&& b);
// Copies Width * Bpp bytes from each row and skips the rest of the stride, so two bitmaps with
// different row padding compare equal when their pixels match; a 37-pixel 24-bit row gives 111
// bytes whatever the stride.
std::vector<uint8_t> Packed(Bitmap& b) {
    const kivrel::BitmapData d = b.LockBits({0, 0, b.Width(), b.Height()},
                                            kivrel::ImageLockMode::ReadWrite, b.GetPixelFormat());
    std::vector<uint8_t> out;
    const size_t row = static_cast<size_t>(b.Width()) * static_cast<size_t>(Bpp(b));
    for (int32_t y = 0; y < b.Height(); ++y) {
        const uint8_t* s = d.Scan0 + static_cast<ptrdiff_t>(y) * d.Stride;
        out.insert(out.end(), s, s + row);
    }
    b.UnlockBits(d);
    return out;
}
// Lets a temporary, such as the result of Oriented, be packed; inside, b is a named reference and
// so binds to the lvalue overload.
std::vector<uint8_t> Packed(Bitmap&& b) { return Packed(b); }

// Random pixels; `grey` makes B = G = R, `opaque` alpha 255.
Bitmap Random(int32_t w, int32_t h, PixelFormat f, uint32_t seed, bool grey = false,
              bool opaque = false) {
    // The same seed always gives the same bitmap, so a test can rebuild its expected pixels from a
    // second call with equal arguments.
    Bitmap b(w, h, f);
    std::mt19937 rng(seed);
    const kivrel::BitmapData d =
        b.LockBits({0, 0, w, h}, kivrel::ImageLockMode::ReadWrite, f);
    const int32_t bpp = Bpp(b);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = d.Scan0 + static_cast<ptrdiff_t>(y) * d.Stride + x * bpp;
            // Every channel takes a value from rng before grey or opaque overwrites any, so the
            // generator advances the same number of steps whichever flags are set.
            for (int32_t c = 0; c < bpp; ++c) p[c] = static_cast<uint8_t>(rng());
            // Byte 0 is blue in this layout; copying it to green and red makes the pixel grey.
            if (grey) p[1] = p[2] = p[0];
            if (bpp == 4 && opaque) p[3] = 255;
        }
    b.UnlockBits(d);
    return b;
}

// A smooth picture (a lossy codec keeps it close).
Bitmap Smooth(int32_t w, int32_t h, PixelFormat f) {
    Bitmap b(w, h, f);
    const kivrel::BitmapData d = b.LockBits({0, 0, w, h}, kivrel::ImageLockMode::ReadWrite, f);
    const int32_t bpp = Bpp(b);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = d.Scan0 + static_cast<ptrdiff_t>(y) * d.Stride + x * bpp;
            // Each channel changes by at most 4 per pixel step: for 37 x 23, blue runs 0 to 144,
            // green 0 to 88 and red 106 to 164, so nothing wraps and a lossy codec meets no hard
            // edges.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>(128 + x - y);
            if (bpp == 4) p[3] = 255;
        }
    b.UnlockBits(d);
    return b;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // 256 is larger than any byte difference, so a size mismatch fails every tolerance the tests
    // use.
    if (a.size() != b.size()) return 256;
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(int{a[i]} - int{b[i]}));
    return m;
}

// A small ICC profile of a colour space ("RGB " or "GRAY"): the header, a
// white point tag and 236 bytes of noise (libpng drops an iCCP chunk shorter
// than 81 bytes, which a profile this small would compress to otherwise).
std::vector<uint8_t> Profile(const char* space) {
    // Bytes 164 to 399 are noise; everything below them is the big-endian header and the single
    // tag.
    std::vector<uint8_t> p(400, 0);
    std::mt19937 rng(7);
    for (size_t i = 164; i < p.size(); ++i) p[i] = static_cast<uint8_t>(rng());
    // Bytes 0 to 3 hold the profile size big-endian: 0, 0, 1, 144 is 256 + 144 = 400, the vector's
    // length.
    p[2] = 1;
    p[3] = 400 - 256;
    const uint8_t version[4] = {2, 0x10, 0, 0};
    std::memcpy(&p[8], version, 4);
    // Device class, the colour space from the argument, the connection space and the 'acsp'
    // signature sit at their fixed header offsets 12, 16, 20 and 36.
    std::memcpy(&p[12], "mntr", 4);
    std::memcpy(&p[16], space, 4);
    std::memcpy(&p[20], "XYZ ", 4);
    std::memcpy(&p[36], "acsp", 4);
    const uint8_t d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::memcpy(&p[68], d50, 12);
    p[131] = 1;  // one tag: 'wtpt' at 144, 20 bytes
    std::memcpy(&p[132], "wtpt", 4);
    // The tag entry holds offset 144 in bytes 136 to 139 and size 20 in bytes 140 to 143,
    // big-endian, so only the last byte of each is set.
    p[139] = 144;
    p[143] = 20;
    // Tag data: the 'XYZ ' type, four zero bytes, then the same twelve white point bytes as the
    // header, ending at 164 where the noise starts.
    std::memcpy(&p[144], "XYZ ", 4);
    std::memcpy(&p[152], d50, 12);
    return p;
}

// A little-endian EXIF block: IFD0 with the orientation tag and a description.
std::vector<uint8_t> Exif(uint16_t orientation) {
    // 38 bytes: the 8-byte header, a 2-byte entry count, two 12-byte entries and a zero next-IFD
    // offset. "kiv" and its terminator fill the four-byte value field of the ASCII entry; the
    // orientation is a SHORT with count 1 in the low byte of its value field.
    return {'I', 'I', 42, 0, 8, 0, 0, 0,           // header, IFD0 at 8
            2, 0,                                  // two entries
            0x0E, 1, 2, 0, 4, 0, 0, 0, 'k', 'i', 'v', 0,  // ImageDescription "kiv"
            0x12, 1, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0,
            0, 0, 0, 0};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when
    // WriteBytes returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- round trips ---------------------------------------------------------------------------

struct RoundTrip {
    // File name saved to; With passes no format, so its extension picks one.
    const char* file;
    bool lossless;   // pixels come back exactly
    bool alpha;      // keeps alpha
    bool grey;       // keeps grey as grey
    bool exif;       // keeps the EXIF block
    // Quality passed to Save; the 100 for WebP is what makes that round trip lossless.
    int quality;
};

// What each format is expected to keep: TIFF drops the EXIF block, WebP writes grey as colour and
// JPEG has no alpha.
const RoundTrip kRoundTrips[] = {
    {"a.png", true, true, true, true, 92},
    {"a.tif", true, true, true, false, 92},
    {"a.webp", true, true, false, true, 100},  // quality 100: lossless WebP
    {"a.jpg", false, false, true, true, 95},
};

// Each format saves all four mixes of alpha and grey with a profile and an EXIF block, then checks
// that what comes back matches its row of the table.
TEST_F(IoTest, EveryFormatKeepsPixelsProfileExifAlphaAndGrey) {
    for (const RoundTrip& t : kRoundTrips) {
        SCOPED_TRACE(t.file);
        for (const bool alpha : {false, true}) {
            for (const bool grey : {false, true}) {
                SCOPED_TRACE(std::string(alpha ? "alpha " : "") + (grey ? "grey" : "colour"));
                const PixelFormat f = alpha ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb;
                // Lossless formats get noise, which has to come back bit for bit; JPEG gets the
                // smooth picture so the tolerance below stays meaningful.
                Bitmap b = t.lossless ? Random(37, 23, f, 5, grey) : Smooth(37, 23, f);
                // A grey JPEG needs a grey input, so it takes noise with B = G = R and opaque
                // alpha instead of the smooth colour picture.
                if (grey && !t.lossless) b = Random(37, 23, f, 5, true, true);
                ImageInfo info;
                info.icc = Profile(grey ? "GRAY" : "RGB ");
                info.exif = Exif(1);
                info.grey = grey;
                const kivrel::io::SaveResult saved =
                    kivrel::io::Save(b, Path(t.file), With(&info, t.quality));
                kivrel::io::Image in = kivrel::io::Load(Path(t.file));
                // The format Save reports, chosen from the extension, must be the one Load
                // detects.
                EXPECT_EQ(in.info.format, saved.format);
                // A grey profile goes with a grey file only.
                EXPECT_EQ(in.info.icc, grey && !t.grey ? std::vector<uint8_t>{} : info.icc);
                if (t.exif) {
                    EXPECT_EQ(in.info.exif, info.exif);
                }
                // Grey is reported only when the input was grey and the format keeps grey.
                EXPECT_EQ(in.info.grey, grey && t.grey);
                EXPECT_EQ(in.info.alpha, alpha && t.alpha);
                // A clean round trip is never partial or reduced, and Exif(1) is upright, so
                // nothing is rotated.
                EXPECT_FALSE(in.info.partial || in.info.reduced || in.info.rotated);
                std::vector<uint8_t> want = Packed(b);
                if (alpha && !t.alpha) {  // JPEG: colour only
                    std::vector<uint8_t> color;
                    // Keeps bytes 0 to 2 of each 4-byte pixel and drops byte 3, the alpha,
                    // matching the 24-bit bitmap JPEG returns.
                    for (size_t i = 0; i < want.size(); i += 4) color.insert(color.end(), &want[i], &want[i + 3]);
                    want = color;
                }
                if (t.lossless) {
                    EXPECT_EQ(Packed(in.bitmap), want);
                } else {
                    // Grey pixels may be off by 16 levels, colour ones by 24.
                    EXPECT_LE(MaxDifference(Packed(in.bitmap), want), grey ? 16 : 24);
                }
            }
        }
    }
}

TEST_F(IoTest, MemoryAndFileGiveTheSamePicture) {
    // Random alpha in a 32-bit picture; both paths decode the same encoded bytes, so even lossy
    // JPEG must agree exactly.
    Bitmap b = Random(19, 11, PixelFormat::Format32bppArgb, 9);
    for (const char* format : {"png", "tiff", "webp", "jpeg"}) {
        SCOPED_TRACE(format);
        const std::vector<uint8_t> bytes = kivrel::io::Encode(b, Named(format, 100));
        // Writes the very bytes Decode reads, so Load and Decode see identical input.
        WriteBytes(Path("x"), bytes);
        kivrel::io::Image a = kivrel::io::Decode(bytes.data(), bytes.size());
        kivrel::io::Image c = kivrel::io::Load(Path("x"));
        EXPECT_EQ(Packed(a.bitmap), Packed(c.bitmap));
        // Decode reports the same format strings Encode accepts.
        EXPECT_EQ(a.info.format, format);
    }
}

// ---- inputs written with libpng and libtiff ---------------------------------------------

void WritePng(const std::string& path, png_uint_32 format, int w, int h, const void* pixels) {
    // Zero-initialised, as libpng's simplified API expects before version and size are set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    // Row stride 0 means rows packed at width times channels, and no colour map is given.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr));
}

TEST_F(IoTest, SixteenBitPngIsReducedWithANotice) {
    // Two 16-bit pixels in red, green, blue order; each value is a multiple of 257 so its 8-bit
    // form is exact: 0x8080 / 257 = 128, 0x0101 / 257 = 1.
    const uint16_t px[2 * 3] = {0, 0x8080, 0xFFFF, 0xFFFF, 0x0101, 0};
    WritePng(Path("16.png"), PNG_FORMAT_LINEAR_RGB, 2, 1, px);
    kivrel::io::Image in = kivrel::io::Load(Path("16.png"));
    EXPECT_TRUE(in.info.reduced);
    ASSERT_EQ(in.info.notices.size(), 1u);
    // Exactly one notice, and it names the depth.
    EXPECT_NE(in.info.notices[0].find("16 bits"), std::string::npos);
    // Blue, green, red as stored: red 0, green 0x80, blue 0xFF, then the reverse.
    EXPECT_EQ(Packed(in.bitmap), (std::vector<uint8_t>{255, 128, 0, 0, 1, 255}));
}

TEST_F(IoTest, GreyAndGreyAlphaPngs) {
    // A 2 x 2 grey picture, one byte per pixel.
    const uint8_t g[4] = {0, 90, 200, 255};
    WritePng(Path("g.png"), PNG_FORMAT_GRAY, 2, 2, g);
    kivrel::io::Image grey = kivrel::io::Load(Path("g.png"));
    EXPECT_TRUE(grey.info.grey);
    EXPECT_FALSE(grey.info.alpha);
    // Grey is widened to three equal channels in memory; info.grey is what remembers it.
    EXPECT_EQ(grey.bitmap.GetPixelFormat(), PixelFormat::Format24bppRgb);
    EXPECT_EQ(Packed(grey.bitmap), (std::vector<uint8_t>{0, 0, 0, 90, 90, 90, 200, 200, 200, 255, 255, 255}));
    // Saved with its info it stays a one-channel file.
    kivrel::io::Save(grey.bitmap, Path("g2.png"), With(&grey.info));
    EXPECT_TRUE(kivrel::io::Load(Path("g2.png")).info.grey);
    // Without the info, or with colour added, it is written as colour.
    kivrel::io::Save(grey.bitmap, Path("g3.png"));
    EXPECT_FALSE(kivrel::io::Load(Path("g3.png")).info.grey);

    // Grey then alpha per pixel: (10, alpha 0) and (250, alpha 128).
    const uint8_t ga[4] = {10, 0, 250, 128};
    WritePng(Path("ga.png"), PNG_FORMAT_GA, 2, 1, ga);
    kivrel::io::Image both = kivrel::io::Load(Path("ga.png"));
    EXPECT_TRUE(both.info.grey && both.info.alpha);
    // Each grey byte fills blue, green and red, followed by its alpha.
    EXPECT_EQ(Packed(both.bitmap), (std::vector<uint8_t>{10, 10, 10, 0, 250, 250, 250, 128}));
    // Grey and alpha must survive a change of format to TIFF when the info goes along.
    kivrel::io::Save(both.bitmap, Path("ga2.tif"), With(&both.info));
    kivrel::io::Image back = kivrel::io::Load(Path("ga2.tif"));
    EXPECT_TRUE(back.info.grey && back.info.alpha);
    EXPECT_EQ(Packed(back.bitmap), Packed(both.bitmap));
}

// A 3 x 2 TIFF written through libtiff with the given bits and orientation tag.
void WriteTiff(const std::string& path, int bits, uint16_t orientation) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
    // Two rows written one scanline at a time; 16-bit values are v * 257, so reducing to 8 bits
    // gives v back, e.g. 200 * 257 = 51400.
    for (uint32_t y = 0; y < 2; ++y) {
        uint16_t row16[9];
        uint8_t row8[9];
        for (int i = 0; i < 9; ++i) {
            // Red carries x, green y, blue a constant: (x * 100, y * 200, 7).
            const int x = i / 3, c = i % 3;
            const int v = c == 0 ? x * 100 : c == 1 ? static_cast<int>(y) * 200 : 7;
            row8[i] = static_cast<uint8_t>(v);
            row16[i] = static_cast<uint16_t>(v * 257);
        }
        // Sample 0 because the planes are contiguous; TIFFWriteScanline returns 1 on success.
        ASSERT_EQ(TIFFWriteScanline(t, bits == 16 ? static_cast<void*>(row16) : row8, y, 0), 1);
    }
    TIFFClose(t);
}

TEST_F(IoTest, SixteenBitTiffIsReduced) {
    // Expected bytes in blue, green, red order: blue always 7, green 0 on the first row and 200 on
    // the second, red 0, 100, 200 across.
    WriteTiff(Path("16.tif"), 16, ORIENTATION_TOPLEFT);
    kivrel::io::Image in = kivrel::io::Load(Path("16.tif"));
    EXPECT_TRUE(in.info.reduced);
    EXPECT_EQ(Packed(in.bitmap), (std::vector<uint8_t>{7, 0, 0, 7, 0, 100, 7, 0, 200,
                                                       7, 200, 0, 7, 200, 100, 7, 200, 200}));
}

TEST_F(IoTest, OrientationIsAppliedOrKept) {
    // Read with default options, the stored 3 x 2 picture is turned to 2 x 3 while the tag value
    // is still reported.
    WriteTiff(Path("r.tif"), 8, ORIENTATION_RIGHTTOP);  // 6: turn a quarter clockwise
    kivrel::io::Image up = kivrel::io::Load(Path("r.tif"));
    EXPECT_TRUE(up.info.rotated);
    EXPECT_EQ(up.info.orientation, 6);
    ASSERT_EQ(up.bitmap.Width(), 2);
    ASSERT_EQ(up.bitmap.Height(), 3);
    // The stored bottom-left pixel (x 0, y 1) comes first, the top-left second.
    const std::vector<uint8_t> p = Packed(up.bitmap);
    // First row of the turned picture: (B 7, G 200, R 0) from stored (0, 1), then (7, 0, 0) from
    // (0, 0).
    EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 6),
              (std::vector<uint8_t>{7, 200, 0, 7, 0, 0}));
    // Autorotate off: pixels stay as stored, and Oriented applied afterwards must give the same
    // bytes as turning on load.
    kivrel::io::Image stored = kivrel::io::Load(Path("r.tif"), Reading(false, false));
    EXPECT_FALSE(stored.info.rotated);
    EXPECT_EQ(stored.bitmap.Width(), 3);
    EXPECT_EQ(Packed(kivrel::io::Oriented(stored.bitmap, 6)), p);
    // Kept as stored, the tag goes back into the file; turned, it is upright.
    kivrel::io::Save(stored.bitmap, Path("kept.tif"), With(&stored.info));
    // Read back without turning so the tag itself is checked.
    EXPECT_EQ(kivrel::io::Load(Path("kept.tif"), Reading(false, false)).info.orientation, 6);
    kivrel::io::Save(up.bitmap, Path("up.tif"), With(&up.info));
    // The already turned bitmap is saved with orientation 1, so the file is upright and nothing is
    // turned on load.
    EXPECT_EQ(kivrel::io::Load(Path("up.tif")).info.orientation, 1);
}

TEST_F(IoTest, TurnedJpegIsSavedUprightWithOrientationOneAndItsExif) {
    // A 40 x 30 picture saved with orientation 8 in its EXIF is read back turned, 30 wide.
    Bitmap b = Smooth(40, 30, PixelFormat::Format24bppRgb);
    ImageInfo info;
    info.exif = Exif(8);
    info.icc = Profile("RGB ");
    for (const char* out : {"o.jpg", "o.png", "o.webp"}) {
        SCOPED_TRACE(out);
        // turned.jpg is written afresh each pass, so every output format starts from the same
        // file.
        kivrel::io::Save(b, Path("turned.jpg"), With(&info));
        kivrel::io::Image in = kivrel::io::Load(Path("turned.jpg"));
        EXPECT_TRUE(in.info.rotated);
        EXPECT_EQ(in.info.orientation, 8);
        EXPECT_EQ(in.bitmap.Width(), 30);
        // Saving the turned bitmap with its info must set the orientation to 1 while keeping the
        // profile and the rest of the EXIF block.
        kivrel::io::Save(in.bitmap, Path(out), With(&in.info));
        kivrel::io::Image again = kivrel::io::Load(Path(out));
        EXPECT_FALSE(again.info.rotated);
        EXPECT_EQ(again.info.orientation, 1);
        EXPECT_EQ(again.bitmap.Width(), 30);
        EXPECT_EQ(again.info.icc, info.icc);
        // The description survives the rewrite of the block.
        const std::string exif(again.info.exif.begin(), again.info.exif.end());
        EXPECT_NE(exif.find("kiv"), std::string::npos);
    }
}

// ---- damaged data ---------------------------------------------------------------------------

TEST_F(IoTest, TruncatedFilesAreErrorsUnlessLenient) {
    Bitmap b = Random(64, 64, PixelFormat::Format24bppRgb, 3);
    for (const char* format : {"png", "jpeg", "tiff", "webp"}) {
        SCOPED_TRACE(format);
        const std::vector<uint8_t> whole = kivrel::io::Encode(b, Named(format, 80));
        // TIFF keeps its directory at the end: its damage is in the strips.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(whole.size() * 6 / 10));
        // For TIFF the length stays whole and the bytes from 30 to 60 percent are overwritten with
        // 0x5A instead.
        if (std::string(format) == "tiff") {
            cut = whole;
            for (size_t i = whole.size() * 3 / 10; i < whole.size() * 6 / 10; ++i) cut[i] = 0x5A;
        }
        try {
            // Strict decoding must throw, and with the Damaged kind.
            kivrel::io::Decode(cut.data(), cut.size());
            ADD_FAILURE() << "truncated data accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::Damaged) << e.what();
        }
        // Lenient decoding of the same bytes returns the full-size bitmap, marked partial, with at
        // least one notice.
        kivrel::io::Image part = kivrel::io::Decode(cut.data(), cut.size(), Reading(true, true));
        EXPECT_TRUE(part.info.partial);
        EXPECT_EQ(part.bitmap.Width(), 64);
        EXPECT_FALSE(part.info.notices.empty());
    }
}

TEST_F(IoTest, DamagedHeadersAndNonPicturesAreRefused) {
    Bitmap b = Random(16, 16, PixelFormat::Format24bppRgb, 4);
    struct Case {
        const char* format;
        size_t offset;  // a byte inside the header that is overwritten
    };
    // Each offset lies in its format's header: PNG byte 16 starts the IHDR width, WebP byte 12
    // follows the 12-byte RIFF header. Eight bytes from the offset are zeroed, stopping at the end
    // of shorter data.
    for (const Case c : {Case{"png", 16}, Case{"jpeg", 3}, Case{"tiff", 4}, Case{"webp", 12}}) {
        SCOPED_TRACE(c.format);
        std::vector<uint8_t> bytes = kivrel::io::Encode(b, Named(c.format));
        for (size_t i = c.offset; i < c.offset + 8 && i < bytes.size(); ++i) bytes[i] = 0;
        EXPECT_THROW(kivrel::io::Decode(bytes.data(), bytes.size()), Error);
        // Lenient reading refuses it too, or says the picture is partial.
        try {
            // Either outcome passes: a thrown Error is swallowed, a returned picture must be
            // marked partial.
            EXPECT_TRUE(kivrel::io::Decode(bytes.data(), bytes.size(), Reading(true, true)).info.partial);
        } catch (const Error&) {
        }
    }
    // Empty input, two bytes and 100 zeros carry no known signature, so each must be NotAnImage
    // rather than Damaged.
    const std::vector<std::vector<uint8_t>> junk = {{}, {'h', 'i'}, std::vector<uint8_t>(100, 0)};
    for (const std::vector<uint8_t>& j : junk) {
        try {
            kivrel::io::Decode(j.data(), j.size());
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::NotAnImage);
        }
    }
    WriteBytes(Path("empty.png"), {});
    // An empty file is refused; only the Error type is checked here.
    EXPECT_THROW(kivrel::io::Load(Path("empty.png")), Error);
    try {
        kivrel::io::Load(Path("missing.png"));
        ADD_FAILURE();
    } catch (const Error& e) {
        // A missing file is a Read error whose message names the path.
        EXPECT_EQ(e.Kind(), ErrorKind::Read);
        EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos);
    }
}

// ---- writing --------------------------------------------------------------------------------

TEST_F(IoTest, SaveChoosesTheFormatAndRefusesWhatItCannotWrite) {
    Bitmap b = Random(5, 4, PixelFormat::Format24bppRgb, 1);
    // The extension is matched without regard to case.
    EXPECT_EQ(kivrel::io::Save(b, Path("x.JPEG")).format, "jpeg");
    // A named format overrides the extension and is matched without regard to case, "TIF" giving
    // "tiff"; Load then detects TIFF from the content of x.bin.
    EXPECT_EQ(kivrel::io::Save(b, Path("x.bin"), Named("TIF")).format, "tiff");
    EXPECT_EQ(kivrel::io::Load(Path("x.bin")).info.format, "tiff");
    // An extension with no writer, a named format with no writer and a path with no extension are
    // all Argument errors.
    for (const auto& [path, format] : {std::pair{"x.bmp", ""}, {"x.png", "gif"}, {"noext", ""}}) {
        try {
            kivrel::io::Save(b, Path(path), Named(format));
            ADD_FAILURE() << path;
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::Argument);
        }
    }
    // {} names no format, and Encode has no path to take one from.
    EXPECT_THROW(kivrel::io::Encode(b, {}), Error);  // no format named
    EXPECT_THROW(kivrel::io::Save(b, Path("q.jpg"), Named("", 0)), Error);
    // Indexed pixels are refused, as is quality 0 just above.
    Bitmap indexed(4, 4, PixelFormat::Format8bppIndexed);
    EXPECT_THROW(kivrel::io::Save(indexed, Path("i.png")), Error);
    // 32-bit RGB is colour without alpha.
    Bitmap rgb32 = Random(5, 4, PixelFormat::Format32bppRgb, 2);
    kivrel::io::Save(rgb32, Path("r.png"));
    kivrel::io::Image r = kivrel::io::Load(Path("r.png"));
    EXPECT_FALSE(r.info.alpha);
    // Expected: bytes 0 to 2 of each pixel, the fourth byte dropped.
    std::vector<uint8_t> color;
    const std::vector<uint8_t> all = Packed(rgb32);
    for (size_t i = 0; i < all.size(); i += 4) color.insert(color.end(), &all[i], &all[i + 3]);
    EXPECT_EQ(Packed(r.bitmap), color);
    // Only the three successful saves left files; every refused call left nothing behind.
    EXPECT_EQ(Files(), (std::vector<std::string>{"r.png", "x.JPEG", "x.bin"}));
}

TEST_F(IoTest, JpegSaysWhenTransparencyIsDropped) {
    // Same seed, so clear differs from opaque only in its alpha bytes.
    Bitmap opaque = Random(8, 8, PixelFormat::Format32bppArgb, 1, false, true);
    EXPECT_TRUE(kivrel::io::Save(opaque, Path("o.jpg")).notices.empty());
    Bitmap clear = Random(8, 8, PixelFormat::Format32bppArgb, 1);
    // Random alpha is dropped by JPEG with one notice naming alpha; PNG keeps it and gives none.
    const kivrel::io::SaveResult r = kivrel::io::Save(clear, Path("c.jpg"));
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_NE(r.notices[0].find("alpha"), std::string::npos);
    EXPECT_TRUE(kivrel::io::Save(clear, Path("c.png")).notices.empty());
}

TEST_F(IoTest, FilesGetTheUsualModeAndFailuresLeaveNothing) {
    Bitmap b = Random(5, 4, PixelFormat::Format24bppRgb, 1);
    // With umask 027 a file created with mode 0666 ends at 0640; the old mask is restored at once
    // so later files are unaffected.
    const mode_t old = umask(027);
    kivrel::io::Save(b, Path("m.png"));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(Path("m.png").c_str(), &st), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    try {
        // A path whose directory does not exist is a Write error.
        kivrel::io::Save(b, Path("no/such/dir.png"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Write);
    }
    {
        // The AtomicFile gets data but RemoveTemporaryFiles runs before it goes out of scope; the
        // check below expects neither t.txt nor any temporary to remain.
        kivrel::io::AtomicFile f(Path("t.txt"));
        std::fputs("x", f.Stream());
        kivrel::io::RemoveTemporaryFiles();  // as an interrupt handler would
    }
    // Files lists hidden names too, so a leftover temporary would show here.
    EXPECT_EQ(Files(), (std::vector<std::string>{"m.png"}));
}

}  // namespace
