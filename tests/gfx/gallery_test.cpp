// Writes the gallery: sheets of both fonts, the built-in pictures, the pointer shapes and the
// tool selector, each at 1:1 and 2x, as PNG files in the build's gallery directory (see
// docs/gallery.md), and compares each with its reference sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/png.h"
#include "platform/video.h"
#include "tests/support/gallery_reference.h"

namespace {

// The top-left width x height of the screen as the adapter presents it.
Sheet grab(int width, int height, int left = 0, int top = 0) {
    std::vector<uint32_t> all(pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
    pc::render_frame(all.data());
    Sheet f{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.rgb[y * width + x] = all[(y + top) * pc::SCREEN_WIDTH + x + left];
    return f;
}

Sheet scaled(const Sheet& f, int k) {
    Sheet s{f.width * k, f.height * k, std::vector<uint32_t>(f.rgb.size() * k * k)};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.rgb[y * s.width + x] = f.rgb[(y / k) * f.width + x / k];
    return s;
}

// Writes NAME_1x.png and NAME_2x.png and compares the sheet with its reference.
void write_sheet(const std::string& name, const Sheet& f) {
    const std::filesystem::path dir = OV_GALLERY_DIR;
    std::filesystem::create_directories(dir);
    for (int k : {1, 2}) {
        const Sheet s = k == 1 ? f : scaled(f, k);
        const std::filesystem::path path = dir / (name + "_" + std::to_string(k) + "x.png");
        ASSERT_TRUE(pc::write_png(path.string(), s.rgb.data(), s.width, s.height)) << path;
    }
    const std::string problem = check_against_reference(name, f);
    EXPECT_TRUE(problem.empty()) << problem;
}

constexpr int FONT_SHEET_WIDTH = 400;

class Gallery : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::video_set_mode(pc::MODE_GRAPHICS);
        set_default_colour_scheme();
        apply_palette();
        reset_gfx_state();
        use_font(main_font());
        clear_screen(15);
    }
};

// A grid of glyphs on light-grey cells so that each 8 x 16 cell shows, with hex labels.
int font_sheet(const Font& font, const char* title, const char* sample) {
    constexpr int LEFT = 28, TOP = 40, STEP_X = 12, STEP_Y = 20;
    set_text_colours(15, 0);
    draw_text_raw(3, 2, title);
    const int rows = (font.count + 15) / 16;
    for (int c = 0; c < 16; ++c) {
        char label[16];
        std::snprintf(label, sizeof label, "%X", c);
        draw_text_raw(LEFT + c * STEP_X - 1, TOP - 18, label);
    }
    for (int r = 0; r < rows; ++r) {
        char label[16];
        std::snprintf(label, sizeof label, "%X_", r);
        draw_text_raw(3, TOP + r * STEP_Y, label);
    }
    for (int code = 0; code < font.count; ++code) {
        const int x = LEFT + (code % 16) * STEP_X;
        const int y = TOP + (code / 16) * STEP_Y;
        fill_rect(x, y, x + 7, y + 15, 7);
        use_font(font);
        draw_char(x - 1, y, static_cast<uint8_t>(code));
        use_font(main_font());
    }
    const int bottom = TOP + rows * STEP_Y + 4;
    use_font(font);
    draw_text(3, bottom, sample);
    draw_text(3, bottom + 20, "The quick brown fox jumps over the lazy dog.");
    draw_text(3, bottom + 40, " O_k    C_ancel   _Help   \x82t\x82 \x87\x85 g\x88r\x8a");
    use_font(main_font());
    return bottom + 60;
}

TEST_F(Gallery, BothFonts) {
    int h =
        font_sheet(main_font(), "DOS font: 256 glyphs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    write_sheet("font_dos", grab(FONT_SHEET_WIDTH, h));
    clear_screen(15);
    h = font_sheet(big_font(), "Big font: 141 glyphs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    write_sheet("font_big", grab(FONT_SHEET_WIDTH, h));
}

TEST_F(Gallery, BuiltinPictures) {
    // On the desktop green and on the window grey, so the transparent parts show.
    int y = 4;
    for (int i = 0; i < BUILTIN_PICTURE_COUNT; ++i) {
        const auto which = static_cast<BuiltinPicture>(i);
        const uint8_t* p = builtin_picture(which);
        ASSERT_NE(p, nullptr) << builtin_picture_name(which);
        const int h = image_height(p);
        fill_rect(0, y - 2, 95, y + h + 1, 2);
        fill_rect(96, y - 2, 191, y + h + 1, 7);
        draw_image_any_x(40, y + h - 1, p);
        draw_image_any_x(136, y + h - 1, p);
        set_text_colours(15, 0);
        draw_text_raw(196, y + (h - 16) / 2, builtin_picture_name(which));
        y += h + 8;
    }
    write_sheet("pictures", grab(360, y));
}

TEST_F(Gallery, PointerShapes) {
    // Each shape over light grey and over the desktop green, as the driver combines it: the
    // screen AND the screen mask, XOR the pointer mask.
    constexpr int CELL = 40;
    for (int n = 0; n < POINTER_SHAPES; ++n) {
        const int x = 8 + (n % 4) * 152;
        const int y = 8 + (n / 4) * 72;
        fill_rect(x, y, x + CELL - 1, y + CELL - 1, 7);
        fill_rect(x + CELL + 4, y, x + 2 * CELL + 3, y + CELL - 1, 2);
        set_text_colours(15, 0);
        char label[40];
        std::snprintf(label, sizeof label, "%d %s", n, pointer_image_name(n));
        draw_text_raw(x - 1, y + CELL + 2, label);
    }
    Sheet f = grab(608, 8 + 5 * 72);
    for (int n = 0; n < POINTER_SHAPES; ++n) {
        const PointerShape& s = pointer_shape_entry(n);
        for (int half = 0; half < 2; ++half) {
            const int ox = 8 + (n % 4) * 152 + half * (CELL + 4) + 12;
            const int oy = 8 + (n / 4) * 72 + 12;
            for (int r = 0; r < 16; ++r)
                for (int i = 0; i < 16; ++i) {
                    const bool screen = s.masks[r] & (0x8000 >> i);
                    const bool pointer = s.masks[16 + r] & (0x8000 >> i);
                    uint32_t& px = f.rgb[(oy + r) * f.width + ox + i];
                    px = (screen ? px : 0) ^ (pointer ? 0xFFFFFF : 0);
                }
            // The hot spot as two ticks, above the image at its x and left of it at its y.
            f.rgb[(oy - 3) * f.width + ox + s.hot_x] = 0xFF5555;
            f.rgb[(oy + s.hot_y) * f.width + ox - 3] = 0xFF5555;
        }
    }
    write_sheet("pointers", f);
}

TEST_F(Gallery, ToolModeBar) {
    fill_rect(456, 19, 639, 43, 7);
    draw_tool_mode_bar();
    write_sheet("tool_mode_bar", grab(184, 26, 456, 18));
}

// A sheet that differs from its reference by one pixel, anywhere, of the smallest change of
// colour, is found, and at that pixel.
TEST(GalleryReferences, CatchOnePixelChangedInAnySheet) {
    if (std::getenv("OV_RENEW_GALLERY")) GTEST_SKIP() << "the references are being renewed";
    const std::vector<std::string> names = reference_names();
    for (const char* sheet : {"font_dos", "font_big", "pictures", "pointers", "tool_mode_bar"})
        EXPECT_NE(std::find(names.begin(), names.end(), sheet), names.end()) << sheet;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Sheet reference;
        ASSERT_TRUE(read_reference(name, reference));
        ASSERT_GT(reference.width, 0);
        EXPECT_EQ(compare_sheets(reference, reference).pixels, 0);
        const int w = reference.width, h = reference.height;
        const int spots[][2] = {{0, 0}, {w - 1, 0}, {w / 2, h / 2}, {0, h - 1}, {w - 1, h - 1}};
        for (const auto& spot : spots) {
            Sheet changed = reference;
            changed.rgb[static_cast<size_t>(spot[1]) * w + spot[0]] ^= 1;
            const SheetDifference d = compare_sheets(reference, changed);
            EXPECT_FALSE(d.size_differs);
            EXPECT_EQ(d.pixels, 1) << spot[0] << "," << spot[1];
            EXPECT_EQ(d.left, spot[0]);
            EXPECT_EQ(d.right, spot[0]);
            EXPECT_EQ(d.top, spot[1]);
            EXPECT_EQ(d.bottom, spot[1]);
            EXPECT_NE(compare_with_reference(name, changed), "");
        }
        Sheet cut = reference;
        cut.height -= 1;
        cut.rgb.resize(static_cast<size_t>(w) * cut.height);
        EXPECT_TRUE(compare_sheets(reference, cut).size_differs);
    }
}

}  // namespace
