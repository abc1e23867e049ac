/*
 * Paints a page of the entry table either as a grid of pictures or as columns of text, and
 * repaints single entries when the highlight moves. draw_panel_page settles the bounds and colours
 * first, then sends each page position to the cell painter of the view; draw_entry uses the same
 * painters and relies on the top_index left by that page. The painters hold no state of their own
 * between calls: they read entries and colour_scheme, and record the visible text in panel_view.
 * The text view finishes with its scroll bar and footer, which lie outside the cells' own drawing.
 */
#include "filemgr/panel_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "filemgr/location.h"
#include "filemgr/top_bar.h"
#include "files/applications.h"
#include "files/extensions.h"
#include "files/picture_library.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/button.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

PanelView panel_view;

namespace {

constexpr uint8_t BLACK = 0;
constexpr uint8_t GREY = 7;
constexpr uint8_t DARK_GREY = 8;
constexpr uint8_t WHITE = 15;
constexpr uint8_t TAG_COLOUR = 3;             // cyan
constexpr uint8_t TAG_HIGHLIGHT_COLOUR = 11;  // light cyan
constexpr uint8_t SETTLED_BACKGROUND = 4;     // for a background of the tag colour

// Icon view: the label under the picture, the frame around both.
constexpr int ICON_LABEL_ROW = 9;     // 1-based cell row of the first row's labels
// Twelve cells from column 2 cover x 8 to 103, just inside the frame's 6 to 106. Columns are 13
// cells apart, the same 104 pixels as the pictures.
constexpr int ICON_LABEL_COLUMN = 2;  // 1-based cell column of the first label cell
constexpr int ICON_LABEL_CENTRE = 8;  // 1-based cell column the names centre on
constexpr int ICON_LABEL_CELLS = 12;
constexpr int ICON_FRAME_X1 = 6, ICON_FRAME_Y1 = 83, ICON_FRAME_X2 = 106, ICON_FRAME_Y2 = 144;

// Text view: row i = 1 to 21 at y = 80 + 16 i, column k at x = 8 + 112 k.
constexpr int TEXT_FIRST_Y = 96;
constexpr int TEXT_COLUMN_W = 112;
constexpr int TEXT_LEFT = 8;
constexpr int TEXT_COLUMN_CELLS = 14;
constexpr int DRIVE_PICTURE_INSET = 8;  // the drive picture from x + 8 of its cell
constexpr int DRIVE_PICTURE_BOTTOM = 13;
constexpr int DRIVE_LETTER_OFFSET = 39;  // the letter from x + 39 of the picture
constexpr int INVERT_LIMIT_COLUMN = 78;  // a highlight is inverted up to this cell column

constexpr int FOOTER_COLUMN = 2, FOOTER_ROW = 29;  // 1-based: x 8, y 448

// The scroll bar over the panel window: x 623 to 638, track from y 97 to 431.
constexpr int BAR_MARGIN_RIGHT = 1, BAR_MARGIN_TOP = 1, BAR_MARGIN_BOTTOM = 0;

bool text_view() {
    return directory_model.indicators.text_view != 0;
}

bool long_lines() {
    return directory_model.indicators.long_lines != 0;
}

bool is_icon_slot(int slot) {
    return slot < entries.icon_count;
}

bool is_drive(int slot) {
    return entries.kind[slot] == KIND_FLOPPY || entries.kind[slot] == KIND_DRIVE;
}

// A bit test, where is_drive compares the whole value. Code that tells the two apart asks is_drive
// first.
bool is_directory(int slot) {
    return (entries.kind[slot] & KIND_DIRECTORY) != 0;
}

// Has to hold before a slot indexes entries: on a short page the painters are also given slots
// past the last entry.
bool shown(int slot) {
    return slot >= 0 && slot < entries.entry_count;
}

// Copies text into out, padded with blanks and cut to width characters.
void pad_to(char* out, size_t size, const char* text, int width) {
    if (size == 0) return;
    // One byte is kept for the terminator. "AB" at width 4 gives "AB  ", and in a buffer of 4
    // bytes "AB ". A negative width runs neither loop and leaves an empty string.
    const int room = std::min(width, static_cast<int>(size) - 1);
    int i = 0;
    for (; i < room && text[i] != '\0'; ++i)
        out[i] = text[i];
    for (; i < room; ++i)
        out[i] = ' ';
    out[room < 0 ? 0 : room] = '\0';
}

// The visible text of a cell for the state dump: blanks around it dropped.
void record_cell(int position, const char* text) {
    // Positions outside the array are dropped, which keeps the copy below within panel_view.cells.
    if (position < 0 || position >= PANEL_CELLS) return;
    while (*text == ' ')
        ++text;
    // Text of blanks alone has been used up by the loop above, so the length is 0 and the cell is
    // recorded as "".
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        --length;
    length = std::min(length, static_cast<size_t>(CELL_TEXT_SIZE - 1));
    std::memcpy(panel_view.cells[position], text, length);
    panel_view.cells[position][length] = '\0';
}

// Draws the first frame of the entry's picture with its bottom row at bottom. Without frames or a
// record it draws nothing, and the cell stays as draw_icon_cell filled it.
void draw_entry_picture(int slot, int x, int bottom) {
    const int picture = panel_picture_slot(slot);
    if (frames_in_slot(picture) == 0) return;
    const int frame = first_frame(picture);
    const uint8_t* record = picture_record(frame);
    if (record == nullptr) return;
    int format = image_format(record);
    if (format == IMAGE_FORMAT_PLAIN_ALT) format = IMAGE_FORMAT_PLAIN;
    draw_image_by_format(format, x, bottom, record, picture_record_size(frame));
}

// Icon view, page position p in column p mod 6 and row p div 6. The picture is drawn with the
// page; a highlight moved over the page changes only the label and the frame, so the last frame
// of an icon's animation stays until the page is drawn again.
void draw_icon_cell(int position, int slot, bool highlighted, bool with_picture) {
    // Position 8 is column 2 of row 1: x is 208 and y 64, so its picture starts at x 248 with its
    // bottom row at 188.
    const int k = position % ICON_VIEW_COLUMNS;
    const int r = position / ICON_VIEW_COLUMNS;
    const uint8_t desktop = scheme_colour(COLOUR_DESKTOP);
    const uint8_t ink = scheme_colour(COLOUR_ICON_TEXT);
    const int x = ICON_CELL_STEP_X * k;
    const int y = ICON_CELL_STEP_Y * r;

    // The 32 pixel wide area is cleared even for a slot past the end, or the picture of the page
    // before would remain there.
    if (with_picture) {
        fill_rect(ICON_CELL_LEFT + x, ICON_CELL_TOP + y, ICON_CELL_LEFT + x + 31,
                  ICON_CELL_BOTTOM + y, desktop);
        if (shown(slot)) draw_entry_picture(slot, ICON_CELL_LEFT + x, ICON_CELL_BOTTOM + y);
    }

    // Four cell rows of 16 pixels match the 64 pixel step of the pictures.
    const int row = ICON_LABEL_ROW + 4 * r;
    set_text_colours(highlighted ? ink : desktop, highlighted ? desktop : ink);
    char blank[ICON_LABEL_CELLS + 1];
    pad_to(blank, sizeof blank, "", ICON_LABEL_CELLS);
    // The full label is wiped first, since the name covers only its own cells and is drawn
    // transparent. This also gives a highlight its whole width however short the name is.
    put_text(ICON_LABEL_COLUMN + 13 * k, row, blank);
    const char* name = shown(slot) ? entries.name[slot] : "";
    const int length = static_cast<int>(std::strlen(name));
    if (colour_scheme.font_choice == FONT_BIG) use_font(big_font());
    // A name of 12 characters starts at column 2 and fills the label; one of 5 starts at column 6.
    put_text_transparent(ICON_LABEL_CENTRE + 13 * k - length / 2, row, name);
    if (colour_scheme.font_choice == FONT_BIG) restore_font();
    record_cell(position, name);

    const bool tagged = shown(slot) && entries.tag[slot] != TAG_NONE;
    // An untagged entry gets its frame in the desktop colour, which erases the frame left from an
    // earlier tag.
    rect_outline(ICON_FRAME_X1 + x, ICON_FRAME_Y1 + y, ICON_FRAME_X2 + x, ICON_FRAME_Y2 + y,
                 tagged ? ink : desktop);
}

// A long line's last character reaches under the scroll bar's left edge (x 622 and 623); when
// one line is drawn again, the edge and what the bar shows there are put back over its row.
void mend_scroll_bar_edge(int position) {
    const ScrollBar& s = scroll_bar;
    // With a 640 pixel screen this is x 623. A scroll bar standing elsewhere belongs to another
    // window and must not be painted over.
    if (s.sb_left != SCREEN_W - 1 - BAR_MARGIN_RIGHT - 15) return;  // not the panel's bar
    const int y = TEXT_FIRST_Y + FONT_HEIGHT * (position % TEXT_VIEW_ROWS);
    const int bottom = y + FONT_HEIGHT - 1;
    fill_rect(s.sb_left - 1, y, s.sb_left - 1, bottom, BLACK);
    const int top = std::max(y, s.sb_track_top);
    const int end = std::min(bottom, s.sb_track_end + 15);
    if (top <= end) fill_rect(s.sb_left, top, s.sb_left, end, s.sb_open_colour);
    if (y <= s.sb_track_top - 1 && s.sb_track_top - 1 <= bottom)
        fill_rect(s.sb_left, s.sb_track_top - 1, s.sb_left, s.sb_track_top - 1, BLACK);
    const int thumb = s.sb_track_top + s.sb_pos;
    // The thumb counts as reaching from one pixel above its top to 16 below. With its top at y 137
    // it covers 136 to 153, so it is drawn again for the lines at y 128 and 144 and for no others.
    if (s.sb_thumb_shown && thumb - 1 <= bottom && thumb + 16 >= y) draw_thumb(s.sb_left, thumb);
}

void draw_directory_box(int x, int y, int width, const char* name) {
    const uint8_t background = scheme_colour(COLOUR_TEXT_DIR_BACKGROUND);
    // The box is never wider than 14 cells. In a long line of 77 the other 63 are filled with the
    // background, which removes the text of a file shown there before.
    const int box = std::min(width, TEXT_COLUMN_CELLS);
    const int x2 = x + 8 * box - 1;
    const int bottom = y + FONT_HEIGHT - 1;
    fill_rect(x, y, x2, bottom, GREY);
    if (width > box) fill_rect(x2 + 1, y, x + 8 * width - 1, bottom, background);
    draw_state.line_colour = WHITE;
    hline(x, y, x2);
    vline(x, y, bottom);
    // The dark edges come after the white ones and so take the two corners they share.
    draw_state.line_colour = DARK_GREY;
    hline(x, bottom, x2);
    vline(x2, y, bottom);
    draw_state.line_colour = BLACK;
    set_text_colours(GREY, BLACK);
    // The name starts one cell inside the box, which is why text_cell_text gives it no leading
    // blank and cuts it to one character less than the width.
    put_text_transparent(x / 8 + 2, y / FONT_HEIGHT + 1, name);
}

void draw_drive_cell(int x, int y, int width, int slot, const char* blanks) {
    const uint8_t background = scheme_colour(COLOUR_TEXT_DIR_BACKGROUND);
    set_text_colours(background, scheme_colour(COLOUR_TEXT_DIR_TEXT));
    // Blanks over the whole cell remove the old contents, because the picture and the letter cover
    // only part of it.
    put_text(x / 8 + 1, y / FONT_HEIGHT + 1, blanks);
    const int picture_x = x + DRIVE_PICTURE_INSET;
    const BuiltinPicture picture =
        entries.kind[slot] == KIND_FLOPPY ? PICTURE_FLOPPY : PICTURE_HARD_DISK;
    draw_image_any_x(picture_x, y + DRIVE_PICTURE_BOTTOM, builtin_picture(picture));
    // The letter is the cell's seventh character; a narrower cell shows only the picture.
    if (8 * width >= DRIVE_PICTURE_INSET + DRIVE_LETTER_OFFSET + 9)
        draw_char(picture_x + DRIVE_LETTER_OFFSET, y, static_cast<uint8_t>(entries.name[slot][0]));
}

// The colours of an icon or file cell: tagged files on cyan, a highlight exchanges them.
void text_cell_colours(int slot, bool highlighted) {
    const uint8_t background = scheme_colour(COLOUR_TEXT_DIR_BACKGROUND);
    const uint8_t ink = scheme_colour(COLOUR_TEXT_DIR_TEXT);
    // Icons at the front of the table are left out, so a tag value there has no effect on their
    // colours.
    const bool tagged = shown(slot) && !is_icon_slot(slot) && entries.tag[slot] != TAG_NONE;
    if (tagged && highlighted)
        set_text_colours(ink, TAG_HIGHLIGHT_COLOUR);
    else if (tagged)
        set_text_colours(TAG_COLOUR, ink);
    else if (highlighted)
        set_text_colours(ink, background);
    else
        set_text_colours(background, ink);
}

int text_cell_width(int position) {
    if (long_lines()) return TEXT_LONG_WIDTH;
    // Positions 0 to 104 get 14 characters, 105 to 125 only 5. The sixth column starts at x 568,
    // where 14 characters would run under the scroll bar and off the screen.
    return position / TEXT_VIEW_ROWS < TEXT_VIEW_COLUMNS ? TEXT_CELL_WIDTH : TEXT_PARTIAL_WIDTH;
}

// Text view, page position p in column p div 21 and row p mod 21 + 1.
void draw_text_cell(int position, int slot, bool highlighted) {
    const int width = text_cell_width(position);
    // Position 25 is column 1, row 4 counted from 0: x 120 and y 160, which is cell column 16 and
    // row 11 for put_text.
    const int x = TEXT_LEFT + TEXT_COLUMN_W * (position / TEXT_VIEW_ROWS);
    const int y = TEXT_FIRST_Y + FONT_HEIGHT * (position % TEXT_VIEW_ROWS);
    const int col = x / 8 + 1;
    const int row = y / FONT_HEIGHT + 1;
    char text[CELL_TEXT_SIZE];
    text_cell_text(slot, width, text, sizeof text);
    record_cell(position, text);

    const bool boxed = shown(slot) && !is_icon_slot(slot) && (is_drive(slot) || is_directory(slot));
    if (boxed) {
        if (is_drive(slot)) {
            char blanks[CELL_TEXT_SIZE];
            pad_to(blanks, sizeof blanks, "", width);
            draw_drive_cell(x, y, width, slot, blanks);
        } else {
            draw_directory_box(x, y, width, text);
        }
        // Boxes and drives have several colours, so they are drawn plain and then inverted as a
        // block; the other cells just exchange their two colours. Only the 14 cells of the box are
        // inverted, even in a long line.
        if (highlighted) {
            const int start = col - 1;
            invert_block(start, y + FONT_HEIGHT - 1,
                         std::min(TEXT_COLUMN_CELLS, INVERT_LIMIT_COLUMN - start), FONT_HEIGHT);
        }
    } else {
        text_cell_colours(slot, highlighted);
        put_text(col, row, text);
    }
}

// In the short text view this is 126, one column more than page_size: the sixth column previews
// entries that the next page begins with.
int drawn_positions() {
    if (!text_view()) return ICON_VIEW_PAGE;
    return long_lines() ? TEXT_VIEW_PAGE_EXT : TEXT_VIEW_PAGE + TEXT_VIEW_ROWS;
}

void open_panel_scroll_bar() {
    // The window, the margins and the line colour are set before the bar is opened. The right
    // margin is part of the x that mend_scroll_bar_edge expects, so the two must change together.
    set_panel_window();
    scroll_bar.sb_margin_right = BAR_MARGIN_RIGHT;
    scroll_bar.sb_margin_top = BAR_MARGIN_TOP;
    scroll_bar.sb_margin_bottom = BAR_MARGIN_BOTTOM;
    draw_state.line_colour = BLACK;
    scroll_bar_open(true);
    scroll_bar_show_item(entries.current_entry, entries.entry_count);
}

}  // namespace

