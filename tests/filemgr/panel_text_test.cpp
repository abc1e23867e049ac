// What the panel's cells and footer say, without drawing: the long line of a file, the cut of
// each kind of cell to its column, the month names of damaged dates, the footer's two forms,
// the text view's colour rules, the switches the top bar shows and the pictures by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/settings.h"
#include "gfx/palette.h"

namespace {

constexpr int SLOT = 3;

class PanelText : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&entries, 0, sizeof entries);
        set_default_settings();
        reset_directory_model();
        entries.icon_count = 1;
        entries.first_dir = 1;
        entries.first_file = 1;
        entries.entry_count = 10;
        copy_setting(settings.type_descriptions[1], TYPE_DESCRIPTION_SIZE, "TXT Text file");
        copy_setting(settings.type_descriptions[2], TYPE_DESCRIPTION_SIZE,
                     "EXE A program that runs under DOS and fills the column");
    }

    // A file slot with its date taken apart as the scan does.
    static void file(int slot, const char* name, uint32_t size, int day, int month, int year,
                     char mark = ' ') {
        std::strcpy(entries.name[slot], name);
        entries.size[slot] = size;
        entries.day[slot] = static_cast<uint8_t>(day);
        entries.month[slot] = static_cast<uint8_t>(month);
        entries.year[slot] = static_cast<uint8_t>(year - 1980);
        entries.kind[slot] = classify_name(name);
        entries.read_only_mark[slot] = static_cast<uint8_t>(mark);
    }

    static std::string long_line(int slot) {
        char out[CELL_TEXT_SIZE];
        format_long_line(slot, out, sizeof out);
        return out;
    }

    static std::string cell(int slot, int width) {
        char out[CELL_TEXT_SIZE];
        text_cell_text(slot, width, out, sizeof out);
        return out;
    }
};

// The long line with its trailing blanks dropped (the description field is padded to 40).
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TEST_F(PanelText, LongLinesOfFiles) {
    struct Case {
        const char* name;
        uint32_t size;
        int day, month, year;
        char mark;
        const char* want;
    };
    const Case cases[] = {
        // 2003 shows as 103, the description from the table's fifth character.
        {"read.txt", 1234, 7, 2, 2003, ' ', " read.txt          1234  07 Mar 103    Text file"},
        // A 12-character name fills its field; the read-only mark after the year.
        {"abcdefgh.txt", 0, 31, 11, 1999, '*', " abcdefgh.txt         0  31 Dec 99 *  Text file"},
        // A size of nine digits pushes the rest one place on.
        {"big.dat", 123456789, 1, 0, 1980, ' ', " big.dat       123456789  01 Jan 80"},
        // A damaged month shows "???" and the columns stay.
        {"bad.txt", 5, 0, 12, 2107, ' ', " bad.txt              5  00 ??? 207    Text file"},
        {"worse.txt", 5, 9, 255, 2000, ' ', " worse.txt            5  09 ??? 100    Text file"},
        // No extension, no description.
        {"readme", 42, 15, 5, 2024, ' ', " readme              42  15 Jun 124"},
    };
    for (const Case& c : cases) {
        file(SLOT, c.name, c.size, c.day, c.month, c.year, c.mark);
        EXPECT_EQ(trimmed(long_line(SLOT)), c.want) << c.name;
    }
}

TEST_F(PanelText, ALongLineIsCutToItsColumnAndAMissingMarkIsABlank) {
    file(SLOT, "tool.exe", 77, 4, 3, 2020, '\0');  // archive members carry no mark
    directory_model.indicators.long_lines = 1;
    EXPECT_EQ(cell(SLOT, TEXT_LONG_WIDTH),
              " tool.exe            77  04 Apr 120    A program that runs under DOS and fill");
}

