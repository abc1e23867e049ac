// format and Diskcopy run as programs, on images and directories in a temporary directory:
// what they make is read back with minfo, mdir, fsck.fat and byte comparisons, and every
// refusal leaves every file byte for byte as it was.
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/dos_host.h"
#include "tests/platform/fat12_support.h"

namespace {

namespace fs = std::filesystem;
using namespace fat12_test;

// Every file of a tree with its bytes, every directory as "<dir>".
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Keys are relative to root, so the trees of two different roots can be compared. Modes and
    // times are not recorded, and a link to a file counts as that file's contents; a test that
    // cares about those checks them separately.
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::string name = fs::relative(it->path(), root).string();
        files[name] = it->is_directory() ? "<dir>" : read_file(it->path());
    }
    return files;
}

// The figures expected for one disk size. The same free space appears twice because format groups
// digits with commas and mdir with blanks.
struct SizeCase {
    const char* size;  // as /f: takes it
    int kilobytes;
    const char* sectors;  // minfo's figures
    const char* cluster;
    const char* root;
    const char* media;
    const char* total;  // format's lines
    const char* mdir_free;
};

// The free space is what remains after the boot sector, two FATs and the root directory, whose
// entries take 32 bytes each. For 1.44 that is 1 + 2 * 9 + 14 = 33 sectors, and (2880 - 33) * 512
// = 1,457,664 bytes. For 720 it is 1 + 2 * 3 + 7 = 14 sectors, and 1426 * 512 = 730,112.
const SizeCase SIZES[] = {
    {"720", 720, "1440", "2 sectors", "112", "0xf9", "730,112", "730 112"},
    {"1.44", 1440, "2880", "1 sectors", "224", "0xf0", "1,457,664", "1 457 664"},
    {"2.88", 2880, "5760", "2 sectors", "240", "0xf0", "2,931,712", "2 931 712"},
};

// Images and directories lie directly under the temporary root, while the programs start in its
// "work" folder. A relative file name given to a program therefore lands in "work", apart from
// what the helpers make through at().
class FloppyTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(drive.host("work")); }

    tools_test::RunResult run(const char* program, const std::vector<std::string>& args) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        return tools_test::run_program(argv, {"LC_ALL=C"}, drive.host("work").string());
    }
    tools_test::RunResult format(const std::vector<std::string>& args) {
        return run(FORMAT_PATH, args);
    }
    tools_test::RunResult diskcopy(const std::vector<std::string>& args) {
        return run(DISKCOPY_PATH, args);
    }

    std::string at(const std::string& relative) const { return drive.host(relative).string(); }

    // An image of the size with a few files on it.
    std::string filled_image(const std::string& name, int kilobytes) {
        // The two host files serve as sources for mcopy and are removed again, so the image is
        // what remains in the tree. BIG.BIN needs 14 clusters of 512 bytes or 7 of 1024, and lies
        // in a subdirectory, so reading it back exercises a FAT chain and a nested directory.
        std::string image = at(name);
        mformat(image, kilobytes);
        write_file(at("one.txt"), "one");
        write_file(at("big.bin"), pattern_bytes(7000, 9));
        mcopy(image, at("one.txt"), "/ONE.TXT");
        mtools_do("mmd", image, {"::/SUB"});
        mcopy(image, at("big.bin"), "/SUB/BIG.BIN");
        fs::remove(at("one.txt"));
        fs::remove(at("big.bin"));
        return image;
    }

    // The tree has what a careless copy loses: a nested folder, a mode other than the usual one, a
    // time in no relation to the copying, and a symbolic link.
    void fill_directory(const std::string& relative) {
        fs::create_directories(drive.host(relative + "/deep/er"));
        write_file(drive.host(relative + "/top.txt"), "top");
        fs::permissions(drive.host(relative + "/top.txt"), fs::perms(0640));
        // This is x + (now - x) / 2, the moment halfway between now and x, which lies 1600000000
        // seconds after the file clock's epoch. Being far from now, it shows whether a copy kept
        // the time or got a new one.
        fs::last_write_time(drive.host(relative + "/top.txt"),
                            fs::file_time_type(std::chrono::seconds(1600000000)) +
                                (fs::file_time_type::clock::now() -
                                 fs::file_time_type(std::chrono::seconds(1600000000))) /
                                    2);
        write_file(drive.host(relative + "/deep/er/low.bin"), pattern_bytes(3000, 8));
        // The link text is relative to the link's own folder, so the same text still finds top.txt
        // after the tree is copied elsewhere.
        fs::create_symlink("top.txt", drive.host(relative + "/link"));
    }

    test_support::TempDrive drive;
};

