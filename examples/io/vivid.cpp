// Loads a photo, makes it more vivid and sharper, and saves it with its ICC profile and EXIF.
#include <kivrel/io.h>
#include <kivrel/kivrel.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;  // vivid IN.jpg OUT.jpg
    auto [picture, info] = kivrel::io::Load(argv[1]);  // pixels upright, profile, EXIF
    kivrel::ClassBitmapFunctions1 ops;
    ops.ApplayHSL(picture, 0, 40, 0);
    ops.FastSharpImage(picture, 0, 0, picture.Width(), picture.Height(), 3, 30);
    kivrel::io::Save(picture, argv[2], info, 90);  // profile and EXIF kept
}
