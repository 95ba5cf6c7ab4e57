// The kivrel Python module: every operation of the operation table as a
// module-level function over numpy arrays, with the table's keyword defaults,
// documented ranges and buffer sizes (operations.inc, written by
// python/generate.py).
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

#include "seed_reference.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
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
    py::object HSL, RGB, DetectedPoint, Rect;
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
// Values outside the documented ranges go to the library as it takes them
// while this is set (kivrel.raw_values(), per thread).
thread_local bool tRawValues = false;

// Arguments from the table: each parameter's kind, the limits of its C++
// type, its default, documented range and buffer size.

enum class Kind : uint8_t {
    kImage, kInt, kFloat, kColor, kInOut, kOut, kBytes, kFloats, kMap, kProgress, kOldCallback
};

struct ParamSpec {
    const char* name;
    Kind kind;
    const char* typeName;  // integers: "int16", "uint8", ...
    long long typeMin, typeMax;
    // Python's default: a number, "$W/2" (the size of the reference image),
    // "same:P" (the array of parameter P), "None"; null: the caller passes it.
    const char* deflt;
    bool hasMin;
    double min;
    bool hasMax;
    double max;
    bool odd, nonzero;
    bool nullable;  // buffers: None is a null pointer with a meaning
    int share;      // images: the parameter whose array this one may be (-1: none)
    const char* count;  // buffers: the elements read, as the table writes it
    // None takes this measure of the seed pixel (x, y) of the input image:
    // "brightness", "red", "green", "blue", "hue"; null: None is no value.
    const char* autoMeasure;
};

struct OpSpec {
    const char* name;
    const ParamSpec* params;
    int count;
    int ref;  // the parameter whose size $W and $H stand for (-1: none)
    const char* doc;
    // Neighbourhood filters: the window parameters, the area parameters (left,
    // top, width, height; -1: the filter has none), the input and the image
    // written (-1: none).
    int window[2];
    int area[4];
    int input, writes;
};

// Element counts in saturating 64-bit arithmetic (the table's count expressions).
struct Count {
    int64_t v;
};
[[maybe_unused]] Count Add(Count a, Count b) {
    int64_t r;
    return {__builtin_add_overflow(a.v, b.v, &r) ? (b.v > 0 ? INT64_MAX : INT64_MIN) : r};
}
[[maybe_unused]] Count Sub(Count a, Count b) {
    int64_t r;
    return {__builtin_sub_overflow(a.v, b.v, &r) ? (b.v < 0 ? INT64_MAX : INT64_MIN) : r};
}
[[maybe_unused]] Count Mul(Count a, Count b) {
    int64_t r;
    return {__builtin_mul_overflow(a.v, b.v, &r) ? ((a.v < 0) != (b.v < 0) ? INT64_MIN : INT64_MAX)
                                                 : r};
}
[[maybe_unused]] Count Pos(Count a) { return {a.v > 0 ? a.v : 0}; }
[[maybe_unused]] Count Min(Count a, Count b) { return {a.v < b.v ? a.v : b.v}; }
[[maybe_unused]] Count Max(Count a, Count b) { return {a.v > b.v ? a.v : b.v}; }

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string RangeText(const ParamSpec& p) {
    std::string s;
    if (p.odd) s = "odd";
    if (p.hasMin || p.hasMax)
        s += (s.empty() ? "" : ", ") + (p.hasMin ? Number(p.min) : "-inf") + ".." +
             (p.hasMax ? Number(p.max) : "inf");
    if (p.nonzero) s += (s.empty() ? "" : ", ") + std::string("not 0");
    return s;
}

std::string TypeName(const py::handle& obj) {
    return std::string(py::str(py::type::handle_of(obj).attr("__name__")));
}

// A Python integer (numpy integers included, bools and arrays not), or null.
py::int_ Integer(const py::object& o) {
    if (PyBool_Check(o.ptr()) || !PyIndex_Check(o.ptr()) || py::isinstance<py::array>(o))
        return py::reinterpret_steal<py::int_>(py::handle());
    PyObject* n = PyNumber_Index(o.ptr());
    if (!n) PyErr_Clear();
    return py::reinterpret_steal<py::int_>(n);
}

