// Real temporary directories mapped as drives, for the tests of DOS on the host: searches and
// reads through DOS, and the host side of the files.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_host.h"
#include "tests/support/temp_drive.h"

namespace dos_test {

struct Listed {
    std::string name;
    uint8_t attribute;
    bool operator==(const Listed& other) const {
        return name == other.name && attribute == other.attribute;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Listed& listed) {
    return out << listed.name << "/" << int(listed.attribute);
}

// Everything a search returns, in its order.
inline std::vector<Listed> search(const std::string& pattern, uint8_t mask) {
    std::vector<Listed> out;
    pc::DosFind find{};
    int result = pc::dos_find_first(pattern.c_str(), mask, find);
    while (result == pc::DOS_OK) {
        out.push_back({find.name, find.attribute});
        result = pc::dos_find_next(find);
    }
    EXPECT_TRUE(result == pc::DOS_NO_MORE_FILES || result == pc::DOS_FILE_NOT_FOUND)
        << pattern << " ended with " << result;
    return out;
}

inline std::vector<std::string> names_of(const std::vector<Listed>& listed) {
    std::vector<std::string> names;
    for (const Listed& l : listed)
        names.push_back(l.name);
    return names;
}

// The contents of a file read through DOS; "<error N>" when a call fails.
inline std::string dos_read_all(const std::string& path) {
    int handle;
    int result = pc::dos_open(path.c_str(), pc::OPEN_READ, handle);
    if (result != pc::DOS_OK) return "<error " + std::to_string(result) + ">";
    std::string text;
    char buffer[256];
    uint32_t done = 0;
    while (pc::dos_read(handle, buffer, sizeof buffer, done) == pc::DOS_OK && done > 0)
        text.append(buffer, done);
    pc::dos_close(handle);
    return text;
}

// A temporary directory whose folders the tests map as drives.
class DosHostTest : public ::testing::Test {
  protected:
    std::string host(const std::string& relative) const { return base + "/" + relative; }

    void make_dir(const std::string& relative) {
        ASSERT_EQ(mkdir(host(relative).c_str(), 0755), 0) << relative;
    }

    void make_file(const std::string& relative, const std::string& content = "") {
        std::ofstream out(host(relative), std::ios::binary);
        ASSERT_TRUE(out) << relative;
        out << content;
    }

    std::string read_host(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool host_exists(const std::string& relative) const {
        struct stat st;
        return lstat(host(relative).c_str(), &st) == 0;
    }

    mode_t host_mode(const std::string& relative) const {
        struct stat st;
        EXPECT_EQ(stat(host(relative).c_str(), &st), 0) << relative;
        return st.st_mode & 07777;
    }

    // Maps a letter to a directory below the test's base (made when missing).
    void map(char letter, const std::string& relative) {
        ASSERT_TRUE(drive.map(letter, relative)) << letter << ": " << relative;
    }

    static std::string host_cwd() {
        char cwd[PATH_MAX];
        return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    }

    test_support::TempDrive drive;
    const std::string base = drive.root().string();
};

}  // namespace dos_test
