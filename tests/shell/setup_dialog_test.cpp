// The Setup dialog on its own, driven by scripted keys and clicks: a row per key and mouse
// zone with the code it returns and what it changes, the working colours against the settings
// that change at once, the shade of a Desktop colour that a cancel moved back, and the pixels
// of its swatches, marker, sample, check boxes and spinner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filemgr/directory_model.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "shell/desktop.h"
#include "shell/setup_dialog.h"
#include "tests/ui/ui_support.h"
#include "ui/keys.h"
#include "ui/shown.h"

namespace {

using namespace ui_test;
using pc::HostKey;

// An index into colour_scheme.items, not a colour number. It is the fourth item, so three Down
// keys from the first one reach it; its default colour is palette index 2.
constexpr int DESKTOP = COLOUR_DESKTOP;

// A click at (x, y): run() follows the press with the release.
Event click_at(int x, int y) {
    return press_at(x, y);
}

// Gives n copies of e followed by the events of then, so repeat(DOWN, 3, {RIGHT}) is Down, Down,
// Down, Right.
std::vector<Event> repeat(const Event& e, int n, std::vector<Event> then = {}) {
    std::vector<Event> v(static_cast<size_t>(n), e);
    v.insert(v.end(), then.begin(), then.end());
    return v;
}

// One scripted run of the dialog. An empty prepare is skipped, but check is called without a test,
// so a row has to supply it.
struct Row {
    const char* name;
    std::function<void()> prepare;
    std::vector<Event> events;
    int16_t code;
    std::function<void()> check;
};

// The dialog works on global state: the colour scheme, the settings, the panel indicators and the
// palette. The helpers put that state back to its defaults, feed the dialog a fixed list of events
// and read the globals afterwards.
class SetupDialog : public UiTest {
  protected:
    // The tests also call this by hand between runs, since gtest calls it once per test. It
    // therefore has to undo whatever the previous run changed. The defaults come first, because
    // the palette and the background are then made from the scheme.
    void SetUp() override {
        UiTest::SetUp();
        set_default_settings();
        reset_desktop_state();
        apply_palette();
        clear_screen(scheme_colour(COLOUR_DESKTOP));
    }
    // Runs the dialog over the events; every one of them is taken.
    int16_t run(const std::vector<Event>& events) {
        // Builds the list really handed over: a release goes in after each PRESS_AT event, so rows
        // list presses alone. Other events, such as the down(1) and up(1) of a right click, pass
        // through unchanged and need their own release.
        std::vector<Event> handed;
        for (const Event& e : events) {
            handed.push_back(e);
            if (e.kind == Event::PRESS_AT) handed.push_back(up());
        }
        fe.set(std::move(handed));
        const int16_t code = setup_dialog();
        // The two checks together pin down where the dialog ends: it must close on exactly the
        // last event. Closing earlier leaves input over, and staying open asks for input that is
        // not there.
        EXPECT_FALSE(fe.starved()) << "the dialog wanted more input";
        EXPECT_TRUE(fe.finished()) << "the dialog ended before the last input";
        return code;
    }
    // Each row from a fresh start: prepared, run, its code and its effect checked.
    void run_rows(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            // Without this a row would start from the colours and switches the row before it left.
            // It must come before prepare, which changes single values on top of the defaults.
            SetUp();
            if (r.prepare) r.prepare();
            EXPECT_EQ(run(r.events), r.code);
            r.check();
        }
    }
    // Reads the scheme, not the dialog's working colours, so a colour chosen in the dialog shows
    // up here only after an ending that applies it.
    static int item(int i) { return colour_scheme.items[i]; }
    static PaletteRgb rgb() { return colour_scheme.desktop_rgb; }
    // Sets the shade in the scheme and loads it into the palette, so that the two agree when the
    // dialog opens.
    static void set_rgb(uint8_t r, uint8_t g, uint8_t b) {
        colour_scheme.desktop_rgb = {r, g, b};
        apply_palette();
    }
};

const Event ENTER = key(HostKey::ENTER);
const Event ESC = key(HostKey::ESCAPE);
const Event TAB = key(HostKey::TAB);
// The cursor key; up() with small letters is the release of a mouse button.
const Event UP = key(HostKey::UP);
const Event DOWN = key(HostKey::DOWN);
const Event LEFT = key(HostKey::LEFT);
const Event RIGHT = key(HostKey::RIGHT);

