/*
 * Creates zero-filled images within the size limits and converts between picture and frame row
 * order.
 */
#include "tools/image.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace ffhost {

Image makeImage(uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        throw std::invalid_argument("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1x1 .. " + std::to_string(kMaxImageSide) + "x" +
                                    std::to_string(kMaxImageSide));
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        throw std::invalid_argument("pixel size must be 3 or 4 bytes, not " + std::to_string(bytesPerPixel));
    Image image;
    image.nWidth = width;
    image.nHeight = height;
    image.nBytesPerPixel = bytesPerPixel;
    // With sides capped at 16384 and at most 4 bytes per pixel, this is at most 1073741824 bytes,
    // computed in size_t.
    image.aPixels.assign(size_t(width) * height * bytesPerPixel, 0);
    return image;
}

Image pictureToFrame(const Image& picture, uint32_t orientation) {
    // Any orientation other than 2 returns an unchanged copy.
    if (orientation != 2) return picture;
    Image frame = picture;
    for (uint32_t y = 0; y < picture.nHeight; ++y)
        std::memcpy(frame.row(y), picture.row(picture.nHeight - 1 - y), picture.rowBytes());
    return frame;
}

}  // namespace ffhost
