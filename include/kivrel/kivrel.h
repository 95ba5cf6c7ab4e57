// Umbrella header of the Kivrel image-processing library.
#pragma once

#include <kivrel/bitmap.h>
#include <kivrel/bitmap_functions.h>
#include <kivrel/common.h>
#include <kivrel/threads.h>
