// The Diskcopy and Format dialogs on the emulated PC, driven by scripted keys and clicks: their
// pixels at the cells they name, every key and every click of both tables, the choices they
// share and keep, the capacity list, and the command lines they build.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dos/dialogs/disk_copy.h"
#include "dos/dialogs/disk_format.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/keyboard.h"
#include "tests/ui/ui_support.h"
#include "ui/list_box.h"
#include "ui/shown.h"

namespace {

using namespace ui_test;
using pc::HostKey;

// Both windows start at cell (18, 10): pixel (144, 160).
constexpr int X0 = 144, Y0 = 160;
constexpr int COPY_X1 = 495, COPY_Y1 = 335;      // (61, 20)
constexpr int FORMAT_X1 = 495, FORMAT_Y1 = 319;  // (61, 19)
// Diskcopy: the source square at (200, 206), the target 112 further right, the letters one cell
// in, the arrow between; the mode text in the field on row 18.
constexpr int SOURCE_X = 200, TARGET_X = 312, SQUARE_Y = 206, LETTERS_Y = 208;
constexpr int ARROW_X = 256, MODE_X = 184, MODE_Y = 288;
// Format: the square at (192, 222) with its letter at (200, 224); the capacity text at
// (296, 208), the kind at (288, 240).
constexpr int FORMAT_SQUARE_X = 192, FORMAT_SQUARE_Y = 222;
constexpr int CAPACITY_X = 296, CAPACITY_Y = 208, KIND_X = 288, KIND_Y = 240;

// Where the clicks go.
constexpr int SOURCE_BUTTON_X = 200, TARGET_BUTTON_X = 310, COPY_BUTTONS_Y = 262;
constexpr int COPY_GO_X = 420, COPY_GO_Y = 285, COPY_STOP_X = 420, COPY_STOP_Y = 238;
constexpr int MODE_BUTTON_X = 358, MODE_BUTTON_Y = 294;
constexpr int DISK_BUTTON_X = 190, OPTION_BUTTON_X = 300, FORMAT_BUTTONS_Y = 278;
constexpr int FORMAT_GO_X = 435, FORMAT_GO_Y = 270, FORMAT_STOP_X = 435, FORMAT_STOP_Y = 222;
constexpr int CAPACITY_BUTTON_X = 342, CAPACITY_BUTTON_Y = 214;
constexpr int CLOSE_BOX_X = 152, CLOSE_BOX_Y = 170;
// The close-only menu opens below the close box: its one item on the row y 198 ... 213.
constexpr int MENU_CLOSE_X = 180, MENU_CLOSE_Y = 204;
// A place in the window on no button: the title bar.
constexpr int NOWHERE_X = 330, NOWHERE_Y = 172;
constexpr int OUTSIDE_X = 40, OUTSIDE_Y = 420;
// The capacity list in cells (35, 14) - (43, 17): items at y 234, 250, 266 from x 296.
constexpr int LIST_ITEM_X = 300, LIST_FIRST_ITEM_Y = 238;

std::vector<Event> click(int x, int y) {
    return {press_at(x, y), up()};
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CopyCase {
    const char* name;
    std::vector<Event> events;
    int result;
    uint8_t floppy_drive, copy_target, copy_mode;
};

struct FormatCase {
    const char* name;
    std::vector<Event> events;
    int result;
    const char* command;
    uint8_t floppy_drive, format_size;
};

class DiskDialogs : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        use_font(main_font());
        reset_disk_state();
    }

    // Runs a dialog on the events; at(i, f) runs f when event i is handed over, that is with
    // everything before it done and the dialog waiting.
    int copy(std::vector<Event> events) {
        start(std::move(events));
        const int result = disk_copy_dialog();
        finish();
        return result;
    }
    int format(std::vector<Event> events) {
        start(std::move(events));
        command_[0] = '\0';
        const int result = format_dialog(command_, sizeof command_);
        finish();
        return result;
    }
    // Each case from a fresh state: what the dialog returns and the choices it leaves.
    void check_copy_cases(std::span<const CopyCase> cases) {
        for (const CopyCase& c : cases) {
            SCOPED_TRACE(c.name);
            reset_disk_state();
            EXPECT_EQ(copy(c.events), c.result);
            EXPECT_EQ(disk_state.floppy_drive, c.floppy_drive);
            EXPECT_EQ(disk_state.copy_target, c.copy_target);
            EXPECT_EQ(disk_state.copy_mode, c.copy_mode);
        }
    }
    void check_format_cases(std::span<const FormatCase> cases) {
        for (const FormatCase& c : cases) {
            SCOPED_TRACE(c.name);
            reset_disk_state();
            EXPECT_EQ(format(c.events), c.result);
            EXPECT_EQ(command(), c.command);
            EXPECT_EQ(disk_state.floppy_drive, c.floppy_drive);
            EXPECT_EQ(disk_state.format_size, c.format_size);
        }
    }
    void at(size_t index, std::function<void()> check) {
        hooks_.push_back(Hook{index, std::move(check), false});
    }
    std::string command() const { return command_; }

