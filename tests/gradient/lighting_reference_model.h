// A plain model of the four lighting effects for comparison: one gradient lookup per pixel by its
// row and column, one double-precision sine per pixel, the shading written out, then the mix. It
// shares nothing with the effect code but the light table it is handed, the parameter order and the
// framework's mix.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "effects/gradient/bump_light.h"
#include "effects/gradient/rim_lights.h"
#include "host/mix.h"

namespace zor::test {

// Chooses the parameter slots, the luminance and the light formula that modelLightFrame uses.
enum class LightEffect { kPlainEdges, kThickerEdges, kThickestEdges, kBumpLight };

struct ModelFrame {
    std::vector<uint8_t> output;
    std::vector<uint8_t> work;  // carried from frame to frame by the caller
};

// The clamps run before the NaN test. NaN fails both comparisons and only the last line turns it
// into 0, while +infinity and −infinity clamp to 1 and 0.
inline float modelParam(std::span<const float> params, size_t i) {
    float v = params[i];
    if (v > 1.0f) v = 1.0f;
    if (v < 0.0f) v = 0.0f;
    return v != v ? 0.0f : v;
}

// Truncates toward zero, so −0.512 gives 0, not −1.
inline int32_t modelTrunc(float v) { return int32_t(v); }

// One frame of effect on input with the given (unclamped) parameter values. work is the work
// image before the frame and is updated as the effect leaves it.
inline void modelLightFrame(LightEffect effect, const int32_t* lightTable, const std::vector<uint8_t>& input,
                            uint32_t w, uint32_t h, uint32_t b, uint32_t orientation, std::span<const float> params,
                            ModelFrame& frame) {
    auto p = [&](size_t i) { return modelParam(params, i); };
    const bool mirrored = orientation == 2;
    // The column stays within 128 ± 16: X 0 gives 112 and X 1 gives 144.
    auto lightColumn = [&](size_t i) { return modelTrunc((p(i) - 0.5f) * 32.0f + 128.0f); };
    // Orientation 2 flips the row, so Y 1.0 gives 112 instead of 144.
    auto lightRow = [&](size_t i) {
        return mirrored ? modelTrunc((0.5f - p(i)) * 32.0f + 128.0f) : modelTrunc((p(i) - 0.5f) * 32.0f + 128.0f);
    };
    // The starting values hold for every field an effect leaves unset. Plain edges keep base 0 and
    // bm 0. The thickest keeps column 128, and row 128 unless mirrored. The bump effect keeps
    // alpha index 0, no delay and amount 255.
    int32_t fade = 0, lightX = 128, lightY = 128, base = 0, bm = 0, a = 0, amount = 255;
    bool delay = false;
    switch (effect) {
        case LightEffect::kPlainEdges:
            fade = modelTrunc(p(gradient::kRim1BumpFade) * 255.0f);
            lightX = lightColumn(gradient::kRim1LightX);
            lightY = lightRow(gradient::kRim1LightY);
            a = modelTrunc(p(gradient::kRim1AlphaMode) * 2.0f);
            // The delay reads the raw value, so 1.75 and +infinity hold, while NaN and −infinity
            // do not.
            delay = params[gradient::kRim1DelaySwitch] > 0.5f;
            amount = modelTrunc(p(gradient::kRim1FxAmount) * 255.0f);
            break;
        case LightEffect::kThickerEdges:
            fade = modelTrunc(p(gradient::kRim2BumpFade) * 255.0f);
            lightX = lightColumn(gradient::kRim2LightX);
            lightY = lightRow(gradient::kRim2LightY);
            base = modelTrunc(p(gradient::kRim2Base) * 255.0f);
            bm = modelTrunc(p(gradient::kRim2BumpMul) * 65536.0f);
            a = modelTrunc(p(gradient::kRim2AlphaMode) * 2.0f);
            delay = params[gradient::kRim2DelaySwitch] > 0.5f;
            amount = modelTrunc(p(gradient::kRim2FxAmount) * 255.0f);
            break;
        case LightEffect::kThickestEdges:
            fade = modelTrunc(p(gradient::kRim3BumpFade) * 255.0f);
            if (mirrored) lightY = lightRow(gradient::kRim3OffsetY);
            // A signed base: PlusMinus 0.5 gives 0, 1.0 gives 256 and 0.0 gives −256.
            base = modelTrunc((p(gradient::kRim3PlusMinus) - 0.5f) * 512.0f);
            // Twice the thicker effect's scale: 0.8 gives trunc(104857.6) = 104857.
            bm = modelTrunc(p(gradient::kRim3BumpMul) * 131072.0f);
            a = modelTrunc(p(gradient::kRim3AlphaMode) * 2.0f);
            delay = params[gradient::kRim3DelaySwitch] > 0.5f;
            amount = modelTrunc(p(gradient::kRim3FxAmount) * 255.0f);
            break;
        case LightEffect::kBumpLight:
            fade = modelTrunc(p(gradient::kBumpBlend) * 255.0f);
            lightX = lightColumn(gradient::kBumpLightX);
            lightY = lightRow(gradient::kBumpLightY);
            base = modelTrunc(p(gradient::kBumpBase) * 255.0f);
            bm = modelTrunc(p(gradient::kBumpMul) * 65536.0f);
            break;
    }

    const size_t n = size_t(w) * h;
    std::vector<int32_t> L(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* px = &input[i * b];
        // Bump luminance runs up to 382. Each edge term is shifted before the sum, so grey 200
        // gives 59 + 117 + 22 = 198.
        L[i] = effect == LightEffect::kBumpLight
                   ? (px[0] + px[1] + px[2]) >> 1
                   : int32_t(((px[0] * 4899) >> 14) + ((px[1] * 9617) >> 14) + ((px[2] * 1869) >> 14));
    }
    // Right shifts of negative values round toward minus infinity. With c 200, lit 47 and fade
    // 255, (−153·255) >> 8 is −153, so the result is 47.
    auto shade = [&](int32_t c, int32_t light) {
        int32_t lit = ((base * c) >> 8) + ((light * c) >> 8);
        lit = lit > 255 ? 255 : lit < 0 ? 0 : lit;
        return uint8_t(c + (((lit - c) * fade) >> 8));
    };

    const bool bump = effect == LightEffect::kBumpLight;
    // The bump effect writes its output directly and never touches work.
    if (bump) frame.output = input;  // every byte is rewritten below
    std::vector<uint8_t>& dst = bump ? frame.output : frame.work;
    // The row loop is skipped only for a four-byte edge frame with alpha index 2 and the delay on.
    // The work image then keeps the bytes of the last frame that ran.
    const bool runs = b == 3 || bump || a < 2 || !delay;
    if (runs) {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const size_t pi = size_t(y) * w + x;
                const int32_t c = L[pi];
                // Row 0 takes its upper neighbour from the last row, in the same column.
                const int32_t up = y > 0 ? L[pi - w] : L[size_t(h - 1) * w + x];
                // Column 0 takes the last pixel of the previous row, and pixel (0, 0) takes the
                // last pixel of row 0.
                const int32_t left = x > 0 ? L[pi - 1] : (y > 0 ? L[pi - 1] : L[w - 1]);
                // A uniform frame has c − up = c − left = 0, so the index is 128·256 + 128 =
                // 32896. The double modulo folds negative sums into 0..65535.
                const int64_t sum = int64_t(c - up + lightY) * 256 + (c - left + lightX);
                const int32_t t = lightTable[((sum % 65536) + 65536) % 65536];
                int32_t light = t;
                if (effect == LightEffect::kThickerEdges)
                    light = (int32_t(std::sin(double(t) * 0.01227184630308513) * 256.0) * bm) >> 16;
                if (effect == LightEffect::kThickestEdges) light = (t * bm) >> 16;
                if (bump) light = ((255 - t) * bm) >> 16;
                const uint8_t* src = &input[pi * b];
                uint8_t* out = &dst[pi * b];
                for (int k = 0; k < 3; ++k) out[k] = shade(src[k], light);
                // Byte 3 is copied for the bump effect or index 0, shaded for index 1, and set to
                // 255 for index 2.
                if (b == 4) out[3] = bump || a == 0 ? src[3] : a == 1 ? shade(src[3], light) : 255;
            }
    }
    if (!bump) {
        // The output is zeroed, then mixed from input and work at the amount. The last argument is
        // true only for alpha index 0 or 1.
        frame.output.assign(input.size(), 0);
        mixFxAmount(frame.output.data(), input.data(), frame.work.data(), w, h, b, uint32_t(amount), a < 2);
    }
}

}  // namespace zor::test
