// ovzip's one step from DOS names to host files: each name typed or listed is resolved on the
// drives (8.3 names and real names, wildcards as a directory search takes them, -r walks),
// and what zip is to get comes out as host paths, literally. Each directory is read once,
// however many names are looked up in it.
#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dos_host.h"

namespace ovzip {

extern const char* const PROGRAM;
extern const std::string NOTHING_CHANGED;  // the end of every error line

struct Choices {
    char action = 'a';     // 'a' adds or replaces, 'u' updates, 'd' deletes
    bool paths = false;    // -p: paths below the current directory are kept
    bool recurse = false;  // -r: directories are walked
};

// Where a DOS path leads: its host path, and its entry when it exists.
struct Located {
    std::string host;
    const pc::DosDirectoryEntry* entry = nullptr;
};

class Gathering {
  public:
    explicit Gathering(const Choices& choices) : choices_(choices) {}
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    // Reads the current directory; a DOS error code.
    int open();
    const std::string& here() const { return here_->host_path(); }

    // The host path of a DOS path whose directory exists (its last component may not); a DOS
    // error code.
    int locate(const std::string& dos_path, Located& located);
    // A file never packed (the archive, the list).
    void leave_out(const pc::DosDirectoryEntry& entry);

    // One name as typed or listed; false after a message when it cannot be packed.
    bool add_name(const std::string& name);
    // Every file of the current directory (-r: and of its subdirectories).
    bool add_everything() { return add_contents(*here_); }

    // The paths for zip, in the order found, each once: below the current directory relative
    // to it, elsewhere whole; with -d the names of the members instead.
    const std::vector<std::string>& names() const { return names_; }

  private:
    bool missing(const std::string& name, int code);
    int directory_of(const std::string& directory, const pc::DosDirectory*& found);
    bool add_named_directory(const std::string& name, const std::string& path);
    bool add_pattern(const std::string& name, const std::string& pattern,
                     const pc::DosDirectory& parent, const std::string& last);
    bool add_entry(const std::string& name, const pc::DosDirectory& parent,
                   const pc::DosDirectoryEntry& entry, bool from_pattern);
    bool add_contents(const pc::DosDirectory& directory);
    bool enter(const pc::DosDirectoryEntry& entry);
    bool not_without_recurse(const std::string& name);
    bool add_path(const std::string& name, const std::string& host, bool directory);

    const Choices choices_;
    std::map<std::string, pc::DosDirectory> by_host_;          // every directory read
    std::map<std::string, const pc::DosDirectory*> by_typed_;  // directory parts, upper-cased
    const pc::DosDirectory* here_ = nullptr;
    std::set<std::pair<uint64_t, uint64_t>> entered_, left_out_;
    std::unordered_set<std::string> taken_;
    std::vector<std::string> names_;
};

}  // namespace ovzip
