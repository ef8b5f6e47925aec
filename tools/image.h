// A picture or frame held by the command-line host: 8 bits per channel, 3 or 4 bytes per pixel,
// rows back to back. Byte 0 is red, 1 green, 2 blue, 3 alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ffhost {

// Large enough for any video frame a host would hand over, small enough that every size product
// fits 32-bit arithmetic and libpng's row stride.
inline constexpr uint32_t kMaxImageSide = 16384;

struct Image {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nBytesPerPixel = 0;
    std::vector<uint8_t> aPixels;

    size_t rowBytes() const { return size_t(nWidth) * nBytesPerPixel; }
    uint8_t* row(uint32_t y) { return aPixels.data() + size_t(y) * rowBytes(); }
    const uint8_t* row(uint32_t y) const { return aPixels.data() + size_t(y) * rowBytes(); }
};

// A zero-filled image; std::invalid_argument for a side of 0 or above kMaxImageSide, or a pixel
// size other than 3 or 4.
Image makeImage(uint32_t width, uint32_t height, uint32_t bytesPerPixel);

// Orientation 1: the frame's first row is the picture's top row. Orientation 2: the frame's first
// row is the picture's bottom row. Converting either way is the same row flip.
Image pictureToFrame(const Image& picture, uint32_t orientation);
inline Image frameToPicture(const Image& frame, uint32_t orientation) { return pictureToFrame(frame, orientation); }

}  // namespace ffhost
