/* written by wasm/generate.py from api/operations.json: do not edit.
 *
 * Runs calls through the native library's C interface and prints, per call,
 * its status, result, out values and the hash of every image and map it was
 * given, in the form the node test (wasm/tests/same_bytes.test.mjs) prints
 * for the same calls through the JavaScript API. One command per line on
 * standard input:
 *   image ID WIDTH HEIGHT FORMAT SEED    an image: SEED > 0 noise from a
 *                                        xorshift generator, 0 the test
 *                                        picture, -1 - V every byte V
 *   buffer ID u8|f32 COUNT VALUE...      a buffer of the values given
 *   copy ID FROM                         image ID a copy of image FROM
 *   hash ID                              prints the hash of image ID
 *   seed N                               kivrel_seed_random(N)
 *   call kivrel_NAME ARG...              images and buffers by ID, "null"
 */
#include <kivrel/kivrel_c.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_ITEMS 64
static kivrel_bitmap* images[MAX_ITEMS];
static void* buffers[MAX_ITEMS];
static size_t buffer_counts[MAX_ITEMS];
static char* cursor;

static const char* Next(void) {
    while (*cursor == ' ') ++cursor;
    const char* start = cursor;
    while (*cursor && *cursor != ' ' && *cursor != '\n') ++cursor;
    if (*cursor) *cursor++ = '\0';
    return start;
}

/* The test pattern: a 32-bit xorshift per byte, the same in wasm/tests. */
static uint32_t Step(uint32_t* s) {
    *s ^= *s << 13;
    *s ^= *s >> 17;
    *s ^= *s << 5;
    return *s;
}

/* The test picture: a green gradient across, a blue one down, a red disc
 * on a red ripple, alpha 255 (the same in wasm/tests/cases.mjs). */
static uint8_t Picture(int32_t w, int32_t h, int32_t x, int32_t y, int32_t channel) {
    const int32_t dx = 2 * x - w, dy = 2 * y - h, r = (w < h ? w : h) * 2 / 3;
    if (x >= w) return 0; /* row padding */
    switch (channel) {
    case 0: return (uint8_t)(y * 255 / (h > 1 ? h - 1 : 1));
    case 1: return (uint8_t)(x * 255 / (w > 1 ? w - 1 : 1));
    case 2: return (uint8_t)(dx * dx + dy * dy < r * r ? 220 : (x * 7 + y * 3) & 63);
    default: return 255;
    }
}

static kivrel_bitmap* Image(const char* id) {
    return strcmp(id, "null") == 0 ? NULL : images[atoi(id)];
}

static void* Buffer(const char* id, size_t* count) {
    if (strcmp(id, "null") == 0) return NULL;
    *count = buffer_counts[atoi(id)];
    return buffers[atoi(id)];
}

