// A fresh host directory for one test, with folders of it mapped as DOS drives of the emulated
// PC. It starts from an empty drive map, or from the default one (C: is the host's root) when
// DOS is to start where the process is. At the end every DOS handle is closed, the disk-space
// and file-system-type sources, the default drive map and the host's working directory are put
// back, and the directory goes, read-only parts included.
#pragma once
#include <filesystem>
#include <string>

namespace test_support {

class TempDrive {
  public:
    enum StartMap { EMPTY_MAP, DEFAULT_MAP };

    explicit TempDrive(StartMap start = EMPTY_MAP);
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    // The directory itself, with symbolic links resolved.
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path host(const std::string& relative) const { return root_ / relative; }

    // Maps the letter to a folder of the directory (the directory itself when relative is
    // empty), made when missing. False when the drive map refuses it.
    [[nodiscard]] bool map(char letter, const std::string& relative = "") const;

    // A host file's bytes, written (replacing it) or read; the folder must exist.
    void write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path saved_cwd_;
};

}  // namespace test_support
