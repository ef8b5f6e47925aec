// Output file names: a plain name receives the last frame; a name with one frame-number field
// ("%d", "%4d", "%03d") receives every frame, numbered from 1. "%%" stands for a percent sign.
#pragma once

#include <cstdint>
#include <string>

namespace ffhost {

struct OutputName {
    std::string prefix;
    std::string suffix;
    bool fNumbered = false;  // false: prefix is the whole name
    bool fZeroPad = false;
    uint32_t nWidth = 0;     // minimum digit count
};

// UsageError for any other '%' field, a second number field, or a field wider than 9.
OutputName parseOutputName(const std::string& pattern);

std::string outputFileName(const OutputName& name, uint32_t frameNumber);

}  // namespace ffhost
