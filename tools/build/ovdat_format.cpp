/*
 * Converts between frames of colour numbers and the bytes of a picture library. Writing starts at
 * write_library, which has choose_encoding pick a format for each non-empty frame and encode_frame
 * build its record, then sets the records behind an offset table. Reading goes the other way:
 * read_library cuts out the stored records and decode_record turns one back into pixels. Frames
 * hold the top row first and records the bottom row first, so both directions flip the rows.
 */
#include "tools/build/ovdat_format.h"

#include <algorithm>

#include "dos/bytes.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "platform/video.h"

namespace ovdat {

namespace {

constexpr uint8_t CLEAR = 9;  // the transparent colour of encodings 4 and 5

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> header(const Frame& frame, uint8_t encoding) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint32_t>(frame.height));
    put16(out, static_cast<uint32_t>(frame.width));
    out.push_back(encoding);
    out.push_back(0);
    return out;
}

// Colour nibble of a pixel for the encodings where 9 stands for "transparent".
uint8_t nibble(const Frame& frame, int x, int y) {
    // On an odd width row_bytes asks for one pixel past the end; without this test it would get
    // the first pixel of the next row.
    if (x >= frame.width) return CLEAR;
    uint8_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
    return p == TRANSPARENT ? CLEAR : p;
}

// The bytes of one row, two pixels a byte (an odd width is padded with a clear pixel).
std::vector<uint8_t> row_bytes(const Frame& frame, int y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < frame.width; x += 2) {
        row.push_back(static_cast<uint8_t>(nibble(frame, x, y) << 4 | nibble(frame, x + 1, y)));
    }
    return row;
}

// Writes a row as counted pieces closed by a 0 byte. A count of 1 to 127 is followed by that many
// literal bytes; 129 to 255 means that the next byte repeats count minus 127 times. An empty row
// must not come out, because its lone 0 would read as the end of the picture.
void encode_rle_row(const std::vector<uint8_t>& row, std::vector<uint8_t>& out) {
    size_t end = row.size();
    // Clear pairs at the end of a row draw nothing; keep one so that the row is not empty.
    while (end > 1 && row[end - 1] == (CLEAR << 4 | CLEAR))
        --end;
    size_t at = 0;
    std::vector<uint8_t> literal;
    auto flush = [&] {
        if (literal.empty()) return;
        out.push_back(static_cast<uint8_t>(literal.size()));
        out.insert(out.end(), literal.begin(), literal.end());
        literal.clear();
    };
    while (at < end) {
        size_t run = 1;
        while (at + run < end && row[at + run] == row[at] && run < 128)
            ++run;
        // A pair found while literals are pending joins them, since a run there would split the
        // literal and cost another count byte. The bytes 12 33 33 45 become 04 12 33 33 45, five
        // bytes instead of six.
        if (run >= 3 || (run == 2 && literal.empty())) {
            flush();
            out.push_back(static_cast<uint8_t>(127 + run));
            out.push_back(row[at]);
            at += run;
        } else {
            literal.push_back(row[at]);
            ++at;
            if (literal.size() == 127) flush();
        }
    }
    flush();
    out.push_back(0);
}

bool row_clear(const Frame& frame, int y) {
    for (int x = 0; x < frame.width; ++x) {
        if (nibble(frame, x, y) != CLEAR) return false;
    }
    return true;
}

// The length of the record at `offset`, or 0 when it does not lie whole inside `size` bytes.
uint32_t record_length(const uint8_t* data, uint32_t size, uint32_t offset) {
    if (offset >= size) return 0;
    return static_cast<uint32_t>(image_record_length(data + offset, size - offset));
}

}  // namespace

