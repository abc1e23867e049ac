// Damaged copies of the shipped library, made the same way on every run: truncations at every
// kind of boundary, bytes changed in the header, the table and the records.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "gfx/palette.h"
#include "tests/files/library_bytes.h"
#include "tests/files/library_check.h"

namespace {

// Loads several hundred damaged copies of the built OV.DAT through the real loader and compares
// each result with the build tool's reading of the same bytes. Damage may cost frames but must not
// make the load fail, so a negative count is an error even for an empty file. The fixed seed
// repeats the same damage on each run.
TEST(PictureLibraryMutation, DamagedLibrariesLoadSafely) {
    std::ifstream in(std::string(OV_BINARY_DIR) + "/OV.DAT", std::ios::binary);
    const std::vector<uint8_t> original{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
    ASSERT_GT(original.size(), 4120u);
    set_default_colour_scheme();
    enter_graphics();
    test_library::ScratchDrive drive;
    std::mt19937 random(424242);
    int loaded = 0;
    auto check = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        int count = load_picture_library(drive.write("OV.DAT", bytes).c_str());
        ASSERT_GE(count, 0) << what;
        std::string fault = test_library::library_fault(bytes);
        ASSERT_EQ(fault, "") << what;
        ++loaded;
    };
    // Cuts fall inside the header, in the table, around the start of the records at 4120 and just
    // after the first 6-byte record header.
    for (size_t cut :
         {size_t{0}, size_t{2}, size_t{4}, size_t{5}, size_t{100}, size_t{4103}, size_t{4104},
          size_t{4119}, size_t{4120}, size_t{4126}, size_t{4120 + 32768}, original.size() - 1}) {
        check(std::vector<uint8_t>(original.begin(),
                                   original.begin() + std::min(cut, original.size())),
              "cut at " + std::to_string(cut));
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = original;
        int changes = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < changes; ++c) {
            size_t at;
            switch (random() % 3) {
                case 0:
                    at = random() % 4;
                    break;  // header
                case 1:
                    // Gives 4 to 4119, the last byte before the records.
                    at = 4 + random() % 4116;
                    break;  // table
                default:
                    at = 4120 + random() % (bytes.size() - 4120);  // records
            }
            bytes[at] = static_cast<uint8_t>(random() % 4 == 0 ? 0xFF : random());
        }
        // Every tenth round also shortens the file, but keeps the header and table whole.
        if (round % 10 == 0) bytes.resize(4120 + random() % (bytes.size() - 4120));
        check(bytes, "round " + std::to_string(round));
    }
    // 12 cuts and 300 rounds. A failed assertion leaves only the lambda, so the loops go on and
    // this count falls short.
    EXPECT_EQ(loaded, 312);
}

}  // namespace