void reset_panel_view() {
    panel_view = PanelView{};
}

void reset_panel_state() {
    reset_panel_view();
    reset_top_bar();
    reset_location();
}

bool text_view_shown() {
    return text_view();
}

int page_size() {
    if (!text_view()) return ICON_VIEW_PAGE;
    return long_lines() ? TEXT_VIEW_PAGE_EXT : TEXT_VIEW_PAGE;
}

void apply_page_bounds() {
    EntryTable& e = entries;
    const int page = page_size();
    // The text view may scroll one further: 200 entries at 105 a page allow a top of 96, which
    // leaves one free position after the last entry. The icon view stops flush, 50 entries at 36 a
    // page giving 14.
    const int last_page = text_view() ? e.entry_count - page + 1 : e.entry_count - page;
    // The lower limit is applied last. With 10 entries in the icon view last_page is -26, and
    // first_shown has to win.
    e.top_index =
        static_cast<int16_t>(std::max<int>(std::min<int>(e.top_index, last_page), e.first_shown));
    e.last_shown = static_cast<int16_t>(std::min<int>(e.top_index + page - 1, e.entry_count - 1));
}

void set_panel_window() {
    set_window_geometry(0, PANEL_WINDOW_TOP, TEXT_COLS - 1, PANEL_WINDOW_BOTTOM);
}

