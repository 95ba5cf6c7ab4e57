// kivrel.load, kivrel.save and kivrel.encode: picture files through kivrel::io,
// as numpy arrays in the library's byte order with an ImageInfo of what the
// file held besides its pixels.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#ifdef KIVREL_PYTHON_IO
#include <kivrel/io.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>
#endif

namespace py = pybind11;

#ifdef KIVREL_PYTHON_IO
namespace {

using kivrel::Bitmap;
using kivrel::PixelFormat;
using kivrel::io::ErrorKind;
using kivrel::io::ImageInfo;

// Copies the vector into a new Python bytes object; an empty vector gives b''. The icc and exif
// getters use it, so each read of those properties makes a fresh copy.
py::bytes Bytes(const std::vector<uint8_t>& v) {
    return py::bytes(reinterpret_cast<const char*>(v.data()), v.size());
}

// Reads the bytes object through a string_view and copies every byte into a new vector. The icc
// and exif setters use it, so the ImageInfo never keeps a reference to the Python object.
std::vector<uint8_t> FromBytes(const py::bytes& b) {
    const std::string_view s = b;
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Gives the string stored as .kind on an ImageFileError. The Argument kind gets a name here, but
// the translator in DefIo raises ValueError for it instead.
const char* KindName(ErrorKind k) {
    switch (k) {
        case ErrorKind::Read: return "read";
        case ErrorKind::NotAnImage: return "not_an_image";
        case ErrorKind::Damaged: return "damaged";
        case ErrorKind::Unsupported: return "unsupported";
        case ErrorKind::Argument: return "argument";
        case ErrorKind::Write: return "write";
    }
    // Reached only for a value that none of the cases names; .kind is then empty.
    return "";
}

// The array of a loaded picture: H x W for a grey file without alpha (or when
// channels == 1), else H x W x 3 or x 4 (blue, green, red, alpha).
py::array ToArray(Bitmap& bmp, const ImageInfo& info, int channels) {
    // Bytes per pixel of the bitmap's own format, for example 3 for 24-bit RGB and 4 for 32-bit
    // ARGB.
    const int32_t inB = kivrel::BitsPerPixel(bmp.GetPixelFormat()) / 8;
    int outB = channels;
    // channels 0 means None was passed. A grey file without alpha then gives 1 byte per pixel. Any
    // other file keeps the bitmap's pixel size, so a 32-bit bitmap gives H x W x 4.
    if (outB == 0) outB = info.grey && !info.alpha ? 1 : inB;
    const auto h = static_cast<py::ssize_t>(bmp.Height());
    const auto w = static_cast<py::ssize_t>(bmp.Width());
    // The array owns fresh row-major memory, so d can be filled in one sequential pass with no
    // strides.
    py::array_t<uint8_t> a = outB == 1 ? py::array_t<uint8_t>({h, w})
                                       : py::array_t<uint8_t>({h, w, static_cast<py::ssize_t>(outB)});
    uint8_t* d = a.mutable_data();
    // The whole bitmap is locked in its own format so Scan0 and Stride address its rows. It is
    // unlocked before the array is returned.
    const kivrel::BitmapData data = bmp.LockBits({0, 0, bmp.Width(), bmp.Height()},
                                                 kivrel::ImageLockMode::ReadWrite,
                                                 bmp.GetPixelFormat());
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        // Each row starts at Stride, not at w * inB, so any padding at the end of a bitmap row is
        // skipped.
        const uint8_t* s = data.Scan0 + static_cast<std::ptrdiff_t>(y) * data.Stride;
        for (int32_t x = 0; x < bmp.Width(); ++x, s += inB) {
            // With one byte out, only byte 0 (the blue one) is kept. For a grey file all three
            // colour bytes are equal, so this is the grey value.
            if (outB == 1) {
                *d++ = s[0];
                continue;
            }
            *d++ = s[0];
            *d++ = s[1];
            *d++ = s[2];
            // A fourth byte comes from the pixel when it has one. A 3-byte source gets 255
            // instead, so channels=4 on an RGB file gives full alpha. With channels=3, a source
            // alpha byte is dropped.
            if (outB == 4) *d++ = inB == 4 ? s[3] : 255;
        }
    }
    bmp.UnlockBits(data);
    return a;
}

// A bitmap holding a copy of a uint8 array: H x W (grey), H x W x 3 or H x W x 4.
Bitmap FromArray(const py::array& any, bool& grey) {
    // Only uint8 is accepted; no other dtype is converted.
    if (!py::dtype::of<uint8_t>().is(any.dtype()))
        throw py::value_error("the picture must be a uint8 array, got " +
                              std::string(py::str(any.dtype())));
    const py::ssize_t nd = any.ndim();
    if (nd != 2 && !(nd == 3 && (any.shape(2) == 3 || any.shape(2) == 4)))
        throw py::value_error("the picture must be H x W (grey), H x W x 3 or H x W x 4, got " +
                              std::string(py::str(py::object(any.attr("shape")))));
    // Bounds both sides to 1..65535, so the int32_t casts below cannot overflow.
    if (any.shape(0) < 1 || any.shape(1) < 1 || any.shape(0) > 65535 || any.shape(1) > 65535)
        throw py::value_error("the picture must have 1..65535 rows and columns");
    // ensure gives a C-contiguous uint8 view of the array, copying it when needed, so rows can be
    // read with one moving pointer. On failure it returns null with a Python error set, and the
    // next line rethrows that error.
    const auto a = py::array_t<uint8_t, py::array::c_style>::ensure(any);
    if (!a) throw py::error_already_set();
    grey = nd == 2;
    const int32_t h = static_cast<int32_t>(a.shape(0)), w = static_cast<int32_t>(a.shape(1));
    const int32_t inB = grey ? 1 : static_cast<int32_t>(a.shape(2));
    // Four channels make a 32-bit ARGB bitmap. Three channels and grey both make a 24-bit bitmap.
    Bitmap bmp(w, h, inB == 4 ? PixelFormat::Format32bppArgb : PixelFormat::Format24bppRgb);
    const int32_t outB = inB == 4 ? 4 : 3;
    const kivrel::BitmapData data =
        bmp.LockBits({0, 0, w, h}, kivrel::ImageLockMode::ReadWrite, bmp.GetPixelFormat());
    const uint8_t* s = a.data();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = data.Scan0 + static_cast<std::ptrdiff_t>(y) * data.Stride;
        if (!grey) {
            // Colour rows are copied as they are: the array and the bitmap share the
            // blue-green-red(-alpha) byte order and the pixel size.
            std::memcpy(d, s, static_cast<size_t>(w) * static_cast<size_t>(inB));
            s += static_cast<size_t>(w) * static_cast<size_t>(inB);
            continue;
        }
        // A grey byte is written to blue, green and red of a 3-byte pixel. Example: 200 becomes
        // (200, 200, 200).
        for (int32_t x = 0; x < w; ++x, d += outB) d[0] = d[1] = d[2] = *s++;
    }
    bmp.UnlockBits(data);
    return bmp;
}