// "$W", "$H" and integers combined left to right with + - * / ("$W*3/4").
double SizeExpression(const std::string& text, int64_t w, int64_t h) {
    double v = (text.size() > 1 && (text[1] == 'W' || text[1] == 'w')) ? static_cast<double>(w)
                                                                        : static_cast<double>(h);
    size_t i = 2;
    while (i < text.size()) {
        const char op = text[i++];
        char* end = nullptr;
        const double operand = std::strtod(text.c_str() + i, &end);
        i = static_cast<size_t>(end - text.c_str());
        if (op == '+') v += operand;
        else if (op == '-') v -= operand;
        else if (op == '*') v *= operand;
        else if (op == '/' && operand != 0) v /= operand;
    }
    return std::trunc(v);
}

// One call's arguments: each converted and checked on first use.
class Args {
public:
    Args(const OpSpec& op, std::vector<py::object> given)
        : op_(op), given_(std::move(given)), bitmaps_(given_.size(), nullptr),
          ints_(given_.size()), have_(given_.size(), false) {}
    ~Args() {
        if (oldSet_) tOldCallback = oldSaved_;
    }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;

    Bitmap& Image(int i) {
        if (bitmaps_[At(i)]) return *bitmaps_[At(i)];
        const ParamSpec& p = Spec(i);
        if (!Given(i)) {
            // A same:P default: the array of P itself.
            const std::string d = p.deflt ? p.deflt : "";
            const ParamSpec* other = Named(d.substr(5));
            bitmaps_[At(i)] = &Image(static_cast<int>(other - op_.params));
            return *bitmaps_[At(i)];
        }
        if (p.share >= 0 && Given(p.share))
            bitmaps_[At(i)] = &call_.SharedImage(given_[At(i)], p.name, Image(p.share));
        else
            bitmaps_[At(i)] = &call_.Image(given_[At(i)], p.name);
        return *bitmaps_[At(i)];
    }

    int64_t Int(int i) {
        if (have_[At(i)]) return ints_[At(i)];
        const ParamSpec& p = Spec(i);
        int64_t v = 0;
        if (!Given(i)) {
            v = static_cast<int64_t>(DefaultNumber(p));
        } else if (p.autoMeasure && given_[At(i)].is_none()) {
            v = SeedReference(p);
        } else {
            const py::object& o = given_[At(i)];
            const py::int_ n = Integer(o);
            if (!n)
                throw py::type_error(std::string(p.name) + " must be an integer (" + p.typeName +
                                     "), not " + TypeName(o));
            int overflow = 0;
            const long long value = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
            if (overflow || value < p.typeMin || value > p.typeMax)
                throw py::type_error(std::string(p.name) + " must be an " + p.typeName + " (" +
                                     std::to_string(p.typeMin) + ".." +
                                     std::to_string(p.typeMax) + "), got " +
                                     std::string(py::repr(n)));
            v = value;
            CheckRange(p, static_cast<double>(v));
        }
        ints_[At(i)] = v;
        have_[At(i)] = true;
        return v;
    }

    float Float(int i) {
        const ParamSpec& p = Spec(i);
        if (!Given(i)) return static_cast<float>(DefaultNumber(p));
        const py::object& o = given_[At(i)];
        const bool array = py::isinstance<py::array>(o) && py::reinterpret_borrow<py::array>(o).ndim() > 0;
        if (array || PyBool_Check(o.ptr()) ||
            !(PyFloat_Check(o.ptr()) || PyIndex_Check(o.ptr()) || py::hasattr(o, "__float__")))
            throw py::type_error(std::string(p.name) + " must be a number, not " + TypeName(o));
        const double d = PyFloat_AsDouble(o.ptr());
        if (d == -1.0 && PyErr_Occurred()) throw py::error_already_set();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            throw py::value_error(std::string(p.name) + " must be a finite float, got " + Number(d));
        CheckRange(p, d);
        return static_cast<float>(d);
    }

