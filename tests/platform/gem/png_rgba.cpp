/*
 * Reads and writes PNG files through libpng as tightly packed 8-bit RGBA rows, top row first.
 * Reading asks libpng to expand palette and low-depth data, strip 16-bit samples to 8, turn grey
 * into RGB and add an opaque alpha where none exists, so every accepted file ends as 4 bytes per
 * pixel. Both functions catch libpng errors through setjmp and return false with a reason. The
 * File wrapper closes the file on every return.
 */
#include "png_rgba.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace zor::platform {
namespace {

// Deleter for the unique_ptr below, so each return path, including the one after setjmp, closes
// the file.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool readPngRgba(const std::string& path, RgbaImage& image, std::string& why) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        why = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A null png leaves info null as well, so the single test below covers both failed
    // allocations.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    // libpng jumps back here on a decoding error, after which the structures are released and the
    // call fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        why = path + " is not a readable PNG";
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds 0xFF after the colour bytes only for pictures without alpha; pictures with alpha keep
    // theirs.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the transform calls and come before png_read_image, or the rows would not arrive
    // as 4-byte RGBA.
    png_read_update_info(png, info);
    image.nWidth = png_get_image_width(png, info);
    image.nHeight = png_get_image_height(png, info);
    // The size_t cast before multiplying keeps width times height from wrapping in 32 bits;
    // 331x201 gives 266124 bytes.
    image.aPixels.assign(size_t(image.nWidth) * image.nHeight * 4, 0);
    rows.resize(image.nHeight);
    // Row pointers into the one buffer, each nWidth * 4 bytes after the last, row 0 first.
    for (uint32_t y = 0; y < image.nHeight; ++y) rows[y] = image.aPixels.data() + size_t(y) * image.nWidth * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool writePngRgba(const std::string& path, const RgbaImage& image, std::string& why) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        why = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        why = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        why = "cannot encode " + path;
        return false;
    }
    png_init_io(png, file.get());
    // 8-bit RGBA without interlacing, so each row's 4-byte pixels go out in the same layout they
    // have in aPixels.
    png_set_IHDR(png, info, image.nWidth, image.nHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < image.nHeight; ++y)
        png_write_row(png, image.aPixels.data() + size_t(y) * image.nWidth * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace zor::platform
