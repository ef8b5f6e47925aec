// The shading step of the lighting effects: one byte moved from its input value towards its lit
// value by the fade.
#pragma once

#include <cstdint>

namespace zor::gradient {

// lit = (base c >> 8) + (light c >> 8), each product shifted on its own (toward minus infinity for
// a negative base), held to 0..255; then c + ((lit - c) fade >> 8). Only a negative base can make
// lit negative, so the lower hold changes nothing for the effects whose base is never negative.
inline uint8_t shadeChannel(int32_t c, int32_t base, int32_t light, int32_t fade) {
    int32_t lit = ((base * c) >> 8) + ((light * c) >> 8);
    if (lit > 255) lit = 255;
    if (lit < 0) lit = 0;
    return uint8_t(c + (((lit - c) * fade) >> 8));
}

}  // namespace zor::gradient