    Color Colour(int i) {
        const ParamSpec& p = Spec(i);
        int64_t v = 0;
        if (!Given(i)) {
            v = static_cast<int64_t>(DefaultNumber(p));
        } else {
            const py::object& o = given_[At(i)];
            const py::int_ n = Integer(o);
            if (!n)
                throw py::type_error(std::string(p.name) + " must be an integer ARGB value, not " +
                                     TypeName(o));
            int overflow = 0;
            v = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
            if (overflow || v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX))
                throw py::value_error(std::string(p.name) + " must be a 32-bit ARGB value");
        }
        return Color::FromArgb(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }

    const uint8_t* Bytes(int i, Count need) { return Buffer<uint8_t>(i, need, "uint8"); }
    const float* Floats(int i, Count need) { return Buffer<float>(i, need, "float32"); }

    float* Map(int i, Count need) {
        const ParamSpec& p = Spec(i);
        if (!Given(i)) throw py::type_error(std::string(op_.name) + "() missing " + p.name);
        return call_.Map(given_[At(i)], p.name, Elements(need));
    }

    FuncProgress Progress(int i) {
        return Given(i) ? ::Progress(given_[At(i)], Spec(i).name) : FuncProgress{};
    }

    ProgressFunction OldCallback(int i) {
        if (!Given(i) || given_[At(i)].is_none()) return nullptr;
        const py::object& fn = given_[At(i)];
        if (!PyCallable_Check(fn.ptr()))
            throw py::type_error(std::string(Spec(i).name) + " must be callable or None");
        oldSaved_ = tOldCallback;
        oldSet_ = true;
        tOldCallback = fn.ptr();
        return &OldCallbackTrampoline;
    }

    // Refuses an image whose rows are padded (for operations that write the
    // padding too).
    void RequireUnpadded(int i, const char* why) {
        const auto a = py::reinterpret_borrow<py::array>(given_[At(i)]);
        if (a.shape(0) > 1 && a.strides(0) != a.shape(1) * a.shape(2)) throw py::value_error(why);
    }

    // Runs `body` with the GIL released once the call's arrays are locked.
    template <class F>
    auto Run(F&& body) {
        call_.Lock();
        py::gil_scoped_release nogil;
        return body();
    }

private:
    static uint64_t Elements(Count c) { return c.v > 0 ? static_cast<uint64_t>(c.v) : 0; }

    size_t At(int i) const { return static_cast<size_t>(i); }
    const ParamSpec& Spec(int i) const { return op_.params[i]; }
    bool Given(int i) const { return static_cast<bool>(given_[At(i)]); }
    const ParamSpec* Named(const std::string& name) const {
        for (int i = 0; i < op_.count; ++i)
            if (name == op_.params[i].name) return &op_.params[i];
        throw std::logic_error(std::string(op_.name) + ": no parameter " + name);
    }

    void CheckRange(const ParamSpec& p, double v) const {
        if (tRawValues) return;
        const bool bad = (p.hasMin && v < p.min) || (p.hasMax && v > p.max) ||
                         (p.odd && std::fmod(v, 2.0) == 0) || (p.nonzero && v == 0);
        if (bad)
            throw py::value_error(std::string(p.name) + " must be " + RangeText(p) + ", got " +
                                  Number(v));
    }

