// Colour replacement, red-eye reduction and the white-balance reference.
#include <kivrel/color.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/color_cache.h"
#include "color/hsl.h"
#include "color/hsl_tables.h"
#include "color/replace_kernels.h"
#include "core/parallel.h"
#include "frame/frame.h"

namespace kivrel {

using frame::ImageView;
using frame::LockSet;
using frame::Narrow;
using frame::PixelSize;
using frame::SizeRule;

namespace {

double D(float v) { return static_cast<double>(v); }
double D(int32_t v) { return static_cast<double>(v); }
// An int converted to single precision first, as a double operand.
double F(int32_t v) { return static_cast<double>(static_cast<float>(v)); }

// Calls band(begin, end) over bands of rows in parallel.
template <class Band>
void RowBands(const ImageView& img, Band&& band) {
    core::ParallelFor(img.height, core::Grain(img.width), band);
}

// f(pixel) for every pixel, rows in parallel: each pixel on its own.
template <class Fn>
void WalkStandard(Bitmap& bmp, Fn&& f) {
    frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return;
    const ImageView& img = s.img;
    const int32_t rowBytes = img.RowBytes(s.p);
    RowBands(img, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            uint8_t* row = img.Row(y);
            for (int32_t c = 0; c < rowBytes; c += s.p) f(row + c);
        }
    });
}

// Walks every pixel as apply(px, compute(px)) where compute depends on the
// colour alone, so its results are cached (a cache per band of rows).
template <class Value, class Compute, class Apply>
void WalkByColor(Bitmap& bmp, Compute&& compute, Apply&& apply) {
    frame::SingleImage s(bmp, SizeRule::Standard);
    if (!s.Walkable()) return;
    const ImageView& img = s.img;
    const int32_t rowBytes = img.RowBytes(s.p);
    RowBands(img, [&](int32_t begin, int32_t end) {
        color::ColorCache<Value> cache(static_cast<int64_t>(end - begin) * img.width);
        for (int32_t y = begin; y < end; ++y) {
            uint8_t* row = img.Row(y);
            for (int32_t c = 0; c < rowBytes; c += s.p) {
                uint8_t* px = row + c;
                apply(px, cache.Get(color::ColorKey(px), [&] { return compute(px); }));
            }
        }
    });
}

void Unpack(uint8_t* px, uint32_t v) {
    px[0] = static_cast<uint8_t>(v);
    px[1] = static_cast<uint8_t>(v >> 8);
    px[2] = static_cast<uint8_t>(v >> 16);
}

// ---- Red-eye band in the HSL model ----

struct RedEyeBand {
    double hueHi, hueLo2, satLo, lumLo, lumHi;
    float reduction;
};

