// Build-time tool of the graphics layer: makes the two built-in fonts from the console face
// (linked in as raw code page 437 tables) and our own glyphs, the built-in pictures in format 5
// and the pointer images as mouse-driver masks, all from their pixel-art sources, and writes
// them as one C++ source.
//
//   gfx_assets --glyphs GLYPHS.txt --pictures PICTURES.txt --pointers POINTERS.txt
//              --output OUT.cpp
//
// Glyph blocks are 8 x 16 ('W' ink, '.' blank) with font=main|big|both and code=N. The fonts
// are checked against their metrics; a glyph that breaks them fails the build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/build/pixelart.h"

namespace gfx_face {
extern const uint8_t regular[256][16];
extern const uint8_t bold[141][16];
}  // namespace gfx_face

namespace {

constexpr int H = 16;
constexpr int MAIN_COUNT = 256;
constexpr int BIG_COUNT = 141;
constexpr uint8_t W = 15;

using Glyph = std::vector<uint8_t>;  // 16 rows

bool fail(const std::string& message) {
    std::fprintf(stderr, "gfx_assets: %s\n", message.c_str());
    return false;
}

std::string where(const std::string& file, const PixelPicture& p) {
    return file + ":" + std::to_string(p.line) + ": block '" + p.name + "'";
}

bool parse_int(const std::string* text, int low, int high, int& value) {
    if (text == nullptr || text->empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text->c_str(), &end, 0);
    if (*end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

// The face's capitals stand on rows 2-11; the big font's stand on rows 1-12. Two rows are
// doubled, one above the middle bar and one below it, choosing rows that equal a neighbour
// (pure vertical strokes) so that bars and diagonals keep their weight.
Glyph stretch(const uint8_t* g) {
    auto plain = [&](int r) { return g[r] == g[r - 1] || g[r] == g[r + 1]; };
    int upper = 4;
    for (int r : {4, 3, 5})
        if (plain(r)) {
            upper = r;
            break;
        }
    int lower = 9;
    for (int r : {9, 8, 10})
        if (plain(r)) {
            lower = r;
            break;
        }
    std::vector<int> from;
    for (int r = 1; r <= 14; ++r) {
        from.push_back(r);
        if (r == upper || r == lower) from.push_back(r);
    }
    Glyph out(H, 0);
    for (int r = 0; r < H; ++r)
        out[r] = g[from[r]];
    return out;
}

bool check_metrics(const char* font, const std::vector<Glyph>& glyphs, int top, int bottom,
                   int max_column) {
    for (const char* s = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; *s; ++s) {
        const Glyph& g = glyphs[static_cast<uint8_t>(*s)];
        int first = -1, last = -1, columns = 0;
        for (int r = 0; r < H; ++r) {
            if (g[r] == 0) continue;
            if (first < 0) first = r;
            last = r;
            columns |= g[r];
        }
        const uint8_t allowed = static_cast<uint8_t>(0xFF << (7 - max_column));
        if (first != top || last != bottom || (columns & ~allowed) != 0)
            return fail(std::string(font) + " font: '" + *s + "' stands on rows " +
                        std::to_string(first) + "-" + std::to_string(last) + ", needs " +
                        std::to_string(top) + "-" + std::to_string(bottom) +
                        (max_column < 7 ? " within columns 0-" + std::to_string(max_column)
                                        : std::string()));
    }
    return true;
}

bool build_fonts(const std::string& file, std::vector<Glyph>& main_font,
                 std::vector<Glyph>& big_font) {
    std::vector<PixelPicture> blocks;
    std::string error;
    if (!read_pixel_art_file(file, blocks, error)) return fail(error);

    main_font.assign(MAIN_COUNT, Glyph(H, 0));
    for (int c = 0; c < MAIN_COUNT; ++c)
        main_font[c].assign(gfx_face::regular[c], gfx_face::regular[c] + H);

    struct Own {
        int code;
        bool main, big;
        Glyph rows;
    };
    std::vector<Own> own;
    for (const PixelPicture& b : blocks) {
        if (b.width != 8 || b.height != H) return fail(where(file, b) + " is not 8 x 16");
        Own o{};
        if (!parse_int(pixel_attribute(b, "code"), 0, 255, o.code))
            return fail(where(file, b) + " needs code=0..255");
        const std::string* font = pixel_attribute(b, "font");
        if (font == nullptr || (*font != "main" && *font != "big" && *font != "both"))
            return fail(where(file, b) + " needs font=main, big or both");
        o.main = *font != "big";
        o.big = *font != "main";
        if (o.big && o.code >= BIG_COUNT)
            return fail(where(file, b) + ": the big font ends at code 140");
        o.rows.assign(H, 0);
        for (int r = 0; r < H; ++r)
            for (int i = 0; i < 8; ++i) {
                const uint8_t v = b.pixels[r * 8 + i];
                if (v == W)
                    o.rows[r] |= static_cast<uint8_t>(0x80 >> i);
                else if (v != PIXEL_TRANSPARENT)
                    return fail(where(file, b) + ": glyph rows use 'W' and '.' only");
            }
        own.push_back(o);
    }
    for (const Own& o : own)
        if (o.main) main_font[o.code] = o.rows;
    main_font['_'] = Glyph(H, 0);
    main_font['_'][13] = 0xFF;

    big_font.assign(BIG_COUNT, Glyph(H, 0));
    for (int c = 0; c < BIG_COUNT; ++c) {
        // The symbols below the space are the main font's, so that both fonts agree on them.
        if (c < 32 || c == 127)
            big_font[c] = main_font[c];
        else
            big_font[c] = stretch(gfx_face::bold[c]);
    }
    for (const Own& o : own)
        if (o.big) big_font[o.code] = o.rows;
    big_font['_'] = Glyph(H, 0);
    big_font['_'][14] = 0xFF;
    big_font['_'][15] = 0xFF;

    return check_metrics("main", main_font, 2, 11, 6) && check_metrics("big", big_font, 1, 12, 7);
}

struct Picture {
    std::string name;
    std::vector<uint8_t> record;
};

bool build_pictures(const std::string& file, std::vector<Picture>& out) {
    std::vector<PixelPicture> blocks;
    std::string error;
    if (!read_pixel_art_file(file, blocks, error)) return fail(error);
    for (const PixelPicture& b : blocks) {
        const int bytes_per_row = (b.width + 1) / 2;
        Picture p{b.name, {}};
        p.record = {static_cast<uint8_t>(b.height),
                    static_cast<uint8_t>(b.height >> 8),
                    static_cast<uint8_t>(b.width),
                    static_cast<uint8_t>(b.width >> 8),
                    5,
                    0};
        for (int r = b.height - 1; r >= 0; --r)
            for (int i = 0; i < bytes_per_row; ++i) {
                uint8_t nibbles[2] = {9, 9};
                for (int k = 0; k < 2; ++k) {
                    const int x = 2 * i + k;
                    if (x >= b.width) continue;
                    const uint8_t v = b.pixels[r * b.width + x];
                    if (v == 9)
                        return fail(where(file, b) + ": colour 9 is the transparent nibble");
                    if (v == PIXEL_INVERT)
                        return fail(where(file, b) + ": '~' belongs to pointer shapes");
                    nibbles[k] = v == PIXEL_TRANSPARENT ? 9 : v;
                }
                p.record.push_back(static_cast<uint8_t>(nibbles[0] << 4 | nibbles[1]));
            }
        out.push_back(std::move(p));
    }
    return true;
}

struct Pointer {
    std::string name;
    uint16_t masks[32];
};

bool build_pointers(const std::string& file, std::vector<Pointer>& out) {
    std::vector<PixelPicture> blocks;
    std::string error;
    if (!read_pixel_art_file(file, blocks, error)) return fail(error);
    for (const PixelPicture& b : blocks) {
        if (b.width != 16 || b.height != 16) return fail(where(file, b) + " is not 16 x 16");
        Pointer p{b.name, {}};
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 16; ++i) {
                const uint16_t bit = static_cast<uint16_t>(0x8000 >> i);
                switch (b.pixels[r * 16 + i]) {
                    case PIXEL_TRANSPARENT:
                        p.masks[r] |= bit;
                        break;
                    case PIXEL_INVERT:
                        p.masks[r] |= bit;
                        p.masks[16 + r] |= bit;
                        break;
                    case 0:
                        break;
                    case W:
                        p.masks[16 + r] |= bit;
                        break;
                    default:
                        return fail(where(file, b) + ": pointers use '.', 'k', 'W' and '~'");
                }
            }
        out.push_back(p);
    }
    return true;
}

void hex(std::string& s, unsigned v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    s += buf;
}

void write_font(std::string& s, const char* name, const std::vector<Glyph>& glyphs) {
    s += "const uint8_t " + std::string(name) + "[" + std::to_string(glyphs.size()) + "][16] = {\n";
    for (size_t c = 0; c < glyphs.size(); ++c) {
        s += "    {";
        for (int r = 0; r < H; ++r) {
            hex(s, glyphs[c][r], 2);
            if (r + 1 < H) s += ",";
        }
        s += "},  // " + std::to_string(c) + "\n";
    }
    s += "};\n\n";
}

int usage() {
    std::fprintf(stderr,
                 "usage: gfx_assets --glyphs FILE --pictures FILE --pointers FILE --output FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string glyphs, pictures, pointers, output;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--glyphs")
            glyphs = argv[i + 1];
        else if (a == "--pictures")
            pictures = argv[i + 1];
        else if (a == "--pointers")
            pointers = argv[i + 1];
        else if (a == "--output")
            output = argv[i + 1];
        else
            return usage();
    }
    if (argc % 2 == 0 || glyphs.empty() || pictures.empty() || pointers.empty() || output.empty())
        return usage();

    std::vector<Glyph> main_font, big_font;
    std::vector<Picture> pics;
    std::vector<Pointer> ptrs;
    if (!build_fonts(glyphs, main_font, big_font) || !build_pictures(pictures, pics) ||
        !build_pointers(pointers, ptrs))
        return 1;

    std::string s = "// Generated at build time by gfx_assets; do not edit.\n";
    s += "#include \"gfx/assets.h\"\n\nnamespace gfx_generated {\n\n";
    write_font(s, "main_font_glyphs", main_font);
    write_font(s, "big_font_glyphs", big_font);
    for (size_t i = 0; i < pics.size(); ++i) {
        s += "static const uint8_t picture_" + std::to_string(i) + "[] = {";
        for (size_t k = 0; k < pics[i].record.size(); ++k) {
            if (k % 16 == 0) s += "\n    ";
            hex(s, pics[i].record[k], 2);
            s += ",";
        }
        s += "\n};\n";
    }
    s += "\nconst GeneratedPicture pictures[] = {\n";
    for (size_t i = 0; i < pics.size(); ++i)
        s += "    {\"" + pics[i].name + "\", picture_" + std::to_string(i) + ", " +
             std::to_string(pics[i].record.size()) + "},\n";
    s +=
        "    {nullptr, nullptr, 0},\n};\nconst int picture_count = " + std::to_string(pics.size()) +
        ";\n\n";
    s += "const GeneratedPointer pointer_images[] = {\n";
    for (const Pointer& p : ptrs) {
        s += "    {\"" + p.name + "\", {";
        for (int k = 0; k < 32; ++k) {
            if (k % 8 == 0) s += "\n        ";
            hex(s, p.masks[k], 4);
            s += ",";
        }
        s += "}},\n";
    }
    s += "    {nullptr, {}},\n};\nconst int pointer_image_count = " + std::to_string(ptrs.size()) +
         ";\n\n}  // namespace gfx_generated\n";

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << s;
    if (!out) {
        fail("cannot write " + output);
        return 1;
    }
    return 0;
}
