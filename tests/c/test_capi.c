/* The C interface, compiled as C99: every family of operations gives the
   bytes of the C++ calls (reference.cpp), every error status leaves the
   images as they were, a progress callback can cancel, an image in use is
   refused, and the interface holds every operation of the table. */
#define _POSIX_C_SOURCE 200809L

#include <kivrel/kivrel_c.h>

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "reference.h"

/* Checks the C interface by running each operation twice: once through kivrel_* on an image, and
   once through reference.cpp on a byte copy taken beforehand. Each check then compares the return
   value and every byte, padding included. All random data comes from one generator state, so the
   order of the tests fixes what each one sees. main runs the families with one thread and then
   with four, then runs the refusal, callback and threading checks and the table check. failures
   counts failed CHECKs across all of them and decides the exit code. */
static int failures = 0;

/* The do/while (0) makes the macro a single statement, so it can be the body of an unbraced if, as
   in test_threads; #cond prints the failed expression's text. */
#define CHECK(cond, what)                                                        \
    do {                                                                         \
        if (!(cond)) {                                                           \
            fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #cond); \
            ++failures;                                                          \
        }                                                                        \
    } while (0)

/* ---- images ---- */

static uint32_t rng_state = 12345u;
static uint8_t next_byte(void) {
    /* A linear congruential step whose arithmetic wraps modulo 2^32 through uint32_t; starting
       from the fixed state 12345, every run draws the same bytes. */
    rng_state = rng_state * 1103515245u + 12345u;
    /* Bits 16 to 23 are taken rather than the low byte, whose bits repeat with short periods in a
       generator of this form. */
    return (uint8_t)(rng_state >> 16);
}

/* A bitmap of random bytes, padding included. */
static kivrel_bitmap* random_image(int32_t w, int32_t h, kivrel_format format) {
    kivrel_bitmap* b = kivrel_bitmap_create(w, h, format);
    uint8_t* p;
    size_t n, i;
    if (b == NULL) {
        fprintf(stderr, "cannot create a %dx%d image: %s\n", (int)w, (int)h, kivrel_last_error());
        /* Exit status 2 sets a failed setup apart from failed checks, which give 1. */
        exit(2);
    }
    p = (uint8_t*)kivrel_bitmap_pixels(b);
    /* stride * height covers the row padding too, so padding is random as well and same() compares
       it. */
    n = (size_t)kivrel_bitmap_stride(b) * (size_t)h;
    for (i = 0; i < n; ++i) p[i] = next_byte();
    return b;
}

static size_t image_bytes(kivrel_bitmap* b) {
    return (size_t)kivrel_bitmap_stride(b) * (size_t)kivrel_bitmap_height(b);
}

/* A copy of the image's memory, described for reference.cpp. */
static ref_image copy_of(kivrel_bitmap* b) {
    ref_image r;
    size_t n = image_bytes(b);
    /* Asking for at least one byte gives a non-NULL pointer even for an image of zero bytes, where
       malloc(0) may return NULL. */
    r.pixels = (uint8_t*)malloc(n ? n : 1);
    memcpy(r.pixels, kivrel_bitmap_pixels(b), n);
    r.width = kivrel_bitmap_width(b);
    r.height = kivrel_bitmap_height(b);
    r.stride = kivrel_bitmap_stride(b);
    r.format = kivrel_bitmap_format(b);
    return r;
}

static int same(kivrel_bitmap* b, ref_image r) {
    /* The length comes from the kivrel bitmap, so r must describe an image of the same stride and
       height, as copy_of gives. */
    return memcmp(kivrel_bitmap_pixels(b), r.pixels, image_bytes(b)) == 0;
}

static void release(ref_image* r) {
    free(r->pixels);
    /* Clearing the pointer lets a second release pass NULL to free, which does nothing. */
    r->pixels = NULL;
}

/* ---- bitmaps, versions, runtime ---- */