    // The character drawn at double size with its top-left at (x, y): each glyph pixel two by
    // two, in ink where the glyph has ink and not elsewhere.
    static bool double_char(int x, int y, uint8_t code, uint8_t ink) {
        const uint8_t* rows = main_font().glyphs + code * main_font().height;
        int inked = 0;
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 8; ++i) {
                const bool set = (rows[r] & (0x80 >> i)) != 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if ((pixel(x + 2 * i + dx, y + 2 * r + dy) == ink) != set) return false;
                inked += set ? 1 : 0;
            }
        return inked > 0;
    }
    // The text drawn opaque in ink on bg from (x, y), one cell a character.
    static bool text_at(int x, int y, const std::string& text, uint8_t bg, uint8_t ink) {
        for (size_t n = 0; n < text.size(); ++n) {
            const uint8_t* rows =
                main_font().glyphs + static_cast<uint8_t>(text[n]) * main_font().height;
            for (int r = 0; r < 16; ++r)
                for (int i = 0; i < 8; ++i) {
                    const bool set = (rows[r] & (0x80 >> i)) != 0;
                    if (pixel(x + 8 * static_cast<int>(n) + i, y + r) != (set ? ink : bg))
                        return false;
                }
        }
        return true;
    }
    // A 32 x 32 square of colour c at (x, y) with the black outline one pixel outside; the
    // letter's cells are left out.
    static bool square(int x, int y, uint8_t c) {
        return all(x - 1, y - 1, x + 32, y - 1, 0) && all(x - 1, y + 32, x + 32, y + 32, 0) &&
               all(x - 1, y - 1, x - 1, y + 32, 0) && all(x + 32, y - 1, x + 32, y + 32, 0) &&
               all(x, y, x + 7, y + 31, c) && all(x + 24, y, x + 31, y + 31, c);
    }

    bool copy_shows(char source, char target, bool image) {
        return double_char(SOURCE_X + 8, LETTERS_Y, static_cast<uint8_t>(source), 1) &&
               double_char(TARGET_X + 8, LETTERS_Y, static_cast<uint8_t>(target), 4) &&
               text_at(MODE_X, MODE_Y, image ? "With disk image" : "Two drives copy", 15, 0);
    }
    bool format_shows(char drive, const std::string& capacity, const std::string& kind) {
        return double_char(FORMAT_SQUARE_X + 8, FORMAT_SQUARE_Y + 2, static_cast<uint8_t>(drive),
                           15) &&
               text_at(CAPACITY_X, CAPACITY_Y, capacity, 15, 0) &&
               text_at(KIND_X, KIND_Y, kind, 7, 0);
    }

  private:
    void start(std::vector<Event> events) {
        fe.set(std::move(events));
        fe.on_hand_over(
            [](size_t i, void* self) {
                for (Hook& h : static_cast<DiskDialogs*>(self)->hooks_)
                    if (h.index == i) {
                        h.check();
                        h.ran = true;
                    }
            },
            this);
    }
    void finish() {
        EXPECT_FALSE(fe.starved()) << "the dialog did not end on its events";
        EXPECT_TRUE(fe.finished()) << "the dialog ended before its last event";
        for (const Hook& h : hooks_)
            EXPECT_TRUE(h.ran) << "the check at event " << h.index << " never ran";
        hooks_.clear();
        EXPECT_FALSE(disk_state.dialog_open);
    }

    struct Hook {
        size_t index;
        std::function<void()> check;
        bool ran;
    };
    std::vector<Hook> hooks_;
    char command_[FORMAT_COMMAND_SIZE] = {};
};

