// FAT12 images made and read back by mtools and dosfstools, run as programs with argv (never
// through a shell), for the tests of the image driver and of the floppy companions.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_host.h"
#include "tests/support/temp_drive.h"
#include "tests/tools/run_program.h"

namespace fat12_test {

// The program's path on the PATH or in the system directories; "" when it is not installed.
inline std::string host_tool(const std::string& name) {
    std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    path += ":/usr/bin:/bin:/usr/sbin:/sbin";
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
    return "";
}

// The environment of the tools: no user configuration, the test's own time zone.
inline std::vector<std::string> tool_environment() {
    std::vector<std::string> environment = {"MTOOLS_SKIP_CHECK=1", "LC_ALL=C", "HOME=/nonexistent"};
    if (const char* zone = std::getenv("TZ")) environment.push_back(std::string("TZ=") + zone);
    return environment;
}

// Runs a tool; a tool that is not installed fails the test with its name.
inline tools_test::RunResult run_tool(const std::string& name, std::vector<std::string> args) {
    std::string path = host_tool(name);
    EXPECT_FALSE(path.empty()) << name << " is not installed (scripts/setup installs it)";
    args.insert(args.begin(), path.empty() ? name : path);
    return tools_test::run_program(args, tool_environment());
}

// A fresh disk of 720, 1440 or 2880 kilobytes made by mformat.
inline void mformat(const std::string& image, int kilobytes) {
    tools_test::RunResult made =
        run_tool("mformat", {"-C", "-f", std::to_string(kilobytes), "-i", image, "::"});
    ASSERT_EQ(made.status, 0) << made.err;
}

inline void mcopy(const std::string& image, const std::string& host_file, const std::string& to) {
    tools_test::RunResult copied = run_tool("mcopy", {"-m", "-i", image, host_file, "::" + to});
    ASSERT_EQ(copied.status, 0) << to << ": " << copied.err;
}

inline void mtools_do(const std::string& tool, const std::string& image,
                      std::vector<std::string> args) {
    args.insert(args.begin(), {"-i", image});
    tools_test::RunResult done = run_tool(tool, args);
    ASSERT_EQ(done.status, 0) << tool << ": " << done.err;
}

// A file's bytes as mtype reads them, "<error>" when it cannot.
inline std::string mtype(const std::string& image, const std::string& path) {
    tools_test::RunResult typed = run_tool("mtype", {"-i", image, "::" + path});
    return typed.status == 0 ? typed.out : "<error>";
}

// mdir's listing of a directory, in its short form: one name a line.
inline std::string mdir(const std::string& image, const std::string& path, bool short_form) {
    std::vector<std::string> args = {"-i", image};
    if (short_form) args.push_back("-b");
    args.push_back("::" + path);
    tools_test::RunResult listed = run_tool("mdir", args);
    return listed.status == 0 ? listed.out : "<error " + listed.err + ">";
}

// True when fsck.fat finds nothing to mend; the report otherwise.
inline ::testing::AssertionResult fsck_clean(const std::string& image) {
    tools_test::RunResult checked = run_tool("fsck.fat", {"-n", "-v", image});
    if (checked.status == 0 && checked.out.find("differ") == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fsck.fat -n: status " << checked.status << "\n"
                                         << checked.out << checked.err;
}

// minfo's value for one of its labels ("sectors per fat"), "" when absent.
inline std::string minfo_value(const std::string& image, const std::string& label) {
    tools_test::RunResult info = run_tool("minfo", {"-i", image, "::"});
    std::stringstream lines(info.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(label + ":", 0) == 0) {
            std::string value = line.substr(label.size() + 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return "";
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that differ from place to place, so a misplaced cluster shows.
inline std::string pattern_bytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Sets or clears the immutable flag of a file or directory, which keeps even root from
// changing it; false where the file system or the process cannot.
inline bool set_immutable(const std::filesystem::path& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

}  // namespace fat12_test