TEST_F(FloppyTest, FormatWritesOurLayoutsOnImages) {
    // Each size in each way of naming the drive, and each kind of format.
    const char* kinds[] = {"/q", "/u", ""};
    // The count runs on across the sizes. With three kinds in the inner loop, round % 3 follows
    // the kind: each size is formatted with /q and the first spelling, /u and the second, and no
    // switch and the third.
    int round = 0;
    for (const SizeCase& size : SIZES) {
        for (const char* kind : kinds) {
            SCOPED_TRACE(std::string(size.size) + " " + kind);
            // The name is new in each round, so format has to make the image and takes its size
            // from /f: alone.
            std::string image = at("disk" + std::to_string(round) + ".img");
            std::vector<std::string> args;
            switch (round++ % 3) {
                case 0:
                    // The option and its value are separate arguments here, the letter is lower
                    // case, and the switch is joined to the drive, as in b:/q.
                    args = {"--image", "B:=" + image, std::string("b:") + kind};
                    break;
                case 1:
                    args = {"--image=B:=" + image, "B:", kind};
                    break;
                default:
                    args = {"--clear-drives", "--image=B:=" + image,
                            "--current=B:", std::string("B:") + kind};
                    break;
            }
            args.push_back(std::string("/f:") + size.size);
            args.erase(std::remove(args.begin(), args.end(), std::string()), args.end());
            tools_test::RunResult formatted = format(args);
            ASSERT_EQ(formatted.status, 0) << formatted.out << formatted.err;
            EXPECT_NE(formatted.out.find(std::string(size.total) + " bytes total disk space\n"),
                      std::string::npos)
                << formatted.out;
            EXPECT_NE(formatted.out.find(std::string(size.total) + " bytes available on disk\n"),
                      std::string::npos)
                << formatted.out;
            // A kilobyte is 1024 bytes here: 1440 gives 1,474,560 bytes, which is 2880 sectors of
            // 512.
            EXPECT_EQ(fs::file_size(image), size.kilobytes * 1024u);
            EXPECT_EQ(minfo_value(image, "small size"), std::string(size.sectors) + " sectors");
            EXPECT_EQ(minfo_value(image, "cluster size"), size.cluster);
            EXPECT_EQ(minfo_value(image, "max available root directory slots"), size.root);
            EXPECT_EQ(minfo_value(image, "media descriptor byte"), size.media);
            EXPECT_NE(mdir(image, "/", false).find(std::string(size.mdir_free) + " bytes free"),
                      std::string::npos);
            EXPECT_TRUE(fsck_clean(image));
        }
    }
}

