/*
 * Builds small picture libraries in memory, writes them to a scratch drive as OV.DAT, loads them
 * and checks what the loader then answers about slots, frames and records. The loaded library
 * lives in globals, picture_library and memory_blocks.picture_store, so a query speaks of the
 * library loaded last and a test has to load before it asks. Slots are numbered from 0 and frames
 * from 1: with F frames per slot, slot s starts at frame s * F + 1. Damaged libraries are made by
 * cutting the finished bytes short or by adding malformed records.
 */
#include "files/picture_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/memory.h"
#include "tests/files/library_bytes.h"

using test_library::LibraryBytes;
using test_library::plain_record;
using test_library::rle_record;
using test_library::ScratchDrive;

namespace {

class PictureLibraryTest : public ::testing::Test {
  protected:
    ScratchDrive drive;

    int load(const LibraryBytes& library) {
        return load_picture_library(drive.write("OV.DAT", library.bytes).c_str());
    }
    // Takes raw bytes, so that a test can load a library cut off at a chosen byte.
    int load(const std::vector<uint8_t>& bytes) {
        return load_picture_library(drive.write("OV.DAT", bytes).c_str());
    }
};

// The library of six pictures in entries 1, 2, 3, 5, 6 and 7 with F = 4.
LibraryBytes six_pictures() {
    LibraryBytes library(6, 4);
    // Entries 4 and 8 stay empty, which ends slots 0 and 1 after three frames although F allows
    // four.
    for (int frame : {1, 2, 3, 5, 6, 7})
        library.add_frame(frame, plain_record(2, 2, frame));
    return library;
}

TEST_F(PictureLibraryTest, SlotsCountConsecutiveFramesUpToAnEmptyEntry) {
    ASSERT_EQ(load(six_pictures()), 6);
    EXPECT_EQ(picture_library.frames_per_slot, 4);
    struct Case {
        int slot, first, frames;
    };
    // Slot 255 starts at 255 * 4 + 1 = 1021, so its four frames end exactly at 1024, the last
    // entry of the table.
    for (Case c : {Case{0, 1, 3}, Case{1, 5, 3}, Case{2, 9, 0}, Case{255, 1021, 0}}) {
        EXPECT_EQ(first_frame(c.slot), c.first) << "slot " << c.slot;
        EXPECT_EQ(frames_in_slot(c.slot), c.frames) << "slot " << c.slot;
    }
    EXPECT_EQ(last_frame(), 7);
    // The limit is the last frame plus frames_per_slot, here 7 + 4, which leaves room for one slot
    // past the last picture.
    EXPECT_EQ(max_first_frame(), 11);
    // Each frame finds its own record: the colour is the frame number.
    for (int frame : {1, 2, 3, 5, 6, 7}) {
        const uint8_t* record = picture_record(frame);
        ASSERT_NE(record, nullptr) << frame;
        EXPECT_EQ(record[6], frame << 4 | frame);
    }
    EXPECT_EQ(picture_record(4), nullptr);
    EXPECT_EQ(picture_record(8), nullptr);
}

// A zero entry normally means no picture, but the first record sits at offset 0 of the data area.
// Entry 1 is therefore exempt from the zero test; without that exemption slot 0 would count no
// frames here.
TEST_F(PictureLibraryTest, EntryOneAtOffsetZeroIsAPicture) {
    LibraryBytes library(2, 4);
    uint32_t at = library.add_frame(1, plain_record(4, 1, 3));
    ASSERT_EQ(at, 0u);
    library.add_frame(2, plain_record(4, 1, 5));
    ASSERT_EQ(load(library), 2);
    EXPECT_EQ(frames_in_slot(0), 2);
    EXPECT_EQ(picture_record(1), memory_blocks.picture_store);
    EXPECT_EQ(last_frame(), 2);
}

// The last frame is found by walking the table and counting present entries until the header's
// count is reached, so gaps do not matter: with count 2 and pictures in 1, 9 and 20 the answer is
// 9.
TEST_F(PictureLibraryTest, LastFrameCountsPicturesInTableOrder) {
    struct Case {
        uint16_t count;
        std::vector<int> frames;
        int last;
    };
    const Case cases[] = {
        {1, {1, 9, 20}, 1},
        {2, {1, 9, 20}, 9},
        {3, {1, 9, 20}, 20},
        // More pictures claimed than the table holds: the last one present.
        {60000, {1, 9, 20}, 20},
        // Entry 1 counts even when only later entries hold pictures.
        {2, {30, 31}, 30},
    };
    for (const Case& c : cases) {
        LibraryBytes library(c.count, 2);
        if (c.frames[0] != 1) library.add({0});  // offset 0 is entry 1's alone
        for (int frame : c.frames)
            library.add_frame(frame, plain_record(2, 1, 1));
        // For the 60000 case this also shows that the 16-bit count is returned unsigned, not as a
        // negative number that would look like a failure.
        EXPECT_EQ(load(library), c.count);
        EXPECT_EQ(last_frame(), c.last) << "count " << c.count;
        EXPECT_EQ(max_first_frame(), c.last + 2) << "count " << c.count;
    }
}

TEST_F(PictureLibraryTest, ZeroCountAndZeroFramesPerSlot) {
    LibraryBytes empty(0, 4);
    // The table does hold a picture here, yet the return value is the header's count of 0.
    empty.add_frame(1, plain_record(2, 1, 1));
    EXPECT_EQ(load(empty), 0);

    LibraryBytes single(3, 0);  // F = 0 counts as 1
    for (int frame : {1, 2, 3})
        single.add_frame(frame, plain_record(2, 1, 1));
    ASSERT_EQ(load(single), 3);
    EXPECT_EQ(picture_library.frames_per_slot, 1);
    EXPECT_EQ(first_frame(2), 3);
    EXPECT_EQ(frames_in_slot(2), 1);
    EXPECT_EQ(max_first_frame(), 4);
}

// A slot must fit into the 1024 entries as a whole. With F = 3, slot 341 covers 1024 to 1026 and
// counts no frames, although entry 1024 itself holds a picture.
TEST_F(PictureLibraryTest, SlotsPastTheTableHaveNoFrames) {
    LibraryBytes library(3, 3);
    for (int frame : {1, 1021, 1022, 1023, 1024})
        library.add_frame(frame, plain_record(2, 1, 1));
    ASSERT_EQ(load(library), 3);
    EXPECT_EQ(frames_in_slot(340), 3);  // frames 1021 to 1023
    EXPECT_EQ(frames_in_slot(341), 0);  // would reach entry 1026
    EXPECT_EQ(frames_in_slot(-1), 0);
    EXPECT_EQ(frames_in_slot(30000), 0);
    EXPECT_EQ(picture_record(0), nullptr);
    EXPECT_EQ(picture_record(1025), nullptr);
}

TEST_F(PictureLibraryTest, MissingFileFailsWithTheErrorBox) {
    // Static, because the lambda below captures nothing and can only name a variable that outlives
    // the call.
    static std::string shown;
    shown.clear();
    picture_error_box = [](const char* text) { shown = text; };
    EXPECT_EQ(load_picture_library("D:\\NOPE.DAT"), -1);
    // The hook is global, so it is cleared before the checks; a later test would otherwise still
    // report into this string.
    picture_error_box = nullptr;
    EXPECT_NE(shown.find(", D:\\NOPE.DAT"), std::string::npos) << shown;
    // Position 0 would mean that nothing stands before the comma. The check above has already made
    // sure that a comma is there.
    EXPECT_GT(shown.find(','), 0u) << "the system's text comes first: " << shown;
}

TEST_F(PictureLibraryTest, FileEndingInsideItsTableKeepsTheEntriesRead) {
    LibraryBytes library = six_pictures();
    std::vector<uint8_t> whole = library.bytes;
    // Entries 1 to 3 are whole, entry 4 onwards missing; the data area is never reached.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 4 * 4 + 2);
    EXPECT_EQ(load(cut), 6);
    EXPECT_EQ(picture_library.data_size, 0u);
    // Entry 1 counts towards its slot without a look at its record, so the slot has one frame even
    // though picture_record(1) is null on the next line.
    EXPECT_EQ(frames_in_slot(0), 1) << "entries 2 and 3 point into data that was never read";
    EXPECT_EQ(picture_record(1), nullptr);
    EXPECT_EQ(frames_in_slot(1), 0);

    // What was read is used: a count without a table gives a library without pictures.
    std::vector<uint8_t> header_only(whole.begin(), whole.begin() + 3);
    // The count is in the first two bytes, so three bytes are enough to return 6.
    EXPECT_EQ(load(header_only), 6);
    EXPECT_EQ(picture_record(1), nullptr);
    EXPECT_EQ(last_frame(), 1);
}

TEST_F(PictureLibraryTest, ShortDataAreaDropsTheFramesItCuts) {
    LibraryBytes library(4, 4);
    library.add_frame(1, plain_record(4, 2, 1));  // 10 bytes, offset 0
    library.add_frame(2, plain_record(4, 2, 2));  // offset 10
    library.add_frame(3, plain_record(4, 2, 3));  // offset 20
    library.set_entry(4, 5000);                   // past everything
    std::vector<uint8_t> cut = library.bytes;
    // The three records fill 30 bytes and 27 remain. Record 3 needs bytes 20 to 29, so it is
    // dropped whole and not kept in part.
    cut.resize(cut.size() - 3);  // frame 3 loses its last bytes
    ASSERT_EQ(load(cut), 4);
    EXPECT_NE(picture_record(1), nullptr);
    EXPECT_NE(picture_record(2), nullptr);
    EXPECT_EQ(picture_record(3), nullptr);
    EXPECT_EQ(picture_record(4), nullptr);
    EXPECT_EQ(frames_in_slot(0), 2);
}

// A record is usable only if its encoding is known and its rows, as far as the header or the
// run-length codes say they go, end inside the data that was read.
TEST_F(PictureLibraryTest, BrokenRecordsHaveNoPicture) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        bool drawable;
    };
    // Only the six header bytes exist, while 60000 rows of 30000 bytes would need 1,800,000,000.
    std::vector<uint8_t> tall = test_library::record_header(60000, 60000, 5);
    std::vector<uint8_t> short_mask = test_library::record_header(32, 32, 16);
    // A 32 x 32 masked record takes 6 header bytes, 512 bytes of pixels and 128 bytes of mask: 646
    // in total.
    short_mask.resize(645);
    std::vector<uint8_t> whole_mask = short_mask;
    whole_mask.resize(646);
    const Case cases[] = {
        {"plain rows past the data", tall, false},
        {"masked record one byte short", short_mask, false},
        {"masked record whole", whole_mask, true},
        {"run-length without its end mark", rle_record({0x81, 0x12, 0x02, 0x34, 0x56, 0}), false},
        {"run-length literal past the data", rle_record({0x7F, 1, 2, 3}), false},
        {"run-length picture starting with 0", rle_record({0}), true},
        {"run-length two rows", rle_record({0x80, 0x11, 0, 0x01, 0x22, 0, 0}), true},
        {"encoding 7 read as plain", {1, 0, 2, 0, 7, 0, 0x45}, true},
        {"unknown encoding", test_library::record_header(0, 0, 3), false},
        {"header cut", {4, 0, 4}, false},
    };
    for (const Case& c : cases) {
        LibraryBytes library(2, 4);
        library.add_frame(1, plain_record(2, 1, 1));
        // The tested record has to be added last. Anything stored after it would supply the bytes
        // it lacks, and a record one byte short would pass as whole.
        library.add_frame(2, c.record);
        ASSERT_EQ(load(library), 2) << c.what;
        EXPECT_EQ(picture_record(2) != nullptr, c.drawable) << c.what;
        EXPECT_EQ(frames_in_slot(0), c.drawable ? 2 : 1) << c.what;
    }
    // Entry 1 keeps its place in the slot even when its own record is broken.
    LibraryBytes library(2, 4);
    library.add_frame(1, tall);
    library.add_frame(2, plain_record(2, 1, 1));
    ASSERT_EQ(load(library), 2);
    EXPECT_EQ(picture_record(1), nullptr);
    EXPECT_EQ(frames_in_slot(0), 2);
}

