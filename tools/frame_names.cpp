/*
 * Parses an output name pattern into the text before and after its single frame-number field, and
 * rebuilds a file name from these parts for each frame.
 */
#include "tools/frame_names.h"

#include "tools/usage_error.h"

namespace ffhost {

OutputName parseOutputName(const std::string& pattern) {
    OutputName name;
    // Literal characters go to the prefix until the number field is found, and to the suffix after
    // it.
    std::string* text = &name.prefix;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            *text += pattern[i];
            continue;
        }
        size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '%') {
            *text += '%';
            i = j;
            continue;
        }
        bool zeroPad = false;
        if (j < pattern.size() && pattern[j] == '0') {
            zeroPad = true;
            ++j;
        }
        uint32_t width = 0;
        size_t digits = 0;
        for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j, ++digits)
            width = width * 10 + uint32_t(pattern[j] - '0');
        // Only one width digit is allowed, and the '0' flag needs that digit: "%03d" gives zero
        // padding to width 3, while "%0d" and "%12d" are rejected.
        if (j >= pattern.size() || pattern[j] != 'd' || digits > 1 || (zeroPad && digits == 0))
            throw UsageError("output name \"" + pattern +
                             "\": only one frame number field like %d, %4d or %03d is allowed "
                             "(width up to 9), and %% for a percent sign");
        if (name.fNumbered)
            throw UsageError("output name \"" + pattern + "\" has more than one frame number field");
        name.fNumbered = true;
        name.fZeroPad = zeroPad;
        name.nWidth = width;
        text = &name.suffix;
        i = j;
    }
    return name;
}

std::string outputFileName(const OutputName& name, uint32_t frameNumber) {
    if (!name.fNumbered) return name.prefix;
    std::string digits = std::to_string(frameNumber);
    // Pads on the left up to the width, so frame 7 with "%03d" gives "007" and with "%4d" gives
    // three spaces then "7"; longer numbers are kept whole.
    if (digits.size() < name.nWidth) digits.insert(0, name.nWidth - digits.size(), name.fZeroPad ? '0' : ' ');
    return name.prefix + digits + name.suffix;
}

}  // namespace ffhost
