// Marks the library's public classes and functions, the only symbols a
// shared Kivrel exports (the rest is built with hidden visibility).
#pragma once

#if defined(_WIN32)
#if defined(KIVREL_BUILDING_SHARED)
#define KIVREL_API __declspec(dllexport)
#elif defined(KIVREL_SHARED)
#define KIVREL_API __declspec(dllimport)
#else
#define KIVREL_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define KIVREL_API __attribute__((visibility("default")))
#else
#define KIVREL_API
#endif
