// The kivrel Python module: every operation of ClassBitmapFunctions1 as a
// module-level function over numpy arrays.
//
// An image is a uint8 array of H x W x 3 (24-bit, blue-green-red) or
// H x W x 4 (32-bit, blue-green-red-alpha) whose pixels are contiguous
// within each row; rows may be any distance apart (padded rows, row-sliced
// views). It is wrapped as a Bitmap over the array's own memory, so the
// operation changes the caller's array in place.
//
// Every call takes its images and writable buffers out of a process-wide
// table of memory in use before it releases the GIL: one array in two roles
// of a call, or an array another thread is working on, raises LockError and
// nothing is changed. Buffers the library reads (tables, kernels, planes)
// and writes (displacement maps) are checked against the element count the
// operation reads, so no argument can make it reach outside an array.
#include <kivrel/kivrel.h>
#include <kivrel/threads.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

using kivrel::Bitmap;
using kivrel::Color;
using kivrel::FuncProgress;
using kivrel::PixelFormat;
using kivrel::ProgressFunction;
using kivrel::Rectangle;

// The operations object holds no state, so one serves every call. It sits in
// a larger holder: calling through a member pointer reads the size of a
// virtual-table pointer at the object, which GCC otherwise reports as
// reading past a one-byte object.
struct OpsHolder : kivrel::ClassBitmapFunctions1 {
    void* room = nullptr;
};
kivrel::ClassBitmapFunctions1& Ops() {
    static OpsHolder holder;
    return holder;
}

// Result types, made once at import (collections.namedtuple).
struct ResultTypes {
    py::object hsl, rgb, point, rect;
};
ResultTypes& Results() {
    static ResultTypes* types = new ResultTypes();  // lives as long as the interpreter
    return *types;
}

// ---------------------------------------------------------------------------
// Memory in use by running calls.

struct Span {
    uintptr_t lo = 0, hi = 0;  // [lo, hi); empty when lo == hi
    bool Overlaps(const Span& o) const { return lo < o.hi && o.lo < hi; }
    bool Empty() const { return lo == hi; }
};

class MemoryInUse {
public:
    // Adds all spans or none; false when one of them overlaps a span in use.
    bool Add(const std::vector<Span>& spans) {
        std::lock_guard<std::mutex> hold(mutex_);
        for (const Span& s : spans)
            for (const Span& u : used_)
                if (s.Overlaps(u)) return false;
        used_.insert(used_.end(), spans.begin(), spans.end());
        return true;
    }
    void Remove(const std::vector<Span>& spans) {
        std::lock_guard<std::mutex> hold(mutex_);
        for (const Span& s : spans)
            for (auto it = used_.begin(); it != used_.end(); ++it)
                if (it->lo == s.lo && it->hi == s.hi) {
                    used_.erase(it);
                    break;
                }
    }

private:
    std::mutex mutex_;
    std::vector<Span> used_;
};

MemoryInUse& InUse() {
    static MemoryInUse* table = new MemoryInUse();
    return *table;
}

std::string ShapeText(const py::array& a) {
    std::string s = "(";
    for (py::ssize_t i = 0; i < a.ndim(); ++i) s += (i ? ", " : "") + std::to_string(a.shape(i));
    return s + (a.ndim() == 1 ? ",)" : ")");
}

// One call's arrays: converted and checked with the GIL held, taken out of
// the memory table by Lock(), given back when the call ends.
class Call {
public:
    Call() = default;
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() {
        if (locked_) InUse().Remove(Spans());
    }

    // Wraps an image array as a Bitmap over its memory.
    Bitmap& Image(const py::handle& obj, const char* name) {
        const py::array a = CheckedImage(obj, name);
        const auto height = static_cast<int32_t>(a.shape(0));
        const auto width = static_cast<int32_t>(a.shape(1));
        const auto channels = static_cast<int32_t>(a.shape(2));
        const int64_t rowBytes = static_cast<int64_t>(width) * channels;
        // With one row, or no pixels at all, numpy's row stride means nothing.
        const int64_t stride =
            height > 1 && width > 0 ? static_cast<int64_t>(a.strides(0)) : rowBytes;
        auto* scan0 = static_cast<uint8_t*>(const_cast<void*>(a.data()));
        const PixelFormat format =
            channels == 4 ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb;
        bitmaps_.emplace_back(width, height, static_cast<int32_t>(stride), format, scan0);
        Span span;
        if (width > 0 && height > 0) {
            span.lo = reinterpret_cast<uintptr_t>(scan0);
            span.hi = span.lo + static_cast<uintptr_t>((height - 1) * stride + rowBytes);
        }
        entries_.push_back({name, a, span, &bitmaps_.back()});
        return bitmaps_.back();
    }

