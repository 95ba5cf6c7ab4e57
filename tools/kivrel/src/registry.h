// The tool's table of operations: for each public operation of the library its
// family, description, parameters (name, type, meaning, default, documented
// range), which bitmap it writes and takes, what its return value means, and
// representative calls for the gallery. Every entry comes from the operation
// table (api/operations.json) through op_table.inc, written by
// tools/kivrel/generate.py, which also binds each entry to its C++ function so
// that the argument conversions follow the C++ signature. Nothing here restates
// the table; ops_warp.cpp adds only what a table cannot hold (the hooks that
// fill and render a warp map).
//
// Overloads are told apart by the parameters the caller gives (or NAME:2 in
// `kivrel run`).
#pragma once

#include <kivrel/kivrel.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "image_io.h"
#include "progress.h"
#include "values.h"

namespace kivrel::tool {

using Ops = ClassBitmapFunctions1;

struct ParamInfo {
    std::string name;
    std::string type;     // from the C++ signature: "int32", "Bitmap", "LUT", ...
    std::string meaning;  // what the value does, for `kivrel help`
    std::string deflt;    // text used when the caller gives none; empty: required
    bool hidden = false;  // filled by the tool itself (callbacks, warp map and its size)
    bool output = false;  // written by the operation and printed after the call
    std::string window;   // kernels: "fw,fh", the parameters giving the kernel size
    bool planes = false;  // byte buffer holding three colour planes instead of a table
    // The documented range (from the table); the tool refuses other values
    // unless --raw is given.
    bool hasMin = false, hasMax = false;
    double min = 0, max = 0;
    bool odd = false;
    bool nonzero = false;
    // What "auto" takes from the seed pixel (x, y) of the input: "brightness",
    // "red", "green", "blue", "hue"; empty: "auto" is no value here.
    std::string autoMeasure;
    bool Ranged() const { return hasMin || hasMax || odd || nonzero; }
    bool InRange(double v) const;
    std::string RangeText() const;  // "odd, 1..255"; empty without a range
};

// A value a call returns or writes: a number, or a rectangle.
struct ResultValue {
    double number = 0;
    bool integer = true;
    bool isRectangle = false;
    Rectangle rect{};
    std::string Text() const;  // "12", "0.5", "X=1 Y=2 Width=3 Height=4"
};

struct CallResult {
    ResultValue result;  // the return value
    std::vector<std::pair<std::string, ResultValue>> values;  // output parameters
    // Values given as "auto", as measured from the seed pixel.
    std::vector<std::pair<std::string, ResultValue>> autos;
    double milliseconds = 0;
    std::string Status() const { return result.Text(); }
    bool Ok() const { return !result.isRectangle && result.number == 0; }
};

template <class R>
ResultValue ResultOf(const R& r) {
    ResultValue v;
    if constexpr (std::is_same_v<R, Rectangle>) {
        v.isRectangle = true;
        v.rect = r;
    } else {
        v.number = static_cast<double>(r);
        v.integer = !std::is_floating_point_v<R>;
    }
    return v;
}

struct WarpMap;
class CallContext;

struct OpInfo {
    std::string family;
    std::string name;
    int overload = 1;  // 1, 2, ... among the operations of one name
    std::string summary;  // the operation's header comment, a paragraph per line
    std::vector<ParamInfo> params;
    std::string output;  // bitmap parameter saved to -o; empty: writes no image
    bool outputSet = false;
    std::string input;   // bitmap parameter that takes the main picture
    // Representative calls for the gallery, each on top of the defaults; none
    // means one call with the defaults.
    std::vector<std::vector<std::pair<std::string, std::string>>> gallery;
    bool inGallery = true;
    bool fixed24 = false;      // walks 3-byte pixels: 32-bit inputs are converted first
    bool mapTransform = false; // rewrites a displacement map (run through a warp)
    std::string alias;         // short name in `kivrel warp` chains
    // Neighbourhood filters: the parameters giving the window size, and the
    // area parameters (left, top, width, height) of a filter in place; the
    // whole-picture mode (--edges extend) pads by the window and crops.
    std::vector<std::string> edgeWindow, edgeArea;
    std::string resultName = "status";
    // What the return value means: status, count, byte, value, rectangle, colour.
    std::string resultKind = "status";
    std::function<CallResult(CallContext&)> invoke;
    // For operations on values rather than images: a picture of the operation
    // that the gallery shows, with its caption.
    std::function<Bitmap()> plot;
    std::string plotCaption;

