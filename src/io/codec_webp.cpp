// WebP through libwebp: lossy or lossless, with alpha, and the ICCP and EXIF
// chunks through libwebpmux / libwebpdemux.
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>

#include "codecs.h"

namespace kivrel::io::detail {

namespace {

void CopyChunk(WebPDemuxer* d, const char* fourcc, std::vector<uint8_t>& to) {
    WebPChunkIterator it;
    if (WebPDemuxGetChunk(d, fourcc, 1, &it)) {
        to.assign(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
        WebPDemuxReleaseChunkIterator(&it);
    }
}

}  // namespace

void DecodeWebp(std::span<const uint8_t> data, bool lenient, const Progress& progress,
                Decoded& out) {
    WebPBitstreamFeatures f;
    if (WebPGetFeatures(data.data(), data.size(), &f) != VP8_STATUS_OK)
        throw DecodeError("not a readable WebP header");
    if (f.has_animation) throw DecodeError("animated WebP images are not supported", false);
    CheckDimensions(f.width, f.height);
    Raster& r = out.raster;
    r.width = f.width;
    r.height = f.height;
    r.channels = f.has_alpha ? 4 : 3;
    out.info.alpha = f.has_alpha != 0;
    r.pixels.assign(r.RowBytes() * static_cast<size_t>(r.height), 0);
    if (progress) progress(10);
    const int stride = static_cast<int>(r.RowBytes());
    const size_t size = r.pixels.size();
    const uint8_t* ok =
        f.has_alpha ? WebPDecodeBGRAInto(data.data(), data.size(), r.pixels.data(), size, stride)
                    : WebPDecodeBGRInto(data.data(), data.size(), r.pixels.data(), size, stride);
    if (!ok) {
        if (!lenient) throw DecodeError("the WebP data is incomplete or damaged");
        // Whatever rows the incremental decoder can make of it.
        WebPIDecoder* idec = WebPINewRGB(f.has_alpha ? MODE_BGRA : MODE_BGR, r.pixels.data(),
                                         size, stride);
        if (!idec) throw DecodeError("out of memory");
        const VP8StatusCode s = WebPIUpdate(idec, data.data(), data.size());
        int lastY = 0;
        WebPIDecGetRGB(idec, &lastY, nullptr, nullptr, nullptr);
        WebPIDelete(idec);
        if ((s != VP8_STATUS_OK && s != VP8_STATUS_SUSPENDED) || lastY <= 0)
            throw DecodeError("the WebP data is incomplete or damaged");
        out.info.partial = true;
    }
    WebPData wd{data.data(), data.size()};
    if (WebPDemuxer* d = WebPDemux(&wd)) {
        CopyChunk(d, "ICCP", out.info.icc);
        CopyChunk(d, "EXIF", out.info.exif);
        WebPDemuxDelete(d);
        // Some writers keep the JPEG marker's "Exif\0\0" in front of the block.
        if (out.info.exif.size() > 6 && std::memcmp(out.info.exif.data(), "Exif\0\0", 6) == 0)
            out.info.exif.erase(out.info.exif.begin(), out.info.exif.begin() + 6);
    }
}

std::vector<uint8_t> EncodeWebp(const Raster& r, int quality, const EncodeMeta& m,
                                const Progress& progress) {
    if (r.width > WEBP_MAX_DIMENSION || r.height > WEBP_MAX_DIMENSION)
        throw std::runtime_error("WebP pictures are at most 16383 pixels on a side");
    uint8_t* encoded = nullptr;
    const int stride = static_cast<int>(r.RowBytes());
    const float q = static_cast<float>(quality);
    size_t n = 0;
    if (progress) progress(10);
    if (quality >= 100)
        n = r.channels == 4
                ? WebPEncodeLosslessBGRA(r.pixels.data(), r.width, r.height, stride, &encoded)
                : WebPEncodeLosslessBGR(r.pixels.data(), r.width, r.height, stride, &encoded);
    else
        n = r.channels == 4 ? WebPEncodeBGRA(r.pixels.data(), r.width, r.height, stride, q, &encoded)
                            : WebPEncodeBGR(r.pixels.data(), r.width, r.height, stride, q, &encoded);
    if (n == 0 || !encoded) {
        WebPFree(encoded);
        throw std::runtime_error("the WebP encoder failed");
    }
    std::vector<uint8_t> out(encoded, encoded + n);
    WebPFree(encoded);
    if (m.icc.empty() && m.exif.empty()) return out;
    WebPData image{out.data(), out.size()};
    WebPMux* mux = WebPMuxCreate(&image, 1);
    if (!mux) throw std::runtime_error("the WebP muxer failed");
    bool ok = true;
    if (!m.icc.empty()) {
        WebPData chunk{m.icc.data(), m.icc.size()};
        ok = ok && WebPMuxSetChunk(mux, "ICCP", &chunk, 1) == WEBP_MUX_OK;
    }
    if (!m.exif.empty()) {
        WebPData chunk{m.exif.data(), m.exif.size()};
        ok = ok && WebPMuxSetChunk(mux, "EXIF", &chunk, 1) == WEBP_MUX_OK;
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!ok) {
        WebPDataClear(&assembled);
        throw std::runtime_error("the WebP muxer failed");
    }
    out.assign(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return out;
}

}  // namespace kivrel::io::detail