    // As Image, but an array that describes exactly the memory of `other`
    // (same address, shape and strides) shares other's Bitmap: the roles
    // the library lets one object take at once.
    Bitmap& SharedImage(const py::handle& obj, const char* name, const Bitmap& other) {
        const py::array a = CheckedImage(obj, name);
        for (const Entry& e : entries_)
            if (e.bitmap == &other && SameView(e.array, a)) return *e.bitmap;
        return Image(obj, name);
    }

    // A float32 displacement map rewritten in place: at least `need` elements.
    float* Map(const py::handle& obj, const char* name, uint64_t need) {
        if (!py::isinstance<py::array>(obj))
            throw py::type_error(std::string(name) + " must be a numpy float32 array");
        const py::array a = py::reinterpret_borrow<py::array>(obj);
        if (!a.dtype().is(py::dtype::of<float>()))
            throw py::value_error(std::string(name) +
                                  " must have dtype float32 (it is rewritten in place)");
        if (!(a.flags() & py::array::c_style))
            throw py::value_error(
                std::string(name) +
                " must be C-contiguous (it is read as one run of MatW x MatH floats)");
        if (!a.writeable()) throw py::value_error(std::string(name) + " is read-only");
        if (static_cast<uint64_t>(a.size()) < need)
            throw py::value_error(std::string(name) + " needs at least " + std::to_string(need) +
                                  " elements (MatW x MatH), got " + std::to_string(a.size()));
        auto* data = static_cast<float*>(const_cast<void*>(a.data()));
        Span span;
        if (a.size() > 0) {
            span.lo = reinterpret_cast<uintptr_t>(data);
            span.hi = span.lo + static_cast<uintptr_t>(a.nbytes());
        }
        entries_.push_back({name, a, span, nullptr});
        return data;
    }

    // A read-only buffer of T (None: null) of at least `need` elements;
    // anything numpy can turn into a C-contiguous T array is accepted (one
    // copy if it is not one already).
    template <class T>
    const T* Input(const py::handle& obj, const char* name, uint64_t need, const char* what) {
        if (obj.is_none()) return nullptr;
        auto a = py::array_t<T, py::array::c_style | py::array::forcecast>::ensure(obj);
        if (!a) {
            PyErr_Clear();
            throw py::type_error(std::string(name) + " must be an array or None");
        }
        if (static_cast<uint64_t>(a.size()) < need)
            throw py::value_error(std::string(name) + " needs at least " + std::to_string(need) +
                                  " elements (" + what + "), got " + std::to_string(a.size()));
        inputs_.push_back(a);
        return a.data();
    }

