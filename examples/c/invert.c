/* Inverts a small picture through Kivrel's C interface. */
#include <kivrel/kivrel_c.h>
#include <stdint.h>
#include <stdio.h>

int main(void) {
    kivrel_bitmap* image = kivrel_bitmap_create(4, 3, KIVREL_FORMAT_24BPP_RGB);
    uint8_t table[256], *pixels;
    int32_t result = 0, i;
    if (image == NULL) return 1;
    pixels = (uint8_t*)kivrel_bitmap_pixels(image);
    pixels[0] = 10, pixels[1] = 20, pixels[2] = 30; /* blue, green, red of pixel (0, 0) */
    for (i = 0; i < 256; ++i) table[i] = (uint8_t)(255 - i);
    /* A table one entry short is refused, and the image left as it was. */
    if (kivrel_ApplayRgb3Lut_2(image, table, 256, table, 256, table, 255, &result) != KIVREL_OK)
        printf("refused: %s\n", kivrel_last_error());
    if (kivrel_ApplayRgb3Lut_2(image, table, 256, table, 256, table, 256, &result) != KIVREL_OK) {
        fprintf(stderr, "%s\n", kivrel_last_error());
        return 1;
    }
    printf("kivrel %s: %d %d %d\n", kivrel_version(), pixels[0], pixels[1], pixels[2]);
    kivrel_bitmap_destroy(image);
    return 0;
}
