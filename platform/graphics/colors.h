#pragma once

#include "platform/graphics/picture.h"
#include "platform/system/types.h"

namespace marquent {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// The platform's light grey: the background of windows and their bars.
inline constexpr COLORREF kLightGrey = RGB(236, 236, 236);

// As a pen's, brush's or text background's colour: nothing is drawn.
inline constexpr COLORREF kNoColor = kNoInk;

constexpr Ink InkOf(COLORREF color) {
    if (color == kNoColor)
        return kNoInk;
    return RGB(LOBYTE(HIWORD(color)), HIBYTE(LOWORD(color)), LOBYTE(LOWORD(color)));
}

// The two differ only in the order of red and blue.
constexpr COLORREF ColorOf(Ink ink) {
    return InkOf(ink);
}

}  // namespace marquent
