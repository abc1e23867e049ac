// The FAT12 driver on damaged disks: named damage (a zeroed or wrong boot sector, looping and
// cross-linked chains, bad clusters, a directory inside itself, a cut image) and hundreds of
// random ones. Every call must end with a DOS code, a damaged part reads as error 31, and a
// call that changes the disk either works or leaves every byte of the image as it was. The
// sanitizer build runs this too, which catches any access outside the driver's buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_host.h"
#include "tests/platform/dos_host_support.h"
#include "tests/platform/fat12_exercise.h"
#include "tests/platform/fat12_support.h"
#include "tests/support/random.h"

namespace {

using namespace fat12_test;
using test_support::Random;

constexpr size_t SECTOR = 512;

// Reads a little-endian word, as FAT stores them: bytes 40 0B give 0x0B40, or 2880. The casts to
// uint8_t matter where char is signed, since a byte of 0x80 or more would otherwise extend its
// sign over the high half.
uint16_t get16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

void put16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Where the areas of a disk begin, from its boot sector.
struct Areas {
    // Byte offsets from the start of the image, except fat_bytes, which is the length of one FAT
    // copy.
    size_t fat, fat_bytes, root, data;
    size_t cluster_bytes;
};

// Adds up the areas in disk order. On the 1.44 MB disk, one reserved sector puts the FAT at 512,
// two copies of 4608 bytes put the root at 9728, and 224 entries of 32 bytes put the data at
// 16896. Call it on an undamaged image, since it takes the boot sector at its word.
Areas areas_of(const std::string& bytes) {
    Areas areas;
    areas.fat = get16(bytes, 14) * SECTOR;
    areas.fat_bytes = get16(bytes, 22) * SECTOR;
    areas.root = areas.fat + static_cast<uint8_t>(bytes[16]) * areas.fat_bytes;
    areas.data = areas.root + get16(bytes, 17) * 32;
    areas.cluster_bytes = static_cast<uint8_t>(bytes[13]) * SECTOR;
    return areas;
}

// A 12-bit FAT entry of both copies.
void set_fat(std::string& bytes, const Areas& areas, uint16_t cluster, uint16_t value) {
    // Both copies get the same value, so the damage is in the chain itself and not a disagreement
    // between the FATs. The second offset assumes that the copies lie back to back.
    for (size_t fat : {areas.fat, areas.fat + areas.fat_bytes}) {
        // Two entries share three bytes, so an entry starts at one and a half times its number:
        // cluster 4 at byte 6, cluster 5 at byte 7.
        size_t at = fat + cluster + cluster / 2;
        uint16_t pair = get16(bytes, at);
        // An odd cluster owns the upper 12 bits of the pair and an even one the lower 12. The mask
        // keeps the other four bits, which belong to the neighbouring entry.
        pair = cluster & 1 ? static_cast<uint16_t>((pair & 0x000F) | (value << 4))
                           : static_cast<uint16_t>((pair & 0xF000) | (value & 0xFFF));
        put16(bytes, at, pair);
    }
}

// The root entry of a name ("BIG     BIN"), as mcopy left it.
size_t root_entry(const std::string& bytes, const Areas& areas, const std::string& packed) {
    // Entries are 32 bytes and begin with the 11-character name, padded with spaces and without a
    // dot. A missing name records a failure but still returns an offset inside the image, so the
    // caller can go on.
    for (size_t at = areas.root; at < areas.data; at += 32)
        if (bytes.compare(at, 11, packed) == 0) return at;
    ADD_FAILURE() << packed << " not in the root";
    return areas.root;
}

uint16_t first_cluster(const std::string& bytes, size_t entry) {
    return get16(bytes, entry + 26);
}

// make builds one good disk, keeps its bytes in pristine and maps it as A:. A test then damages a
// copy of those bytes and puts it under the mapped drive with use, so rounds do not build on each
// other's damage.
class Fat12MutationTest : public ::testing::Test {
  protected:
    // A 1.44 MB disk, or a small one of 128 KB for many quick rounds.
    void make(bool small_disk) {
        image = drive.host("disk.img").string();
        if (small_disk) {
            // 128 KB is 256 sectors of 512 bytes, which must agree with the geometry given to
            // mformat: one head of 256 sectors, one-sector clusters, a two-sector root and a
            // one-sector FAT.
            write_file(image, std::string(128 * 1024, '\0'));
            mtools_do("mformat", image,
                      {"-T", "256", "-h", "1", "-s", "256", "-c", "1", "-r", "2", "-L", "1", "::"});
        } else {
            mformat(image, 1440);
        }
        // 9000 bytes take 18 clusters of 512. It is copied first, onto an empty disk, so its chain
        // runs through consecutive clusters; the named damage relies on that when it edits
        // big_first + 1 and the following ones.
        write_file(drive.host("big"), pattern_bytes(9000, 5));
        write_file(drive.host("small"), "small");
        mcopy(image, drive.host("big").string(), "/BIG.BIN");
        mcopy(image, drive.host("small").string(), "/SMALL.TXT");
        mtools_do("mmd", image, {"::/SUB"});
        mcopy(image, drive.host("small").string(), "/SUB/Inner long name.txt");
        pristine = read_file(image);
        // Worked out once from the good disk, so the offsets remain right for aiming damage even
        // when the boot sector of the copy is broken.
        areas = areas_of(pristine);
        ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image));
    }

    void use(const std::string& bytes) { write_file(image, bytes); }

    test_support::TempDrive drive;
    std::string image;
    std::string pristine;
    Areas areas{};
};

