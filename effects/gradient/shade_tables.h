// One frame's shading as lookup tables. A pixel's light depends only on its light-table value, and
// a shaded byte only on that light and the input byte, so every byte the row loops write is an
// entry of a table indexed by (table value << 8) + input byte: the shaded byte of the work image,
// and the FX Amount mix of the input byte with it. The tables are filled once per frame for the
// values the light table holds (33 for the stepped ring, 513 for the linear ramp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "effects/gradient/light_rows.h"

namespace zor::gradient {

struct ShadeTables {
    std::vector<int32_t> aValues;         // the distinct values of the light table, ascending
    std::unique_ptr<uint8_t[]> pShaded;   // (value << 8) + c -> shadeChannel(c, base, light(value), fade)
    std::unique_ptr<uint8_t[]> pMixed;    // (value << 8) + c -> mix of c with its shaded byte
    std::array<int16_t, kLightValueCount> aLight16{};  // light(value) x 16, for the vector form

    // What the tables hold now: parameters seldom change between frames, and unchanged tables are
    // not filled again.
    bool fShadedValid = false;
    int32_t nShadedBase = 0;
    int32_t nShadedFade = 0;
    std::array<int32_t, kLightValueCount> aShadedLight{};
    bool fMixedValid = false;
    uint32_t nMixedAmount = 0;
    uint32_t nMixedBytesPerPixel = 0;
};

// Finds the values the table holds and allocates room for them; once per instance.
void setupShadeTables(ShadeTables& tables, const int32_t* lightTable);

// The shaded byte for every value and input byte, from one frame's factors.
void fillShadedTable(ShadeTables& tables, const LightFactors& factors);

// The output byte of the FX Amount mix for every value and input byte: the plus form for 4-byte
// pixels, the over form for 3-byte pixels (Alpha is not mixed: the row loops write it).
void fillMixedTable(ShadeTables& tables, uint32_t amount, uint32_t bytesPerPixel);

}  // namespace zor::gradient
