/*
 * Gives the packaging tests a scratch directory, a way to start programs in a controlled
 * environment and a way to compare directory trees. install_build starts CMake through run, which
 * completes the environment and hands over to run_program. A test can take a snapshot of the stage
 * before and after a program runs and compare the two maps.
 */
#include "tests/packaging/install_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/shell/shell_support.h"

namespace install_test {

TempRoot::TempRoot() {
    std::string pattern = (fs::temp_directory_path() / "ov_install.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string's own buffer, so pattern names the
    // real directory afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    // Links in the temporary path are resolved, so paths built from it match what a program
    // reports after resolving them.
    path_ = fs::canonical(pattern);
}

TempRoot::~TempRoot() {
    std::error_code error;
    fs::remove_all(path_, error);
}

tools_test::RunResult run(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment,
                          const std::string& directory) {
    std::vector<std::string> env = environment;
    for (const char* fallback : {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"}) {
        // The '=' stays in the name: "PATH=/usr/bin:/bin" gives "PATH=", which a variable such as
        // PATHEXT does not match.
        const std::string name =
            std::string(fallback).substr(0, std::strchr(fallback, '=') - fallback + 1);
        bool given = false;
        for (const std::string& item : environment)
            given = given || item.rfind(name, 0) == 0;
        if (!given) env.push_back(fallback);
    }
    return tools_test::run_program(argv, env, directory);
}

bool install_build(const fs::path& stage, std::string& log) {
    // DESTDIR goes in front of the prefix: stage /tmp/a receives the files in /tmp/a/usr.
    tools_test::RunResult r = run({CMAKE_COMMAND, "--install", OV_BINARY_DIR, "--prefix", "/usr"},
                                  {"DESTDIR=" + stage.string()});
    log = r.out + r.err;
    return r.status == 0;
}

std::map<std::string, std::string> snapshot(const fs::path& directory) {
    std::map<std::string, std::string> out;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(directory, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& p = it->path();
        struct stat st;
        // lstat looks at the link itself, so a link that leads nowhere is still recorded.
        if (lstat(p.c_str(), &st) != 0) continue;
        // The modification time counts too, in whole seconds.
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtime) + " ";
        if (S_ISLNK(st.st_mode))
            what += fs::read_symlink(p, error).string();
        else if (S_ISREG(st.st_mode))
            what += shell_test::read_file(p);
        out[fs::relative(p, directory).string()] = what;
    }
    return out;
}

void write_file(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string script(const fs::path& directory, const std::string& name, const std::string& text) {
    write_file(directory / name, text);
    return (directory / name).string();
}

std::vector<std::pair<std::string, std::string>> installed_list() {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(
        shell_test::read_file(fs::path(OV_BINARY_DIR) / "packaging" / "installed_files.txt"));
    std::string line;
    while (std::getline(in, line)) {
        // Only the first tab splits; a line without one is skipped.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return out;
}

}  // namespace install_test
