// ovdat: makes, inspects and edits picture libraries (OV.DAT).
//
//   ovdat build [--frames F] --output OV.DAT SOURCE...   picture sources (text) to a library
//   ovdat export OV.DAT SHEET.png                        a contact sheet of every slot
//   ovdat import OV.DAT SLOT FRAME.png [--frame N] [--output NEW.DAT]
//                                                        a PNG as a frame of a slot
//   ovdat icon OV.DAT SLOT SIZE ICON.png                 a slot's first frame as an icon of
//                                                        SIZE x SIZE pixels, transparent where
//                                                        the picture is
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/palette.h"
#include "platform/host_file.h"
#include "platform/video.h"
#include "tools/build/ovdat_format.h"
#include "tools/build/pixelart.h"

namespace {

using ovdat::Frame;
using ovdat::Library;

// The return value is the exit code, so a mode can end with return fail(...). Code 1 means the
// work failed; usage() returns 2 for a wrong command line.
int fail(const std::string& message) {
    std::fprintf(stderr, "ovdat: %s\n", message.c_str());
    return 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: ovdat build [--frames F] --output OV.DAT SOURCE...\n"
                 "       ovdat export OV.DAT SHEET.png\n"
                 "       ovdat import OV.DAT SLOT FRAME.png [--frame N] [--output NEW.DAT]\n"
                 "       ovdat icon OV.DAT SLOT SIZE ICON.png\n");
    return 2;
}

// A library is far smaller; a file beyond this is no library.
constexpr size_t LIBRARY_FILE_MAX = 16 * 1024 * 1024;