static uint32_t Fnv(uint32_t h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

static void PrintI(const char* name, int32_t v) { printf(" %s %d", name, (int)v); }
static void PrintF(const char* name, float v) {
    uint32_t bits;
    memcpy(&bits, &v, 4);
    printf(" %s f%08x", name, (unsigned)bits);
}
static void PrintBuffer(const char* name, const void* p, size_t n) {
    printf(" %s %08x", name, (unsigned)(p ? Fnv(2166136261u, (const uint8_t*)p, n) : 0));
}
static void PrintImage(const char* name, kivrel_bitmap* b) {
    const int32_t w = kivrel_bitmap_width(b), h = kivrel_bitmap_height(b);
    const int32_t bytes = w * (kivrel_bitmap_format(b) >> 8 & 0xFF) / 8;
    const uint8_t* p = (const uint8_t*)kivrel_bitmap_pixels(b);
    uint32_t hash = 2166136261u;
    for (int32_t y = 0; y < h; ++y) hash = Fnv(hash, p + (size_t)y * kivrel_bitmap_stride(b), (size_t)bytes);
    printf(" %s %08x", name, (unsigned)hash);
}

static int Call(const char* name);

int main(void) {
    static char line[1 << 22];
    while (fgets(line, sizeof line, stdin)) {
        cursor = line;
        const char* what = Next();
        if (strcmp(what, "image") == 0) {
            const int id = atoi(Next());
            const int32_t w = atoi(Next()), h = atoi(Next());
            const kivrel_format f = (kivrel_format)strtol(Next(), NULL, 0);
            const long seed = strtol(Next(), NULL, 0);
            kivrel_bitmap_destroy(images[id]);
            images[id] = kivrel_bitmap_create(w, h, f);
            uint8_t* p = (uint8_t*)kivrel_bitmap_pixels(images[id]);
            const int32_t stride = kivrel_bitmap_stride(images[id]);
            const int32_t bytes = (f >> 8 & 0xFF) / 8;
            uint32_t s = (uint32_t)seed;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t i = 0; i < stride; ++i) {
                    uint8_t* q = p + (size_t)y * (size_t)stride + (size_t)i;
                    if (seed > 0) {
                        *q = (uint8_t)(Step(&s) >> 24);
                    } else if (seed < 0) {
                        *q = (uint8_t)(-1 - seed);
                    } else {
                        *q = Picture(w, h, i / bytes, y, i % bytes);
                    }
                }
        } else if (strcmp(what, "buffer") == 0) {
            const int id = atoi(Next());
            const int is_float = strcmp(Next(), "f32") == 0;
            const size_t n = (size_t)atol(Next());
            free(buffers[id]);
            buffers[id] = malloc(n * 4 + 1);
            buffer_counts[id] = n;
            for (size_t i = 0; i < n; ++i) {
                if (is_float)
                    ((float*)buffers[id])[i] = strtof(Next(), NULL);
                else
                    ((uint8_t*)buffers[id])[i] = (uint8_t)atoi(Next());
            }
        } else if (strcmp(what, "copy") == 0) {
            const int id = atoi(Next());
            kivrel_bitmap* from = images[atoi(Next())];
            const int32_t h = kivrel_bitmap_height(from);
            kivrel_bitmap_destroy(images[id]);
            images[id] = kivrel_bitmap_create(kivrel_bitmap_width(from), h, kivrel_bitmap_format(from));
            memcpy(kivrel_bitmap_pixels(images[id]), kivrel_bitmap_pixels(from),
                   (size_t)kivrel_bitmap_stride(from) * (size_t)h);
        } else if (strcmp(what, "hash") == 0) {
            const char* id = Next();
            PrintImage(id, images[atoi(id)]);
            printf("\n");
        } else if (strcmp(what, "seed") == 0) {
            kivrel_seed_random((uint32_t)strtoul(Next(), NULL, 0));
        } else if (strcmp(what, "call") == 0) {
            const char* name = Next();
            if (!Call(name)) {
                fprintf(stderr, "unknown operation %s\n", name);
                return 2;
            }
        }
        fflush(stdout);
    }
    return 0;
}