RedEyeBand MakeBand(int32_t RedHueTH, int32_t SatTH, int32_t LumTH, float Reduction) {
    const auto clamp = [](int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    if (Reduction < 0.0f) Reduction = 0.0f;
    if (Reduction > 99.0f) Reduction = 99.0f;
    RedHueTH = clamp(RedHueTH, 50);
    SatTH = clamp(SatTH, 80);
    LumTH = clamp(LumTH, 80);
    const int32_t lumLimit = 80 - LumTH;
    return RedEyeBand{F(RedHueTH), F(360 - RedHueTH), F(100 - SatTH), F(lumLimit),
                      F(100 - lumLimit), Reduction};
}

bool HueInBand(double h, const RedEyeBand& k) {
    return (0.0 <= h && h <= k.hueHi) || (k.hueLo2 <= h && h <= 360.0);
}
bool SatLumInBand(double s, double l, const RedEyeBand& k) {
    return (k.satLo <= s && s <= 100.0) && (k.lumLo <= l && l <= k.lumHi);
}

bool InBand(const uint8_t* px, const RedEyeBand& k) {
    const color::Hsl c = color::RgbToHsl(px[2], px[1], px[0]);
    return HueInBand(c.h, k) && SatLumInBand(c.s, c.l, k);
}

// Large images test their colours through tables made for the call.
bool LargeImage(const ImageView& img) {
    return static_cast<int64_t>(img.width) * img.height >= color::TablePixels();
}

// Fills table[slot] = f(slot) for the slots of a table in bands.
template <class T, class F>
void FillSlots(std::vector<T>& table, F&& f) {
    const auto rows = static_cast<int32_t>(table.size() >> 8);
    core::ParallelFor(rows, core::Grain(256 * 8), [&](int32_t b, int32_t e) {
        for (uint32_t slot = static_cast<uint32_t>(b) << 8; slot < static_cast<uint32_t>(e) << 8;
             ++slot)
            table[slot] = f(slot);
    });
}

// InBand for every colour: the hue test per hue slot, the saturation and
// lightness tests per (max, min) slot.
class BandTables {
public:
    explicit BandTables(const RedEyeBand& k) : hue_(color::kHueSlots), range_(color::kRangeSlots) {
        const color::HslTables& t = color::SharedHslTables();
        FillSlots(hue_, [&](uint32_t slot) -> uint8_t {
            return color::HslTables::HueSlotUsed(slot) &&
                   HueInBand(color::FromInternal(t.hue[slot], 360.0), k);
        });
        FillSlots(range_, [&](uint32_t slot) -> uint8_t {
            return color::HslTables::RangeSlotUsed(slot) &&
                   SatLumInBand(color::FromInternal(t.sat[slot], 100.0),
                                color::FromInternal(t.light[slot], 100.0), k);
        });
        MakeScreen();
    }
    // Whether no colour at all is in the band.
    bool Empty() const { return empty_; }
    // Bounds that every colour of the band keeps.
    const color::RedEyeScreen& Screen() const { return screen_; }
    // The tables as bits (slot s is bit s % 32 of word s / 32).
    const uint32_t* HueBits() const { return hueBits_.data(); }
    const uint32_t* RangeBits() const { return rangeBits_.data(); }

private:
    void MakeScreen() {
        color::RedEyeScreen& s = screen_;
        s = color::RedEyeScreen{255, 0, 255, 0, 255, 255, 0, true};
        bool anyRange = false, anyHue = false;
        for (uint32_t slot = 0; slot < color::kRangeSlots; ++slot) {
            if (!range_[slot]) continue;
            anyRange = true;
            const auto mx = static_cast<int32_t>(slot >> 8), mn = static_cast<int32_t>(slot & 255u);
            const int32_t avg = (mx + mn + 1) >> 1;
            s.mxLo = std::min(s.mxLo, mx);
            s.mxHi = std::max(s.mxHi, mx);
            s.mnLo = std::min(s.mnLo, mn);
            s.mnHi = std::max(s.mnHi, mn);
            s.dLo = std::min(s.dLo, mx - mn);
            s.avgLo = std::min(s.avgLo, avg);
            s.avgHi = std::max(s.avgHi, avg);
        }
        // A hue slot from 1 << 16 on has green or blue as the maximum.
        for (uint32_t slot = 0; slot < color::kHueSlots; ++slot) {
            if (!hue_[slot]) continue;
            anyHue = true;
            if (slot >> 16 != 0) s.redMax = false;
        }
        empty_ = !anyRange || !anyHue;
        const auto pack = [](const std::vector<uint8_t>& bytes, std::vector<uint32_t>& bits) {
            bits.assign(bytes.size() / 32, 0u);
            for (size_t slot = 0; slot < bytes.size(); ++slot)
                if (bytes[slot]) bits[slot / 32] |= 1u << (slot % 32);
        };
        pack(hue_, hueBits_);
        pack(range_, rangeBits_);
    }

    std::vector<uint8_t> hue_, range_;
    std::vector<uint32_t> hueBits_, rangeBits_;
    color::RedEyeScreen screen_{};
    bool empty_ = true;
};

// Calls hit(row, offset) for every pixel in the band, offset being its byte
// offset in its row; rows in parallel. The screen passes every pixel in the
// band (and few others), the tables then decide.
template <class Hit>
void ForBandPixels(const ImageView& img, int32_t p, const BandTables& tables, Hit&& hit) {
    if (tables.Empty()) return;
    RowBands(img, [&](int32_t begin, int32_t end) {
        std::vector<int32_t> found(static_cast<size_t>(img.width));
        for (int32_t y = begin; y < end; ++y) {
            const uint8_t* row = img.Row(y);
            const int32_t n = color::RedEyeBandRow(row, img.width, p, tables.Screen(),
                                                   tables.HueBits(), tables.RangeBits(),
                                                   found.data());
            for (int32_t k = 0; k < n; ++k) hit(y, found[static_cast<size_t>(k)] * p);
        }
    });
}

}  // namespace

int32_t ColorOperations::SpecificColorReplace(Bitmap& bmp, int32_t srcR, int32_t srcG,
                                              int32_t srcB, int32_t desR, int32_t desG,
                                              int32_t desB) {
    const uint8_t r = frame::LowByte(desR), g = frame::LowByte(desG), b = frame::LowByte(desB);
    WalkStandard(bmp, [=](uint8_t* px) {
        if (px[0] == srcB && px[1] == srcG && px[2] == srcR) {
            px[0] = b;
            px[1] = g;
            px[2] = r;
        }
    });
    return 0;
}

