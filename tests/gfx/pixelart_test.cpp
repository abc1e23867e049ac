/*
 * Feeds picture text to the parser, from strings, a temporary file and the project's own sources,
 * and checks the pictures or the fault it returns. A picture starts at an @ line with a name and
 * optional key=value attributes, and its rows follow, one character a pixel. Success fills the
 * picture list; failure returns false with a message that begins with file and line.
 */
#include "tools/build/pixelart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(PixelArt, ReadsBlocksWithTheirAttributesAndLegend) {
    // The second block mixes in carriage returns and trailing blanks. Both must be dropped, or its
    // rows would not come out two pixels wide. The third follows without an empty line, so a new @
    // line is enough to end a block.
    const std::string text =
        "# two pictures\n"
        "@ first size=small code=7\n"
        "kbgcrmyw\n"
        "# a comment inside a block\n"
        "KBGCRMYW\n"
        "\n"
        "@ second\r\n"
        ".~\r\n"
        "W.  \r\n"
        "@ third\n"
        "k\n";
    std::vector<PixelPicture> pictures;
    std::string error;
    ASSERT_TRUE(parse_pixel_art(text, "a.txt", pictures, error)) << error;
    ASSERT_EQ(pictures.size(), 3u);
    const PixelPicture& a = pictures[0];
    EXPECT_EQ(a.name, "first");
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.height, 2);
    // The line is that of the @ header, counted from 1 with comment lines included.
    EXPECT_EQ(a.line, 2);
    // The two rows spell the legend in colour order, small letters for 0 to 7 and capitals for 8
    // to 15, so each pixel equals its index.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.pixels[i], i);
    ASSERT_NE(pixel_attribute(a, "code"), nullptr);
    EXPECT_EQ(*pixel_attribute(a, "code"), "7");
    EXPECT_EQ(*pixel_attribute(a, "size"), "small");
    EXPECT_EQ(pixel_attribute(a, "colour"), nullptr);
    const PixelPicture& b = pictures[1];
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.pixels,
              (std::vector<uint8_t>{PIXEL_TRANSPARENT, PIXEL_INVERT, 15, PIXEL_TRANSPARENT}));
    EXPECT_EQ(pictures[2].height, 1);
}

TEST(PixelArt, FaultsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* says;
    };
    const Case cases[] = {
        {"@ a\nkkk\nkk\n", "p.txt:3:", "wide"},
        {"@ a\nkkk\nkxk\n", "p.txt:3:", "unknown character 'x'"},
        {"kkk\n", "p.txt:1:", "outside a block"},
        {"\n@\nkk\n", "p.txt:2:", "without a name"},
        {"@ a big\nkk\n", "p.txt:1:", "key=value"},
        {"@ a\n\n@ b\nk\n", "p.txt:1:", "no rows"},
        {"# fine\n@ a\nkk\n@ b\nk k\n", "p.txt:5:", "unknown character ' '"},
    };
    for (const Case& c : cases) {
        std::vector<PixelPicture> pictures;
        std::string error;
        EXPECT_FALSE(parse_pixel_art(c.text, "p.txt", pictures, error)) << c.text;
        // Searching backwards from position 0 can only match at the start, so the place must come
        // first in the message.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(PixelArt, ReadsFilesAndNamesOneThatIsMissing) {
    const auto dir = std::filesystem::temp_directory_path() / "ov_pixelart_read_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "one.txt").string();
    std::ofstream(path) << "@ dot\nW\n";
    std::vector<PixelPicture> pictures;
    std::string error;
    ASSERT_TRUE(read_pixel_art_file(path, pictures, error)) << error;
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].pixels[0], 15);
    pictures.clear();
    EXPECT_FALSE(read_pixel_art_file((dir / "none.txt").string(), pictures, error));
    EXPECT_NE(error.find("none.txt"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(PixelArt, TheProjectsPictureSourcesParse) {
    for (const char* name : {"glyphs.txt", "pictures.txt", "pointers.txt"}) {
        std::vector<PixelPicture> pictures;
        std::string error;
        EXPECT_TRUE(read_pixel_art_file(std::string(OV_SOURCE_DIR) + "/assets/gfx/" + name,
                                        pictures, error))
            << error;
        EXPECT_FALSE(pictures.empty()) << name;
    }
}

}  // namespace