// Each row ends with Enter, because the working colours reach the scheme only when the dialog is
// confirmed. The first four items start at 4, 7, 0 and 2, so one Right on the first item gives 5
// and one Left gives 3.
TEST_F(SetupDialog, ItemsAndTheirColours) {
    const auto none = [] {};
    // Swatches are 16 pixels apart from x 288: a click at 288 + 16 * 9 + 3 = 435 lies 147 pixels
    // in, and 147 / 16 gives colour 9. At x 542 it is 254 / 16, colour 15. In the opened item list
    // the rows are 16 pixels high too, so 16 * 3 in the y of the click reaches the fourth entry,
    // Desktop.
    const std::vector<Row> rows = {
        {"Tab steps to the next item",
         none,
         {TAB, RIGHT, ENTER},
         KEY_ENTER,
         [] {
             // Tab moved on to item 1, which goes from 7 to 8, while item 0 keeps its default 4.
             EXPECT_EQ(item(1), 8);
             EXPECT_EQ(item(0), 4);
         }},
        {"after the 18th item comes the first", none, repeat(DOWN, 18, {RIGHT, ENTER}), KEY_ENTER,
         [] { EXPECT_EQ(item(0), 5); }},
        {"before the first comes the 18th",
         none,
         {UP, RIGHT, ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(COLOUR_DOS_WINDOW_TEXT), 1); }},
        {"Left lowers the colour", none, {LEFT, ENTER}, KEY_ENTER, [] { EXPECT_EQ(item(0), 3); }},
        {"Left from 0 wraps to 15", none, repeat(DOWN, 2, {LEFT, ENTER}), KEY_ENTER,
         [] { EXPECT_EQ(item(COLOUR_PANEL_TEXT), 15); }},
        {"Right from 15 wraps to 0", none, repeat(DOWN, 11, {RIGHT, ENTER}), KEY_ENTER,
         [] { EXPECT_EQ(item(COLOUR_INPUT_BACKGROUND), 0); }},
        {"Ctrl-Y picks the item from the list",
         none,
         {ctrl(HostKey::Y), DOWN, DOWN, DOWN, ENTER, RIGHT, ENTER},
         KEY_ENTER,
         [] {
             // Three Downs in the list go from item 0 to item 3, and Right then raises its colour
             // from 2 to 3. The first Enter closes the list, the second the dialog.
             EXPECT_EQ(item(DESKTOP), 3);
             EXPECT_EQ(item(0), 4);
         }},
        {"the list left with Esc keeps the item",
         none,
         {ctrl(HostKey::Y), DOWN, ESC, RIGHT, ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(0), 5); }},
        {"a swatch clicked gives its colour",
         none,
         {click_at(288 + 16 * 9 + 3, 150), ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(0), 9); }},
        {"the swatch row starts at x 288",
         none,
         {click_at(288, 146), ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(0), 0); }},
        {"and reaches x 542, y 161",
         none,
         {click_at(542, 161), ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(0), 15); }},
        {"left of it nothing",
         none,
         {click_at(287, 150), click_at(300, 162), ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(0), 4); }},
        {"the item list button",
         none,
         {click_at(260, 148), click_at(150, 16 * 10 + 10 + 16 * 3 + 4), RIGHT, ENTER},
         KEY_ENTER,
         [] { EXPECT_EQ(item(DESKTOP), 3); }},
    };
    run_rows(rows);
}

