// The panel's drawing on the emulated screen for what the keys of the running shell cannot
// reach yet: tagged entries in both views, icon-bar slots in the text list, redrawing one
// entry plain or highlighted (a drive or directory inverted once, never twice; an icon's
// picture left alone), long lines under the scroll bar's edge, and blank cells past the last
// entry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dos/memory.h"
#include "filemgr/directory_model.h"
#include "filemgr/panel_view.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/dos_host.h"
#include "platform/video.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

namespace {

constexpr uint8_t DESKTOP = 2, ICON_TEXT = 0, BACKGROUND = 2, INK = 0;

uint8_t px(int x, int y) {
    return pc::video().pixels[y * pc::SCREEN_WIDTH + x];
}

std::vector<uint8_t> snapshot() {
    const uint8_t* p = pc::video().pixels;
    return std::vector<uint8_t>(p, p + pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
}

bool only(int x1, int y1, int x2, int y2, std::vector<uint8_t> colours) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            bool found = false;
            for (uint8_t c : colours)
                found = found || px(x, y) == c;
            if (!found) return false;
        }
    return true;
}

int count(int x1, int y1, int x2, int y2, uint8_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += px(x, y) == colour;
    return n;
}

// Slot 1 an icon-bar icon, 2 the drive C:, 3 a directory, then files; the library from the
// build, the default colours, the panel window.
class PanelDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::video_set_mode(pc::MODE_GRAPHICS);
        ASSERT_EQ(allocate_memory_blocks(), 0);
        pc::drive_map_clear();
        ASSERT_TRUE(pc::drive_map_set(25, OV_BINARY_DIR));
        ASSERT_GT(load_picture_library("Z:\\OV.DAT"), 0);
        reset_draw_state();
        reset_text_state();
        use_font(main_font());
        save_font();
        reset_window_state();
        reset_scroll_bar();
        set_default_settings();
        reset_directory_model();
        reset_panel_view();
        std::memset(&entries, 0, sizeof entries);
        entries.icon_count = 2;
        std::strcpy(entries.name[1], "Editor");
        std::strcpy(entries.name[2], "C:");
        entries.kind[2] = KIND_DRIVE;
        entries.drive_number[2] = 2;
        entries.first_dir = 3;
        std::strcpy(entries.name[3], "src");
        entries.kind[3] = KIND_DIRECTORY;
        entries.first_file = 4;
        for (int slot = 4; slot < 60; ++slot) {
            std::snprintf(entries.name[slot], ENTRY_NAME_SIZE, "file%02d.txt", slot);
            entries.size[slot] = 100;
            entries.read_only_mark[slot] = ' ';
        }
        entries.entry_count = 60;
        entries.first_shown = entries.top_index = entries.current_entry = 1;
        set_panel_window();
    }
    void TearDown() override { pc::drive_map_clear(); }

    static void text_view(bool long_lines = false) {
        directory_model.indicators.text_view = 1;
        directory_model.indicators.long_lines = long_lines ? 1 : 0;
        draw_panel_background();
        draw_panel_page();
    }
};

// Cell p of the icon grid: column p mod 6, row p div 6.
TEST_F(PanelDraw, ATaggedEntryIsFramedInTheIconTextColour) {
    entries.tag[5] = TAG_TAGGED;  // page position 4
    draw_panel_background();
    draw_panel_page();
    const int x1 = 6 + 104 * 4, y1 = 83, x2 = 106 + 104 * 4, y2 = 144;
    EXPECT_TRUE(only(x1, y1, x2, y1, {ICON_TEXT}));
    EXPECT_TRUE(only(x1, y2, x2, y2, {ICON_TEXT}));
    EXPECT_TRUE(only(x1, y1, x1, y2, {ICON_TEXT}));
    EXPECT_TRUE(only(x2, y1, x2, y2, {ICON_TEXT}));
    EXPECT_EQ(px(x1 + 1, y1 + 1), DESKTOP);
    // Its neighbour is not tagged: its frame stays in the Desktop colour.
    EXPECT_TRUE(only(x1 - 104, y1, x2 - 104, y1, {DESKTOP}));

    // Untagged and drawn again, the frame disappears.
    entries.tag[5] = TAG_NONE;
    draw_entry(5, false);
    EXPECT_TRUE(only(x1, y1, x2, y1, {DESKTOP}));
}

// Moving the highlight over the icon grid redraws the label and the frame only: what an
// animation left in the picture area stays until the page is drawn again.
TEST_F(PanelDraw, AHighlightMovedOverTheGridLeavesThePicture) {
    draw_panel_background();
    draw_panel_page();
    const std::vector<uint8_t> page = snapshot();
    fill_rect(40, 92, 71, 124, 14);  // the last frame of an animation in cell 0
    draw_entry(1, true);
    draw_entry(1, false);
    EXPECT_TRUE(only(40, 92, 71, 124, {14}));
    draw_panel_page();
    EXPECT_EQ(snapshot(), page);
}