    // The measure of the seed pixel (x, y) of the input image.
    int32_t SeedReference(const ParamSpec& p) {
        const int x = static_cast<int>(Named("x") - op_.params);
        const int y = static_cast<int>(Named("y") - op_.params);
        const int64_t sx = Int(x), sy = Int(y);
        const ParamSpec& in = Spec(op_.input);
        if (!Given(op_.input) || !py::isinstance<py::array>(given_[At(op_.input)]))
            throw py::type_error(std::string(p.name) + "=None needs the picture " + in.name);
        const auto a = py::reinterpret_borrow<py::array>(given_[At(op_.input)]);
        if (a.ndim() != 3 || a.shape(2) < 3 || !a.dtype().is(py::dtype::of<uint8_t>()))
            throw py::value_error(std::string(in.name) + " must be a uint8 array of H x W x 3 or 4");
        if (sx < 0 || sy < 0 || sx >= a.shape(1) || sy >= a.shape(0))
            throw py::value_error(std::string(p.name) + "=None: the seed (" + std::to_string(sx) +
                                  ", " + std::to_string(sy) + ") is outside the " +
                                  std::to_string(a.shape(1)) + " x " +
                                  std::to_string(a.shape(0)) + " picture");
        const auto* px = static_cast<const uint8_t*>(a.data()) + sy * a.strides(0) +
                         sx * a.strides(1);
        const auto c = a.strides(2);
        return kivrel::seed::Reference(p.autoMeasure, px[0], px[c], px[2 * c]);
    }

    // The size "$W" and "$H" stand for: the reference image's, or a 2-D map's.
    std::pair<int64_t, int64_t> RefSize() const {
        if (op_.ref >= 0 && Given(op_.ref) && py::isinstance<py::array>(given_[At(op_.ref)])) {
            const auto a = py::reinterpret_borrow<py::array>(given_[At(op_.ref)]);
            if (a.ndim() >= 2) return {a.shape(1), a.shape(0)};
        }
        throw py::type_error(std::string(op_.name) +
                             "(): sizes default to the image's; give them, or an image "
                             "(a map of H x W elements)");
    }

    double DefaultNumber(const ParamSpec& p) const {
        if (!p.deflt) throw std::logic_error(std::string(p.name) + " has no default");
        if (p.deflt[0] == '$') {
            const auto [w, h] = RefSize();
            const double v = SizeExpression(p.deflt, w, h);
            if (p.kind == Kind::kInt && (v < static_cast<double>(p.typeMin) ||
                                         v > static_cast<double>(p.typeMax)))
                throw py::value_error(std::string(p.name) + ": its default " + p.deflt +
                                      " is outside " + p.typeName + " for this image");
            return v;
        }
        return std::strtod(p.deflt, nullptr);
    }

    template <class T>
    const T* Buffer(int i, Count need, const char* dtype) {
        const ParamSpec& p = Spec(i);
        const std::string n(p.name);
        if (!Given(i)) throw py::type_error(std::string(op_.name) + "() missing " + n);
        py::object o = given_[At(i)];
        if (o.is_none()) {
            if (p.nullable) return nullptr;
            throw py::type_error(n + " must be a " + dtype + " array, not None");
        }
        py::array a;
        if (py::isinstance<py::array>(o)) {
            a = py::reinterpret_borrow<py::array>(o);
            if (!a.dtype().is(py::dtype::of<T>()))
                throw py::type_error(n + " must have dtype " + dtype + ", got " +
                                     std::string(py::str(a.dtype())) +
                                     " (no silent conversion: use .astype)");
        } else {
            // A list or tuple: converted when every value is one of the type's.
            const py::module_ np = py::module_::import("numpy");
            py::array any;
            try {
                any = np.attr("asarray")(o);
            } catch (const py::error_already_set&) {
                throw py::type_error(n + " must be a " + dtype + " array, not " + TypeName(o));
            }
            const char kind = any.dtype().kind();
            bool exact = false;
            if constexpr (std::is_same_v<T, uint8_t>) {
                exact = (kind == 'i' || kind == 'u') &&
                        (any.size() == 0 ||
                         (py::cast<int64_t>(np.attr("min")(any)) >= 0 &&
                          py::cast<int64_t>(np.attr("max")(any)) <= 255));
            } else {
                exact = kind == 'i' || kind == 'u' || kind == 'f';
            }
            if (!exact)
                throw py::type_error(n + " must be a " + dtype + " array; " + TypeName(o) +
                                     " of " + std::string(py::str(any.dtype())) +
                                     " values is not one");
            a = any.attr("astype")(py::dtype::of<T>());
        }
        auto c = py::array_t<T, py::array::c_style>::ensure(a);
        if (!c) {
            PyErr_Clear();
            throw py::type_error(n + " must be a " + dtype + " array");
        }
        const uint64_t count = Elements(need);
        if (static_cast<uint64_t>(c.size()) < count)
            throw py::value_error(n + " needs at least " + std::to_string(count) + " elements (" +
                                  p.count + "), got " + std::to_string(c.size()));
        inputs_.push_back(c);
        return c.data();
    }

