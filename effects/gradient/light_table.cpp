/*
 * Fills the light table. The entry at row j, column i gets a value from its distance to the entry
 * at row 128, column 128, either as a linear ramp or in steps of 8 capped at 255; rows are
 * independent and are filled in parallel.
 */
#include "effects/gradient/light_table.h"

#include <cmath>

#include "host/parallel.h"

namespace zor::gradient {

int32_t lightTableEntry(LightTableShape shape, int32_t dx, int32_t dy) {
    // quotient is the distance scaled so that kHalfDiagonal maps to 256; the ramp doubles it and
    // truncates, so a quotient of 2.7 gives 5.
    const double quotient = std::sqrt(double(dx * dx + dy * dy)) * 256.0 / kHalfDiagonal;
    if (shape == LightTableShape::kLinearRamp) return int32_t(quotient * 2.0);
    // Steps of 8: a quotient of 2.7 truncates to 2 and gives 16, and from 32 upward the 256 is
    // capped to 255.
    const int32_t stepped = int32_t(quotient) << 3;
    return stepped > 255 ? 255 : stepped;
}

void buildLightTable(int32_t* table, LightTableShape shape) {
    constexpr int32_t side = int32_t(kLightTableSide);
    // An entry takes a square root and a division: far more than copying its four bytes.
    constexpr size_t rowCost = kLightTableSide * 64;
    parallelFor(kLightTableSide, rowCost, [table, shape](size_t first, size_t last) {
        for (size_t j = first; j < last; ++j) {
            int32_t* row = table + j * kLightTableSide;
            // Row j and column i sit at dy = j - 128 and dx = i - 128, so the entry at (128, 128)
            // is 0 in both shapes.
            const int32_t dy = int32_t(j) - 128;
            for (int32_t i = 0; i < side; ++i) row[i] = lightTableEntry(shape, i - 128, dy);
        }
    });
}

}  // namespace zor::gradient
