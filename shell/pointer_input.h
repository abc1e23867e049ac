// The mouse on the desktop: the hit zones of the title bar, the top bar, the menu icons and the
// panel's two views turned into action codes, the selection highlight while the pointer moves,
// the five pointer tools chosen by hovering over the tool selector, and drag and drop with a
// picture that follows the pointer. Without a mouse every reader reads one key. Drawing stays
// the panel's; the codes are carried out by the action table.
#pragma once
#include <cstddef>
#include <cstdint>

// Codes the readers give besides keys.
constexpr int16_t CODE_DESCRIBE_ENTRY = 42;   // the query tool on a panel entry
constexpr int16_t CODE_DRAG_STARTED = 47;     // the drag tool picked the current entry
constexpr int16_t CODE_MORE_INFO = 118;       // the info tool on a panel entry
constexpr int16_t CODE_NAME_MENU_ICON = 126;  // the query tool on a menu icon
constexpr int16_t CODE_DROP_ON_FILE = 5000;
constexpr int16_t CODE_DROP_ON_MENU_ICON = 5001;
constexpr int16_t CODE_DROP_ON_ICON = 5002;
constexpr int16_t CODE_DROP_COPY = 5003;  // on a drive or directory entry
constexpr int16_t CODE_MOVE_ICON = 1082;  // an icon-bar icon dropped on another (Ins)

// drag_active: none, started (the picture has not moved yet), moved at least once.
constexpr uint8_t DRAG_NONE = 0;
constexpr uint8_t DRAG_STARTED = 1;
constexpr uint8_t DRAG_MOVED = 2;

// Where the zones lie, in pixels; edges included unless the comparison says otherwise.
constexpr int TOP_BAR_TOP = 19;  // filters and lamps: 19 <= y < 44
constexpr int TOP_BAR_END = 44;
constexpr int FILTER_LEFT = 8, FILTER_END = 200;  // 8 < x < 200, 32 pixels a cell
constexpr int FILTER_STEP = 32;
constexpr int LAMP_LEFT = 208, LAMP_END = 448;  // 208 < x < 448, 48 pixels a lamp
constexpr int LAMP_STEP = 48;
constexpr int TOOL_TOP = 23, TOOL_END = 38;             // 23 < y < 38
constexpr int TOOL_LEFT = 464, TOOL_RIGHT_END = 607;    // 464 < x < 607, 32 pixels a tool
constexpr int TOOL_STEP = 32, TOOL_ACTIVE = 16;         // only the left 16 pixels of a cell answer
constexpr int MENU_ICONS_END = 616;                     // menu icons: 8 < x < 616, 44 <= y <= 75
constexpr int ICON_VIEW_TOP = 78, ICON_VIEW_END = 463;  // 78 < y < 463
constexpr int ICON_VIEW_LEFT = 8;
constexpr int ICON_VIEW_CELL_W = 104, ICON_VIEW_CELL_H = 64;
constexpr int TEXT_VIEW_TOP = 96, TEXT_VIEW_BOTTOM = 431;  // 96 <= y <= 431
constexpr int TEXT_VIEW_LEFT = 8, TEXT_VIEW_RIGHT = 607;   // 8 <= x <= 607
constexpr int TEXT_VIEW_COLUMN_W = 112, TEXT_VIEW_ROW_H = 16;
constexpr int PANEL_BAND_TOP = 75, PANEL_BAND_END = 463;  // 75 < y < 463
constexpr int PAGE_BACK_EDGE = 5, PAGE_ON_EDGE = 634;     // x < 5 or x > 634
constexpr int DRAG_MAX_X = 608;                           // the picture's left edge at most
constexpr int DRAG_SHAPE_TOP = 78;                        // edge shapes while dragging: y > 78
constexpr int DRAG_BACK_EDGE = 5, DRAG_ON_EDGE = 600;     // x < 5 or x > 600
constexpr int DRAG_MENU_TOP = 44, DRAG_MENU_BOTTOM = 91;  // a drop on a menu icon: 44 < y <= 91
constexpr int DRAG_PAUSE_MS = 50;

// A zone of the top bar and the menu icons: what lies at a pixel above the panel.
enum TopBarZone : uint8_t {
    ZONE_NONE,
    ZONE_SYSTEM_BOX,
    ZONE_CLOSE_BOX,
    ZONE_FILTER,     // index 0-5: exe, com, bat, any, dir, the user extension
    ZONE_LAMP,       // index 0-4: Ico, Srt, Ext, App, Fil
    ZONE_MENU_ICON,  // index 0-18
};
struct TopBarHit {
    TopBarZone zone;
    int index;
};
// The close box answers as its picture button does, from where it was placed.
TopBarHit top_bar_hit(int x, int y);

// The key of filter cell i and of lamp i.
int16_t filter_code(int i);
int16_t lamp_code(int i);

// The tool button under a pixel, 0-4 (normal, query, drag, info, tag), or -1.
int tool_button_at(int x, int y);

// The icon-view cell (0-35 on the page, more below its last row) under a pixel, or -1.
int icon_view_cell(int x, int y);

// The text-view page position (21 a column) under a pixel, or -1. With long lines the one
// column spans the whole row.
int text_view_position(int x, int y);

// The pointer shape of the current tool: 0, 13, 15, 16 or 14.
int tool_shape();

// The picture that follows the pointer while an entry is dragged: a copy of its record.
constexpr size_t DRAG_PICTURE_SIZE = 2048;
struct PointerInput {
    uint8_t drag_picture[DRAG_PICTURE_SIZE];
    bool drag_picture_ready;  // false: the entry has no picture to drag, nothing is drawn
    bool operator==(const PointerInput&) const = default;
};
extern PointerInput pointer_input;

void reset_pointer_input();

// Switches pointer_tool (and the pointer shape) when the pointer rests on a tool button.
void hover_tool_selector();

// A button is down above or below the panel: the code of the zone under the pointer, or 0.
// Waits for the release, except with the query tool.
int16_t click_top_bar();

// The event readers of the two views and of a drag; each returns one action code.
int16_t read_icon_view();
int16_t read_text_view();
int16_t drag_loop();

// The drag picture of an entry: the first frame of an icon-bar icon's own slot, else of the
// picture of its kind. None when the frame is missing or larger than 32 x 32 (it would reach
// past the block saved under it).
void prepare_drag_picture(int slot);
