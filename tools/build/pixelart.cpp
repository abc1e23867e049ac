/*
 * Turns picture text into PixelPicture blocks. parse_pixel_art walks the lines with one block open
 * at a time: parse_header starts it, pixel rows are checked and added to it, and a blank line, the
 * next header or the end of the text closes it and moves it to the result. The first fault stops
 * the parse with a message that gives file and line.
 */
#include "tools/build/pixelart.h"

#include <sstream>

#include "platform/host_file.h"

namespace {

// A picture source is a few kilobytes of text.
constexpr size_t PIXEL_ART_FILE_MAX = 16 * 1024 * 1024;

// A character's position is its colour number, so the order must not change: 'k' is 0, 'w' is 7
// and 'B' is 9.
constexpr char LEGEND[] = "kbgcrmywKBGCRMYW";

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string trim_right(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && is_space(s[end - 1]))
        --end;
    return s.substr(0, end);
}

bool fail(std::string& error, const std::string& file, int line, const std::string& message) {
    error = file + ":" + std::to_string(line) + ": " + message;
    return false;
}

// "@ name key=value ..." into a fresh picture.
bool parse_header(const std::string& line_text, const std::string& file, int line,
                  PixelPicture& picture, std::string& error) {
    std::istringstream words(line_text.substr(1));
    std::string word;
    if (!(words >> word)) return fail(error, file, line, "block header without a name");
    picture = PixelPicture{};
    picture.name = word;
    picture.line = line;
    while (words >> word) {
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty value
        // is accepted, an empty key is not.
        size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0)
            return fail(error, file, line, "attribute '" + word + "' is not key=value");
        picture.attributes.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return true;
}

}  // namespace

int pixel_value(char c) {
    if (c == '.') return PIXEL_TRANSPARENT;
    if (c == '~') return PIXEL_INVERT;
    for (int i = 0; i < 16; ++i)
        if (LEGEND[i] == c) return i;
    return -1;
}

bool parse_pixel_art(const std::string& text, const std::string& file_name,
                     std::vector<PixelPicture>& pictures, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool in_block = false;
    PixelPicture current;

    // Does nothing when no block is open, so repeated blank lines are harmless. A block without
    // rows is reported at its header's line.
    auto finish = [&]() -> bool {
        if (!in_block) return true;
        in_block = false;
        if (current.height == 0)
            return fail(error, file_name, current.line, "block '" + current.name + "' has no rows");
        pictures.push_back(std::move(current));
        return true;
    };

    while (std::getline(in, raw)) {
        ++line;
        // Tested before trimming and only in the first column. Such a line is skipped without
        // closing the block, unlike a blank one.
        if (!raw.empty() && raw[0] == '#') continue;
        std::string row = trim_right(raw);
        if (row.empty()) {
            if (!finish()) return false;
            continue;
        }
        if (row[0] == '@') {
            if (!finish()) return false;
            if (!parse_header(row, file_name, line, current, error)) return false;
            in_block = true;
            continue;
        }
        if (!in_block) return fail(error, file_name, line, "picture row outside a block");
        // The first row sets the width that later rows must match after trailing space is trimmed.
        if (current.height > 0 && static_cast<int>(row.size()) != current.width)
            return fail(error, file_name, line,
                        "row is " + std::to_string(row.size()) + " pixels wide, block '" +
                            current.name + "' is " + std::to_string(current.width));
        for (size_t i = 0; i < row.size(); ++i) {
            int v = pixel_value(row[i]);
            if (v < 0)
                return fail(error, file_name, line,
                            std::string("unknown character '") + row[i] + "' in column " +
                                std::to_string(i + 1));
            current.pixels.push_back(static_cast<uint8_t>(v));
        }
        current.width = static_cast<int>(row.size());
        ++current.height;
    }
    // Closes a last block that has no blank line after it.
    return finish();
}

bool read_pixel_art_file(const std::string& path, std::vector<PixelPicture>& pictures,
                         std::string& error) {
    std::string text;
    if (!pc::read_regular_file(path, PIXEL_ART_FILE_MAX, text, error)) {
        error = path + ": cannot be read: " + error;
        return false;
    }
    return parse_pixel_art(text, path, pictures, error);
}

// With a repeated key the first one written wins. The pointer leads into the picture and holds
// only while its attributes stay unchanged.
const std::string* pixel_attribute(const PixelPicture& picture, const std::string& key) {
    for (const auto& [k, v] : picture.attributes)
        if (k == key) return &v;
    return nullptr;
}
