// Everything a user can do with the disk in drive A: (an image): walk and read it, measure it,
// make, write, move, lock and remove files and directories. Used on damaged disks by the
// mutation test and the fuzz target, it notes what must never happen: a code that DOS does not
// give, and a call that changes the disk, fails, and still leaves the image changed.
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/dos_host.h"

namespace fat12_test {

class DiskExercise {
  public:
    explicit DiskExercise(std::string image) : image_(std::move(image)) {}

    // Runs every call once; true when the disk took the new file.
    bool run() {
        code(pc::drive_ready(0));
        walk("A:\\", 0);
        uint16_t s, f, b, t;
        code(pc::dos_free_space(1, s, f, b, t));
        int handle = -1;
        bool took = change([&] { return pc::dos_create("A:\\NEW.TXT", 0, handle); }) == pc::DOS_OK;
        if (took) {
            std::string bytes(3000, 'n');
            uint32_t done = 0;
            change([&] { return pc::dos_write(handle, bytes.data(), 3000, done); });
            code(pc::dos_close(handle));
        }
        change([] { return pc::dos_make_directory("A:\\NEWD"); });
        change([] { return pc::dos_rename("A:\\NEW.TXT", "A:\\NEWD\\N.TXT"); });
        change([] { return pc::dos_rename("A:\\SUB", "A:\\NEWD\\SUB"); });
        change([] { return pc::dos_delete("A:\\BIG.BIN"); });
        change([] { return pc::dos_set_attributes("A:\\SMALL.TXT", pc::ATTR_READ_ONLY); });
        change([] { return pc::dos_delete("A:\\NEWD\\N.TXT"); });
        change([] { return pc::dos_remove_directory("A:\\NEWD"); });
        return took;
    }

    // Opens and reads a file to its end; the first code that was not DOS_OK, or DOS_OK.
    int read_code(const std::string& path) {
        int handle;
        int result = code(pc::dos_open(path.c_str(), pc::OPEN_READ, handle));
        if (result != pc::DOS_OK) return result;
        char buffer[4096];
        uint32_t done = 0;
        for (int i = 0; i < 800 && result == pc::DOS_OK; ++i) {
            result = code(pc::dos_read(handle, buffer, sizeof buffer, done));
            if (done == 0) break;
        }
        code(pc::dos_close(handle));
        return result;
    }

    // A call that changes the disk: it works, or the image stays as it was.
    int change(const std::function<int()>& call) {
        std::string before = image_bytes();
        int result = code(call());
        if (result != pc::DOS_OK && image_bytes() != before && fault_.empty())
            fault_ = "a call failed with " + std::to_string(result) + " and changed the disk";
        return result;
    }

    const std::string& fault() const { return fault_; }

  private:
    int code(int result) {
        static const std::set<int> KNOWN = {pc::DOS_OK,
                                            pc::DOS_FILE_NOT_FOUND,
                                            pc::DOS_PATH_NOT_FOUND,
                                            pc::DOS_ACCESS_DENIED,
                                            pc::DOS_TOO_MANY_OPEN_FILES,
                                            pc::DOS_INVALID_FUNCTION,
                                            pc::DOS_CURRENT_DIRECTORY,
                                            pc::DOS_NO_MORE_FILES,
                                            pc::DOS_DRIVE_NOT_READY,
                                            pc::DOS_GENERAL_FAILURE};
        if (!KNOWN.count(result) && fault_.empty())
            fault_ = "a code DOS does not give: " + std::to_string(result);
        return result;
    }

    void walk(const std::string& dir, int depth) {
        pc::DosFind find{};
        int result = code(pc::dos_find_first((dir + "*.*").c_str(), 0xFF, find));
        for (int count = 0; result == pc::DOS_OK && count < 300; ++count) {
            std::string name = find.name;
            if (find.attribute & pc::ATTR_DIRECTORY) {
                if (name != "." && name != ".." && depth < 4) walk(dir + name + "\\", depth + 1);
            } else if (!(find.attribute & pc::ATTR_VOLUME)) {
                read_code(dir + name);
            }
            result = code(pc::dos_find_next(find));
        }
    }

    std::string image_bytes() const {
        std::ifstream in(image_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string image_;
    std::string fault_;
};

}  // namespace fat12_test
