// The free-space refusal of the tagged copy, with the shell run in this process by the script
// runner and the free space made small by the disk-space source: the box names the tagged
// bytes and the room, and nothing is copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/hooks.h"
#include "platform/dos_host.h"
#include "platform/headless/script_runner.h"
#include "platform/machine.h"
#include "shell/shell.h"
#include "shell/state_dump.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

constexpr int C = 2;

std::vector<std::string> measured;
bool small_disk(const std::string& dir, uint64_t& free_bytes, uint64_t& total_bytes) {
    measured.push_back(dir);
    free_bytes = 10;
    total_bytes = 1u << 20;
    return true;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CopySpace, ATaggedCopyWithoutRoomCopiesNothing) {
    test_support::TempDrive drive;
    ASSERT_TRUE(drive.map('C', "c"));
    ASSERT_TRUE(drive.map('D', "d"));
    fs::create_directories(drive.host("c/OV"));
    fs::create_directories(drive.host("c/WORK"));
    fs::create_directories(drive.host("d/DATA"));
    for (const char* file : {"OV.INI", "OV.DAT"})
        fs::copy_file(fs::path(OV_BINARY_DIR) / file, drive.host("c/OV") / file);
    drive.write("c/WORK/A.TXT", "alpha");
    drive.write("c/WORK/B.TXT", "bravo!");
    dos_select_disk(C);
    ASSERT_EQ(dos_set_current_directory("C:\\WORK"), DOS_OK);
    pc::set_disk_space_source(small_disk);

    // The cursor on the first file (C:, D:, .. before it), both files tagged, then y into
    // D:\DATA.
    const fs::path script = drive.host("script.txt");
    std::ofstream(script) << "key Home\nkey Right\nkey Right\nkey Right\nkey x\nkey x\nkey y\n"
                             "key Ctrl-L\ntype D:\\DATA\nkey Enter\nstate refused.json\n"
                             "key Enter\nstate after.json\nkey Alt-X\n";
    pc::ScriptRunner runner;
    ASSERT_TRUE(runner.load(script.string()));
    pc::set_front_end(&runner);
    set_state_dumper(dump_shell_state);
    const std::string program = drive.host("c/OV/ov").string();
    const char* argv[] = {program.c_str()};
    EXPECT_EQ(run_shell(1, argv), 0);
    set_state_dumper(nullptr);
    pc::set_front_end(nullptr);

    const std::string refused = read_file(drive.host("refused.json"));
    EXPECT_NE(refused.find("\"message\":\"11 b. to copy, available 10\""), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("\"message_colour\":4"), std::string::npos);
    EXPECT_NE(std::find(measured.begin(), measured.end(), drive.host("d/DATA").string()),
              measured.end())
        << "the destination was measured";
    EXPECT_TRUE(fs::is_empty(drive.host("d/DATA")));
    const std::string after = read_file(drive.host("after.json"));
    EXPECT_NE(after.find("\"destination_path\":\"D:\\\\DATA\""), std::string::npos) << after;
}

}  // namespace
