/* Picture files in the C interface (C99): kivrel_load and kivrel_save read
 * and write PNG, JPEG, TIFF and WebP through kivrel::io, with what the file
 * holds besides its pixels (ICC profile, EXIF block, orientation, grey,
 * alpha) in a kivrel_image_info. Part of the kivrel-io library (link
 * kivrel::io or pkg-config kivrel-io); statuses, kivrel_bitmap and
 * kivrel_last_error() are those of kivrel_c.h.
 *
 *     kivrel_bitmap* picture;
 *     kivrel_image_info* info;
 *     if (kivrel_load("photo.jpg", 0, &picture, &info) != KIVREL_OK) puts(kivrel_last_error());
 *     kivrel_ApplyBrightness(picture, 20, NULL);
 *     kivrel_save(picture, "bright.jpg", NULL, 90, info);  // profile and EXIF kept
 *     kivrel_image_info_destroy(info);
 *     kivrel_bitmap_destroy(picture);
 */
#ifndef KIVREL_IO_C_H
#define KIVREL_IO_C_H

#include <kivrel/kivrel_c.h>

#if defined(_WIN32)
#if defined(KIVREL_IO_BUILDING_SHARED)
#define KIVREL_IO_C_API __declspec(dllexport)
#elif defined(KIVREL_IO_SHARED)
#define KIVREL_IO_C_API __declspec(dllimport)
#else
#define KIVREL_IO_C_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define KIVREL_IO_C_API __attribute__((visibility("default")))
#else
#define KIVREL_IO_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses of the file functions, besides those of kivrel_c.h
 * (KIVREL_ERROR_ARGUMENT: a NULL argument, an unknown format name or file
 * extension, a quality outside 1..100, a bitmap format that cannot be written). */
enum {
    KIVREL_ERROR_FILE = -20,         /* the file cannot be opened, read or written */
    KIVREL_ERROR_NOT_AN_IMAGE = -21, /* not PNG, JPEG, TIFF or WebP data */
    KIVREL_ERROR_DAMAGED = -22,      /* damaged or truncated (KIVREL_LOAD_LENIENT keeps what can be decoded) */
    KIVREL_ERROR_UNSUPPORTED = -23   /* CMYK JPEG, animated WebP, too large a picture */
};

/* Flags of kivrel_load. */
enum {
    KIVREL_LOAD_KEEP_ORIENTATION = 1, /* pixels as stored, not turned upright */
    KIVREL_LOAD_LENIENT = 2           /* damaged data: what the decoder recovered */
};

/* Flags of kivrel_image_info_flags. */
enum {
    KIVREL_INFO_ROTATED = 1, /* the pixels were turned upright on reading */
    KIVREL_INFO_GREY = 2,    /* the file is grey (the bitmap's B = G = R) */
    KIVREL_INFO_ALPHA = 4,   /* the file has alpha (the bitmap is 32-bit ARGB) */
    KIVREL_INFO_REDUCED = 8, /* 16 bits per channel were reduced to 8 */
    KIVREL_INFO_PARTIAL = 16 /* damaged data accepted (KIVREL_LOAD_LENIENT) */
};

/* What a file held besides its pixels. */
typedef struct kivrel_image_info kivrel_image_info;

/* Reads a file into a new 24-bit RGB (32-bit ARGB with alpha) bitmap, and
 * its info when `info` is not NULL; both are the caller's to destroy. On a
 * non-OK status nothing is returned (*bitmap and *info are set to NULL). */
KIVREL_IO_C_API kivrel_status kivrel_load(const char* path, int32_t flags, kivrel_bitmap** bitmap,
                                          kivrel_image_info** info);
/* The same from `size` bytes of a file in memory. */
KIVREL_IO_C_API kivrel_status kivrel_load_memory(const void* data, size_t size, int32_t flags,
                                                 kivrel_bitmap** bitmap, kivrel_image_info** info);
/* Writes a 24-bit RGB, 32-bit RGB or 32-bit ARGB bitmap; `format` ("png",
 * "jpeg", "tiff", "webp"; NULL: from the path's extension), `quality` 1..100
 * for JPEG and WebP (100: lossless WebP), `info` (NULL: none) the loaded
 * picture's info, whose profile and EXIF are written back and whose greyness
 * is kept while the pixels are grey. The file appears complete or not at all. */
KIVREL_IO_C_API kivrel_status kivrel_save(kivrel_bitmap* bitmap, const char* path,
                                          const char* format, int32_t quality,
                                          const kivrel_image_info* info);

/* An empty info (for kivrel_save with a profile or EXIF of the caller's). */
KIVREL_IO_C_API kivrel_image_info* kivrel_image_info_create(void);
KIVREL_IO_C_API void kivrel_image_info_destroy(kivrel_image_info* info);
/* "png", "jpeg", "tiff", "webp" ("" for a created info). */
KIVREL_IO_C_API const char* kivrel_image_info_format(const kivrel_image_info* info);
/* The ICC profile and the EXIF block (TIFF-structured); *size 0 for none. */
KIVREL_IO_C_API const uint8_t* kivrel_image_info_icc(const kivrel_image_info* info, size_t* size);
KIVREL_IO_C_API const uint8_t* kivrel_image_info_exif(const kivrel_image_info* info, size_t* size);
/* The orientation tag, 1..8. */
KIVREL_IO_C_API int32_t kivrel_image_info_orientation(const kivrel_image_info* info);
/* KIVREL_INFO_* bits. */
KIVREL_IO_C_API int32_t kivrel_image_info_flags(const kivrel_image_info* info);
/* Notices of the read ("16 bits per channel reduced to 8"...): count, and
 * each (NULL outside 0..count-1). */
KIVREL_IO_C_API int32_t kivrel_image_info_notice_count(const kivrel_image_info* info);
KIVREL_IO_C_API const char* kivrel_image_info_notice(const kivrel_image_info* info, int32_t i);
/* Replace the profile, the EXIF block (copied; NULL or 0 clears) and the
 * flags (only KIVREL_INFO_GREY matters to kivrel_save). */
KIVREL_IO_C_API kivrel_status kivrel_image_info_set_icc(kivrel_image_info* info, const void* data,
                                                        size_t size);
KIVREL_IO_C_API kivrel_status kivrel_image_info_set_exif(kivrel_image_info* info, const void* data,
                                                         size_t size);
KIVREL_IO_C_API kivrel_status kivrel_image_info_set_flags(kivrel_image_info* info, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