TEST_F(DiskDialogs, DiskcopyLayout) {
    at(0, [this] {
        EXPECT_TRUE(disk_state.dialog_open);
        EXPECT_STREQ(shown_texts.dialog, "Diskcopy");
        // The frame and the title bar in the scheme's "Window title" (3), the interior in
        // "Window background" (7).
        EXPECT_TRUE(all(X0, Y0, COPY_X1, Y0, 0));
        EXPECT_TRUE(all(X0, COPY_Y1, COPY_X1, COPY_Y1, 0));
        EXPECT_EQ(pixel(171, 172), 3);
        EXPECT_TRUE(all(X0 + 23, Y0 + 4, X0 + 30, Y0 + 21, 3));
        EXPECT_EQ(pixel(160, 320), 7);
        // The squares, the letters on them and the arrow between.
        EXPECT_EQ(pixel(203, 210), 9);
        EXPECT_EQ(pixel(315, 210), 12);
        EXPECT_TRUE(square(SOURCE_X, SQUARE_Y, 9));
        EXPECT_TRUE(square(TARGET_X, SQUARE_Y, 12));
        EXPECT_TRUE(double_char(ARROW_X, LETTERS_Y, 26, 8));
        EXPECT_TRUE(copy_shows('A', 'A', false));
        // Source and Target at cells (22, 16) and (36, 16): faces from x 175 and 287, y 254;
        // GO at cell (51, 17) and STOP at (51, 14), each with its black outline.
        EXPECT_EQ(pixel(178, 262), 7);
        EXPECT_EQ(pixel(290, 262), 7);
        EXPECT_TRUE(all(407, 271, 448, 271, 0));
        EXPECT_TRUE(all(407, 223, 448, 223, 0));
        EXPECT_EQ(pixel(412, 276), 7);
        // The mode field (sunken frame from x 173) and its symbol button at (352, 288).
        EXPECT_TRUE(all(174, 286, 369, 286, 8));
        EXPECT_TRUE(all(351, 287, 368, 287, 0));
        EXPECT_EQ(pixel(352, 290), 15);
        gallery("disk_copy");
    });
    EXPECT_EQ(copy({key(HostKey::ESCAPE)}), 0);
}

TEST_F(DiskDialogs, DiskcopyShowsEachChoiceAfterItsKey) {
    at(1, [this] { EXPECT_TRUE(copy_shows('A', 'B', false)); });
    at(2, [this] {
        EXPECT_TRUE(copy_shows('A', 'D', true));
        gallery("disk_copy_image");
    });
    at(3, [this] { EXPECT_TRUE(copy_shows('B', 'D', true)); });
    at(4, [this] { EXPECT_TRUE(copy_shows('B', 'C', true)); });
    at(5, [this] { EXPECT_TRUE(copy_shows('B', 'A', false)); });
    EXPECT_EQ(copy(typed("tdsidq")), 0);
}

TEST_F(DiskDialogs, DiskcopyKeys) {
    const Event enter = key(HostKey::ENTER), esc = key(HostKey::ESCAPE);
    const CopyCase cases[] = {
        {"enter", {enter}, 1, 0, 0, 0},
        {"o", typed("o"), 1, 0, 0, 0},
        {"esc", {esc}, 0, 0, 0, 0},
        {"c", typed("c"), 0, 0, 0, 0},
        {"q", typed("q"), 0, 0, 0, 0},
        {"alt-c", {alt(HostKey::C)}, 0, 0, 0, 0},
        {"alt-f4", {alt(HostKey::F4)}, 0, 0, 0, 0},
        {"s", typed("s", {enter}), 1, 1, 0, 0},
        {"s twice", typed("ss", {enter}), 1, 0, 0, 0},
        {"t", typed("t", {enter}), 1, 0, 1, 0},
        {"i", typed("i", {enter}), 1, 0, 1, 0},
        {"t and i", typed("ti", {enter}), 1, 0, 0, 0},
        {"d", typed("d", {enter}), 1, 0, 0, 2},
        {"d twice", typed("dd", {enter}), 1, 0, 0, 0},
        {"other keys", typed("xS", {key(HostKey::F2), key(HostKey::DOWN), enter}), 1, 0, 0, 0},
        {"f1, close", {key(HostKey::F1), text('c')}, 0, 0, 0, 0},
        {"f1, enter on close", {key(HostKey::F1), enter}, 0, 0, 0, 0},
        {"f1 left", typed("s", {key(HostKey::F1), esc, enter}), 1, 1, 0, 0},
        {"alt-space, close", {alt(HostKey::SPACE), text('c')}, 0, 0, 0, 0},
        {"alt-space left", {alt(HostKey::SPACE), esc, text('o')}, 1, 0, 0, 0},
    };
    check_copy_cases(cases);
}