// The whole file; false with the reason after "PATH: cannot be read: ".
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::string text;
    // The reason comes back bare in error, so the path is put in front of it here and callers can
    // pass error straight to fail().
    if (!pc::read_regular_file(path, LIBRARY_FILE_MAX, text, error)) {
        error = path + ": cannot be read: " + error;
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written beside the target and then moved over it, so a failure keeps the old file.
    std::string temporary = path + ".new";
    {
        // The block ends the stream's life, and with it closes the file, before the rename below.
        // Some systems refuse to move a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    // This overload puts a failure in error and does not throw, so the caller gets a plain false.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// Takes decimal digits only: a sign, a space or an empty text is refused, so a parsed value is
// never negative and callers need test only its upper bound. On failure value keeps what it held.
bool parse_number(const std::string& text, int& value) {
    // Six digits give at most 999999, so std::stoi below cannot overflow or throw. Leading zeros
    // count towards the six.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stoi(text);
    return true;
}

// ---- build ----

int build(const std::vector<std::string>& args) {
    int frames_per_slot = 4;
    std::string output;
    std::vector<std::string> sources;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option is recognised only with a word after it. As the last word it falls through to
        // the sources.
        if (args[i] == "--frames" && i + 1 < args.size()) {
            // The range is tested only after the parse succeeded. At least 1 is needed because the
            // slot arithmetic below divides by this number.
            if (!parse_number(args[++i], frames_per_slot) || frames_per_slot < 1 ||
                frames_per_slot > 255) {
                return fail("--frames wants a number from 1 to 255");
            }
        } else if (args[i] == "--output" && i + 1 < args.size()) {
            output = args[++i];
        } else {
            sources.push_back(args[i]);
        }
    }
    if (output.empty() || sources.empty()) return usage();
    // Sorting makes the result independent of the order on the command line, including which
    // source is named first when two claim the same slot.
    std::sort(sources.begin(), sources.end());

    Library library;
    library.frames_per_slot = frames_per_slot;
    std::map<int, std::string> slot_source;  // which file a slot came from
    // The highest slot whose last frame still fits. With 1024 frames and 4 per slot this is (1024
    // - 4) / 4 = 255, and slot 255 ends at frame 255 * 4 + 4 = 1024.
    int max_slot = (ovdat::FRAMES - frames_per_slot) / frames_per_slot;
    for (const std::string& source : sources) {
        std::vector<PixelPicture> pictures;
        std::string error;
        if (!read_pixel_art_file(source, pictures, error)) return fail(error);
        // Counts the frames of each slot within this source. It can start afresh for each file
        // because a slot may not be shared between files.
        std::map<int, int> frames_seen;
        for (const PixelPicture& picture : pictures) {
            std::string where = source + ":" + std::to_string(picture.line) + ": ";
            const std::string* slot_text = pixel_attribute(picture, "slot");
            int slot = 0;
            // The null test must come first, since the attribute is dereferenced by the parse. No
            // test for a negative slot is needed, as parse_number refuses a sign.
            if (slot_text == nullptr || !parse_number(*slot_text, slot) || slot > max_slot) {
                return fail(where + "block '" + picture.name + "' needs slot=N with N from 0 to " +
                            std::to_string(max_slot));
            }
            // Several blocks of one source may name the same slot and become its successive
            // frames; a block in a second source is an error that names the first.
            auto owner = slot_source.find(slot);
            if (owner != slot_source.end() && owner->second != source) {
                return fail(where + "slot " + std::to_string(slot) + " is already drawn in " +
                            owner->second);
            }
            slot_source[slot] = source;
            // The first block for a slot gets index 0, the next 1, so the order of blocks in the
            // source is the order of frames in the slot.
            int index = frames_seen[slot]++;
            if (index >= frames_per_slot) {
                return fail(where + "slot " + std::to_string(slot) + " has more than " +
                            std::to_string(frames_per_slot) + " frames");
            }
            Frame frame;
            frame.width = picture.width;
            frame.height = picture.height;
            frame.pixels = picture.pixels;
            // Picture sources mark transparency with their own pixel value, which is changed here
            // to the library's. Inverting pixels have no counterpart in a library and stop the
            // build.
            for (uint8_t& p : frame.pixels) {
                if (p == PIXEL_INVERT) {
                    return fail(where + "'~' (invert) belongs to pointer shapes, not to pictures");
                }
                if (p == PIXEL_TRANSPARENT) p = ovdat::TRANSPARENT;
            }
            std::string why;
            // Only a refusal, 0, matters here and the chosen encoding is dropped. Asking now lets
            // the message name the source and line; a failure in write_library can name only the
            // output.
            if (ovdat::choose_encoding(frame, why) == 0) return fail(where + why);
            // Frames are numbered from 1, hence the + 1. With 4 frames per slot, the second block
            // of slot 2 becomes frame 2 * 4 + 1 + 1 = 10. The move empties frame, so it must
            // follow the encoding test.
            library.frames[slot * frames_per_slot + 1 + index] = std::move(frame);
        }
    }
    // Frame 1 is the first frame of slot 0. Its absence is only a warning and the library is still
    // written.
    if (library.frames[1].empty()) std::fprintf(stderr, "ovdat: warning: slot 0 has no picture\n");

    std::vector<uint8_t> bytes;
    std::string error;
    // The library is complete in memory before the output is touched, so an error up to here
    // leaves an existing file as it was.
    if (!ovdat::write_library(library, bytes, error)) return fail(output + ": " + error);
    if (!write_file(output, bytes)) return fail(output + ": cannot be written");
    return 0;
}

// ---- PNG ----

// Pixels 0xRRGGBB, or with alpha 0xAARRGGBB.
bool write_png(const std::string& path, const std::vector<uint32_t>& rgb, int width, int height,
               bool alpha = false) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests must stand before setjmp, because png_jmpbuf needs a live png structure.
    // libpng's default error handling jumps back to this point.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The alpha byte is the highest in the word but the last in a PNG pixel: 0xFF123456 is
            // stored as 12 34 56 FF. Without alpha the top byte is ignored.
            uint32_t c = rgb[static_cast<size_t>(y) * width + x];
            png_byte* p = &row[static_cast<size_t>(channels) * x];
            p[0] = static_cast<png_byte>(c >> 16);
            p[1] = static_cast<png_byte>(c >> 8);
            p[2] = static_cast<png_byte>(c);
            if (alpha) p[3] = static_cast<png_byte>(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a disk that fills up at the end shows only in
    // this result.
    return std::fclose(file) == 0;
}

// Reads a PNG as 8-bit RGBA; false with a message on failure.
bool read_png(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
              std::string& error) {
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes, error)) return false;
    png_image image;
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = path + ": " + image.message;
        return false;
    }
    // Set after the header is read, since that call fills in the file's own format. Asking for
    // RGBA makes libpng convert palette, grey and 16-bit files, so callers see one layout.
    image.format = PNG_FORMAT_RGBA;
    // Checked before the pixel buffer is allocated, which bounds it to 640 * 480 * 4 = 1228800
    // bytes. Leaving between the two read calls requires freeing what the first one set up.
    if (image.width > 640 || image.height > 480) {
        png_image_free(&image);
        error = path + ": a frame is at most 640 x 480 pixels";
        return false;
    }
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // No background is given because the output keeps its alpha, and a row stride of 0 means the
    // rows lie packed one after another.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// ---- export ----

