// The row loops of the lighting effects: for every pixel, the light from the gradient lookup, then
// the shading of its bytes. Four variants differ only in the pixel size and in what byte 3 of a
// 4-byte pixel becomes. Each is a parallel loop over rows with the static schedule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zor::gradient {

// Light-table values run over 0..512 (0..255 in the stepped ring).
inline constexpr size_t kLightValueCount = 513;

// What one frame's row loop needs besides the images: the light position, the shading factors,
// and the light of every table value (the effect's light curve, worked out once per frame).
struct LightFactors {
    int32_t nLightX = 128;
    int32_t nLightY = 128;
    int32_t base = 0;
    int32_t fade = 0;
    std::array<int32_t, kLightValueCount> aLightByValue{};
};

// The planes a row loop reads: the luminance plane of the frame and the instance's light table.
struct LightPlanes {
    const int32_t* pLumaPlane = nullptr;
    const int32_t* pLightTable = nullptr;
};

enum class RowLoop { kNone, kKeepAlpha, kAllBytes, kOpaque, kRgb24 };

// 4-byte pixels, bytes 0-2 shaded, byte 3 copied from the input.
void lightRowsKeepAlpha(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                        const LightPlanes& planes, const LightFactors& factors);
// 4-byte pixels, all four bytes shaded with the same light.
void lightRowsAllBytes(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                       const LightPlanes& planes, const LightFactors& factors);
// 4-byte pixels, bytes 0-2 shaded, byte 3 set to 255.
void lightRowsOpaque(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                     const LightPlanes& planes, const LightFactors& factors);
// 3-byte pixels, all three bytes shaded.
void lightRows24(const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                 const LightPlanes& planes, const LightFactors& factors);

// Runs the chosen loop; kNone, or a frame with no pixels, writes nothing.
void runRowLoop(RowLoop loop, const uint8_t* input, uint8_t* out, uint32_t nWidth, uint32_t nHeight,
                const LightPlanes& planes, const LightFactors& factors);

}  // namespace zor::gradient
