// The row loops of the lighting effects: for every pixel, the light-table value from the gradient
// lookup, then the shading of its bytes. Four variants differ only in the pixel size and in what
// byte 3 of a 4-byte pixel becomes. Each is a parallel loop over rows with the static schedule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zor::gradient {

// Light-table values run over 0..512 (0..255 in the stepped ring).
inline constexpr size_t kLightValueCount = 513;

// One frame's light: the light position, the shading factors, and the light of every table value
// (the effect's light curve, worked out once per frame).
struct LightFactors {
    int32_t nLightX = 128;
    int32_t nLightY = 128;
    int32_t base = 0;
    int32_t fade = 0;
    std::array<int32_t, kLightValueCount> aLightByValue{};
};

// What a row loop reads besides the input: the frame's luminance plane, the instance's light table,
// the light position, and the frame's shading: as tables indexed by (table value << 8) + input byte
// (see shade_tables.h), and as the factors and the light of every table value times 16 for the
// vector form of 4-byte pixels. With pMixed set, the loop also writes the FX Amount mix of the
// input and the shaded pixel to pOutput in the same pass, byte 3 kept from the input or set to 255.
struct LightLookup {
    const int32_t* pLumaPlane = nullptr;
    const int32_t* pLightTable = nullptr;
    int32_t nLightX = 128;
    int32_t nLightY = 128;
    const uint8_t* pShaded = nullptr;
    const int16_t* pLight16 = nullptr;
    int32_t base = 0;
    int32_t fade = 0;
    const uint8_t* pMixed = nullptr;
    uint32_t amount = 255;
    uint8_t* pOutput = nullptr;
    bool keepAlpha = true;
};

enum class RowLoop { kNone, kKeepAlpha, kAllBytes, kOpaque, kRgb24 };

// 4-byte pixels, bytes 0-2 shaded, byte 3 copied from the input.
void lightRowsKeepAlpha(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                        const LightLookup& lookup);
// 4-byte pixels, all four bytes shaded with the same light.
void lightRowsAllBytes(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                       const LightLookup& lookup);
// 4-byte pixels, bytes 0-2 shaded, byte 3 set to 255.
void lightRowsOpaque(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup);
// 3-byte pixels, all three bytes shaded.
void lightRows24(const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight, const LightLookup& lookup);

// Runs the chosen loop; kNone, or a frame with no pixels, writes nothing.
void runRowLoop(RowLoop loop, const uint8_t* input, uint8_t* work, uint32_t nWidth, uint32_t nHeight,
                const LightLookup& lookup);

}  // namespace zor::gradient