TEST_F(FloppyTest, TheDriveMapBesideTheProgramNamesTheDisks) {
    // The programs look for drives.map in their own folder, so they are copied into one that the
    // test can write to.
    fs::create_directories(drive.host("bin"));
    fs::copy_file(FORMAT_PATH, drive.host("bin/format"));
    fs::copy_file(DISKCOPY_PATH, drive.host("bin/Diskcopy"));
    // From "bin", and equally from the working folder "work", ../a.img is the a.img under the
    // temporary root.
    write_file(drive.host("bin/drives.map"), "A: image ../a.img\nB: image ../b.img\n");
    // No option names a disk, so the drive can come from the map file alone. Neither image exists
    // yet: format makes the first and Diskcopy the second.
    tools_test::RunResult formatted = run(at("bin/format").c_str(), {"a:/Q", "/F:720"});
    ASSERT_EQ(formatted.status, 0) << formatted.out;
    EXPECT_EQ(minfo_value(at("a.img"), "small size"), "1440 sectors");
    tools_test::RunResult copied = run(at("bin/Diskcopy").c_str(), {"a:", "b:"});
    ASSERT_EQ(copied.status, 0) << copied.out;
    EXPECT_TRUE(read_file(drive.host("b.img")) == read_file(drive.host("a.img")));
    // The complaint must name the second line, which shows that the reader counts lines and does
    // not stop at the first one.
    write_file(drive.host("bin/drives.map"), "A: image\nC: floppy x\n");
    tools_test::RunResult refused = run(at("bin/format").c_str(), {"A:"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("line 2: not a drive mapping"), std::string::npos) << refused.out;
}

TEST_F(FloppyTest, QuickKeepsTheDataAreaAndNewDiskClearsIt) {
    std::string image = filled_image("a.img", 1440);
    std::string before = read_file(image);
    // On a 1.44 MB disk the data area starts after 1 boot sector, 18 FAT sectors and 14 root
    // directory sectors, at byte 16,896. Everything before that offset is rewritten by either kind
    // of format, so the comparisons start there.
    size_t system_area = 33 * 512;
    ASSERT_EQ(format({"--image", "A:=" + image, "A:/Q"}).status, 0);
    std::string quick = read_file(image);
    // With /Q the old file contents stay in their sectors although no directory entry leads to
    // them; the empty listing below shows that the entries are gone.
    EXPECT_EQ(quick.substr(system_area), before.substr(system_area));
    EXPECT_EQ(mdir(image, "/", true), "");
    ASSERT_EQ(format({"--image", "A:=" + image, "A:", "/U"}).status, 0);
    // With /U the remaining 1,474,560 - 16,896 = 1,457,664 bytes must be zero. The old contents
    // were still there after the quick format, so this run must have cleared them.
    EXPECT_EQ(read_file(image).substr(system_area), std::string(before.size() - system_area, '\0'));
    EXPECT_TRUE(fsck_clean(image));
}

// Three sources of the size when /f: is not given: the format already on the disk, the length of
// an image without one, and 1.44 MB when there is no image.
TEST_F(FloppyTest, FormatTakesTheDisksSizeAndMakesAMissingImage) {
    std::string small = filled_image("small.img", 720);
    ASSERT_EQ(format({"--image=A:=" + small, "A:/q"}).status, 0);
    EXPECT_EQ(minfo_value(small, "small size"), "1440 sectors");  // 720 KB stays 720 KB
    std::string blank = at("blank.img");
    // 2949120 is 5760 * 512. Zero bytes hold no boot sector, so the length is all that format can
    // go by.
    write_file(blank, std::string(2949120, '\0'));  // an unformatted 2.88 MB disk
    ASSERT_EQ(format({"--image=A:=" + blank, "A:"}).status, 0);
    EXPECT_EQ(minfo_value(blank, "small size"), "5760 sectors");
    std::string made = at("work/new.img");
    // The bare name is resolved against the working folder, so the image appears as work/new.img.
    tools_test::RunResult formatted = format({"--image", "A:=new.img", "A:"});
    ASSERT_EQ(formatted.status, 0) << formatted.out;
    EXPECT_EQ(minfo_value(made, "small size"), "2880 sectors");
    EXPECT_TRUE(fsck_clean(made));
    // Nothing but the image is left in its directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(drive.host("work")), fs::directory_iterator()),
              1);
}

TEST_F(FloppyTest, FormatEmptiesADirectoryDeclaredAFloppy) {
    // The nested folders and the link make sure that emptying goes below the top level and also
    // takes entries that are not plain files.
    fill_directory("floppy");
    tools_test::RunResult formatted = format({"--floppy", "B:=" + at("floppy"), "B:", "/f:720"});
    ASSERT_EQ(formatted.status, 0) << formatted.out;
    EXPECT_TRUE(fs::is_directory(drive.host("floppy")));
    EXPECT_TRUE(fs::is_empty(drive.host("floppy")));
    EXPECT_NE(formatted.out.find("bytes available on disk"), std::string::npos);
    // rfind with start position 0 can match at the very beginning only, so this checks that the
    // output starts with the line.
    EXPECT_EQ(formatted.out.rfind("Formatting B: by emptying " + at("floppy") + "\n", 0), 0u)
        << formatted.out;
    // A missing one is made.
    ASSERT_EQ(format({"--floppy", "B:=" + at("fresh"), "B:"}).status, 0);
    EXPECT_TRUE(fs::is_directory(drive.host("fresh")));
}