    // Takes every array of the call out of the memory table.
    void Lock() {
        for (size_t i = 0; i < entries_.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (entries_[i].span.Overlaps(entries_[j].span))
                    throw kivrel::LockError(std::string(entries_[j].name) + " and " +
                                            entries_[i].name +
                                            " share memory: one array can take one role per call");
        if (!InUse().Add(Spans()))
            throw kivrel::LockError("an array of this call is in use by another call");
        locked_ = true;
    }

private:
    struct Entry {
        const char* name;
        py::array array;
        Span span;
        Bitmap* bitmap;
    };

    static py::array CheckedImage(const py::handle& obj, const char* name) {
        const std::string n(name);
        if (!py::isinstance<py::array>(obj))
            throw py::type_error(n + " must be a numpy uint8 array of H x W x 3 or H x W x 4");
        const py::array a = py::reinterpret_borrow<py::array>(obj);
        if (!a.dtype().is(py::dtype::of<uint8_t>()))
            throw py::value_error(n + " must have dtype uint8, got " +
                                  std::string(py::str(a.dtype())));
        if (a.ndim() != 3 || (a.shape(2) != 3 && a.shape(2) != 4))
            throw py::value_error(n +
                                  " must have shape H x W x 3 (blue, green, red) or H x W x 4 "
                                  "(blue, green, red, alpha), got " +
                                  ShapeText(a));
        if (a.shape(0) > INT32_MAX || a.shape(1) > INT32_MAX / 4)
            throw py::value_error(n + " is too large for a Bitmap");
        const py::ssize_t channels = a.shape(2);
        if (a.size() == 0) return a;  // no pixels: any strides serve
        if (a.strides(2) != 1 || (a.shape(1) > 1 && a.strides(1) != channels))
            throw py::value_error(
                n + " has strides " + std::to_string(a.strides(0)) + ", " +
                std::to_string(a.strides(1)) + ", " + std::to_string(a.strides(2)) +
                ": the pixels of a row must be contiguous (each row one run of "
                "W x " +
                std::to_string(channels) + " bytes); use numpy.ascontiguousarray for a copy");
        if (a.shape(0) > 1 && a.strides(0) < a.shape(1) * channels)
            throw py::value_error(n + " has a row stride of " + std::to_string(a.strides(0)) +
                                  " bytes: rows must run top to bottom, at least W x " +
                                  std::to_string(channels) + " bytes apart");
        if (a.shape(0) > 1 && a.strides(0) > INT32_MAX)
            throw py::value_error(n + " has a row stride above 2^31");
        if (!a.writeable())
            throw py::value_error(n + " is read-only; operations change images in place");
        return a;
    }

    static bool SameView(const py::array& a, const py::array& b) {
        if (a.data() != b.data() || a.ndim() != b.ndim()) return false;
        for (py::ssize_t i = 0; i < a.ndim(); ++i)
            if (a.shape(i) != b.shape(i) || a.strides(i) != b.strides(i)) return false;
        return true;
    }

    std::vector<Span> Spans() const {
        std::vector<Span> spans;
        for (const Entry& e : entries_)
            if (!e.span.Empty()) spans.push_back(e.span);
        return spans;
    }

    std::deque<Bitmap> bitmaps_;  // stable addresses
    std::vector<Entry> entries_;
    std::vector<py::array> inputs_;
    bool locked_ = false;
};

// ---------------------------------------------------------------------------
// Progress callbacks: called with the GIL re-acquired; an exception raised
// by the callable propagates out of the operation (the call's arrays are
// given back on the way out).

FuncProgress Progress(const py::handle& fn, const char* name) {
    if (fn.is_none()) return {};
    if (!PyCallable_Check(fn.ptr()))
        throw py::type_error(std::string(name) + " must be callable or None");
    PyObject* f = fn.ptr();  // kept alive by the caller's argument for the whole call
    return [f](int32_t pre) -> int32_t {
        py::gil_scoped_acquire gil;
        py::handle{f}(pre);
        return 0;
    };
}

// The older callback form is a plain function pointer: it reaches the
// Python callable of the running call on this thread.
thread_local PyObject* tOldCallback = nullptr;

int32_t OldCallbackTrampoline(int32_t pre) {
    if (tOldCallback == nullptr) return 0;
    py::gil_scoped_acquire gil;
    py::handle{tOldCallback}(pre);
    return 0;
}

// ---------------------------------------------------------------------------
// Generic binding: each parameter type of an operation says what Python
// passes for it and how it reaches the C++ call.

template <class T>
struct Arg {  // plain values: pybind11 converts and range-checks them
    using Py = T;
    using Held = T;
    static Held Take(T v, Call&, const char*) { return v; }
    static T Use(Held v) { return v; }
};

template <>
struct Arg<Bitmap&> {
    using Py = py::object;
    using Held = Bitmap*;
    static Held Take(const py::object& o, Call& call, const char* name) {
        return &call.Image(o, name);
    }
    static Bitmap& Use(Held b) { return *b; }
};

template <>
struct Arg<Color> {  // a 32-bit ARGB value, 0xAARRGGBB
    using Py = int64_t;
    using Held = Color;
    static Held Take(int64_t v, Call&, const char* name) {
        if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX))
            throw py::value_error(std::string(name) + " must be a 32-bit ARGB value");
        return Color::FromArgb(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    static Color Use(Held c) { return c; }
};

template <>
struct Arg<const FuncProgress&> {
    using Py = py::object;
    using Held = FuncProgress;
    static Held Take(const py::object& o, Call&, const char* name) { return Progress(o, name); }
    static const FuncProgress& Use(const Held& f) { return f; }
};

py::object ToPython(int32_t v) { return py::int_(v); }
py::object ToPython(uint8_t v) { return py::int_(v); }
py::object ToPython(float v) { return py::float_(v); }
py::object ToPython(const Rectangle& r) { return Results().rect(r.X, r.Y, r.Width, r.Height); }

// Runs `body` with the GIL released once the call's arrays are locked.
template <class F>
auto Run(Call& call, F&& body) {
    call.Lock();
    py::gil_scoped_release nogil;
    return body();
}

template <class R, class C, class... P, size_t... I, class... Extra>
void DefImpl(py::module_& m, const char* name, R (C::*fn)(P...), std::index_sequence<I...>,
             const char* doc, const Extra&... extra) {
    static_assert(sizeof...(P) == sizeof...(Extra), "one py::arg per parameter");
    const std::array<const char*, sizeof...(P)> names{extra.name...};
    m.def(
        name,
        [fn, names](typename Arg<P>::Py... a) -> py::object {
            Call call;
            std::tuple<typename Arg<P>::Held...> held{Arg<P>::Take(a, call, names[I])...};
            const R r = Run(call, [&] { return (Ops().*fn)(Arg<P>::Use(std::get<I>(held))...); });
            return ToPython(r);
        },
        doc, extra...);
}

template <class R, class C, class... P, class... Extra>
void Def(py::module_& m, const char* name, R (C::*fn)(P...), const char* doc,
         const Extra&... extra) {
    DefImpl(m, name, fn, std::index_sequence_for<P...>{}, doc, extra...);
}

uint64_t Elements(int64_t w, int64_t h) {
    return w > 0 && h > 0 ? static_cast<uint64_t>(w) * static_cast<uint64_t>(h) : 0;
}

// The map transforms: (matXX, matYY, MatW, MatH, plain values...).
template <class C, class... P, size_t... I, class... Extra>
void DefMapImpl(py::module_& m, const char* name,
                int32_t (C::*fn)(float*, float*, int32_t, int32_t, P...), std::index_sequence<I...>,
                const char* doc, const Extra&... extra) {
    m.def(
        name,
        [fn](const py::object& matXX, const py::object& matYY, int32_t MatW, int32_t MatH,
             P... rest) -> py::object {
            Call call;
            const uint64_t need = Elements(MatW, MatH);
            float* x = call.Map(matXX, "matXX", need);
            float* y = call.Map(matYY, "matYY", need);
            const std::tuple<P...> held{rest...};
            return ToPython(
                Run(call, [&] { return (Ops().*fn)(x, y, MatW, MatH, std::get<I>(held)...); }));
        },
        doc, extra...);
}

template <class C, class... P, class... Extra>
void DefMap(py::module_& m, const char* name,
            int32_t (C::*fn)(float*, float*, int32_t, int32_t, P...), const char* doc,
            const Extra&... extra) {
    DefMapImpl(m, name, fn, std::index_sequence_for<P...>{}, doc, extra...);
}

#include "operations.inc"

// ---------------------------------------------------------------------------
// Operations whose parameters need more than a conversion.

void DefSpecial(py::module_& m) {
    using kivrel::ColorOperations;
    using kivrel::FilterOperations;

    m.def(
        "WriteArrayToThumbnail",
        [](const py::object& bmp, const py::object& PrjThumbArr, int32_t wi, int32_t he) {
            Call call;
            Bitmap& b = call.Image(bmp, "bmp");
            const uint8_t* planes = call.Input<uint8_t>(PrjThumbArr, "PrjThumbArr",
                                                        3 * Elements(wi, he), "3 x wi x he");
            return Run(call, [&] { return Ops().WriteArrayToThumbnail(b, planes, wi, he); });
        },
        kDoc_WriteArrayToThumbnail[0], py::arg("bmp"), py::arg("PrjThumbArr"), py::arg("wi"),
        py::arg("he"));

    m.def(
        "TestGDIPlus1",
        [](const py::object& bmp) {
            Call call;
            Bitmap& b = call.Image(bmp, "bmp");
            // The pattern runs over Stride x Height bytes, padding included.
            const auto a = py::reinterpret_borrow<py::array>(bmp);
            if (a.shape(0) > 1 && a.strides(0) != a.shape(1) * a.shape(2))
                throw py::value_error(
                    "TestGDIPlus1 writes the bytes between rows too: bmp must have unpadded rows");
            return Run(call, [&] { return Ops().TestGDIPlus1(b); });
        },
        kDoc_TestGDIPlus1[0], py::arg("bmp"));

    m.def(
        "KivAlphaMaskBlt24",
        [](const py::object& bmpDes, const py::object& bmpSrc, const py::object& bmpSpr,
           const py::object& bmpMsk, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx,
           int16_t sy, int16_t mx, int16_t my, int32_t bmode, int32_t abszoom, int32_t viewmsk) {
            Call call;
            Bitmap& des = call.Image(bmpDes, "bmpDes");
            Bitmap& src = call.SharedImage(bmpSrc, "bmpSrc", des);
            Bitmap& spr = call.Image(bmpSpr, "bmpSpr");
            Bitmap& msk = call.Image(bmpMsk, "bmpMsk");
            return Run(call, [&] {
                return Ops().KivAlphaMaskBlt24(des, src, spr, msk, x, y, wid, hgt, sx, sy, mx, my,
                                               bmode, abszoom, viewmsk);
            });
        },
        kDoc_KivAlphaMaskBlt24[0], py::arg("bmpDes"), py::arg("bmpSrc"), py::arg("bmpSpr"),
        py::arg("bmpMsk"), py::arg("x"), py::arg("y"), py::arg("wid"), py::arg("hgt"),
        py::arg("sx"), py::arg("sy"), py::arg("mx"), py::arg("my"), py::arg("bmode"),
        py::arg("abszoom"), py::arg("viewmsk"));

    m.def(
        "KivAlphaMaskBlt24_WithZoom",
        [](const py::object& bmpDes, const py::object& bmpSrc, const py::object& bmpSpr,
           const py::object& bmpMsk, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx,
           int16_t sy, int16_t mx, int16_t my, int32_t bmode, int32_t abszoom, int32_t viewmsk,
           int32_t opacity, int32_t highlight_mode) {
            Call call;
            Bitmap& des = call.Image(bmpDes, "bmpDes");
            Bitmap& src = call.SharedImage(bmpSrc, "bmpSrc", des);
            Bitmap& spr = call.SharedImage(bmpSpr, "bmpSpr", src);
            Bitmap& msk = call.Image(bmpMsk, "bmpMsk");
            return Run(call, [&] {
                return Ops().KivAlphaMaskBlt24_WithZoom(des, src, spr, msk, x, y, wid, hgt, sx, sy,
                                                        mx, my, bmode, abszoom, viewmsk, opacity,
                                                        highlight_mode);
            });
        },
        kDoc_KivAlphaMaskBlt24_WithZoom[0], py::arg("bmpDes"), py::arg("bmpSrc"), py::arg("bmpSpr"),
        py::arg("bmpMsk"), py::arg("x"), py::arg("y"), py::arg("wid"), py::arg("hgt"),
        py::arg("sx"), py::arg("sy"), py::arg("mx"), py::arg("my"), py::arg("bmode"),
        py::arg("abszoom"), py::arg("viewmsk"), py::arg("opacity"), py::arg("highlight_mode"));
    m.def(
        "KivAlphaMaskBlt24_WithZoom",
        [](const py::object& bmpDes, const py::object& bmpSrc, const py::object& bmpSpr,
           const py::object& bmpMsk, int16_t x, int16_t y, int16_t wid, int16_t hgt, int16_t sx,
           int16_t sy, int16_t mx, int16_t my, int32_t bmode, int32_t abszoom, int32_t viewmsk) {
            Call call;
            Bitmap& des = call.Image(bmpDes, "bmpDes");
            Bitmap& src = call.SharedImage(bmpSrc, "bmpSrc", des);
            Bitmap& spr = call.SharedImage(bmpSpr, "bmpSpr", src);
            Bitmap& msk = call.Image(bmpMsk, "bmpMsk");
            return Run(call, [&] {
                return Ops().KivAlphaMaskBlt24_WithZoom(des, src, spr, msk, x, y, wid, hgt, sx, sy,
                                                        mx, my, bmode, abszoom, viewmsk);
            });
        },
        kDoc_KivAlphaMaskBlt24_WithZoom[1], py::arg("bmpDes"), py::arg("bmpSrc"), py::arg("bmpSpr"),
        py::arg("bmpMsk"), py::arg("x"), py::arg("y"), py::arg("wid"), py::arg("hgt"),
        py::arg("sx"), py::arg("sy"), py::arg("mx"), py::arg("my"), py::arg("bmode"),
        py::arg("abszoom"), py::arg("viewmsk"));

    // Colour conversions: the out-parameters come back in a named tuple.
    using ToHsl = int32_t (ColorOperations::*)(int32_t, int32_t, int32_t, float&, float&, float&);
    using ToRgb = int32_t (ColorOperations::*)(float, float, float, int32_t&, int32_t&, int32_t&);
    const std::pair<const char*, ToHsl> toHsl[] = {{"GetHSL", &ColorOperations::GetHSL},
                                                   {"GetHSL255", &ColorOperations::GetHSL255}};
    const char* const toHslDoc[] = {kDoc_GetHSL[0], kDoc_GetHSL255[0]};
    for (int i = 0; i < 2; ++i) {
        const ToHsl fn = toHsl[i].second;
        m.def(
            toHsl[i].first,
            [fn](int32_t R, int32_t G, int32_t B) {
                float H = 0, S = 0, L = 0;
                int32_t status;
                {
                    py::gil_scoped_release nogil;
                    status = (Ops().*fn)(R, G, B, H, S, L);
                }
                return Results().hsl(status, H, S, L);
            },
            toHslDoc[i], py::arg("R"), py::arg("G"), py::arg("B"));
    }
    const std::pair<const char*, ToRgb> toRgb[] = {
        {"GetRGBfromHSL", &ColorOperations::GetRGBfromHSL},
        {"GetRGBfromHSL255", &ColorOperations::GetRGBfromHSL255}};
    const char* const toRgbDoc[] = {kDoc_GetRGBfromHSL[0], kDoc_GetRGBfromHSL255[0]};
    for (int i = 0; i < 2; ++i) {
        const ToRgb fn = toRgb[i].second;
        m.def(
            toRgb[i].first,
            [fn](float H, float S, float L) {
                int32_t r = 0, g = 0, b = 0;
                int32_t status;
                {
                    py::gil_scoped_release nogil;
                    status = (Ops().*fn)(H, S, L, r, g, b);
                }
                return Results().rgb(status, r, g, b);
            },
            toRgbDoc[i], py::arg("H"), py::arg("S"), py::arg("L"));
    }

    // Look-up tables: 256 entries each, None for a null table.
    m.def(
        "ApplayRgb3Lut",
        [](const py::object& bmp, const py::object& pRlut, const py::object& pGlut,
           const py::object& pBlut) {
            Call call;
            Bitmap& b = call.Image(bmp, "bmp");
            const uint8_t* r = call.Input<uint8_t>(pRlut, "pRlut", 256, "a 256-entry table");
            const uint8_t* g = call.Input<uint8_t>(pGlut, "pGlut", 256, "a 256-entry table");
            const uint8_t* bl = call.Input<uint8_t>(pBlut, "pBlut", 256, "a 256-entry table");
            return Run(call, [&] { return Ops().ApplayRgb3Lut(b, r, g, bl); });
        },
        kDoc_ApplayRgb3Lut[0], py::arg("bmp"), py::arg("pRlut"), py::arg("pGlut"),
        py::arg("pBlut"));
    m.def(
        "ApplayRgb3Lut",
        [](const py::object& bmp, const py::object& pRlut, const py::object& pGlut,
           const py::object& pBlut, const py::object& FProg) {
            Call call;
            Bitmap& b = call.Image(bmp, "bmp");
            const uint8_t* r = call.Input<uint8_t>(pRlut, "pRlut", 256, "a 256-entry table");
            const uint8_t* g = call.Input<uint8_t>(pGlut, "pGlut", 256, "a 256-entry table");
            const uint8_t* bl = call.Input<uint8_t>(pBlut, "pBlut", 256, "a 256-entry table");
            const FuncProgress progress = Progress(FProg, "FProg");
            return Run(call, [&] { return Ops().ApplayRgb3Lut(b, r, g, bl, progress); });
        },
        kDoc_ApplayRgb3Lut[1], py::arg("bmp"), py::arg("pRlut"), py::arg("pGlut"), py::arg("pBlut"),
        py::arg("FProg"));
    m.def(
        "ApplayRgb3Lut_WithOldCallback",
        [](const py::object& bmp, const py::object& pRlut, const py::object& pGlut,
           const py::object& pBlut, const py::object& LpProgress) {
            Call call;
            Bitmap& b = call.Image(bmp, "bmp");
            const uint8_t* r = call.Input<uint8_t>(pRlut, "pRlut", 256, "a 256-entry table");
            const uint8_t* g = call.Input<uint8_t>(pGlut, "pGlut", 256, "a 256-entry table");
            const uint8_t* bl = call.Input<uint8_t>(pBlut, "pBlut", 256, "a 256-entry table");
            if (!LpProgress.is_none() && !PyCallable_Check(LpProgress.ptr()))
                throw py::type_error("LpProgress must be callable or None");
            ProgressFunction fn = LpProgress.is_none() ? nullptr : &OldCallbackTrampoline;
            struct Restore {
                PyObject* saved;
                ~Restore() { tOldCallback = saved; }
            } restore{tOldCallback};
            tOldCallback = LpProgress.ptr();
            return Run(call, [&] { return Ops().ApplayRgb3Lut_WithOldCallback(b, r, g, bl, fn); });
        },
        kDoc_ApplayRgb3Lut_WithOldCallback[0], py::arg("bmp"), py::arg("pRlut"), py::arg("pGlut"),
        py::arg("pBlut"), py::arg("LpProgress"));
    m.def(
        "ApplayCurvesLut",
        [](const py::object& bmp, const py::object& msk, const py::object& outLUT,
           int32_t InputChannel, int32_t OutputChannel) {
            Call call;
            Bitmap& b = call.Image(bmp, "bmp");
            Bitmap& mk = call.Image(msk, "msk");
            const uint8_t* lut = call.Input<uint8_t>(outLUT, "outLUT", 256, "a 256-entry table");
            return Run(call, [&] {
                return Ops().ApplayCurvesLut(b, mk, lut, InputChannel, OutputChannel);
            });
        },
        kDoc_ApplayCurvesLut[0], py::arg("bmp"), py::arg("msk"), py::arg("outLUT"),
        py::arg("InputChannel"), py::arg("OutputChannel"));

    // Local contrast detection: the point comes back with the status.
    using Detect =
        int32_t (kivrel::MaskOperations::*)(Bitmap&, int32_t*, int32_t*, int32_t, int32_t);
    const std::pair<const char*, Detect> detect[] = {
        {"MagicDetect", &kivrel::MaskOperations::MagicDetect},
        {"MagicDetect_3x3", &kivrel::MaskOperations::MagicDetect_3x3}};
    const char* const detectDoc[] = {kDoc_MagicDetect[0], kDoc_MagicDetect_3x3[0]};
    for (int i = 0; i < 2; ++i) {
        const Detect fn = detect[i].second;
        m.def(
            detect[i].first,
            [fn](const py::object& bmpSrc, int32_t x_1, int32_t y_1, int32_t winsize,
                 int32_t MinTH) {
                Call call;
                Bitmap& b = call.Image(bmpSrc, "bmpSrc");
                const int32_t status =
                    Run(call, [&] { return (Ops().*fn)(b, &x_1, &y_1, winsize, MinTH); });
                return Results().point(status, x_1, y_1);
            },
            detectDoc[i], py::arg("bmpSrc"), py::arg("x_1"), py::arg("y_1"), py::arg("winsize"),
            py::arg("MinTH"));
    }

    // Kernels of fw x fh float weights, row by row (None: null).
    m.def(
        "AppalyFilter",
        [](const py::object& bmpSrc, const py::object& bmpDes, int16_t fw, int16_t fh,
           const py::object& pMatrix, float k, float bias) {
            Call call;
            Bitmap& src = call.Image(bmpSrc, "bmpSrc");
            Bitmap& des = call.Image(bmpDes, "bmpDes");
            const float* w = call.Input<float>(pMatrix, "pMatrix", Elements(fw, fh), "fw x fh");
            return Run(call, [&] { return Ops().AppalyFilter(src, des, fw, fh, w, k, bias); });
        },
        kDoc_AppalyFilter[0], py::arg("bmpSrc"), py::arg("bmpDes"), py::arg("fw"), py::arg("fh"),
        py::arg("pMatrix"), py::arg("k"), py::arg("bias"));
    m.def(
        "AppalyMedianFilterWithWieght",
        [](const py::object& bmpSrc, const py::object& bmpDes, int16_t fw, int16_t fh,
           const py::object& pMatrix, float k, float bias) {
            Call call;
            Bitmap& src = call.Image(bmpSrc, "bmpSrc");
            Bitmap& des = call.Image(bmpDes, "bmpDes");
            const float* w = call.Input<float>(pMatrix, "pMatrix", Elements(fw, fh), "fw x fh");
            return Run(call, [&] {
                return Ops().AppalyMedianFilterWithWieght(src, des, fw, fh, w, k, bias);
            });
        },
        kDoc_AppalyMedianFilterWithWieght[0], py::arg("bmpSrc"), py::arg("bmpDes"), py::arg("fw"),
        py::arg("fh"), py::arg("pMatrix"), py::arg("k"), py::arg("bias"));

    m.def(
        "Matrix_RenderToOutputBMP",
        [](const py::object& bmpSrc, const py::object& bmpDes, const py::object& matXX,
           const py::object& matYY, int32_t MatW, int32_t MatH, int32_t HighQuality) {
            Call call;
            Bitmap& src = call.Image(bmpSrc, "bmpSrc");
            Bitmap& des = call.Image(bmpDes, "bmpDes");
            const uint64_t need = Elements(MatW, MatH);
            float* x = call.Map(matXX, "matXX", need);
            float* y = call.Map(matYY, "matYY", need);
            return Run(call, [&] {
                return Ops().Matrix_RenderToOutputBMP(src, des, x, y, MatW, MatH, HighQuality);
            });
        },
        kDoc_Matrix_RenderToOutputBMP[0], py::arg("bmpSrc"), py::arg("bmpDes"), py::arg("matXX"),
        py::arg("matYY"), py::arg("MatW"), py::arg("MatH"), py::arg("HighQuality"));
}

}  // namespace

