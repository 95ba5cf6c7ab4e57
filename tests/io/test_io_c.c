/* kivrel_load and kivrel_save from C99: metadata, orientation and flags
 * through the handles, damaged data and refused arguments as statuses with
 * nothing returned. argv[1] is a scratch folder. */
#include <kivrel/io_c.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counted by CHECK; the exit status is 1 when any check failed. */
static int failures = 0;
/* Prints file, line, the failed expression and kivrel_last_error(), then carries on so one run
   reports every failure; the do-while makes it a single statement. */
#define CHECK(c)                                                            \
    do {                                                                    \
        if (!(c)) {                                                         \
            fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, #c,     \
                    kivrel_last_error());                                   \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

/* Shared by every in_dir call: each call overwrites it, and later code passes path itself to mean
   the most recent file, so the order of calls matters. */
static char path[4096];
static const char* in_dir(const char* dir, const char* name) {
    snprintf(path, sizeof path, "%s/%s", dir, name);
    return path;
}

int main(int argc, char** argv) {
    /* Falls back to the current directory when no folder is given. */
    const char* dir = argc > 1 ? argv[1] : ".";
    /* A little-endian EXIF block: IFD0 with Orientation = 6. */
    static const uint8_t exif[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0,
                                   1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    /* 300 bytes that are not a real profile; the test only expects them back unchanged. */
    uint8_t icc[300];
    kivrel_bitmap* b = kivrel_bitmap_create(40, 30, KIVREL_FORMAT_24BPP_RGB);
    kivrel_image_info* info = kivrel_image_info_create();
    kivrel_bitmap* got = NULL;
    kivrel_image_info* got_info = NULL;
    size_t n = 0;
    int32_t y, x;
    /* Fills 120 bytes per row, 40 pixels of 3 bytes, with x + 3y modulo 256, stepping by the
       stride so padding is skipped. */
    uint8_t* px = (uint8_t*)kivrel_bitmap_pixels(b);
    for (y = 0; y < 30; ++y)
        for (x = 0; x < 120; ++x) px[y * kivrel_bitmap_stride(b) + x] = (uint8_t)(x + 3 * y);
    for (x = 0; x < 300; ++x) icc[x] = (uint8_t)(x * 7);
    CHECK(kivrel_image_info_set_icc(info, icc, sizeof icc) == KIVREL_OK);
    CHECK(kivrel_image_info_set_exif(info, exif, sizeof exif) == KIVREL_OK);

    /* Turned upright on reading, with the file's profile and orientation. */
    CHECK(kivrel_save(b, in_dir(dir, "c.jpg"), NULL, 95, info) == KIVREL_OK);
    /* path still names c.jpg; flags 0 turns the picture upright, so 40 x 30 comes back 30 wide and
       40 high. */
    CHECK(kivrel_load(path, 0, &got, &got_info) == KIVREL_OK);
    CHECK(got != NULL && kivrel_bitmap_width(got) == 30 && kivrel_bitmap_height(got) == 40);
    CHECK(kivrel_image_info_orientation(got_info) == 6);
    CHECK((kivrel_image_info_flags(got_info) & KIVREL_INFO_ROTATED) != 0);
    CHECK(strcmp(kivrel_image_info_format(got_info), "jpeg") == 0);
    /* The first call sets n; the profile bytes must come back exactly. */
    CHECK(kivrel_image_info_icc(got_info, &n) != NULL && n == sizeof icc &&
          memcmp(kivrel_image_info_icc(got_info, &n), icc, n) == 0);
    /* Saved again with its info: upright, orientation 1, still the profile. */
    CHECK(kivrel_save(got, in_dir(dir, "u.jpg"), NULL, 92, got_info) == KIVREL_OK);
    /* Destroyed before the next load reuses the handles. */
    kivrel_bitmap_destroy(got);
    kivrel_image_info_destroy(got_info);
    /* Even with orientation kept, u.jpg is 30 wide and reports 1, because its pixels were stored
       upright. */
    CHECK(kivrel_load(path, KIVREL_LOAD_KEEP_ORIENTATION, &got, &got_info) == KIVREL_OK);
    CHECK(kivrel_bitmap_width(got) == 30 && kivrel_image_info_orientation(got_info) == 1);
    CHECK(kivrel_image_info_icc(got_info, &n) != NULL && n == sizeof icc);
    kivrel_bitmap_destroy(got);
    kivrel_image_info_destroy(got_info);

    /* Lossless: the same bytes; no info wanted. */
    CHECK(kivrel_save(b, in_dir(dir, "x.bin"), "tiff", 92, NULL) == KIVREL_OK);
    CHECK(kivrel_load(path, 0, &got, NULL) == KIVREL_OK);
    /* Compares 120 bytes a row, since the strides of the two bitmaps may differ; testing got stops
       the loop if the load failed. */
    for (y = 0; got && y < 30; ++y)
        CHECK(memcmp((uint8_t*)kivrel_bitmap_pixels(got) + y * kivrel_bitmap_stride(got),
                     px + y * kivrel_bitmap_stride(b), 120) == 0);
    kivrel_bitmap_destroy(got);

    /* Damaged data: a status, a message, nothing returned; lenient: partial. */
    {
        FILE* f = fopen(in_dir(dir, "c.jpg"), "rb");
        /* static keeps the 64 KiB buffer off the stack. */
        static uint8_t data[1 << 16];
        size_t size = f ? fread(data, 1, sizeof data, f) : 0;
        if (f) fclose(f);
        /* Non-NULL values make the next check meaningful: a failed load must set both outputs to
           NULL. */
        got = b;
        got_info = info;
        /* Drops the last 40 bytes of the JPEG. */
        CHECK(kivrel_load_memory(data, size - 40, 0, &got, &got_info) == KIVREL_ERROR_DAMAGED);
        CHECK(got == NULL && got_info == NULL && strlen(kivrel_last_error()) > 0);
        CHECK(kivrel_load_memory(data, size - 40, KIVREL_LOAD_LENIENT, &got, &got_info) == KIVREL_OK);
        CHECK((kivrel_image_info_flags(got_info) & KIVREL_INFO_PARTIAL) != 0);
        /* Index 99 is past the notices and yields NULL. */
        CHECK(kivrel_image_info_notice_count(got_info) >= 1 &&
              kivrel_image_info_notice(got_info, 0) != NULL &&
              kivrel_image_info_notice(got_info, 99) == NULL);
        kivrel_bitmap_destroy(got);
        kivrel_image_info_destroy(got_info);
        /* Five bytes with no image signature. */
        CHECK(kivrel_load_memory("hello", 5, 0, &got, NULL) == KIVREL_ERROR_NOT_AN_IMAGE);
    }
    /* Refused arguments and files. */
    CHECK(kivrel_load(NULL, 0, &got, NULL) == KIVREL_ERROR_ARGUMENT);
    CHECK(kivrel_load(in_dir(dir, "c.jpg"), 0, NULL, NULL) == KIVREL_ERROR_ARGUMENT);
    CHECK(kivrel_load(in_dir(dir, "missing.png"), 0, &got, NULL) == KIVREL_ERROR_FILE);
    CHECK(strstr(kivrel_last_error(), "missing.png") != NULL);
    CHECK(kivrel_save(NULL, in_dir(dir, "n.png"), NULL, 92, NULL) == KIVREL_ERROR_ARGUMENT);
    /* bmp has no writer; quality 101 is out of range. */
    CHECK(kivrel_save(b, in_dir(dir, "n.bmp"), NULL, 92, NULL) == KIVREL_ERROR_ARGUMENT);
    CHECK(kivrel_save(b, in_dir(dir, "n.jpg"), NULL, 101, NULL) == KIVREL_ERROR_ARGUMENT);
    /* A missing directory is a file error, not an argument error. */
    CHECK(kivrel_save(b, in_dir(dir, "no/such.png"), NULL, 92, NULL) == KIVREL_ERROR_FILE);
    CHECK(kivrel_image_info_set_icc(NULL, icc, 1) == KIVREL_ERROR_ARGUMENT);

    /* b and info were only copied into got and got_info before the failed load, so they are still
       owned here and freed once. */
    kivrel_image_info_destroy(info);
    kivrel_bitmap_destroy(b);
    if (failures == 0) printf("kivrel_load/kivrel_save: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
