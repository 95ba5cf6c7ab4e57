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

// Copies the first chunk with the given fourcc (chunk indexes start at 1). When there is no such
// chunk, `to` is left as it was.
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
    // Reads only the header: the size and the alpha and animation flags.
    if (WebPGetFeatures(data.data(), data.size(), &f) != VP8_STATUS_OK)
        throw DecodeError("not a readable WebP header");
    // Refused as unsupported rather than damaged (damaged = false).
    if (f.has_animation) throw DecodeError("animated WebP images are not supported", false);
    CheckDimensions(f.width, f.height);
    Raster& r = out.raster;
    r.width = f.width;
    r.height = f.height;
    // Without alpha the raster is 3-channel BGR.
    r.channels = f.has_alpha ? 4 : 3;
    out.info.alpha = f.has_alpha != 0;
    r.pixels.assign(r.RowBytes() * static_cast<size_t>(r.height), 0);
    if (progress) progress(10);
    const int stride = static_cast<int>(r.RowBytes());
    const size_t size = r.pixels.size();
    // The *Into functions return the output pointer on success and null on failure.
    const uint8_t* ok =
        f.has_alpha ? WebPDecodeBGRAInto(data.data(), data.size(), r.pixels.data(), size, stride)
                    : WebPDecodeBGRInto(data.data(), data.size(), r.pixels.data(), size, stride);
    if (!ok) {
        if (!lenient) throw DecodeError("the WebP data is incomplete or damaged");
        // Whatever rows the incremental decoder can make of it.
        WebPIDecoder* idec = WebPINewRGB(f.has_alpha ? MODE_BGRA : MODE_BGR, r.pixels.data(),
                                         size, stride);
        if (!idec) throw DecodeError("out of memory");
        // One update with all the data. SUSPENDED means the data ran out before the end, and the
        // rows decoded so far stay in the buffer.
        const VP8StatusCode s = WebPIUpdate(idec, data.data(), data.size());
        int lastY = 0;
        // lastY receives the number of rows decoded so far.
        WebPIDecGetRGB(idec, &lastY, nullptr, nullptr, nullptr);
        WebPIDelete(idec);
        // With zero decoded rows the file counts as unreadable, even for a lenient caller.
        if ((s != VP8_STATUS_OK && s != VP8_STATUS_SUSPENDED) || lastY <= 0)
            throw DecodeError("the WebP data is incomplete or damaged");
        out.info.partial = true;
    }
    WebPData wd{data.data(), data.size()};
    // Metadata is optional: if demuxing fails, the pixels are still returned without it.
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
    // The advanced interface, for `exact`: the colour under transparent pixels
    // is kept (the simple one rewrites it).
    WebPConfig config;
    if (!WebPConfigInit(&config)) throw std::runtime_error("the WebP encoder failed");
    // Quality 100 and above switches to lossless, where config.quality sets compression effort
    // rather than fidelity, so 70 is used then.
    config.lossless = quality >= 100 ? 1 : 0;
    config.quality = quality >= 100 ? 70.0f : static_cast<float>(quality);
    config.exact = 1;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw std::runtime_error("the WebP encoder failed");
    picture.width = r.width;
    picture.height = r.height;
    // Lossless encoding takes ARGB input, while lossy encoding works from the YUV planes the
    // import fills.
    picture.use_argb = config.lossless;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    if (progress) progress(10);
    const int stride = static_cast<int>(r.RowBytes());
    // A failed import and a failed encode both leave `encoded` false.
    const bool encoded = (r.channels == 4 ? WebPPictureImportBGRA(&picture, r.pixels.data(), stride)
                                          : WebPPictureImportBGR(&picture, r.pixels.data(), stride)) &&
                    WebPEncode(&config, &picture);
    // The picture is freed first because the encoded bytes live in the writer, not the picture.
    WebPPictureFree(&picture);
    std::vector<uint8_t> out;
    if (encoded) {
        try {
            out.assign(writer.mem, writer.mem + writer.size);
        } catch (...) {
            // Frees the writer's memory before rethrowing a failed copy.
            WebPMemoryWriterClear(&writer);
            throw;
        }
    }
    WebPMemoryWriterClear(&writer);
    if (!encoded || out.empty()) throw std::runtime_error("the WebP encoder failed");
    // Without metadata, the plain encoded bytes are returned and the muxer is not used.
    if (m.icc.empty() && m.exif.empty()) return out;
    WebPData image{out.data(), out.size()};
    // With copy_data = 1 the mux copies the bitstream, so `out` can be overwritten later.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    if (!mux) throw std::runtime_error("the WebP muxer failed");
    bool ok = true;
    if (!m.icc.empty()) {
        WebPData chunk{m.icc.data(), m.icc.size()};
        // Thanks to `ok &&`, no further mux calls are made after the first failure.
        ok = ok && WebPMuxSetChunk(mux, "ICCP", &chunk, 1) == WEBP_MUX_OK;
    }
    if (!m.exif.empty()) {
        WebPData chunk{m.exif.data(), m.exif.size()};
        ok = ok && WebPMuxSetChunk(mux, "EXIF", &chunk, 1) == WEBP_MUX_OK;
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    // The mux is deleted before the check, since `assembled` owns its own bytes.
    WebPMuxDelete(mux);
    if (!ok) {
        WebPDataClear(&assembled);
        throw std::runtime_error("the WebP muxer failed");
    }
    // Replaces the plain bitstream with the assembled file that carries the chunks.
    out.assign(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return out;
}

}  // namespace kivrel::io::detail
