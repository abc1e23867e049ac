#include "shell/pointer_input.h"

#include <algorithm>
#include <cstring>

#include "dos/hooks.h"
#include "dos/memory.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/picture_library.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/icon_bar.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/scroll_bar.h"

PointerInput pointer_input;

namespace {

constexpr uint8_t LEFT_BUTTON = 1;
constexpr uint8_t RIGHT_BUTTON = 2;
constexpr int DRAG_PICTURE_MAX = 32;  // wider or higher would reach past the saved block

// Whether a record of `length` bytes fits the saved block as it is drawn: a masked picture is
// always 32 x 32, a run-length one is as wide and high as its runs (its size fields are not
// used), a plain one as its fields say.
bool fits_drag_block(const uint8_t* record, size_t length) {
    switch (image_format(record)) {
        case IMAGE_FORMAT_MASKED:
            return true;
        case IMAGE_FORMAT_RLE: {
            int rows = 0, width = 0;
            for (size_t at = IMAGE_HEADER; at < length && record[at] != 0; ++rows) {
                while (at < length && record[at] != 0) {
                    const uint8_t n = record[at];
                    width += n >= 128 ? 2 * (n - 127) : 2 * n;
                    at += n >= 128 ? 2 : static_cast<size_t>(n) + 1;
                }
                if (width > DRAG_PICTURE_MAX) return false;
                width = 0;
                ++at;
            }
            return rows <= DRAG_PICTURE_MAX;
        }
        default:
            return image_width(record) <= DRAG_PICTURE_MAX &&
                   image_height(record) <= DRAG_PICTURE_MAX;
    }
}

constexpr int16_t FILTER_CODES[FILTER_CELLS] = {'e', 'c', 'b', 'a', 'd', 'Z'};
constexpr int16_t LAMP_CODES[LAMPS] = {KEY_TAB, '<', '+', ' ', CODE_CTRL_F};
constexpr int TOOL_SHAPES[] = {POINTER_ARROW, POINTER_QUERY, POINTER_DRAG, POINTER_INFO,
                               POINTER_TAG};
constexpr int TOOLS = sizeof TOOL_SHAPES / sizeof TOOL_SHAPES[0];

// Whether the highlight of `highlighted` is on the screen now. The entry itself is kept after
// it is drawn plainly: a press compares the entry under it with it (the second click).
bool highlight_drawn;

// drag_loop returned with the drag still going (a key or a page): the next call pauses first.
bool drag_interrupted;

bool text_view() {
    return directory_model.indicators.text_view != 0;
}

bool on_icon(int slot) {
    return slot >= 1 && slot < entries.icon_count;
}

EventSource entry_source(int slot) {
    return on_icon(slot) ? EVENT_PANEL_ICON : EVENT_PANEL_ENTRY;
}

void set_shape(int n) {
    if (mouse_state.pointer_shape != n) set_pointer_shape(n);
}

// The entry under the cursor drawn highlighted; an empty panel has no selection.
void highlight_current() {
    if (panel_empty()) {
        shell_state.highlighted = -1;
        highlight_drawn = false;
        return;
    }
    draw_entry(entries.current_entry, true);
    shell_state.highlighted = entries.current_entry;
    highlight_drawn = true;
}

void unhighlight() {
    if (!highlight_drawn) return;
    draw_entry(shell_state.highlighted, false);
    highlight_drawn = false;
}

int16_t read_key_event() {
    const int16_t key = read_key();
    shell_state.event_source = EVENT_KEYBOARD;
    return key;
}

// The end of a reader: the release (the query tool shows its note while the button is held),
// the tool's shape, the highlight drawn plainly.
int16_t finish(int16_t code) {
    hide_pointer();
    if (shell_state.pointer_tool != TOOL_QUERY) wait_buttons_released();
    set_shape(tool_shape());
    unhighlight();
    return code;
}

// A right click with a tool other than normal only brings the normal tool back.
void back_to_normal_tool() {
    shell_state.pointer_tool = TOOL_NORMAL;
    set_shape(tool_shape());
    wait_buttons_released();
}

// The shape the icon view shows while no button is down: the page arrows at the panel's edges.
int icon_view_shape(int x, int y) {
    if (y > PANEL_BAND_TOP && y < PANEL_BAND_END) {
        if (x < PAGE_BACK_EDGE) return POINTER_LEFT;
        if (x > PAGE_ON_EDGE) return POINTER_RIGHT;
    }
    return tool_shape();
}

int16_t click_menu_icon(int k) {
    shell_state.menu_icon_index = static_cast<int16_t>(k);
    if (shell_state.pointer_tool == TOOL_QUERY) return CODE_NAME_MENU_ICON;
    if (shell_state.pointer_tool != TOOL_NORMAL) return CODE_NOTHING;
    shell_state.event_source = EVENT_MENU_ICON;
    animate_menu_icon(k);
    return KEY_ENTER;
}

const uint8_t* drag_picture() {
    return pointer_input.drag_picture_ready ? pointer_input.drag_picture : nullptr;
}

void start_drag(int entry) {
    ShellState& s = shell_state;
    s.drag_active = DRAG_STARTED;
    s.drag_source = static_cast<int16_t>(entry);
    prepare_drag_picture(entry);
    reset_drag_state();
    drag_state.drag_block = memory_blocks.work_buffer;
    drag_state.drag_x = std::min<int>(mouse_state.mouse_x, DRAG_MAX_X);
    drag_state.drag_y = mouse_state.mouse_y;
    drag_state.drag_running = true;
    claim_work_buffer(WORK_DRAG_IMAGE);
    drag_interrupted = false;
    slow_pointer_on();
}

// The picture off the screen before the loop hands a code back with the drag still going; the
// next call draws it again.
int16_t interrupt_drag(int16_t code) {
    if (drag_state.drag_block_held) drag_hide(true);
    drag_interrupted = true;
    return code;
}

// Where the dragged entry was let go.
int16_t drop_at(int x, int y) {
    ShellState& s = shell_state;
    EntryTable& e = entries;
    if (y > DRAG_MENU_TOP && y <= DRAG_MENU_BOTTOM) {
        // The middle of the 32-pixel picture decides; right of the last icon is none.
        const int k = (x + MENU_ICON_SIZE / 2 - MENU_ICON_LEFT) / MENU_ICON_STEP;
        if (k >= MENU_ICON_COUNT) return CODE_NOTHING;
        s.drop_target = static_cast<int16_t>(k);
        s.menu_icon_index = static_cast<int16_t>(k);
        // A page turned during the drag moved the cursor; the dragged entry is what is dropped.
        e.current_entry = s.drag_source;
        animate_menu_icon(k);
        return CODE_DROP_ON_MENU_ICON;
    }
    if (text_view() || y <= ICON_VIEW_TOP || y >= ICON_VIEW_END) return CODE_NOTHING;
    const int cell = icon_view_cell(x, y);
    if (cell < 0 || cell > e.last_shown - e.top_index) return CODE_NOTHING;
    const int target = e.top_index + cell;
    e.current_entry = static_cast<int16_t>(target);
    if (on_icon(target)) {
        s.drop_target = static_cast<int16_t>(target);
        s.event_source = EVENT_PANEL_ICON;
        if (on_icon(s.drag_source)) return CODE_MOVE_ICON;
        animate_icon(target);
        return CODE_DROP_ON_ICON;
    }
    if (on_icon(s.drag_source)) return CODE_NOTHING;
    s.drop_target = static_cast<int16_t>(target);
    s.event_source = EVENT_PANEL_ENTRY;
    return target >= e.first_file ? CODE_DROP_ON_FILE : CODE_DROP_COPY;
}

// What a press on the text view's list or scroll bar does.
enum TextViewStep : uint8_t { TEXT_VIEW_RESULT, TEXT_VIEW_AGAIN, TEXT_VIEW_HIGHLIGHT };
struct TextViewEvent {
    TextViewStep step;
    int16_t code;
};

TextViewEvent text_view_result(int16_t code) {
    return TextViewEvent{TEXT_VIEW_RESULT, finish(code)};
}

// The scroll bar's track set current_entry: inside the page the highlight moves there, off
// it the page follows and is drawn again.
TextViewEvent track_moved(int entry) {
    EntryTable& e = entries;
    e.current_entry = static_cast<int16_t>(entry);
    if (entry == shell_state.highlighted) {
        wait_buttons_released();
        return TextViewEvent{TEXT_VIEW_HIGHLIGHT, 0};
    }
    unhighlight();
    if (entry >= e.top_index && entry <= e.last_shown) return TextViewEvent{TEXT_VIEW_HIGHLIGHT, 0};
    const int p = e.last_shown - e.top_index;
    e.top_index =
        static_cast<int16_t>(entry < e.top_index ? entry : std::min(e.entry_count - p, entry - p));
    return text_view_result(CODE_SCROLLED);
}

TextViewEvent text_view_press(uint8_t buttons) {
    ShellState& s = shell_state;
    EntryTable& e = entries;
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    if (s.pointer_tool == TOOL_DRAG) {  // nothing is dragged in the text view
        wait_buttons_released();
        return TextViewEvent{TEXT_VIEW_HIGHLIGHT, 0};
    }
    int track_entry = 0;
    switch (scroll_bar_click(e.entry_count, track_entry)) {
        case SCROLL_UP:
            return text_view_result(KEY_UP);
        case SCROLL_DOWN:
            return text_view_result(KEY_DOWN);
        case SCROLL_TRACK:
            return track_moved(track_entry);
        case SCROLL_MISSED:
            break;
    }
    const int position = text_view_position(x, y);
    if (position < 0 || e.top_index + position > e.last_shown) {
        wait_buttons_released();
        return TextViewEvent{TEXT_VIEW_HIGHLIGHT, 0};
    }
    const int entry = e.top_index + position;
    e.current_entry = static_cast<int16_t>(entry);
    s.event_source = entry_source(entry);
    if (s.pointer_tool == TOOL_QUERY) return text_view_result(CODE_DESCRIBE_ENTRY);
    if (s.pointer_tool == TOOL_INFO) return text_view_result(CODE_MORE_INFO);
    if ((buttons & RIGHT_BUTTON) != 0 || entry == s.highlighted || s.pointer_tool == TOOL_TAG)
        return text_view_result(KEY_ENTER);
    wait_buttons_released();
    unhighlight();
    return TextViewEvent{TEXT_VIEW_AGAIN, 0};
}

// The text view's wait for one event, the buttons up at its start.
TextViewEvent text_view_event() {
    ShellState& s = shell_state;
    for (;;) {
        if (key_waiting()) return text_view_result(read_key_event());
        const uint8_t buttons = mouse_poll();
        hover_tool_selector();
        if (buttons == 0) {
            set_shape(tool_shape());
            continue;
        }
        if (s.pointer_tool != TOOL_NORMAL && (buttons & RIGHT_BUTTON) != 0) {
            back_to_normal_tool();
            continue;
        }
        const int y = mouse_state.mouse_y;
        if (y > PANEL_BAND_TOP && y < PANEL_BAND_END) return text_view_press(buttons);
        const int16_t code = click_top_bar();
        if (code != CODE_NOTHING || s.drag_active != DRAG_NONE) {
            unhighlight();
            return TextViewEvent{TEXT_VIEW_RESULT, code};
        }
        wait_buttons_released();
    }
}

}  // namespace