TEST_F(DiskDialogs, DiskcopyClicks) {
    const Event enter = key(HostKey::ENTER);
    const CopyCase cases[] = {
        {"outside", click(OUTSIDE_X, OUTSIDE_Y), 0, 0, 0, 0},
        {"close box, close", click(CLOSE_BOX_X, CLOSE_BOX_Y) + click(MENU_CLOSE_X, MENU_CLOSE_Y), 0,
         0, 0, 0},
        {"close box, menu left",
         click(CLOSE_BOX_X, CLOSE_BOX_Y) + click(OUTSIDE_X, OUTSIDE_Y) + std::vector{enter}, 1, 0,
         0, 0},
        {"source", click(SOURCE_BUTTON_X, COPY_BUTTONS_Y) + std::vector{enter}, 1, 1, 0, 0},
        {"target", click(TARGET_BUTTON_X, COPY_BUTTONS_Y) + std::vector{enter}, 1, 0, 1, 0},
        {"image", typed("d") + click(TARGET_BUTTON_X, COPY_BUTTONS_Y) + std::vector{enter}, 1, 0, 1,
         2},
        {"mode", click(MODE_BUTTON_X, MODE_BUTTON_Y) + std::vector{enter}, 1, 0, 0, 2},
        {"stop", click(COPY_STOP_X, COPY_STOP_Y), 0, 0, 0, 0},
        {"go", typed("t") + click(COPY_GO_X, COPY_GO_Y), 1, 0, 1, 0},
        {"nothing", click(NOWHERE_X, NOWHERE_Y) + typed("o"), 1, 0, 0, 0},
    };
    check_copy_cases(cases);
}

TEST_F(DiskDialogs, DiskcopyCommand) {
    struct Case {
        const char* copier;
        const char* options;
        DiskState state;
        size_t size;
        const char* command;
    };
    const Case cases[] = {
        {"Diskcopy", "", {0, 0, COPY_TWO_DRIVES, 1, false}, 128, "Diskcopy A: A: "},
        {"Diskcopy", "", {0, 1, COPY_TWO_DRIVES, 1, false}, 128, "Diskcopy A: B: "},
        {"Diskcopy", "/V", {1, 0, COPY_TWO_DRIVES, 1, false}, 128, "Diskcopy B: A: /V"},
        {"Diskcopy", "", {0, 0, COPY_WITH_IMAGE, 1, false}, 128, "Diskcopy A: C: "},
        {"dd-copy -x", "/V /Y", {1, 1, COPY_WITH_IMAGE, 1, false}, 128, "dd-copy -x B: D: /V /Y"},
        // Cut, never past the buffer.
        {"Diskcopy", "/V", {0, 1, COPY_TWO_DRIVES, 1, false}, 12, "Diskcopy A:"},
    };
    for (const Case& c : cases) {
        disk_state = c.state;
        char out[128];
        std::memset(out, '#', sizeof out);
        disk_copy_command(out, c.size, c.copier, c.options);
        EXPECT_STREQ(out, c.command);
        if (c.size < sizeof out) {
            EXPECT_EQ(out[c.size], '#');
        }
    }
    // The longest copier and options fit whole.
    const std::string copier(80, 'c'), options(40, 'o');
    reset_disk_state();
    char out[128];
    disk_copy_command(out, sizeof out, copier.c_str(), options.c_str());
    EXPECT_EQ(std::string(out), copier + " A: A: " + options);
}

TEST_F(DiskDialogs, FormatLayout) {
    at(0, [this] {
        EXPECT_TRUE(disk_state.dialog_open);
        EXPECT_STREQ(shown_texts.dialog, "Format");
        EXPECT_TRUE(all(X0, Y0, FORMAT_X1, Y0, 0));
        EXPECT_TRUE(all(X0, FORMAT_Y1, FORMAT_X1, FORMAT_Y1, 0));
        EXPECT_EQ(pixel(171, 172), 4);
        EXPECT_EQ(pixel(160, 300), 7);
        EXPECT_EQ(pixel(194, 226), 12);
        EXPECT_TRUE(square(FORMAT_SQUARE_X, FORMAT_SQUARE_Y, 12));
        EXPECT_TRUE(format_shows('A', "1.44", "  Quick  "));
        // Disk and Option at cells (21, 17) and (35, 17): faces from x 167 and 279, y 270;
        // GO at cell (53, 16), STOP at (53, 13).
        EXPECT_EQ(pixel(170, 278), 7);
        EXPECT_EQ(pixel(282, 278), 7);
        EXPECT_TRUE(all(423, 255, 464, 255, 0));
        EXPECT_TRUE(all(423, 207, 464, 207, 0));
        // The capacity box (its field from x 285) with its symbol button at (336, 208); the
        // blank cell before the text is the field's "Input background".
        EXPECT_TRUE(all(286, 206, 353, 206, 8));
        EXPECT_TRUE(all(335, 207, 352, 207, 0));
        EXPECT_TRUE(all(288, 208, 295, 223, 15));
        gallery("disk_format");
    });
    EXPECT_EQ(format({key(HostKey::ESCAPE)}), 0);
}