TEST_F(PictureLibraryTest, DataAreaIsReadUpToTheStoreAndNoFurther) {
    // 70,000 bytes of data: the store takes 64,512 of them in two reads.
    LibraryBytes library(3, 4);
    library.add_frame(1, plain_record(2, 1, 1));
    std::vector<uint8_t> filler(40000 - 7, 0);
    library.add(filler);
    library.add_frame(2, plain_record(2, 1, 2));  // at 40,000: inside the second read
    // This filler puts frame 3 at 64,212, which is 300 bytes before the end of the store. Its 646
    // bytes would run to 64,858, so it cannot be drawn.
    library.add(std::vector<uint8_t>(64512 - 40007 - 300, 0));
    library.add_frame(3, test_library::record_header(32, 32, 16));  // straddles the end
    library.add(std::vector<uint8_t>(70000, 0x77));
    ASSERT_EQ(load(library), 3);
    EXPECT_EQ(picture_library.data_size, 64512u);
    ASSERT_NE(picture_record(2), nullptr);
    EXPECT_EQ(picture_record(2)[6], 0x22);
    EXPECT_EQ(picture_record(3), nullptr);
    EXPECT_EQ(frames_in_slot(0), 2);
}

TEST_F(PictureLibraryTest, OnlyTheLowSixteenBitsOfAnEntryAreUsed) {
    LibraryBytes library(3, 4);
    library.add_frame(1, plain_record(2, 1, 1));
    uint32_t at = library.add(plain_record(2, 1, 6));
    // The record lies at offset 7, so the entry is 0x50007; the loader has to drop the upper half
    // to find it.
    library.set_entry(2, 0x50000u | at);
    library.set_entry(3, 0x10000u);  // not zero, so present, at offset 0
    ASSERT_EQ(load(library), 3);
    ASSERT_NE(picture_record(2), nullptr);
    EXPECT_EQ(picture_record(2)[6], 0x66);
    // Presence is decided on the full 32 bits and the offset taken from the low 16, so 0x10000
    // leads to the record of frame 1.
    EXPECT_EQ(picture_record(3), memory_blocks.picture_store);
    EXPECT_EQ(frames_in_slot(0), 3);
}

// The second library is smaller on purpose: entries 2 to 7 of the first one must not survive in
// the table, or slot 1 would still show frames.
TEST_F(PictureLibraryTest, ReloadForgetsTheEarlierLibrary) {
    ASSERT_EQ(load(six_pictures()), 6);
    LibraryBytes small(1, 4);
    small.add_frame(1, plain_record(2, 1, 1));
    ASSERT_EQ(load(small), 1);
    EXPECT_EQ(frames_in_slot(0), 1);
    EXPECT_EQ(frames_in_slot(1), 0);
    EXPECT_EQ(picture_record(5), nullptr);
    EXPECT_EQ(last_frame(), 1);
    EXPECT_EQ(max_first_frame(), 5);
}

}  // namespace
