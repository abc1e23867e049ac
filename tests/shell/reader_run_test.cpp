// The text reader end to end through the headless runner: F1 shows OV.DOC beside the shell and
// Alt-R the file under the cursor, with the grey path box and the text rows in pixels; t
// switches the scheme and reading again keeps it; a contents line leads to its section;
// leaving draws the desktop again; a missing OV.DOC gives the error box and no reader.
#include <gtest/gtest.h>

#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

const Rgb BLACK = shown(0, 0, 0);
const Rgb GREEN = shown(0, 42, 0);
const Rgb GREY = shown(42, 42, 42);
const Rgb WHITE = shown(63, 63, 63);

// Text row r (0-based cell row) right of x = 360 (away from the pointer in the middle),
// as colours other than the background.
int ink(const Shot& s, int row, const Rgb& background) {
    const int area = (639 - 360 + 1) * 16;
    return area - count_in(s, 360, 16 * row, 639, 16 * row + 15, background);
}

// The grey box with the path in black, and the tool bar's frame.
void expect_tool_bar(const Shot& s, const char* where) {
    EXPECT_EQ(count_in(s, 488, 44, 631, 53, GREY), 144 * 10) << where;
    EXPECT_EQ(count_in(s, 488, 70, 631, 75, GREY), 144 * 6) << where;
    EXPECT_GT(count_in(s, 497, 54, 631, 69, BLACK), 40) << where << ": the path";
    EXPECT_EQ(count_in(s, 497, 54, 631, 69, BLACK) + count_in(s, 497, 54, 631, 69, GREY), 135 * 16)
        << where << ": only black on grey";
    EXPECT_EQ(count_in(s, 7, 43, 632, 43, BLACK), 626) << where << ": the frame";
    for (int b = 0; b < 10; ++b) {
        EXPECT_EQ(s.at(48 * b + 8, 60), WHITE) << where << ": button " << b;
        EXPECT_EQ(s.at(48 * b + 55, 60), BLACK) << where << ": button " << b;
    }
}

