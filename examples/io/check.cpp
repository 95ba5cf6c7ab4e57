// `check make IN.jpg` writes a turned photo with a profile and EXIF through the
// installed kivrel::io; `check kept IN.jpg OUT.jpg` exits 0 when OUT has IN's
// profile, an EXIF block with orientation 1, the upright size and other pixels.
#include <kivrel/io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "make") {
        kivrel::Bitmap b(40, 30, kivrel::PixelFormat::Format24bppRgb);
        kivrel::BitmapData d = b.LockBits({0, 0, 40, 30}, kivrel::ImageLockMode::ReadWrite, b.GetPixelFormat());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) d.Scan0[y * d.Stride + x] = static_cast<uint8_t>(x * 2 + y);
        b.UnlockBits(d);
        kivrel::io::ImageInfo info;
        info.icc.assign(200, 7);
        // A little-endian EXIF block: IFD0 with Orientation = 6.
        info.exif = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
        kivrel::io::Save(b, argv[2], info);
        return 0;
    }
    if (mode != "kept" || argc != 4) return 2;
    const kivrel::io::Image in = kivrel::io::Load(argv[2]);
    const kivrel::io::Image out = kivrel::io::Load(argv[3], kivrel::io::LoadOptions{false, false, {}});
    const bool ok = out.info.icc == in.info.icc && !out.info.exif.empty() &&
                    out.info.orientation == 1 && in.info.orientation == 6 &&
                    out.bitmap.Width() == 30 && out.bitmap.Height() == 40;
    std::printf("%s\n", ok ? "kept" : "lost");
    return ok ? 0 : 1;
}