// Digits 3 x 5, for the slot numbers of the sheet.
constexpr const char* DIGITS[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"}, {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "##.", "..#", "##."},
    {".##", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "##."},
};

// A canvas of 0xRRGGBB pixels stored row by row from the top, the layout write_png expects.
struct Sheet {
    int width, height;
    std::vector<uint32_t> rgb;
    Sheet(int w, int h, uint32_t background)
        : width(w), height(h), rgb(static_cast<size_t>(w) * h, background) {}
    // Pixels outside the canvas are dropped, so the drawing code need not clip its own shapes.
    void put(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            rgb[static_cast<size_t>(y) * width + x] = c;
    }
    // Draws a number with its top left corner at x, y. The value must not be negative: each
    // character is used as an index into DIGITS, and a minus sign has no entry there.
    void number(int x, int y, int value, int scale, uint32_t c) {
        std::string text = std::to_string(value);
        for (char ch : text) {
            const auto& glyph = DIGITS[ch - '0'];
            for (int gy = 0; gy < 5; ++gy) {
                for (int gx = 0; gx < 3; ++gx) {
                    if (glyph[gy][gx] != '#') continue;
                    // Walks the scale x scale square of one lit dot. At scale 2, s = 0 to 3 gives
                    // the offsets (0,0), (1,0), (0,1) and (1,1).
                    for (int s = 0; s < scale * scale; ++s) {
                        put(x + gx * scale + s % scale, y + gy * scale + s / scale, c);
                    }
                }
            }
            // Three dots of digit and one of space, so at scale 2 the digits start 8 pixels apart.
            x += 4 * scale;
        }
    }
};

// Draws a record on the emulated screen over a field of the background colour and reads the
// pixels back as the shell's colours: exactly what the desktop would show.
std::vector<uint32_t> render(const ovdat::StoredFrame& stored, int width, int height,
                             uint8_t background) {
    pc::VideoAdapter& video = pc::video();
    // The box grows upwards and to the right from this bottom left corner: a height of 32 covers
    // rows 269 to 300. Callers ask for at most 96 x 96, which keeps it on rows 205 to 300 and
    // columns 64 to 159.
    constexpr int X = 64, BOTTOM = 300;
    // The field must be repainted on each call, or transparent pixels would show what the previous
    // picture left there.
    for (int y = BOTTOM - height + 1; y <= BOTTOM; ++y) {
        std::memset(video.pixels + y * pc::SCREEN_WIDTH + X, background, width);
    }
    uint8_t format = stored.encoding == 7 ? 5 : stored.encoding;
    draw_image_by_format(format, X, BOTTOM, stored.record.data(), stored.record.size());
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 of the result is the top row of the box, the same row the clearing loop starts
            // with. Whatever the record draws outside the box is not read back.
            int sy = BOTTOM - height + 1 + y;
            out[static_cast<size_t>(y) * width + x] =
                ovdat::shell_colour(video.pixels[sy * pc::SCREEN_WIDTH + X + x]);
        }
    }
    return out;
}