void settle_text_view_colours() {
    uint8_t* items = colour_scheme.items;
    // This comes before the comparison because it can cause the clash: background 3 with text 4
    // becomes 4 on 4, which the next test turns into black on white. A background of 3 would also
    // hide which files are tagged.
    if (items[COLOUR_TEXT_DIR_BACKGROUND] == TAG_COLOUR)
        items[COLOUR_TEXT_DIR_BACKGROUND] = SETTLED_BACKGROUND;
    if (items[COLOUR_TEXT_DIR_TEXT] == items[COLOUR_TEXT_DIR_BACKGROUND]) {
        items[COLOUR_TEXT_DIR_BACKGROUND] = WHITE;
        items[COLOUR_TEXT_DIR_TEXT] = BLACK;
    }
}

void draw_panel_background() {
    hide_pointer();
    // The colours are settled before the background is looked up, or the fill could differ from
    // the cells drawn on it later.
    if (text_view()) settle_text_view_colours();
    const uint8_t background =
        text_view() ? scheme_colour(COLOUR_TEXT_DIR_BACKGROUND) : scheme_colour(COLOUR_DESKTOP);
    fill_rect(0, PANEL_TOP, SCREEN_W - 1, PANEL_BOTTOM, background);
    draw_state.line_colour = BLACK;
    hline(8, PANEL_FRAME_Y, 631);
}