TEST_F(Fat12MutationTest, NamedDamage) {
    make(false);
    // A local copy, which the [=] lambdas below capture by value along with the offsets and
    // cluster numbers.
    const Areas a = areas;
    size_t big = root_entry(pristine, a, "BIG     BIN");
    size_t small = root_entry(pristine, a, "SMALL   TXT");
    size_t sub = root_entry(pristine, a, "SUB        ");
    uint16_t big_first = first_cluster(pristine, big);
    uint16_t sub_first = first_cluster(pristine, sub);

    // One row of the table: an edit to the image bytes and the code expected from each kind of
    // call afterwards.
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
        int ready;                       // drive_ready
        int list;                        // find first on the root
        int big;                         // reading BIG.BIN
        int write;                       // creating a file
        const char* readable = nullptr;  // a file that still reads whole
    };
    const int OK = pc::DOS_OK, NO_DISK = pc::DOS_DRIVE_NOT_READY, BAD = pc::DOS_GENERAL_FAILURE;
    // Boot sector damage stops everything, and damage to one chain still lets the root be listed,
    // but creating a file fails in each row, even where BIG.BIN reads well. In "a file past its
    // chain" the size 0x2328 becomes 0x007FFF28, 8388392 bytes, while the chain holds 9216.
    // Clusters 3000 and 4000 are off the disk because the last one is 2848.
    const Damage damages[] = {
        {"zeroed boot sector", [](std::string& b) { std::fill_n(b.begin(), SECTOR, '\0'); },
         NO_DISK, NO_DISK, NO_DISK, NO_DISK},
        {"no cluster size", [](std::string& b) { b[13] = 0; }, OK, BAD, BAD, BAD},
        {"cluster size not a power of two", [](std::string& b) { b[13] = 3; }, OK, BAD, BAD, BAD},
        {"no FAT", [](std::string& b) { b[16] = 0; }, OK, BAD, BAD, BAD},
        {"a FAT too small", [](std::string& b) { put16(b, 22, 1); }, OK, BAD, BAD, BAD},
        {"no root", [](std::string& b) { put16(b, 17, 0); }, OK, BAD, BAD, BAD},
        {"more sectors than the image", [](std::string& b) { put16(b, 19, 2881); }, OK, BAD, BAD,
         BAD},
        {"system area past the disk", [](std::string& b) { put16(b, 14, 4000); }, OK, BAD, BAD,
         BAD},
        {"another sector size", [](std::string& b) { put16(b, 11, 1024); }, NO_DISK, NO_DISK,
         NO_DISK, NO_DISK},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }, OK, BAD, BAD, BAD},
        {"cut in the boot sector", [](std::string& b) { b.resize(300); }, NO_DISK, NO_DISK, NO_DISK,
         NO_DISK},
        {"a chain that loops",
         [=](std::string& b) { set_fat(b, a, static_cast<uint16_t>(big_first + 1), big_first); },
         OK, OK, BAD, BAD},
        {"a chain into a free cluster", [=](std::string& b) { set_fat(b, a, big_first, 0); }, OK,
         OK, BAD, BAD},
        {"a bad cluster in a chain",
         [=](std::string& b) { set_fat(b, a, static_cast<uint16_t>(big_first + 2), 0xFF7); }, OK,
         OK, BAD, BAD},
        {"a chain off the disk",
         [=](std::string& b) { set_fat(b, a, static_cast<uint16_t>(big_first + 3), 4000); }, OK, OK,
         BAD, BAD},
        {"a file past its chain", [=](std::string& b) { put16(b, big + 28 + 1, 0x7FFF); }, OK, OK,
         BAD, BAD},
        {"a first cluster off the disk", [=](std::string& b) { put16(b, big + 26, 3000); }, OK, OK,
         BAD, BAD},
        {"two files share clusters",
         [=](std::string& b) { put16(b, small + 26, static_cast<uint16_t>(big_first + 5)); }, OK,
         OK, OK, BAD},
        {"a directory inside itself",
         [=](std::string& b) {
             // Past ".", "..", and the file's long name and entry.
             size_t inner = a.data + (sub_first - 2) * a.cluster_bytes + 5 * 32;
             // The free slot is number 5: two dot entries, two long-name entries for the 19
             // characters of the name at 13 apiece, and the short entry come before it.
             b.replace(inner, 11, "LOOP       ");
             b[inner + 11] = pc::ATTR_DIRECTORY;
             // LOOP starts at SUB's own cluster, so it lists the same entries as SUB and can be
             // entered again and again. The readable path goes down three levels and still has to
             // find the inner file.
             put16(b, inner + 26, sub_first);
             put16(b, inner + 28, 0);
         },
         OK, OK, OK, BAD, "A:\\SUB\\LOOP\\LOOP\\LOOP\\INNERL~1.TXT"},
        {"a directory at cluster 0", [=](std::string& b) { put16(b, sub + 26, 0); }, OK, OK, OK,
         BAD},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = pristine;
        damage.apply(bytes);
        use(bytes);
        EXPECT_EQ(pc::drive_ready(0), damage.ready);
        pc::DosFind find{};
        EXPECT_EQ(pc::dos_find_first("A:\\*.*", 0xFF, find), damage.list);
        DiskExercise exercise(image);
        EXPECT_EQ(exercise.read_code("A:\\BIG.BIN"), damage.big);
        // Stays at -1 when the create is refused, so the close below runs only for a handle that
        // was really opened.
        int handle = -1;
        EXPECT_EQ(exercise.change([&] { return pc::dos_create("A:\\NEW.TXT", 0, handle); }),
                  damage.write);
        if (handle >= 0) pc::dos_close(handle);
        if (damage.readable != nullptr) {
            EXPECT_EQ(dos_test::dos_read_all(damage.readable), "small");
        }
        exercise.run();
        EXPECT_EQ(exercise.fault(), "");
        if (damage.write != OK) {
            // Compared after the whole exercise, so its calls count too, not just the create.
            // EXPECT_TRUE on == avoids having gtest print two full images when they differ.
            EXPECT_TRUE(read_file(image) == bytes) << "the disk was changed";
        }
    }
}