uint8_t choose_encoding(const Frame& frame, std::string& error) {
    if (frame.width < 1 || frame.height < 1 || frame.width > SCREEN_W || frame.height > SCREEN_H) {
        error = "a frame must be 1 to 640 pixels wide and 1 to 480 high";
        return 0;
    }
    bool uses_clear =
        std::find(frame.pixels.begin(), frame.pixels.end(), CLEAR) != frame.pixels.end();
    // In encodings 4 and 5 the nibble 9 means transparent, so a frame that really shows colour 9
    // would get holes. The masked format keeps transparency in separate bits and can hold all 16
    // colours.
    if (uses_clear) {
        if (frame.width == 32 && frame.height == 32) return IMAGE_FORMAT_MASKED;
        error = "colour 9 (light blue, 'B') needs a 32 x 32 frame; this one is " +
                std::to_string(frame.width) + " x " + std::to_string(frame.height);
        return 0;
    }
    // Both records are built in full to compare their sizes, and a tie goes to run-length. A fully
    // transparent 32 x 32 frame takes 10 bytes as run-length (6 of header, 01 99 00 for the one
    // row kept, 00 for the end) against 518 as plain.
    size_t rle = encode_frame(frame, IMAGE_FORMAT_RLE).size();
    size_t plain = encode_frame(frame, IMAGE_FORMAT_PLAIN).size();
    return rle <= plain ? IMAGE_FORMAT_RLE : IMAGE_FORMAT_PLAIN;
}

