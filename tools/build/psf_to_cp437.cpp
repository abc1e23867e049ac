// Build-time tool: reads a PSF1 or PSF2 console font (8 x 16 glyphs with a Unicode table) and
// writes a C++ source holding a table of code page 437 glyphs, 16 bytes each, top row first,
// bit 7 the leftmost pixel.
//
//   psf_to_cp437 --input FONT.psf --output OUT.cpp --name [NAMESPACE::]IDENT
//                [--count N] [--glyph CODE=U+XXXX[,U+YYYY...]] [--empty CODE]
//
// Each code takes the glyph of its own character; --glyph names other characters to try in
// order (the first the font has wins), --empty leaves a code blank for the caller to fill.
// A code whose character the font lacks is an error naming the code and the character.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dos/bytes.h"
#include "platform/cp437_table.h"
#include "platform/utf8.h"

namespace {

constexpr int GLYPH_HEIGHT = 16;

struct Font {
    std::vector<uint8_t> glyphs;  // glyph_count * bytes_per_glyph
    int glyph_count = 0;
    int bytes_per_glyph = 0;
    std::map<char32_t, int> glyph_of;  // Unicode character -> glyph number
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "psf_to_cp437: %s\n", message.c_str());
    return false;
}

bool read_psf(const std::vector<uint8_t>& d, Font& font) {
    size_t table = 0;
    bool has_table = false;
    bool psf2 = false;
    int width = 8, height = 0;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        font.glyph_count = (d[2] & 0x01) ? 512 : 256;
        has_table = (d[2] & 0x06) != 0;
        height = d[3];
        font.bytes_per_glyph = height;
        table = 4 + static_cast<size_t>(font.glyph_count) * font.bytes_per_glyph;
    } else if (d.size() >= 32 && read_u32(d.data()) == 0x864AB572) {
        psf2 = true;
        uint32_t header = read_u32(d.data() + 8);
        has_table = (read_u32(d.data() + 12) & 1) != 0;
        font.glyph_count = static_cast<int>(read_u32(d.data() + 16));
        font.bytes_per_glyph = static_cast<int>(read_u32(d.data() + 20));
        height = static_cast<int>(read_u32(d.data() + 24));
        width = static_cast<int>(read_u32(d.data() + 28));
        if (font.glyph_count <= 0 || font.glyph_count > 65536 || font.bytes_per_glyph <= 0 ||
            font.bytes_per_glyph > 4096)
            return fail("damaged PSF2 header");
        table = header + static_cast<size_t>(font.glyph_count) * font.bytes_per_glyph;
        if (header > d.size()) return fail("damaged PSF2 header");
    } else {
        return fail("not a PSF1 or PSF2 font");
    }
    if (width != 8 || height != GLYPH_HEIGHT || font.bytes_per_glyph != GLYPH_HEIGHT)
        return fail("font is " + std::to_string(width) + " x " + std::to_string(height) +
                    ", need 8 x 16");
    if (table > d.size()) return fail("font file is cut short");
    size_t start = table - static_cast<size_t>(font.glyph_count) * font.bytes_per_glyph;
    font.glyphs.assign(d.begin() + start, d.begin() + table);
    if (!has_table) return fail("font has no Unicode table");

    const std::string_view text(reinterpret_cast<const char*>(d.data()), d.size());
    size_t at = table;
    for (int g = 0; g < font.glyph_count && at < d.size(); ++g) {
        bool in_sequence = false;
        if (!psf2) {
            while (at + 1 < d.size()) {
                uint16_t u = d[at] | d[at + 1] << 8;
                at += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) in_sequence = true;
                if (!in_sequence) font.glyph_of.emplace(u, g);
            }
        } else {
            while (at < d.size()) {
                if (d[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (d[at] == 0xFE) {
                    in_sequence = true;
                    ++at;
                    continue;
                }
                const char32_t c = pc::next_utf8(text, at);
                if (c == pc::UTF8_BROKEN) return fail("damaged Unicode table");
                if (!in_sequence) font.glyph_of.emplace(c, g);
            }
        }
    }
    return true;
}

bool parse_code(const std::string& s, int count, int& code) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    if (s.empty() || *end != '\0' || v < 0 || v >= count) return false;
    code = static_cast<int>(v);
    return true;
}

bool parse_char(const std::string& s, char32_t& c) {
    if (s.size() < 3 || (s[0] != 'U' && s[0] != 'u') || s[1] != '+') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str() + 2, &end, 16);
    if (*end != '\0' || v > 0x10FFFF) return false;
    c = static_cast<char32_t>(v);
    return true;
}