TEST_F(FloppyTest, DiskcopyCopiesImagesOfEachSize) {
    for (const SizeCase& size : SIZES) {
        SCOPED_TRACE(size.size);
        std::string source = filled_image(std::string("src") + size.size + ".img", size.kilobytes);
        // Three states of the target: a formatted disk of the same size, an existing file of no
        // bytes, and no file at all. Each has to end up as the same bytes as the source.
        std::string formatted = at(std::string("dst") + size.size + ".img");
        mformat(formatted, size.kilobytes);
        std::string empty = at(std::string("empty") + size.size + ".img");
        write_file(empty, "");
        std::string missing = at(std::string("missing") + size.size + ".img");
        for (const std::string& target : {formatted, empty, missing}) {
            tools_test::RunResult copied =
                diskcopy({"--image=A:=" + source, "--image", "B:=" + target, "A:", "B:", "/V"});
            ASSERT_EQ(copied.status, 0) << copied.out;
            EXPECT_NE(copied.out.find("The copy is verified"), std::string::npos);
            EXPECT_TRUE(read_file(target) == read_file(source)) << target;
        }
        // Equal bytes are already checked; this also reads a file in a subdirectory through the
        // copy's own FAT and directories.
        EXPECT_EQ(mtype(missing, "/SUB/BIG.BIN"), pattern_bytes(7000, 9));
    }
}

TEST_F(FloppyTest, DiskcopySavesAnImageInTheCurrentDirectoryOfCOrD) {
    std::string source = filled_image("b.img", 720);
    fs::create_directories(drive.host("c/keep"));
    // The session's map: B: the image, C: a directory whose current directory is KEEP.
    pc::drive_map_clear();
    // Drive 1 is B:, counted from A: as 0.
    ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::IMAGE, source));
    ASSERT_TRUE(drive.map('C', "c"));
    ASSERT_EQ(pc::dos_set_current_directory("C:\\KEEP"), pc::DOS_OK);
    // The map and the current directory exist in this process only and reach Diskcopy as
    // arguments. They must be taken after both are set, or the copy would not know about C:\KEEP.
    std::vector<std::string> args = pc::drive_map_arguments();
    args.insert(args.end(), {"B:", "C:", "/v"});
    tools_test::RunResult saved = diskcopy(args);
    ASSERT_EQ(saved.status, 0) << saved.out;
    // The file is named after the source drive, so a copy of B: becomes DISKB.IMG.
    EXPECT_NE(saved.out.find("C:\\KEEP\\DISKB.IMG"), std::string::npos) << saved.out;
    EXPECT_TRUE(read_file(drive.host("c/keep/DISKB.IMG")) == read_file(source));
    // Saved again over the image made before.
    ASSERT_EQ(diskcopy(args).status, 0);
}

TEST_F(FloppyTest, DiskcopyPutsADirectoryTreeInPlaceOfTheOldOne) {
    fill_directory("a");
    // The target starts with a file and a folder that the source lacks. Both must go, or the two
    // snapshots would differ.
    fs::create_directories(drive.host("b/old"));
    write_file(drive.host("b/old.txt"), "old");
    tools_test::RunResult copied =
        diskcopy({"--floppy=A:=" + at("a"), "--floppy=B:=" + at("b"), "A:", "B:", "/V"});
    ASSERT_EQ(copied.status, 0) << copied.out;
    // A snapshot follows links and leaves out modes and times, hence the separate checks of the
    // link text, the 0640 mode and the time.
    EXPECT_EQ(snapshot(drive.host("b")), snapshot(drive.host("a")));
    EXPECT_EQ(fs::read_symlink(drive.host("b/link")), "top.txt");
    EXPECT_EQ(fs::status(drive.host("b/top.txt")).permissions(), fs::perms(0640));
    EXPECT_EQ(fs::last_write_time(drive.host("b/top.txt")),
              fs::last_write_time(drive.host("a/top.txt")));
}

