/*
 * Formats a parameter value into its 16-byte display field, switching to exponent form when the
 * fixed text is too long.
 */
#include "host/parameter_display.h"

#include <cstdio>
#include <cstring>

namespace zor {

const char* formatParameterDisplay(ParamValueRecord& param) {
    char text[64];
    int length = std::snprintf(text, sizeof text, "%f", double(param.flValue));
    if (length < 0 || length >= int(sizeof param.szDisplay))
        length = std::snprintf(text, sizeof text, "%.6e", double(param.flValue));
    std::memset(param.szDisplay, ' ', sizeof param.szDisplay);
    // Text still too long or failed leaves an empty string, so the NUL always lands within the 16
    // bytes.
    if (length < 0 || length >= int(sizeof param.szDisplay)) length = 0;
    std::memcpy(param.szDisplay, text, size_t(length));
    param.szDisplay[length] = '\0';
    return param.szDisplay;
}

}  // namespace zor
