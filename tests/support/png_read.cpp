/*
 * Decodes a PNG through libpng's simplified interface and packs each pixel into one integer. The
 * outputs are set after both libpng calls succeed, so a failed read leaves them as they were.
 */
#include "tests/support/png_read.h"

#include <png.h>

bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set before the buffer is made, because PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = buffer[i * 3] << 16 | buffer[i * 3 + 1] << 8 | buffer[i * 3 + 2];
    return true;
}