std::string hex_char(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

int usage() {
    std::fprintf(stderr,
                 "usage: psf_to_cp437 --input FONT.psf --output OUT.cpp --name [NS::]IDENT\n"
                 "       [--count N] [--glyph CODE=U+XXXX[,U+YYYY...]] [--empty CODE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, name;
    int count = 256;
    std::vector<std::pair<std::string, std::string>> glyph_args;
    std::vector<std::string> empty_args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--input") {
            input = v;
        } else if (a == "--output") {
            output = v;
        } else if (a == "--name") {
            name = v;
        } else if (a == "--count") {
            if (!parse_code(v, 257, count) || count == 0) return usage();
        } else if (a == "--glyph") {
            size_t eq = v.find('=');
            if (eq == std::string::npos) return usage();
            glyph_args.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--empty") {
            empty_args.push_back(v);
        } else {
            return usage();
        }
    }
    if (input.empty() || output.empty() || name.empty()) return usage();

    std::vector<std::vector<char32_t>> wanted(count);
    std::vector<bool> empty(count, false);
    for (int c = 0; c < count; ++c)
        wanted[c].push_back(pc::CP437_TO_UNICODE[c]);
    for (auto& [code_text, list] : glyph_args) {
        int code;
        if (!parse_code(code_text, count, code)) {
            std::fprintf(stderr, "psf_to_cp437: bad code '%s' in --glyph\n", code_text.c_str());
            return 2;
        }
        wanted[code].clear();
        size_t from = 0;
        while (from <= list.size()) {
            size_t comma = list.find(',', from);
            std::string item = list.substr(from, comma == std::string::npos ? comma : comma - from);
            char32_t ch;
            if (!parse_char(item, ch)) {
                std::fprintf(stderr, "psf_to_cp437: bad character '%s' in --glyph\n", item.c_str());
                return 2;
            }
            wanted[code].push_back(ch);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    for (auto& code_text : empty_args) {
        int code;
        if (!parse_code(code_text, count, code)) {
            std::fprintf(stderr, "psf_to_cp437: bad code '%s' in --empty\n", code_text.c_str());
            return 2;
        }
        empty[code] = true;
    }

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "psf_to_cp437: cannot read %s\n", input.c_str());
        return 1;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    Font font;
    if (!read_psf(data, font)) return 1;

    std::vector<uint8_t> table(static_cast<size_t>(count) * GLYPH_HEIGHT, 0);
    bool missing = false;
    for (int c = 0; c < count; ++c) {
        // Code 0 is blank on a PC, whatever the font holds for U+0000.
        if (empty[c] || (c == 0 && wanted[c].size() == 1 && wanted[c][0] == 0)) continue;
        int glyph = -1;
        for (char32_t ch : wanted[c]) {
            auto it = font.glyph_of.find(ch);
            if (it != font.glyph_of.end()) {
                glyph = it->second;
                break;
            }
        }
        if (glyph < 0) {
            std::string tried;
            for (char32_t ch : wanted[c])
                tried += (tried.empty() ? "" : ", ") + hex_char(ch);
            std::fprintf(stderr, "psf_to_cp437: %s has no glyph for code %d (%s)\n", input.c_str(),
                         c, tried.c_str());
            missing = true;
            continue;
        }
        std::memcpy(&table[static_cast<size_t>(c) * GLYPH_HEIGHT],
                    &font.glyphs[static_cast<size_t>(glyph) * font.bytes_per_glyph], GLYPH_HEIGHT);
    }
    if (missing) return 1;

    std::string ns, ident = name;
    size_t colons = name.rfind("::");
    if (colons != std::string::npos) {
        ns = name.substr(0, colons);
        ident = name.substr(colons + 2);
    }
    std::string text = "// Generated at build time from " + input + "; do not edit.\n";
    text += "#include <cstdint>\n\n";
    if (!ns.empty()) text += "namespace " + ns + " {\n\n";
    std::string decl = "const uint8_t " + ident + "[" + std::to_string(count) + "][16]";
    text += "extern " + decl + ";\n" + decl + " = {\n";
    for (int c = 0; c < count; ++c) {
        text += "    {";
        for (int r = 0; r < GLYPH_HEIGHT; ++r) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", table[static_cast<size_t>(c) * 16 + r]);
            text += buf;
            if (r + 1 < GLYPH_HEIGHT) text += ",";
        }
        text += "},  // " + std::to_string(c) + "\n";
    }
    text += "};\n";
    if (!ns.empty()) text += "\n}  // namespace " + ns + "\n";

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "psf_to_cp437: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