    const ParamInfo* Find(const std::string& param) const;
    std::string Id() const;         // NAME, or NAME:N for a later overload
    std::string Signature() const;  // NAME(type name, ...), hidden parameters left out
    std::vector<const ParamInfo*> Visible() const;
};

// A displacement map of MatW x MatH source coordinates.
struct WarpMap {
    int32_t width = 0, height = 0;
    std::vector<float> x, y;
};

// Everything one call needs: the argument texts, the bitmaps they name, the
// progress bar and, for map transforms, the map.
class CallContext {
public:
    CallContext(const OpInfo& op, std::map<std::string, std::string> args);

    // Values outside a parameter's documented range are refused unless raw
    // (the default: the library's own handling).
    void SetRaw(bool raw) { raw_ = raw; }
    void CheckRange(const ParamInfo& p, double value, const std::string& text) const;
    // How files are read (orientation, leniency, progress).
    void SetLoadOptions(LoadOptions o) { load_ = std::move(o); }
    // What the file behind a bitmap parameter holds besides pixels (null for
    // drawn and derived bitmaps).
    const ImageMeta* Meta(const std::string& name) const;
    // The alpha plane a 32-bit bitmap had before a 3-byte operation converted it.
    const std::vector<uint8_t>* DroppedAlpha(const std::string& name) const;
    // Every file read, with its metadata, in parameter order.
    std::vector<std::pair<std::string, const ImageMeta*>> Files() const;

    const OpInfo& Op() const { return op_; }
    const ParamInfo& Param(size_t i) const { return op_.params[i]; }
    // The argument text: given, or the default; UsageError if neither.
    std::string Text(const ParamInfo& p) const;
    bool Given(const std::string& name) const { return args_.count(name) != 0; }
    // "$W" and "$H": the size of the first bitmap read from a file, else of the map,
    // else the built-in picture size.
    ImageSize Size() const { return size_; }
    void SetDefaultSize(ImageSize s) { default_size_ = s; }

    // Reads, generates or derives every bitmap parameter (idempotent).
    void ResolveBitmaps();
    Bitmap& BitmapFor(const std::string& name);
    // The argument text of a bitmap parameter ("photo.png", "@mask", "copy:bmpSrc").
    bool HasBitmap(const std::string& name) const { return bitmaps_.count(name) != 0; }

    void SetProgress(ProgressBar* bar) { bar_ = bar; }
    ProgressBar* Progress() const { return bar_; }
    void SetWarp(WarpMap* map);
    // The map set with SetWarp, or else an identity map of the picture's size.
    WarpMap* Warp();

    // "auto" for parameter p: its measure of the input's seed pixel (x, y).
    int32_t AutoValue(const ParamInfo& p);
    const std::vector<std::pair<std::string, ResultValue>>& Autos() const { return autos_; }

    // The whole-picture mode of the neighbourhood filters: the input (and the
    // image written) are padded by the window with their edge pixels when the
    // bitmaps are resolved, the filter's area grows by the pad so that its
    // edge band falls in the padding, and AfterCall() copies the caller's area
    // of the result back into the caller's bitmap.
    void SetEdges(bool extend) { edges_ = extend; }
    void AfterCall();

    // Where "@picture" comes from when a caller supplies their own.
    void SetPicture(Bitmap* picture) { picture_ = picture; }

    // Timing of the library call itself.
    void StartClock() { start_ = std::chrono::steady_clock::now(); }
    double StopClock() const;

private:
    Bitmap MakeBitmap(const std::string& param, const std::string& text);
    void PadForEdges();

