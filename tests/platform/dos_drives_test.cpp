// The drive map and its file, the two ways a letter fails, current drive and directories with
// the host's working directory, deep directories, and paths that try to leave their drive.
#include <fstream>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Runs the DOS drive and path functions against real host directories and checks both the DOS code
// returned and what the host then holds. The tests build entries on the host, map letters onto
// them, call the pc functions and compare. Two numberings meet here: the drive functions and
// dos_select_disk count A: as 0, while dos_get_current_directory and dos_free_space count A: as 1,
// and 0 asks dos_get_current_directory for the current drive. The drive map, the current drive and
// the host's working directory are shared by all calls, so the order of chdir, clear and map
// decides the result.
class DriveTest : public DosHostTest {};

TEST_F(DriveTest, DefaultMapHasOnlyTheHostRootAsC) {
    pc::drive_map_default();
    for (int drive = 0; drive < 26; ++drive)
        EXPECT_EQ(pc::drive_mapped(drive), drive == 2) << char('A' + drive);
    // With C: rooted at "/", any absolute host path can be written after "C:" and names the same
    // file.
    EXPECT_EQ(pc::drive_host_root(2), "/");
    // An unmapped letter has an empty root, not an error code.
    EXPECT_EQ(pc::drive_host_root(3), "");
    std::string host_path;
    // x.txt is never created: translating a path does not need its last part to exist.
    ASSERT_EQ(pc::dos_host_path(("C:" + host("x.txt")).c_str(), host_path), pc::DOS_OK);
    EXPECT_EQ(host_path, host("x.txt"));
}

TEST_F(DriveTest, MapFileLinesAndTheirFailures) {
    make_dir("floppy");
    make_dir("with space");
    make_dir("conf");
    // The lines cover a comment, a blank line, stray blanks around the fields, a lower-case
    // letter, "-" to unmap, "=" after the colon, and three malformed lines at the end.
    std::ofstream(host("conf/drives.map")) << "# test map\n"
                                           << "\n"
                                           << "A: " << host("floppy") << "\n"
                                           << "  e:   ../with space  \n"
                                           << "C: -\n"
                                           << "H:=" << host("floppy") << "\n"
                                           << "not a line\n"
                                           << "Q:\n"
                                           << "5: /tmp\n";
    // C: has to be mapped before the load, or the "C: -" line would have nothing to remove and the
    // check on drive 2 would prove nothing.
    pc::drive_map_default();
    EXPECT_EQ(pc::drive_map_load_file(host("conf/drives.map")), 7);
    EXPECT_EQ(pc::drive_host_root(0), host("floppy"));
    // A relative directory is resolved from the map file's own directory, so "../with space" seen
    // from conf gives "with space" beside it. The trailing blanks are dropped and the inner one is
    // kept.
    EXPECT_EQ(pc::drive_host_root(4), host("with space"));
    EXPECT_EQ(pc::drive_host_root(7), host("floppy"));
    EXPECT_FALSE(pc::drive_mapped(2));
    EXPECT_FALSE(pc::drive_mapped(16));
    // A map file that does not exist counts as no error, with the same 0 as a file without bad
    // lines. Something that exists but cannot be read as a file gives -1.
    EXPECT_EQ(pc::drive_map_load_file(host("conf/absent.map")), 0);
    EXPECT_EQ(pc::drive_map_load_file(host("conf")), -1);
}

// A NUL byte would end the directory's name early for the host: the line is refused where it
// stands, the lines around it still count.
TEST_F(DriveTest, AMapLineHoldingANulByteIsRefused) {
    make_dir("disk");
    // The length 5 is needed: without it the string constructor would stop at the NUL, and the
    // file would hold no bad line.
    std::ofstream(host("drives.map"), std::ios::binary)
        << "D: " << host("disk") << "\n"
        << "F: " << host("disk") << std::string("\0junk", 5) << "\n"
        << "G: " << host("disk") << "\n";
    // Starting from an empty map makes the check on F: depend on this file alone.
    pc::drive_map_clear();
    EXPECT_EQ(pc::drive_map_load_file(host("drives.map")), 2);
    EXPECT_FALSE(pc::drive_mapped(5));
    EXPECT_EQ(pc::drive_host_root(3), host("disk"));
    EXPECT_EQ(pc::drive_host_root(6), host("disk"));
}

