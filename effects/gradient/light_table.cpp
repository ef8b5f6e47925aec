#include "effects/gradient/light_table.h"

#include <cmath>

namespace zor::gradient {

int32_t lightTableEntry(LightTableShape shape, int32_t dx, int32_t dy) {
    const double quotient = std::sqrt(double(dx * dx + dy * dy)) * 256.0 / kHalfDiagonal;
    if (shape == LightTableShape::kLinearRamp) return int32_t(quotient * 2.0);
    const int32_t stepped = int32_t(quotient) << 3;
    return stepped > 255 ? 255 : stepped;
}

void buildLightTable(int32_t* table, LightTableShape shape) {
    constexpr int32_t side = int32_t(kLightTableSide);
#pragma omp parallel for schedule(static)
    for (int32_t j = 0; j < side; ++j) {
        int32_t* row = table + size_t(j) * kLightTableSide;
        const int32_t dy = j - 128;
        for (int32_t i = 0; i < side; ++i) row[i] = lightTableEntry(shape, i - 128, dy);
    }
}

}  // namespace zor::gradient