int32_t ColorOperations::ColorAnuReplace(Bitmap& bmpSrc, int32_t phue, int32_t psat,
                                         int32_t plum, int32_t pstarthueval, int32_t ptol,
                                         int32_t pedge, int32_t pr, int32_t pg, int32_t pb,
                                         int32_t hsltype) {
    // Only a relative (0) or an absolute (1) shift is defined.
    if (hsltype != 0 && hsltype != 1) return 1;
    const bool absolute = hsltype == 1;
    color::AnuSetup k{};
    k.absolute = absolute;
    k.phue = phue;
    k.hueFactor = F(phue) / 360.0;
    k.satShift = absolute ? F(psat) : F(psat) / 100.0;
    k.valShift = absolute ? F(plum) : F(plum) / 100.0;
    k.bandLo = static_cast<float>(frame::WrapSub(pstarthueval, ptol));
    k.bandHi = static_cast<float>(frame::WrapAdd(pstarthueval, ptol));
    k.centre = pstarthueval;
    k.rLo = frame::WrapSub(pr, ptol);
    k.rHi = frame::WrapAdd(pr, ptol);
    k.gLo = frame::WrapSub(pg, ptol);
    k.gHi = frame::WrapAdd(pg, ptol);
    k.bLo = frame::WrapSub(pb, ptol);
    k.bHi = frame::WrapAdd(pb, ptol);
    k.soft = pedge > 0;
    // A chosen pixel implies ptol != 0, so edgeW is then not 0.
    k.edgeW = Narrow(F(ptol) / 100.0 * F(pedge));
    k.inner = std::fabs(Narrow(D(ptol) - D(k.edgeW)));
    bool large = false;
    {
        frame::SingleImage s(bmpSrc, SizeRule::Standard);
        large = s.Walkable() && LargeImage(s.img);
    }
    if (!large) {
        WalkByColor<uint32_t>(
            bmpSrc, [&k](const uint8_t* px) { return color::AnuColor(px, k); }, Unpack);
        return 1;
    }
    // Vector lanes with the hexagon levels of each (max, min) made for the
    // call; the pixels the lanes leave one by one.
    const color::AnuTables tables(k);
    frame::SingleImage s(bmpSrc, SizeRule::Standard);
    if (!s.Walkable()) return 1;
    const ImageView& img = s.img;
    RowBands(img, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            uint8_t* row = img.Row(y);
            const int32_t done =
                color::AnuRowLanes(row, img.width, s.p, k, tables.levels.data());
            for (int32_t x = done; x < img.width; ++x) {
                uint8_t* px = row + static_cast<std::ptrdiff_t>(x) * s.p;
                Unpack(px, color::AnuColor(px, k));
            }
        }
    });
    return 1;
}

int32_t ColorOperations::ApplayRedEyeFilter(Bitmap& bmpDes, int32_t rrdc, int32_t rth,
                                            int32_t gth) {
    // A negative amount would raise red past 255.
    if (rrdc < 0) rrdc = 0;
    frame::SingleImage s(bmpDes, SizeRule::Standard);
    if (!s.Walkable()) return 1;
    const ImageView& img = s.img;
    const int32_t p = s.p;
    // Every pixel but the last of its row is a possible centre.
    const int32_t lastCentre = (img.width - 1) * p;
    const std::ptrdiff_t stride = img.stride;
    for (int32_t y = 0; y < img.height; ++y) {
        uint8_t* row = img.Row(y);
        const bool up = y > 0;
        const bool down = y < img.height - 1;
        for (int32_t c = 0; c < lastCentre; c += p) {
            uint8_t* px = row + c;
            const int32_t R = px[2];
            if (!(R > rth && R - px[1] > gth && R - px[0] > gth)) continue;
            const int32_t reduced = R - rrdc;
            const uint8_t r = static_cast<uint8_t>(reduced > 0 ? reduced : 0);
            uint8_t* red = px + 2;
            red[0] = r;
            red[p] = r;
            if (c > 3) red[-p] = r;
            if (up) {
                red[-stride] = r;
                red[p - stride] = r;
                if (c > 3) red[-p - stride] = r;
            }
            if (down) {
                red[stride] = r;
                red[p + stride] = r;
                if (c > 3) red[-p + stride] = r;
            }
        }
    }
    return 1;
}

int32_t ColorOperations::ApplayRedEyeFilterPPP2(Bitmap& bmp, int32_t RedHueTH, int32_t SatTH,
                                                int32_t LumTH, float Reduction) {
    const RedEyeBand k = MakeBand(RedHueTH, SatTH, LumTH, Reduction);
    const double keep = Narrow(99.0 - D(k.reduction));
    const auto reduce = [keep](uint8_t* px, bool in) {
        if (!in) return;
        for (int i = 0; i < 3; ++i)
            px[i] = frame::LowByte(frame::TruncInt32(static_cast<double>(px[i]) * keep / 100.0));
    };
    bool large = false;
    {
        frame::SingleImage s(bmp, SizeRule::Standard);
        large = s.Walkable() && LargeImage(s.img);
    }
    if (large) {
        const BandTables tables(k);
        uint8_t kept[256];  // each byte's darkened value
        for (int32_t v = 0; v < 256; ++v)
            kept[v] = frame::LowByte(frame::TruncInt32(static_cast<double>(v) * keep / 100.0));
        frame::SingleImage s(bmp, SizeRule::Standard);
        if (!s.Walkable()) return 0;
        ForBandPixels(s.img, s.p, tables, [&](int32_t y, int32_t c) {
            uint8_t* px = s.img.Row(y) + c;
            px[0] = kept[px[0]];
            px[1] = kept[px[1]];
            px[2] = kept[px[2]];
        });
    } else {
        WalkByColor<bool>(bmp, [&k](const uint8_t* px) { return InBand(px, k); }, reduce);
    }
    return 0;
}

