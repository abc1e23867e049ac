// The information dialog "Icon info" on the emulated PC over a temporary drive, driven by
// scripted keys and clicks: its lines read back from the screen glyph by glyph, its buttons,
// locking and unlocking by every key and button (the host file's write bits), a refusal, what
// closes it and the screen it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "filemgr/file_info.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/dos_host.h"
#include "tests/filemgr/box_recorder.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"
#include "ui/shown.h"

namespace {

using namespace ui_test;
using filemgr_test::Box;
using filemgr_test::RecordingFrontEnd;
namespace fs = std::filesystem;

constexpr uint8_t INFO_COLOUR = 2;  // the default "Info window"
constexpr int X0 = 8 * INFO_LEFT, Y0 = 16 * INFO_TOP;
// The buttons of the bottom row: Quit, Lock, Unlock, at x = 8 col - 1, y = 16 row - 2.
constexpr int BUTTON_Y = 286, QUIT_X = 407, LOCK_X = 159, UNLOCK_X = 255;

time_t local(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

void set_mtime(const fs::path& path, time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class FileInfo : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        pc::set_front_end(&rec);
        set_default_settings();
        std::snprintf(settings.type_descriptions[1], TYPE_DESCRIPTION_SIZE, "TXT Text file");
        use_font(main_font());
        ASSERT_TRUE(drive.map('D', "d"));
        fs::create_directories(drive.host("d/sub"));
        drive.write("d/readme.txt", "hello world");
        drive.write("d/locked.doc", "abc");
        ASSERT_EQ(chmod(drive.host("d/readme.txt").c_str(), 0644), 0);
        ASSERT_EQ(chmod(drive.host("d/locked.doc").c_str(), 0444), 0);
        set_mtime(drive.host("d/readme.txt"), local(2003, 3, 7));
        set_mtime(drive.host("d/locked.doc"), local(1999, 12, 31));
        set_mtime(drive.host("d/sub"), local(2010, 6, 15));
        pc::dos_select_disk(3);
        ASSERT_EQ(dos_set_current_directory("\\"), DOS_OK);
        // A screen where every pixel differs from its neighbours, so a restore off by a pixel
        // shows.
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                fill_rect(x, y, x, y, static_cast<uint8_t>((x + 3 * y) % 16));
        beneath = screen();
    }

    InfoOutcome run(const char* name, std::vector<Event> events) {
        rec.set(std::move(events));
        const InfoOutcome outcome = show_file_information(name);
        EXPECT_FALSE(rec.starved()) << "the dialog never closed by itself";
        EXPECT_TRUE(rec.finished()) << "events were left over";
        return outcome;
    }

    // The character whose glyph the cell at (x, y) shows in ink 0 on the window; ' ' for a
    // cell of the window's colour alone, '#' for anything else.
    static char cell_char(int x, int y, int rows_compared) {
        const Font& font = main_font();
        for (int code = 32; code < 127; ++code) {
            const uint8_t* rows = font.glyphs + code * font.height;
            bool same = true;
            for (int r = 0; r < rows_compared && same; ++r)
                for (int i = 0; i < 8 && same; ++i)
                    same = pixel(x + i, y + r) == ((rows[r] & (0x80 >> i)) ? 0 : INFO_COLOUR);
            if (same) return static_cast<char>(code);
        }
        return '#';
    }

    // A line of the window from its column 2 to the frame, blanks at its end dropped. The
    // buttons' tops reach into row 7: there the glyphs' upper 13 rows are compared, up to the
    // Quit button.
    static std::string line(int row) {
        std::string text;
        for (int col = 2; col < (row == 7 ? 32 : 42); ++col)
            text += cell_char(X0 + 8 * col, Y0 + 16 * row, row == 7 ? 13 : 16);
        return text.erase(text.find_last_not_of(' ') + 1);
    }

    static bool button_shown(int x) { return count(x, BUTTON_Y, x + 79, BUTTON_Y + 19, 7) > 600; }
    static bool button_area_blank(int x) {
        return all(x, BUTTON_Y + 2, x + 79, BUTTON_Y + 20, INFO_COLOUR);
    }

    // Checks the dialog when the event at index is handed over.
    void at(size_t index, void (*check)(void*), void* data) {
        checks.push_back(Check{index, check, data});
        rec.on_hand_over(
            [](size_t i, void* self) {
                for (Check& c : static_cast<FileInfo*>(self)->checks)
                    if (c.index == i) c.check(c.data);
            },
            this);
    }

    struct Check {
        size_t index;
        void (*check)(void*);
        void* data;
    };
    std::vector<Check> checks;
    std::vector<uint8_t> beneath;
    test_support::TempDrive drive;
    RecordingFrontEnd rec;
};

struct Shown {
    const char* name;
    std::vector<std::string> lines;  // rows 2 to 7
    bool lock_buttons;
};

TEST_F(FileInfo, EachKindOfEntryShowsItsLinesAndButtons) {
    const Shown cases[] = {
        {"README.TXT",
         {"README.TXT", "Size:      11 bytes", "Created:    7 Mar 2003",
          "Attributs: [.....]       unlocked", "Text file", ""},
         true},
        {"LOCKED.DOC",
         {"LOCKED.DOC", "Size:      3 bytes", "Created:   31 Dec 1999",
          "Attributs: [...R.]         locked", "", ""},
         true},
        {"SUB",
         {"SUB", "", "Created:   15 Jun 2010", "Attributs: [....D]", "", "Directory"},
         false},
        {"..", {"Higher directory", "", "", "", "", ""}, false},
        {"D:", {"Drive unit", "", "", "", "", ""}, false},
        {"NOFILE.TXT", {"NOFILE.TXT", "", "", "", "", ""}, false},
        {"D:\\SUB",
         {"D:\\SUB", "", "Created:   15 Jun 2010", "Attributs: [....D]", "", "Directory"},
         false},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.name);
        checks.clear();
        struct Seen {
            const Shown* c;
            bool looked;
        } seen{&c, false};
        at(
            0,
            [](void* data) {
                Seen& s = *static_cast<Seen*>(data);
                s.looked = true;
                for (int row = 2; row <= 7; ++row)
                    EXPECT_EQ(line(row), s.c->lines[row - 2]) << "row " << row;
                EXPECT_STREQ(shown_texts.dialog, "Icon info");
                EXPECT_TRUE(button_shown(QUIT_X));
                EXPECT_EQ(button_shown(LOCK_X), s.c->lock_buttons);
                EXPECT_EQ(button_shown(UNLOCK_X), s.c->lock_buttons);
                if (!s.c->lock_buttons) {
                    EXPECT_TRUE(button_area_blank(LOCK_X));
                    EXPECT_TRUE(button_area_blank(UNLOCK_X));
                }
            },
            &seen);
        const InfoOutcome outcome = run(c.name, {key(pc::HostKey::ESCAPE)});
        EXPECT_TRUE(seen.looked);
        EXPECT_FALSE(outcome.changed);
        EXPECT_TRUE(outcome.screen_restored);
        EXPECT_TRUE(screen() == beneath) << "the screen under the dialog is back";
        EXPECT_STREQ(shown_texts.dialog, "");
    }
}

