// Helpers of the archive reader tests: a temporary drive, outside tools, LZH headers written
// byte by byte, and checks on the entry table after a listing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_drive.h"

namespace archive_test {

constexpr int TEST_DRIVE = 3;  // D:

// A temporary drive D: beside the default map (C: is the host's root, so DOS starts where the
// process is) and, unless asked not to, made the current drive, which also moves the process's
// working directory there.
class ArchiveDrive : public test_support::TempDrive {
  public:
    explicit ArchiveDrive(bool make_current = true);
};

std::string shell_quote(const std::string& text);

// Runs a shell command in `dir`; returns its exit status and, when asked, its output.
int run_in(const std::filesystem::path& dir, const std::string& command,
           std::string* output = nullptr);

uint16_t dos_date(int year, int month, int day);

// LHA member headers with stored (-lh0-) data, as LHA for DOS writes them.
std::string lzh_level1_member(const std::string& name, const std::string& data, uint16_t date,
                              const std::string& extended_headers = "");
std::string lzh_level0_member(const std::string& name, const std::string& data, uint16_t date);
// A level-2 member header as the LHA tools of today write it: the name in an extended header,
// the directory (with backslashes) in another, the time a Unix time stamp.
std::string lzh_level2_member(const std::string& name, const std::string& data, uint32_t seconds,
                              const std::string& directory = "");
// A level-1 extended header holding a Unix time stamp, closing the chain.
std::string lzh_time_stamp_header(uint32_t seconds);

struct ArchivedMember {
    std::string name;  // as the archiver shows it
    uint32_t size;
};
// The members `lha v` lists, or an empty list when it rejects the file.
std::vector<ArchivedMember> lha_listing(const ArchiveDrive& drive, const std::string& name);

// One slot of the entry table, as a test compares it.
struct Listed {
    std::string name;
    uint8_t kind;
    uint32_t size;
    uint8_t day, month, year;
    char read_only_mark;
};
std::vector<Listed> listed_entries(int count);

// What is wrong with the entry table and the message after a listing that gave `result`,
// or an empty text when all is sound: results in range, slots below the result well formed,
// everything else untouched.
std::string zip_listing_fault(int result);
std::string lzh_listing_fault(int result);

// Fills the whole entry table (arrays and index ranges) with a pattern, so that a listing's
// writes can be told from what it left alone.
void fill_entry_table_with_pattern();
// Slots from `count` on and every index range still hold the pattern.
bool entry_table_untouched_from(int count);

}  // namespace archive_test
