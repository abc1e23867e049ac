// Drive C: on a temporary directory for the tests of program start, the interpreter and the
// terminal, with small helpers for the files in it.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos_exec.h"
#include "platform/dos_host.h"
#include "platform/video.h"
#include "tests/support/temp_drive.h"

namespace session_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& path, const std::string& content, bool executable = false) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    if (executable) chmod(path.c_str(), 0755);
}

// A shell script that records its arguments, each followed by a NUL byte, in the file OUT
// of its current directory.
inline std::string argv_recorder(const std::string& out) {
    return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done > " + out + "\n";
}

// The text screen's row as a string, trailing blanks dropped.
inline std::string screen_row(int row) {
    std::string line;
    for (int col = 0; col < pc::TEXT_COLUMNS; ++col)
        line += static_cast<char>(pc::video().text.cells[row * pc::TEXT_COLUMNS + col] & 0xFF);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Every non-blank row of the text screen, joined with "\n".
inline std::string screen_text() {
    std::string out;
    for (int row = 0; row < pc::TEXT_ROWS; ++row) {
        std::string line = screen_row(row);
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

// Drive C: on the folder "c" of a fresh temporary directory, current at C:\, with the
// session's environment built afresh and a cleared text screen.
class SessionDrive : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drive_.map('C', "c"));
        pc::dos_select_disk(2);
        pc::dos_set_current_directory("C:\\");
        pc::dos_environment_reset(nullptr);
        pc::video_set_mode(pc::MODE_TEXT);
    }
    fs::path c() const { return drive_.host("c"); }
    fs::path root() const { return drive_.root(); }

    test_support::TempDrive drive_;
};

}  // namespace session_test
