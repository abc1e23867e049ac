// Enter on archives, end to end: a ZIP archive listed in the panel with its kinds and footer and
// left again with the highlight where it was; LZH archives of header levels 0, 1 and 2, each
// also listed by lhasa's lha; a file that is no LZH archive; ZIP dates with damaged months; and
// the icon bar kept when OV.APP goes while an archive is shown.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "panel_support.h"
#include "platform/dos_host.h"
#include "platform/headless/script_runner.h"
#include "platform/machine.h"
#include "shell/shell.h"
#include "shell/state_dump.h"
#include "tests/archive/archive_support.h"

namespace {

using namespace panel_test;

const char* const TWO_ICONS =
    " \r\n[Applications]\r\nEntries = 3\r\nNotes\r\nImages & codes = 6 1 0 0\r\nPath = \r\n"
    "Program = NOTES.TXT\r\nTools\r\nImages & codes = 4 1 0 0\r\nPath = C:\\\r\nProgram = \r\n";

// C:\WORK holds ALPHA and BETA; OV.APP two icons. The text view, sorted: the icons, C:, "..",
// alpha, beta, then the archives.
class ArchiveDirectory : public PanelDirectory {
  public:
    explicit ArchiveDirectory(const std::string& name) : PanelDirectory(name, 0) {
        write(program() / "OV.APP", TWO_ICONS);
        set_ini_line("Indicators", "Indicators = 0 1 0 1 1");
    }
    // A ZIP made by the zip program from files of a staging directory.
    void zip(const std::string& archive, const std::string& files) const {
        const fs::path staging = root() / "staging";
        fs::create_directories(staging / "src");
        write(staging / "src" / "a.c", "int a;\n");
        write(staging / "readme.txt", "read me\n");
        write(staging / "PROG.EXE", "MZ");
        ASSERT_EQ(
            archive_test::run_in(
                staging, "zip -q -r " + archive_test::shell_quote((work() / archive).string()) +
                             " " + files),
            0);
    }
};

struct Member {
    std::string name;
    int kind;
    long size;
};

// The entries of a dump, in slot order.
std::vector<Member> members_of(const std::string& json) {
    std::vector<Member> out;
    const std::regex entry(R"re("name":"([^"]*)","kind":([0-9]+),"size":([0-9]+))re");
    const std::string list = json_member(json, "entries");
    for (std::sregex_iterator i(list.begin(), list.end(), entry), end; i != end; ++i)
        out.push_back({(*i)[1], std::stoi((*i)[2]), std::stol((*i)[3])});
    return out;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

TEST(ArchiveView, AZipIsListedAndLeftWithTheHighlightWhereItWas) {
    ArchiveDirectory dir("zip");
    dir.zip("PACK.ZIP", "src readme.txt PROG.EXE");
    ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nstate before.json\nkey Enter\nstate inside.json\n"
                              "key Down\nkey Esc\nstate back.json\nkey Enter\nkey Enter\n"
                              "state again.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string before = dir.state("before.json"), inside = dir.state("inside.json");
    const std::string back = dir.state("back.json"), again = dir.state("again.json");
    ASSERT_EQ(members_of(before).back().name, "pack.zip");
    const std::string cursor = json_member(before, "current_entry");

    // The members: the directory src (the records under it make one entry), readme.txt of
    // kind 0 (a lower-case extension is no known kind), PROG.EXE a program.
    const std::vector<Member> listed = members_of(inside);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "src");
    EXPECT_EQ(listed[0].kind, 128);
    EXPECT_EQ(listed[1].name, "readme.txt");
    EXPECT_EQ(listed[1].kind, 0);
    EXPECT_EQ(listed[1].size, 8);
    EXPECT_EQ(listed[2].name, "PROG.EXE");
    EXPECT_EQ(listed[2].kind, 3);
    EXPECT_EQ(json_member(inside, "archive_view"), "true");
    EXPECT_EQ(json_member(inside, "icon_count"), "0");
    EXPECT_EQ(json_member(inside, "first_shown"), "0");
    EXPECT_EQ(json_member(inside, "current_entry"), "0");
    EXPECT_EQ(json_member(inside, "footer"), quoted("Inside PACK.ZIP       3 files             "));
    EXPECT_NE(json_member(inside, "cells").find("[\"src\",\"readme.txt\",\"PROG.EXE\",\"\""),
              std::string::npos);

    // Esc leaves: the directory again, the cursor on the archive, the icons in their slots.
    for (const std::string& json : {back, again}) {
        EXPECT_EQ(json_member(json, "archive_view"), "false");
        EXPECT_EQ(json_member(json, "current_entry"), cursor);
        EXPECT_EQ(json_member(json, "icon_count"), "3");
        EXPECT_EQ(json_member(json, "icons"), json_member(before, "icons"));
        EXPECT_EQ(members_of(json)[1].name, "Notes");
        EXPECT_EQ(members_of(json)[2].name, "Tools");
        EXPECT_EQ(json_member(json, "cells"), json_member(before, "cells"));
        EXPECT_EQ(json_member(json, "footer"), json_member(before, "footer"));
        // Every slot as before, slot 0 too, which the first member had taken.
        EXPECT_EQ(json_member(json, "entries"), json_member(before, "entries"));
    }
}

// Month fields 0 and 15 name no month: the long line shows "???", day and year as stored.
TEST(ArchiveView, ZipDatesWithDamagedMonths) {
    ArchiveDirectory dir("zip_dates");
    dir.set_ini_line("Indicators", "Indicators = 0 1 1 1 1");
    dir.zip("DATES.ZIP", "readme.txt PROG.EXE");
    std::string bytes = dir.read(dir.work() / "DATES.ZIP");
    // The central directory's dates: 7 March 2003 with the month field 0, then 15.
    int patched = 0;
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4)) {
        const int month = patched++ == 0 ? 0 : 15;
        const uint16_t date = static_cast<uint16_t>((2003 - 1980) << 9 | month << 5 | 7);
        bytes[at + 14] = static_cast<char>(date & 0xFF);
        bytes[at + 15] = static_cast<char>(date >> 8);
    }
    ASSERT_EQ(patched, 2);
    dir.write(dir.work() / "DATES.ZIP", bytes);
    // The script ends inside the archive: the shell leaves as when the window closes, though
    // the view lets no Alt-F4 through.
    ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nkey Enter\nstate inside.json\n"), 0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string cells = json_member(dir.state("inside.json"), "cells");
    EXPECT_NE(cells.find("readme.txt           8  07 ??? 103"), std::string::npos) << cells;
    EXPECT_NE(cells.find("PROG.EXE             2  07 ??? 103"), std::string::npos) << cells;
}

struct LzhCase {
    const char* file;
    std::string bytes;
    std::vector<Member> members;
    std::string dates;  // the long line's date of the first member
};

TEST(ArchiveView, LzhArchivesOfEachHeaderLevel) {
    using namespace archive_test;
    const uint16_t date = dos_date(1994, 3, 7);
    const uint32_t noon_2023_11_14 = 1699963200;
    const LzhCase cases[] = {
        {"LEVEL0.LZH",
         lzh_level0_member("DOC\\READ.ME", "read me\r\n", date) +
             lzh_level0_member("PROG.EXE", "MZ" + std::string(40, 'x'), date) + '\0',
         {{"READ.ME", 0, 9}, {"PROG.EXE", 0, 42}},
         "07 Mar 94"},
        {"LEVEL1.LZH",
         lzh_level1_member("DOC\\READ.ME", "read me\r\n", date, lzh_time_stamp_header(1)) +
             lzh_level1_member("PROG.EXE", "MZ" + std::string(40, 'x'), date) + '\0',
         {{"READ.ME", 0, 9}, {"PROG.EXE", 0, 42}},
         "07 Mar 94"},
        {"LEVEL2.LZH",
         lzh_level2_member("READ.ME", "read me\r\n", noon_2023_11_14, "DOC") +
             lzh_level2_member("PROG.EXE", "MZ" + std::string(40, 'x'), noon_2023_11_14) + '\0',
         {{"READ.ME", 0, 9}, {"PROG.EXE", 0, 42}},
         "14 Nov 123"},
    };
    for (const LzhCase& c : cases) {
        SCOPED_TRACE(c.file);
        ArchiveDirectory dir(std::string("lzh_") + c.file);
        dir.set_ini_line("Indicators", "Indicators = 0 1 1 1 1");
        dir.write(dir.work() / c.file, c.bytes);
        std::string listing;
        ASSERT_EQ(run_in(dir.work(), "lha l " + std::string(c.file), &listing), 0) << listing;
        for (char& c : listing)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(listing.find("READ.ME"), std::string::npos) << listing;
        EXPECT_NE(listing.find("PROG.EXE"), std::string::npos) << listing;
        EXPECT_NE(listing.find("2 FILES"), std::string::npos) << listing;
        ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nkey Enter\nstate inside.json\nkey Enter\n"
                                  "state back.json\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string inside = dir.state("inside.json");
        const std::vector<Member> listed = members_of(inside);
        ASSERT_EQ(listed.size(), c.members.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].name, c.members[i].name);
            EXPECT_EQ(listed[i].kind, c.members[i].kind) << "members are documents";
            EXPECT_EQ(listed[i].size, c.members[i].size);
        }
        char footer[64];
        std::snprintf(footer, sizeof footer, "Inside %-12s %3d files             ", c.file, 2);
        EXPECT_EQ(json_member(inside, "footer"), quoted(footer));
        EXPECT_NE(json_member(inside, "cells").find(c.dates), std::string::npos)
            << json_member(inside, "cells");
        EXPECT_EQ(json_member(dir.state("back.json"), "archive_view"), "false");
    }
}

