// The elementary functions over arrays (single precision, and the double
// sine, cosine and logarithm), with vector forms chosen at run time. Every element equals the scalar function of math.h bit
// for bit: the vector forms run the quick paths with the same operations in
// the same order, and any vector holding an element the quick path cannot
// decide is done again element by element.
#pragma once

#include <cstddef>

namespace kivrel::core {

void SinCosFRow(const float* x, float* s, float* c, std::size_t n);
void ExpFRow(const float* x, float* y, std::size_t n);
void LogFRow(const float* x, float* y, std::size_t n);
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n);
void SinCosRow(const double* x, double* s, double* c, std::size_t n);
void LogRow(const double* x, double* y, std::size_t n);

// The element-by-element forms (the reference the vector forms match).
namespace reference {
void SinCosFRow(const float* x, float* s, float* c, std::size_t n);
void ExpFRow(const float* x, float* y, std::size_t n);
void LogFRow(const float* x, float* y, std::size_t n);
void Atan2FRow(const float* y, const float* x, float* a, std::size_t n);
void SinCosRow(const double* x, double* s, double* c, std::size_t n);
void LogRow(const double* x, double* y, std::size_t n);
}  // namespace reference

}  // namespace kivrel::core