TEST_F(Fat12MutationTest, RandomDamageNeverCrashesHangsOrSpreads) {
    make(true);
    // A fixed seed gives the same 400 disks on each run, so the round number in the trace is
    // enough to find a failing one again.
    Random random(0x5EED0F12);
    int writable = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = pristine;
        // One to six edits, which can land on top of one another in the same copy.
        int edits = 1 + static_cast<int>(random.below(6));
        for (int edit = 0; edit < edits; ++edit) {
            // Mostly the boot sector, the FATs, the root and the first clusters.
            size_t at = random.below(4) == 0 ? random.below(bytes.size())
                                             : random.below(areas.data + 8 * areas.cluster_bytes);
            switch (random.below(5)) {
                case 0:
                    bytes[at] = static_cast<char>(random.next());
                    break;
                case 1: {
                    static const char extremes[] = {'\x00', '\xFF', '\x7F', '\x80', '\x0F'};
                    char fill = extremes[random.below(5)];
                    // Fills two neighbouring bytes, enough to cover a 16-bit field, and stops at
                    // the end of the image.
                    for (size_t i = at; i < at + 2 && i < bytes.size(); ++i)
                        bytes[i] = fill;
                    break;
                }
                case 2:
                    // Clusters 2 to 41 cover the 21 that the files and SUB occupy, plus some free
                    // ones. The value can be anything 12 bits hold, so links may point to free,
                    // used or nonexistent clusters.
                    set_fat(bytes, areas, static_cast<uint16_t>(2 + random.below(40)),
                            static_cast<uint16_t>(random.below(0x1000)));
                    break;
                case 3:
                    // Cuts the image in one of eight such edits and otherwise does nothing. More
                    // frequent cuts would leave fewer rounds to test the subtler damage.
                    if (random.below(8) == 0) bytes.resize(random.below(bytes.size() + 1));
                    break;
                default:
                    bytes[at] ^= static_cast<char>(1 << random.below(8));
                    break;
            }
        }
        SCOPED_TRACE(round);
        use(bytes);
        DiskExercise exercise(image);
        (exercise.run() ? writable : refused) += 1;
        ASSERT_EQ(exercise.fault(), "");
    }
    // Both kinds of disk came up often: damage the driver works around, and damage it refuses.
    EXPECT_GT(writable, 40);
    // The two counts add up to 400. Without these floors, a driver that refused every disk could
    // pass the loop with little of its code exercised.
    EXPECT_GT(refused, 40);
}

}  // namespace
