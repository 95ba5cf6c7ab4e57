// Greys a small picture and prints the first pixel.
#include <kivrel/kivrel.h>

#include <cstdio>

// Sets the first pixel of a 4x3 24-bit picture to blue 10, green 200 and red 30, greys the picture
// with GrayScale, and then prints that pixel's three bytes. The exit status is 0 only when the
// blue byte reads 164.
int main() {
    using namespace kivrel;
    Bitmap picture(4, 3, PixelFormat::Format24bppRgb);
    ClassBitmapFunctions1 ops;

    BitmapData data = picture.LockBits({0, 0, 4, 3}, ImageLockMode::ReadWrite,
                                       PixelFormat::Format24bppRgb);
    data.Scan0[0] = 10;   // blue
    data.Scan0[1] = 200;  // green
    data.Scan0[2] = 30;   // red
    picture.UnlockBits(data);

    ops.GrayScale(picture);

    data = picture.LockBits({0, 0, 4, 3}, ImageLockMode::ReadOnly, PixelFormat::Format24bppRgb);
    std::printf("%d %d %d\n", data.Scan0[0], data.Scan0[1], data.Scan0[2]);
    picture.UnlockBits(data);
    return data.Scan0[0] == 164 ? 0 : 1;
}
