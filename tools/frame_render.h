// Hands frames to a plug-in instance through code 3 (in place), 14 (input and output frame) or 16
// (the host's own multi-frame record), the way a host playing a still picture would.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/image.h"
#include "tools/plugin_client.h"

namespace ffhost {

struct RenderJob {
    uint32_t nCode = zor::kProcessFrame;
    uint32_t nFrames = 1;
};

// Each frame starts from a fresh copy of input (frame order, in the instance's format): a plug-in
// may change its input frame. Under codes 14 and 16 the output frame is the host's own buffer, zero
// before the first frame and holding the previous result after it. onFrame gets the frame number
// (from 1) and the output. PluginFailure, naming the code and the frame, on kPlugFail.
void renderFrames(const PluginInstance& instance, const Image& input, const RenderJob& job,
                  const std::function<void(uint32_t, const Image&)>& onFrame);

}  // namespace ffhost