// Works in two passes: the first finds the slots in use and the largest picture, which fix the
// size of the sheet; the second draws them.
int export_sheet(const std::vector<std::string>& args) {
    if (args.size() != 2) return usage();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_file(args[0], bytes, error)) return fail(error);
    ovdat::StoredLibrary library = ovdat::read_library(bytes);
    ovdat::shell_colour(0);  // the shell's palette on the emulated screen

    // Slot by slot; each cell shows the frames on the desktop green and on the menu grey.
    constexpr int SCALE = 2, CELL_FRAME = 32, LABEL = 34, GAP = 6;
    const int f = library.frames_per_slot;
    std::vector<int> slots;
    int biggest = CELL_FRAME;
    // Only slots whose last frame lies within the library are visited. The loop relies on f being
    // at least 1 to come to an end.
    for (int slot = 0; slot * f + f <= ovdat::FRAMES; ++slot) {
        bool any = false;
        for (int i = 1; i <= f; ++i) {
            const ovdat::StoredFrame& frame = library.frames[slot * f + i];
            if (frame.record.empty()) continue;
            any = true;
            Frame decoded;
            // A record that does not decode still lists its slot but has no say in the cell size.
            // Sides count up to 96, so a 120 x 50 picture asks for 96 and larger ones are cut to
            // the box.
            if (ovdat::decode_record(frame.record, decoded)) {
                biggest =
                    std::max({biggest, std::min(decoded.width, 96), std::min(decoded.height, 96)});
            }
        }
        if (any) slots.push_back(slot);
    }
    if (slots.empty()) return fail(args[0] + ": holds no pictures");
    // With biggest = 32 and f = 4, frame_box is 32 * 2 + 6 = 70, cell_w is 34 + 280 + 6 = 320 and
    // cell_h is 146. Seven slots then take 1600 / 320 = 5 columns and 2 rows, a sheet of 1600 x
    // 312.
    const int frame_box = biggest * SCALE + GAP;
    const int cell_w = LABEL + f * frame_box + GAP;
    const int cell_h = 2 * frame_box + GAP;
    // A cell wider than 1600 pixels would give 0 columns and a division by zero below, so at least
    // one column is kept.
    const int columns = std::max(1, std::min(static_cast<int>(slots.size()), 1600 / cell_w));
    const int rows = (static_cast<int>(slots.size()) + columns - 1) / columns;
    Sheet sheet(columns * cell_w, rows * cell_h + 20, 0x202020);
    // The number of slots in use goes into the 20-pixel strip above the cells.
    sheet.number(4, 4, static_cast<int>(slots.size()), 2, 0xFFFFFF);

    const uint8_t backgrounds[2] = {2, 7};  // desktop green, menu band grey
    for (size_t i = 0; i < slots.size(); ++i) {
        int slot = slots[i];
        int ox = static_cast<int>(i % columns) * cell_w;
        int oy = 20 + static_cast<int>(i / columns) * cell_h;
        // Four digits at scale 2 end just before LABEL: they cover columns 4 to 33 of the cell.
        sheet.number(ox + 4, oy + 6, slot, 2, 0xFFFF55);
        // Empty frames at the end of a slot are left off, while those before its last picture are
        // drawn as outlines. A listed slot has a picture, so shown ends at 1 or more.
        int shown = f;
        while (shown > 0 && library.frames[slot * f + shown].record.empty())
            --shown;
        for (int k = 0; k < shown; ++k) {
            const ovdat::StoredFrame& stored = library.frames[slot * f + 1 + k];
            for (int b = 0; b < 2; ++b) {
                int fx = ox + LABEL + k * frame_box;
                int fy = oy + b * frame_box;
                if (stored.record.empty()) {
                    // A gap inside the slot: a dark outline where the frame would be.
                    int side = biggest * SCALE - 1;
                    for (int d = 0; d <= side; ++d) {
                        sheet.put(fx + d, fy, 0x505050);
                        sheet.put(fx + d, fy + side, 0x505050);
                        sheet.put(fx, fy + d, 0x505050);
                        sheet.put(fx + side, fy + d, 0x505050);
                    }
                    continue;
                }
                // Rendered once per background, since transparent pixels take the colour of the
                // field beneath them.
                std::vector<uint32_t> pixels = render(stored, biggest, biggest, backgrounds[b]);
                // Each picture pixel becomes a SCALE x SCALE square: sheet offset (5, 3) takes
                // picture pixel (2, 1).
                for (int y = 0; y < biggest * SCALE; ++y) {
                    for (int x = 0; x < biggest * SCALE; ++x) {
                        sheet.put(fx + x, fy + y,
                                  pixels[static_cast<size_t>(y / SCALE) * biggest + x / SCALE]);
                    }
                }
            }
        }
    }
    if (!write_png(args[1], sheet.rgb, sheet.width, sheet.height)) {
        return fail(args[1] + ": cannot be written");
    }
    return 0;
}

