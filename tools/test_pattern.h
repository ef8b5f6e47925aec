// The pictures ffhost can feed a plug-in instead of a PNG file, drawn in integer arithmetic only so
// that every platform draws the same bytes.
#pragma once

#include <array>
#include <string_view>

#include "tools/image.h"

namespace ffhost {

// "sample": the project's sample picture, made so that every effect shows: soft colour gradients, a
//           smooth luminance ramp, hard-edged discs, a ring and a triangle, colour bars, a zone plate,
//           a star, groups of thin lines and a text-like texture.
// "ramp":   a grey ramp from black on the left to white on the right.
// "checker": black and white squares of 8 x 8 pixels, white first.
inline constexpr std::array<std::string_view, 3> kPatternNames = {"sample", "ramp", "checker"};

bool isPatternName(std::string_view name);

// The pattern in picture order (first row = top), alpha 255 in 4-byte pixels.
// std::invalid_argument for an unknown name or a size makeImage refuses.
Image drawPattern(std::string_view name, uint32_t width, uint32_t height, uint32_t bytesPerPixel);

}  // namespace ffhost
