/*
 * Runs a modal dialog about one directory entry and lets the user set or clear a file's read-only
 * bit. The name is first sorted into parent, drive or ordinary entry, and only the last is looked
 * up through DOS. A loop then draws the dialog, turns a key or click into an Answer and acts on it
 * until the answer is to close. The Subject carries the looked-up entry through all steps; a
 * change of attributes looks it up again, so that the next drawing shows what DOS reports.
 */
#include "filemgr/file_info.h"

#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "filemgr/entry_table.h"
#include "files/extensions.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"
#include "ui/window.h"

namespace {

// Window-relative cells of the lines; the buttons at screen cells of the bottom row.
constexpr int TEXT_COL = 2;
constexpr int NAME_ROW = 2, SIZE_ROW = 3, DATE_ROW = 4, ATTRIBUTE_ROW = 5, TYPE_ROW = 6;
constexpr int DIRECTORY_ROW = 7;
constexpr int LOCKED_COL = 26;  // "   locked"; "un" over its second and third cells
constexpr int BUTTON_ROW = 18;
constexpr int QUIT_COL = 51, LOCK_COL = 20, UNLOCK_COL = 32;
constexpr int SHOWN_NAME_SIZE = 81;
// Every attribute bit is set, so that hidden and system entries and directories are found too.
constexpr uint8_t ALL_ENTRIES = 0xFF;

// The name is borrowed, not copied: the caller's text must last as long as the dialog.
struct Subject {
    const char* name;  // as given: the lookups and the attribute writes use it
    char shown[SHOWN_NAME_SIZE];
    bool looked_up;  // false for the parent entry and a drive, which show their name alone
    bool found;
    DosFind entry;
};

// MENU is turned into CLOSE or KEEP_WAITING before the loop acts on it. KEEP_WAITING is the one
// answer that waits again without a redraw.
enum class Answer { CLOSE, LOCK, UNLOCK, MENU, SHOW_AGAIN, KEEP_WAITING };

// Only the bare two characters count: "C:" is a drive, while "C:\" is looked up like any other
// name.
bool is_drive_name(const char* name) {
    const char c = name[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && name[1] == ':' && name[2] == '\0';
}

// An entry that was not found is no file either, so it gets no size and no lock.
bool is_file(const Subject& s) {
    return s.found && (s.entry.attribute & ATTR_DIRECTORY) == 0;
}

void look_up(Subject& s) {
    s.found = s.looked_up && dos_find_first(s.name, ALL_ENTRIES, s.entry) == DOS_OK;
}

// "[ASHRD]", a "." for each bit that is clear.
void attribute_letters(uint8_t attributes, char out[8]) {
    // The order here is the order shown: a read-only file with the archive bit gives "[A..R.]".
    // Five letters, two brackets and the NUL fill the 8 bytes exactly.
    static const struct {
        uint8_t bit;
        char letter;
    } LETTERS[] = {{ATTR_ARCHIVE, 'A'},
                   {ATTR_SYSTEM, 'S'},
                   {ATTR_HIDDEN, 'H'},
                   {ATTR_READ_ONLY, 'R'},
                   {ATTR_DIRECTORY, 'D'}};
    int n = 0;
    out[n++] = '[';
    for (const auto& l : LETTERS)
        out[n++] = (attributes & l.bit) != 0 ? l.letter : '.';
    out[n++] = ']';
    out[n] = '\0';
}

// Without a found entry the drawing ends after the name and the Quit button; a directory ends
// before the lock buttons.
void draw_dialog(const Subject& s) {
    hide_pointer();
    set_window_colours(scheme_colour(COLOUR_INFO_WINDOW), scheme_colour(COLOUR_WINDOW_TITLE), 0);
    open_window(INFO_LEFT, INFO_TOP, INFO_RIGHT, INFO_BOTTOM, "Icon info");
    place_dialog_button(QUIT_COL, BUTTON_ROW, BUTTON_QUIT);
    window_text(TEXT_COL, NAME_ROW, s.shown);
    if (!s.found) return;
    const DosFind& f = s.entry;
    const bool file = is_file(s);
    if (file)
        window_text_f(TEXT_COL, SIZE_ROW, "Size:      %lu bytes",
                      static_cast<unsigned long>(f.size));
    // The date of the last write, from the packed DOS date.
    window_text_f(TEXT_COL, DATE_ROW, "Created:   %2d %3s %4d", f.date & 31,
                  month_name(((f.date >> 5) & 15) - 1), 1980 + (f.date >> 9));
    char letters[8];
    attribute_letters(f.attribute, letters);
    window_text_f(TEXT_COL, ATTRIBUTE_ROW, "Attributs: %s", letters);
    if (!file) {
        window_text(TEXT_COL, DIRECTORY_ROW, "Directory");
        return;
    }
    place_dialog_button(LOCK_COL, BUTTON_ROW, BUTTON_LOCK);
    place_dialog_button(UNLOCK_COL, BUTTON_ROW, BUTTON_UNLOCK);
    window_text(TEXT_COL, TYPE_ROW, type_description(describe_file(f.name)));
    window_text(LOCKED_COL, ATTRIBUTE_ROW, "   locked");
    // Must follow the line above, whose leading blanks it overwrites: "   locked" becomes "
    // unlocked".
    if ((f.attribute & ATTR_READ_ONLY) == 0) window_text(LOCKED_COL + 1, ATTRIBUTE_ROW, "un");
}

Answer key_answer(int16_t key) {
    switch (key) {
        case KEY_ENTER:
        case KEY_ESC:
        case 'q':
        case KEY_ALT_F4:
            return Answer::CLOSE;
        case '+':
        case 'l':
        case 'v':
            return Answer::LOCK;
        case '-':
        case 'r':
        case 'u':
            return Answer::UNLOCK;
        default:
            return Answer::SHOW_AGAIN;
    }
}

// The lock buttons count only for a file, since they are not drawn for anything else.
Answer click_answer(bool file) {
    if (!in_window()) return Answer::CLOSE;
    if (hit_close_box()) return Answer::MENU;
    if (hit_dialog_button(BUTTON_QUIT)) return Answer::CLOSE;
    if (file && hit_dialog_button(BUTTON_LOCK)) return Answer::LOCK;
    if (file && hit_dialog_button(BUTTON_UNLOCK)) return Answer::UNLOCK;
    return Answer::KEEP_WAITING;
}

// The read-only bit of a file set or cleared, the other attributes written as found; the
// attributes read back. True when they changed.
bool set_read_only_bit(Subject& s, bool lock) {
    // The lock keys arrive here for directories and drives too, and end without effect.
    if (!is_file(s)) return false;
    // Kept apart because look_up refills the entry.
    const uint8_t before = s.entry.attribute;
    const uint8_t wanted =
        lock ? before | ATTR_READ_ONLY : static_cast<uint8_t>(before & ~ATTR_READ_ONLY);
    if (dos_set_attributes(s.name, wanted) != DOS_OK) {
        message_box("Not allowed...");
        return false;
    }
    look_up(s);
    // A file that cannot be found again counts as changed. Locking a file already locked does not.
    return !s.found || s.entry.attribute != before;
}

}  // namespace

InfoOutcome show_file_information(const char* name) {
    Subject s{};
    s.name = name;
    if (std::strcmp(name, "..") == 0) {
        std::snprintf(s.shown, sizeof s.shown, "Higher directory");
    } else if (is_drive_name(name)) {
        std::snprintf(s.shown, sizeof s.shown, "Drive unit");
    } else {
        // Only the shown text is cut, to 80 characters; DOS gets the full name.
        std::snprintf(s.shown, sizeof s.shown, "%s", name);
        s.looked_up = true;
    }
    look_up(s);
    InfoOutcome outcome{};
    hide_pointer();
    save_under_window(INFO_LEFT, INFO_TOP, INFO_RIGHT, INFO_BOTTOM);
    bool draw = true;
    for (;;) {
        if (draw) draw_dialog(s);
        const Input in = wait_for_input();
        Answer answer = in.click ? click_answer(is_file(s)) : key_answer(in.key);
        if (in.click) wait_buttons_released();
        if (answer == Answer::MENU)
            answer = window_menu_close_only() == KEY_ALT_F4 ? Answer::CLOSE : Answer::KEEP_WAITING;
        if (answer == Answer::CLOSE) break;
        draw = answer != Answer::KEEP_WAITING;
        // The call stands left of the ||, so it runs even when an earlier round already set
        // changed.
        if (answer == Answer::LOCK || answer == Answer::UNLOCK)
            outcome.changed = set_read_only_bit(s, answer == Answer::LOCK) || outcome.changed;
    }
    shown_texts.dialog[0] = '\0';
    // A message box shown meanwhile took the saved area; the caller draws the panel again.
    outcome.screen_restored = restore_under_window();
    return outcome;
}