TEST_F(FloppyTest, RefusedCasesLeaveEveryFileAsItWas) {
    std::string a720 = filled_image("a720.img", 720);
    std::string b144 = filled_image("b144.img", 1440);
    fill_directory("plain");
    fill_directory("floppy");
    fs::create_directories(drive.host("c"));
    // A: is saved to a directory as DISKA.IMG, so this file sits exactly where the copy would go.
    // Its contents are not an image, and Diskcopy must not replace it.
    write_file(drive.host("c/DISKA.IMG"), "a letter, not a disk");
    write_file(drive.host("notadisk.img"), "some text");
    // A path below a plain file, as in afile/a.img, cannot be created whatever the user's rights
    // are, so the write fails even for root.
    write_file(drive.host("afile"), "a file");
    fs::create_directories(drive.host("adir.img"));
    const std::string image_a = "--image=A:=" + a720;
    // The last member is a piece of the message expected on standard output; it tells one refusal
    // from another, which a nonzero status alone would not.
    struct Refused {
        const char* program;
        std::vector<std::string> args;
        const char* says;
    };
    const Refused cases[] = {
        {FORMAT_PATH, {"--drive=A:=" + at("plain"), "A:/q"}, "A: is not declared a floppy"},
        {FORMAT_PATH, {"--drive=C:=" + at("plain"), "C:"}, "Only A: and B: can be formatted"},
        {FORMAT_PATH, {"--clear-drives", "B:"}, "Invalid drive specification - B:"},
        {FORMAT_PATH, {image_a, "A:", "/f:1.2"}, "Invalid size - 1.2"},
        {FORMAT_PATH, {image_a, "A:/q/u"}, "one of /q and /u"},
        {FORMAT_PATH, {image_a, "A:", "/x"}, "Invalid switch - /x"},
        {FORMAT_PATH, {image_a}, "Required parameter missing"},
        {FORMAT_PATH, {"--image=A:=" + at("adir.img"), "A:"}, "which is not a file"},
        {FORMAT_PATH, {"--image=A:=" + at("afile/a.img"), "A:"}, "Cannot write"},
        {FORMAT_PATH, {"--image=C:=" + a720, "C:"}, "is for A: and B: only"},
        {DISKCOPY_PATH, {image_a, "A:", "A:"}, "cannot be both source and target"},
        {DISKCOPY_PATH, {image_a, "--image=B:=" + b144, "A:", "B:"}, "720 KB"},
        {DISKCOPY_PATH, {image_a, "--floppy=B:=" + at("floppy"), "A:", "B:"}, "a floppy directory"},
        {DISKCOPY_PATH,
         {image_a, "--drive=B:=" + at("plain"), "A:", "B:"},
         "B: is not declared a floppy"},
        {DISKCOPY_PATH,
         {"--drive=A:=" + at("plain"), "--floppy=B:=" + at("floppy"), "A:", "B:"},
         "A: is not declared a floppy"},
        {DISKCOPY_PATH, {image_a, "--drive=C:=" + at("c"), "A:", "C:"}, "is no disk image"},
        {DISKCOPY_PATH,
         {"--floppy=A:=" + at("floppy"), "--drive=C:=" + at("c"), "A:", "C:"},
         "Only a disk image"},
        {DISKCOPY_PATH,
         {image_a, "--image=B:=" + at("notadisk.img"), "A:", "B:"},
         "no floppy disk"},
        {DISKCOPY_PATH,
         {"--image=A:=" + at("notadisk.img"), "--image=B:=" + b144, "A:", "B:"},
         "There is no disk in A:"},
        {DISKCOPY_PATH, {"--image=A:=" + a720, "--image=B:=" + a720, "A:", "B:"}, "same image"},
        {DISKCOPY_PATH,
         {"--floppy=A:=" + at("floppy"), "--floppy=B:=" + at("floppy/deep"), "A:", "B:"},
         "share their directories"},
        {DISKCOPY_PATH,
         {"--drive=C:=" + at("c"), "--drive=D:=" + at("c"), "C:", "D:"},
         "The source must be A: or B:"},
        {DISKCOPY_PATH, {image_a, "A:"}, "Required parameter missing"},
    };
    // One snapshot serves every case, since a refusal changes nothing. After a case that does
    // change a file, the later ones fail as well, so the first failure is the one to look at.
    std::map<std::string, std::string> before = snapshot(drive.root());
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.args.back());
        tools_test::RunResult refused = run(c.program, c.args);
        EXPECT_NE(refused.status, 0);
        EXPECT_NE(refused.out.find(c.says), std::string::npos) << refused.out;
        // The comparison is made inside EXPECT_TRUE because a failing EXPECT_EQ would print the
        // contents of whole disk images.
        EXPECT_TRUE(snapshot(drive.root()) == before) << "a file changed";
    }
}