    const OpInfo& op_;
    std::map<std::string, std::string> args_;
    bool raw_ = true;
    LoadOptions load_;
    std::map<std::string, ImageMeta> metas_;
    std::vector<std::pair<std::string, std::string>> files_;  // parameter, file
    std::map<std::string, std::vector<uint8_t>> alphas_;
    std::map<std::string, Bitmap*> bitmaps_;
    std::deque<Bitmap> owned_;
    bool resolved_ = false;
    ImageSize size_{};
    PixelFormat format_ = PixelFormat::Format24bppRgb;  // of the first picture
    ImageSize default_size_{320, 240};
    ProgressBar* bar_ = nullptr;
    WarpMap* warp_ = nullptr;
    std::unique_ptr<WarpMap> own_warp_;
    Bitmap* picture_ = nullptr;
    std::chrono::steady_clock::time_point start_{};
    std::vector<std::pair<std::string, ResultValue>> autos_;
    bool edges_ = false;
    int32_t pad_ = 0;
    Rectangle edgeArea_{};  // the part of the picture copied back after the call
    std::map<std::string, Bitmap*> unpadded_;  // parameter -> the caller's bitmap
};

// ---- argument conversion, by C++ parameter type --------------------------------------------

template <class T, class Enable = void>
struct Arg;

template <>
struct Arg<Bitmap&> {
    static constexpr const char* kType = "Bitmap";
    Bitmap* bmp = nullptr;
    void Prepare(CallContext& c, const ParamInfo& p) { bmp = &c.BitmapFor(p.name); }
    Bitmap& Get() { return *bmp; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

template <class T>
constexpr const char* IntTypeName() {
    if constexpr (std::is_same_v<T, int16_t>) return "int16";
    if constexpr (std::is_same_v<T, int32_t>) return "int32";
    if constexpr (std::is_same_v<T, uint32_t>) return "uint32";
    if constexpr (std::is_same_v<T, uint8_t>) return "uint8";
    return "integer";
}

template <class T>
struct Arg<T, std::enable_if_t<std::is_integral_v<T>>> {
    static constexpr const char* kType = IntTypeName<T>();
    T value{};
    void Prepare(CallContext& c, const ParamInfo& p) {
        const std::string text = c.Text(p);
        if (text == "auto" && !p.autoMeasure.empty()) {
            value = static_cast<T>(c.AutoValue(p));
            return;
        }
        value = static_cast<T>(ParseInteger(text, "--" + p.name, std::numeric_limits<T>::min(),
                                            std::numeric_limits<T>::max(), c.Size(),
                                            p.RangeText()));
        c.CheckRange(p, static_cast<double>(value), text);
    }
    T Get() { return value; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

template <>
struct Arg<float> {
    static constexpr const char* kType = "float";
    float value = 0;
    void Prepare(CallContext& c, const ParamInfo& p) {
        const std::string text = c.Text(p);
        value = ParseFloat(text, "--" + p.name, c.Size(), p.RangeText());
        c.CheckRange(p, value, text);
    }
    float Get() { return value; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

template <>
struct Arg<Color> {
    static constexpr const char* kType = "Color";
    Color value;
    void Prepare(CallContext& c, const ParamInfo& p) {
        value = ParseColor(c.Text(p), "--" + p.name);
    }
    Color Get() { return value; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

// A 256-byte table, or the three colour planes of a picture file.
template <>
struct Arg<const uint8_t*> {
    static constexpr const char* kType = "LUT";
    std::vector<uint8_t> bytes;
    void Prepare(CallContext& c, const ParamInfo& p);
    const uint8_t* Get() { return bytes.data(); }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

template <>
struct Arg<const float*> {
    static constexpr const char* kType = "kernel";
    std::vector<float> kernel;
    void Prepare(CallContext& c, const ParamInfo& p);
    const float* Get() { return kernel.data(); }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

// matXX / matYY of the warp map.
template <>
struct Arg<float*> {
    static constexpr const char* kType = "map";
    float* data = nullptr;
    void Prepare(CallContext& c, const ParamInfo& p);
    float* Get() { return data; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

// A position read and written back (x_1, y_1).
template <>
struct Arg<int32_t*> {
    static constexpr const char* kType = "int32 in/out";
    int32_t value = 0;
    void Prepare(CallContext& c, const ParamInfo& p) {
        const std::string text = c.Text(p);
        value = static_cast<int32_t>(
            ParseInteger(text, "--" + p.name, INT32_MIN, INT32_MAX, c.Size(), p.RangeText()));
        c.CheckRange(p, value, text);
    }
    int32_t* Get() { return &value; }
    void Finish(CallContext&, const ParamInfo& p, CallResult& r) {
        r.values.emplace_back(p.name, ResultOf(value));
    }
};

// Result variables.
template <class T>
struct Arg<T&, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static constexpr const char* kType = std::is_same_v<T, float> ? "float out" : "int32 out";
    T value{};
    void Prepare(CallContext&, const ParamInfo&) {}
    T& Get() { return value; }
    void Finish(CallContext&, const ParamInfo& p, CallResult& r) {
        r.values.emplace_back(p.name, ResultOf(value));
    }
};

template <>
struct Arg<const FuncProgress&> {
    static constexpr const char* kType = "FuncProgress";
    FuncProgress callback;
    void Prepare(CallContext& c, const ParamInfo&) {
        if (c.Progress()) callback = c.Progress()->Callback();
    }
    const FuncProgress& Get() { return callback; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};

template <>
struct Arg<ProgressFunction&> {
    static constexpr const char* kType = "LpProgress";
    ProgressFunction callback = &ProgressBar::OldStyleCallback;
    void Prepare(CallContext&, const ParamInfo&) {}
    ProgressFunction& Get() { return callback; }
    void Finish(CallContext&, const ParamInfo&, CallResult&) {}
};


// Calls `call` (the C++ function) with the arguments of `ctx`, converted by
// parameter type, and collects what it returns and writes.
template <class R, class... A, class F, size_t... I>
CallResult CallWith(const F& call, CallContext& ctx, std::index_sequence<I...>) {
    ctx.ResolveBitmaps();
    std::tuple<Arg<A>...> args;
    (std::get<I>(args).Prepare(ctx, ctx.Param(I)), ...);
    CallResult result;
    ctx.StartClock();
    const R r = call(std::get<I>(args).Get()...);
    result.milliseconds = ctx.StopClock();
    ctx.AfterCall();
    result.autos = ctx.Autos();
    result.result = ResultOf(r);
    (std::get<I>(args).Finish(ctx, ctx.Param(I), result), ...);
    return result;
}

class Registry;

// Fills in one entry; returned by Registry::Add (op_table.inc).
class OpBuilder {
public:
    OpBuilder(Registry& r, size_t index) : registry_(r), index_(index) {}
    // The operation's header comment, a paragraph per line.
    OpBuilder& Summary(const std::string& text);
    // What the return value is called and means (status, count, byte, value, ...).
    OpBuilder& Result(const std::string& name, const std::string& kind);
    // Names the next parameter in signature order.
    OpBuilder& P(const std::string& name, const std::string& meaning,
                 const std::string& deflt = "");
    // The documented range of the last parameter named (kNoLimit: no bound).
    OpBuilder& Range(double min, double max, bool odd, bool nonzero);
    // The last parameter named may be given as "auto" (what it measures of
    // the seed pixel).
    OpBuilder& Auto(const std::string& measure);
    // A neighbourhood filter: its window and (in place) area parameters.
    OpBuilder& Edges(std::vector<std::string> window, std::vector<std::string> area);
    // The last parameter named is filled in by the tool (map sizes).
    OpBuilder& Hidden();
    // The last parameter named is a byte buffer given as a picture file, passed
    // as three colour planes.
    OpBuilder& AsPlanes();
    // The last parameter named is a kernel sized by these two parameters.
    OpBuilder& WindowFrom(const std::string& fw, const std::string& fh);
    // The bitmap saved to -o; "" for none.
    OpBuilder& Out(const std::string& name);
    // The bitmap that takes the main picture.
    OpBuilder& In(const std::string& name);
    // Arguments of a gallery call, on top of the defaults; each use adds one card.
    OpBuilder& Gallery(std::vector<std::pair<std::string, std::string>> args);
    OpBuilder& NoGallery();
    OpBuilder& Fixed24();
    // A displacement-map transform, named `alias` in warp chains.
    OpBuilder& MapTransform(const std::string& alias);
    // A picture of the operation the gallery shows (value functions), with its caption.
    OpBuilder& Plot(std::function<Bitmap()> plot, const std::string& caption);

private:
    OpInfo& Info();
    ParamInfo& Last();
    Registry& registry_;
    size_t index_;
    size_t next_ = 0;
};

// No bound on one side of a range.
inline constexpr double kNoLimit = std::numeric_limits<double>::quiet_NaN();

class Registry {
public:
    // Binds a member function of the operations class (or of another class
    // of operations), or a free function of the library.
    template <class C, class R, class... A>
    OpBuilder Add(const std::string& family, const std::string& name, R (C::*fn)(A...)) {
        using Object = std::conditional_t<std::is_base_of_v<C, Ops>, Ops, C>;
        return AddCall<R, A...>(family, name, [fn](auto&&... a) {
            Object object;
            return (object.*fn)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class... A>
    OpBuilder Add(const std::string& family, const std::string& name, R (*fn)(A...)) {
        return AddCall<R, A...>(family, name, fn);
    }

    const std::deque<OpInfo>& All() const { return ops_; }
    // All overloads of a name (NAME:N picks one).
    std::vector<const OpInfo*> Find(const std::string& name) const;
    // The operations whose name or description mentions every word (without
    // regard to case), in registration order.
    std::vector<const OpInfo*> Search(const std::vector<std::string>& words) const;
    // The family names in registration order.
    std::vector<std::string> Families() const;
    // Checks that every entry is complete; throws std::logic_error naming the first fault.
    void Validate() const;

    // Hooks the warp family installs: fill the identity map, and render a map.
    std::function<void(WarpMap&)> fillIdentity;
    std::function<CallResult(Bitmap& src, Bitmap& dst, WarpMap&, bool bilinear)> renderMap;

private:
    friend class OpBuilder;
    template <class R, class... A, class F>
    OpBuilder AddCall(const std::string& family, const std::string& name, F call) {
        OpInfo info;
        info.family = family;
        info.name = name;
        (info.params.push_back(Typed(Arg<A>::kType)), ...);
        info.invoke = [call](CallContext& ctx) {
            return CallWith<R, A...>(call, ctx, std::index_sequence_for<A...>{});
        };
        return Append(std::move(info));
    }
    static ParamInfo Typed(const char* type) {
        ParamInfo p;
        p.type = type;
        return p;
    }
    OpBuilder Append(OpInfo info);
    std::deque<OpInfo> ops_;
};

// " (did you mean --x?)"-style hint: the candidate closest to `word`, or "".
std::string Suggestion(const std::string& word, const std::vector<std::string>& candidates,
                       const std::string& prefix = "");

// "unknown operation 'X' (did you mean Y?)".
std::string UnknownOperation(const Registry& r, const std::string& name);

// Renames parameters given in another case than any form of the operation
// names them (--level for --Level), with a note on standard error; a name that
// matches none, or two, is left for the unknown-parameter message.
// `prefix` is how the names are written ("--" for run, "" for warp steps).
void MatchNameCase(std::map<std::string, std::string>& args,
                   const std::vector<const OpInfo*>& forms, const std::string& prefix = "--");

// Picks the overload of `name` that accepts the given parameter names.
const OpInfo& ResolveOverload(const Registry& r, const std::string& name,
                              const std::map<std::string, std::string>& args);

// The registry with every family registered (built once).
const Registry& Operations();

// Every operation of the table (op_table.inc, included by ops_table.cpp).
void RegisterTable(Registry& r);
// What the table cannot hold: the hooks that fill and render a warp map
// (ops_warp.cpp).
void AttachWarpHooks(Registry& r);

}  // namespace kivrel::tool