void draw_panel_page() {
    hide_pointer();
    // The bounds come first, as every slot below is counted from top_index.
    apply_page_bounds();
    if (text_view()) settle_text_view_colours();
    const int positions = drawn_positions();
    panel_view.cell_count = positions;
    for (int p = 0; p < positions; ++p) {
        // The slot can lie past the last entry; the painters then draw an empty cell, which clears
        // what the page before left there.
        const int slot = entries.top_index + p;
        if (text_view())
            draw_text_cell(p, slot, false);
        else
            draw_icon_cell(p, slot, false, true);
    }
    // The bar is drawn after the cells because a long line reaches x 623, the bar's first column.
    if (text_view()) {
        open_panel_scroll_bar();
        draw_footer();
    } else {
        panel_view.footer[0] = '\0';
    }
}

void draw_entry(int slot, bool highlighted) {
    const int position = slot - entries.top_index;
    // The limit is page_size, not the number of positions drawn. With top_index 21, slot 130 is
    // position 109: its beginning shows in the sixth column, but it is not drawn here.
    if (position < 0 || position >= page_size() || !shown(slot)) return;
    hide_pointer();
    if (!text_view()) {
        draw_icon_cell(position, slot, highlighted, false);
        return;
    }
    draw_text_cell(position, slot, highlighted);
    // Has to follow the text, which has just overwritten the edge.
    if (long_lines()) mend_scroll_bar_edge(position);
}

