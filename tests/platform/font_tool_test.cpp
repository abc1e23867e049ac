/*
 * Builds small console fonts in memory, runs the font converter on them as a separate process and
 * checks the C++ table it writes. A font description becomes PSF1 or PSF2 bytes, goes through a
 * temporary directory, and comes back as exit status, error text and parsed glyph rows. Since the
 * rows of a glyph hold the glyph's own number, a row value in the output tells directly which
 * glyph the converter picked.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace fs = std::filesystem;

namespace {

// A small 8 x 16 console font: glyph g has every row equal to g; glyph g stands for the
// characters listed for it.
struct FontSpec {
    std::map<int, std::vector<char32_t>> chars;
    // Read only by psf2; psf1 writes 256 glyphs whatever this says.
    int glyphs = 40;
};

// Appends the low byte first, so 0x864AB572 becomes 72 B5 4A 86.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}

std::string psf2(const FontSpec& f) {
    std::string s;
    // Eight 32-bit fields make up the 32-byte header: magic, version, header size, flags (1
    // announces a Unicode table), glyph count, bytes per glyph, height and width.
    put32(s, 0x864AB572);
    put32(s, 0);
    put32(s, 32);
    put32(s, 1);
    put32(s, f.glyphs);
    put32(s, 16);
    put32(s, 16);
    put32(s, 8);
    for (int g = 0; g < f.glyphs; ++g)
        s += std::string(16, static_cast<char>(g));
    for (int g = 0; g < f.glyphs; ++g) {
        auto it = f.chars.find(g);
        if (it != f.chars.end())
            for (char32_t c : it->second)
                pc::append_utf8(s, c);
        s += '\xFE';  // a sequence, which must not be taken for a single character
        pc::append_utf8(s, 0x41);
        pc::append_utf8(s, 0x301);
        s += '\xFF';
    }
    return s;
}

std::string psf1(const FontSpec& f) {
    std::string s = "\x36\x04";
    s += '\x02';  // a Unicode table, 256 glyphs
    s += '\x10';
    for (int g = 0; g < 256; ++g)
        s += std::string(16, static_cast<char>(g));
    for (int g = 0; g < 256; ++g) {
        auto it = f.chars.find(g);
        if (it != f.chars.end())
            for (char32_t c : it->second) {
                // This table holds 16-bit values, low byte first, so a FontSpec used here must
                // keep to characters up to U+FFFF.
                s += static_cast<char>(c & 0xFF);
                s += static_cast<char>(c >> 8);
            }
        s += "\xFF\xFF";
    }
    return s;
}

struct RunResult {
    int status;
    std::string err;
    std::map<int, std::vector<int>> rows;  // code -> 16 bytes
};

RunResult run_tool(const std::string& font_bytes, const std::string& args) {
    fs::path dir = fs::temp_directory_path() / ("ov_font_tool_" + std::to_string(getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "font.psf", std::ios::binary) << font_bytes; }
    std::string cmd = std::string(PSF_TO_CP437) + " --input " + (dir / "font.psf").string() +
                      " --output " + (dir / "out.cpp").string() + " " + args + " 2> " +
                      (dir / "err.txt").string();
    RunResult r;
    // std::system gives a wait status, from which the exit code must be extracted before tests
    // compare it with 0.
    r.status = WEXITSTATUS(std::system(cmd.c_str()));
    std::ifstream err(dir / "err.txt");
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    std::ifstream out(dir / "out.cpp");
    std::string line;
    while (std::getline(out, line)) {
        // A glyph line has its bytes between '{' and "},  // ", followed by the decimal code;
        // lines lacking either mark are skipped. The mark is 7 characters long, hence mark + 7
        // below.
        size_t brace = line.find('{'), mark = line.find("},  // ");
        if (brace == std::string::npos || mark == std::string::npos) continue;
        int code = std::stoi(line.substr(mark + 7));
        std::stringstream bytes(line.substr(brace + 1, mark - brace - 1));
        std::string item;
        while (std::getline(bytes, item, ','))
            r.rows[code].push_back(std::stoi(item, nullptr, 16));
    }
    fs::remove_all(dir);
    return r;
}

// Glyph 1 for the smiling face of code 1, glyphs 32-39 for the characters of codes 32-39.
FontSpec small_font() {
    FontSpec f;
    f.chars[1] = {0x263A};
    for (int c = 32; c < 40; ++c)
        f.chars[c] = {static_cast<char32_t>(c)};
    // Code 5 is left empty by SMALL_ARGS, so glyph 5 reaches the output only when a --glyph option
    // asks for one of its characters.
    f.chars[5] = {0x00E9, 0x2665};
    return f;
}

const std::string SMALL_ARGS =
    "--name test::glyphs --count 40 --empty 2 --empty 3 --empty 4 --empty 5 --empty 6 "
    "--empty 7 --empty 8 --empty 9 --empty 10 --empty 11 --empty 12 --empty 13 --empty 14 "
    "--empty 15 --empty 16 --empty 17 --empty 18 --empty 19 --empty 20 --empty 21 --empty 22 "
    "--empty 23 --empty 24 --empty 25 --empty 26 --empty 27 --empty 28 --empty 29 --empty 30 "
    "--empty 31";

struct FormatCase {
    const char* name;
    std::string (*make)(const FontSpec&);
};

TEST(FontTool, FollowsTheUnicodeTableOfBothFormats) {
    const FormatCase formats[] = {{"PSF2", psf2}, {"PSF1", psf1}};
    for (const FormatCase& fmt : formats) {
        SCOPED_TRACE(fmt.name);
        RunResult r = run_tool(fmt.make(small_font()), SMALL_ARGS);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.rows.size(), 40u);
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(r.rows[0][y], 0);  // code 0 is blank
            EXPECT_EQ(r.rows[1][y], 1);  // U+263A
            EXPECT_EQ(r.rows[7][y], 0);  // left empty
            EXPECT_EQ(r.rows[33][y], 33);
            EXPECT_EQ(r.rows[39][y], 39);
        }
    }
}

TEST(FontTool, GlyphOptionTakesTheFirstCharacterTheFontHas) {
    // U+2603 is not in the font, so the search moves on to U+2665 and stops there; had it gone on
    // to U+0025, the row would hold 37.
    RunResult r = run_tool(psf2(small_font()), SMALL_ARGS + " --glyph 33=U+2603,U+2665,U+0025");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.rows[33][0], 5);  // U+2665 is on glyph 5
}

TEST(FontTool, MissingCharacterIsAnErrorNamingTheCode) {
    FontSpec f = small_font();
    // Code 36 is not among the --empty codes, so without its glyph the tool has nothing to put
    // there.
    f.chars.erase(36);
    RunResult r = run_tool(psf2(f), SMALL_ARGS);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("code 36 (U+0024)"), std::string::npos) << r.err;
    RunResult g = run_tool(psf2(small_font()), SMALL_ARGS + " --glyph 33=U+2603");
    EXPECT_NE(g.status, 0);
    EXPECT_NE(g.err.find("code 33 (U+2603)"), std::string::npos) << g.err;
}

TEST(FontTool, RejectsDamagedOrUnsuitableFonts) {
    std::string wide = psf2(small_font());
    // The width is the eighth header field, at offset 7 * 4 = 28, and its low byte comes first.
    wide[28] = 9;  // 9 pixels wide
    // Cut at 100 bytes, the font has its 32-byte header and 68 of the 640 bitmap bytes, ending
    // inside the fifth glyph.
    const std::string inputs[] = {"not a font", psf2(small_font()).substr(0, 100), wide};
    for (const std::string& in : inputs) {
        RunResult r = run_tool(in, SMALL_ARGS);
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