int32_t ColorOperations::ApplayRedEyeFilterPPP2_Mak(Bitmap& bmp, Bitmap& outBmpMask,
                                                    int32_t RedHueTH, int32_t SatTH,
                                                    int32_t LumTH, float Reduction) {
    const RedEyeBand k = MakeBand(RedHueTH, SatTH, LumTH, Reduction);
    const uint8_t mark =
        frame::LowByte(frame::TruncInt32(Narrow(D(k.reduction) * 255.0 / 100.0)));
    LockSet locks;
    const ImageView& img = locks.Lock(bmp, "bmp");
    const ImageView& msk = locks.Lock(outBmpMask, "outBmpMask");
    // The marks go to the same byte offsets: the mask must match the image.
    if (msk.width != img.width || msk.height != img.height || msk.format != img.format)
        return 0;
    const int32_t p = PixelSize(img.format, SizeRule::Standard);
    if (!img.RowsHold(p) || !msk.RowsHold(p)) return 0;
    const int32_t rowBytes = img.RowBytes(p);
    const auto markRows = [&](int32_t begin, int32_t end, auto&& inBand) {
        for (int32_t y = begin; y < end; ++y) {
            const uint8_t* row = img.Row(y);
            uint8_t* mrow = msk.Row(y);
            for (int32_t c = 0; c < rowBytes; c += p) {
                if (!inBand(row + c)) continue;
                mrow[c] = mark;
                mrow[c + 1] = mark;
                mrow[c + 2] = mark;
            }
        }
    };
    if (LargeImage(img)) {
        const BandTables tables(k);
        ForBandPixels(img, p, tables, [&](int32_t y, int32_t c) {
            uint8_t* m = msk.Row(y) + c;
            m[0] = mark;
            m[1] = mark;
            m[2] = mark;
        });
        return 0;
    }
    RowBands(img, [&](int32_t begin, int32_t end) {
        color::ColorCache<bool> cache(static_cast<int64_t>(end - begin) * img.width);
        markRows(begin, end, [&](const uint8_t* px) {
            return cache.Get(color::ColorKey(px), [&] { return InBand(px, k); });
        });
    });
    return 0;
}

int32_t ColorOperations::GetAutoWhiteBalancePointRef(Bitmap& bmp, Color Clr) {
    (void)Clr;
    // The first pixel in row order with the highest lightness among those
    // with saturation below 10, found through the rank of its lightness:
    // the best rank of each row (rows in parallel), then the first row
    // holding the best of all, then its first pixel of that rank.
    uint32_t reference = 0xFFE1E1E1u;  // opaque (225, 225, 225)
    {
        frame::SingleImage s(bmp, SizeRule::Standard);
        if (s.Walkable() && s.img.height > 0) {
            const ImageView& img = s.img;
            std::vector<int32_t> rowBest(static_cast<size_t>(img.height));
            RowBands(img, [&](int32_t begin, int32_t end) {
                for (int32_t y = begin; y < end; ++y)
                    rowBest[static_cast<size_t>(y)] =
                        color::WhiteBalanceRowKey(img.Row(y), img.width, s.p);
            });
            int32_t bestRow = 0;
            for (int32_t y = 1; y < img.height; ++y)
                if (rowBest[static_cast<size_t>(y)] > rowBest[static_cast<size_t>(bestRow)])
                    bestRow = y;
            const int32_t best = rowBest[static_cast<size_t>(bestRow)];
            const uint8_t* row = img.Row(bestRow);
            for (int32_t x = 0; best > 0 && x < img.width; ++x) {
                const uint8_t* px = row + static_cast<std::ptrdiff_t>(x) * s.p;
                if (color::WhiteBalanceKey(px[2], px[1], px[0]) == best) {
                    reference = 0xFF000000u | (static_cast<uint32_t>(px[2]) << 16) |
                                (static_cast<uint32_t>(px[1]) << 8) | px[0];
                    break;
                }
            }
        }
    }
    return Color::FromArgb(static_cast<int32_t>(reference)).ToArgb();
}

}  // namespace kivrel