class ReaderRun : public testing::Test {
  protected:
    void SetUp() override { dir_ = std::make_unique<ShellDirectory>(name()); }
    static std::string name() {
        return testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    int run(const std::string& script) {
        const int status = dir_->run(script);
        EXPECT_EQ(status, 0) << dir_->read(dir_->root() / "stderr.txt");
        return status;
    }
    Shot shot(const std::string& name) {
        Shot s;
        EXPECT_TRUE(dir_->shot(name, s)) << name;
        return s;
    }
    std::string reader(const std::string& state) {
        return json_member(dir_->state(state), "reader");
    }
    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(ReaderRun, F1ShowsTheHelpFileAndTKeepsItsScheme) {
    run("wait 1\nkey F1\nshot green.png\nstate green.json\n"
        "key t\nshot white.png\nstate white.json\n"
        "key Esc\nshot desktop.png\nstate desktop.json\n"
        "key F1\nshot again.png\nstate again.json\n"
        "click 100 215\nstate linked.json\nkey Esc\nkey Alt-X\n");
    const std::string green_state = dir_->state("green.json");
    EXPECT_EQ(json_member(json_member(green_state, "files"), "help"), "\"C:\\\\OV\\\\OV.DOC\"");
    const std::string r = reader("green.json");
    EXPECT_EQ(json_member(r, "path"), "\"C:\\\\OV\\\\OV.DOC\"");
    EXPECT_EQ(json_member(r, "top"), "0");
    EXPECT_EQ(json_member(r, "white"), "0");
    EXPECT_EQ(json_member(r, "loaded_first"), "0");
    EXPECT_EQ(json_member(r, "more_lines"), "false");
    const std::string help = dir_->read(dir_->program() / "OV.DOC");
    int lines = 0;
    for (char c : help)
        lines += c == '\n';
    EXPECT_EQ(json_member(r, "loaded_count"), std::to_string(lines)) << "one slice";

    // Green on black: the first line (the title) on row 5, the empty second line on row 6.
    const Shot green = shot("green.png");
    expect_tool_bar(green, "green");
    EXPECT_GT(count_in(green, 0, 80, 200, 95, GREEN), 60) << "the title in green";
    EXPECT_EQ(count_in(green, 0, 80, 200, 95, GREEN) + count_in(green, 0, 80, 200, 95, BLACK),
              201 * 16);
    EXPECT_EQ(ink(green, 6, BLACK), 0) << "an empty line";
    EXPECT_EQ(count_in(green, 0, 79, 639, 79, BLACK), 640) << "the text area from row 79";
    EXPECT_EQ(count_in(green, 360, 464, 639, 479, BLACK), 280 * 16) << "to the bottom";

    // t: white on grey.
    EXPECT_EQ(json_member(reader("white.json"), "white"), "1");
    const Shot white = shot("white.png");
    expect_tool_bar(white, "white");
    EXPECT_GT(count_in(white, 0, 80, 200, 95, WHITE), 60) << "the title in white";
    EXPECT_EQ(count_in(white, 0, 80, 200, 95, WHITE) + count_in(white, 0, 80, 200, 95, GREY),
              201 * 16);
    EXPECT_EQ(count_in(white, 360, 464, 639, 479, GREY), 280 * 16);

    // Esc: the desktop again, with no reader.
    EXPECT_EQ(reader("desktop.json"), "");
    const Shot desktop = shot("desktop.png");
    EXPECT_EQ(desktop.at(600, 300), GREEN) << "the panel in the Desktop colour";
    EXPECT_NE(desktop.at(8, 60), WHITE) << "the tool bar is gone";

    // F1 again: still white on grey.
    EXPECT_EQ(json_member(reader("again.json"), "white"), "1");
    const Shot again = shot("again.png");
    EXPECT_EQ(count_in(again, 360, 464, 639, 479, GREY), 280 * 16);

    // A click on the first contents line (file line 8, on row 13) leads to its heading.
    int heading = -1, line = 0;
    for (size_t at = 0, next; at < help.size(); at = next + 1, ++line) {
        next = help.find('\n', at);
        if (help.compare(at, next - at, "THE SCREEN") == 0) {
            heading = line;
            break;
        }
    }
    ASSERT_GT(heading, 8);
    EXPECT_EQ(json_member(reader("linked.json"), "top"), std::to_string(heading));
}

TEST_F(ReaderRun, AltRShowsTheFileUnderTheCursor) {
    dir_->set_ini_line("Mask", "Mask = 1 1 1 1 1 1");
    dir_->write(dir_->drive() / "README.TXT", "Read me first\r\n\r\nthen caf\xC3\xA9\r\n");
    // The entries: C:, the shell's directory OV, then README.TXT last.
    run("wait 1\nkey End\nkey Alt-R\nshot read.png\nstate read.json\n"
        "key Right\nstate right.json\nkey q\nshot back.png\nstate back.json\nkey Alt-X\n");
    const std::string r = reader("read.json");
    EXPECT_EQ(json_member(r, "path"), "\"README.TXT\"");
    EXPECT_EQ(json_member(r, "loaded_count"), "3");
    EXPECT_EQ(json_member(reader("right.json"), "skip"), "1");
    const Shot read = shot("read.png");
    expect_tool_bar(read, "Alt-R");
    EXPECT_GT(count_in(read, 0, 80, 200, 95, GREEN), 60) << "the first line";
    EXPECT_GT(count_in(read, 0, 112, 200, 127, GREEN), 40) << "the third line";

    // q leaves; the desktop is drawn again and the cursor stays on the file.
    const std::string back = dir_->state("back.json");
    EXPECT_EQ(json_member(back, "reader"), "");
    EXPECT_EQ(json_member(back, "selected_name"), "\"README.TXT\"");
    EXPECT_EQ(json_member(json_member(back, "ranges"), "current_entry"),
              json_member(json_member(dir_->state("read.json"), "ranges"), "current_entry"));
    EXPECT_EQ(shot("back.png").at(600, 300), GREEN);
}

TEST_F(ReaderRun, TheReadIconShowsTheFileTyped) {
    dir_->write(dir_->drive() / "NOTES.TXT", "typed name\n");
    // Menu icon 4, "Read text file", asks for the name; the reader shows that file.
    run("wait 1\nclick 152 60\nstate prompt.json\ntype notes.txt\nkey Enter\n"
        "state read.json\nkey Esc\nstate back.json\nkey Alt-X\n");
    EXPECT_EQ(json_member(json_member(dir_->state("prompt.json"), "ui"), "prompt"),
              "\"Text file to read:\"");
    EXPECT_EQ(json_member(reader("read.json"), "path"), "\"NOTES.TXT\"");
    EXPECT_EQ(json_member(reader("read.json"), "loaded_count"), "1");
    EXPECT_EQ(reader("back.json"), "");
}

TEST_F(ReaderRun, AMissingHelpFileGivesTheErrorBox) {
    fs::remove(dir_->program() / "OV.DOC");
    run("wait 1\nkey F1\nstate box.json\nkey Enter\nstate after.json\nkey Alt-X\n");
    const std::string box = dir_->state("box.json");
    EXPECT_EQ(json_member(box, "error_box"), "\"No such file or directory, C:\\\\OV\\\\OV.DOC\"");
    EXPECT_EQ(json_member(box, "reader"), "");
    const std::string ui = json_member(box, "ui");
    EXPECT_EQ(json_member(ui, "message"), "\"No such file or directory, C:\\\\OV\\\\OV.DOC\"");
    EXPECT_EQ(json_member(ui, "message_colour"), "4");
    const std::string after = dir_->state("after.json");
    EXPECT_EQ(json_member(after, "reader"), "");
    EXPECT_EQ(json_member(json_member(after, "ui"), "message"), "\"\"");
}

}  // namespace
