/* The rows of bench/wasm/bench.mjs on the native library, through the same
 * C interface calls: prints "name best_ms" per row. Run it capped as the
 * comparison wants (KIVREL_SIMD=sse4 KIVREL_THREADS=1).
 *   native WIDTH HEIGHT REPEATS */
#define _POSIX_C_SOURCE 199309L
#include <kivrel/kivrel_c.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Milliseconds from the monotonic clock, so changes to the wall clock do not disturb the timings. */
static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* Noise bytes (seed > 0) or the gradient picture (seed 0), as in bench.mjs. */
static void Fill(kivrel_bitmap* b, uint32_t seed) {
    /* Writes the whole stride of each row, padding bytes included. */
    uint8_t* p = (uint8_t*)kivrel_bitmap_pixels(b);
    const int32_t w = kivrel_bitmap_width(b), h = kivrel_bitmap_height(b), s = kivrel_bitmap_stride(b);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t i = 0; i < s; ++i) {
            uint8_t v;
            /* A xorshift32 step. seed is a copy, so every call with 12345 writes the same bytes,
               and a nonzero seed never becomes zero. */
            if (seed) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                v = (uint8_t)(seed >> 24);
            } else {
                /* Byte i belongs to pixel column i / 3, and bytes past the last pixel get 0.
                   Channel 0 ramps down the rows, channel 1 across the columns, and channel 2 stays
                   128. With h = 3000, row 1500 gives 127. */
                const int32_t x = i / 3;
                v = (uint8_t)(x >= w ? 0 : (i % 3 == 0 ? y * 255 / h : i % 3 == 1 ? x * 255 / w : 128));
            }
            p[(size_t)y * (size_t)s + (size_t)i] = v;
        }
}

int main(int argc, char** argv) {
    /* The defaults are 4000 by 3000 and five repeats; atoi gives 0 for text that is not a number. */
    const int32_t w = argc > 1 ? atoi(argv[1]) : 4000, h = argc > 2 ? atoi(argv[2]) : 3000;
    const int reps = argc > 3 ? atoi(argv[3]) : 5;
    const kivrel_format f = KIVREL_FORMAT_24BPP_RGB;
    kivrel_bitmap* src = kivrel_bitmap_create(w, h, f);
    kivrel_bitmap* work = kivrel_bitmap_create(w, h, f);
    kivrel_bitmap* des = kivrel_bitmap_create(w, h, f);
    /* Each map holds one float per pixel, and n is passed beside each map as its length. */
    const size_t n = (size_t)w * (size_t)h;
    float* mx = malloc(n * sizeof(float));
    float* my = malloc(n * sizeof(float));
    int32_t r;
    const char* names[] = {"hsl", "median5x5", "boxblur9", "wand", "bilinear"};
    for (int row = 0; row < 5; ++row) {
        double best = 1e30;
        for (int k = 0; k < reps; ++k) {
            /* Refilled on every repeat, outside the timing. The wand row gets the gradient and the
               others get noise. work is a copy, so rows 0 and 2, which change their picture in
               place, never alter src. */
            Fill(src, row == 3 ? 0 : 12345);
            memcpy(kivrel_bitmap_pixels(work), kivrel_bitmap_pixels(src), (size_t)kivrel_bitmap_stride(src) * (size_t)h);
            memset(kivrel_bitmap_pixels(des), 0, (size_t)kivrel_bitmap_stride(des) * (size_t)h);
            /* The swirl map is rebuilt from the identity before timing, so only the rendering is
               measured. */
            if (row == 4) {
                kivrel_Matrix_FillDefualtTransform(mx, n, my, n, w, h, &r);
                kivrel_Matrix_AddSwirlTransform(mx, n, my, n, w, h, w, h, 40.0f, 0, 0, 1.0f, 0, 1, &r);
            }
            const double t = Now();
            kivrel_status st = KIVREL_OK;
            switch (row) {
            case 0: st = kivrel_ApplayHSL(work, 30, -20, 10, NULL, NULL, &r); break;
            case 1: st = kivrel_AppalyMedianFilter(src, des, 5, 5, &r); break;
            case 2: st = kivrel_FastRegularBlurImage(work, 0, 0, w, h, 9, &r); break;
            case 3:
                st = kivrel_MagicWandSelectBrightness(des, src, (int16_t)(w / 2), (int16_t)(h / 2), 120, 25, 0, 0,
                                                      0, -1, -1, -1, 0, -1, 0, 0, &r);
                break;
            case 4: st = kivrel_Matrix_RenderToOutputBMP(src, des, mx, n, my, n, w, h, 1, &r); break;
            }
            const double ms = Now() - t;
            /* The first failing call ends the program with the library's last error message. */
            if (st != KIVREL_OK) {
                fprintf(stderr, "%s: %s\n", names[row], kivrel_last_error());
                return 1;
            }
            /* Reports the best of the repeats, not the mean. */
            if (ms < best) best = ms;
        }
        printf("%s %.3f\n", names[row], best);
        fflush(stdout);
    }
    /* Prints which SIMD target and thread count ran, so the caps set in the environment can be
       checked. */
    printf("target %s\nthreads %d\n", kivrel_simd_target(), (int)kivrel_get_thread_count());
    return 0;
}
