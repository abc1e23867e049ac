// Orvane installed for a test: `cmake --install` of this build into a temporary directory
// (DESTDIR, prefix /usr), or a Debian package unpacked into one, and the installed programs
// run with a home directory of their own.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/run_program.h"

namespace install_test {

namespace fs = std::filesystem;

// A fresh temporary directory, removed at the end.
class TempRoot {
  public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Runs a program with its arguments; the environment is what is given, with PATH and LC_ALL
// when it gives none.
tools_test::RunResult run(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment = {},
                          const std::string& directory = "");

// Installs the build below stage/usr; the output of a failure in `log`.
bool install_build(const fs::path& stage, std::string& log);

// Every file, directory and link below a directory with what it holds (bytes, mode, a link's
// target), to see that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& directory);

void write_file(const fs::path& path, const std::string& content);

// A script for the headless runner, written to directory/name; returns its path.
std::string script(const fs::path& directory, const std::string& name, const std::string& text);

// The lines of the build's list of installed files, "INSTALLED<TAB>IN-THE-BUILD".
std::vector<std::pair<std::string, std::string>> installed_list();

}  // namespace install_test
