// PNG files in picture order (first row = top of the picture): RGB files for 3-byte pixels, RGBA
// files for 4-byte pixels, channels in byte order 0, 1, 2 (,3), so a file shows what the bytes are.
#pragma once

#include <string>

#include "tools/image.h"

namespace ffhost {

// Reads any PNG libpng understands (grey, palette, 16-bit, with or without alpha) as 8-bit RGB or
// RGBA; a file without alpha read as RGBA gets alpha 255, a file with alpha read as RGB is
// composited onto black. std::runtime_error naming the file on any failure.
Image readPng(const std::string& path, uint32_t bytesPerPixel);

// Writes the image as an 8-bit RGB or RGBA PNG; std::runtime_error naming the file on failure.
void writePng(const std::string& path, const Image& image);

}  // namespace ffhost
