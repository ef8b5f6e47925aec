// Frames under a host's own floating-point settings, as hosts run the plug-ins: exceptions unmasked
// (set through _control87 on Windows, as Delphi programs and others do), other rounding modes,
// flush-to-zero. Each run must give the bytes of the default settings and leave the host's settings
// as they were after every call.
#pragma once

#include "describe.h"

namespace zor::platform {

void runUnderHostFloatSettings(PlugClient& plug, Report& report, const PluginFacts& facts);

}  // namespace zor::platform
