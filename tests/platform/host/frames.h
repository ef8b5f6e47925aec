// A few frames of one plug-in instance through codes 3, 14 and 16, with the host's records and
// frames in guarded memory; every output goes into the report as a digest.
#pragma once

#include "describe.h"

namespace zor::platform {

struct FormatCase {
    uint32_t nWidth, nHeight, nBitDepth, nOrientation;
};

void runFrames(PlugClient& plug, Report& report, const PluginFacts& facts, const FormatCase& format, int round,
               bool showErrorBox);

}  // namespace zor::platform
