// The dispatch filters of the archive view and the tag tool, before the action table, and the
// total of the tagged bytes that Repaint counts.
#include <gtest/gtest.h>

#include <cstring>

#include "filemgr/entry_table.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/keys.h"

namespace {

struct FilterCase {
    bool archive_view;
    PointerTool tool;
    int16_t code;
    int16_t want;
};

TEST(DispatchFilters, ArchiveViewAndTagToolLetThroughOnlyTheirCodes) {
    const FilterCase cases[] = {
        // Nothing filters in the normal view with the normal tool.
        {false, TOOL_NORMAL, 'd', 'd'},
        {false, TOOL_NORMAL, KEY_DEL, KEY_DEL},
        {false, TOOL_NORMAL, KEY_ENTER, KEY_ENTER},
        // The archive view.
        {true, TOOL_NORMAL, KEY_TAB, KEY_TAB},
        {true, TOOL_NORMAL, KEY_ENTER, KEY_ENTER},
        {true, TOOL_NORMAL, KEY_ESC, KEY_ESC},
        {true, TOOL_NORMAL, '+', '+'},
        {true, TOOL_NORMAL, KEY_HOME, KEY_HOME},
        {true, TOOL_NORMAL, KEY_PGUP, KEY_PGUP},
        {true, TOOL_NORMAL, KEY_END, KEY_END},
        {true, TOOL_NORMAL, KEY_PGDN, KEY_PGDN},
        {true, TOOL_NORMAL, 'd', 0},
        {true, TOOL_NORMAL, KEY_DEL, 0},
        {true, TOOL_NORMAL, 'q', 0},
        {true, TOOL_NORMAL, KEY_ALT_F4, 0},
        // The tag tool.
        {false, TOOL_TAG, KEY_ENTER, 'x'},
        {false, TOOL_TAG, 'x', 'x'},
        {false, TOOL_TAG, KEY_HOME, KEY_HOME},
        {false, TOOL_TAG, KEY_PGDN, KEY_PGDN},
        {false, TOOL_TAG, 'X', 0},
        {false, TOOL_TAG, KEY_TAB, 0},
        {false, TOOL_TAG, KEY_ESC, KEY_ESC},  // it leaves the tag tool
        // Both: Enter passes the archive view, then becomes "x".
        {true, TOOL_TAG, KEY_ENTER, 'x'},
        {true, TOOL_TAG, KEY_TAB, 0},
        {true, TOOL_TAG, 'x', 0},
        // Other tools do not filter.
        {false, TOOL_QUERY, 'd', 'd'},
        {false, TOOL_DRAG, KEY_ENTER, KEY_ENTER},
    };
    for (const FilterCase& c : cases) {
        std::memset(&entries, 0, sizeof entries);
        reset_shell_state();
        entries.archive_view = c.archive_view;
        shell_state.pointer_tool = c.tool;
        EXPECT_EQ(filter_action_code(c.code), c.want)
            << "archive " << c.archive_view << " tool " << int{c.tool} << " code " << c.code;
    }
}

TEST(TaggedBytes, SumOfTheTaggedFilesHeldAtTheLargestFigure) {
    std::memset(&entries, 0, sizeof entries);
    entries.first_file = 4;
    entries.entry_count = 10;
    entries.tag[2] = TAG_TAGGED;  // before the files: not counted
    entries.size[2] = 1000;
    entries.tag[4] = TAG_TAGGED;
    entries.size[4] = 10;
    entries.size[5] = 20;  // not tagged
    entries.tag[9] = TAG_TAGGED;
    entries.size[9] = 300;
    EXPECT_EQ(tagged_byte_total(), 310u);
    entries.tag[ENTRY_SLOTS - 1] = TAG_TAGGED;  // the whole table counts, as the tags were left
    entries.size[ENTRY_SLOTS - 1] = 5;
    EXPECT_EQ(tagged_byte_total(), 315u);
    for (int slot : {5, 6, 7}) {
        entries.tag[slot] = TAG_TAGGED;
        entries.size[slot] = 0xF0000000u;
    }
    EXPECT_EQ(tagged_byte_total(), 0xFFFFFFFFu) << "no wrap past 4 GB";
}

}  // namespace
