// The picture library the build makes from assets/pictures: every slot the shell names has its
// picture, the menu icons animate, and there are pictures to choose for applications.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "files/picture_library.h"
#include "platform/dos_host.h"
#include "tools/build/ovdat_format.h"

namespace {

// The slots of the entry kinds: floppy, fixed disk, parent folder, folder, program, document,
// ZIP and LZH archive.
const std::set<int> KIND_SLOTS = {0, 1, 3, 4, 5, 6, 7, 8};
// The slots of the 19 menu icons.
const std::set<int> MENU_SLOTS = {10, 18, 33, 24, 11, 25, 12, 13, 14, 20,
                                  15, 16, 22, 23, 21, 56, 55, 17, 19};
constexpr int ABOUT_SLOT = 9;  // the picture of the About box

class PictureSetTest : public ::testing::Test {
  protected:
    std::vector<uint8_t> bytes;
    void SetUp() override {
        pc::drive_map_clear();
        ASSERT_TRUE(pc::drive_map_set(3, OV_BINARY_DIR));
        ASSERT_EQ(load_picture_library("D:\\OV.DAT"), picture_library.picture_count);
        std::ifstream in(std::string(OV_BINARY_DIR) + "/OV.DAT", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void TearDown() override { pc::drive_map_clear(); }
};

TEST_F(PictureSetTest, EveryNamedSlotHasItsPicture) {
    ASSERT_GT(picture_library.picture_count, 0);
    EXPECT_EQ(picture_library.frames_per_slot, 4);
    for (int slot : KIND_SLOTS)
        EXPECT_GE(frames_in_slot(slot), 1) << "slot " << slot;
    for (int slot : MENU_SLOTS) {
        EXPECT_GE(frames_in_slot(slot), 2) << "menu icon slot " << slot << " animates";
    }
    EXPECT_GE(frames_in_slot(ABOUT_SLOT), 1) << "the About box's slot";
    EXPECT_EQ(MENU_SLOTS.size(), 19u);
}

TEST_F(PictureSetTest, ApplicationPicturesInTheFreeSlots) {
    int free_slots_drawn = 0;
    for (int slot = 0; slot < 256; ++slot) {
        if (KIND_SLOTS.count(slot) || MENU_SLOTS.count(slot) || slot == ABOUT_SLOT) continue;
        if (frames_in_slot(slot) > 0) ++free_slots_drawn;
    }
    EXPECT_GE(free_slots_drawn, 20);
    // The icon dialog offers every slot drawn.
    int highest = 0;
    for (int slot = 0; slot < 256; ++slot) {
        if (frames_in_slot(slot) > 0) highest = slot;
    }
    EXPECT_LE(first_frame(highest), max_first_frame());
}

TEST_F(PictureSetTest, FramesAreIconsThatShowSomethingAndMove) {
    ovdat::StoredLibrary stored = ovdat::read_library(bytes);
    std::set<int> encodings;
    for (int slot = 0; slot < 256; ++slot) {
        int count = frames_in_slot(slot);
        std::vector<ovdat::Frame> frames;
        for (int k = 0; k < count; ++k) {
            int n = first_frame(slot) + k;
            ASSERT_NE(picture_record(n), nullptr) << "frame " << n;
            const ovdat::StoredFrame& s = stored.frames[n];
            encodings.insert(s.encoding);
            ovdat::Frame f;
            ASSERT_TRUE(ovdat::decode_record(s.record, f)) << "frame " << n;
            EXPECT_EQ(f.width, 32) << "frame " << n;
            EXPECT_EQ(f.height, 32) << "frame " << n;
            int shown = 0;
            for (uint8_t p : f.pixels)
                shown += p != ovdat::TRANSPARENT;
            EXPECT_GT(shown, 64) << "frame " << n << " shows almost nothing";
            frames.push_back(f);
        }
        for (size_t k = 1; k < frames.size(); ++k) {
            EXPECT_NE(frames[k].pixels, frames[k - 1].pixels)
                << "slot " << slot << " frames " << k << " and " << k + 1 << " are the same";
        }
    }
    EXPECT_TRUE(encodings.count(4)) << "run-length frames";
    EXPECT_TRUE(encodings.count(16)) << "frames that need colour 9";
}

// Whether a padlock frame is shut: its shackle comes down to the body on the right too, in the
// row just above the body (row 14 of the 32).
bool padlock_shut(const ovdat::Frame& f) {
    constexpr int ROW_ABOVE_BODY = 13;
    for (int x = 16; x < 32; ++x)
        if (f.pixels[static_cast<size_t>(ROW_ABOVE_BODY) * 32 + x] != ovdat::TRANSPARENT)
            return true;
    return false;
}

// The menu bar shows each slot's first frame: Lock file the padlock shut, Unlock file open.
TEST_F(PictureSetTest, LockShowsAShutPadlockAndUnlockAnOpenOne) {
    ovdat::StoredLibrary stored = ovdat::read_library(bytes);
    const struct {
        int slot;
        bool shut;
    } rows[] = {{12, true}, {13, false}};
    for (const auto& row : rows) {
        ovdat::Frame first;
        ASSERT_TRUE(ovdat::decode_record(stored.frames[first_frame(row.slot)].record, first));
        ASSERT_EQ(first.width, 32);
        EXPECT_EQ(padlock_shut(first), row.shut) << "slot " << row.slot;
        // The animation passes through the other state and back.
        bool other = false;
        for (int k = 1; k < frames_in_slot(row.slot); ++k) {
            ovdat::Frame f;
            ASSERT_TRUE(ovdat::decode_record(stored.frames[first_frame(row.slot) + k].record, f));
            other = other || padlock_shut(f) != row.shut;
        }
        EXPECT_TRUE(other) << "slot " << row.slot;
    }
}

TEST_F(PictureSetTest, ContactSheetIsInTheGallery) {
    std::filesystem::path sheet = std::filesystem::path(OV_GALLERY_DIR) / "ov_dat.png";
    ASSERT_TRUE(std::filesystem::exists(sheet));
    EXPECT_GT(std::filesystem::file_size(sheet), 1000u);
}

}  // namespace