std::vector<uint8_t> encode_frame(const Frame& frame, uint8_t encoding) {
    std::vector<uint8_t> out = header(frame, encoding);
    // This branch takes 32 x 32 for granted without looking at the frame's size. It writes 512
    // bytes of colours, then 128 bytes of mask, where a set bit tells a transparent pixel from a
    // real colour 0.
    if (encoding == IMAGE_FORMAT_MASKED) {
        for (int y = 31; y >= 0; --y) {
            for (int x = 0; x < 32; x += 2) {
                auto at = [&](int px) {
                    uint8_t p = frame.pixels[static_cast<size_t>(y) * 32 + px];
                    return static_cast<uint8_t>(p == TRANSPARENT ? 0 : p);
                };
                out.push_back(static_cast<uint8_t>(at(x) << 4 | at(x + 1)));
            }
        }
        for (int y = 31; y >= 0; --y) {
            for (int byte = 0; byte < 4; ++byte) {
                uint8_t bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    if (frame.pixels[static_cast<size_t>(y) * 32 + byte * 8 + bit] == TRANSPARENT) {
                        bits |= static_cast<uint8_t>(0x80 >> bit);
                    }
                }
                out.push_back(bits);
            }
        }
        return out;
    }
    if (encoding == IMAGE_FORMAT_RLE) {
        // Clear rows at the top need not be stored: the picture may end below them.
        int top = 0;
        // The loop stops before the last row so that at least one row is stored. The skipped rows
        // come back as transparent, because decode_record starts from a clear frame of the
        // header's height.
        while (top < frame.height - 1 && row_clear(frame, top))
            ++top;
        for (int y = frame.height - 1; y >= top; --y)
            encode_rle_row(row_bytes(frame, y), out);
        out.push_back(0);
        return out;
    }
    for (int y = frame.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row = row_bytes(frame, y);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The output is assigned only after the frames are encoded and the size is checked, so a failure
// leaves bytes as it was; encodings may by then be partly filled. library.frames must reach index
// FRAMES.
bool write_library(const Library& library, std::vector<uint8_t>& bytes, std::string& error,
                   std::vector<uint8_t>* encodings) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> table(TABLE_ENTRIES + 1, 0);
    if (encodings != nullptr) encodings->assign(FRAMES + 1, 0);
    // Only entry 1 may point at offset 0; without a frame 1 the data starts with a pad byte.
    if (library.frames[1].empty()) data.push_back(0);
    // The count starts at 1 and the loop does not add frame 1, so that frame is counted whether or
    // not it has a picture: frames 2 and 3 alone give 3.
    int present = 1;
    for (int n = 1; n <= FRAMES; ++n) {
        const Frame& frame = library.frames[n];
        if (frame.empty()) continue;
        std::string why;
        uint8_t encoding = choose_encoding(frame, why);
        if (encoding == 0) {
            error = "frame " + std::to_string(n) + ": " + why;
            return false;
        }
        if (encodings != nullptr) (*encodings)[n] = encoding;
        std::vector<uint8_t> record = encode_frame(frame, encoding);
        table[n] = static_cast<uint32_t>(data.size());
        if (n > 1) ++present;
        data.insert(data.end(), record.begin(), record.end());
    }
    if (data.size() > DATA_LIMIT) {
        error = "the pictures take " + std::to_string(data.size()) +
                " bytes, more than the 64,512 bytes of pictures the shell reads";
        return false;
    }
    bytes.assign(DATA_OFFSET, 0);
    bytes[0] = static_cast<uint8_t>(present);
    bytes[1] = static_cast<uint8_t>(present >> 8);
    bytes[2] = static_cast<uint8_t>(library.frames_per_slot);
    for (int n = 1; n <= TABLE_ENTRIES; ++n) {
        for (int i = 0; i < 4; ++i)
            bytes[4 * n + i] = static_cast<uint8_t>(table[n] >> (8 * i));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return true;
}

// There is no error result: fewer than 4 bytes give the defaults, a file that ends before the data
// area gives just the two header values, and an unusable entry leaves its frame empty.
StoredLibrary read_library(const std::vector<uint8_t>& bytes) {
    StoredLibrary library;
    if (bytes.size() < 4) return library;
    library.picture_count = read_u16(bytes.data());
    library.frames_per_slot = bytes[2] == 0 ? 1 : bytes[2];
    if (bytes.size() < DATA_OFFSET) return library;
    uint32_t size = static_cast<uint32_t>(
        std::min<size_t>(bytes.size() - DATA_OFFSET, static_cast<size_t>(DATA_LIMIT)));
    library.data_size = size;
    const uint8_t* data = bytes.data() + DATA_OFFSET;
    for (int n = 1; n <= FRAMES; ++n) {
        uint32_t entry = read_u32(bytes.data() + 4 * n);
        // An entry of 0 means no picture, except for frame 1, whose record may really start at
        // offset 0; there record_length decides.
        if (entry == 0 && n != 1) continue;
        uint32_t offset = entry & 0xFFFF;
        uint32_t length = record_length(data, size, offset);
        if (length == 0) continue;
        StoredFrame& frame = library.frames[n];
        frame.offset = offset;
        frame.encoding = data[offset + 4];
        frame.record.assign(data + offset, data + offset + length);
    }
    return library;
}

bool decode_record(const std::vector<uint8_t>& record, Frame& frame) {
    uint32_t size = static_cast<uint32_t>(record.size());
    // The loops below do no bounds checks of their own and lean on this one. It also has to turn
    // away unknown encodings, since whatever is not masked or plain is decoded as run-length.
    if (record_length(record.data(), size, 0) == 0) return false;
    const uint8_t* r = record.data();
    uint8_t encoding = r[4];
    if (encoding == IMAGE_FORMAT_MASKED) {
        frame.width = frame.height = 32;
        frame.pixels.assign(32 * 32, 0);
        for (int y = 0; y < 32; ++y) {
            const uint8_t* row = r + IMAGE_HEADER + 16 * (31 - y);
            const uint8_t* mask = r + IMAGE_HEADER + 512 + 4 * (31 - y);
            for (int x = 0; x < 32; ++x) {
                bool clear = (mask[x / 8] & (0x80 >> (x % 8))) != 0;
                uint8_t pair = row[x / 2];
                frame.pixels[static_cast<size_t>(y) * 32 + x] =
                    clear ? TRANSPARENT : static_cast<uint8_t>(x % 2 ? pair & 15 : pair >> 4);
            }
        }
        return true;
    }
    auto colour = [](uint8_t c) { return c == CLEAR ? TRANSPARENT : c; };
    if (encoding == IMAGE_FORMAT_PLAIN || encoding == IMAGE_FORMAT_PLAIN_ALT) {
        frame.height = read_u16(r);
        frame.width = read_u16(r + 2);
        frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, TRANSPARENT);
        int row_size = (frame.width + 1) / 2;
        for (int y = 0; y < frame.height; ++y) {
            const uint8_t* row =
                r + IMAGE_HEADER + static_cast<size_t>(row_size) * (frame.height - 1 - y);
            for (int x = 0; x < frame.width; ++x) {
                uint8_t pair = row[x / 2];
                frame.pixels[static_cast<size_t>(y) * frame.width + x] =
                    colour(x % 2 ? pair & 15 : pair >> 4);
            }
        }
        return true;
    }
    // Run-length: gather the rows bottom first, then size the frame to what they cover.
    std::vector<std::vector<uint8_t>> rows(1);
    uint32_t at = IMAGE_HEADER;
    while (true) {
        uint8_t n = r[at];
        if (n == 0) {
            ++at;
            // A 0 with nothing gathered in the open row is the end mark, and that empty row is
            // dropped. The bytes 01 12 00 00 leave one row holding 12.
            if (rows.back().empty()) {
                rows.pop_back();
                break;
            }
            rows.emplace_back();
            continue;
        }
        std::vector<uint8_t>& row = rows.back();
        if (n >= 128) {
            // Undoes the 127 + run of encode_rle_row: 130 gives 3 copies.
            row.insert(row.end(), static_cast<size_t>(n - 127), r[at + 1]);
            at += 2;
        } else {
            row.insert(row.end(), r + at + 1, r + at + 1 + n);
            at += n + 1u;
        }
    }
    // The header's size when it has one (rows are padded to whole bytes), else what the rows
    // cover.
    int width = read_u16(r + 2);
    int height = read_u16(r);
    // A missing width comes from the longest row at two pixels a byte, so 3 bytes give 6 pixels.
    if (width == 0) {
        for (const auto& row : rows)
            width = std::max<int>(width, static_cast<int>(row.size()) * 2);
    }
    if (height == 0) height = static_cast<int>(rows.size());
    if (width == 0 || height == 0) return false;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<size_t>(width) * height, TRANSPARENT);
    // The first row gathered is the bottom of the frame. Rows beyond the height are dropped, and
    // pixels that no row covers stay transparent.
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) < height; ++i) {
        int y = height - 1 - static_cast<int>(i);
        for (size_t b = 0; b < rows[i].size(); ++b) {
            for (int half = 0; half < 2; ++half) {
                int x = static_cast<int>(2 * b) + half;
                if (x >= width) break;
                uint8_t c = half ? rows[i][b] & 15 : rows[i][b] >> 4;
                frame.pixels[static_cast<size_t>(y) * width + x] = colour(c);
            }
        }
    }
    return true;
}