TEST_F(PanelText, CellsOfEveryKindInTheirWidths) {
    entries.icon_count = 2;
    std::strcpy(entries.name[1], "Editor");  // an icon-bar slot
    entries.first_dir = 3;
    std::strcpy(entries.name[2], "C:");
    entries.kind[2] = KIND_DRIVE;
    entries.first_file = 5;
    std::strcpy(entries.name[3], "projects2024");
    entries.kind[3] = KIND_DIRECTORY;
    std::strcpy(entries.name[4], "..");
    entries.kind[4] = KIND_PARENT;
    file(5, "abcdefgh.txt", 10, 1, 1, 2001);
    file(6, "a.c", 10, 1, 1, 2001);
    entries.entry_count = 7;

    struct Case {
        int slot, width;
        const char* want;
    };
    const Case cases[] = {
        {1, 14, " Editor       "},
        {1, 5, " Edit"},
        {2, 14, "C"},
        {3, 14, "projects2024"},  // cut to 13, so shown whole
        {3, 5, "proj"},
        {4, 14, ".."},
        // A 12-character name and its leading blank fit the 14 characters; column 6 shows 4.
        {5, 14, " abcdefgh.txt "},
        {5, 5, " abcd"},
        {6, 14, " a.c          "},
        {7, 14, "              "},  // past entry_count
        {7, 5, "     "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell(c.slot, c.width), c.want) << "slot " << c.slot << " width " << c.width;

    directory_model.indicators.long_lines = 1;
    EXPECT_EQ(cell(6, TEXT_LONG_WIDTH).substr(0, 25), " a.c                 10  ");
    EXPECT_EQ(cell(1, TEXT_LONG_WIDTH), " Editor" + std::string(TEXT_LONG_WIDTH - 7, ' '));
}

TEST(MonthName, EveryFieldValueGivesThreeCharacters) {
    EXPECT_STREQ(month_name(0), "Jan");
    EXPECT_STREQ(month_name(5), "Jun");
    EXPECT_STREQ(month_name(11), "Dec");
    for (int damaged : {-1, 12, 13, 15, 255})
        EXPECT_STREQ(month_name(damaged), "???") << damaged;
}

TEST_F(PanelText, FooterCountsTheListedFilesOrNamesTheArchive) {
    char footer[FOOTER_SIZE];
    entries.first_file = 4;
    entries.entry_count = 7;
    entries.tagged_bytes = 4096;
    format_footer(footer, sizeof footer);
    EXPECT_STREQ(footer, "  3 files      Tagged 4096 bytes   ");
    entries.entry_count = 5;
    format_footer(footer, sizeof footer);
    EXPECT_STREQ(footer, "  1 file       Tagged 4096 bytes   ");
    entries.entry_count = 4;
    entries.tagged_bytes = 0;
    format_footer(footer, sizeof footer);
    EXPECT_STREQ(footer, "  0 file       Tagged 0 bytes   ");
    // Thousands of files (a host directory) are counted as listed.
    entries.entry_count = 2004;
    format_footer(footer, sizeof footer);
    EXPECT_STREQ(footer, "2000 files      Tagged 0 bytes   ");

    entries.archive_view = true;
    entries.first_file = 0;
    entries.entry_count = 12;
    std::strcpy(entries.archive_name, "DATA.ZIP");
    format_footer(footer, sizeof footer);
    EXPECT_STREQ(footer, "Inside DATA.ZIP      12 files             ");
}

TEST(TextViewColours, TheTagColourAndEqualColoursAreSettledForGood) {
    struct Case {
        uint8_t background, text, want_background, want_text;
    };
    const Case cases[] = {
        {2, 0, 2, 0},                   // the defaults stay
        {3, 0, 4, 0},                   // cyan is the tag colour: red instead
        {3, 4, 15, 0},                  // red after the change equals the text: black on white
        {5, 5, 15, 0},                  // equal colours
        {15, 15, 15, 0}, {4, 3, 4, 3},  // a cyan text stays
    };
    for (const Case& c : cases) {
        set_default_colour_scheme();
        colour_scheme.items[COLOUR_TEXT_DIR_BACKGROUND] = c.background;
        colour_scheme.items[COLOUR_TEXT_DIR_TEXT] = c.text;
        settle_text_view_colours();
        EXPECT_EQ(scheme_colour(COLOUR_TEXT_DIR_BACKGROUND), c.want_background)
            << int{c.background} << "/" << int{c.text};
        EXPECT_EQ(scheme_colour(COLOUR_TEXT_DIR_TEXT), c.want_text)
            << int{c.background} << "/" << int{c.text};
        settle_text_view_colours();  // a second drawing changes nothing more
        EXPECT_EQ(scheme_colour(COLOUR_TEXT_DIR_BACKGROUND), c.want_background);
    }
}

TEST(TopBarSwitches, CellsInTheBarsOrderAndLampsOfTheIndicators) {
    reset_directory_model();
    ScanFilters& f = directory_model.filters;
    f = ScanFilters{0, 0, 0, 0, 0, 0};
    // The cells run exe, com, bat, any, dir, then the user extension.
    uint8_t* cells[FILTER_CELLS] = {&f.exe, &f.com, &f.bat, &f.any, &f.dir, &f.zip};
    for (int i = 0; i < FILTER_CELLS; ++i) {
        *cells[i] = 1;
        for (int j = 0; j < FILTER_CELLS; ++j)
            EXPECT_EQ(filter_cell_on(j), i == j) << "switch " << i << " cell " << j;
        *cells[i] = 0;
    }
    PanelIndicators& p = directory_model.indicators;
    p = PanelIndicators{1, 0, 0, 0, 0};  // the text view: Ico off
    for (int j = 0; j < LAMPS; ++j)
        EXPECT_FALSE(lamp_on(j)) << j;
    p.text_view = 0;
    EXPECT_TRUE(lamp_on(0));
    uint8_t* lamps[] = {&p.sort_by_name, &p.long_lines, &p.show_icons, &p.show_files};
    for (int i = 0; i < 4; ++i) {
        *lamps[i] = 1;
        for (int j = 1; j < LAMPS; ++j)
            EXPECT_EQ(lamp_on(j), j == i + 1) << "indicator " << i << " lamp " << j;
        *lamps[i] = 0;
    }
    EXPECT_FALSE(filter_cell_on(FILTER_CELLS));
    EXPECT_FALSE(lamp_on(-1));
}

TEST(EntryPictures, EachKindHasItsSlot) {
    const std::pair<uint8_t, int> kinds[] = {
        {KIND_OTHER, 6}, {KIND_BAT, 5},    {KIND_COM, 5},   {KIND_EXE, 5},    {KIND_ZIP, 7},
        {KIND_LZH, 8},   {KIND_FLOPPY, 0}, {KIND_DRIVE, 1}, {KIND_PARENT, 3}, {KIND_DIRECTORY, 4},
    };
    for (const auto& [kind, slot] : kinds) {
        EXPECT_EQ(kind_picture_slot(kind), slot) << int{kind};
        entries.kind[7] = kind;
        EXPECT_EQ(panel_picture_slot(7), slot) << int{kind};
    }
}

}  // namespace