TopBarHit top_bar_hit(int x, int y) {
    if (y < TOP_BAR_TOP) {
        if (x <= SYSTEM_BOX_RIGHT) return {ZONE_SYSTEM_BOX, 0};
        const ButtonPos box = button_tables.picture[CLOSE_BOX_BUTTON];
        const bool close = x >= box.x && x <= box.x + 16 && y >= box.y && y <= box.y + 16;
        return {close ? ZONE_CLOSE_BOX : ZONE_NONE, 0};
    }
    if (y < TOP_BAR_END) {
        if (x > FILTER_LEFT && x < FILTER_END)
            return {ZONE_FILTER, (x - FILTER_LEFT) / FILTER_STEP};
        if (x > LAMP_LEFT && x < LAMP_END) return {ZONE_LAMP, (x - LAMP_LEFT) / LAMP_STEP};
    }
    if (y >= MENU_ICON_TOP && y <= MENU_ICON_BOTTOM && x > MENU_ICON_LEFT && x < MENU_ICONS_END)
        return {ZONE_MENU_ICON, (x - MENU_ICON_LEFT) / MENU_ICON_STEP};
    return {ZONE_NONE, 0};
}

int16_t filter_code(int i) {
    return i >= 0 && i < FILTER_CELLS ? FILTER_CODES[i] : CODE_NOTHING;
}