// None maps to 0, which lets ToArray pick the channel count from the file. Only 1, 3 or 4 pass the
// check below.
int Channels(const py::object& channels) {
    if (channels.is_none()) return 0;
    const int c = channels.cast<int>();
    if (c != 1 && c != 3 && c != 4) throw py::value_error("channels must be None, 1, 3 or 4");
    return c;
}

// The array is built before info is moved into the tuple, because ToArray reads info.grey and
// info.alpha. image.info is emptied by the move.
py::tuple Loaded(kivrel::io::Image& image, int channels) {
    py::array a = ToArray(image.bitmap, image.info, channels);
    return py::make_tuple(std::move(a), py::cast(std::move(image.info)));
}

// The options of a save: the info (grey set for a 2-D array), quality and format.
struct Saving {
    // options.info may point at this field, so a Saving must stay alive, and must not be copied,
    // until Save or Encode returns.
    ImageInfo info;
    kivrel::io::SaveOptions options;
};

void Prepare(Saving& s, const std::optional<ImageInfo>& info, bool grey, int quality,
             const std::optional<std::string>& format) {
    // The caller's info is copied, so setting grey below never changes the caller's object.
    if (info) s.info = *info;
    if (grey) s.info.grey = true;
    // Info is passed only when the caller gave one or the array is 2-D. Example: a 2-D array with
    // no info sends a default ImageInfo with only grey set.
    s.options.info = info || grey ? &s.info : nullptr;
    s.options.quality = quality;
    // Without format=, options.format keeps its default.
    if (format) s.options.format = *format;
}

}  // namespace
#endif