    const OpSpec& op_;
    std::vector<py::object> given_;
    std::vector<Bitmap*> bitmaps_;
    std::vector<int64_t> ints_;
    std::vector<bool> have_;
    std::vector<py::array> inputs_;
    Call call_;
    PyObject* oldSaved_ = nullptr;
    bool oldSet_ = false;
};

py::object ToPython(int32_t v) { return py::int_(v); }
py::object ToPython(uint8_t v) { return py::int_(v); }
py::object ToPython(float v) { return py::float_(v); }
py::object ToPython(const Rectangle& r) { return Results().Rect(r.X, r.Y, r.Width, r.Height); }

struct OpBinding {
    const OpSpec* spec;
    py::object (*call)(Args&);
};

#include "operations.inc"

bool Visible(const ParamSpec& p) { return p.kind != Kind::kOut; }

// The arguments of a call matched to one form's parameters: each given value
// by position, then by keyword; "" when they fit, else why not.
std::string Match(const OpSpec& op, const py::args& args, const py::kwargs& kwargs,
                  std::vector<py::object>& given) {
    given.assign(static_cast<size_t>(op.count), py::object());
    size_t next = 0;
    std::vector<int> visible;
    for (int i = 0; i < op.count; ++i)
        if (Visible(op.params[i])) visible.push_back(i);
    if (args.size() > visible.size())
        return std::string(op.name) + "() takes at most " + std::to_string(visible.size()) +
               " arguments (" + std::to_string(args.size()) + " given)";
    for (const py::handle& a : args)
        given[static_cast<size_t>(visible[next++])] = py::reinterpret_borrow<py::object>(a);
    for (const auto& [key, value] : kwargs) {
        const std::string k = py::str(key);
        int found = -1;
        for (int i : visible)
            if (k == op.params[i].name) found = i;
        if (found < 0) {
            std::string hint;
            for (int i : visible) {
                std::string a = k, b = op.params[i].name;
                for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (a == b) hint = std::string(" (did you mean ") + op.params[i].name + "?)";
            }
            return std::string(op.name) + "() got an unexpected keyword argument '" + k + "'" +
                   hint;
        }
        if (given[static_cast<size_t>(found)])
            return std::string(op.name) + "() got multiple values for argument '" + k + "'";
        given[static_cast<size_t>(found)] = py::reinterpret_borrow<py::object>(value);
    }
    for (int i : visible)
        if (!given[static_cast<size_t>(i)] && !op.params[i].deflt)
            return std::string(op.name) + "() missing required argument '" + op.params[i].name +
                   "'";
    return "";
}