int16_t lamp_code(int i) {
    return i >= 0 && i < LAMPS ? LAMP_CODES[i] : CODE_NOTHING;
}

int tool_button_at(int x, int y) {
    if (y <= TOOL_TOP || y >= TOOL_END || x <= TOOL_LEFT || x >= TOOL_RIGHT_END) return -1;
    const int k = (x - TOOL_LEFT) / TOOL_STEP;
    return x < TOOL_LEFT + TOOL_ACTIVE + TOOL_STEP * k ? k : -1;
}

int icon_view_cell(int x, int y) {
    if (y <= ICON_VIEW_TOP || y >= ICON_VIEW_END) return -1;
    const int column = (x - ICON_VIEW_LEFT) / ICON_VIEW_CELL_W;
    // Right of the sixth column (x 632 on) lies no cell.
    if (column < 0 || column >= ICON_VIEW_COLUMNS) return -1;
    return (y - ICON_VIEW_TOP) / ICON_VIEW_CELL_H * ICON_VIEW_COLUMNS + column;
}

int text_view_position(int x, int y) {
    if (y < TEXT_VIEW_TOP || y > TEXT_VIEW_BOTTOM || x < TEXT_VIEW_LEFT || x > TEXT_VIEW_RIGHT)
        return -1;
    const bool long_lines = directory_model.indicators.long_lines != 0;
    const int column = long_lines ? 0 : (x - TEXT_VIEW_LEFT) / TEXT_VIEW_COLUMN_W;
    return TEXT_VIEW_ROWS * column + (y - TEXT_VIEW_TOP) / TEXT_VIEW_ROW_H;
}

