// The file panel's two views of the entry table: a grid of pictures with names (icon view) or
// columns of text (text view). The page of entries with its bounds, one entry drawn plain or
// highlighted, the text view's scroll bar and footer, the panel background and the status line.
#pragma once
#include <cstddef>
#include <cstdint>

// Screen areas, in pixels.
constexpr int PANEL_FRAME_Y = 78;  // the black line above the panel
constexpr int PANEL_TOP = 79;
constexpr int PANEL_BOTTOM = 464;
constexpr int STATUS_TOP = 465;
constexpr int STATUS_BOTTOM = 479;
constexpr int STATUS_TEXT_X = 8;
constexpr int STATUS_TEXT_MAX = 79;

// The panel window, in cells: the list of the text view and its scroll bar.
constexpr int PANEL_WINDOW_TOP = 5;
constexpr int PANEL_WINDOW_BOTTOM = 28;  // row 29 is the status line

// The pictures of the icon view's cells (6 a row, 36 a page): columns 104 pixels apart from
// x 40, rows 64 pixels apart, the picture area from y 92 with its bottom row at 124 in the
// first.
constexpr int ICON_CELL_LEFT = 40;
constexpr int ICON_CELL_STEP_X = 104;
constexpr int ICON_CELL_BOTTOM = 124;
constexpr int ICON_CELL_STEP_Y = 64;
constexpr int ICON_CELL_TOP = 92;

// Page geometry.
constexpr int ICON_VIEW_COLUMNS = 6;
constexpr int ICON_VIEW_PAGE = 36;
constexpr int TEXT_VIEW_ROWS = 21;
constexpr int TEXT_VIEW_COLUMNS = 5;    // paging counts five columns of 14 characters
constexpr int TEXT_VIEW_PAGE_EXT = 21;  // one column of long lines
constexpr int TEXT_VIEW_PAGE = 105;     // five columns
constexpr int TEXT_CELL_WIDTH = 14;     // characters
constexpr int TEXT_LONG_WIDTH = 77;     // a long line
constexpr int TEXT_PARTIAL_WIDTH = 5;   // the sixth column, the beginnings of the next page
constexpr int PANEL_CELLS = 126;        // page positions drawn at most: six columns of 21
constexpr int CELL_TEXT_SIZE = 80;      // a long line of 77 characters and more
constexpr int FOOTER_SIZE = 64;

struct PanelView {
    int cell_count;                           // page positions the last page drew
    char cells[PANEL_CELLS][CELL_TEXT_SIZE];  // what each shows, blanks around it dropped
    char status_line[STATUS_TEXT_MAX + 1];
    char footer[FOOTER_SIZE];  // "" in the icon view
    bool operator==(const PanelView&) const = default;
};
extern PanelView panel_view;

void reset_panel_view();

// The panel's state at each start of the shell: the view, the top bar and the location.
void reset_panel_state();

bool text_view_shown();

// Entries a page of the current view holds: 36, 21 or 105.
int page_size();

// Keeps top_index between first_shown and the last page and sets last_shown.
void apply_page_bounds();

// The panel's text window: every cell column, rows 5 to 28.
void set_panel_window();

// A "Text dir bckgrnd" of 3 (the tag colour) becomes 4, and "Text dir text" equal to it makes
// the list black on white; both for good, so the next save writes them.
void settle_text_view_colours();

// The panel area in the current view's background and the frame line above it.
void draw_panel_background();

// The page: its bounds, then every page position; in the text view also the scroll bar, its
// thumb at current_entry, and the footer.
void draw_panel_page();

// One entry of the page in its place, plain or highlighted; nothing for a slot off the page.
void draw_entry(int slot, bool highlighted);

// "  3 files      Tagged 1234 bytes   ", or in the archive view the archive and its members.
void format_footer(char* out, size_t size);
void draw_footer();

// The status line in the current view's colours, with text cut to 79 characters.
void show_status(const char* text);

// The characters a text-view cell of width characters writes for a slot: " name" padded for
// icons and files (the long line with Ext on), the name cut to width - 1 for a directory, the
// letter for a drive, blanks past entry_count. out holds at least width + 1 bytes.
void text_cell_text(int slot, int width, char* out, size_t size);

// The long line of a file: " %-12s  %8lu  %02d %3s %02d %c  %-40s" with name, size, day,
// month name, year - 1900, read-only mark and the description of its extension.
void format_long_line(int slot, char* out, size_t size);

// The picture library slot an entry is drawn with: an icon-bar icon's own picture, else the
// picture of the entry's kind.
int panel_picture_slot(int slot);