// A neighbourhood filter over the whole picture: the input (and the image
// written) padded by the window with copies of their edge pixels, the area
// grown by the pad, and the caller's area of the result copied back.
py::object Extended(const OpBinding& b, std::vector<py::object> given) {
    const OpSpec& op = *b.spec;
    int64_t pad = 1, area[4] = {0, 0, 0, 0};
    int64_t w = 0, h = 0;
    {
        Args probe(op, given);  // the caller's values, checked and with their defaults
        for (int i : op.window)
            if (i >= 0) pad = std::max(pad, probe.Int(i));
        pad = std::min<int64_t>(pad, 1024);
        for (int k : {op.input, op.writes}) probe.Image(k);  // checks both arrays
        const auto a = py::reinterpret_borrow<py::array>(given[static_cast<size_t>(op.input)]);
        w = a.shape(1);
        h = a.shape(0);
        if (op.area[0] >= 0) {
            for (int k = 0; k < 4; ++k) area[k] = probe.Int(op.area[k]);
        } else {
            area[2] = w;
            area[3] = h;
        }
    }
    const int64_t x0 = std::clamp<int64_t>(area[0], 0, w), y0 = std::clamp<int64_t>(area[1], 0, h);
    const int64_t x1 = std::clamp<int64_t>(area[0] + std::max<int64_t>(area[2], 0), x0, w);
    const int64_t y1 = std::clamp<int64_t>(area[1] + std::max<int64_t>(area[3], 0), y0, h);
    const py::module_ np = py::module_::import("numpy");
    const py::tuple widths = py::make_tuple(py::make_tuple(pad, pad), py::make_tuple(pad, pad),
                                            py::make_tuple(0, 0));
    std::vector<py::object> padded = given;
    const py::object original = given[static_cast<size_t>(op.writes)];
    for (int k : {op.input, op.writes}) {
        if (k != op.input && given[static_cast<size_t>(k)].is(given[static_cast<size_t>(op.input)]))
            padded[static_cast<size_t>(k)] = padded[static_cast<size_t>(op.input)];
        else
            padded[static_cast<size_t>(k)] =
                np.attr("pad")(given[static_cast<size_t>(k)], widths, py::arg("mode") = "edge");
    }
    if (op.area[0] >= 0) {
        padded[static_cast<size_t>(op.area[0])] = py::int_(x0);
        padded[static_cast<size_t>(op.area[1])] = py::int_(y0);
        padded[static_cast<size_t>(op.area[2])] = py::int_(x1 - x0 + 2 * pad);
        padded[static_cast<size_t>(op.area[3])] = py::int_(y1 - y0 + 2 * pad);
    }
    py::object result;
    {
        Args a(op, padded);
        result = b.call(a);
    }
    const py::object out = padded[static_cast<size_t>(op.writes)];
    const py::tuple from = py::make_tuple(py::slice(pad + y0, pad + y1, 1),
                                          py::slice(pad + x0, pad + x1, 1));
    const py::tuple to = py::make_tuple(py::slice(y0, y1, 1), py::slice(x0, x1, 1));
    original[to] = out[from];
    return result;
}

// One Python function per name; a call takes the first form (in table order)
// with the fewest parameters that fits its arguments.
void DefOperations(py::module_& m) {
    std::map<std::string, std::vector<const OpBinding*>> byName;
    std::vector<std::string> order;
    for (const OpBinding& b : kBindings) {
        auto& forms = byName[b.spec->name];
        if (forms.empty()) order.emplace_back(b.spec->name);
        forms.push_back(&b);
    }
    static std::deque<std::string> docs;  // pybind11 keeps the pointer
    for (const std::string& name : order) {
        const std::vector<const OpBinding*> forms = byName[name];
        std::string doc;
        for (const OpBinding* b : forms) doc += (doc.empty() ? "" : "\n\n") + std::string(b->spec->doc);
        docs.push_back(doc);
        m.def(
            name.c_str(),
            [forms](const py::args& args, const py::kwargs& given_kwargs) -> py::object {
                // edges="extend" (neighbourhood filters): the whole-picture mode.
                py::kwargs kwargs;
                std::string edges = "exact";
                for (const auto& [key, value] : given_kwargs) {
                    if (std::string(py::str(key)) != "edges") {
                        kwargs[key] = value;
                        continue;
                    }
                    if (!py::isinstance<py::str>(value) ||
                        (py::cast<std::string>(value) != "extend" &&
                         py::cast<std::string>(value) != "exact"))
                        throw py::value_error("edges must be \"exact\" or \"extend\"");
                    edges = py::cast<std::string>(value);
                    if (forms.front()->spec->window[0] < 0)
                        throw py::type_error(std::string(forms.front()->spec->name) +
                                             "() has no edges: it is no neighbourhood filter");
                }
                const OpBinding* best = nullptr;
                std::vector<py::object> chosen, given;
                std::string why;
                for (const OpBinding* b : forms) {
                    const std::string w = Match(*b->spec, args, kwargs, given);
                    if (!w.empty()) {
                        if (why.empty()) why = w;
                        continue;
                    }
                    if (!best || b->spec->count < best->spec->count) {
                        best = b;
                        chosen = given;
                    }
                }
                if (!best)
                    throw py::type_error(forms.size() == 1
                                             ? why
                                             : why + " (and no other form of " +
                                                   std::string(forms.front()->spec->name) +
                                                   " fits; see its docstring)");
                if (edges == "extend") return Extended(*best, std::move(chosen));
                Args a(*best->spec, std::move(chosen));
                return best->call(a);
            },
            docs.back().c_str());
    }
}

}  // namespace