TEST_F(PanelDraw, TaggedFilesInTheTextListAreOnCyan) {
    entries.tag[5] = TAG_TAGGED;  // position 4: row 5, y 160
    text_view();
    const int y = 160;
    EXPECT_TRUE(only(8, y, 119, y + 15, {3, INK}));
    EXPECT_GT(count(16, y, 95, y + 15, INK), 30);
    draw_entry(5, true);
    EXPECT_TRUE(only(8, y, 119, y + 15, {INK, 11}));
    EXPECT_GT(count(16, y, 95, y + 15, 11), 30);
    EXPECT_GT(count(8, y, 119, y + 15, INK), count(8, y, 119, y + 15, 11));
    // An untagged file highlighted exchanges the list's two colours.
    draw_entry(6, true);
    EXPECT_TRUE(only(8, y + 16, 119, y + 31, {INK, BACKGROUND}));
    EXPECT_GT(count(16, y + 16, 95, y + 31, BACKGROUND), 30);
}

TEST_F(PanelDraw, AnIconBarSlotInTheTextList) {
    text_view();
    const int y = 96;  // position 0
    EXPECT_TRUE(only(8, y, 119, y + 15, {BACKGROUND, INK}));
    EXPECT_GT(count(16, y, 63, y + 15, INK), 30) << " Editor";
    EXPECT_TRUE(only(8, y, 15, y + 15, {BACKGROUND}));
    EXPECT_TRUE(only(64, y, 119, y + 15, {BACKGROUND}));
    draw_entry(1, true);
    EXPECT_TRUE(only(8, y, 15, y + 15, {INK}));
    EXPECT_GT(count(16, y, 63, y + 15, BACKGROUND), 30);
}

// A drive or directory is highlighted by inverting its cell; drawn again, plain or highlighted,
// it is drawn anew, so the inversion never doubles.
TEST_F(PanelDraw, HighlightsOfDrivesAndDirectoriesInvertOnce) {
    text_view();
    const std::vector<uint8_t> plain = snapshot();
    for (int slot : {2, 3}) {
        const int y = 96 + 16 * (slot - 1);
        draw_entry(slot, true);
        const std::vector<uint8_t> lit = snapshot();
        for (int x : {8, 60, 119})
            EXPECT_EQ(px(x, y + 5), plain[(y + 5) * 640 + x] ^ 15) << slot << " " << x;
        EXPECT_EQ(px(120, y + 5), plain[(y + 5) * 640 + 120]) << "14 characters only";
        draw_entry(slot, true);
        EXPECT_EQ(snapshot(), lit) << "slot " << slot;
        draw_entry(slot, false);
        EXPECT_EQ(snapshot(), plain) << "slot " << slot;
        draw_entry(slot, false);
        EXPECT_EQ(snapshot(), plain) << "slot " << slot;
    }
}

// A long line's last character reaches x 623; a line drawn again puts back the scroll bar's
// edge, the track, its end line and the thumb, so moving the highlight leaves the bar whole.
TEST_F(PanelDraw, LongLinesLeaveTheScrollBarWhole) {
    for (int current : {1, 2, 8, 20}) {
        SCOPED_TRACE(current);
        entries.current_entry = static_cast<int16_t>(current);
        text_view(true);
        const std::vector<uint8_t> page = snapshot();
        ASSERT_EQ(px(622, 200), 0);
        for (int slot = 1; slot <= 21; ++slot) {
            draw_entry(slot, true);
            for (int y = 96; y <= 431; ++y)
                ASSERT_EQ(px(622, y), 0) << "slot " << slot << " y " << y;
            draw_entry(slot, false);
        }
        EXPECT_EQ(snapshot(), page);
    }
}

TEST_F(PanelDraw, EntriesOffThePageAreNotDrawn) {
    draw_panel_background();
    draw_panel_page();
    const std::vector<uint8_t> page = snapshot();
    for (int slot : {0, 37, 59, 60, 4095, -1})
        draw_entry(slot, true);
    EXPECT_EQ(snapshot(), page);
    text_view();
    const std::vector<uint8_t> text = snapshot();
    draw_entry(106, true);  // in the sixth column: beyond the page the keys move over
    draw_entry(70, true);   // past the last entry
    EXPECT_EQ(snapshot(), text);
}

// A page drawn over an earlier one, as PgUp and PgDn do without clearing the panel: every
// position past the last entry is blank again.
TEST_F(PanelDraw, APageDrawnAgainBlanksWhatIsPastTheLastEntry) {
    draw_panel_background();
    draw_panel_page();
    entries.entry_count = 4;  // positions 3 to 35 now blank
    draw_panel_page();
    EXPECT_TRUE(only(6 + 104 * 3, 83, 639, 144, {DESKTOP}));
    EXPECT_TRUE(only(0, 147, 639, 464, {DESKTOP}));
    EXPECT_FALSE(only(6 + 104 * 2, 83, 106 + 104 * 2, 144, {DESKTOP}));

    entries.entry_count = 60;
    text_view();
    entries.entry_count = 4;
    draw_panel_page();
    EXPECT_TRUE(only(8, 96 + 16 * 3, 607, 431, {BACKGROUND}));
    EXPECT_TRUE(only(120, 96, 607, 431, {BACKGROUND}));
    EXPECT_FALSE(only(8, 96 + 16 * 2, 119, 96 + 16 * 3 - 1, {BACKGROUND}));
}

}  // namespace
