/*
 * Gives a test its own host directory and undoes process-wide DOS changes when the object goes.
 * The constructor notes the working directory, makes the folder and resets the drive map; map,
 * write and read then build their paths on root_. Handles, map and working directory belong to the
 * whole process, so two such objects alive together would disturb each other.
 */
#include "tests/support/temp_drive.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/dos_host.h"

namespace test_support {

namespace fs = std::filesystem;

TempDrive::TempDrive(StartMap start) {
    std::error_code error;
    saved_cwd_ = fs::current_path(error);
    std::string pattern = (fs::temp_directory_path() / "ov_drive.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    root_ = fs::canonical(pattern);
    if (start == DEFAULT_MAP)
        pc::drive_map_default();
    else
        pc::drive_map_clear();
}

TempDrive::~TempDrive() {
    for (int handle = pc::DOS_FIRST_HANDLE; handle < pc::DOS_HANDLE_COUNT; ++handle)
        pc::dos_close(handle);
    pc::set_disk_space_source(nullptr);
    pc::set_file_system_type_source(nullptr);
    pc::drive_map_default();
    std::error_code error;
    // The process leaves the directory before it is removed. An empty path means none could be
    // read at the start, and error then stays clear.
    if (!saved_cwd_.empty()) fs::current_path(saved_cwd_, error);
    if (error) {
        std::fprintf(stderr, "cannot go back to %s: %s\n", saved_cwd_.c_str(),
                     error.message().c_str());
        std::abort();
    }
    // A test may have taken the owner's rights away from its files and folders.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
    // A folder gets its rights when visited, before the increment opens it to go down. Links are
    // passed over because permissions follows them and would change their target.
    for (auto it = fs::recursive_directory_iterator(root_, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(root_, error);
}

bool TempDrive::map(char letter, const std::string& relative) const {
    const fs::path dir = relative.empty() ? root_ : host(relative);
    std::error_code error;
    fs::create_directories(dir, error);
    // Drive numbers count from zero: 'A' gives 0 and 'C' gives 2, so the letter must be a capital.
    return pc::drive_map_set(letter - 'A', dir.string());
}

void TempDrive::write(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(host(relative), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDrive::read(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace test_support