int tool_shape() {
    const int tool = shell_state.pointer_tool;
    return tool >= 0 && tool < TOOLS ? TOOL_SHAPES[tool] : POINTER_ARROW;
}

void reset_pointer_input() {
    pointer_input = PointerInput{};
    highlight_drawn = false;
    drag_interrupted = false;
}

void hover_tool_selector() {
    const int k = tool_button_at(mouse_state.mouse_x, mouse_state.mouse_y);
    if (k < 0) return;
    shell_state.pointer_tool = static_cast<PointerTool>(k);
    set_shape(TOOL_SHAPES[k]);
}

int16_t click_top_bar() {
    ShellState& s = shell_state;
    s.event_source = EVENT_KEYBOARD;
    const TopBarHit hit = top_bar_hit(mouse_state.mouse_x, mouse_state.mouse_y);
    int16_t code = CODE_NOTHING;
    switch (hit.zone) {
        case ZONE_SYSTEM_BOX:
            code = CODE_SYSTEM_MENU;
            break;
        case ZONE_CLOSE_BOX:
            // The box is drawn pressed for a moment.
            if (hit_picture_button(CLOSE_BOX_BUTTON)) code = KEY_ALT_F4;
            break;
        case ZONE_FILTER:
            code = filter_code(hit.index);
            break;
        case ZONE_LAMP:
            code = lamp_code(hit.index);
            break;
        case ZONE_MENU_ICON:
            code = click_menu_icon(hit.index);
            break;
        case ZONE_NONE:
            break;
    }
    if (s.pointer_tool != TOOL_QUERY) wait_buttons_released();
    return code;
}

int16_t read_icon_view() {
    ShellState& s = shell_state;
    EntryTable& e = entries;
    highlight_current();
    if (!mouse_state.mouse_present) return finish(read_key_event());
    for (;;) {
        show_pointer();
        if (key_waiting()) return finish(read_key_event());
        const uint8_t buttons = mouse_poll();
        hover_tool_selector();
        const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
        if (buttons == 0) {
            set_shape(icon_view_shape(x, y));
            continue;
        }
        unhighlight();
        // The edges page by the shape that hovering there gave the pointer.
        if (mouse_state.pointer_shape == POINTER_RIGHT) return finish(KEY_PGDN);
        if (mouse_state.pointer_shape == POINTER_LEFT) return finish(KEY_PGUP);
        if (s.pointer_tool != TOOL_NORMAL && (buttons & RIGHT_BUTTON) != 0) {
            back_to_normal_tool();
            highlight_current();
            continue;
        }
        const int cell = icon_view_cell(x, y);
        if (cell < 0) {
            const int16_t code = click_top_bar();
            if (code != CODE_NOTHING || s.drag_active != DRAG_NONE) return code;
            wait_buttons_released();
            highlight_current();
            continue;
        }
        if (cell > e.last_shown - e.top_index) {  // an empty cell after the last entry
            wait_buttons_released();
            highlight_current();
            continue;
        }
        const int entry = e.top_index + cell;
        e.current_entry = static_cast<int16_t>(entry);
        s.event_source = entry_source(entry);
        switch (s.pointer_tool) {
            case TOOL_QUERY:
                return finish(CODE_DESCRIBE_ENTRY);
            case TOOL_INFO:
                return finish(CODE_MORE_INFO);
            case TOOL_DRAG:
                // The button stays down: the drag loop follows it.
                start_drag(entry);
                return CODE_DRAG_STARTED;
            default:
                break;
        }
        if ((buttons & RIGHT_BUTTON) != 0 || entry == s.highlighted || s.pointer_tool == TOOL_TAG)
            return finish(KEY_ENTER);
        // A first click only moves the highlight.
        wait_buttons_released();
        highlight_current();
    }
}