// A file of kind LZH that holds no archive: the red box names it and the panel lists the
// directory again.
TEST(ArchiveView, AFileThatIsNoLzhArchive) {
    ArchiveDirectory dir("not_lzh");
    dir.write(dir.work() / "NOTES.LZH", std::string(100, '\0'));
    ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nstate before.json\nkey Enter\nstate box.json\n"
                              "key Enter\nstate after.json\n"),
              0);
    const std::string box = dir.state("box.json"), after = dir.state("after.json");
    EXPECT_EQ(json_member(box, "message"), "\"Error in NOTES.LZH\"");
    EXPECT_EQ(json_member(box, "message_colour"), "4");
    EXPECT_EQ(json_member(after, "message"), "\"\"");
    EXPECT_EQ(json_member(after, "archive_view"), "false");
    EXPECT_EQ(json_member(after, "cells"), json_member(dir.state("before.json"), "cells"));
}

// Inside an archive only Tab, +, Enter, Esc and the cursor keys act: d, Del, x, X, y, h, ? and
// a drive letter change nothing, and the archive's file is still there; Enter leaves.
TEST(ArchiveView, OtherKeysDoNothingInside) {
    ArchiveDirectory dir("zip_keys");
    dir.zip("PACK.ZIP", "src readme.txt PROG.EXE");
    ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nkey Enter\nkey Down\nstate inside.json\n"
                              "key d\nkey Del\nkey x\nkey X\nkey y\nkey h\nkey ?\nkey C\n"
                              "state after.json\nkey Enter\nstate left.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string inside = dir.state("inside.json"), after = dir.state("after.json");
    ASSERT_EQ(json_member(inside, "archive_view"), "true");
    for (const char* member : {"archive_view", "ranges", "entries", "cells", "mask", "message",
                               "prompt", "dialog", "last_message", "status_line"})
        EXPECT_EQ(json_member(after, member), json_member(inside, member)) << member;
    EXPECT_TRUE(fs::exists(dir.work() / "PACK.ZIP"));
    EXPECT_EQ(json_member(dir.state("left.json"), "archive_view"), "false");
}

