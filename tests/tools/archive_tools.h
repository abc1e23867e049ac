// ovzip and ovunzip run as real programs on a temporary directory mapped as drive D:, the way
// the shell starts them: the drive map first, then their own arguments.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/run_program.h"

namespace tools_test {

class ArchiveToolTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Under the temporary root: "d" is drive D:, "outside" lies off every mapped drive.
    std::filesystem::path host(const std::string& relative) const { return root_ / relative; }
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;

    // The program with "--drive D:=ROOT/d" and args, started in ROOT/cwd with the test's own
    // PATH, or `path` when given.
    RunResult run(const char* program, const std::vector<std::string>& args,
                  const std::string& cwd = "d", const std::string* path = nullptr) const;
    RunResult ovzip(const std::vector<std::string>& args, const std::string& cwd = "d") const {
        return run(OVZIP_PATH, args, cwd);
    }
    RunResult ovunzip(const std::vector<std::string>& args, const std::string& cwd = "d") const {
        return run(OVUNZIP_PATH, args, cwd);
    }
    // zip and unzip themselves, started directly in ROOT/d.
    RunResult zip(const std::vector<std::string>& args) const;
    // The members of an archive under ROOT, in their stored order (unzip -Z1).
    std::vector<std::string> members(const std::string& archive) const;
    // One member's bytes (unzip -p).
    std::string member(const std::string& archive, const std::string& name) const;
    // The 8.3 names that DOS shows for the entries of D:\ (host name -> 8.3 name).
    std::string dos_name(const std::string& host_name) const;

    std::filesystem::path root_;
    std::string test_path_;  // the PATH the programs get
};

}  // namespace tools_test
