#pragma once

#include "host/freeframe.h"

namespace zor {

// Writes the value as "%f" text into the record's 16 display bytes: 16 spaces first, then the text
// and its NUL, so 0.5 gives "0.500000", NUL and seven spaces. A value whose fixed text would not fit
// (|v| of 10^8 and more, or -10^7 and less, only reachable before the next frame clamps it) is
// shown in exponent form instead, which always fits.
const char* formatParameterDisplay(ParamValueRecord& param);

}  // namespace zor
