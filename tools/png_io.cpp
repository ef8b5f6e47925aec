/*
 * Reads and writes PNG files through libpng's simplified API, with PngImage owning the png_image
 * record so png_image_free runs on every exit, including a throw. Reading takes two steps:
 * begin_read fills in the file's size, the size is checked against kMaxImageSide, then the wanted
 * format is set and finish_read decodes into an Image from makeImage. Writing fills the record
 * from the Image and needs one call. Each libpng failure goes through failPng, which adds the path
 * and libpng's message.
 */
#include "tools/png_io.h"

#include <png.h>

#include <stdexcept>

namespace ffhost {
namespace {

// libpng's simplified API reports errors through the image record instead of longjmp, which
// keeps C++ objects on the stack safe.
struct PngImage {
    png_image image{};
    // The simplified API refuses a record whose version field is not PNG_IMAGE_VERSION, so it is
    // set before any call.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

[[noreturn]] void failPng(const std::string& what, const std::string& path, const png_image& image) {
    std::string reason = image.message[0] != '\0' ? std::string(image.message) : std::string("unknown error");
    throw std::runtime_error("cannot " + what + " PNG file '" + path + "': " + reason);
}

}  // namespace

Image readPng(const std::string& path, uint32_t bytesPerPixel) {
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        throw std::invalid_argument("pixel size must be 3 or 4 bytes");
    PngImage png;
    if (!png_image_begin_read_from_file(&png.image, path.c_str())) failPng("read", path, png.image);
    // Checking before makeImage means a header claiming a huge size is refused before any pixel
    // memory is reserved.
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > kMaxImageSide ||
        png.image.height > kMaxImageSide)
        throw std::runtime_error("PNG file '" + path + "' is " + std::to_string(png.image.width) + "x" +
                                 std::to_string(png.image.height) + ", outside 1x1 .. " +
                                 std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide));
    // begin_read stored the file's own format here; overwriting it before finish_read makes libpng
    // convert to 8-bit RGB or RGBA.
    png.image.format = bytesPerPixel == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    Image image = makeImage(png.image.width, png.image.height, bytesPerPixel);
    // A positive stride of rowBytes puts the first file row at the top, e.g. 640 pixels x 3 bytes
    // = 1920 bytes per row.
    if (!png_image_finish_read(&png.image, nullptr, image.aPixels.data(), png_int_32(image.rowBytes()), nullptr))
        failPng("read", path, png.image);
    return image;
}

void writePng(const std::string& path, const Image& image) {
    if (image.nBytesPerPixel != 3 && image.nBytesPerPixel != 4)
        throw std::invalid_argument("pixel size must be 3 or 4 bytes");
    PngImage png;
    png.image.width = image.nWidth;
    png.image.height = image.nHeight;
    png.image.format = image.nBytesPerPixel == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png.image, path.c_str(), 0, image.aPixels.data(), png_int_32(image.rowBytes()),
                                 nullptr))
        failPng("write", path, png.image);
}

}  // namespace ffhost