// The rows here end with Esc on purpose: font, delay and shade act outside the working colours, so
// a cancel must leave them changed.
TEST_F(SetupDialog, FontDelayAndShadeActAtOnce) {
    const auto none = [] {};
    // The defaults these rows count from are the DOS font, delay 0 and the shade (0, 42, 0). Ten +
    // keys would make 10, and the limit holds the delay at 9; G and V add one each, 42 to 44.
    const std::vector<Row> rows = {
        {"Alt-P picks the font",
         none,
         {alt(HostKey::P), DOWN, ENTER, ESC},
         KEY_ESC,
         [] { EXPECT_EQ(colour_scheme.font_choice, FONT_BIG); }},
        {"the font list button",
         none,
         {click_at(260, 180), click_at(150, 16 * 12 + 10 + 16 + 2), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(colour_scheme.font_choice, FONT_BIG); }},
        {"F switches the font",
         none,
         {text('F'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(colour_scheme.font_choice, FONT_BIG); }},
        {"and back",
         none,
         {text('F'), text('F'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(colour_scheme.font_choice, FONT_DOS); }},
        {"+ raises the delay to 9 at most", none, repeat(text('+'), 10, {ESC}), KEY_ESC,
         [] { EXPECT_EQ(settings.anim_delay, 9); }},
        {"- at 0 stays at 0",
         none,
         {text('-'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(settings.anim_delay, 0); }},
        {"- lowers it",
         [] { settings.anim_delay = 5; },
         {text('-'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(settings.anim_delay, 4); }},
        {"the spinner's - button",
         [] { settings.anim_delay = 3; },
         {click_at(500, 230), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(settings.anim_delay, 2); }},
        {"the spinner's + button",
         [] { settings.anim_delay = 3; },
         {click_at(540, 230), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(settings.anim_delay, 4); }},
        {"R raises red, on the palette at once",
         none,
         {text('R'), text('R'), ESC},
         KEY_ESC,
         [] {
             // Two R keys take red from 0 to 2. The palette is checked at index 2 because that is
             // the Desktop item's default colour.
             EXPECT_EQ(rgb(), (PaletteRgb{2, 42, 0}));
             EXPECT_EQ(get_palette_rgb(2), (PaletteRgb{2, 42, 0}));
         }},
        {"R at 63 stays at 63",
         [] { set_rgb(63, 42, 0); },
         {text('R'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().r, 63); }},
        {"r at 0 stays at 0", none, {text('r'), ESC}, KEY_ESC, [] { EXPECT_EQ(rgb().r, 0); }},
        {"G and V raise green",
         none,
         {text('G'), text('V'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().g, 44); }},
        {"g and v lower it",
         none,
         {text('g'), text('v'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().g, 40); }},
        {"G at 63 stays at 63",
         [] { set_rgb(0, 63, 0); },
         {text('G'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().g, 63); }},
        {"g at 0 stays at 0",
         [] { set_rgb(0, 0, 0); },
         {text('g'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().g, 0); }},
        {"B raises blue", none, {text('B'), ESC}, KEY_ESC, [] { EXPECT_EQ(rgb().b, 1); }},
        {"b at 0 stays at 0", none, {text('b'), ESC}, KEY_ESC, [] { EXPECT_EQ(rgb().b, 0); }},
        {"B at 63 stays at 63",
         [] { set_rgb(0, 0, 63); },
         {text('B'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().b, 63); }},
        {"b lowers blue",
         [] { set_rgb(0, 0, 63); },
         {text('b'), ESC},
         KEY_ESC,
         [] { EXPECT_EQ(rgb().b, 62); }},
    };
    run_rows(rows);
    // The six value buttons are r, R, g, G, b, B.
    const struct {
        // A click's x, with the shade expected after it. Each button moves one component by one: x
        // 100 lowers red from 10 to 9, x 140 raises it to 11, and green and blue follow in the
        // same way.
        int x;
        PaletteRgb after;
    } buttons[] = {
        {100, {9, 10, 10}},  {140, {11, 10, 10}}, {172, {10, 9, 10}},
        {212, {10, 11, 10}}, {244, {10, 10, 9}},  {284, {10, 10, 11}},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.x);
        SetUp();
        // Starts in the middle of the range, since the default shade has red and blue at 0, where
        // the lowering buttons would have nothing to change.
        set_rgb(10, 10, 10);
        EXPECT_EQ(run({click_at(b.x, 222), ESC}), KEY_ESC);
        EXPECT_EQ(rgb(), b.after);
        EXPECT_EQ(get_palette_rgb(2), b.after);
    }
}

// Eight switches are table rows, tried by key and by click; F3 has no value to switch and is
// tested apart at the end.
TEST_F(SetupDialog, TheNineSwitches) {
    struct SwitchRow {
        HostKey key;
        int x, y;  // a click on its check box
        // A function and not a value, so that the setting is read after the run.
        std::function<int()> value;
        // The value after one switch. The values are 0 or 1, so the default is 1 - after: F2
        // starts at 0 and goes to 1, F4 starts at 1 and goes to 0.
        int after;
    };
    // A reference to the live indicators, so the rows below see what the dialog changes in them.
    const PanelIndicators& p = directory_model.indicators;
    const SwitchRow rows[] = {
        {HostKey::F2, 300, 290, [] { return settings.self_reloading; }, 1},
        {HostKey::F4, 300, 322, [] { return settings.animated_icons; }, 0},
        {HostKey::F5, 300, 338, [] { return settings.sound_on; }, 1},
        {HostKey::F6, 300, 354, [] { return settings.prompt_copy; }, 0},
        {HostKey::F7, 312, 383, [] { return settings.prompt_delete; }, 0},
        {HostKey::F8, 537, 288, [&p] { return p.show_files; }, 0},
        {HostKey::F9, 550, 318, [&p] { return p.show_icons; }, 0},
        // On the rows the second column's boxes are drawn on: y 320 to 335.
        {HostKey::F10, 540, 335, [&p] { return p.text_view; }, 1},
    };
    for (const SwitchRow& r : rows) {
        for (bool by_click : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(r.key)) + (by_click ? " clicked" : ""));
            SetUp();
            const Event e = by_click ? click_at(r.x, r.y) : key(r.key);
            // A switch changes at once and stays after a cancel.
            EXPECT_EQ(run({e, ESC}), KEY_ESC);
            EXPECT_EQ(r.value(), r.after);
            // The second run needs the defaults again. For F2, two switches starting from the 1
            // just left would end at 1, while the check below expects 0.
            SetUp();
            EXPECT_EQ(run({e, e, ESC}), KEY_ESC);
            // Switching twice in one run comes back to the default.
            EXPECT_EQ(r.value(), 1 - r.after);
        }
    }
    // F3 and its box answer "Not available", and nothing is switched.
    for (const Event& e : {key(HostKey::F3), click_at(300, 306)}) {
        SetUp();
        // Copies to compare with afterwards; p itself is a reference and would change along with
        // the indicators.
        const Settings before = settings;
        const PanelIndicators indicators = p;
        // Enter closes the message and Esc the dialog. If no message came up, Enter would end the
        // dialog with KEY_ENTER and Esc would be left over.
        EXPECT_EQ(run({e, ENTER, ESC}), KEY_ESC);
        EXPECT_STREQ(shown_texts.last_message, "Not available");
        EXPECT_EQ(settings, before);
        EXPECT_EQ(p, indicators);
    }
}

// Right first raises item 0 from 4 to 5 in the working colours, so the scheme shows afterwards
// whether the ending applied them (5) or dropped them (4).
TEST_F(SetupDialog, HowItEnds) {
    const struct {
        const char* name;
        std::vector<Event> events;
        // The code does not tell on its own whether the colours were applied: o and l both return
        // their own letter, yet o applies and l does not, while c returns KEY_ESC.
        int16_t code;
        bool applied;  // the working colour reached the scheme
    } rows[] = {
        {"Enter", {RIGHT, ENTER}, KEY_ENTER, true},
        {"o", {RIGHT, text('o')}, 'o', true},
        {"GO", {RIGHT, click_at(460, 360)}, KEY_ENTER, true},
        {"Esc", {RIGHT, ESC}, KEY_ESC, false},
        {"l", {RIGHT, text('l')}, 'l', false},
        {"c", {RIGHT, text('c')}, KEY_ESC, false},
        {"Alt-F4", {RIGHT, alt(HostKey::F4)}, KEY_ESC, false},
        {"STOP", {RIGHT, click_at(520, 360)}, KEY_ESC, false},
        {"a click outside", {RIGHT, click_at(20, 450)}, KEY_ESC, false},
        {"F1 and the menu's Close", {RIGHT, key(HostKey::F1), text('c')}, KEY_ESC, false},
        {"the menu box and Close", {RIGHT, click_at(90, 108), text('c')}, KEY_ESC, false},
        {"the menu left with Esc goes on", {RIGHT, key(HostKey::F1), ESC, ENTER}, KEY_ENTER, true},
        {"a click on nothing goes on", {RIGHT, click_at(200, 400), ENTER}, KEY_ENTER, true},
        {"a right click outside does nothing",
         {RIGHT, move(20, 450), down(1), up(1), ENTER},
         KEY_ENTER,
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // The rows that "go on" carry a further Enter. It proves the dialog was still open,
        // because run() reports input that is left over.
        const int16_t code = run(r.events);
        EXPECT_EQ(code, r.code);
        EXPECT_EQ(item(0), r.applied ? 5 : 4);
        EXPECT_STREQ(shown_texts.dialog, "") << "the dialog is closed";
    }
    // d, s and Default bring back the whole default scheme, font and shade included.
    for (const Event& e : {text('d'), text('s'), click_at(340, 355)}) {
        SetUp();
        // A title colour, the font and the shade are moved off their defaults first, so that there
        // is something to bring back; the Right key adds a working colour that has to go as well.
        colour_scheme.items[COLOUR_WINDOW_TITLE] = 9;
        colour_scheme.font_choice = FONT_BIG;
        set_rgb(5, 6, 7);
        const int16_t code = run({RIGHT, e});
        EXPECT_TRUE(code == 'd' || code == 's');
        // This copy holds the scheme as the dialog left it. The global is then overwritten with
        // the real defaults, and the two are compared whole.
        ColourScheme defaults = colour_scheme;
        set_default_colour_scheme();
        EXPECT_EQ(defaults, colour_scheme);
        EXPECT_EQ(get_palette_rgb(2), (PaletteRgb{0, 42, 0}));
    }
}

// A Desktop colour changed in the dialog reads its shade from the new index; a cancel gives the
// scheme's own index its own shade back, while an OK takes the new one.
TEST_F(SetupDialog, TheShadeOfAMovedDesktopColour) {
    // Steps to the Desktop item and raises its working colour from 2 to 3, at which point the
    // dialog reads the shade of index 3, (0, 42, 42), in place of (0, 42, 0).
    const std::vector<Event> moved = repeat(DOWN, 3, {RIGHT});
    for (const Event& cancel : {ESC, text('l'), text('c'), alt(HostKey::F4), click_at(20, 450)}) {
        SetUp();
        std::vector<Event> events = moved;
        // Makes index 3 (1, 42, 42) for the time being, so the check on index 3 below shows that
        // the cancel restores that entry too.
        events.push_back(text('R'));  // on index 3, the one that will not be kept
        events.push_back(cancel);
        run(events);
        EXPECT_EQ(item(DESKTOP), 2);
        // The shade read from index 3 must not stay in the scheme: together with the restored
        // index 2 it would turn the desktop cyan.
        EXPECT_EQ(rgb(), (PaletteRgb{0, 42, 0}));
        EXPECT_EQ(get_palette_rgb(2), (PaletteRgb{0, 42, 0}));
        EXPECT_EQ(get_palette_rgb(3), (PaletteRgb{0, 42, 42})) << "index 3 as it was";
    }
    // A shade changed on the scheme's own index before the move is kept.
    SetUp();
    // Here R comes while Desktop is still on index 2, giving (1, 42, 0). The move then replaces
    // the shade with that of index 3, and Esc has to bring back the changed value, not the
    // default.
    std::vector<Event> events = {text('R')};
    events.insert(events.end(), moved.begin(), moved.end());
    events.push_back(ESC);
    run(events);
    EXPECT_EQ(rgb(), (PaletteRgb{1, 42, 0}));
    EXPECT_EQ(get_palette_rgb(2), (PaletteRgb{1, 42, 0}));
    // Plain shade changes stay after a cancel.
    SetUp();
    run({text('R'), ESC});
    EXPECT_EQ(rgb(), (PaletteRgb{1, 42, 0}));
    // OK takes the new index with the shade read from it.
    SetUp();
    // The same move as in the cancelled runs, now confirmed: index and shade must change together.
    events = moved;
    events.push_back(ENTER);
    run(events);
    EXPECT_EQ(item(DESKTOP), 3);
    EXPECT_EQ(rgb(), (PaletteRgb{0, 42, 42}));
    EXPECT_EQ(get_palette_rgb(3), (PaletteRgb{0, 42, 42}));
    EXPECT_EQ(get_palette_rgb(2), (PaletteRgb{0, 42, 0})) << "index 2 standard again";
}

TEST_F(SetupDialog, Pixels) {
    // Title bar: its marker on colour 4.
    run({ESC});
    // The dialog has already returned when the pixels are read, so these checks rely on it leaving
    // its drawing on the screen.
    EXPECT_EQ(pixel(80, 96), 0) << "the window's frame";
    EXPECT_EQ(pixel(200, 110), scheme_colour(COLOUR_WINDOW_TITLE));
    EXPECT_EQ(pixel(200, 130), 7) << "its face";
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const int x = 288 + 16 * i;
        // From the inside out: the swatch is 12 pixels wide, a black frame surrounds it, and the
        // marker's ring lies around that. The ring ends at x + 13 and the next one begins at x +
        // 14, so neighbours do not overlap.
        EXPECT_TRUE(all(x, 146, x + 11, 158, static_cast<uint8_t>(i))) << "the swatch";
        EXPECT_EQ(pixel(x - 1, 145), 0) << "its black frame";
        EXPECT_EQ(pixel(x + 12, 159), 0);
        // The current item is the first, whose colour is 4. Its ring is white; the others have the
        // colour of the window's face and so do not show.
        const uint8_t marker = i == 4 ? 15 : 7;
        EXPECT_EQ(pixel(x - 2, 144), marker) << "the marker";
        EXPECT_EQ(pixel(x + 13, 160), marker);
        EXPECT_EQ(pixel(x + 6, 144), marker);
    }
    // Pixels hold palette indexes, so this checks for index 2 whatever shade that index has.
    EXPECT_TRUE(all(342, 212, 365, 235, 2)) << "the sample in the Desktop colour";
    EXPECT_EQ(pixel(341, 211), 0);
    EXPECT_EQ(pixel(366, 236), 0);
    // For text and ticks a minimum number of pixels is enough, which keeps the checks free of the
    // exact glyph shapes. The shadow is looked for one pixel to the right and below.
    EXPECT_GT(count(328, 240, 390, 255, 8), 20) << "the Desktop label in dark grey";
    EXPECT_GT(count(329, 241, 391, 256, 15), 20) << "and its white shadow";
    EXPECT_TRUE(all(117, 216, 132, 233, 4)) << "the red box";
    EXPECT_TRUE(all(189, 216, 204, 233, 2));
    EXPECT_TRUE(all(261, 216, 276, 233, 1));
    // Check boxes: Animated icons (F4) ticked, Self-reloading (F2) not; Icons of files (F8)
    // ticked, Text display (F10) not.
    EXPECT_TRUE(all(296, 289, 311, 301, 15)) << "F2 empty";
    EXPECT_GT(count(296, 321, 311, 333, 0), 10) << "F4 ticked";
    EXPECT_TRUE(all(296, 305, 311, 317, 15)) << "F3 always empty";
    EXPECT_GT(count(536, 289, 551, 301, 0), 10) << "F8 ticked";
    EXPECT_TRUE(all(536, 321, 551, 333, 15)) << "F10 empty";
    EXPECT_EQ(pixel(295, 288), 8) << "the sunken edge";

    // The marker follows the colour, the sample the Desktop item's colour, the spinner the
    // delay.
    run(repeat(DOWN, 3, {RIGHT, RIGHT, text('+'), text('+'), text('+'), ESC}));
    // The Desktop item went from 2 to 4 with two Rights. 286 + 16 * i is the left edge of the
    // ring, the x - 2 of the loop above.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pixel(286 + 16 * i, 144), i == 4 ? 15 : 7) << i;
    // Esc dropped the colour from the scheme, but the sample was drawn while 4 was the working
    // colour.
    EXPECT_TRUE(all(342, 212, 365, 235, 4)) << "the sample in the working colour";
    // Taken before the reference text is drawn, so that the comparison uses the screen as the
    // dialog left it.
    const std::vector<uint8_t> shown = screen();
    // " 3 " in green on black at the spinner's 1-based cell (65, 15), as drawn elsewhere.
    text_state.text_bg = 0;
    text_state.text_fg = 2;
    // Cells count from 1 and are 8 by 16 pixels: column 65 starts at x 64 * 8 = 512 and row 28 at
    // y 27 * 16 = 432. The spinner's row 15 starts at 14 * 16 = 224, so the two texts differ in y
    // alone.
    put_text(65, 28, " 3 ");
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 512; x < 536; ++x)
            differing += shown[(224 + y) * 640 + x] == pixel(x, 432 + y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "the spinner shows 3";
    // Two blank areas would also compare equal, so the digit's green pixels are counted as well.
    EXPECT_GT(count(512, 224, 535, 239, 2), 10);
    EXPECT_EQ(pixel(497, 226), 7) << "the spinner's - button at x 496";
}

TEST_F(SetupDialog, EscRedrawsThePanelOnly) {
    // Esc redraws only the panel, unless a panel switch changed.
    fe.set({ESC});
    // run_setup() fills this in; the test looks at the returned level, which says how much has to
    // be redrawn.
    int16_t code = 0;
    EXPECT_EQ(run_setup(code), LEVEL_RELAYOUT);
    // F8 switches the files indicator and Esc does not take that back, so the panel's contents
    // have changed and the other level is due.
    fe.set({key(HostKey::F8), ESC});
    EXPECT_EQ(run_setup(code), LEVEL_REDRAW);
}

}  // namespace