PYBIND11_MODULE(_kivrel, m) {
    m.doc() = "Kivrel image operations over numpy arrays (see the kivrel package).";

    py::register_exception<kivrel::LockError>(m, "LockError", PyExc_RuntimeError);

    const py::object namedtuple = py::module_::import("collections").attr("namedtuple");
    ResultTypes& results = Results();
    results.hsl = namedtuple("HSL", "status H S L");
    results.rgb = namedtuple("RGB", "status r1 g1 b1");
    results.point = namedtuple("DetectedPoint", "status x_1 y_1");
    results.rect = namedtuple("Rect", "X Y Width Height");
    for (const auto& [name, type] : {std::pair{"HSL", results.hsl},
                                     {"RGB", results.rgb},
                                     {"DetectedPoint", results.point},
                                     {"Rect", results.rect}}) {
        type.attr("__module__") = "kivrel";
        m.attr(name) = type;
    }
    m.attr("HSLMAX") = kivrel::HSLMAX;
    m.attr("RGBMAX") = kivrel::RGBMAX;
    m.attr("UNDEFINED") = kivrel::UNDEFINED;

    DefGenerated(m);
    DefSpecial(m);
    void DefIo(py::module_&); DefIo(m);  // load, save, encode, ImageInfo (io.cpp)

    auto seed = [](uint32_t value) { kivrel::SeedRandom(value); };
    m.def("SeedRandom", seed,
          "Sets the calling thread's random generator state (each thread starts with state 1).",
          py::arg("seed"));
    m.def("seed_random", seed, "Same as SeedRandom.", py::arg("seed"));
    m.def(
        "findmax",
        [](int32_t a, int32_t b) {
            py::gil_scoped_release nogil;
            return kivrel::findmax(a, b);
        },
        "The larger of two values.", py::arg("a"), py::arg("b"));

    auto setThreads = [](int32_t n) { kivrel::SetThreadCount(n); };
    auto getThreads = [] { return kivrel::GetThreadCount(); };
    auto simd = [] { return std::string(kivrel::SimdTarget()); };
    m.def("SetThreadCount", setThreads,
          "Sets the number of threads every operation may use (n <= 0: all hardware threads; "
          "the same bytes at any count).",
          py::arg("n"));
    m.def("set_thread_count", setThreads, "Same as SetThreadCount.", py::arg("n"));
    m.def("GetThreadCount", getThreads, "The number of threads operations may use (at least 1).");
    m.def("get_thread_count", getThreads, "Same as GetThreadCount.");
    m.def("SimdTarget", simd, "The name of the vector target the kernels run on.");
    m.def("simd_target", simd, "Same as SimdTarget.");
}