int16_t read_text_view() {
    ShellState& s = shell_state;
    EntryTable& e = entries;
    bool from_start = true;
    for (;;) {
        if (from_start) {
            s.event_source = EVENT_PANEL_ENTRY;
            if (e.entry_count > 0 && e.current_entry > e.entry_count - 1)
                e.current_entry = static_cast<int16_t>(e.entry_count - 1);
            scroll_bar_show_item(e.current_entry, e.entry_count);
        }
        highlight_current();
        if (!mouse_state.mouse_present) return finish(read_key_event());
        show_pointer();
        wait_buttons_released();
        const TextViewEvent event = text_view_event();
        if (event.step == TEXT_VIEW_RESULT) return event.code;
        from_start = event.step == TEXT_VIEW_AGAIN;
    }
}

int16_t drag_loop() {
    ShellState& s = shell_state;
    if (!mouse_state.mouse_present) return read_key_event();
    hide_pointer();
    if (drag_interrupted) {
        // Back after a key or a page: the picture where it was, then the pause of a move, so
        // that a drag held at an edge turns at most 20 pages a second.
        drag_interrupted = false;
        drag_show(drag_picture());
        delay_ms(DRAG_PAUSE_MS);
    }
    for (;;) {
        if (key_waiting()) return interrupt_drag(read_key_event());
        show_pointer();
        const uint8_t buttons = mouse_poll();
        mouse_state.mouse_x = static_cast<int16_t>(std::min<int>(mouse_state.mouse_x, DRAG_MAX_X));
        const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
        if (x != drag_state.drag_x || y != drag_state.drag_y) {
            hide_pointer();
            drag_move(memory_blocks.work_buffer, drag_picture());
            show_pointer();
            drag_state.drag_x = x;
            drag_state.drag_y = y;
            delay_ms(DRAG_PAUSE_MS);
            s.drag_active = DRAG_MOVED;
        }
        if ((buttons & (LEFT_BUTTON | RIGHT_BUTTON)) != 0) {
            // Over the panel the edges show the page arrows; above it the tool's shape.
            int shape = tool_shape();
            if (y > DRAG_SHAPE_TOP && x < DRAG_BACK_EDGE) shape = POINTER_LEFT;
            if (y > DRAG_SHAPE_TOP && x > DRAG_ON_EDGE) shape = POINTER_RIGHT;
            set_shape(shape);
            if (shape == POINTER_LEFT) return interrupt_drag(KEY_PGUP);
            if (shape == POINTER_RIGHT) return interrupt_drag(KEY_PGDN);
            continue;
        }
        hide_pointer();
        if (drag_state.drag_block_held) drag_hide(false);
        drag_state.drag_running = false;
        s.drag_active = DRAG_NONE;
        const int16_t code = drop_at(x, y);
        set_shape(tool_shape());
        return code;
    }
}

void prepare_drag_picture(int slot) {
    pointer_input.drag_picture_ready = false;
    const int picture = panel_picture_slot(slot);
    if (frames_in_slot(picture) == 0) return;
    const int frame = first_frame(picture);
    const uint8_t* record = picture_record(frame);
    if (record == nullptr) return;
    const size_t length = image_record_length(record, picture_record_size(frame));
    if (length == 0 || length > DRAG_PICTURE_SIZE) return;
    if (!fits_drag_block(record, length)) return;
    std::memcpy(pointer_input.drag_picture, record, length);
    // The second plain code is drawn as plain, as everywhere else pictures are drawn.
    if (image_format(record) == IMAGE_FORMAT_PLAIN_ALT)
        pointer_input.drag_picture[4] = IMAGE_FORMAT_PLAIN;
    pointer_input.drag_picture_ready = true;
}