TEST_F(DriveTest, HomeDirectoryInTheMapFile) {
    make_dir("home");
    make_dir("home/disk");
    const char* saved = std::getenv("HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved_home = saved != nullptr ? saved : "";
    setenv("HOME", host("home").c_str(), 1);
    std::ofstream(host("drives.map")) << "B: ~/disk\n";
    // From here to the restore only EXPECT checks are used. An ASSERT would leave the test early,
    // with HOME still pointing into the temporary tree.
    EXPECT_EQ(pc::drive_map_load_file(host("drives.map")), 0);
    EXPECT_EQ(pc::drive_host_root(1), host("home/disk"));
    // A HOME that was not set is removed again instead of being set to an empty string, which
    // programs can tell apart.
    if (saved != nullptr)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(DriveTest, UnmappedAndNotReadyLettersFailDifferently) {
    map('D', "d");
    // Mapping takes a directory that does not exist. Its absence shows only when the drive is
    // used.
    ASSERT_TRUE(pc::drive_map_set(5, host("missing")));  // F: mapped, directory absent
    EXPECT_EQ(pc::drive_ready(3), pc::DOS_OK);
    EXPECT_EQ(pc::drive_ready(4), pc::DOS_INVALID_DRIVE);
    EXPECT_EQ(pc::drive_ready(5), pc::DOS_DRIVE_NOT_READY);
    struct LetterCase {
        const char* letter;
        int expected;
    };
    // Every call must report the state of the letter itself, ahead of any error about the file or
    // directory named after it.
    for (const LetterCase& c :
         {LetterCase{"E:", pc::DOS_INVALID_DRIVE}, LetterCase{"F:", pc::DOS_DRIVE_NOT_READY}}) {
        SCOPED_TRACE(c.letter);
        std::string prefix = c.letter;
        int handle;
        pc::DosFind find{};
        uint8_t attributes;
        std::string host_path;
        EXPECT_EQ(pc::dos_open((prefix + "\\A.TXT").c_str(), pc::OPEN_READ, handle), c.expected);
        EXPECT_EQ(pc::dos_create((prefix + "\\A.TXT").c_str(), 0, handle), c.expected);
        EXPECT_EQ(pc::dos_find_first((prefix + "\\*.*").c_str(), 0xFF, find), c.expected);
        EXPECT_EQ(pc::dos_set_current_directory((prefix + "\\").c_str()), c.expected);
        EXPECT_EQ(pc::dos_make_directory((prefix + "\\NEW").c_str()), c.expected);
        EXPECT_EQ(pc::dos_get_attributes((prefix + "\\A.TXT").c_str(), attributes), c.expected);
        EXPECT_EQ(pc::dos_host_path((prefix + "X").c_str(), host_path), c.expected);
        uint16_t a, b, s, t;
        // The letter becomes a number counted from 1: 'E' - 'A' + 1 is 5.
        EXPECT_EQ(pc::dos_free_space(c.letter[0] - 'A' + 1, a, b, s, t), c.expected);
    }
    // Neither the create nor the make-directory call may bring the drive's missing host directory
    // into being.
    EXPECT_FALSE(host_exists("missing"));
    char cwd[pc::DOS_PATH_MAX + 1];
    EXPECT_EQ(pc::dos_get_current_directory(5, cwd), pc::DOS_INVALID_DRIVE);
    // Here 6 is F:. Asking for the current directory needs only a mapped letter, so a drive that
    // is not ready answers with its root, the empty string.
    EXPECT_EQ(pc::dos_get_current_directory(6, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), "");
}

TEST_F(DriveTest, SelectDiskTakesMappedLettersOnly) {
    map('D', "d");
    ASSERT_TRUE(pc::drive_map_set(7, host("missing")));  // H:
    EXPECT_EQ(pc::dos_current_disk(), 3);
    // The result is the number of the highest mapped letter, counted from 1: H: gives 8, although
    // only two drives are mapped. It is the same whether or not the selection worked, so a caller
    // must ask dos_current_disk to find out.
    EXPECT_EQ(pc::dos_select_disk(4), 8);  // E: is not there: nothing changes
    EXPECT_EQ(pc::dos_current_disk(), 3);
    EXPECT_EQ(pc::dos_select_disk(7), 8);  // H: becomes current although not ready
    EXPECT_EQ(pc::dos_current_disk(), 7);
    EXPECT_EQ(pc::dos_select_disk(-1), 8);
    EXPECT_EQ(pc::dos_select_disk(26), 8);
    EXPECT_EQ(pc::dos_current_disk(), 7);
}

TEST_F(DriveTest, FloppyTypeOnlyForMappedAOrB) {
    map('B', "b");
    map('C', "c");
    map('D', "d");
    // C: and D: are mapped as well, so a mapping alone is not enough: the letter must also be A or
    // B.
    for (int drive = 0; drive < 26; ++drive)
        EXPECT_EQ(pc::bios_floppy_type(drive), drive == 1 ? 4 : 0) << char('A' + drive);
    // The directory does not exist, yet the type is reported: it follows the map, not readiness.
    ASSERT_TRUE(pc::drive_map_set(0, host("no floppy here")));
    EXPECT_EQ(pc::bios_floppy_type(0), 4);
    EXPECT_EQ(pc::bios_floppy_type(-1), 0);
}

TEST_F(DriveTest, EachDriveKeepsItsDirectoryAndTheHostFollows) {
    make_dir("d");
    make_dir("d/work");
    make_dir("d/work/src");
    make_dir("e");
    make_dir("e/docs");
    make_file("e/docs/note.txt", "note");
    map('D', "d");
    map('E', "e");
    // E: is the highest mapped letter, 4 + 1 = 5.
    ASSERT_EQ(pc::dos_select_disk(3), 5);
    ASSERT_EQ(pc::dos_set_current_directory("\\WORK\\SRC"), pc::DOS_OK);
    EXPECT_EQ(host_cwd(), host("d/work/src"));
    // A letter in the path changes the directory kept for that drive and does not select the
    // drive.
    ASSERT_EQ(pc::dos_set_current_directory("E:DOCS"), pc::DOS_OK);
    EXPECT_EQ(host_cwd(), host("d/work/src"));  // E: is not the current drive
    // A path with a letter but no leading backslash starts in that drive's own directory, so this
    // reads e/docs/note.txt while D: is current.
    EXPECT_EQ(dos_read_all("E:NOTE.TXT"), "note");
    char cwd[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(0, cwd), pc::DOS_OK);
    // The text has neither a drive letter nor a leading backslash, so a root directory reads as an
    // empty string.
    EXPECT_EQ(std::string(cwd), "WORK\\SRC");
    ASSERT_EQ(pc::dos_get_current_directory(5, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), "DOCS");
    ASSERT_EQ(pc::dos_select_disk(4), 5);
    // Selecting E: takes the host straight to the directory set for it earlier, not to the root of
    // the drive.
    EXPECT_EQ(host_cwd(), host("e/docs"));
    ASSERT_EQ(pc::dos_set_current_directory(".."), pc::DOS_OK);
    EXPECT_EQ(host_cwd(), host("e"));
    ASSERT_EQ(pc::dos_get_current_directory(4, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), "WORK\\SRC");
    // The empty path, a file and a missing directory change nothing.
    EXPECT_EQ(pc::dos_set_current_directory(""), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_set_current_directory("DOCS\\NOTE.TXT"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_set_current_directory("NOWHERE"), pc::DOS_PATH_NOT_FOUND);
    // A bare letter is accepted and does nothing: D: keeps WORK\SRC and E: stays current, as the
    // checks below show.
    EXPECT_EQ(pc::dos_set_current_directory("D:"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_get_current_directory(4, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), "WORK\\SRC");
    EXPECT_EQ(host_cwd(), host("e"));
}

TEST_F(DriveTest, StartsWhereTheHostWorkingDirectoryIs) {
    make_dir("d");
    make_dir("d/Project Files");
    make_dir("d/Project Files/src");
    // The working directory must be set before the letters are mapped, because the mapping takes
    // the starting drive and directory from it.
    ASSERT_EQ(chdir(host("d/Project Files/src").c_str()), 0);
    map('C', "elsewhere");
    map('D', "d");
    EXPECT_EQ(pc::dos_current_disk(), 3);
    char cwd[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(0, cwd), pc::DOS_OK);
    // The long host name appears as its alias: the blank is dropped, the first six letters kept
    // and ~1 added, so "Project Files" becomes PROJEC~1.
    EXPECT_EQ(std::string(cwd), "PROJEC~1\\SRC");
    // Elsewhere C: comes first.
    pc::drive_map_clear();
    // "/" lies under neither mapped directory, so the working directory no longer favours a drive.
    // C: then wins although D: is mapped first.
    ASSERT_EQ(chdir("/"), 0);
    map('D', "d");
    map('C', "elsewhere");
    EXPECT_EQ(pc::dos_current_disk(), 2);
    EXPECT_EQ(host_cwd(), host("elsewhere"));
}

// The current directory is checked again on every use: a link turned outward or a directory
// removed behind the shell's back cuts it back to what is still inside the drive.
TEST_F(DriveTest, CurrentDirectoryThatChangedUnderneath) {
    make_dir("outside");
    make_file("outside/secret.txt", "secret");
    make_dir("d");
    make_dir("d/sub");
    make_dir("d/sub/gone");
    make_file("d/sub/own.txt", "own");
    // The link starts out pointing inside the drive, so entering HOP is allowed. Only later is it
    // turned outward.
    ASSERT_EQ(symlink("sub", host("d/hop").c_str()), 0);
    map('D', "d");
    ASSERT_EQ(pc::dos_set_current_directory("D:\\HOP"), pc::DOS_OK);
    EXPECT_EQ(dos_read_all("OWN.TXT"), "own");
    ASSERT_EQ(unlink(host("d/hop").c_str()), 0);
    ASSERT_EQ(symlink(host("outside").c_str(), host("d/hop").c_str()), 0);
    EXPECT_NE(dos_read_all("SECRET.TXT"), "secret");
    char cwd[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(0, cwd), pc::DOS_OK);
    // HOP is no longer inside the drive, so the current directory falls back to its parent, the
    // root.
    EXPECT_EQ(std::string(cwd), "");
    EXPECT_EQ(host_cwd(), host("d"));

    ASSERT_EQ(pc::dos_set_current_directory("D:\\SUB\\GONE"), pc::DOS_OK);
    // The directory is removed through the host, so the DOS side gets no word of it until its next
    // call.
    ASSERT_EQ(rmdir(host("d/sub/gone").c_str()), 0);
    ASSERT_EQ(pc::dos_get_current_directory(0, cwd), pc::DOS_OK);
    // Only the part that is gone is cut off: SUB\GONE becomes SUB, not the root.
    EXPECT_EQ(std::string(cwd), "SUB");
    EXPECT_EQ(dos_read_all("OWN.TXT"), "own");
    EXPECT_EQ(host_cwd(), host("d/sub"));
}

TEST_F(DriveTest, DirectoryPastSixtyFourCharactersCannotBeEntered) {
    // Seven levels of eight characters: 7 * 8 + 6 separators = 62 characters; one more is 71.
    std::string relative = "d";
    make_dir(relative);
    std::string dos;
    for (int level = 0; level < 8; ++level) {
        std::string name = "level" + std::to_string(level) + "xx";
        relative += "/" + name;
        make_dir(relative);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(c));
        // The host path grows through all eight levels, while the DOS path stops after level 6 at
        // the longest directory that may be entered.
        if (level < 7) dos += (dos.empty() ? "" : "\\") + upper;
    }
    map('D', "d");
    ASSERT_EQ(pc::dos_set_current_directory(("D:\\" + dos).c_str()), pc::DOS_OK);
    EXPECT_EQ(pc::dos_set_current_directory("D:LEVEL7XX"), pc::DOS_PATH_NOT_FOUND);
    char cwd[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(4, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), dos);
    // Files below can still be made and reached by a full path, and a letter mapped deeper
    // enters the directory.
    ASSERT_EQ(pc::dos_make_directory("D:LEVEL7XX\\DEEPER"), pc::DOS_OK);
    EXPECT_TRUE(host_exists(relative + "/DEEPER"));
    // E: is mapped on the seventh level. The length counts from the drive's root, so
    // LEVEL7XX\DEEPER is only 8 + 1 + 6 = 15 characters there.
    map('E', relative.substr(0, relative.rfind('/')));
    EXPECT_EQ(pc::dos_set_current_directory("E:\\LEVEL7XX\\DEEPER"), pc::DOS_OK);
    // Started from inside it, the shell starts in the deepest directory that fits.
    ASSERT_EQ(chdir(host(relative + "/DEEPER").c_str()), 0);
    // Mapping afresh after the chdir makes D: take its starting directory from the host again.
    pc::drive_map_clear();
    map('D', "d");
    ASSERT_EQ(pc::dos_get_current_directory(0, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), dos);
    // The host is moved up as well, from DEEPER to the seventh level, so that both sides name the
    // same directory.
    EXPECT_EQ(host_cwd(), host(relative.substr(0, relative.rfind('/'))));
}

TEST_F(DriveTest, PathsNeverLeaveTheirDrive) {
    make_dir("outside");
    make_file("outside/secret.txt", "secret");
    make_dir("d");
    make_dir("d/sub");
    make_file("d/sub/own.txt", "own");
    make_file("d/top.txt", "top");
    ASSERT_EQ(symlink(host("outside").c_str(), host("d/outdir").c_str()), 0);
    ASSERT_EQ(symlink(host("outside/secret.txt").c_str(), host("d/outfile").c_str()), 0);
    // The target does not exist yet: a create that followed this link would make a file outside
    // the drive.
    ASSERT_EQ(symlink("../outside/made.txt", host("d/dangling").c_str()), 0);
    ASSERT_EQ(symlink("sub", host("d/insub").c_str()), 0);
    map('D', "d");
    const char* escapes[] = {
        "D:\\..\\outside\\secret.txt",
        "D:\\SUB\\..\\..\\outside\\secret.txt",
        "D:..\\..\\..\\outside\\secret.txt",
        "D:\\OUTDIR\\SECRET.TXT",
        "D:\\OUTFILE",
        "D:\\outdir\\secret.txt",
    };
    for (const char* path : escapes) {
        EXPECT_NE(dos_read_all(path), "secret") << path;
        std::string host_path;
        if (pc::dos_host_path(path, host_path) == pc::DOS_OK) {
            // A translation may succeed, but its result must begin with the drive's directory. The
            // slash belongs to the prefix, so that a sibling whose name merely starts with "d"
            // would not pass.
            EXPECT_EQ(host_path.rfind(host("d") + "/", 0), 0u) << path << " -> " << host_path;
        }
        EXPECT_NE(pc::dos_set_current_directory(path), pc::DOS_OK) << path;
    }
    std::string absolute = "D:" + host("outside/secret.txt");
    // The text after the letter is looked up below the drive's own directory, where those host
    // directories do not exist. dos_read_all returns the DOS error as text.
    EXPECT_EQ(dos_read_all(absolute), "<error 3>");
    EXPECT_EQ(pc::dos_set_current_directory(("D:" + host("outside")).c_str()),
              pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_set_current_directory("D:\\OUTDIR"), pc::DOS_PATH_NOT_FOUND);
    // ".." at the root stays at the root.
    EXPECT_EQ(dos_read_all("D:\\..\\..\\TOP.TXT"), "top");
    ASSERT_EQ(pc::dos_set_current_directory("D:\\..\\.."), pc::DOS_OK);
    char cwd[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(4, cwd), pc::DOS_OK);
    EXPECT_EQ(std::string(cwd), "");
    // Links leading out are not listed; a link inside the drive is.
    EXPECT_EQ(names_of(search("D:\\*.*", 0xFF)),
              (std::vector<std::string>{"INSUB", "SUB", "TOP.TXT"}));
    EXPECT_EQ(dos_read_all("D:\\INSUB\\OWN.TXT"), "own");
    // Nothing made, deleted or renamed through them reaches the outside directory.
    int handle;
    EXPECT_NE(pc::dos_create("D:\\OUTDIR\\NEW.TXT", 0, handle), pc::DOS_OK);
    EXPECT_NE(pc::dos_create("D:\\dangling", 0, handle), pc::DOS_OK);
    EXPECT_NE(pc::dos_make_directory("D:\\..\\outside\\made"), pc::DOS_OK);
    // Removing a link on the host would leave its target alone, yet the delete is refused: a link
    // leading out does not count as an entry of the drive.
    EXPECT_NE(pc::dos_delete("D:\\OUTFILE"), pc::DOS_OK);
    EXPECT_NE(pc::dos_rename("D:\\TOP.TXT", "D:\\OUTDIR\\TOP.TXT"), pc::DOS_OK);
    // ".." at the root stays there, so the target is D:\TOP.TXT. The rename changes only the
    // letter case, from top.txt to TOP.TXT, and remains in d.
    EXPECT_EQ(pc::dos_rename("D:\\TOP.TXT", "D:\\..\\TOP.TXT"), pc::DOS_OK);
    EXPECT_TRUE(host_exists("d/TOP.TXT"));
    EXPECT_FALSE(host_exists("outside/made.txt"));
    EXPECT_FALSE(host_exists("outside/NEW.TXT"));
    EXPECT_FALSE(host_exists("outside/made"));
    EXPECT_FALSE(host_exists("TOP.TXT"));
    EXPECT_EQ(read_host("outside/secret.txt"), "secret");
}

TEST_F(DriveTest, TheProgramAndItsDriveMapAreWhereItWasStartedFrom) {
    make_dir("bin");
    make_dir("real");
    make_file("real/ov");
    ASSERT_EQ(symlink(host("real/ov").c_str(), host("bin/ov").c_str()), 0);
    // Started by a path: that path, even through a link, so that the program's own files and
    // its drive map are read from the same directory.
    EXPECT_EQ(pc::program_host_path(host("bin/ov").c_str()), host("bin/ov"));
    EXPECT_EQ(pc::program_drive_map_path(host("bin/ov").c_str()), host("bin/drives.map"));
    // The ".." is folded away: bin/../real/ov gives the directory real.
    EXPECT_EQ(pc::program_drive_map_path(host("bin/../real/ov").c_str()), host("real/drives.map"));
    // Found on the PATH (no directory part) or with no argument 0: the running executable.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // readlink adds no terminating NUL, so the string is built from the returned length.
    const std::string exe(self, static_cast<size_t>(n));
    const std::string beside = exe.substr(0, exe.rfind('/') + 1) + "drives.map";
    // The cast gives the null pointer the same type as the two literals, which the list needs to
    // have a single element type.
    for (const char* argument0 : {"ov", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(pc::program_host_path(argument0), exe) << (argument0 ? argument0 : "null");
        EXPECT_EQ(pc::program_drive_map_path(argument0), beside);
    }
}

}  // namespace
}  // namespace dos_test