// A run whose writes stop at a size limit, as on a full disk: the old image must stay whole.
tools_test::RunResult run_with_file_limit(const std::vector<std::string>& argv, rlim_t limit) {
    // Limits and ignored signals are inherited by a child process, so both are set here before the
    // program starts and put back before the caller checks anything.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limited = saved;
    // The hard limit stays as it is; without that, an ordinary user could not raise the soft limit
    // again afterwards.
    limited.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &limited);
    // An ignored signal stays ignored in the child, so its write fails instead of ending it.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    tools_test::RunResult result = tools_test::run_program(argv, {"LC_ALL=C"});
    sigaction(SIGXFSZ, &old, nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

TEST_F(FloppyTest, AnImageThatCannotBeWrittenAnewStaysAsItWas) {
    std::string source = filled_image("a.img", 1440);
    std::string target = filled_image("b.img", 1440);
    // Without ONE.TXT the source differs from the target, so a copy that went through, even in
    // part, would show in the snapshot.
    mtools_do("mdel", source, {"::/ONE.TXT"});
    std::map<std::string, std::string> before = snapshot(drive.root());
    // The limit of 65536 bytes is 128 sectors, well past the 33 of the system area but far short
    // of 2880. Writing starts normally and fails on the way, when an image overwritten in place
    // would already be damaged.
    tools_test::RunResult formatted =
        run_with_file_limit({FORMAT_PATH, "--image=B:=" + target, "B:/u"}, 65536);
    EXPECT_EQ(formatted.status, 1) << formatted.out;
    EXPECT_NE(formatted.out.find("nothing changed"), std::string::npos) << formatted.out;
    tools_test::RunResult copied = run_with_file_limit(
        {DISKCOPY_PATH, "--image=A:=" + source, "--image=B:=" + target, "A:", "B:"}, 65536);
    EXPECT_EQ(copied.status, 1) << copied.out;
    // A half-written helper file would appear as an additional name in the snapshot, so leftovers
    // are caught too.
    EXPECT_TRUE(snapshot(drive.root()) == before) << "an image changed or a part was left";
    EXPECT_EQ(mtype(target, "/ONE.TXT"), "one");
}

TEST_F(FloppyTest, AnImageInADirectoryThatTakesNoNewFileStaysAsItWas) {
    fs::create_directories(drive.host("locked"));
    std::string image = filled_image("locked/a.img", 720);
    std::string source = filled_image("b.img", 720);
    // The immutable flag stops even root from adding files to the directory, which mode bits would
    // not do.
    if (!set_immutable(drive.host("locked"), true))
        GTEST_SKIP() << "no immutable directories here (needs root on a file system that has them)";
    std::map<std::string, std::string> before = snapshot(drive.root());
    // Both programs run and the second snapshot is taken while the flag is set. Nothing is
    // asserted until the flag is off again, because an early return would leave a directory that
    // cannot be removed.
    tools_test::RunResult formatted = format({"--image=A:=" + image, "A:/q"});
    tools_test::RunResult copied =
        diskcopy({"--image=B:=" + source, "--image=A:=" + image, "B:", "A:"});
    std::map<std::string, std::string> after = snapshot(drive.root());
    ASSERT_TRUE(set_immutable(drive.host("locked"), false));
    EXPECT_EQ(formatted.status, 1) << formatted.out;
    EXPECT_NE(formatted.out.find("Cannot write"), std::string::npos) << formatted.out;
    EXPECT_EQ(copied.status, 1) << copied.out;
    EXPECT_TRUE(after == before);
}

}  // namespace
