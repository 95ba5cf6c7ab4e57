// Fuzz target: kivrel::io's decoders on any bytes. The first byte picks the
// options (lenient, autorotate); the rest is a file. A decode either throws
// kivrel::io::Error or gives a picture whose info agrees with its bitmap;
// a small picture is encoded again in every format and must decode to the
// same size when read the same way.
#include <kivrel/io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING in kivrel::io: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    kivrel::io::LoadOptions options;
    options.lenient = (data[0] & 1) != 0;
    options.autorotate = (data[0] & 2) != 0;
    kivrel::io::Image image = [&] {
        try {
            return kivrel::io::Decode(data + 1, size - 1, options);
        } catch (const kivrel::io::Error&) {
            return kivrel::io::Image{kivrel::Bitmap(0, 0, kivrel::PixelFormat::Format24bppRgb), {}};
        } catch (const std::bad_alloc&) {
            return kivrel::io::Image{kivrel::Bitmap(0, 0, kivrel::PixelFormat::Format24bppRgb), {}};
        }
    }();
    kivrel::Bitmap& b = image.bitmap;
    if (b.Width() == 0) return 0;
    const bool argb = b.GetPixelFormat() == kivrel::PixelFormat::Format32bppArgb;
    if (argb != image.info.alpha) Finding("alpha flag and pixel format disagree");
    if (image.info.partial && !options.lenient) Finding("partial picture without lenient");
    if (image.info.orientation < 1 || image.info.orientation > 8) Finding("orientation out of 1..8");
    if (int64_t{b.Width()} * b.Height() > 4096) return 0;
    for (const char* format : {"png", "jpeg", "tiff", "webp"}) {
        kivrel::io::SaveOptions save;
        save.format = format;
        save.info = &image.info;
        try {
            const std::vector<uint8_t> bytes = kivrel::io::Encode(b, save);
            // Read as the input was: a picture kept as stored keeps its tag.
            kivrel::io::LoadOptions same;
            same.autorotate = options.autorotate;
            const kivrel::io::Image again = kivrel::io::Decode(bytes.data(), bytes.size(), same);
            if (again.bitmap.Width() != b.Width() || again.bitmap.Height() != b.Height())
                Finding(std::string("size changed through ") + format);
        } catch (const kivrel::io::Error& e) {
            Finding(std::string(format) + " round trip failed: " + e.what());
        }
    }
    return 0;
}