// An empty ZIP lists nothing, and a file that is no ZIP at all says why; neither opens the view.
TEST(ArchiveView, AZipWithNothingToList) {
    ArchiveDirectory dir("zip_empty");
    std::string end_record = "PK\x05\x06";
    end_record += std::string(18, '\0');
    dir.write(dir.work() / "EMPTY.ZIP", end_record);
    dir.write(dir.work() / "TEXT.ZIP", "no archive");
    ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nkey Enter\nstate text.json\nkey Enter\nkey End\n"
                              "key Up\nkey Enter\nstate empty.json\n"),
              0);
    const std::string empty = dir.state("empty.json"), text = dir.state("text.json");
    EXPECT_EQ(json_member(empty, "archive_view"), "false");
    EXPECT_EQ(json_member(empty, "message"), "\"\"") << "no box of its own";
    EXPECT_EQ(json_member(text, "message"), "\"Header no found, perhaps spaned\"");
    EXPECT_EQ(json_member(text, "message_colour"), "4");
}

// The shell run in this process, so that the test can take OV.APP away while the archive is
// listed: leaving puts the icons back from what the shell holds, not from the file.
std::string* dumps = nullptr;
int dump_count = 0;
fs::path doomed;

void dump_and_remove(std::string& json) {
    dump_shell_state(json);
    dumps[dump_count++] = json;
    if (dump_count == 1) fs::remove(doomed);
}

TEST(ArchiveView, TheIconBarStaysWhenOvAppGoesMeanwhile) {
    ArchiveDirectory dir("zip_app_gone");
    dir.zip("PACK.ZIP", "readme.txt");
    doomed = dir.program() / "OV.APP";
    const fs::path script = dir.root() / "script.txt";
    std::ofstream(script) << "wait 1\nkey End\nkey Enter\nstate inside.json\nkey Esc\n"
                             "state back.json\nkey Space\nkey Space\nstate icons.json\n";
    std::string states[3];
    dumps = states;
    dump_count = 0;
    pc::drive_map_clear();
    ASSERT_TRUE(pc::drive_map_set(2, dir.drive().string()));
    pc::dos_select_disk(2);
    ASSERT_EQ(pc::dos_set_current_directory("C:\\WORK"), pc::DOS_OK);
    pc::ScriptRunner runner;
    ASSERT_TRUE(runner.load(script.string()));
    pc::set_front_end(&runner);
    pc::set_state_dumper(dump_and_remove);
    const std::string program = (dir.program() / "ov").string();
    const char* argv[] = {program.c_str()};
    EXPECT_EQ(run_shell(1, argv), 0);
    pc::set_state_dumper(nullptr);
    pc::set_front_end(nullptr);
    pc::drive_map_default();
    ASSERT_EQ(dump_count, 3);
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_EQ(json_member(states[0], "archive_view"), "true");
    for (const std::string& json : {states[1], states[2]}) {
        EXPECT_EQ(json_member(json, "icon_count"), "3");
        const std::vector<Member> listed = members_of(json);
        ASSERT_GE(listed.size(), 3u);
        EXPECT_EQ(listed[1].name, "Notes");
        EXPECT_EQ(listed[2].name, "Tools");
    }
    EXPECT_NE(json_member(states[2], "cells").find("[\"Notes\",\"Tools\",\"C\""), std::string::npos)
        << json_member(states[2], "cells");
}

}  // namespace
