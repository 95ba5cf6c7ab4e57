// The public channel blend functions of the compositor (soft add, change,
// negative, exceptional, the two combinations, divide, screen, overlay,
// dodge, burn, hard light and soft light): each forwards to the inline rule
// of the same name in blend_functions.h that the pixel loops use.

#include "compose/blend_functions.h"

#include <kivrel/compose.h>

namespace kivrel {

uint8_t CompositingOperations::SoftAdd(uint8_t clr1, uint8_t clr2) {
    return compose::SoftAdd(clr1, clr2);
}

uint8_t CompositingOperations::ChangeBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::ChangeBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::NegativeBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::NegativeBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::ExceptionalBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::ExceptionalBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::Combo1BlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::Combo1BlendMode(clr1, clr2);
}

uint8_t CompositingOperations::Combo2BlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::Combo2BlendMode(clr1, clr2);
}

uint8_t CompositingOperations::DivideBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::DivideBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::ScreenBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::ScreenBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::OverlayBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::OverlayBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::DodgeBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::DodgeBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::BurnBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::BurnBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::HardLightBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::HardLightBlendMode(clr1, clr2);
}

uint8_t CompositingOperations::SoftLightBlendMode(uint8_t clr1, uint8_t clr2) {
    return compose::SoftLightBlendMode(clr1, clr2);
}

}  // namespace kivrel
