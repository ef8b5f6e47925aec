// The emboss effect of ZorRelief1: the inner pixels of the input turned into grey values (in byte 0
// of the input itself), filtered by the weight set that Direction picks, written into the work image
// and mixed with the input by FX Amount into the output, always keeping the input's alpha.
#pragma once

#include "effects/frame.h"
#include "effects/gradient/emboss_blocks.h"

namespace zor::gradient {

// ZorRelief1 keeps nothing of its own: everything a frame needs lives in the frame step's locals.
struct EmbossState {};

// Parameter order of the plug-in's table.
enum EmbossParam : size_t { kEmbossFxAmount, kEmbossDirection, kEmbossParamCount };

// One frame after the framework's checks. The input view is changed (byte 0 of its inner pixels
// holds their grey values afterwards), the work image's inner pixels are rewritten, its border never.
void renderEmboss(const FrameContext& ctx);

// The same with a chosen instruction set (one that isaAvailable reports), for comparing them.
void renderEmboss(const FrameContext& ctx, Isa isa);

}  // namespace zor::gradient
