/* The cost of one C interface call on a 1 x 1 picture, from C: the best of several
 * runs of a tight loop, in nanoseconds per call. */
#define _POSIX_C_SOURCE 199309L
#include <kivrel/kivrel_c.h>

#include <stdio.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

int main(void) {
    kivrel_bitmap* bmp = kivrel_bitmap_create(1, 1, KIVREL_FORMAT_24BPP_RGB);
    const long calls = 2000000;
    double best = 1e30;
    int32_t sink = 0;
    for (int run = 0; run < 9; ++run) {
        const double start = now();
        for (long i = 0; i < calls; ++i) {
            int32_t result;
            kivrel_NegativeBitmap(bmp, &result);
            sink += result;
        }
        const double ns = (now() - start) * 1e9 / (double)calls;
        if (ns < best) best = ns;
    }
    printf("kivrel_NegativeBitmap on 1 x 1 from C: %.1f ns per call (best of 9 runs)%s\n", best,
           sink == 12345 ? " " : "");
    kivrel_bitmap_destroy(bmp);
    return 0;
}
