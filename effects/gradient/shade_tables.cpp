/*
 * Finds the distinct light-table values once, then fills two tables for each frame, only in the
 * rows of those values: the shaded table, and from it the mixed table. Each fill is skipped when
 * the parameters it was built from have not changed. Refilling the shaded table marks the mixed
 * table stale, because mixed rows read shaded bytes. Rows do not depend on one another, so
 * parallelFor may split them among threads in any way.
 */
#include "effects/gradient/shade_tables.h"

#include <algorithm>

#include "effects/gradient/light_table.h"
#include "effects/gradient/shade.h"
#include "host/mix.h"
#include "host/parallel.h"

namespace zor::gradient {
namespace {

// A table entry costs a few integer steps, about what copying four bytes does.
constexpr size_t kRowCost = 256 * 4;

}  // namespace

void setupShadeTables(ShadeTables& tables, const int32_t* lightTable) {
    tables.aValues.assign(lightTable, lightTable + kLightTableSize);
    std::sort(tables.aValues.begin(), tables.aValues.end());
    tables.aValues.erase(std::unique(tables.aValues.begin(), tables.aValues.end()), tables.aValues.end());
    // Rows are indexed by the value itself, so room runs to the largest value plus one. For
    // example, the linear ramp's largest value of 512 gives 513 rows of 256 bytes. Rows for values
    // absent from the table are never filled.
    const size_t rows = size_t(tables.aValues.back()) + 1;
    tables.pShaded.reset(new uint8_t[rows * 256]);
    tables.pMixed.reset(new uint8_t[rows * 256]);
    tables.fShadedValid = false;
    tables.fMixedValid = false;
}

void fillShadedTable(ShadeTables& tables, const LightFactors& factors) {
    if (tables.fShadedValid && tables.nShadedBase == factors.base && tables.nShadedFade == factors.fade &&
        tables.aShadedLight == factors.aLightByValue)
        return;
    // The SSE2 shading takes the light times 16, so that the high half of (16 c) x (16 light)
    // equals (light c) >> 8.
    for (size_t value = 0; value < kLightValueCount; ++value)
        tables.aLight16[value] = int16_t(factors.aLightByValue[value] * 16);
    parallelFor(tables.aValues.size(), kRowCost, [&tables, &factors](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const int32_t value = tables.aValues[i];
            const int32_t light = factors.aLightByValue[size_t(value)];
            uint8_t* row = tables.pShaded.get() + (size_t(value) << 8);
            // Every input byte 0..255 gets an entry, so a lookup at (value << 8) + c never reads
            // an unfilled byte of a present value's row.
            for (int32_t c = 0; c < 256; ++c) row[c] = shadeChannel(c, factors.base, light, factors.fade);
        }
    });
    tables.fShadedValid = true;
    tables.nShadedBase = factors.base;
    tables.nShadedFade = factors.fade;
    tables.aShadedLight = factors.aLightByValue;
    // The mixed rows were built from the previous shaded bytes, so they have to be rebuilt even if
    // the amount is unchanged.
    tables.fMixedValid = false;
}

void fillMixedTable(ShadeTables& tables, uint32_t amount, uint32_t bytesPerPixel) {
    // Bytes per pixel is part of the check because it chooses the plus or the over mix formula.
    if (tables.fMixedValid && tables.nMixedAmount == amount && tables.nMixedBytesPerPixel == bytesPerPixel) return;
    const bool plus = bytesPerPixel == 4;
    parallelFor(tables.aValues.size(), kRowCost, [&tables, amount, plus](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const size_t offset = size_t(tables.aValues[i]) << 8;
            const uint8_t* shaded = tables.pShaded.get() + offset;
            uint8_t* row = tables.pMixed.get() + offset;
            for (uint32_t c = 0; c < 256; ++c)
                row[c] = plus ? mixPlus(amount, c, shaded[c]) : mixOver(amount, c, shaded[c]);
        }
    });
    tables.fMixedValid = true;
    tables.nMixedAmount = amount;
    tables.nMixedBytesPerPixel = bytesPerPixel;
}

}  // namespace zor::gradient