PYBIND11_MODULE(_kivrel, m) {
    m.doc() = "Kivrel image operations over numpy arrays (see the kivrel package).";
    // Each docstring starts with its own signature (keyword defaults included).
    py::options options;
    options.disable_function_signatures();

    py::register_exception<kivrel::LockError>(m, "LockError", PyExc_RuntimeError);

    const py::object namedtuple = py::module_::import("collections").attr("namedtuple");
    ResultTypes& results = Results();
    results.HSL = namedtuple("HSL", "status H S L");
    results.RGB = namedtuple("RGB", "status r1 g1 b1");
    results.DetectedPoint = namedtuple("DetectedPoint", "status x_1 y_1");
    results.Rect = namedtuple("Rect", "X Y Width Height");
    for (const auto& [name, type] : {std::pair{"HSL", results.HSL},
                                     {"RGB", results.RGB},
                                     {"DetectedPoint", results.DetectedPoint},
                                     {"Rect", results.Rect}}) {
        type.attr("__module__") = "kivrel";
        m.attr(name) = type;
    }
    py::list modes;
    for (const auto& [name, value] : kBlendModeValues) modes.append(py::make_tuple(name, value));
    py::object blend = py::module_::import("enum").attr("IntEnum")("BlendMode", modes);
    blend.attr("__module__") = "kivrel";
    blend.attr("__doc__") = "The blend modes of the blits' bmode parameter (the library's BlendMode).";
    m.attr("BlendMode") = blend;
    m.attr("HSLMAX") = kivrel::HSLMAX;
    m.attr("RGBMAX") = kivrel::RGBMAX;
    m.attr("UNDEFINED") = kivrel::UNDEFINED;

    DefOperations(m);
    void DefIo(py::module_&); DefIo(m);  // load, save, encode, ImageInfo (io.cpp)

    m.def(
        "_set_raw_values",
        [](bool raw) {
            const bool old = tRawValues;
            tRawValues = raw;
            return old;
        },
        "_set_raw_values(raw) -> bool\n\nSets this thread's raw-values switch; returns the old "
        "one (use kivrel.raw_values()).",
        py::arg("raw"));

    auto seed = [](uint32_t value) { kivrel::SeedRandom(value); };
    m.def("SeedRandom", seed,
          "SeedRandom(seed) -> None\n\nSets the calling thread's random generator state (each "
          "thread starts with state 1).",
          py::arg("seed"));
    m.def("seed_random", seed, "seed_random(seed) -> None\n\nSame as SeedRandom.", py::arg("seed"));

    auto setThreads = [](int32_t n) { kivrel::SetThreadCount(n); };
    auto getThreads = [] { return kivrel::GetThreadCount(); };
    auto simd = [] { return std::string(kivrel::SimdTarget()); };
    m.def("SetThreadCount", setThreads,
          "SetThreadCount(n) -> None\n\nSets the number of threads every operation may use "
          "(n <= 0: all hardware threads; the same bytes at any count).",
          py::arg("n"));
    m.def("set_thread_count", setThreads, "set_thread_count(n) -> None\n\nSame as SetThreadCount.",
          py::arg("n"));
    m.def("GetThreadCount", getThreads,
          "GetThreadCount() -> int\n\nThe number of threads operations may use (at least 1).");
    m.def("get_thread_count", getThreads, "get_thread_count() -> int\n\nSame as GetThreadCount.");
    m.def("SimdTarget", simd, "SimdTarget() -> str\n\nThe name of the vector target the kernels run on.");
    m.def("simd_target", simd, "simd_target() -> str\n\nSame as SimdTarget.");
}