// The first call also sets the colour scheme and enters graphics, in that order, before any colour
// is read. The index wraps at 16, so 17 gives colour 1.
uint32_t shell_colour(int index) {
    static bool palette_set = false;
    if (!palette_set) {
        set_default_colour_scheme();
        enter_graphics();
        palette_set = true;
    }
    PaletteRgb c = get_palette_rgb(index & 15);
    return static_cast<uint32_t>(pc::dac_to_8bit(c.r)) << 16 |
           static_cast<uint32_t>(pc::dac_to_8bit(c.g)) << 8 | pc::dac_to_8bit(c.b);
}

// Compares squared differences weighted 3 for red, 4 for green and 2 for blue, so being 10 off
// costs 300, 400 or 200. The -1 marks that no distance is known yet, and a tie keeps the lower
// index.
uint8_t nearest_colour(uint8_t r, uint8_t g, uint8_t b) {
    uint8_t best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        uint32_t c = shell_colour(i);
        long dr = static_cast<long>(c >> 16 & 255) - r;
        long dg = static_cast<long>(c >> 8 & 255) - g;
        long db = static_cast<long>(c & 255) - b;
        long distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (best_distance < 0 || distance < best_distance) {
            best_distance = distance;
            best = static_cast<uint8_t>(i);
        }
    }
    return best;
}

}  // namespace ovdat