// ---- import ----

int import_frame(const std::vector<std::string>& args) {
    std::vector<std::string> plain;
    std::string output;
    // 0 stands for no --frame given, which is why the option itself accepts numbers only from 1.
    int frame_in_slot = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--output" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--frame" && i + 1 < args.size()) {
            if (!parse_number(args[++i], frame_in_slot) || frame_in_slot < 1) {
                return fail("--frame wants a frame number from 1");
            }
        } else {
            plain.push_back(args[i]);
        }
    }
    int slot = 0;
    if (plain.size() != 3 || !parse_number(plain[1], slot)) return usage();
    const std::string& library_path = plain[0];
    // Without --output the library is replaced in place. That works because it is read whole
    // before write_file moves the new one over it.
    if (output.empty()) output = library_path;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_file(library_path, bytes, error)) return fail(error);
    ovdat::StoredLibrary stored = ovdat::read_library(bytes);
    Library library;
    library.frames_per_slot = stored.frames_per_slot;
    // The stored records are turned back into pixels under the same frame numbers, because
    // write_library takes a Library of pixel frames. The whole library is thus written anew, not
    // just the changed frame.
    for (int n = 1; n <= ovdat::FRAMES; ++n) {
        if (!stored.frames[n].record.empty())
            ovdat::decode_record(stored.frames[n].record, library.frames[n]);
    }
    const int f = library.frames_per_slot;
    // This must precede any use of the slot as an index. With 4 frames per slot, slot 255 ends at
    // 1024 and passes; slot 256 would end at 1028.
    if (slot * f + f > ovdat::FRAMES) {
        return fail("slot " + plain[1] + " lies beyond the library's 1024 frames");
    }
    if (frame_in_slot > f) {
        return fail("a slot of this library holds " + std::to_string(f) + " frames");
    }
    if (frame_in_slot == 0) {
        // The next frame of the slot, after those it already has.
        frame_in_slot = 1;
        // Stops at the first empty frame, so a gap between pictures is filled before the end of
        // the slot. Passing f means there was none.
        while (frame_in_slot <= f && !library.frames[slot * f + frame_in_slot].empty())
            ++frame_in_slot;
        if (frame_in_slot > f) {
            return fail("slot " + plain[1] + " is full; choose the frame to replace with --frame");
        }
    }

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!read_png(plain[2], rgba, width, height, error)) return fail(error);
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint8_t* p = &rgba[4 * i];
        // Alpha is cut at the half: 127 becomes transparent, 128 becomes a solid colour. The
        // colour of a partly transparent pixel is matched as it stands, without blending.
        frame.pixels[i] = p[3] < 128 ? ovdat::TRANSPARENT : ovdat::nearest_colour(p[0], p[1], p[2]);
    }
    // Tested before the frame is moved into the library, so that a refusal is reported against the
    // PNG and nothing is written.
    if (ovdat::choose_encoding(frame, error) == 0) return fail(plain[2] + ": " + error);
    library.frames[slot * f + frame_in_slot] = std::move(frame);

    std::vector<uint8_t> out;
    if (!ovdat::write_library(library, out, error)) return fail(error);
    if (!write_file(output, out)) return fail(output + ": cannot be written");
    // Slot and frame in the slot are what the user gave or the search found; the number in
    // brackets counts through the whole library, such as 3 * 4 + 2 = 14 for frame 2 of slot 3.
    std::printf("slot %d frame %d (frame number %d) now holds %s\n", slot, frame_in_slot,
                slot * f + frame_in_slot, plain[2].c_str());
    return 0;
}

// ---- icon ----

constexpr uint32_t OPAQUE = 0xFF000000;

