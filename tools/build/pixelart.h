// The pixel-art text format of the project's pictures: blocks of rows, one character a pixel,
// each block started by a header line "@ name key=value ...". Used by the build tools that
// turn the picture sources into the binary formats.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint8_t PIXEL_TRANSPARENT = 255;  // '.'
constexpr uint8_t PIXEL_INVERT = 254;       // '~', pointer shapes only

struct PixelPicture {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in the order written
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height, top row first: 0-15 or the two above
    int line = 0;                 // line number of the header, for messages
};

// Parses a whole source. On failure returns false and sets error to
// "FILE:LINE: message"; pictures then holds the blocks read before the fault.
bool parse_pixel_art(const std::string& text, const std::string& file_name,
                     std::vector<PixelPicture>& pictures, std::string& error);

// Reads and parses a file; a file that cannot be read is an error naming it.
bool read_pixel_art_file(const std::string& path, std::vector<PixelPicture>& pictures,
                         std::string& error);

// The value of an attribute, or nullptr when the block has none of that key.
const std::string* pixel_attribute(const PixelPicture& picture, const std::string& key);

// The pixel value a legend character stands for, or -1 for a character outside the legend.
int pixel_value(char c);
