// The build tool that makes the fonts, built-in pictures and pointer images: what it writes,
// and that a source breaking the fonts' metrics or the formats stops the build with its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string output;  // the generated source
    std::string errors;
};

const std::string FIXTURES = std::string(OV_SOURCE_DIR) + "/tests/fixtures/gfx/";
const std::string ASSETS = std::string(OV_SOURCE_DIR) + "/assets/gfx/";

std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ToolRun run(const std::string& glyphs, const std::string& pictures, const std::string& pointers) {
    // One directory a test, since ctest runs the tests side by side.
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("ov_gfx_assets_") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    const fs::path out = dir / "out.cpp", err = dir / "err.txt";
    fs::remove(out);
    const std::string command = std::string("'") + GFX_ASSETS_TOOL + "' --glyphs '" + glyphs +
                                "' --pictures '" + pictures + "' --pointers '" + pointers +
                                "' --output '" + out.string() + "' 2>'" + err.string() + "'";
    ToolRun r{std::system(command.c_str()), read(out), read(err)};
    fs::remove_all(dir);
    return r;
}

// The numbers of the initializer that follows marker in the generated source.
std::vector<unsigned> numbers_after(const std::string& text, const std::string& marker, int count) {
    std::vector<unsigned> v;
    size_t at = text.find(marker);
    if (at == std::string::npos) return v;
    at += marker.size();
    while (static_cast<int>(v.size()) < count) {
        at = text.find("0x", at);
        if (at == std::string::npos) break;
        v.push_back(static_cast<unsigned>(std::stoul(text.substr(at, 6), nullptr, 16)));
        at += 2;
    }
    return v;
}

TEST(AssetsTool, WritesPicturesBottomRowFirstAndPointerMasks) {
    const ToolRun r =
        run(ASSETS + "glyphs.txt", FIXTURES + "odd_picture.txt", FIXTURES + "one_pointer.txt");
    ASSERT_EQ(r.status, 0) << r.errors;
    // 3 x 2, format 5: the bottom row ".r." first, transparent as 9, the odd width padded with 9.
    EXPECT_EQ(numbers_after(r.output, "picture_0[] = {", 10),
              (std::vector<unsigned>{0x02, 0x00, 0x03, 0x00, 0x05, 0x00, 0x94, 0x99, 0x0F, 0x09}));
    EXPECT_NE(r.output.find("{\"odd\", picture_0, 10}"), std::string::npos);
    const auto masks = numbers_after(r.output, "{\"corner\", {", 32);
    ASSERT_EQ(masks.size(), 32u);
    EXPECT_EQ(masks[0], 0x7FFFu);  // k then transparent
    EXPECT_EQ(masks[16], 0x0000u);
    EXPECT_EQ(masks[2], 0x1FFFu);       // kWk
    EXPECT_EQ(masks[16 + 2], 0x4000u);  // its white pixel
    EXPECT_EQ(masks[11], 0xFFFFu);      // eight inverted pixels, then transparent
    EXPECT_EQ(masks[16 + 11], 0xFF00u);
    EXPECT_EQ(masks[15], 0xFFFFu);
    EXPECT_EQ(masks[16 + 15], 0x0000u);
}

TEST(AssetsTool, RefusesSourcesThatBreakTheFontsOrTheFormats) {
    struct Case {
        std::string glyphs, pictures, pointers;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {FIXTURES + "low_capital.txt",
         ASSETS + "pictures.txt",
         ASSETS + "pointers.txt",
         {"main font", "'A' stands on rows 3-12", "needs 2-11"}},
        {ASSETS + "glyphs.txt",
         FIXTURES + "blue_picture.txt",
         ASSETS + "pointers.txt",
         {"blue_picture.txt:2", "'dot'", "colour 9"}},
        {ASSETS + "glyphs.txt",
         ASSETS + "pictures.txt",
         FIXTURES + "small_pointer.txt",
         {"small_pointer.txt:1", "'tiny'", "16 x 16"}},
        {ASSETS + "glyphs.txt",
         ASSETS + "pictures.txt",
         FIXTURES + "missing.txt",
         {"missing.txt", "cannot be read"}},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.glyphs, c.pictures, c.pointers);
        EXPECT_NE(r.status, 0) << c.says[0];
        EXPECT_TRUE(r.output.empty()) << c.says[0];
        for (const std::string& s : c.says)
            EXPECT_NE(r.errors.find(s), std::string::npos) << r.errors;
    }
}

}  // namespace
