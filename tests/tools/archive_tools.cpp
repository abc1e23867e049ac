/*
 * Runs the archive programs on a temporary tree and looks at the results from outside. SetUp makes
 * the tree and keeps the PATH; run starts a program with D: mapped by an option, while zip,
 * members and member start the host's own tools to make or inspect archives independently.
 * dos_name replaces the drive map of the test process itself, which is why TearDown puts the
 * default map back.
 */
#include "tests/tools/archive_tools.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos_host.h"
#include "platform/host_run.h"

namespace tools_test {

namespace fs = std::filesystem;

void ArchiveToolTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "ovzip-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern);
    fs::create_directories(root_ / "d");
    fs::create_directories(root_ / "outside");
    // getenv gives null when PATH is unset; a plain search path is used then.
    const char* path = std::getenv("PATH");
    test_path_ = path != nullptr ? path : "/usr/bin:/bin";
    ASSERT_FALSE(pc::find_host_program("zip").empty()) << "zip is not installed";
    ASSERT_FALSE(pc::find_host_program("unzip").empty()) << "unzip is not installed";
}

void ArchiveToolTest::TearDown() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    pc::drive_map_default();
}

void ArchiveToolTest::write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(host(relative).parent_path());
    std::ofstream(host(relative), std::ios::binary) << bytes;
}

std::string ArchiveToolTest::read(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

RunResult ArchiveToolTest::run(const char* program, const std::vector<std::string>& args,
                               const std::string& cwd, const std::string* path) const {
    std::vector<std::string> argv = {program, "--drive", "D:=" + host("d").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {"LC_ALL=C", "PATH=" + (path != nullptr ? *path : test_path_)},
                       host(cwd).string());
}

RunResult ArchiveToolTest::zip(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {pc::find_host_program("zip"), "-q"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {"LC_ALL=C"}, host("d").string());
}

std::vector<std::string> ArchiveToolTest::members(const std::string& archive) const {
    RunResult listed =
        run_program({pc::find_host_program("unzip"), "-Z1", host(archive).string()}, {"LC_ALL=C"});
    std::vector<std::string> names;
    // A failed listing gives an empty vector, the same answer as an archive without members.
    if (listed.status != 0) return names;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

std::string ArchiveToolTest::member(const std::string& archive, const std::string& name) const {
    // A name given to unzip is a pattern: its special characters are escaped.
    std::string pattern;
    // The name a[1].txt becomes a\[1].txt, and a backslash is doubled. The closing bracket needs
    // no escape once the opening one is taken literally.
    for (char c : name) {
        if (c == '[' || c == '*' || c == '?' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return run_program({pc::find_host_program("unzip"), "-p", host(archive).string(), pattern},
                       {"LC_ALL=C"})
        .out;
}

std::string ArchiveToolTest::dos_name(const std::string& host_name) const {
    // The --drive option of run maps D: in the child process, so this process needs its own
    // mapping before it can read D:\. Drive 3 is D:, counted from A: as 0.
    pc::drive_map_clear();
    pc::drive_map_set(3, host("d").string());
    pc::DosDirectory d;
    if (d.read("D:\\") != pc::DOS_OK) return std::string();
    // A name that is not found gives an empty string, as does a directory that cannot be read.
    for (const pc::DosDirectoryEntry& entry : d.entries())
        if (entry.host_name == host_name) return entry.dos_name;
    return std::string();
}

}  // namespace tools_test
