// zip and unzip see only host files, and a disk image holds none. While they work, each image
// drive with a disk stands for a copy of its disk in a private temporary directory, under the
// disk's own 8.3 names (the names the shell shows, so that a typed name finds the file it
// names), with its dates and read-only marks and every drive's current directory kept. Once the
// tool has ended, the drives stand for their images again, and what the tool made or changed
// on a copy is written to its disk through DOS: each file under a temporary name that takes its
// place only when complete, so a disk too full keeps its old file. The temporary directory goes
// on every way out.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace companion {

class ImageStaging {
  public:
    ImageStaging() = default;
    ImageStaging(const ImageStaging&) = delete;
    ImageStaging& operator=(const ImageStaging&) = delete;
    ~ImageStaging();

    // Stages every image drive whose disk can be read whole (any other stays as it is, and a
    // name on it fails as DOS says). False after a message when no temporary directory can be
    // made; nothing is then staged.
    bool stage(const char* program);
    // A DOS path typed or listed for the tool, with the names that it holds on a staged disk as
    // the copy has them: a long name becomes the 8.3 name it stands for, so that the path finds
    // the file it named on the disk (a new last name stays as given). Other paths as they are.
    std::string short_names(const std::string& dos_path);
    // The drives back on their images and the tool's work written to their disks: new and
    // changed files copied, new directories made, files the tool removed deleted. False after
    // a message naming the first file that could not be written.
    bool write_back(const char* program);

  private:
    struct Seen {
        bool directory = false;
        ino_t inode = 0;
        off_t size = 0;
        long change_seconds = 0, change_nanoseconds = 0;
        bool operator==(const Seen&) const = default;
    };
    struct Drive {
        int drive = 0;
        std::string image;
        std::map<std::string, Seen> seen;  // by path below the copy, as staged
    };

    bool copy_disk(Drive& drive);
    void map_copies();
    void map_images();
    void restore_current_directories();
    void map_copy(const Drive& drive);
    bool write_back_drive(const char* program, const Drive& drive);
    void finish();

    std::string directory_;  // the private temporary directory
    int view_ = -1;          // a free letter on it while disks are copied to and from it
    std::vector<Drive> drives_;
    std::vector<std::string> current_;  // every drive's current directory, "" when none
    int current_drive_ = 0;
    bool on_copies_ = false;
};

}  // namespace companion
