// Pictures the tool draws itself: the gallery's test picture and the masks,
// selections and sprites that operations take as second inputs.
#pragma once

#include <kivrel/bitmap.h>

#include <functional>
#include <string>
#include <vector>

#include "values.h"

namespace kivrel::tool {

// Built-in picture names ("@picture", "@mask", ...) with one-line descriptions.
const std::vector<std::pair<std::string, std::string>>& BuiltinPictures();

// Draws the named built-in (without the '@') at the given size, 24-bit.
// Throws UsageError for an unknown name.
Bitmap MakeBuiltin(const std::string& name, ImageSize size);

// Every result of a function of two bytes as a 256 x 256 grey picture: the
// first argument across, the second down.
Bitmap PlotBytes(const std::function<uint8_t(uint8_t, uint8_t)>& fn);

// A copy with `pad` more pixels on every side, each a copy of the nearest edge
// pixel (same format).
Bitmap PadEdges(Bitmap& bmp, int32_t pad);
// Copies the pixels of `area` (in the coordinates of `into`, inside it) from
// `padded`, which is `into` with a `pad`-pixel border, into `into`.
void CropInto(Bitmap& padded, Bitmap& into, int32_t pad, const Rectangle& area);

// A copy scaled down by box averaging so that neither side exceeds maxSide
// (a plain copy when it already fits).
Bitmap FitWithin(Bitmap& bmp, int32_t maxSide);

}  // namespace kivrel::tool