// Halves a square picture: each 2 x 2 block becomes the colour most of its pixels have (an
// opaque one on a tie, else the first in reading order), so that no colour appears that the
// picture does not hold.
std::vector<uint32_t> halve(const std::vector<uint32_t>& pixels, int side) {
    // An odd side rounds down, which leaves the last row and column out of the result.
    const int half = side / 2;
    std::vector<uint32_t> out(static_cast<size_t>(half) * half);
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            uint32_t block[4];
            // k / 2 is the row and k % 2 the column within the block, so block holds its pixels in
            // reading order, on which the tie rule depends.
            for (int k = 0; k < 4; ++k)
                block[k] = pixels[static_cast<size_t>(2 * y + k / 2) * side + 2 * x + k % 2];
            uint32_t best = block[0];
            int best_count = 0;
            // With clear, red, clear, red, clear is taken first with a count of 2; red then also
            // counts 2 and replaces it, being opaque. Between two opaque colours the earlier one
            // stays, since a tie alone does not replace it.
            for (uint32_t candidate : block) {
                const int count = static_cast<int>(std::count(block, block + 4, candidate));
                const bool opaque_over_clear =
                    count == best_count && (candidate & OPAQUE) != 0 && (best & OPAQUE) == 0;
                if (count > best_count || opaque_over_clear) {
                    best = candidate;
                    best_count = count;
                }
            }
            out[static_cast<size_t>(y) * half + x] = best;
        }
    }
    return out;
}

int export_icon(const std::vector<std::string>& args) {
    int slot = 0, size = 0;
    if (args.size() != 4 || !parse_number(args[1], slot) || !parse_number(args[2], size))
        return usage();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_file(args[0], bytes, error)) return fail(error);
    ovdat::StoredLibrary library = ovdat::read_library(bytes);
    const int index = slot * library.frames_per_slot + 1;
    Frame decoded;
    // The order matters: the index is checked against the library before it is used, and only a
    // record that is present is decoded.
    if (index > ovdat::FRAMES || library.frames[index].record.empty() ||
        !ovdat::decode_record(library.frames[index].record, decoded))
        return fail(args[0] + ": slot " + args[1] + " holds no picture");
    // The picture must be square for halve() and fit the box that render() draws in.
    const int side = decoded.width;
    if (decoded.height != side || side > 96)
        return fail("slot " + args[1] + " is no square picture of at most 96 pixels");
    // For a 32-pixel picture this accepts 16, 32, 64, 96 and so on. Whole multiples keep each
    // picture pixel a square of equal size.
    if (size != side / 2 && (size < side || size % side != 0))
        return fail("an icon of slot " + args[1] + " is " + std::to_string(side) +
                    " pixels times a whole number, or half of it");

    // The picture drawn as the shell draws it, over two backgrounds: where they show through,
    // the picture is transparent.
    ovdat::shell_colour(0);
    const std::vector<uint32_t> on_black = render(library.frames[index], side, side, 0);
    const std::vector<uint32_t> on_white = render(library.frames[index], side, side, 15);
    std::vector<uint32_t> picture(on_black.size());
    // A pixel the picture draws has the same colour over both fields; one that differs is
    // background showing through. Black that is drawn becomes 0xFF000000 and so stays distinct
    // from 0 for transparent.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = on_black[i] == on_white[i] ? (on_black[i] | OPAQUE) : 0;

    std::vector<uint32_t> icon;
    if (size < side) {
        icon = halve(picture, side);
    } else {
        // A scale of 1 copies the picture as it is. At 96 from 32 the scale is 3, and icon pixel
        // (7, 2) takes picture pixel (2, 0).
        const int scale = size / side;
        icon.resize(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                icon[static_cast<size_t>(y) * size + x] =
                    picture[static_cast<size_t>(y / scale) * side + x / scale];
    }
    if (!write_png(args[3], icon, size, size, true)) return fail(args[3] + ": cannot be written");
    return 0;
}

}  // namespace

// The first argument picks the mode and the rest go to it without the program name. The mode's
// return value is the exit code: 0 for success, 1 for a failure, 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string mode = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (mode == "build") return build(args);
    if (mode == "export") return export_sheet(args);
    if (mode == "import") return import_frame(args);
    if (mode == "icon") return export_icon(args);
    return usage();
}
