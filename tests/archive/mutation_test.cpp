// Both readers on thousands of damaged archives: real archives changed by a fixed sequence of
// random edits (bytes, fields set to extremes, cuts, insertions, copied signatures). Every
// listing must end, stay inside the table and give a well-formed result. The sanitizer build
// runs this too, which catches any read or write outside the readers' buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_message.h"
#include "archive/lzh_reader.h"
#include "archive/zip_reader.h"
#include "dos/memory.h"
#include "tests/archive/archive_support.h"
#include "tests/support/random.h"

namespace {

using namespace archive_test;

using test_support::Random;

std::string mutate(const std::string& seed, Random& random) {
    std::string bytes = seed;
    int edits = 1 + static_cast<int>(random.below(4));
    for (int edit = 0; edit < edits; ++edit) {
        size_t at = random.below(bytes.size());
        switch (random.below(6)) {
            case 0:  // one byte
                if (!bytes.empty()) bytes[at] = static_cast<char>(random.next());
                break;
            case 1: {  // a 16- or 32-bit field set to an extreme
                static const char extremes[] = {'\x00', '\xFF', '\x7F', '\x80'};
                char fill = extremes[random.below(4)];
                size_t width = random.below(2) ? 2 : 4;
                for (size_t i = at; i < at + width && i < bytes.size(); ++i)
                    bytes[i] = fill;
                break;
            }
            case 2:  // cut
                bytes.resize(random.below(bytes.size() + 1));
                break;
            case 3: {  // random bytes inserted
                std::string inserted(1 + random.below(40), '\0');
                for (char& c : inserted)
                    c = static_cast<char>(random.next());
                bytes.insert(at, inserted);
                break;
            }
            case 4: {  // a piece copied elsewhere
                size_t from = random.below(bytes.size());
                size_t length = random.below(200);
                bytes.insert(at, bytes.substr(from, length));
                break;
            }
            case 5: {  // a header signature where none was
                static const char* const signatures[] = {"PK\x01\x02", "PK\x05\x06", "-lh0-"};
                bytes.insert(at, signatures[random.below(3)]);
                break;
            }
        }
    }
    return bytes;
}

TEST(ArchiveMutationTest, DamagedArchivesGiveWellFormedListings) {
    ASSERT_EQ(allocate_memory_blocks(), 0);
    archive_message = record_archive_message;
    ArchiveDrive drive;

    ASSERT_EQ(run_in(drive.root(),
                     "mkdir -p src/lib && printf 'int a;\\n' > src/a.c && "
                     "printf 'b\\n' > src/lib/b.c && printf 'text\\n' > read.me && "
                     "printf 'one\\ntwo\\nthree\\n' | zip -q -r -c S.ZIP src read.me "
                     "&& printf 'archive comment' | zip -q -z S.ZIP"),
              0);
    const uint16_t date = dos_date(1994, 3, 7);
    std::vector<std::string> seeds = {
        drive.read("S.ZIP"),
        lzh_level1_member("DOC\\READ.ME", "read me\r\n", date, lzh_time_stamp_header(1)) +
            lzh_level1_member("PROG.EXE", "MZ" + std::string(60, '\x90'), date) +
            lzh_level1_member("A.TXT", "", date) + '\0',
        lzh_level0_member("PROG.EXE", "MZ12", date) +
            lzh_level0_member("NOTES.TXT", std::string(90, 'x'), date) + '\0',
    };
    ASSERT_GT(seeds[0].size(), 200u);

    Random random(0x0DDBA11u);
    int listed_members = 0;
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 1200; ++round) {
            std::string mutant = mutate(seed, random);
            drive.write("MUTANT.BIN", mutant);

            fill_entry_table_with_pattern();
            clear_last_archive_message();
            int zip_result = list_zip_directory("MUTANT.BIN");
            std::string fault = zip_listing_fault(zip_result);
            ASSERT_EQ(fault, "") << "ZIP listing, round " << round;

            fill_entry_table_with_pattern();
            clear_last_archive_message();
            int lzh_result = list_lzh_archive("MUTANT.BIN");
            fault = lzh_listing_fault(lzh_result);
            ASSERT_EQ(fault, "") << "LZH listing, round " << round;

            listed_members += (zip_result > 0 ? zip_result : 0) + lzh_result;
        }
    }
    // The mutants are damaged, not destroyed: most still list members.
    EXPECT_GT(listed_members, 3000);
}

}  // namespace
