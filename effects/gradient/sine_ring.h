// The sine ring of the thicker-edge light: s(t) = trunc(256 sin(t pi / 256)) for a table value t.
// A light-table value is one of 256 bytes, so the ring is a table of 256 sines worked out once
// instead of one double-precision sine per pixel.
#pragma once

#include <array>
#include <cstdint>

namespace zor::gradient {

inline constexpr double kPiOver256 = 0.01227184630308513;

// One value as written: t to double, times pi/256, sine in double, times 256.0, truncated.
int32_t sineRingValue(int32_t t);

// sineRingValue(t) for t = 0..255, built on first use.
const std::array<int32_t, 256>& sineRing();

}  // namespace zor::gradient