static int Call(const char* name) {
    if (strcmp(name, "kivrel_NegativeBitmap") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeBitmap(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_NegativeBitmap_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeBitmap_2(bmp, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_NegativeBitmapSlow") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeBitmapSlow(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_NegativeBitmap_Area") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t x = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t y = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeBitmap_Area(bmp, x, y, wi, he, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_NegativeBitmapSlow_Area") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t x = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t y = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeBitmapSlow_Area(bmp, x, y, wi, he, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GrayScale") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GrayScale(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GrayScaleInverted") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GrayScaleInverted(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_RGBtoBGR") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_RGBtoBGR(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetRGBChannel") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetRGBChannel(bmp, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ClearBitmap") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ClearBitmap(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_CopyBlueCHtoGreenAndRedCH") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_CopyBlueCHtoGreenAndRedCH(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyBrightness") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t Level = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyBrightness(bmp, Level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_WriteArrayToThumbnail") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        size_t PrjThumbArr_count = 0; uint8_t* PrjThumbArr = (uint8_t*)Buffer(Next(), &PrjThumbArr_count);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_WriteArrayToThumbnail(bmp, PrjThumbArr, PrjThumbArr_count, wi, he, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_TestGDIPlus1") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_TestGDIPlus1(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_sum") == 0) {
        const int32_t a = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t b = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_sum(a, b, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ClassTarrowFunctions1_sum") == 0) {
        const int32_t a = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t b = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ClassTarrowFunctions1_sum(a, b, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SoftAdd") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SoftAdd(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ChangeBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ChangeBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_NegativeBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ExceptionalBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ExceptionalBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Combo1BlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Combo1BlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Combo2BlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Combo2BlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_DivideBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_DivideBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ScreenBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ScreenBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_OverlayBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_OverlayBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_DodgeBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_DodgeBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BurnBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BurnBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_HardLightBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_HardLightBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SoftLightBlendMode") == 0) {
        const uint8_t clr1 = (uint8_t)strtoll(Next(), NULL, 0);
        const uint8_t clr2 = (uint8_t)strtoll(Next(), NULL, 0);
        uint8_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SoftLightBlendMode(clr1, clr2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_KivAlphaMaskBlt24_WithZoom") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpSpr = Image(Next());
        kivrel_bitmap* bmpMsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t mx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t my = (int16_t)strtoll(Next(), NULL, 0);
        const int32_t bmode = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t abszoom = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t viewmsk = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_KivAlphaMaskBlt24_WithZoom(bmpDes, bmpSrc, bmpSpr, bmpMsk, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpSpr", bmpSpr);
        PrintImage("bmpMsk", bmpMsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_KivAlphaMaskBlt24_WithZoom_2") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpSpr = Image(Next());
        kivrel_bitmap* bmpMsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t mx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t my = (int16_t)strtoll(Next(), NULL, 0);
        const int32_t bmode = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t abszoom = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t viewmsk = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t opacity = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t highlight_mode = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_KivAlphaMaskBlt24_WithZoom_2(bmpDes, bmpSrc, bmpSpr, bmpMsk, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, opacity, highlight_mode, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpSpr", bmpSpr);
        PrintImage("bmpMsk", bmpMsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_KivAlphaMaskBlt24") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpSpr = Image(Next());
        kivrel_bitmap* bmpMsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t mx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t my = (int16_t)strtoll(Next(), NULL, 0);
        const int32_t bmode = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t abszoom = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t viewmsk = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_KivAlphaMaskBlt24(bmpDes, bmpSrc, bmpSpr, bmpMsk, x, y, wid, hgt, sx, sy, mx, my, bmode, abszoom, viewmsk, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpSpr", bmpSpr);
        PrintImage("bmpMsk", bmpMsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltHighValueFast") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltHighValueFast(bmpDes, bmpSrc, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltLowValueFast") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltLowValueFast(bmpDes, bmpSrc, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltHighValue") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltHighValue(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltLowValue") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltLowValue(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltHighValueForChannel") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t Channel = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltHighValueForChannel(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, Channel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltLowValueForChannel") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t Channel = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltLowValueForChannel(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, Channel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltMultValueForChannel") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t Channel = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltMultValueForChannel(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, Channel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BitBltBrushLockTarnausFlase") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t wid = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t hgt = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t sy = (int16_t)strtoll(Next(), NULL, 0);
        kivrel_bitmap* bmpDesPic = Image(Next());
        kivrel_bitmap* bmpBrsFil = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BitBltBrushLockTarnausFlase(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, bmpDesPic, bmpBrsFil, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDesPic", bmpDesPic);
        PrintImage("bmpBrsFil", bmpBrsFil);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AddBitmaps") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_bitmap* bmp2 = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AddBitmaps(bmp, bmp2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("bmp2", bmp2);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SubBitmaps") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_bitmap* bmp2 = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SubBitmaps(bmp, bmp2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("bmp2", bmp2);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SubBitmapsWithTH") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_bitmap* bmp2 = Image(Next());
        const int32_t TH = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SubBitmapsWithTH(bmp, bmp2, TH, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("bmp2", bmp2);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SetTransparentAreasToBlack_ForTemplates") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_bitmap* msk = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SetTransparentAreasToBlack_ForTemplates(bmp, msk, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("msk", msk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetHSL") == 0) {
        const int32_t R = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t G = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t B = (int32_t)strtoll(Next(), NULL, 0);
        float H = 0;
        float S = 0;
        float L = 0;
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetHSL(R, G, B, &H, &S, &L, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintF("H", H);
        PrintF("S", S);
        PrintF("L", L);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetHSL255") == 0) {
        const int32_t R = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t G = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t B = (int32_t)strtoll(Next(), NULL, 0);
        float H = 0;
        float S = 0;
        float L = 0;
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetHSL255(R, G, B, &H, &S, &L, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintF("H", H);
        PrintF("S", S);
        PrintF("L", L);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetRGBfromHSL") == 0) {
        const float H = (float)atof(Next());
        const float S = (float)atof(Next());
        const float L = (float)atof(Next());
        int32_t r1 = 0;
        int32_t g1 = 0;
        int32_t b1 = 0;
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetRGBfromHSL(H, S, L, &r1, &g1, &b1, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintI("r1", r1);
        PrintI("g1", g1);
        PrintI("b1", b1);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetRGBfromHSL255") == 0) {
        const float H = (float)atof(Next());
        const float S = (float)atof(Next());
        const float L = (float)atof(Next());
        int32_t r1 = 0;
        int32_t g1 = 0;
        int32_t b1 = 0;
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetRGBfromHSL255(H, S, L, &r1, &g1, &b1, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintI("r1", r1);
        PrintI("g1", g1);
        PrintI("b1", b1);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_HuetoRGB") == 0) {
        const int32_t mag1 = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t mag2 = (int32_t)strtoll(Next(), NULL, 0);
        const float Hue = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_HuetoRGB(mag1, mag2, Hue, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetHSLMap") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetHSLMap(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayHSL") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const int32_t phue = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t psat = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t plum = (int32_t)strtoll(Next(), NULL, 0);
        (void)Next();
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayHSL(bmpSrc, phue, psat, plum, NULL, NULL, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayHSL_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t phue = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t psat = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t plum = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayHSL_2(bmp, phue, psat, plum, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayHSLabs") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const int32_t phue = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t psat = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t plum = (int32_t)strtoll(Next(), NULL, 0);
        (void)Next();
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayHSLabs(bmpSrc, phue, psat, plum, NULL, NULL, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayHSLabs_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t phue = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t psat = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t plum = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayHSLabs_2(bmp, phue, psat, plum, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayHSL_Prev") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const int32_t phue = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t psat = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t plum = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t abs_zoom = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayHSL_Prev(bmpSrc, phue, psat, plum, abs_zoom, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_PixelizeBitmapForPreview") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t win_size = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_PixelizeBitmapForPreview(bmp, win_size, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayRgb3Lut") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        size_t pRlut_count = 0; uint8_t* pRlut = (uint8_t*)Buffer(Next(), &pRlut_count);
        size_t pGlut_count = 0; uint8_t* pGlut = (uint8_t*)Buffer(Next(), &pGlut_count);
        size_t pBlut_count = 0; uint8_t* pBlut = (uint8_t*)Buffer(Next(), &pBlut_count);
        (void)Next();
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayRgb3Lut(bmp, pRlut, pRlut_count, pGlut, pGlut_count, pBlut, pBlut_count, NULL, NULL, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayRgb3Lut_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        size_t pRlut_count = 0; uint8_t* pRlut = (uint8_t*)Buffer(Next(), &pRlut_count);
        size_t pGlut_count = 0; uint8_t* pGlut = (uint8_t*)Buffer(Next(), &pGlut_count);
        size_t pBlut_count = 0; uint8_t* pBlut = (uint8_t*)Buffer(Next(), &pBlut_count);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayRgb3Lut_2(bmp, pRlut, pRlut_count, pGlut, pGlut_count, pBlut, pBlut_count, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayRgb3Lut_WithOldCallback") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        size_t pRlut_count = 0; uint8_t* pRlut = (uint8_t*)Buffer(Next(), &pRlut_count);
        size_t pGlut_count = 0; uint8_t* pGlut = (uint8_t*)Buffer(Next(), &pGlut_count);
        size_t pBlut_count = 0; uint8_t* pBlut = (uint8_t*)Buffer(Next(), &pBlut_count);
        (void)Next();
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayRgb3Lut_WithOldCallback(bmp, pRlut, pRlut_count, pGlut, pGlut_count, pBlut, pBlut_count, NULL, NULL, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayCurvesLut") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_bitmap* msk = Image(Next());
        size_t outLUT_count = 0; uint8_t* outLUT = (uint8_t*)Buffer(Next(), &outLUT_count);
        const int32_t InputChannel = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t OutputChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayCurvesLut(bmp, msk, outLUT, outLUT_count, InputChannel, OutputChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("msk", msk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SpecificColorReplace") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t srcR = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t srcG = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t srcB = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t desR = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t desG = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t desB = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SpecificColorReplace(bmp, srcR, srcG, srcB, desR, desG, desB, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ColorAnuReplace") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const int32_t phue = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t psat = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t plum = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t pstarthueval = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t ptol = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t pedge = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t pr = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t pg = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t pb = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t hsltype = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ColorAnuReplace(bmpSrc, phue, psat, plum, pstarthueval, ptol, pedge, pr, pg, pb, hsltype, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayRedEyeFilter") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        const int32_t rrdc = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t rth = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t gth = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayRedEyeFilter(bmpDes, rrdc, rth, gth, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayRedEyeFilterPPP2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RedHueTH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SatTH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t LumTH = (int32_t)strtoll(Next(), NULL, 0);
        const float Reduction = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayRedEyeFilterPPP2(bmp, RedHueTH, SatTH, LumTH, Reduction, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayRedEyeFilterPPP2_Mak") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_bitmap* outBmpMask = Image(Next());
        const int32_t RedHueTH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SatTH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t LumTH = (int32_t)strtoll(Next(), NULL, 0);
        const float Reduction = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayRedEyeFilterPPP2_Mak(bmp, outBmpMask, RedHueTH, SatTH, LumTH, Reduction, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("outBmpMask", outBmpMask);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetAutoWhiteBalancePointRef") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const uint32_t Clr = (uint32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetAutoWhiteBalancePointRef(bmp, Clr, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightness") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startval = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t rtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t gtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t btol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalhue = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t huetol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightness(bmpDes, bmpSrc, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessLMask") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpLmsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startval = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t rtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t gtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t btol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalhue = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t huetol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessLMask(bmpDes, bmpSrc, bmpLmsk, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpLmsk", bmpLmsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessLMaskWithANDOP") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpLmsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startval = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t rtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t gtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t btol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalhue = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t huetol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessLMaskWithANDOP(bmpDes, bmpSrc, bmpLmsk, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpLmsk", bmpLmsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessLMask_RelativeTol") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpLmsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startval = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t rtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t gtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t btol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalhue = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t huetol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessLMask_RelativeTol(bmpDes, bmpSrc, bmpLmsk, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpLmsk", bmpLmsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessLMaskAll") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpLmsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startval = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t rtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t gtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t btol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalhue = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t huetol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessLMaskAll(bmpDes, bmpSrc, bmpLmsk, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpLmsk", bmpLmsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessLMask_RelativeTol_RGB") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpLmsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessLMask_RelativeTol_RGB(bmpDes, bmpSrc, bmpLmsk, x, y, tol, startvalr, startvalg, startvalb, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpLmsk", bmpLmsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpLmsk = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessLMask_RelativeTol_ALLChannels(bmpDes, bmpSrc, bmpLmsk, x, y, tol, startvalr, startvalg, startvalb, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpLmsk", bmpLmsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicWandSelectBrightnessAll") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int16_t x = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t y = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startval = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t tol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalr = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalg = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalb = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t rtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t gtol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t btol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t startvalhue = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t huetol = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offx = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t offy = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicWandSelectBrightnessAll(bmpDes, bmpSrc, x, y, startval, tol, startvalr, startvalg, startvalb, rtol, gtol, btol, startvalhue, huetol, offx, offy, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SelectionDetect") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const uint32_t clr1 = (uint32_t)strtoll(Next(), NULL, 0);
        const uint32_t clr2 = (uint32_t)strtoll(Next(), NULL, 0);
        const int32_t clrcycledef = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t rdir = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t ldir = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t udir = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t ddir = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SelectionDetect(bmpSrc, bmpDes, clr1, clr2, clrcycledef, rdir, ldir, udir, ddir, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SelectionRectBoundDetect") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        kivrel_rectangle result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SelectionRectBoundDetect(bmp, &result);
        printf("status %d", (int)status);
        printf(" result %d,%d,%d,%d", (int)result.X, (int)result.Y, (int)result.Width, (int)result.Height);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SelectionRectBoundDetect_OLD25072014") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_rectangle result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SelectionRectBoundDetect_OLD25072014(bmpSrc, &result);
        printf("status %d", (int)status);
        printf(" result %d,%d,%d,%d", (int)result.X, (int)result.Y, (int)result.Width, (int)result.Height);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_IsAreaActive") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const int32_t x1 = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t y1 = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t x2 = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t y2 = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_IsAreaActive(bmpSrc, x1, y1, x2, y2, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicDetect") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const char* x_1_text = Next(); int32_t x_1 = (int32_t)strtoll(x_1_text, NULL, 0);
        const char* y_1_text = Next(); int32_t y_1 = (int32_t)strtoll(y_1_text, NULL, 0);
        const int32_t winsize = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MinTH = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicDetect(bmpSrc, (strcmp(x_1_text, "null") == 0 ? NULL : &x_1), (strcmp(y_1_text, "null") == 0 ? NULL : &y_1), winsize, MinTH, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        if (strcmp(x_1_text, "null") != 0) PrintI("x_1", x_1);
        if (strcmp(y_1_text, "null") != 0) PrintI("y_1", y_1);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_MagicDetect_3x3") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        const char* x_1_text = Next(); int32_t x_1 = (int32_t)strtoll(x_1_text, NULL, 0);
        const char* y_1_text = Next(); int32_t y_1 = (int32_t)strtoll(y_1_text, NULL, 0);
        const int32_t winsize = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MinTH = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_MagicDetect_3x3(bmpSrc, (strcmp(x_1_text, "null") == 0 ? NULL : &x_1), (strcmp(y_1_text, "null") == 0 ? NULL : &y_1), winsize, MinTH, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        if (strcmp(x_1_text, "null") != 0) PrintI("x_1", x_1);
        if (strcmp(y_1_text, "null") != 0) PrintI("y_1", y_1);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_NegativeActiveMaskArea") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const uint8_t Treshold = (uint8_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_NegativeActiveMaskArea(bmp, RGBChannel, Treshold, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayMaskChannelAutoTH") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayMaskChannelAutoTH(bmp, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayMaskChannelCustomTH") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t THValue = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayMaskChannelCustomTH(bmp, RGBChannel, THValue, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayChannelCutDownTH") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t Th = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayChannelCutDownTH(bmp, RGBChannel, Th, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplayChannelCutDownRange") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t LowTh = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t HighTh = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplayChannelCutDownRange(bmp, RGBChannel, LowTh, HighTh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApllyAntialiasToBlueChannelAll") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApllyAntialiasToBlueChannelAll(bmpSrc, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyBitmapEdgesStretch") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t EdgesStretchVal = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyBitmapEdgesStretch(bmp, EdgesStretchVal, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyTmpAnuRlOpacity") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const uint32_t op = (uint32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyTmpAnuRlOpacity(bmp, op, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyTmpAnuRlOpacityABS") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t op = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyTmpAnuRlOpacityABS(bmp, op, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyDynamicOpacity") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t op = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyDynamicOpacity(bmp, op, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyBrushDensity") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t dis = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyBrushDensity(bmp, dis, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_ApplyEffectIntensity") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t Intensity = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_ApplyEffectIntensity(bmp, Intensity, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_SetSrcBitmap_As_DesBitmap_AlphaChannel") == 0) {
        kivrel_bitmap* bmpDes = Image(Next());
        kivrel_bitmap* bmpSrc = Image(Next());
        const int32_t x = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t y = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wid = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t hgt = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t sx = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t sy = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_SetSrcBitmap_As_DesBitmap_AlphaChannel(bmpDes, bmpSrc, x, y, wid, hgt, sx, sy, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpDes", bmpDes);
        PrintImage("bmpSrc", bmpSrc);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastRegularBlurImage") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastRegularBlurImage(bmp, xin, yin, wi, he, filter_size, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastRegularBlurImage_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastRegularBlurImage_2(bmp, xin, yin, wi, he, filter_size, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastRegularBlurImage_02042015") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastRegularBlurImage_02042015(bmp, xin, yin, wi, he, filter_size, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_BlurImage") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_BlurImage(bmp, xin, yin, wi, he, filter_size, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastEdgeDetectImage") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t in_line_countor = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastEdgeDetectImage(bmp, xin, yin, wi, he, filter_size, in_line_countor, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastEdgeDetectImage_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t in_line_countor = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastEdgeDetectImage_2(bmp, xin, yin, wi, he, filter_size, in_line_countor, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastEdgeDetectImage_02042015") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t in_line_countor = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastEdgeDetectImage_02042015(bmp, xin, yin, wi, he, filter_size, in_line_countor, RGBChannel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastEdgeDetectImage_Horizontal") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t in_line_countor = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastEdgeDetectImage_Horizontal(bmp, xin, yin, wi, he, filter_size, in_line_countor, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_FastSharpImage") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t xin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t yin = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t wi = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t he = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t filter_size = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SharpLevel = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_FastSharpImage(bmp, xin, yin, wi, he, filter_size, SharpLevel, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyFilter") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        size_t pMatrix_count = 0; float* pMatrix = (float*)Buffer(Next(), &pMatrix_count);
        const float k = (float)atof(Next());
        const float bias = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyFilter(bmpSrc, bmpDes, fw, fh, pMatrix, pMatrix_count, k, bias, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMedianFilter") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMedianFilter(bmpSrc, bmpDes, fw, fh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMedianFilterWithTH") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        const int32_t LowTH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t HighTH = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMedianFilterWithTH(bmpSrc, bmpDes, fw, fh, LowTH, HighTH, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMedianFilterWithWieght") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        size_t pMatrix_count = 0; float* pMatrix = (float*)Buffer(Next(), &pMatrix_count);
        const float k = (float)atof(Next());
        const float bias = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMedianFilterWithWieght(bmpSrc, bmpDes, fw, fh, pMatrix, pMatrix_count, k, bias, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMinimunFilterSlow") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMinimunFilterSlow(bmpSrc, bmpDes, fw, fh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMaximunFilterSlow") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMaximunFilterSlow(bmpSrc, bmpDes, fw, fh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMinimunFilter") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMinimunFilter(bmpSrc, bmpDes, fw, fh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_AppalyMaximunFilter") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        const int16_t fw = (int16_t)strtoll(Next(), NULL, 0);
        const int16_t fh = (int16_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_AppalyMaximunFilter(bmpSrc, bmpDes, fw, fh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateBinaryNoise") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t level = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateBinaryNoise(bmp, level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateBinaryNoise_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t level = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateBinaryNoise_2(bmp, RGBChannel, level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateUniformNoise") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t level = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateUniformNoise(bmp, level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateUniformNoise_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t level = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateUniformNoise_2(bmp, RGBChannel, level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateEffectsMaskNoise") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const float level = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateEffectsMaskNoise(bmp, level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateEffectsMaskNoise_2") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const float level = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateEffectsMaskNoise_2(bmp, RGBChannel, level, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GenerateEffectsMaskNoise_3") == 0) {
        kivrel_bitmap* bmp = Image(Next());
        const int32_t RGBChannel = (int32_t)strtoll(Next(), NULL, 0);
        const float level = (float)atof(Next());
        kivrel_bitmap* RefMsk = Image(Next());
        const int32_t LowRefMskTh = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t HighRefMskTh = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GenerateEffectsMaskNoise_3(bmp, RGBChannel, level, RefMsk, LowRefMskTh, HighRefMskTh, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintImage("bmp", bmp);
        PrintImage("RefMsk", RefMsk);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_FillDefualtTransform") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_FillDefualtTransform(matXX, matXX_count, matYY, matYY_count, MatW, MatH, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_RenderToOutputBMP") == 0) {
        kivrel_bitmap* bmpSrc = Image(Next());
        kivrel_bitmap* bmpDes = Image(Next());
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t HighQuality = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_RenderToOutputBMP(bmpSrc, bmpDes, matXX, matXX_count, matYY, matYY_count, MatW, MatH, HighQuality, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        PrintImage("bmpSrc", bmpSrc);
        PrintImage("bmpDes", bmpDes);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_GetWaveValue") == 0) {
        const int32_t WaveMode = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t CurXPoint = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t TotalWavesLen = (int32_t)strtoll(Next(), NULL, 0);
        const float TotalWavesCycle = (float)atof(Next());
        const float WaveAmplitude = (float)atof(Next());
        float result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_GetWaveValue(WaveMode, CurXPoint, TotalWavesLen, TotalWavesCycle, WaveAmplitude, &result);
        printf("status %d", (int)status);
        PrintF("result", result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_findmax") == 0) {
        const int32_t a = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t b = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_findmax(a, b, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_AddSwirlTransform") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float EffectAngle = (float)atof(Next());
        const float OffX = (float)atof(Next());
        const float OffY = (float)atof(Next());
        const float ResizeFactor = (float)atof(Next());
        const int32_t RotateMode = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t HighQuality = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_AddSwirlTransform(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, EffectAngle, OffX, OffY, ResizeFactor, RotateMode, HighQuality, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_AddSwirlWAVETransform") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float EffectAngle = (float)atof(Next());
        const float OffX = (float)atof(Next());
        const float OffY = (float)atof(Next());
        const float ResizeFactor = (float)atof(Next());
        const int32_t RotateMode = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t TransformMode = (int32_t)strtoll(Next(), NULL, 0);
        const float WaveFreq = (float)atof(Next());
        const float WaveAmplitude = (float)atof(Next());
        const int32_t HighQuality = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_AddSwirlWAVETransform(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, EffectAngle, OffX, OffY, ResizeFactor, RotateMode, TransformMode, WaveFreq, WaveAmplitude, HighQuality, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_ShearXYTransform") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float ResizeFactor = (float)atof(Next());
        const float ShearXLevel = (float)atof(Next());
        const float ShearYLevel = (float)atof(Next());
        const int32_t WaveModeX = (int32_t)strtoll(Next(), NULL, 0);
        const float WavesFreqX = (float)atof(Next());
        const float WaveAmplitudeX = (float)atof(Next());
        const int32_t WaveModeY = (int32_t)strtoll(Next(), NULL, 0);
        const float WavesFreqY = (float)atof(Next());
        const float WaveAmplitudeY = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_ShearXYTransform(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, ResizeFactor, ShearXLevel, ShearYLevel, WaveModeX, WavesFreqX, WaveAmplitudeX, WaveModeY, WavesFreqY, WaveAmplitudeY, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_WaveFlagTransform") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float ResizeFactor = (float)atof(Next());
        const int32_t WaveModeX = (int32_t)strtoll(Next(), NULL, 0);
        const float WavesFreqX = (float)atof(Next());
        const float WaveAmplitudeX = (float)atof(Next());
        const int32_t WaveModeY = (int32_t)strtoll(Next(), NULL, 0);
        const float WavesFreqY = (float)atof(Next());
        const float WaveAmplitudeY = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_WaveFlagTransform(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, ResizeFactor, WaveModeX, WavesFreqX, WaveAmplitudeX, WaveModeY, WavesFreqY, WaveAmplitudeY, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_AddPerspectiveTransform") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float XPrespective = (float)atof(Next());
        const float YPrespective = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_AddPerspectiveTransform(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, XPrespective, YPrespective, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformLens") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float Level = (float)atof(Next());
        const float OffX = (float)atof(Next());
        const float OffY = (float)atof(Next());
        const float RadiusPre = (float)atof(Next());
        const int32_t BgMode = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformLens(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, Level, OffX, OffY, RadiusPre, BgMode, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformPinch") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float Level = (float)atof(Next());
        const float OffX = (float)atof(Next());
        const float OffY = (float)atof(Next());
        const float RadiusPre = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformPinch(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, Level, OffX, OffY, RadiusPre, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformCelenderX") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float Level = (float)atof(Next());
        const float OffX = (float)atof(Next());
        const float RadiusPre = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformCelenderX(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, Level, OffX, RadiusPre, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformCelenderY") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float Level = (float)atof(Next());
        const float OffY = (float)atof(Next());
        const float RadiusPre = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformCelenderY(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, Level, OffY, RadiusPre, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformPolar") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformPolar(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformRandom") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float xLevel = (float)atof(Next());
        const float yLevel = (float)atof(Next());
        const float ResizeFactor = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformRandom(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, xLevel, yLevel, ResizeFactor, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformOffset") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float xOffPre = (float)atof(Next());
        const float yOffPre = (float)atof(Next());
        const float ResizeFactor = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformOffset(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, xOffPre, yOffPre, ResizeFactor, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    if (strcmp(name, "kivrel_Matrix_TransformPROTOTYPE") == 0) {
        size_t matXX_count = 0; float* matXX = (float*)Buffer(Next(), &matXX_count);
        size_t matYY_count = 0; float* matYY = (float*)Buffer(Next(), &matYY_count);
        const int32_t MatW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t MatH = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcW = (int32_t)strtoll(Next(), NULL, 0);
        const int32_t SrcH = (int32_t)strtoll(Next(), NULL, 0);
        const float ResizeFactor = (float)atof(Next());
        int32_t result;
        memset(&result, 0, sizeof result);
        const kivrel_status status = kivrel_Matrix_TransformPROTOTYPE(matXX, matXX_count, matYY, matYY_count, MatW, MatH, SrcW, SrcH, ResizeFactor, &result);
        printf("status %d", (int)status);
        printf(" result %d", (int)result);
        PrintBuffer("matXX", matXX, matXX_count * sizeof(float));
        PrintBuffer("matYY", matYY, matYY_count * sizeof(float));
        printf("\n");
        return 1;
    }
    return 0;
}