TEST_F(DiskDialogs, FormatKeys) {
    const Event enter = key(HostKey::ENTER), esc = key(HostKey::ESCAPE);
    const Event down = key(HostKey::DOWN);
    const FormatCase cases[] = {
        {"enter", {enter}, 1, "format A:/q /f:1.44", 0, 1},
        {"o", typed("o"), 1, "format A:/q /f:1.44", 0, 1},
        {"esc", {esc}, 0, "", 0, 1},
        {"q", typed("q"), 0, "", 0, 1},
        {"alt-f4", {alt(HostKey::F4)}, 0, "", 0, 1},
        {"c is no key here", typed("c", {enter}), 1, "format A:/q /f:1.44", 0, 1},
        {"u", typed("u", {enter}), 1, "format B:/q /f:1.44", 1, 1},
        {"d as its label shows", typed("d", {enter}), 1, "format B:/q /f:1.44", 1, 1},
        {"u and d", typed("ud", {enter}), 1, "format A:/q /f:1.44", 0, 1},
        {"p: certify", typed("p", {enter}), 1, "format A: /f:1.44", 0, 1},
        {"p twice: new disk", typed("pp", {enter}), 1, "format A:/u /f:1.44", 0, 1},
        {"p three times: quick", typed("ppp", {enter}), 1, "format A:/q /f:1.44", 0, 1},
        {"t, 720", typed("t", {enter, enter}), 1, "format A:/q /f:720 ", 0, 0},
        {"t, 2.88", typed("t", {down, down, enter, enter}), 1, "format A:/q /f:2.88", 0, 2},
        {"t, esc keeps", typed("t", {down, esc, enter}), 1, "format A:/q /f:1.44", 0, 1},
        {"certify 720 on b", typed("upt", {enter, enter}), 1, "format B: /f:720 ", 1, 0},
        {"new disk 2.88 on a", typed("ppt", {down, down, enter, enter}), 1, "format A:/u /f:2.88",
         0, 2},
        {"f1, close", {key(HostKey::F1), text('c')}, 0, "", 0, 1},
        {"f1 left", typed("u", {key(HostKey::F1), esc, enter}), 1, "format B:/q /f:1.44", 1, 1},
        {"alt-space, close", {alt(HostKey::SPACE), enter}, 0, "", 0, 1},
        {"other keys", typed("sUi", {key(HostKey::F3), enter}), 1, "format A:/q /f:1.44", 0, 1},
    };
    check_format_cases(cases);
}

TEST_F(DiskDialogs, FormatClicks) {
    const Event enter = key(HostKey::ENTER);
    const auto list_item = [](int i) { return click(LIST_ITEM_X, LIST_FIRST_ITEM_Y + 16 * i); };
    const FormatCase cases[] = {
        {"outside", click(OUTSIDE_X, OUTSIDE_Y), 0, "", 0, 1},
        {"close box, close", click(CLOSE_BOX_X, CLOSE_BOX_Y) + click(MENU_CLOSE_X, MENU_CLOSE_Y), 0,
         "", 0, 1},
        {"disk", click(DISK_BUTTON_X, FORMAT_BUTTONS_Y) + std::vector{enter}, 1,
         "format B:/q /f:1.44", 1, 1},
        {"option", click(OPTION_BUTTON_X, FORMAT_BUTTONS_Y) + std::vector{enter}, 1,
         "format A: /f:1.44", 0, 1},
        {"capacity, its last item",
         click(CAPACITY_BUTTON_X, CAPACITY_BUTTON_Y) + list_item(2) + std::vector{enter}, 1,
         "format A:/q /f:2.88", 0, 2},
        {"capacity, its first item",
         click(CAPACITY_BUTTON_X, CAPACITY_BUTTON_Y) + list_item(0) + std::vector{enter}, 1,
         "format A:/q /f:720 ", 0, 0},
        {"capacity, outside the list",
         click(CAPACITY_BUTTON_X, CAPACITY_BUTTON_Y) + click(OUTSIDE_X, OUTSIDE_Y) +
             std::vector{enter},
         1, "format A:/q /f:1.44", 0, 1},
        {"stop", click(FORMAT_STOP_X, FORMAT_STOP_Y), 0, "", 0, 1},
        {"go", typed("p") + click(FORMAT_GO_X, FORMAT_GO_Y), 1, "format A: /f:1.44", 0, 1},
        {"nothing", click(NOWHERE_X, NOWHERE_Y) + typed("o"), 1, "format A:/q /f:1.44", 0, 1},
    };
    check_format_cases(cases);
}