void format_footer(char* out, size_t size) {
    // Entries before first_file, which are not files, stay out of the count.
    const int files = entries.entry_count - entries.first_file;
    if (entries.archive_view) {
        std::snprintf(out, size, "Inside %-12s %3d files             ", entries.archive_name,
                      files);
    } else {
        // The letter after "file" is "s" or a blank, so the text behind it does not move; 0 and 1
        // both take the blank. The blanks at the end cover the remains of a longer footer.
        std::snprintf(out, size, "%3d file%c      Tagged %lu bytes   ", files,
                      files > 1 ? 's' : ' ', static_cast<unsigned long>(entries.tagged_bytes));
    }
}

void draw_footer() {
    hide_pointer();
    format_footer(panel_view.footer, sizeof panel_view.footer);
    set_text_colours(scheme_colour(COLOUR_TEXT_DIR_BACKGROUND),
                     scheme_colour(COLOUR_TEXT_DIR_TEXT));
    put_text(FOOTER_COLUMN, FOOTER_ROW, panel_view.footer);
}

void show_status(const char* text) {
    hide_pointer();
    const uint8_t bar =
        text_view() ? scheme_colour(COLOUR_DIR_MESSAGE_BAR) : scheme_colour(COLOUR_MESSAGE_BAR);
    const uint8_t ink =
        text_view() ? scheme_colour(COLOUR_DIR_MESSAGE_TEXT) : scheme_colour(COLOUR_MESSAGE_TEXT);
    fill_rect(0, STATUS_TOP, SCREEN_W - 1, STATUS_BOTTOM, bar);
    char* line = panel_view.status_line;
    std::strncpy(line, text, STATUS_TEXT_MAX);
    // strncpy writes no terminator when the text has 79 characters or more.
    line[STATUS_TEXT_MAX] = '\0';
    set_text_colours(bar, ink);
    draw_text_raw(STATUS_TEXT_X, STATUS_TOP, line);
}