static void test_bitmaps(void) {
    char version[32];
    uint8_t memory[5 * 20];
    kivrel_bitmap* b = kivrel_bitmap_create(13, 7, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* w;
    int zero = 1;
    size_t i;
    CHECK(b != NULL, "create");
    CHECK(kivrel_bitmap_width(b) == 13 && kivrel_bitmap_height(b) == 7, "size");
    /* 13 pixels of 3 bytes make 39 bytes, rounded up to the next multiple of 4: 40. */
    CHECK(kivrel_bitmap_stride(b) == 40, "rows padded to 4 bytes");
    CHECK(kivrel_bitmap_format(b) == KIVREL_FORMAT_24BPP_RGB, "format");
    for (i = 0; i < image_bytes(b); ++i) zero = zero && ((uint8_t*)kivrel_bitmap_pixels(b))[i] == 0;
    CHECK(zero, "created zero-filled");
    kivrel_bitmap_destroy(b);

    /* memory is 100 bytes: 5 rows of stride 20, each holding 4 ARGB pixels of 16 bytes. */
    w = kivrel_bitmap_wrap(4, 5, 20, KIVREL_FORMAT_32BPP_ARGB, memory);
    CHECK(w != NULL && kivrel_bitmap_pixels(w) == (void*)memory, "wrap keeps the caller's memory");
    CHECK(kivrel_bitmap_stride(w) == 20 && kivrel_bitmap_format(w) == KIVREL_FORMAT_32BPP_ARGB,
          "wrapped stride and format");
    kivrel_bitmap_destroy(w);

    CHECK(kivrel_bitmap_wrap(4, 5, 20, KIVREL_FORMAT_24BPP_RGB, NULL) == NULL, "wrap of NULL");
    CHECK(strstr(kivrel_last_error(), "pixels") != NULL, "wrap of NULL is explained");
    /* 8 pixels of 3 bytes need 24 bytes, more than the stride of 20. */
    CHECK(kivrel_bitmap_wrap(8, 5, 20, KIVREL_FORMAT_24BPP_RGB, memory) == NULL,
          "wrap with a stride shorter than a row");
    w = kivrel_bitmap_create(0, 5, KIVREL_FORMAT_24BPP_RGB);
    CHECK(w != NULL && kivrel_bitmap_width(w) == 0, "an image without pixels");
    kivrel_bitmap_destroy(w);
    CHECK(kivrel_bitmap_create(-1, 5, KIVREL_FORMAT_24BPP_RGB) == NULL, "negative width");
    CHECK(strlen(kivrel_last_error()) > 0, "negative width is explained");
    /* 2^30 * 2^30 pixels of 4 bytes come to 2^62 bytes. */
    CHECK(kivrel_bitmap_create(1 << 30, 1 << 30, KIVREL_FORMAT_32BPP_ARGB) == NULL,
          "a size past the address space");
    kivrel_bitmap_destroy(NULL);
    CHECK(kivrel_bitmap_width(NULL) == 0 && kivrel_bitmap_pixels(NULL) == NULL, "NULL accessors");

    sprintf(version, "%d.%d.%d", KIVREL_VERSION_MAJOR, KIVREL_VERSION_MINOR, KIVREL_VERSION_PATCH);
    CHECK(strcmp(kivrel_version(), version) == 0, "kivrel_version() matches the header");
    CHECK(strlen(kivrel_simd_target()) > 0, "a vector target is named");
    kivrel_set_thread_count(3);
    CHECK(kivrel_get_thread_count() == 3, "thread count set");
    /* Back to one thread, so the first pass of the families runs single-threaded. */
    kivrel_set_thread_count(1);
    CHECK(kivrel_get_thread_count() == 1, "thread count back to 1");
}

/* ---- every family gives the C++ bytes ---- */

static void test_whole_image(void) {
    kivrel_bitmap* a = random_image(13, 9, KIVREL_FORMAT_32BPP_ARGB);
    kivrel_bitmap* t = random_image(11, 6, KIVREL_FORMAT_24BPP_RGB);
    /* The copies are taken before any call, so both sides start from the same bytes. */
    ref_image ra = copy_of(a), rt = copy_of(t);
    /* Three planes of an 8x5 thumbnail, 120 bytes; the C call also gets the byte count, the C++
       call only width and height. */
    uint8_t planes[3 * 8 * 5];
    size_t i;
    int32_t r = -99;
    for (i = 0; i < sizeof planes; ++i) planes[i] = next_byte();
    CHECK(kivrel_NegativeBitmap_2(a, 3, &r) == KIVREL_OK, "NegativeBitmap_2 runs");
    CHECK(r == ref_NegativeBitmap_2(ra, 3) && same(a, ra), "NegativeBitmap_2 as in C++");
    CHECK(kivrel_WriteArrayToThumbnail(t, planes, sizeof planes, 8, 5, &r) == KIVREL_OK,
          "WriteArrayToThumbnail runs");
    CHECK(r == ref_WriteArrayToThumbnail(rt, planes, 8, 5) && same(t, rt),
          "WriteArrayToThumbnail as in C++");
    release(&ra);
    release(&rt);
    kivrel_bitmap_destroy(a);
    kivrel_bitmap_destroy(t);
}

static void test_compositing(void) {
    kivrel_bitmap* des = random_image(17, 11, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* spr = random_image(17, 11, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* msk = random_image(17, 11, KIVREL_FORMAT_24BPP_RGB);
    ref_image rd = copy_of(des), rs = copy_of(spr), rm = copy_of(msk);
    int32_t r = -99;
    uint8_t v = 0;
    /* Literal arguments matching the constants inside ref_KivAlphaMaskBlt24_WithZoom_2: 17 and 10
       are des's width and its height minus one. */
    CHECK(kivrel_KivAlphaMaskBlt24_WithZoom_2(des, des, spr, msk, 1, 2, 17, 10, 0, 0, 0, 0, 27, 1,
                                              0, 200, 0, &r) == KIVREL_OK,
          "KivAlphaMaskBlt24_WithZoom_2 runs with one image in two roles");
    CHECK(r == ref_KivAlphaMaskBlt24_WithZoom_2(rd, rs, rm, 27, 1, 200) && same(des, rd),
          "KivAlphaMaskBlt24_WithZoom_2 as in C++");
    /* Comparing sprite and mask with their copies shows that the call wrote only des. */
    CHECK(same(spr, rs) && same(msk, rm), "sprite and mask only read");
    CHECK(kivrel_SoftAdd(200, 100, &v) == KIVREL_OK && v == ref_SoftAdd(200, 100),
          "SoftAdd byte as in C++");
    CHECK(kivrel_SoftAdd(200, 100, NULL) == KIVREL_OK, "a NULL result is allowed");
    release(&rd);
    release(&rs);
    release(&rm);
    kivrel_bitmap_destroy(des);
    kivrel_bitmap_destroy(spr);
    kivrel_bitmap_destroy(msk);
}

static void test_blits(void) {
    kivrel_bitmap* d = random_image(15, 8, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* s = random_image(15, 8, KIVREL_FORMAT_24BPP_RGB);
    ref_image rd = copy_of(d), rs = copy_of(s);
    int32_t r = -99;
    CHECK(kivrel_BitBltHighValueForChannel(d, s, 1, 1, 9, 5, 2, 0, 1, &r) == KIVREL_OK,
          "BitBltHighValueForChannel runs");
    CHECK(r == ref_BitBltHighValueForChannel(rd, rs, 1) && same(d, rd),
          "BitBltHighValueForChannel as in C++ (clipped width returned)");
    /* AddBitmaps starts from the states the blit left on both sides, so it compares equal inputs
       only if the check above passed. */
    CHECK(kivrel_AddBitmaps(d, s, &r) == KIVREL_OK && r == ref_AddBitmaps(rd, rs) && same(d, rd),
          "AddBitmaps as in C++");
    release(&rd);
    release(&rs);
    kivrel_bitmap_destroy(d);
    kivrel_bitmap_destroy(s);
}

static void test_colour(void) {
    kivrel_bitmap* b = random_image(21, 13, KIVREL_FORMAT_24BPP_RGB);
    ref_image rb = copy_of(b);
    uint8_t lr[256], lg[256], lb[256];
    /* The reference outputs start at 1 and the C outputs at 0, so equal values prove both calls
       wrote them. */
    float h = 0, s = 0, l = 0, rh = 1, rs = 1, rl = 1;
    int32_t r = -99, i;
    for (i = 0; i < 256; ++i) {
        lr[i] = (uint8_t)(255 - i);
        lg[i] = (uint8_t)(i / 2);
        lb[i] = next_byte();
    }
    /* Each table goes with its length of 256; the two NULLs are the progress callback and its user
       pointer, as test_progress fills them. */
    CHECK(kivrel_ApplayRgb3Lut(b, lr, 256, lg, 256, lb, 256, NULL, NULL, &r) == KIVREL_OK,
          "ApplayRgb3Lut runs");
    CHECK(r == ref_ApplayRgb3Lut(rb, lr, lg, lb) && same(b, rb), "ApplayRgb3Lut as in C++");
    CHECK(kivrel_ApplayHSLabs_2(b, 30, -40, 25, &r) == KIVREL_OK, "ApplayHSLabs_2 runs");
    CHECK(r == ref_ApplayHSLabs_2(rb, 30, -40, 25) && same(b, rb), "ApplayHSLabs_2 as in C++");
    CHECK(kivrel_GetAutoWhiteBalancePointRef(b, 0xFF102030u, &r) == KIVREL_OK &&
              r == ref_GetAutoWhiteBalancePointRef(rb, 0xFF102030u),
          "GetAutoWhiteBalancePointRef colour as in C++");
    CHECK(kivrel_GetHSL(200, 100, 50, &h, &s, &l, &r) == KIVREL_OK, "GetHSL runs");
    CHECK(r == ref_GetHSL(200, 100, 50, &rh, &rs, &rl) && h == rh && s == rs && l == rl,
          "GetHSL out values as in C++");
    CHECK(kivrel_GetHSL(200, 100, 50, NULL, NULL, NULL, NULL) == KIVREL_OK,
          "out values not wanted");
    release(&rb);
    kivrel_bitmap_destroy(b);
}

static void test_selection(void) {
    kivrel_bitmap* src = random_image(19, 12, KIVREL_FORMAT_24BPP_RGB);
    /* des is created rather than randomised, so it starts zero-filled, as test_bitmaps checks. */
    kivrel_bitmap* des = kivrel_bitmap_create(19, 12, KIVREL_FORMAT_24BPP_RGB);
    ref_image rs = copy_of(src), rd = copy_of(des);
    int32_t r = -99;
    CHECK(kivrel_MagicWandSelectBrightness(des, src, 9, 6, 120, 60, 70, 130, 220, -1, -1, -1, 153,
                                           20, 0, 0, &r) == KIVREL_OK,
          "MagicWandSelectBrightness runs");
    CHECK(r == ref_MagicWandSelectBrightness(rd, rs, 9, 6) && same(des, rd) && same(src, rs),
          "MagicWandSelectBrightness as in C++");
    release(&rs);
    release(&rd);
    kivrel_bitmap_destroy(src);
    kivrel_bitmap_destroy(des);
}

static void test_masks(void) {
    kivrel_bitmap* sel = random_image(14, 10, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* des = random_image(14, 10, KIVREL_FORMAT_24BPP_RGB);
    /* rs is copied only after the selection is drawn below, so both sides see the same marks. */
    ref_image rs, rd = copy_of(des);
    kivrel_rectangle bounds = {0, 0, 0, 0};
    /* The point starts as (5, 4) on both sides, so MagicDetect gets the same input from each. */
    int32_t expect[4], r = -99, x = 5, y = 4, rx = 5, ry = 4;
    uint8_t* p = (uint8_t*)kivrel_bitmap_pixels(sel);
    int32_t i;
    /* A selection of a few pixels in the middle. */
    for (i = 0; i < kivrel_bitmap_stride(sel) * 10; ++i) p[i] = 0;
    /* Byte 12 of row 3 is the first byte of pixel 4, and byte 27 of row 6 is that of pixel 9, so
       the marked columns run from 4 to 9: X 4 and Width 9 - 4 + 1 = 6. */
    p[3 * kivrel_bitmap_stride(sel) + 3 * 4] = 255;
    p[6 * kivrel_bitmap_stride(sel) + 3 * 9] = 40;
    rs = copy_of(sel);
    CHECK(kivrel_SelectionDetect(sel, des, 0xFFFF0000u, 0xFF00FF00u, 2, 1, 1, 1, 1, &r) ==
              KIVREL_OK,
          "SelectionDetect runs");
    CHECK(r == ref_SelectionDetect(rs, rd, 0xFFFF0000u, 0xFF00FF00u) && same(des, rd),
          "SelectionDetect with ARGB colours as in C++");
    CHECK(kivrel_SelectionRectBoundDetect(sel, &bounds) == KIVREL_OK, "bounds run");
    ref_SelectionRectBoundDetect(rs, expect);
    CHECK(bounds.X == expect[0] && bounds.Y == expect[1] && bounds.Width == expect[2] &&
              bounds.Height == expect[3] && bounds.X == 4 && bounds.Width == 6,
          "SelectionRectBoundDetect rectangle as in C++");
    CHECK(kivrel_MagicDetect(des, &x, &y, 6, 10, &r) == KIVREL_OK, "MagicDetect runs");
    CHECK(r == ref_MagicDetect(rd, &rx, &ry) && x == rx && y == ry, "MagicDetect point as in C++");
    CHECK(kivrel_MagicDetect(des, NULL, NULL, 6, 10, &r) == KIVREL_OK,
          "MagicDetect keeps the C++ meaning of a NULL point");
    release(&rs);
    release(&rd);
    kivrel_bitmap_destroy(sel);
    kivrel_bitmap_destroy(des);
}

static void test_filters(void) {
    kivrel_bitmap* src = random_image(23, 14, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* des = random_image(23, 14, KIVREL_FORMAT_24BPP_RGB);
    ref_image rs = copy_of(src), rd = copy_of(des);
    /* 15 entries make a 5 wide, 3 high window, matching fw 5 and fh 3; the C call also gets the
       count 15. */
    const float kernel[15] = {1, 2, 1, 0, -1, 2, 4, 2, 0, -2, 1, 2, 1, 0, -1};
    int32_t r = -99;
    CHECK(kivrel_AppalyFilter(src, des, 5, 3, kernel, 15, 9.0f, 3.0f, &r) == KIVREL_OK,
          "AppalyFilter runs");
    CHECK(r == ref_AppalyFilter(rs, rd, 5, 3, kernel, 9.0f, 3.0f) && same(des, rd),
          "AppalyFilter with a 5x3 kernel as in C++");
    /* The blur changes src in place; AppalyFilter above only read it, so src and rs are still
       equal here. */
    CHECK(kivrel_FastRegularBlurImage(src, 0, 0, 23, 14, 5, &r) == KIVREL_OK &&
              r == ref_FastRegularBlurImage(rs, 5) && same(src, rs),
          "FastRegularBlurImage as in C++");
    release(&rs);
    release(&rd);
    kivrel_bitmap_destroy(src);
    kivrel_bitmap_destroy(des);
}

static void test_noise(void) {
    kivrel_bitmap* b = random_image(16, 9, KIVREL_FORMAT_32BPP_RGB);
    ref_image rb = copy_of(b);
    int32_t r = -99;
    /* The reference reseeds with 77 before its own call, so both sides draw the same random
       sequence. */
    kivrel_seed_random(77);
    CHECK(kivrel_GenerateUniformNoise_2(b, 1, 180, &r) == KIVREL_OK, "GenerateUniformNoise_2 runs");
    CHECK(r == ref_GenerateUniformNoise_2(rb, 77, 1, 180) && same(b, rb),
          "GenerateUniformNoise_2 after the same seed as in C++");
    release(&rb);
    kivrel_bitmap_destroy(b);
}

static void test_warps(void) {
    kivrel_bitmap* src = random_image(24, 18, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* des = random_image(20, 15, KIVREL_FORMAT_24BPP_RGB);
    ref_image rs = copy_of(src), rd = copy_of(des);
    /* 20 * 15 = 300 elements per map, one for each pixel of des; rx and ry start unset and are
       filled by ref_Warp. */
    float mx[300], my[300], rx[300], ry[300];
    int32_t r = -99;
    CHECK(kivrel_Matrix_FillDefualtTransform(mx, 300, my, 300, 20, 15, &r) == KIVREL_OK, "fill");
    CHECK(kivrel_Matrix_AddSwirlTransform(mx, 300, my, 300, 20, 15, 24, 18, 40.0f, 0, 0, 1.4142135f,
                                          0, 1, &r) == KIVREL_OK,
          "swirl");
    CHECK(kivrel_Matrix_RenderToOutputBMP(src, des, mx, 300, my, 300, 20, 15, 1, &r) == KIVREL_OK,
          "render");
    /* Both maps are compared byte for byte as well as the rendered image, so a difference in the
       fill or the swirl shows even if the render hides it. */
    CHECK(r == ref_Warp(rs, rd, rx, ry, 40.0f) && same(des, rd) &&
              memcmp(mx, rx, sizeof mx) == 0 && memcmp(my, ry, sizeof my) == 0,
          "map and rendered swirl as in C++");
    CHECK(kivrel_findmax(3, 7, &r) == KIVREL_OK && r == ref_findmax(3, 7), "findmax");
    /* 2147483647 + 1 goes past the int32_t range; the C result must equal whatever the C++ sum
       gives for the same arguments. */
    CHECK(kivrel_ClassTarrowFunctions1_sum(2147483647, 1, &r) == KIVREL_OK &&
              r == ref_TarrowSum(2147483647, 1),
          "ClassTarrowFunctions1::sum wraps as in C++");
    release(&rs);
    release(&rd);
    kivrel_bitmap_destroy(src);
    kivrel_bitmap_destroy(des);
}

/* The families the tests above compare with C++; a family added to the table
   without a comparison fails test_table_functions. */
static const char* const compared_families[] = {
    "Whole image", "Compositing", "Blits and arithmetic", "Colour", "Selection",
    "Masks",       "Filters",     "Noise",                "Warps"};

/* ---- statuses: refused calls change nothing ---- */

static void test_refusals(void) {
    kivrel_bitmap* a = random_image(12, 7, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* b = random_image(12, 7, KIVREL_FORMAT_24BPP_RGB);
    ref_image ra = copy_of(a), rb = copy_of(b);
    uint8_t lut[256];
    uint8_t planes[3 * 4 * 4];
    float kernel[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    float mx[84], my[84];
    int32_t r = -99, i;
    for (i = 0; i < 256; ++i) lut[i] = (uint8_t)(255 - i);
    memset(planes, 7, sizeof planes);

    /* On an error the message must name both the function and the parameter. */
    CHECK(kivrel_NegativeBitmap(NULL, &r) == KIVREL_ERROR_ARGUMENT, "a NULL image");
    CHECK(strstr(kivrel_last_error(), "kivrel_NegativeBitmap") != NULL &&
              strstr(kivrel_last_error(), "bmp") != NULL,
          "the message names the function and the parameter");
    CHECK(kivrel_AddBitmaps(a, NULL, &r) == KIVREL_ERROR_ARGUMENT && same(a, ra),
          "a NULL second image changes nothing");

    r = -99;
    /* The green table is one entry short of the 256 the call reads; r keeps -99, showing no result
       is written on an error. */
    CHECK(kivrel_ApplayRgb3Lut_2(a, lut, 256, lut, 255, lut, 256, &r) == KIVREL_ERROR_ARGUMENT,
          "a table of 255 entries");
    CHECK(same(a, ra) && r == -99, "nothing changed, no result written");
    CHECK(strstr(kivrel_last_error(), "pGlut") != NULL &&
              strstr(kivrel_last_error(), "256") != NULL,
          "the message names the table and the count read");
    /* NULL tables with zero lengths pass the size check and leave the image as it was. */
    CHECK(kivrel_ApplayRgb3Lut_2(a, NULL, 0, NULL, 0, NULL, 0, &r) == KIVREL_OK && same(a, ra),
          "NULL tables keep their C++ meaning: nothing changes");

    /* b is the destination, so it is the image that must stay unchanged. */
    CHECK(kivrel_AppalyFilter(a, b, 3, 3, kernel, 8, 1.0f, 0.0f, &r) == KIVREL_ERROR_ARGUMENT &&
              same(b, rb),
          "a 3x3 kernel of 8 entries");
    CHECK(kivrel_AppalyFilter(a, b, 3, 3, kernel, 9, 1.0f, 0.0f, &r) == KIVREL_OK,
          "a 3x3 kernel of 9 entries");
    CHECK(kivrel_AppalyFilter(a, b, -3, -3, kernel, 0, 1.0f, 0.0f, &r) == KIVREL_OK,
          "negative window sizes read no kernel");
    /* The accepted calls above may have written b, so its copy is taken again for the checks
       below. */
    release(&rb);
    rb = copy_of(b);

    CHECK(kivrel_WriteArrayToThumbnail(a, planes, sizeof planes - 1, 4, 4, &r) ==
                  KIVREL_ERROR_ARGUMENT && same(a, ra),
          "thumbnail planes one byte short");
    /* A 40000x40000 thumbnail needs about 4.8e9 bytes of planes, against 0 given. */
    CHECK(kivrel_WriteArrayToThumbnail(a, planes, 0, 40000, 40000, &r) == KIVREL_ERROR_ARGUMENT &&
              same(a, ra),
          "thumbnail size far beyond the buffer");

    /* 84 = 12 * 7 elements per map; filling with 1.0 shows below whether anything was written. */
    for (i = 0; i < 84; ++i) mx[i] = my[i] = 1.0f;
    /* my holds 83 of the 84 needed; mx[0] still 1.0 shows that mx, though long enough, was not
       written either. */
    CHECK(kivrel_Matrix_FillDefualtTransform(mx, 84, my, 83, 12, 7, &r) == KIVREL_ERROR_ARGUMENT &&
              my[82] == 1.0f && mx[0] == 1.0f,
          "a map one element short is not written");
    /* 2147483647 * 2147483647 elements do not fit in 32 bits. */
    CHECK(kivrel_Matrix_FillDefualtTransform(mx, 84, my, 84, 2147483647, 2147483647, &r) ==
              KIVREL_ERROR_ARGUMENT,
          "a map size whose element count overflows 32 bits");
    /* my holds 10 elements where the 12x7 render reads 84. */
    CHECK(kivrel_Matrix_RenderToOutputBMP(a, b, mx, 84, my, 10, 12, 7, 0, &r) ==
                  KIVREL_ERROR_ARGUMENT && same(b, rb),
          "rendering through a short map");

    /* AddBitmaps may not take one image in both roles; the refusal must also release the lock, as
       the next call shows. */
    CHECK(kivrel_AddBitmaps(a, a, &r) == KIVREL_ERROR_LOCKED && same(a, ra),
          "one image in two roles that may not share it");
    CHECK(strlen(kivrel_last_error()) > 0, "the lock refusal is explained");
    CHECK(kivrel_AddBitmaps(a, b, &r) == KIVREL_OK, "both images released after the refusal");

    release(&ra);
    release(&rb);
    kivrel_bitmap_destroy(a);
    kivrel_bitmap_destroy(b);
}

/* ---- progress callbacks: cancelling, images in use ---- */

typedef struct progress_log {
    int calls;
    int cancel_at;   /* return -1 on this call (1-based), 0: never */
    /* The image the callback tries to negate while the outer call holds it. */
    kivrel_bitmap* same_image;
    /* A free image; a call on it from inside the callback must succeed. */
    kivrel_bitmap* other_image;
    kivrel_status same_status, other_status;
    /* When set, the callback also tries same_image from a second thread. */
    int threaded;
    kivrel_status thread_status;
    /* The message is copied on the worker thread itself, so the check reads what that thread saw. */
    char thread_error[200];
} progress_log;

static void* negate_on_thread(void* arg) {
    progress_log* log = (progress_log*)arg;
    int32_t r;
    log->thread_status = kivrel_NegativeBitmap(log->same_image, &r);
    /* The last byte is never written, so the zero left by the memset in test_progress ends the
       string. */
    strncpy(log->thread_error, kivrel_last_error(), sizeof log->thread_error - 1);
    return NULL;
}

static int32_t on_progress(void* user, int32_t percent) {
    progress_log* log = (progress_log*)user;
    int32_t r;
    (void)percent;
    ++log->calls;
    /* Only the first report tries the nested calls, while the outer operation still holds
       same_image. */
    if (log->calls == 1 && log->same_image != NULL) {
        log->same_status = kivrel_NegativeBitmap(log->same_image, &r);
        log->other_status = kivrel_NegativeBitmap(log->other_image, &r);
        if (log->threaded) {
            pthread_t t;
            /* Creating and joining inside the callback makes the second thread's attempt happen
               while the image is still in use. */
            pthread_create(&t, NULL, negate_on_thread, log);
            pthread_join(t, NULL);
        }
    }
    /* calls starts at 1, so a cancel_at of 0 never matches and the operation runs to the end. */
    return log->calls == log->cancel_at ? -1 : 0;
}

static void test_progress(void) {
    /* 20 rows give the 20 reports checked below. */
    kivrel_bitmap* a = random_image(10, 20, KIVREL_FORMAT_24BPP_RGB);
    kivrel_bitmap* other = random_image(5, 5, KIVREL_FORMAT_24BPP_RGB);
    ref_image ra = copy_of(a);
    uint8_t lut[256];
    progress_log log;
    int32_t r = -99, i;
    size_t row;
    for (i = 0; i < 256; ++i) lut[i] = (uint8_t)(255 - i);

    /* Zeroing leaves cancel_at at 0 and same_image NULL, so the callback only counts. */
    memset(&log, 0, sizeof log);
    CHECK(kivrel_ApplayRgb3Lut(a, lut, 256, lut, 256, lut, 256, on_progress, &log, &r) == KIVREL_OK,
          "a callback that goes on");
    CHECK(log.calls == 20, "one report per row");
    release(&ra);
    /* ra now holds the image after the full LUT, the start for the cancelled call. */
    ra = copy_of(a);

    memset(&log, 0, sizeof log);
    log.cancel_at = 3;
    r = -99;
    CHECK(kivrel_ApplayRgb3Lut(a, lut, 256, lut, 256, lut, 256, on_progress, &log, &r) ==
              KIVREL_ERROR_CANCELLED,
          "a negative return cancels");
    /* Cancelling on the third report leaves r at -99. */
    CHECK(log.calls == 3 && r == -99, "no report after the cancelling one, no result");
    CHECK(strstr(kivrel_last_error(), "cancel") != NULL, "the cancel is explained");
    row = (size_t)kivrel_bitmap_stride(a);
    /* The LUT maps i to 255 - i, which never equals i, so the three processed rows must differ;
       the other 17 rows must match ra exactly. */
    CHECK(memcmp(kivrel_bitmap_pixels(a), ra.pixels, 3 * row) != 0 &&
              memcmp((uint8_t*)kivrel_bitmap_pixels(a) + 3 * row, ra.pixels + 3 * row, 17 * row) ==
                  0,
          "the rows before the cancel are done, the rest untouched (one thread)");
    CHECK(kivrel_NegativeBitmap(a, &r) == KIVREL_OK, "the image is released after a cancel");

    memset(&log, 0, sizeof log);
    log.cancel_at = 1;
    CHECK(kivrel_ApplayRgb3Lut_WithOldCallback(a, lut, 256, lut, 256, lut, 256, on_progress,
                                               &log, &r) == KIVREL_ERROR_CANCELLED &&
              log.calls == 1,
          "the old callback form cancels too, with its user pointer");
    /* log was not reset: the one call made by the old form plus 20 rows gives 21, and a leftover
       callback would have added more. */
    CHECK(kivrel_ApplayHSL(a, 10, 10, 10, on_progress, &log, &r) == KIVREL_OK && log.calls == 21,
          "no old callback left behind, a new one runs");

    memset(&log, 0, sizeof log);
    log.same_image = a;
    log.other_image = other;
    log.threaded = 1;
    /* With the marker in place, a thread that never copied its message fails the "in use" check. */
    strcpy(log.thread_error, "unset");
    CHECK(kivrel_ApplayHSLabs(a, 10, 10, 10, on_progress, &log, &r) == KIVREL_OK, "ApplayHSLabs");
    CHECK(log.same_status == KIVREL_ERROR_LOCKED, "an image in use is refused (same thread)");
    CHECK(log.other_status == KIVREL_OK, "another image is not");
    CHECK(log.thread_status == KIVREL_ERROR_LOCKED, "an image in use is refused (other thread)");
    CHECK(strstr(log.thread_error, "in use") != NULL, "the other thread has its own message");
    CHECK(kivrel_NegativeBitmap(a, &r) == KIVREL_OK, "released after the call");

    release(&ra);
    kivrel_bitmap_destroy(a);
    kivrel_bitmap_destroy(other);
}

/* ---- threads: calls on one image from several threads ---- */

typedef struct worker {
    kivrel_bitmap* own;
    kivrel_bitmap* shared;
    /* Each worker counts its own results, so the threads write no shared counters. */
    int ok_own, ok_shared, locked_shared, other;
} worker;

static void* work(void* arg) {
    worker* w = (worker*)arg;
    int32_t r;
    int i;
    for (i = 0; i < 200; ++i) {
        /* Each worker's own image is used by that thread alone, so every one of its 200 calls must
           succeed. */
        kivrel_status s = kivrel_NegativeBitmap(w->own, &r);
        w->ok_own += s == KIVREL_OK;
        s = kivrel_NegativeBitmap(w->shared, &r);
        if (s == KIVREL_OK)
            ++w->ok_shared;
        else if (s == KIVREL_ERROR_LOCKED)
            ++w->locked_shared;
        else
            ++w->other;
    }
    return NULL;
}

static void test_threads(void) {
    enum { kThreads = 4 };
    worker workers[kThreads];
    pthread_t threads[kThreads];
    kivrel_bitmap* shared = random_image(64, 48, KIVREL_FORMAT_24BPP_RGB);
    ref_image before = copy_of(shared);
    int i, ok = 0, other = 0;
    for (i = 0; i < kThreads; ++i) {
        memset(&workers[i], 0, sizeof workers[i]);
        /* Each worker gets its own 32x16 image, destroyed after the join. */
        workers[i].own = random_image(32, 16, KIVREL_FORMAT_24BPP_RGB);
        workers[i].shared = shared;
        pthread_create(&threads[i], NULL, work, &workers[i]);
    }
    for (i = 0; i < kThreads; ++i) {
        pthread_join(threads[i], NULL);
        CHECK(workers[i].ok_own == 200, "a thread's own image is never refused");
        ok += workers[i].ok_shared;
        other += workers[i].other;
        kivrel_bitmap_destroy(workers[i].own);
    }
    CHECK(other == 0, "a shared image is run or refused as locked, nothing else");
    CHECK(ok > 0, "the shared image was run at least once");
    /* Each call that ran negated the whole image once: an even number of
       them gives the picture back. */
    if (ok % 2 == 1) CHECK(kivrel_NegativeBitmap(shared, NULL) == KIVREL_OK, "one more negation");
    /* Any two negations overlapping on the shared image would most likely leave bytes that an even
       count cannot restore. */
    CHECK(same(shared, before), "no two calls ran on the shared image at once");
    release(&before);
    kivrel_bitmap_destroy(shared);
}

/* ---- the interface holds every operation of the table ---- */

typedef void (*any_function)(void);
typedef struct table_entry {
    const char* name;
    const char* family;
    any_function function;
} table_entry;

/* Each KIVREL_TABLE_FUNCTION line of the included file becomes one initializer; naming fn requires
   every listed function to be declared in kivrel_c.h, and the program to link, for this file to
   build. */
#define KIVREL_TABLE_FUNCTION(fn, family) {#fn, family, (any_function)fn},
static const table_entry table_functions[] = {
#include "table_functions.inc"
};
#undef KIVREL_TABLE_FUNCTION

static void test_table_functions(void) {
    size_t n = sizeof table_functions / sizeof table_functions[0], i, k;
    size_t families = sizeof compared_families / sizeof compared_families[0];
    /* The table must hold at least 130 entries. */
    CHECK(n >= 130, "the table's operations are all in the interface");
    for (i = 0; i < n; ++i) {
        int compared = 0;
        CHECK(table_functions[i].function != NULL, table_functions[i].name);
        for (k = 0; k < families; ++k)
            compared = compared || strcmp(compared_families[k], table_functions[i].family) == 0;
        CHECK(compared, "a family of the table has no comparison with C++ here");
    }
}

static void run_families(void) {
    test_whole_image();
    test_compositing();
    test_blits();
    test_colour();
    test_selection();
    test_masks();
    test_filters();
    test_noise();
    test_warps();
}

int main(void) {
    test_bitmaps();
    run_families();
    /* The second pass runs every family with four threads, and the bytes must still match the C++
       calls. */
    kivrel_set_thread_count(4);
    run_families();
    kivrel_set_thread_count(1);
    test_refusals();
    test_progress();
    test_threads();
    /* The threading test is repeated with three worker threads inside the library. */
    kivrel_set_thread_count(3);
    test_threads();
    kivrel_set_thread_count(1);
    test_table_functions();
    /* Any failed CHECK gives exit status 1, after the count is printed. */
    if (failures) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    printf("C interface: all checks passed\n");
    return 0;
}
