// PNG pictures as 8-bit RGBA, rows top first: how Gem's [pix_image] hands a picture to a plug-in
// and how its saved buffers come back. Grey and RGB pictures gain an opaque alpha; no gamma or
// colour conversion is applied, as Gem applies none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zor::platform {

struct RgbaImage {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint8_t> aPixels;  // nWidth * nHeight * 4 bytes
};

// False with why set when the file cannot be read as a PNG.
bool readPngRgba(const std::string& path, RgbaImage& image, std::string& why);
bool writePngRgba(const std::string& path, const RgbaImage& image, std::string& why);

}  // namespace zor::platform
