// Parameter values from text: numbers and size expressions, colours, table
// presets and curves, kernel presets.
#include "values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "image_io.h"

namespace kivrel::tool {

namespace {

// Quotes a value in error messages so that its extent shows, even when it is empty or ends in a
// space: '' or '7 '.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// Every parse failure in this file is built here as a usage error of the form "WHAT: 'TEXT' WHY",
// e.g. "--Level: 'bright' is not an integer (...)"; the tests match on such fragments.
ToolError Bad(const std::string& what, const std::string& text, const std::string& why) {
    return UsageError(what + ": " + Q(text) + " " + why);
}

// A whole-string decimal integer, without overflow.
bool ToInt(const std::string& s, int64_t& out) {
    // Needed because for "" strtoll stops at the start, which is also the end, so the end test
    // below would otherwise accept it as 0.
    if (s.empty()) return false;
    // strtoll sets errno only on overflow and never clears it, so it is reset first.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // strtoll skips leading white space and stops at the first non-digit, so " 7", "7 " and "7x"
    // are refused here. Values beyond long long fail through ERANGE and are then reported as "not
    // an integer", not "out of range".
    if (errno == ERANGE || end != s.c_str() + s.size() || std::isspace(static_cast<unsigned char>(s[0])))
        return false;
    out = v;
    return true;
}

bool ToDouble(const std::string& s, double& out) {
    // Leading white space is refused as in ToInt, since strtod would skip it.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod accepts "nan" and "inf" and returns infinity for "1e400"; the finiteness test refuses
    // all three. "1e39" passes here and is caught by ParseFloat's float limit.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "$W", "$H" followed by operator/integer pairs. Returns false when `s` does not
// have that form.
bool EvalSizeExpression(const std::string& s, const ImageSize& size, double& out) {
    // At least "$W" or "$H"; the letter may also be lower case.
    if (s.size() < 2 || s[0] != '$') return false;
    double v;
    if (s[1] == 'W' || s[1] == 'w')
        v = size.width;
    else if (s[1] == 'H' || s[1] == 'h')
        v = size.height;
    else
        return false;
    size_t i = 2;
    // Each step is one operator character followed by a run of digits and dots. Operands carry no
    // sign, so "$W*-1" fails because its operand run is empty.
    while (i < s.size()) {
        const char op = s[i++];
        size_t j = i;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
        double operand;
        if (j == i || !ToDouble(s.substr(i, j - i), operand)) return false;
        switch (op) {
            case '+': v += operand; break;
            case '-': v -= operand; break;
            case '*': v *= operand; break;
            case '/':
                // A zero divisor makes the text invalid rather than infinite; "$W/0" ends as "is
                // not an integer" or "is not a number".
                if (operand == 0) return false;
                v /= operand;
                break;
            default: return false;
        }
        i = j;
    }
    out = v;
    return true;
}

// !(v > 0) sends NaN, zero and negatives to 0. Inside the range, lround rounds halves away from
// zero, so 127.5 becomes 128.
uint8_t ClampByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

}  // namespace

// Returns at least one part, each trimmed, and keeps empty parts: "" gives {""} and "1, 2," gives
// {"1", "2", ""}. The count is therefore always the number of separators plus one.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(Trim(text.substr(start, at == std::string::npos ? std::string::npos
                                                                        : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// An all-space text gives an empty string.
std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

std::string FormatFloat(double v) {
    char buf[64];
    // Nine significant digits are enough to tell any two floats apart, so a printed result reads
    // back as the same float. The tests build their expected lines with this same function.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string FormatMilliseconds(double ms) {
    char buf[64];
    // Fewer decimals as the value grows: 0.456 prints as "0.46 ms", 12.34 as "12.3 ms" and 1534.4
    // as "1534 ms".
    std::snprintf(buf, sizeof buf, ms < 10 ? "%.2f ms" : ms < 100 ? "%.1f ms" : "%.0f ms", ms);
    return buf;
}

int64_t ParseInteger(const std::string& text, const std::string& what, int64_t min, int64_t max,
                     const ImageSize& size, const std::string& valid) {
    // `valid` changes only the text of the messages; both checks use min and max. For "odd,
    // 1..255" the caller must still pass 1 and 255, and oddness is not tested here.
    const std::string range =
        "(" + (valid.empty() ? std::to_string(min) + ".." + std::to_string(max) : valid) + ")";
    int64_t v = 0;
    double d = 0;
    // A plain decimal is tried first, so "-7" never reaches the expression parser.
    if (ToInt(text, v)) {
    } else if (EvalSizeExpression(text, size, d)) {
        // Expressions are truncated toward zero: with width 200, "$W/3" is 66.67 and gives 66. The
        // range test runs on the double before the cast, so "$W*1000" against int16 limits
        // (200000) fails cleanly and never converts an out-of-range double to int64.
        d = std::trunc(d);
        if (d < static_cast<double>(min) || d > static_cast<double>(max))
            throw Bad(what, text, "is out of range " + range);
        v = static_cast<int64_t>(d);
    } else {
        throw Bad(what, text, "is not an integer " + range);
    }
    // The range check for the decimal path: "99999999999" fits in int64 and is refused here as out
    // of range.
    if (v < min || v > max) throw Bad(what, text, "is out of range " + range);
    return v;
}

float ParseFloat(const std::string& text, const std::string& what, const ImageSize& size,
                 const std::string& valid) {
    double d = 0;
    // A text that is neither a plain number nor a size expression is refused, with the documented
    // range in parentheses when one is given.
    if (!ToDouble(text, d) && !EvalSizeExpression(text, size, d))
        throw Bad(what, text, "is not a number" + (valid.empty() ? "" : " (" + valid + ")"));
    // Magnitudes beyond the largest float, such as "1e39", cannot be held by the cast below and
    // are refused here.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw Bad(what, text, "is out of range for a float");
    return static_cast<float>(d);
}

Color ParseColor(const std::string& text, const std::string& what) {
    static const struct {
        const char* name;
        int32_t r, g, b;
    } kNames[] = {{"red", 255, 0, 0},     {"green", 0, 255, 0},   {"blue", 0, 0, 255},
                  {"white", 255, 255, 255}, {"black", 0, 0, 0},   {"grey", 128, 128, 128},
                  {"gray", 128, 128, 128}, {"yellow", 255, 255, 0}, {"cyan", 0, 255, 255},
                  {"magenta", 255, 0, 255}};
    // Names must match exactly, including case: "Red" is not found here and falls through to the
    // final error.
    for (const auto& n : kNames)
        if (text == n.name) return Color::FromArgb(n.r, n.g, n.b);
    if (!text.empty() && text[0] == '#') {
        const std::string hex = text.substr(1);
        if ((hex.size() == 6 || hex.size() == 8) &&
            std::all_of(hex.begin(), hex.end(),
                        [](unsigned char c) { return std::isxdigit(c) != 0; })) {
            // With at most eight hex digits the value fits in 32 bits. Six digits get an opaque
            // alpha byte, so "#102030" becomes 0xFF102030; eight digits are taken as AARRGGBB
            // unchanged.
            uint32_t v = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
            if (hex.size() == 6) v |= 0xFF000000u;
            return Color::FromArgb(static_cast<int32_t>(v));
        }
        throw Bad(what, text, "is not a colour (#RRGGBB or #AARRGGBB)");
    }
    // Split trims each part, so "1, 2, 3" is accepted. Three parts go to FromArgb as R,G,B; four
    // parts go to it in the order written.
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() == 3 || parts.size() == 4) {
        int32_t c[4];
        for (size_t i = 0; i < parts.size(); ++i) {
            int64_t v;
            // ToInt refuses empty parts, so "1,,3" fails here with the component message.
            if (!ToInt(parts[i], v) || v < 0 || v > 255)
                throw Bad(what, text, "is not a colour (components 0..255)");
            c[i] = static_cast<int32_t>(v);
        }
        if (parts.size() == 3) return Color::FromArgb(c[0], c[1], c[2]);
        return Color::FromArgb(c[0], c[1], c[2], c[3]);
    }
    throw Bad(what, text, "is not a colour (a name, #RRGGBB or R,G,B)");
}

std::string LutSyntaxHelp() {
    // Must name the same presets ParseLut accepts, because ParseLut quotes this text in its own
    // error.
    return "256 comma-separated values 0..255; or curve points x:y,x:y,... (linear between "
           "them); or a preset: identity, invert, zero, full, gamma:G, threshold:T, "
           "posterize:N, brighten:N, contrast:PERCENT, solarize";
}

Lut ParseLut(const std::string& text, const std::string& what) {
    // Value-initialised, so every entry starts at 0; the "zero" preset relies on this and assigns
    // nothing.
    Lut lut{};
    const std::string t = Trim(text);
    const size_t colon = t.find(':');
    // The name is the text before the first colon and the argument the text after it. A preset
    // without a parameter needs an empty argument, so "invert:3" is refused as not a preset.
    const std::string name = t.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : t.substr(colon + 1);
    auto number = [&](double lo, double hi) {
        double v;
        if (!ToDouble(arg, v) || v < lo || v > hi)
            throw Bad(what, text, "needs a number in " + FormatFloat(lo) + ".." + FormatFloat(hi));
        return v;
    };
    // The first character picks the form. A letter means a preset; otherwise any colon means curve
    // points; otherwise the text must hold 256 plain values. An empty text takes the last path and
    // fails with "has 1 values".
    const bool isPreset = !t.empty() && std::isalpha(static_cast<unsigned char>(t[0]));
    if (isPreset) {
        if (name == "identity" && arg.empty()) {
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        } else if (name == "invert" && arg.empty()) {
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
        } else if (name == "zero" && arg.empty()) {
        } else if (name == "full" && arg.empty()) {
            lut.fill(255);
        } else if (name == "solarize" && arg.empty()) {
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 128 ? i : 255 - i);
        } else if (name == "gamma") {
            const double g = number(0.01, 100);
            // gamma:2 raises the mid-tones: entry 64 becomes 255*sqrt(64/255), about 127.7, which
            // rounds to 128.
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = ClampByte(255.0 * std::pow(i / 255.0, 1.0 / g));
        } else if (name == "threshold") {
            const double th = number(0, 256);
            // Entries at or above T become 255. threshold:128 gives 127→0 and 128→255; threshold:0
            // makes the whole table 255, and threshold:256 makes it all 0.
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = i >= th ? 255 : 0;
        } else if (name == "posterize") {
            // The level count is floored, so posterize:4.9 acts as 4. With n=4, entries 0..63,
            // 64..127, 128..191 and 192..255 become levels 0 to 3, written as 0, 85, 170 and 255.
            const double n = std::floor(number(2, 256));
            for (int i = 0; i < 256; ++i) {
                const double level = std::floor(i * n / 256.0);
                lut[static_cast<size_t>(i)] = ClampByte(level * 255.0 / (n - 1));
            }
        } else if (name == "brighten") {
            const double n = number(-255, 255);
            // Adds N and clamps: brighten:50 sends 230 to 255, and brighten:-50 sends 30 to 0.
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = ClampByte(i + n);
        } else if (name == "contrast") {
            const double p = number(-100, 1000);
            // Scales each entry's distance from 127.5 by 1+P/100. With contrast:100, 100 becomes
            // 72.5, rounded to 73, and 200 becomes 272.5, clamped to 255; contrast:-100 makes
            // every entry 128.
            for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = ClampByte((i - 127.5) * (1 + p / 100) + 127.5);
        } else {
            throw Bad(what, text, "is not a table preset (" + LutSyntaxHelp() + ")");
        }
        return lut;
    }
    const std::vector<std::string> parts = Split(t, ',');
    // The colon test looks at the whole text, so a list mixing plain values with x:y points fails
    // at its first part that lacks a colon.
    if (t.find(':') != std::string::npos) {
        std::vector<std::pair<int, int>> points;
        for (const std::string& p : parts) {
            const std::vector<std::string> xy = Split(p, ':');
            int64_t x, y;
            if (xy.size() != 2 || !ToInt(xy[0], x) || !ToInt(xy[1], y) || x < 0 || x > 255 ||
                y < 0 || y > 255)
                throw Bad(what, text, "has a curve point that is not x:y with x, y in 0..255");
            points.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
        // Sorting by x lets points be given in any order.
        std::sort(points.begin(), points.end());
        for (int i = 0; i < 256; ++i) {
            // The table is flat outside the points: entries left of the first x take its y, and
            // entries right of the last x take the last y. A single point therefore gives a
            // constant table.
            if (i <= points.front().first) {
                lut[static_cast<size_t>(i)] = static_cast<uint8_t>(points.front().second);
            } else if (i >= points.back().first) {
                lut[static_cast<size_t>(i)] = static_cast<uint8_t>(points.back().second);
            } else {
                // The scan finds k, the first point with x >= i, and interpolates between it and
                // the point before. With 0:0,100:200,255:255, entry 50 lies between (0,0) and
                // (100,200) and gets 0 + 200*50/100 = 100.
                size_t k = 1;
                while (points[k].first < i) ++k;
                const auto [x0, y0] = points[k - 1];
                const auto [x1, y1] = points[k];
                lut[static_cast<size_t>(i)] = x1 == x0 ? static_cast<uint8_t>(y1)
                                  : ClampByte(y0 + (y1 - y0) * double(i - x0) / (x1 - x0));
            }
        }
        return lut;
    }
    // Long inputs are cut to 40 characters in the message, so a wrong 256-value list does not
    // flood the terminal.
    if (parts.size() != 256)
        throw Bad(what, text.size() > 40 ? text.substr(0, 40) + "..." : text,
                  "has " + std::to_string(parts.size()) +
                      " values; a table needs 256 (or curve points x:y, or a preset)");
    for (size_t i = 0; i < 256; ++i) {
        int64_t v;
        // Values are checked one at a time, and the message quotes only the offending value.
        if (!ToInt(parts[i], v) || v < 0 || v > 255)
            throw Bad(what, parts[i], "is not a table value in 0..255");
        lut[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
    }
    return lut;
}

std::string KernelSyntaxHelp() {
    // Lists the same presets that ParseKernel recognises.
    return "fw*fh comma-separated numbers, row by row; or a preset sized to the window: box, "
           "identity, gauss, sharpen, edge, emboss";
}

std::vector<float> ParseKernel(const std::string& text, const std::string& what, int32_t fw,
                               int32_t fh) {
    // The cell count is multiplied in 64 bits, so two large int32 sizes cannot overflow before the
    // 1 << 20 limit is applied.
    if (fw < 1 || fh < 1 || int64_t{fw} * fh > 1 << 20)
        throw UsageError(what + ": a kernel window (fw x fh) must be between 1 x 1 and 1048576 "
                                "cells, not " + std::to_string(fw) + " x " + std::to_string(fh));
    const size_t n = static_cast<size_t>(fw) * static_cast<size_t>(fh);
    std::vector<float> k(n, 0.0f);
    // The centre cell is (fw/2, fh/2). For an even size this is right of the middle: fw=4 gives
    // column 2.
    const int32_t cx = fw / 2, cy = fh / 2;
    // Index of cell (i, j), both inside the window.
    auto cell = [fw](int32_t i, int32_t j) {
        return static_cast<size_t>(j) * static_cast<size_t>(fw) + static_cast<size_t>(i);
    };
    const size_t centre = cell(cx, cy);
    const std::string t = Trim(text);
    if (t == "box") {
        std::fill(k.begin(), k.end(), 1.0f);
    } else if (t == "identity") {
        k[centre] = 1.0f;
    } else if (t == "gauss") {
        // Builds a row of Pascal's triangle by repeated neighbour sums: length 3 gives 1,2,1 and
        // length 5 gives 1,4,6,4,1. The kernel is the unnormalised outer product, so 3 x 3 gives 1
        // 2 1 / 2 4 2 / 1 2 1, which sums to 16.
        auto binomial = [](int32_t len) {
            std::vector<double> row(1, 1.0);
            for (int32_t i = 1; i < len; ++i) {
                std::vector<double> next(row.size() + 1, 0.0);
                for (size_t j = 0; j < row.size(); ++j) {
                    next[j] += row[j];
                    next[j + 1] += row[j];
                }
                row.swap(next);
            }
            return row;
        };
        const std::vector<double> bx = binomial(fw), by = binomial(fh);
        for (int32_t j = 0; j < fh; ++j)
            for (int32_t i = 0; i < fw; ++i)
                k[cell(i, j)] =
                    static_cast<float>(bx[static_cast<size_t>(i)] * by[static_cast<size_t>(j)]);
    } else if (t == "sharpen" || t == "edge") {
        // Every cell is -1 and the centre is set to the cell count n. Sharpen therefore sums to 1
        // (3 x 3: centre 9 and eight -1), and edge sums to 0 (centre 8).
        std::fill(k.begin(), k.end(), -1.0f);
        k[centre] = static_cast<float>(n) - (t == "edge" ? 1.0f : 0.0f);
    } else if (t == "emboss") {
        for (int32_t j = 0; j < fh; ++j)
            for (int32_t i = 0; i < fw; ++i) {
                // Each cell gets the sign of its offset across the anti-diagonal through the
                // centre: -1 up-left, +1 down-right, 0 on it. The centre is then set to 1, so 3 x
                // 3 reads -1 -1 0 / -1 1 1 / 0 1 1 and sums to 1.
                const int32_t d = (i - cx) + (j - cy);
                k[cell(i, j)] = static_cast<float>(d > 0 ? 1 : d < 0 ? -1 : 0);
            }
        k[centre] = 1.0f;
    } else {
        const std::vector<std::string> parts = Split(t, ',');
        // Any other text, including a preset name in another case, is read as fw*fh plain numbers.
        if (parts.size() != n)
            throw Bad(what, text.size() > 40 ? text.substr(0, 40) + "..." : text,
                      "has " + std::to_string(parts.size()) + " values; the " +
                          std::to_string(fw) + " x " + std::to_string(fh) + " window needs " +
                          std::to_string(n) + " (or a preset: box, identity, gauss, sharpen, "
                          "edge, emboss)");
        for (size_t i = 0; i < n; ++i) {
            double v;
            if (!ToDouble(parts[i], v) ||
                std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
                throw Bad(what, parts[i], "is not a number");
            k[i] = static_cast<float>(v);
        }
    }
    return k;
}

}  // namespace kivrel::tool
