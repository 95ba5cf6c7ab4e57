// The tool's table of operations: building entries, their descriptions and
// ranges, the call context that turns argument texts into bitmaps and values,
// and overload and name look-up.
#include "registry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "pictures.h"
#include "seed_reference.h"

namespace kivrel::tool {

// ---- OpInfo ---------------------------------------------------------------------------------

const ParamInfo* OpInfo::Find(const std::string& param) const {
    // Linear search returning the first parameter with that name, or null if none matches.
    for (const ParamInfo& p : params)
        if (p.name == param) return &p;
    return nullptr;
}

std::string OpInfo::Id() const {
    // Overload 1 keeps the plain name and later overloads get ":n", the same form Registry::Find
    // parses back.
    return overload == 1 ? name : name + ":" + std::to_string(overload);
}

std::vector<const ParamInfo*> OpInfo::Visible() const {
    std::vector<const ParamInfo*> v;
    for (const ParamInfo& p : params)
        if (!p.hidden) v.push_back(&p);
    return v;
}

std::string OpInfo::Signature() const {
    std::string s = name + "(";
    bool first = true;
    for (const ParamInfo& p : params) {
        s += (first ? "" : ", ") + p.type + " " + p.name;
        first = false;
    }
    return s + ")";
}

// Rejects a value below min or above max, zero when nonzero is set, and an even value when odd is
// set. For example, with odd set, 4 fails, while 3, −3 and 2.5 pass, because fmod(v, 2) is then
// not 0.
bool ParamInfo::InRange(double v) const {
    return !((hasMin && v < min) || (hasMax && v > max) || (odd && std::fmod(v, 2.0) == 0) ||
             (nonzero && v == 0));
}

// For example, odd with a minimum of 1 and no maximum gives "odd, 1..inf".
std::string ParamInfo::RangeText() const {
    std::string s;
    if (odd) s = "odd";
    if (hasMin || hasMax)
        s += (s.empty() ? "" : ", ") + (hasMin ? FormatFloat(min) : std::string("-inf")) + ".." +
             (hasMax ? FormatFloat(max) : std::string("inf"));
    if (nonzero) s += (s.empty() ? "" : ", ") + std::string("not 0");
    return s;
}

// Returns a hint such as " (did you mean --quality?)", or an empty text. The candidate with the
// smallest case-insensitive edit distance wins, the first one on ties, and it is accepted only
// within max(2, word length / 3). For example, "qualty" is at distance 1 from "quality".
std::string Suggestion(const std::string& word, const std::vector<std::string>& candidates,
                       const std::string& prefix) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Edit distance between the lower-case forms.
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diag = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t up = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
                diag = up;
            }
        }
        return row[b.size()];
    };
    const std::string w = lower(word);
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& c : candidates) {
        const std::string lc = lower(c);
        size_t d = distance(w, lc);
        // A longer name ending in the word ("quality" for "jpeg-quality") is close too.
        if (w.size() >= 4 && lc.size() > w.size() && lc.compare(lc.size() - w.size(), w.size(), w) == 0 &&
            lc[lc.size() - w.size() - 1] == '-')
            d = 1;
        if (best.empty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    const size_t limit = std::max<size_t>(2, w.size() / 3);
    if (best.empty() || bestDistance > limit) return "";
    return " (did you mean " + prefix + best + "?)";
}

std::string ResultValue::Text() const {
    if (isRectangle) {
        // A rectangle with a non-positive width or height prints as "empty".
        if (rect.Width <= 0 || rect.Height <= 0) return "empty";
        return "X=" + std::to_string(rect.X) + " Y=" + std::to_string(rect.Y) +
               " Width=" + std::to_string(rect.Width) + " Height=" + std::to_string(rect.Height);
    }
    // Integer results are truncated to int64; any other result goes through FormatFloat.
    return integer ? std::to_string(static_cast<int64_t>(number)) : FormatFloat(number);
}

// ---- CallContext ----------------------------------------------------------------------------

CallContext::CallContext(const OpInfo& op, std::map<std::string, std::string> args)
    : op_(op), args_(std::move(args)) {
    // Every argument given must name a visible, non-output parameter. This is checked at
    // construction, so a mistyped name fails before any picture is read.
    for (const auto& [name, value] : args_) {
        const ParamInfo* p = op_.Find(name);
        if (!p || p->hidden) {
            // The tool's own options are candidates too ("--quality" for "--jpeg-quality").
            std::vector<std::string> names = {"jpeg-quality", "format", "seed", "threads",
                                              "edges"};
            for (const ParamInfo* v : op_.Visible())
                if (!v->output) names.push_back(v->name);
            std::string hint = Suggestion(name, names, "--");
            throw UsageError("unknown parameter --" + name + " for " + op_.name +
                             (hint.empty() ? " (see: kivrel help " + op_.name + ")" : hint));
        }
        if (p->output)
            throw UsageError("--" + name + " is a result of " + op_.name + ", not an input");
    }
}

// The argument text comes first, then the default; an empty default means the parameter is
// required.
std::string CallContext::Text(const ParamInfo& p) const {
    auto it = args_.find(p.name);
    if (it != args_.end()) return it->second;
    if (!p.deflt.empty()) return p.deflt;
    throw UsageError(op_.name + " needs --" + p.name + " (" + p.type + ": " + p.meaning + ")");
}

void CallContext::CheckRange(const ParamInfo& p, double value, const std::string& text) const {
    // Under --raw, values are passed on unchecked.
    if (raw_) return;
    if (!p.InRange(value))
        throw UsageError("--" + p.name + ": '" + text + "' is out of range (" + p.RangeText() +
                         "; --raw passes it to the library)");
}

const ImageMeta* CallContext::Meta(const std::string& name) const {
    auto it = metas_.find(name);
    return it == metas_.end() ? nullptr : &it->second;
}

const std::vector<uint8_t>* CallContext::DroppedAlpha(const std::string& name) const {
    auto it = alphas_.find(name);
    return it == alphas_.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, const ImageMeta*>> CallContext::Files() const {
    std::vector<std::pair<std::string, const ImageMeta*>> v;
    // Pairs each file read with its metadata, looked up by parameter name, in the order
    // ResolveBitmaps read them.
    for (const auto& [param, file] : files_) v.emplace_back(file, Meta(param));
    return v;
}

// Builds an identity warp map lazily and caches it: each entry holds its own x and y coordinates.
// ResolveBitmaps runs first because the map's size comes from the pictures.
WarpMap* CallContext::Warp() {
    if (warp_) return warp_;
    ResolveBitmaps();
    own_warp_ = std::make_unique<WarpMap>();
    own_warp_->width = size_.width;
    own_warp_->height = size_.height;
    const size_t n = static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
    own_warp_->x.assign(n, 0.0f);
    own_warp_->y.assign(n, 0.0f);
    for (int32_t y = 0; y < size_.height; ++y)
        for (int32_t x = 0; x < size_.width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(size_.width) +
                              static_cast<size_t>(x);
            own_warp_->x[at] = static_cast<float>(x);
            own_warp_->y[at] = static_cast<float>(y);
        }
    warp_ = own_warp_.get();
    return warp_;
}

// A map given from outside takes precedence over the built one. Its size becomes the call's size,
// and ResolveBitmaps then keeps that size because haveSize starts out true.
void CallContext::SetWarp(WarpMap* map) {
    warp_ = map;
    if (map) size_ = ImageSize{map->width, map->height};
}

double CallContext::StopClock() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
}

namespace {

// rfind with position 0 acts as a prefix test.
bool IsDerived(const std::string& text) {
    return text.rfind("copy:", 0) == 0 || text.rfind("blank:", 0) == 0 ||
           text.rfind("same:", 0) == 0;
}

}  // namespace

Bitmap CallContext::MakeBitmap(const std::string& param, const std::string& text) {
    (void)param;
    // "@picture" copies the caller's picture when one is set; any other '@' name is drawn at the
    // call's size, and all other text is read as a file.
    if (!text.empty() && text[0] == '@') {
        if (text == "@picture" && picture_) return CopyBitmap(*picture_);
        return MakeBuiltin(text.substr(1), size_);
    }
    return ReadPicture(text, load_).bitmap;
}

// Runs only once, in a fixed order: files are read first and the first one sets size and format;
// then built-ins are drawn at that size; then the conversion to 24-bit; then derived bitmaps; then
// edge padding.
void CallContext::ResolveBitmaps() {
    if (resolved_) return;
    resolved_ = true;
    std::vector<std::pair<std::string, std::string>> derived;
    std::vector<std::pair<std::string, std::string>> builtins;
    bool haveSize = warp_ != nullptr;
    for (const ParamInfo& p : op_.params) {
        if (p.type != std::string("Bitmap")) continue;
        const std::string text = Text(p);
        if (IsDerived(text)) {
            derived.emplace_back(p.name, text);
        } else if (!text.empty() && text[0] == '@') {
            builtins.emplace_back(p.name, text);
        } else {
            Picture pic = ReadPicture(text, load_);
            owned_.push_back(std::move(pic.bitmap));
            metas_[p.name] = std::move(pic.meta);
            files_.emplace_back(p.name, text);
            bitmaps_[p.name] = &owned_.back();
            if (!haveSize) {
                size_ = ImageSize{owned_.back().Width(), owned_.back().Height()};
                format_ = owned_.back().GetPixelFormat();
                haveSize = true;
            }
        }
    }
    // With no file and no warp map, the size comes from the caller's picture, or failing that from
    // the default size.
    if (!haveSize && picture_) {
        size_ = ImageSize{picture_->Width(), picture_->Height()};
        format_ = picture_->GetPixelFormat();
    } else if (!haveSize) {
        size_ = default_size_;
    }
    for (const auto& [name, text] : builtins) {
        owned_.push_back(MakeBitmap(name, text));
        // Drawn pictures take the format of the caller's own picture, so that
        // operations wanting equal formats accept them.
        if (format_ == PixelFormat::Format32bppArgb &&
            owned_.back().GetPixelFormat() != format_)
            owned_.back() = ConvertBitmap(owned_.back(), format_);
        bitmaps_[name] = &owned_.back();
    }
    if (op_.fixed24) {
        for (auto& [name, bmp] : bitmaps_)
            if (bmp->GetPixelFormat() != PixelFormat::Format24bppRgb) {
                // The alpha plane is saved before the 24-bit conversion drops it, and DroppedAlpha
                // later returns it by parameter name.
                alphas_[name] = AlphaPlane(*bmp);
                *bmp = ConvertBitmap(*bmp, PixelFormat::Format24bppRgb);
            }
    }
    // Derived bitmaps may refer to one another; resolve until nothing changes.
    // (The whole-picture mode pads once they are all there.)
    while (!derived.empty()) {
        const size_t before = derived.size();
        for (auto it = derived.begin(); it != derived.end();) {
            const std::string& text = it->second;
            // "in" in "copy:in" is the reference. "same" shares the referenced bitmap, "copy"
            // duplicates its pixels, and any other kind (only "blank" passes IsDerived) makes a
            // new bitmap of the same size and format.
            const size_t colon = text.find(':');
            const std::string kind = text.substr(0, colon);
            const std::string ref = text.substr(colon + 1);
            const ParamInfo* rp = op_.Find(ref);
            // A reference to itself is rejected here rather than being reported as a circle.
            if (!rp || rp->type != std::string("Bitmap") || ref == it->first)
                throw UsageError("--" + it->first + ": '" + text +
                                 "' does not name another bitmap parameter of " + op_.name);
            auto found = bitmaps_.find(ref);
            if (found == bitmaps_.end()) {
                ++it;
                continue;
            }
            Bitmap& src = *found->second;
            if (kind == "same") {
                bitmaps_[it->first] = &src;
            } else {
                owned_.push_back(kind == "copy"
                                     ? CopyBitmap(src)
                                     : Bitmap(src.Width(), src.Height(), src.GetPixelFormat()));
                bitmaps_[it->first] = &owned_.back();
            }
            it = derived.erase(it);
        }
        if (derived.size() == before)
            throw UsageError("--" + derived.front().first + ": '" + derived.front().second +
                             "' refers to bitmaps in a circle");
    }
    // Padding comes last so that "same" parameters, which share a pointer with their reference,
    // are moved to the padded copy along with it.
    if (edges_) PadForEdges();
}

// Reads the seed from parameters x and y, checks it against the unpadded picture, and passes that
// pixel's first three bytes (blue, green, red) to seed::Reference. A negative result means the
// measure is unknown. The value is also recorded in autos_.
int32_t CallContext::AutoValue(const ParamInfo& p) {
    Bitmap& bmp = BitmapFor(op_.input);
    const ParamInfo* px = op_.Find("x");
    const ParamInfo* py = op_.Find("y");
    if (!px || !py) throw std::logic_error(op_.name + ": auto needs a seed x, y");
    const int64_t x = ParseInteger(Text(*px), "--x", INT32_MIN, INT32_MAX, size_);
    const int64_t y = ParseInteger(Text(*py), "--y", INT32_MIN, INT32_MAX, size_);
    // Under --edges the seed is on the caller's picture.
    const int32_t w = bmp.Width() - 2 * pad_, h = bmp.Height() - 2 * pad_;
    if (x < 0 || y < 0 || x >= w || y >= h)
        throw UsageError("--" + p.name + " auto: the seed (" + std::to_string(x) + ", " +
                         std::to_string(y) + ") is outside the " + std::to_string(w) + " x " +
                         std::to_string(h) + " picture");
    ScopedLock lock(bmp);
    const uint8_t* s = lock.Row(static_cast<int32_t>(y) + pad_) +
                       (x + pad_) * BytesPerPixel(bmp.GetPixelFormat());
    const int32_t v = seed::Reference(p.autoMeasure, s[0], s[1], s[2]);
    if (v < 0) throw std::logic_error(op_.name + ": unknown auto measure " + p.autoMeasure);
    autos_.emplace_back(p.name, ResultOf(v));
    return v;
}

void CallContext::PadForEdges() {
    // The pad is the largest value among the edge-window parameters, at least 1 and capped at
    // 1024; for example, a window of 5 gives a pad of 5.
    int64_t window = 1;
    for (const std::string& w : op_.edgeWindow)
        window = std::max(window, ParseInteger(Text(*op_.Find(w)), "--" + w, INT32_MIN, INT32_MAX,
                                               size_));
    pad_ = static_cast<int32_t>(std::min<int64_t>(window, 1024));
    // The filter leaves its band inside the area it is given: the area the
    // caller asked for grows by the pad on every side of the padded picture,
    // and only the caller's area (within the picture) is copied back.
    edgeArea_ = Rectangle{0, 0, size_.width, size_.height};
    // The area is clamped to the picture, and its arguments are rewritten so the operation sees it
    // widened by the pad on every side of the padded picture. For example, x = 10 and wi = 20 with
    // pad 3 become x = 10 and wi = 26, which covers original columns 7..32.
    if (op_.edgeArea.size() == 4) {
        int64_t v[4];
        for (size_t i = 0; i < 4; ++i)
            v[i] = ParseInteger(Text(*op_.Find(op_.edgeArea[i])), "--" + op_.edgeArea[i],
                                INT32_MIN, INT32_MAX, size_);
        const int64_t x0 = std::clamp<int64_t>(v[0], 0, size_.width);
        const int64_t y0 = std::clamp<int64_t>(v[1], 0, size_.height);
        const int64_t x1 = std::clamp<int64_t>(v[0] + std::max<int64_t>(v[2], 0), x0, size_.width);
        const int64_t y1 = std::clamp<int64_t>(v[1] + std::max<int64_t>(v[3], 0), y0, size_.height);
        edgeArea_ = Rectangle{static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                              static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
        args_[op_.edgeArea[0]] = std::to_string(x0);
        args_[op_.edgeArea[1]] = std::to_string(y0);
        args_[op_.edgeArea[2]] = std::to_string(x1 - x0 + 2 * pad_);
        args_[op_.edgeArea[3]] = std::to_string(y1 - y0 + 2 * pad_);
    }
    std::set<Bitmap*> padded;
    for (const std::string& name : {op_.input, op_.output}) {
        // When input and output are the same bitmap, the second look-up finds the padded copy
        // already in the set and skips it. Every parameter that pointed at the original is moved
        // to the copy.
        if (name.empty() || padded.count(bitmaps_.at(name))) continue;
        Bitmap* original = bitmaps_.at(name);
        owned_.push_back(PadEdges(*original, pad_));
        padded.insert(&owned_.back());
        unpadded_[name] = original;
        for (auto& [param, bmp] : bitmaps_)
            if (bmp == original) bmp = &owned_.back();
    }
}

// Only the output is cropped back, and only inside edgeArea_. The padded copies stay in owned_,
// while pointers return to the caller's bitmaps and pad_ returns to 0.
void CallContext::AfterCall() {
    if (unpadded_.empty()) return;
    CropInto(*bitmaps_.at(op_.output), *unpadded_.at(op_.output), pad_, edgeArea_);
    // Every parameter that took a padded copy takes the caller's bitmap again.
    std::map<Bitmap*, Bitmap*> back;
    for (const auto& [name, original] : unpadded_) back[bitmaps_.at(name)] = original;
    for (auto& [param, bmp] : bitmaps_)
        if (back.count(bmp)) bmp = back[bmp];
    unpadded_.clear();
    pad_ = 0;
}

// Triggers the one-time resolution. A name that is not a bitmap parameter is a programming error,
// so it throws logic_error rather than UsageError.
Bitmap& CallContext::BitmapFor(const std::string& name) {
    ResolveBitmaps();
    auto it = bitmaps_.find(name);
    if (it == bitmaps_.end()) throw std::logic_error("no bitmap for parameter " + name);
    return *it->second;
}

// ---- buffer arguments -----------------------------------------------------------------------

namespace {

// Reads a window size parameter, bounded to the int16 range.
int32_t WindowValue(CallContext& c, const std::string& name, const ParamInfo& forParam) {
    const ParamInfo* p = c.Op().Find(name);
    if (!p) throw std::logic_error("--" + forParam.name + " refers to no parameter " + name);
    return static_cast<int32_t>(
        ParseInteger(c.Text(*p), "--" + name, INT16_MIN, INT16_MAX, c.Size()));
}

}  // namespace

void Arg<const uint8_t*>::Prepare(CallContext& c, const ParamInfo& p) {
    // Without planes, the text is parsed as a lookup table.
    if (!p.planes) {
        const Lut lut = ParseLut(c.Text(p), "--" + p.name);
        bytes.assign(lut.begin(), lut.end());
        return;
    }
    // Three planes (blue, green, red) of wi x he bytes, bottom row first, taken from
    // a picture; the buffer always holds the full 3 x wi x he bytes.
    const int64_t wi = ParseInteger(c.Text(*c.Op().Find("wi")), "--wi", 0, INT32_MAX, c.Size());
    const int64_t he = ParseInteger(c.Text(*c.Op().Find("he")), "--he", 0, INT32_MAX, c.Size());
    // Caps the buffer at 2^26 pixels; wi and he are both at most INT32_MAX, so the int64 product
    // cannot overflow.
    if (wi * he > (int64_t{1} << 26))
        throw UsageError("--wi, --he: a buffer of " + std::to_string(wi) + " x " +
                         std::to_string(he) + " is too large");
    const size_t n = static_cast<size_t>(wi * he);
    bytes.assign(3 * n, 0);
    const std::string text = c.Text(p);
    Bitmap pic = !text.empty() && text[0] == '@' ? MakeBuiltin(text.substr(1), c.Size())
                                                 : LoadImage(text);
    const int32_t bpp = BytesPerPixel(pic.GetPixelFormat());
    ScopedLock lock(pic);
    size_t k = 0;
    // Fills from the picture's bottom row upward and stops once n pixels are taken. A picture
    // smaller than wi × he leaves the rest zero.
    for (int32_t y = pic.Height() - 1; y >= 0 && k < n; --y) {
        const uint8_t* s = lock.Row(y);
        for (int32_t x = 0; x < pic.Width() && k < n; ++x, ++k, s += bpp) {
            bytes[k] = s[0];
            bytes[n + k] = s[1];
            bytes[2 * n + k] = s[2];
        }
    }
}

void Arg<const float*>::Prepare(CallContext& c, const ParamInfo& p) {
    const std::vector<std::string> names = Split(p.window.empty() ? "fw,fh" : p.window, ',');
    const int32_t fw = WindowValue(c, names.at(0), p);
    const int32_t fh = WindowValue(c, names.at(1), p);
    kernel = ParseKernel(c.Text(p), "--" + p.name, fw, fh);
}

void Arg<float*>::Prepare(CallContext& c, const ParamInfo& p) {
    WarpMap* map = c.Warp();
    // Names ending in 'Y' (including "matYY") point into the map's y buffer and all others into x,
    // so the library writes straight into the shared warp map.
    data = (p.name == "matYY" || (!p.name.empty() && p.name.back() == 'Y')) ? map->y.data()
                                                                            : map->x.data();
}

// ---- OpBuilder ------------------------------------------------------------------------------

OpInfo& OpBuilder::Info() { return registry_.ops_[index_]; }

// Last returns the most recently named parameter; the modifiers below (Range, Auto, Hidden and the
// others) act on it, so each must follow a P.
ParamInfo& OpBuilder::Last() {
    if (next_ == 0) throw std::logic_error(Info().name + ": no parameter named yet");
    return Info().params[next_ - 1];
}

OpBuilder& OpBuilder::Summary(const std::string& text) {
    Info().summary = text;
    return *this;
}

OpBuilder& OpBuilder::Result(const std::string& name, const std::string& kind) {
    Info().resultName = name;
    Info().resultKind = kind;
    return *this;
}

OpBuilder& OpBuilder::P(const std::string& name, const std::string& meaning,
                        const std::string& deflt) {
    OpInfo& op = Info();
    if (next_ >= op.params.size())
        throw std::logic_error(op.name + ": more names than parameters");
    ParamInfo& p = op.params[next_++];
    p.name = name;
    p.meaning = meaning;
    p.deflt = deflt;
    // The type is already set on the entry when it is created. Progress and map types are hidden,
    // and the "out" types become results rather than inputs.
    const std::string t = p.type;
    p.hidden = t == "FuncProgress" || t == "LpProgress" || t == "map";
    p.output = t == "float out" || t == "int32 out";
    return *this;
}

OpBuilder& OpBuilder::Range(double min, double max, bool odd, bool nonzero) {
    ParamInfo& p = Last();
    // A NaN bound means there is no bound on that side.
    p.hasMin = !std::isnan(min);
    p.hasMax = !std::isnan(max);
    p.min = p.hasMin ? min : 0;
    p.max = p.hasMax ? max : 0;
    p.odd = odd;
    p.nonzero = nonzero;
    return *this;
}

OpBuilder& OpBuilder::Auto(const std::string& measure) {
    Last().autoMeasure = measure;
    return *this;
}

OpBuilder& OpBuilder::Edges(std::vector<std::string> window, std::vector<std::string> area) {
    Info().edgeWindow = std::move(window);
    Info().edgeArea = std::move(area);
    return *this;
}

OpBuilder& OpBuilder::Hidden() {
    Last().hidden = true;
    return *this;
}

OpBuilder& OpBuilder::AsPlanes() {
    ParamInfo& p = Last();
    p.planes = true;
    // The displayed type becomes "picture", and Prepare takes the planes path instead of parsing a
    // table.
    p.type = "picture";
    return *this;
}

OpBuilder& OpBuilder::WindowFrom(const std::string& fw, const std::string& fh) {
    Last().window = fw + "," + fh;
    return *this;
}

OpBuilder& OpBuilder::Out(const std::string& name) {
    Info().output = name;
    Info().outputSet = true;
    return *this;
}

OpBuilder& OpBuilder::In(const std::string& name) {
    Info().input = name;
    return *this;
}

OpBuilder& OpBuilder::Gallery(std::vector<std::pair<std::string, std::string>> args) {
    Info().gallery.push_back(std::move(args));
    return *this;
}

OpBuilder& OpBuilder::NoGallery() {
    Info().inGallery = false;
    return *this;
}

OpBuilder& OpBuilder::Fixed24() {
    Info().fixed24 = true;
    return *this;
}

OpBuilder& OpBuilder::MapTransform(const std::string& alias) {
    OpInfo& op = Info();
    op.mapTransform = true;
    op.alias = alias;
    return *this;
}

OpBuilder& OpBuilder::Plot(std::function<Bitmap()> plot, const std::string& caption) {
    Info().plot = std::move(plot);
    Info().plotCaption = caption;
    return *this;
}

// ---- Registry -------------------------------------------------------------------------------

OpBuilder Registry::Append(OpInfo info) {
    // Overload numbers count the earlier entries with the same name: 1, 2, and so on.
    int n = 1;
    for (const OpInfo& o : ops_)
        if (o.name == info.name) ++n;
    info.overload = n;
    ops_.push_back(std::move(info));
    return OpBuilder(*this, ops_.size() - 1);
}

std::vector<const OpInfo*> Registry::Find(const std::string& name) const {
    std::string base = name;
    int overload = 0;
    // "Name:2" selects overload 2; a suffix that stoi cannot read gives no match at all. No colon,
    // or ":0", gives every overload.
    const size_t colon = name.find(':');
    if (colon != std::string::npos) {
        base = name.substr(0, colon);
        try {
            overload = std::stoi(name.substr(colon + 1));
        } catch (...) {
            return {};
        }
    }
    std::vector<const OpInfo*> found;
    for (const OpInfo& o : ops_)
        if (o.name == base && (overload == 0 || o.overload == overload)) found.push_back(&o);
    return found;
}

std::vector<const OpInfo*> Registry::Search(const std::vector<std::string>& words) const {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::vector<const OpInfo*> found;
    for (const OpInfo& o : ops_) {
        const std::string text = lower(o.name + " " + o.alias + " " + o.summary);
        // Every word must occur, ignoring case, in the name, the alias or the summary; an empty
        // word list matches nothing.
        bool all = !words.empty();
        for (const std::string& w : words) all = all && text.find(lower(w)) != std::string::npos;
        if (all) found.push_back(&o);
    }
    return found;
}

std::vector<std::string> Registry::Families() const {
    std::vector<std::string> f;
    // Families are returned in the order they are first seen.
    for (const OpInfo& o : ops_)
        if (std::find(f.begin(), f.end(), o.family) == f.end()) f.push_back(o.family);
    return f;
}

void Registry::Validate() const {
    for (const OpInfo& o : ops_) {
        auto fail = [&](const std::string& why) {
            throw std::logic_error("operation " + o.Id() + ": " + why);
        };
        if (o.summary.empty()) fail("no header comment describes it");
        std::set<std::string> names;
        for (const ParamInfo& p : o.params) {
            if (p.name.empty()) fail("a parameter has no name");
            if (!names.insert(p.name).second) fail("parameter " + p.name + " named twice");
        }
        auto isBitmap = [&](const std::string& n) {
            const ParamInfo* p = o.Find(n);
            return p && p->type == std::string("Bitmap");
        };
        if (!o.output.empty() && !isBitmap(o.output)) fail("output " + o.output + " is no bitmap");
        if (!o.input.empty() && !isBitmap(o.input)) fail("input " + o.input + " is no bitmap");
        for (const auto& call : o.gallery)
            for (const auto& [k, v] : call) {
                const ParamInfo* p = o.Find(k);
                if (!p || p->hidden || p->output)
                    fail("gallery argument " + k + " is no parameter");
            }
        for (const ParamInfo& p : o.params) {
            if ((p.name == "MatW" || p.name == "MatH") && !p.hidden)
                fail("the map size must come from the tool");
            // Only defaults that stod consumes whole are range-checked, so texts such as "$W/2" or
            // "@sprite" are skipped.
            double d = 0;
            bool numeric = false;
            try {
                size_t used = 0;
                d = std::stod(p.deflt, &used);
                numeric = used == p.deflt.size();
            } catch (...) {
            }
            if (numeric && !p.InRange(d))
                fail("the default of " + p.name + " is outside its range " + p.RangeText());
        }
    }
}

// Aliases are candidates too, so a near miss on an alias can be suggested.
std::string UnknownOperation(const Registry& r, const std::string& name) {
    std::vector<std::string> names;
    for (const OpInfo& o : r.All()) {
        names.push_back(o.name);
        if (!o.alias.empty()) names.push_back(o.alias);
    }
    const std::string hint = Suggestion(name, names);
    return "unknown operation '" + name + "'" + (hint.empty() ? " (see: kivrel list)" : hint);
}

// An exact name is kept. Otherwise, if exactly one parameter across all forms matches ignoring
// case, that name is used and a note is printed. Two arguments that end up with the same key
// throw; for example, --level and --Level both become Level.
void MatchNameCase(std::map<std::string, std::string>& args,
                   const std::vector<const OpInfo*>& forms, const std::string& prefix) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : args) {
        std::set<std::string> exact, folded;
        for (const OpInfo* o : forms)
            for (const ParamInfo* p : o->Visible()) {
                if (p->name == name) exact.insert(p->name);
                if (lower(p->name) == lower(name)) folded.insert(p->name);
            }
        std::string key = name;
        if (exact.empty() && folded.size() == 1) {
            key = *folded.begin();
            std::fprintf(stderr, "kivrel: note: %s%s taken as %s%s\n", prefix.c_str(), name.c_str(),
                         prefix.c_str(), key.c_str());
        }
        if (out.count(key)) throw UsageError(prefix + key + " given twice");
        out[key] = value;
    }
    args = std::move(out);
}

