// Small vector pictures (toolbar buttons, icons), written as tables in the source.
#pragma once

#include <cstdint>
#include <span>

namespace marquent {

// 0xRRGGBB.
using Ink = uint32_t;
inline constexpr Ink kNoInk = 0xFFFFFFFF;

// One outline on a square of kPictureSize units. The path is a list of blank-separated steps:
//   M x y  start    L x y  line    C x1 y1 x2 y2 x y  curve    Z  close
//   R x y width height radius  rounded rectangle               O x y radius  circle
struct Shape {
    const char* path;
    Ink fill = kNoInk;
    Ink stroke = kNoInk;
    float strokeWidth = 1.5F;
};

inline constexpr int kPictureSize = 20;

// Shapes from back to front. A picture is a view of a table that outlives its users.
using Picture = std::span<const Shape>;

}  // namespace marquent