TEST_F(DiskDialogs, FormatShowsEachChoiceAfterItsKey) {
    at(1, [this] { EXPECT_TRUE(format_shows('B', "1.44", "  Quick  ")); });
    at(2, [this] { EXPECT_TRUE(format_shows('B', "1.44", " Certify ")); });
    at(3, [this] { EXPECT_TRUE(format_shows('B', "1.44", " New disk")); });
    at(4, [this] { EXPECT_TRUE(format_shows('B', "1.44", "  Quick  ")); });
    EXPECT_EQ(format(typed("upppq")), 0);
}

TEST_F(DiskDialogs, CapacityListOverTheDialogThenTheScreenAsItWas) {
    std::vector<uint8_t> before;
    at(0, [&before] { before = screen(); });
    at(1, [] {
        // The list window at cells (35, 14) - (43, 17): white items from x 296, the first
        // highlighted, framed in black from (286, 226) to (352, 287).
        EXPECT_TRUE(all(286, 226, 352, 226, 0));
        EXPECT_TRUE(all(286, 287, 352, 287, 0));
        EXPECT_EQ(list_state.list_item_stride, 5);
        gallery("disk_format_list");
    });
    at(2, [this] { EXPECT_TRUE(text_at(297, 250, "1.44", 0, 15)); });
    // Checked once the dialog has taken a key after the list, and waits again.
    at(4, [&before] { EXPECT_EQ(screen(), before); });
    EXPECT_EQ(format(typed("t", {key(HostKey::DOWN), key(HostKey::ESCAPE), text('x'), text('q')})),
              0);
    EXPECT_EQ(list_state.list_item_stride, DEFAULT_LIST_STRIDE);
    EXPECT_EQ(disk_state.format_size, 1);
}

TEST_F(DiskDialogs, ChoicesKeptBetweenOpeningsAndSharedByBoth) {
    // The Diskcopy dialog's source is the drive Format shows, and back; the capacity and the
    // copy's target and mode stay; the kind is Quick again at each opening.
    EXPECT_EQ(copy(typed("sdt", {key(HostKey::ESCAPE)})), 0);
    at(0, [this] { EXPECT_TRUE(format_shows('B', "1.44", "  Quick  ")); });
    EXPECT_EQ(format(typed("pt", {key(HostKey::DOWN), key(HostKey::DOWN), key(HostKey::ENTER),
                                  text('u'), key(HostKey::ESCAPE)})),
              0);
    at(0, [this] { EXPECT_TRUE(format_shows('A', "2.88", "  Quick  ")); });
    EXPECT_EQ(format({key(HostKey::ENTER)}), 1);
    EXPECT_EQ(command(), "format A:/q /f:2.88");
    at(0, [this] { EXPECT_TRUE(copy_shows('A', 'D', true)); });
    EXPECT_EQ(copy(typed("o")), 1);
}

TEST_F(DiskDialogs, FormatCommand) {
    struct Case {
        int drive, kind, size_index;
        size_t size;
        const char* command;
    };
    const Case cases[] = {
        {0, FORMAT_QUICK, 1, FORMAT_COMMAND_SIZE, "format A:/q /f:1.44"},
        {1, FORMAT_CERTIFY, 0, FORMAT_COMMAND_SIZE, "format B: /f:720 "},
        {0, FORMAT_NEW_DISK, 2, FORMAT_COMMAND_SIZE, "format A:/u /f:2.88"},
        {1, FORMAT_QUICK, 0, FORMAT_COMMAND_SIZE, "format B:/q /f:720 "},
        {0, FORMAT_QUICK, 1, 10, "format A:"},
    };
    for (const Case& c : cases) {
        char out[FORMAT_COMMAND_SIZE + 1];
        std::memset(out, '#', sizeof out);
        format_command(out, c.size, c.drive, c.kind, c.size_index);
        EXPECT_STREQ(out, c.command);
        EXPECT_EQ(out[c.size], '#');
    }
}

}  // namespace