void text_cell_text(int slot, int width, char* out, size_t size) {
    char text[CELL_TEXT_SIZE];
    if (!shown(slot)) {
        text[0] = '\0';
    } else if (is_icon_slot(slot)) {
        std::snprintf(text, sizeof text, " %s", entries.name[slot]);
    } else if (is_drive(slot)) {
        // Drives and directories go to out unpadded and without a leading blank, as their painters
        // clear the cell and place the text themselves. A directory in the sixth column keeps 4
        // characters, in a full one 13.
        pad_to(out, size, entries.name[slot], 1);
        return;
    } else if (is_directory(slot)) {
        const int length = static_cast<int>(std::strlen(entries.name[slot]));
        pad_to(out, size, entries.name[slot], std::min(length, width - 1));
        return;
    } else if (long_lines()) {
        format_long_line(slot, text, sizeof text);
    } else {
        std::snprintf(text, sizeof text, " %s", entries.name[slot]);
    }
    // Padding to the full width lets put_text wipe the old cell as it writes. A slot past the end
    // arrives here as "" and becomes all blanks.
    pad_to(out, size, text, width);
}

void format_long_line(int slot, char* out, size_t size) {
    const char* name = entries.name[slot];
    // Anything but "*" becomes a blank. A zero byte printed with %c would end the line before the
    // description.
    const char mark = entries.read_only_mark[slot] == '*' ? '*' : ' ';
    // With a 12 character name and a two-digit year the line has 78 characters, so text_cell_text
    // cuts the last one of a 40 character description. The year is stored from 1980: 13 prints as
    // 93.
    std::snprintf(out, size, " %-12s  %8lu  %02d %3s %02d %c  %-40.40s", name,
                  static_cast<unsigned long>(entries.size[slot]), entries.day[slot],
                  month_name(entries.month[slot]), entries.year[slot] + 80, mark,
                  type_description(describe_file(name)));
}

int panel_picture_slot(int slot) {
    // Slot 0 and slots from icon_bar.count on take the picture of their kind, so the icon bar is
    // not read past its count.
    if (is_icon_slot(slot) && slot >= 1 && slot < icon_bar.count)
        return icon_bar.slot[slot].picture;
    return kind_picture_slot(entries.kind[slot]);
}