// A form accepts the arguments if each argument names one of its visible inputs and each of its
// visible inputs without a default is given. The form with the fewest visible parameters wins, the
// first one on ties. For example, with only --bmp, NegativeBitmap:1 (one visible parameter) beats
// :2 (two); giving --RGBChannel rules out :1.
const OpInfo& ResolveOverload(const Registry& r, const std::string& name,
                              const std::map<std::string, std::string>& args) {
    const std::vector<const OpInfo*> candidates = r.Find(name);
    if (candidates.empty()) throw UsageError(UnknownOperation(r, name));
    if (candidates.size() == 1) return *candidates.front();
    const OpInfo* best = nullptr;
    size_t bestCount = 0;
    for (const OpInfo* o : candidates) {
        bool accepts = true;
        for (const auto& [k, v] : args) {
            const ParamInfo* p = o->Find(k);
            accepts = accepts && p && !p->hidden && !p->output;
        }
        for (const ParamInfo* p : o->Visible())
            accepts = accepts && (p->output || !p->deflt.empty() || args.count(p->name));
        const size_t count = o->Visible().size();
        if (accepts && (!best || count < bestCount)) {
            best = o;
            bestCount = count;
        }
    }
    // When no form accepts, the first argument no form knows gets a spelling hint; otherwise a
    // general message is given.
    if (!best) {
        for (const auto& [k, v] : args) {
            bool anywhere = false;
            for (const OpInfo* o : candidates) anywhere = anywhere || o->Find(k);
            if (!anywhere) {
                std::vector<std::string> names = {"jpeg-quality", "format", "seed", "threads"};
                for (const OpInfo* o : candidates)
                    for (const ParamInfo* p : o->Visible())
                        if (!p->output) names.push_back(p->name);
                const std::string hint = Suggestion(k, names, "--");
                throw UsageError("unknown parameter --" + k + " for " + name +
                                 (hint.empty() ? " (see: kivrel help " + name + ")" : hint));
            }
        }
        throw UsageError("no form of " + name + " takes these parameters (see: kivrel help " +
                         name + ")");
    }
    return *best;
}

const Registry& Operations() {
    // Built once, on first use, through a function-local static. Validate runs after RegisterTable
    // and AttachWarpHooks, so it checks the entries and settings from both.
    static const Registry registry = [] {
        Registry r;
        RegisterTable(r);
        AttachWarpHooks(r);
        r.Validate();
        return r;
    }();
    return registry;
}

}  // namespace kivrel::tool
