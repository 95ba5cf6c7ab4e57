// Runs one fixed call per family of operations with the C++ library, for the
// Python tests to compare the module's bytes with.
//
//   kivrel_pyref <case> <output> <input>...
//
// Images travel as files: three little-endian int32 (width, height, bytes
// per pixel 3 or 4) followed by the rows without padding. The output file
// holds the image the case writes; the status goes to standard output. The
// arguments of each case are repeated in python/tests/test_reference.py.
#include <kivrel/kivrel.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Rows are packed with no padding. Wrap builds the bitmap over bytes.data() with stride
// width*channels, so it must run once bytes holds its final contents.
struct Image {
    int32_t width = 0, height = 0, channels = 3;
    std::vector<uint8_t> bytes;
    // This is a 0x0 placeholder until Wrap replaces it with a bitmap over the pixel bytes.
    kivrel::Bitmap bitmap{0, 0, kivrel::PixelFormat::Format24bppRgb};

    void Wrap() {
        // A channel count of 4 gives 32bpp ARGB, and any other value gives 24bpp RGB.
        const auto format = channels == 4 ? kivrel::PixelFormat::Format32bppArgb
                                          : kivrel::PixelFormat::Format24bppRgb;
        // The stride is width*channels, so an image 10 wide with 3 channels has 30-byte rows.
        bitmap = kivrel::Bitmap(width, height, width * channels, format, bytes.data());
    }
};

// Reads the 12-byte header and then every remaining byte as pixels. It throws when the pixel count
// differs from width*height*channels; a 4x2 image with 3 channels needs exactly 24 bytes.
Image Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Image img;
    int32_t head[3] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    img.width = head[0];
    img.height = head[1];
    img.channels = head[2];
    img.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read through the stream buffer, so !in reflects the header read, which fails
    // on a file shorter than 12 bytes.
    if (!in || img.bytes.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) *
                                       static_cast<size_t>(img.channels))
        throw std::runtime_error("bad image file " + path);
    img.Wrap();
    return img;
}

// Writes the same layout Read expects: the three header values, then bytes unchanged.
void Write(const std::string& path, const Image& img) {
    std::ofstream out(path, std::ios::binary);
    const int32_t head[3] = {img.width, img.height, img.channels};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.write(reinterpret_cast<const char*>(img.bytes.data()),
              static_cast<std::streamsize>(img.bytes.size()));
}

// Table entry i of the look-up tables the colour case uses.
uint8_t TableEntry(int table, int i) {
    // Table k maps i to (i*(3+2k) + 17k) mod 256. For example, table 1 at i=2 gives 2*5+17 = 27,
    // and table 0 is i*3 mod 256.
    return static_cast<uint8_t>((i * (3 + 2 * table) + 17 * table) & 255);
}

}  // namespace

// Returns 2 on too few arguments or an unknown case. Otherwise it writes the chosen image and
// prints the case's status.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: kivrel_pyref <case> <output> <input>...\n";
        return 2;
    }
    const std::string which = argv[1];
    std::vector<Image> in;
    // Inputs are read in argument order from argv[3] on. Read throws on a malformed file, which
    // ends the run before any case.
    for (int i = 3; i < argc; ++i) in.push_back(Read(argv[i]));
    kivrel::ClassBitmapFunctions1 ops;
    int32_t status = 0;
    // Most cases change the first input in place and write it; some cases point this at the second
    // input instead.
    Image* out = &in[0];

    if (which == "whole") {
        status = ops.ApplyBrightness(in[0].bitmap, 37);
    } else if (which == "compose") {
        status =
            ops.KivAlphaMaskBlt24_WithZoom(in[0].bitmap, in[1].bitmap, in[2].bitmap, in[3].bitmap,
                                           2, 1, 9, 6, 1, 0, 0, 1, 15, 1, 0, 200, 1);
    } else if (which == "blits") {
        status = ops.BitBltMultValueForChannel(in[0].bitmap, in[1].bitmap, 1, 1, 8, 5, 0, 2, 1);
    } else if (which == "color") {
        uint8_t t[3][256];
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 256; ++i) t[k][i] = TableEntry(k, i);
        status = ops.ApplayRgb3Lut(in[0].bitmap, t[0], t[1], t[2]);
        // Both calls work on the same bitmap, HSL after the look-up tables. Their statuses are
        // folded into one number, so 0 and -1 print as -10.
        status += 10 * ops.ApplayHSL(in[0].bitmap, 30, 20, -10);
    } else if (which == "select") {
        status =
            ops.MagicWandSelectBrightnessLMask(in[0].bitmap, in[1].bitmap, in[2].bitmap, 3, 2, 120,
                                               60, 100, 120, 140, 50, 50, 50, 30, 20, 1, 0);
    } else if (which == "masks") {
        status = ops.SelectionDetect(in[0].bitmap, in[1].bitmap,
                                     kivrel::Color::FromArgb(255, 10, 200, 30),
                                     kivrel::Color::FromArgb(255, 240, 5, 99), 1, 1, 0, 1, 0);
        // SelectionDetect writes into the second image, so that image is the output.
        out = &in[1];
    } else if (which == "filter") {
        const float kernel[15] = {1, -2, 0.5f, 3, 1, 0, -1, 2, 4, 0.25f, 1, 1, -3, 2, 1};
        // The 15 kernel values fill a 5x3 kernel, and the result goes into the second image.
        status = ops.AppalyFilter(in[0].bitmap, in[1].bitmap, 5, 3, kernel, 3.5f, 12.0f);
        out = &in[1];
    } else if (which == "noise") {
        // Seeds the library's random source with a fixed value before the noise is drawn.
        kivrel::SeedRandom(1234);
        status = ops.GenerateUniformNoise(in[0].bitmap, 90);
    } else if (which == "warp") {
        // The coordinate maps have one entry per pixel of the output image in[1]. They are filled
        // with the default transform, the swirl is added using the input's size, and then in[0] is
        // rendered through them.
        const int32_t w = in[1].width, h = in[1].height;
        std::vector<float> xs(static_cast<size_t>(w) * static_cast<size_t>(h)), ys(xs.size());
        ops.Matrix_FillDefualtTransform(xs.data(), ys.data(), w, h);
        ops.Matrix_AddSwirlTransform(xs.data(), ys.data(), w, h, in[0].width, in[0].height, 40.0f,
                                     1.5f, -2.0f, 100.0f, 0, 1);
        status =
            ops.Matrix_RenderToOutputBMP(in[0].bitmap, in[1].bitmap, xs.data(), ys.data(), w, h, 1);
        out = &in[1];
    } else {
        std::cerr << "unknown case " << which << "\n";
        return 2;
    }
    // The image is written even when the status is non-zero.
    Write(argv[2], *out);
    std::cout << status << "\n";
    return 0;
}