// Adds ImageFileError, ImageInfo, load, save and encode to the module. A build without
// KIVREL_PYTHON_IO adds nothing.
void DefIo(py::module_& m) {
#ifdef KIVREL_PYTHON_IO
    // static keeps the registered exception type alive for the translator lambda, which refers to
    // it after DefIo returns. It derives from OSError, so except OSError also catches it.
    static py::exception<kivrel::io::Error> fileError(m, "ImageFileError", PyExc_OSError);
    fileError.doc() =
        "A picture file could not be read or written; .kind says why: read, not_an_image, "
        "damaged (lenient=True keeps what can be decoded), unsupported, write.";
    // Only kivrel::io::Error is handled here; pybind11's other translators deal with other
    // exceptions. An Argument error becomes a plain ValueError with the same message.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const kivrel::io::Error& e) {
            if (e.Kind() == ErrorKind::Argument) {
                PyErr_SetString(PyExc_ValueError, e.what());
                return;
            }
            // The exception class is called with the message to make an instance, and .kind is set
            // on that instance before it is raised.
            py::object error = py::handle(fileError.ptr())(e.what());
            error.attr("kind") = KindName(e.Kind());
            PyErr_SetObject(fileError.ptr(), error.ptr());
        }
    });

    py::class_<ImageInfo>(m, "ImageInfo",
                          "What a picture file held besides its pixels, and how it was read.")
        .def(py::init<>())
        .def_readwrite("format", &ImageInfo::format, "png, jpeg, tiff or webp")
        .def_property(
            "icc", [](const ImageInfo& i) { return Bytes(i.icc); },
            [](ImageInfo& i, const py::bytes& b) { i.icc = FromBytes(b); },
            "ICC colour profile (b'' for none)")
        .def_property(
            "exif", [](const ImageInfo& i) { return Bytes(i.exif); },
            [](ImageInfo& i, const py::bytes& b) { i.exif = FromBytes(b); },
            "EXIF block, TIFF-structured, without the Exif\\0\\0 header (b'' for none)")
        .def_readwrite("orientation", &ImageInfo::orientation, "orientation tag, 1..8")
        .def_readwrite("rotated", &ImageInfo::rotated, "the pixels were turned upright on reading")
        .def_readwrite("grey", &ImageInfo::grey, "the file is greyscale")
        .def_readwrite("alpha", &ImageInfo::alpha, "the file has an alpha channel")
        .def_readwrite("reduced", &ImageInfo::reduced, "16 bits per channel were reduced to 8")
        .def_readwrite("partial", &ImageInfo::partial,
                       "damaged data: what the decoder recovered (lenient=True)")
        .def_readwrite("notices", &ImageInfo::notices, "one line per thing worth knowing")
        .def("__repr__", [](const ImageInfo& i) {
            // The format is shown with Python quoting. icc and exif are shown only by their size
            // in bytes.
            std::string s = "ImageInfo(format=" + std::string(py::repr(py::str(i.format))) +
                            ", icc=" + std::to_string(i.icc.size()) + " bytes, exif=" +
                            std::to_string(i.exif.size()) +
                            " bytes, orientation=" + std::to_string(i.orientation);
            // Only the flags that are true appear in the text.
            for (const auto& [name, on] : {std::pair{"rotated", i.rotated}, {"grey", i.grey},
                                          {"alpha", i.alpha}, {"reduced", i.reduced},
                                          {"partial", i.partial}})
                if (on) s += std::string(", ") + name + "=True";
            return s + ")";
        });

    m.def(
        "load",
        [](const py::object& source, bool autorotate, bool lenient, const py::object& channels) {
            kivrel::io::LoadOptions options;
            options.autorotate = autorotate;
            options.lenient = lenient;
            // channels is checked before any file is read, so a bad value fails early.
            const int c = Channels(channels);
            // bytes, bytearray and memoryview are decoded from memory. Any other object goes
            // through os.fspath as a path.
            if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
                py::isinstance<py::memoryview>(source)) {
                const py::buffer_info buf = py::buffer(source).request();
                // Accepts only a flat buffer of single bytes with stride 1. An empty buffer passes
                // this check and is left to Decode.
                if (buf.ndim != 1 || buf.itemsize != 1 || (buf.size > 0 && buf.strides[0] != 1))
                    throw py::value_error("load takes a path or contiguous bytes");
                kivrel::io::Image image = [&] {
                    // The GIL is released only for decoding. Loaded builds Python objects and runs
                    // after the lambda returns, with the GIL held again.
                    py::gil_scoped_release nogil;
                    return kivrel::io::Decode(static_cast<const uint8_t*>(buf.ptr),
                                              static_cast<size_t>(buf.size), options,
                                              "the bytes");
                }();
                return Loaded(image, c);
            }
            const std::string path =
                py::str(py::module_::import("os").attr("fspath")(source)).cast<std::string>();
            kivrel::io::Image image = [&] {
                py::gil_scoped_release nogil;
                return kivrel::io::Load(path, options);
            }();
            return Loaded(image, c);
        },
        "Reads a PNG, JPEG, TIFF or WebP file (a path, or the file's bytes) and returns "
        "(array, ImageInfo). The array is uint8 in the library's order: H x W x 3 (blue, green, "
        "red), H x W x 4 with alpha, or H x W for a grey file; channels=3 or 4 asks for that "
        "many whatever the file (1: one byte per pixel, the blue one, which is the grey of a "
        "grey file). The EXIF orientation is applied unless "
        "autorotate=False. Damaged or truncated data raises ImageFileError unless lenient=True, "
        "which keeps what the decoder recovered (info.partial).",
        py::arg("source"), py::kw_only(), py::arg("autorotate") = true, py::arg("lenient") = false,
        py::arg("channels") = py::none());

    m.def(
        "save",
        [](const py::object& path, const py::array& array, const std::optional<ImageInfo>& info,
           int quality, const std::optional<std::string>& format) {
            const std::string p =
                py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
            bool grey = false;
            // The numpy array is read into a bitmap before the GIL is released, because that read
            // needs the GIL.
            Bitmap bmp = FromArray(array, grey);
            Saving s;
            Prepare(s, info, grey, quality, format);
            // result is declared outside the block so its notices can be converted to a Python
            // list once the GIL is back.
            kivrel::io::SaveResult result;
            {
                py::gil_scoped_release nogil;
                result = kivrel::io::Save(bmp, p, s.options);
            }
            return result.notices;
        },
        "Writes an array (H x W grey, H x W x 3 blue-green-red, H x W x 4 with alpha) as PNG, "
        "JPEG, TIFF or WebP, chosen by the extension or format=. With the info of load, the ICC "
        "profile and EXIF block are written back (orientation 1 when the pixels were turned) "
        "and a grey file whose pixels are still grey stays grey. quality (1..100) is for JPEG "
        "and WebP (100: lossless WebP). The file is written under a temporary name and renamed, "
        "with the usual permissions (0666 less the umask). Returns the notices, e.g. alpha "
        "dropped for JPEG.",
        py::arg("path"), py::arg("array"), py::arg("info") = py::none(), py::kw_only(),
        py::arg("quality") = 92, py::arg("format") = py::none());

    m.def(
        "encode",
        [](const py::array& array, const std::string& format, const std::optional<ImageInfo>& info,
           int quality) {
            bool grey = false;
            Bitmap bmp = FromArray(array, grey);
            Saving s;
            // The format is required here and passed through Prepare, unlike save, where the
            // extension can choose it.
            Prepare(s, info, grey, quality, format);
            std::vector<uint8_t> bytes;
            {
                py::gil_scoped_release nogil;
                bytes = kivrel::io::Encode(bmp, s.options);
            }
            return Bytes(bytes);
        },
        "The bytes of the file save would write, in the named format (png, jpeg, tiff, webp).",
        py::arg("array"), py::arg("format"), py::arg("info") = py::none(), py::kw_only(),
        py::arg("quality") = 92);
#else
    (void)m;
#endif
}