TEST_F(FileInfo, KeysAndButtonsLockAndUnlockFilesOnly) {
    struct Case {
        const char* label;
        const char* name;
        std::vector<Event> events;  // the last closes the dialog
        mode_t before, after;
        bool changed;
        const char* fifth_line;  // after the change, while the dialog still waits
    };
    const Event esc = key(pc::HostKey::ESCAPE);
    const Case cases[] = {
        {"+", "README.TXT", {text('+'), esc}, 0644, 0444, true, "locked"},
        {"l", "README.TXT", {text('l'), esc}, 0664, 0444, true, "locked"},
        {"v", "README.TXT", {text('v'), esc}, 0646, 0444, true, "locked"},
        {"Lock button",
         "README.TXT",
         {press_at(LOCK_X + 10, BUTTON_Y + 10), up(), esc},
         0644,
         0444,
         true,
         "locked"},
        {"-", "LOCKED.DOC", {text('-'), esc}, 0444, 0644, true, "unlocked"},
        {"r", "LOCKED.DOC", {text('r'), esc}, 0444, 0644, true, "unlocked"},
        {"u", "LOCKED.DOC", {text('u'), esc}, 0400, 0600, true, "unlocked"},
        {"Unlock button",
         "LOCKED.DOC",
         {press_at(UNLOCK_X + 10, BUTTON_Y + 10), up(), esc},
         0444,
         0644,
         true,
         "unlocked"},
        // Already as asked: nothing changes.
        {"+ on a locked file", "LOCKED.DOC", {text('+'), esc}, 0444, 0444, false, "locked"},
        {"- on an unlocked file", "README.TXT", {text('-'), esc}, 0644, 0644, false, "unlocked"},
        // Another key shows the dialog again and does nothing else.
        {"another key", "README.TXT", {text('x'), esc}, 0644, 0644, false, "unlocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        checks.clear();
        const fs::path host =
            drive.host(std::string("d/") +
                       (std::strcmp(c.name, "README.TXT") == 0 ? "readme.txt" : "locked.doc"));
        ASSERT_EQ(chmod(host.c_str(), c.before), 0);
        struct Seen {
            const char* fifth;
            bool looked;
        } seen{c.fifth_line, false};
        at(
            c.events.size() - 1,
            [](void* data) {
                Seen& s = *static_cast<Seen*>(data);
                s.looked = true;
                const std::string fifth = line(5);
                EXPECT_EQ(fifth.substr(fifth.find_last_of(' ') + 1), s.fifth);
            },
            &seen);
        const InfoOutcome outcome = run(c.name, c.events);
        EXPECT_TRUE(seen.looked);
        EXPECT_EQ(mode_of(host), c.after);
        EXPECT_EQ(outcome.changed, c.changed);
        EXPECT_TRUE(outcome.screen_restored);
        EXPECT_TRUE(rec.boxes.empty());
    }
    // A directory keeps its bits whatever is pressed.
    checks.clear();
    const mode_t directory = mode_of(drive.host("d/sub"));
    for (char k : {'+', 'l', 'v', '-', 'r', 'u'}) {
        const InfoOutcome outcome =
            run("SUB", {text(static_cast<uint8_t>(k)), key(pc::HostKey::ENTER)});
        EXPECT_FALSE(outcome.changed) << k;
        EXPECT_EQ(mode_of(drive.host("d/sub")), directory) << k;
    }
}

TEST_F(FileInfo, ARefusalSaysNotAllowedAndTheFileStays) {
    // The kernel's own files refuse every change of their mode, also to root.
    const char* const file = "/proc/sys/kernel/hostname";
    if (access(file, F_OK) != 0) GTEST_SKIP() << file << " is not there";
    ASSERT_TRUE(pc::drive_map_set(4, "/proc/sys/kernel"));
    const mode_t before = mode_of(file);
    const InfoOutcome outcome =
        run("E:\\HOSTNAME", {text('+'), key(pc::HostKey::ENTER), key(pc::HostKey::ESCAPE)});
    EXPECT_EQ(rec.boxes, (std::vector<Box>{{"Not allowed...", 7}}));
    EXPECT_EQ(mode_of(file), before);
    EXPECT_FALSE(outcome.changed);
    // The box took the saved screen: the caller draws the panel again.
    EXPECT_FALSE(outcome.screen_restored);
}

TEST_F(FileInfo, WhatClosesTheDialog) {
    struct Case {
        const char* label;
        std::vector<Event> events;
    };
    const int close_box_x = X0 + 10, close_box_y = Y0 + 10;
    const Case cases[] = {
        {"Enter", {key(pc::HostKey::ENTER)}},
        {"Esc", {key(pc::HostKey::ESCAPE)}},
        {"q", {text('q')}},
        {"Alt-F4", {alt(pc::HostKey::F4)}},
        {"Quit", {press_at(QUIT_X + 10, BUTTON_Y + 10), up()}},
        {"a click outside", {press_at(10, 10), up()}},
        {"the close box's Close", {press_at(close_box_x, close_box_y), up(), text('c')}},
        // A click inside on no button, and the window menu left without a choice, keep it open.
        {"a click on the window, then q", {press_at(X0 + 100, Y0 + 60), up(), text('q')}},
        {"the window menu left, then Esc",
         {press_at(close_box_x, close_box_y), up(), key(pc::HostKey::ESCAPE),
          key(pc::HostKey::ESCAPE)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const InfoOutcome outcome = run("README.TXT", c.events);
        EXPECT_TRUE(outcome.screen_restored);
        EXPECT_FALSE(outcome.changed);
        EXPECT_TRUE(screen() == beneath);
    }
}

}  // namespace
