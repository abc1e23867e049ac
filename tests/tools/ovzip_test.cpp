// ovzip on a temporary drive: what each option set packs (read back with unzip -Z1), names that
// a shell would read specially stored as they are, and the errors that leave the archive as
// it was.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/fat12_support.h"
#include "tests/tools/archive_tools.h"

namespace fs = std::filesystem;

namespace tools_test {
namespace {

// Packs files from a small tree with ovzip, then lists or extracts the archive to see what was
// stored. The fixture builds the tree below d, the host directory that serves as D:, together with
// two links that lead where packing must not go. Two tables drive most runs: PACK_CASES pairs
// command lines with the members expected, and REFUSAL_CASES pairs them with an error while an
// existing archive must keep its bytes. The other tests need several runs in a fixed order, a
// special search path, or disk images whose archive is first copied out with mtools. USAGE_TAIL
// completes the expected messages that are stored without a line end.
const char* const USAGE_TAIL = "; usage: ovzip [-a|-u|-d] [-p] [-r] ARCHIVE [@LIST|NAME...]\n";

using Files = std::vector<std::pair<std::string, std::string>>;

// D:\ holds A.TXT, LONGFI~1.TXT (Long File Name.txt) and SUB\B.TXT, SUB\DEEP\C.TXT; SUB\UP
// is a link back to D:\ (not entered by a walk), OUTLINK a link to a file off the drive.
class OvzipTest : public ArchiveToolTest {
  protected:
    void SetUp() override {
        ArchiveToolTest::SetUp();
        write("d/a.txt", "alpha\n");
        write("d/Long File Name.txt", "long\n");
        write("d/sub/b.txt", "bravo\n");
        write("d/sub/deep/c.txt", "charlie\n");
        write("outside/secret.txt", "secret\n");
        // The target is relative to the link's own directory: ".." seen from d/sub is d. A walk
        // that followed it would come round to sub again.
        ASSERT_EQ(symlink("..", host("d/sub/up").c_str()), 0);
        ASSERT_EQ(symlink(host("outside/secret.txt").c_str(), host("d/outlink").c_str()), 0);
    }
    void write_files(const Files& files) const {
        for (const auto& [name, bytes] : files)
            write(name, bytes);
    }
};

// members is in the order in which the archive stores them, because the test compares the lists
// without sorting.
struct PackCase {
    const char* label;
    std::vector<std::string> args;
    Files files;          // written before the run, beside the tree
    const char* archive;  // under the root
    std::vector<std::string> members;
    const char* cwd = "d";
};

std::ostream& operator<<(std::ostream& out, const PackCase& c) {
    return out << c.label;
}

// Members get the name the file really has, whatever was typed: A.TXT is stored as a.txt and
// LONGFI~1.TXT as "Long File Name.txt". With -p the path starts at the current directory, so
// DEEP\C.TXT typed in d/sub becomes deep/c.txt. Names in a list also count from there and not from
// the list's place: \SUB\NAMES asks for a.txt and gets the one in the root. An empty line in a
// list is passed over, and a list with no names at all works like giving none. Neither link
// appears when a directory is packed.
const PackCase PACK_CASES[] = {
    {"names_drop_their_paths", {"OUT", "a.txt", "SUB\\B.TXT"}, {}, "d/OUT.ZIP", {"a.txt", "b.txt"}},
    {"p_keeps_the_paths_below_the_current_directory",
     {"-p", "OUT", "A.TXT", "D:\\SUB\\DEEP\\C.TXT"},
     {},
     "d/OUT.ZIP",
     {"a.txt", "sub/deep/c.txt"}},
    {"r_walks_a_named_directory", {"-r", "OUT", "sub"}, {}, "d/OUT.ZIP", {"b.txt", "c.txt"}},
    {"r_and_p_keep_the_tree",
     {"-r", "-p", "OUT", "SUB"},
     {},
     "d/OUT.ZIP",
     {"sub/", "sub/b.txt", "sub/deep/", "sub/deep/c.txt"}},
    {"no_names_packs_every_file_here", {"OUT"}, {}, "d/OUT.ZIP", {"Long File Name.txt", "a.txt"}},
    {"no_names_with_r_and_p_packs_the_tree",
     {"-r", "-p", "OUT"},
     {},
     "d/OUT.ZIP",
     {"Long File Name.txt", "a.txt", "sub/", "sub/b.txt", "sub/deep/", "sub/deep/c.txt"}},
    {"no_names_with_r_packs_every_file_flat",
     {"-r", "OUT"},
     {},
     "d/OUT.ZIP",
     {"Long File Name.txt", "a.txt", "b.txt", "c.txt"}},
    {"an_empty_list_packs_every_file_but_itself",
     {"-a", "OUT", "@EMPTY.LST"},
     {{"d/EMPTY.LST", ""}},
     "d/OUT.ZIP",
     {"Long File Name.txt", "a.txt"}},
    {"list_lines_are_dos_names",
     {"OUT", "@LIST.TXT"},
     {{"d/LIST.TXT", "LONGFI~1.TXT\r\nsub\\b.txt\r\n\r\n"}},
     "d/OUT.ZIP",
     {"Long File Name.txt", "b.txt"}},
    {"list_names_are_relative_to_the_current_directory",
     {"OUT", "@\\SUB\\NAMES"},
     {{"d/sub/NAMES", "a.txt\n"}},
     "d/OUT.ZIP",
     {"a.txt"}},
    {"a_pattern_takes_what_it_matches",
     {"OUT", "*.TXT"},
     {},
     "d/OUT.ZIP",
     {"a.txt", "Long File Name.txt"}},
    {"update_makes_a_new_archive", {"-u", "OUT", "a.txt"}, {}, "d/OUT.ZIP", {"a.txt"}},
    {"a_name_ending_in_a_dot_gets_the_extension", {"OUT.", "a.txt"}, {}, "d/OUT.ZIP", {"a.txt"}},
    {"a_name_like_an_option_is_the_archive", {"-X.ZIP", "a.txt"}, {}, "d/-X.ZIP", {"a.txt"}},
    {"the_archive_in_another_directory",
     {"\\SUB\\DEEP\\ARC", "a.txt"},
     {},
     "d/sub/deep/ARC.ZIP",
     {"a.txt"}},
    {"from_a_subdirectory_with_p",
     {"-p", "\\OUT", "DEEP\\C.TXT"},
     {},
     "d/OUT.ZIP",
     {"deep/c.txt"},
     "d/sub"},
};

class OvzipPacks : public OvzipTest, public testing::WithParamInterface<PackCase> {};

TEST_P(OvzipPacks, TheArchiveHoldsTheMembers) {
    const PackCase& c = GetParam();
    // The lists have to be there before the run, since ovzip reads them from the drive.
    write_files(c.files);
    RunResult r = ovzip(c.args, c.cwd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The order counts: *.TXT stores a.txt first, while packing everything stores "Long File
    // Name.txt" first.
    EXPECT_EQ(members(c.archive), c.members);
}

INSTANTIATE_TEST_SUITE_P(Options, OvzipPacks, testing::ValuesIn(PACK_CASES),
                         [](const testing::TestParamInfo<PackCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(OvzipTest, AnExistingArchiveIsNotPackedIntoItself) {
    // The first run leaves OUT.ZIP in the very directory whose files the second run packs without
    // being given names.
    ASSERT_EQ(ovzip({"OUT", "a.txt"}).status, 0);
    RunResult r = ovzip({"OUT"});
    EXPECT_EQ(r.status, 0) << r.err;
    // a.txt keeps its place from the first run and the new member follows it; OUT.ZIP itself is
    // not listed.
    EXPECT_EQ(members("d/OUT.ZIP"), (std::vector<std::string>{"a.txt", "Long File Name.txt"}));
}

TEST_F(OvzipTest, UpdateTakesOnlyNewerFilesAddReplacesDeleteRemoves) {
    ASSERT_EQ(ovzip({"OUT", "a.txt", "LONGFI~1.TXT"}).status, 0);
    // The times below are set relative to this one. Whole hours are used because zip's basic time
    // stamps count in steps of two seconds, so a small difference could be lost.
    const auto packed = fs::last_write_time(host("d/a.txt"));

    write("d/a.txt", "older\n");
    // Writing the file sets its time to now, so the older time has to be set after the write.
    fs::last_write_time(host("d/a.txt"), packed - std::chrono::hours(1));
    EXPECT_EQ(ovzip({"-u", "OUT", "a.txt"}).status, 12);  // zip's "nothing to do"
    // The new text "older" was not taken, so the member still has the bytes from the first run.
    EXPECT_EQ(member("d/OUT.ZIP", "a.txt"), "alpha\n");

    write("d/a.txt", "newer\n");
    fs::last_write_time(host("d/a.txt"), packed + std::chrono::hours(1));
    EXPECT_EQ(ovzip({"-u", "OUT", "a.txt"}).status, 0);
    EXPECT_EQ(member("d/OUT.ZIP", "a.txt"), "newer\n");

    write("d/a.txt", "oldest\n");
    fs::last_write_time(host("d/a.txt"), packed - std::chrono::hours(2));
    // The file is two hours older than when it was packed, and -a replaces the member all the
    // same; with -u it would have been left alone.
    EXPECT_EQ(ovzip({"-a", "OUT", "a.txt"}).status, 0);
    EXPECT_EQ(member("d/OUT.ZIP", "a.txt"), "oldest\n");

    // The alias typed here must lead to the member stored under its long name.
    EXPECT_EQ(ovzip({"-d", "OUT", "LONGFI~1.TXT"}).status, 0);
    EXPECT_EQ(members("d/OUT.ZIP"), std::vector<std::string>{"a.txt"});

    // TREE is packed with paths, so the member to delete is found by its path, with -p again.
    // Removing the last file of sub/deep leaves the directory's own entry in place.
    ASSERT_EQ(ovzip({"-p", "-r", "TREE", "SUB"}).status, 0);
    EXPECT_EQ(ovzip({"-d", "-p", "TREE", "SUB\\DEEP\\C.TXT"}).status, 0);
    EXPECT_EQ(members("d/TREE.ZIP"), (std::vector<std::string>{"sub/", "sub/b.txt", "sub/deep/"}));
}

// Names as the panel's list holds them (its 8.3 names in lower case) and as real names: zip
// gets each literally, in an argument vector; no shell ever reads one.
TEST_F(OvzipTest, NamesAShellWouldReadAreStoredAsTheyAre) {
    // These are names with a meaning for a shell or for zip: options, patterns, a command in $( ),
    // a blank, and "-" for standard input.
    const std::vector<std::string> names = {"-rf", "a*b", "[x]", "$(touch P)", "with blank.txt",
                                            "-"};
    std::string list;
    for (const std::string& name : names) {
        // Each file's text holds its name, so a member stored under the wrong name is found out
        // when it is extracted.
        write("d/" + name, "bytes of " + name + "\n");
        std::string dos = dos_name(name);
        // An empty alias would become an empty line in the list, which ovzip skips, and the file
        // would be missing without a clear reason.
        ASSERT_FALSE(dos.empty()) << name;
        for (char& ch : dos)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        list += dos + "\r\n";
    }
    write("d/LIST.TXT", list);

    RunResult by_list = ovzip({"LISTED", "@LIST.TXT"});
    EXPECT_EQ(by_list.status, 0) << by_list.err;
    // The archive's name comes first; "-rf" and "-" after it are then taken as names and not as
    // options.
    std::vector<std::string> args = {"NAMED"};
    args.insert(args.end(), names.begin(), names.end());
    RunResult by_name = ovzip(args);
    EXPECT_EQ(by_name.status, 0) << by_name.err;

    for (const char* archive : {"d/LISTED.ZIP", "d/NAMED.ZIP"}) {
        SCOPED_TRACE(archive);
        // Both ways of naming the files have to store them in the order in which they were given.
        EXPECT_EQ(members(archive), names);
        // "-" is the file, not standard input.
        for (const std::string& name : names)
            EXPECT_EQ(member(archive, name), "bytes of " + name + "\n") << name;
    }
    // A shell that ran $(touch P) would leave a file P in the directory it worked in; the drive's
    // directory and the test's root are both looked at.
    EXPECT_FALSE(fs::exists(host("d/P")));
    EXPECT_FALSE(fs::exists(host("P")));
}

// A message without a line end stands for a usage error, and the test adds USAGE_TAIL to it. files
// are written before the run, and cwd may be left out for the root of D:.
struct RefusalCase {
    const char* label;
    std::vector<std::string> args;
    Files files;
    int status;
    const char* message;  // standard error, whole
    const char* cwd = "d";
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.label;
}

// The list with a NUL is 12 bytes: "a.txt", the NUL, ".bak", CR and LF. The name must not stop at
// the NUL, for a.txt exists and would be packed; it is looked up whole and shown with "?". A
// wildcard is reported with the archive name as typed, OU?, while a missing directory is reported
// with the extension already added, NODIR\OUT.ZIP. The link off the drive is answered as if there
// were no such file.
const RefusalCase REFUSAL_CASES[] = {
    {"spanning",
     {"-&", "OUT", "a.txt"},
     {},
     1,
     "ovzip: disk spanning is not available; nothing was changed.\n"},
    {"spanning_with_wipe",
     {"-&w", "OUT"},
     {},
     1,
     "ovzip: disk spanning is not available; nothing was changed.\n"},
    {"a_missing_name",
     {"OUT", "a.txt", "NOSUCH.TXT"},
     {},
     2,
     "ovzip: NOSUCH.TXT: No such file or directory; nothing was changed.\n"},
    {"a_missing_listed_name",
     {"OUT", "@LIST.TXT"},
     {{"d/LIST.TXT", "a.txt\r\nLONGFI~2.TXT\r\n"}},
     2,
     "ovzip: LONGFI~2.TXT: No such file or directory; nothing was changed.\n"},
    {"a_listed_name_cut_by_a_nul",
     {"OUT", "@LIST.TXT"},
     {{"d/LIST.TXT", std::string("a.txt\0.bak\r\n", 12)}},
     2,
     "ovzip: a.txt?.bak: No such file or directory; nothing was changed.\n"},
    {"a_missing_list",
     {"OUT", "@NOLIST.TXT"},
     {},
     2,
     "ovzip: cannot read the list NOLIST.TXT: No such file or directory; nothing was changed.\n"},
    {"a_list_that_is_a_directory",
     {"OUT", "@SUB"},
     {},
     2,
     "ovzip: cannot read the list SUB: Is a directory; nothing was changed.\n"},
    {"a_link_out_of_the_drive",
     {"OUT", "outlink"},
     {},
     2,
     "ovzip: outlink: No such file or directory; nothing was changed.\n"},
    {"a_directory_without_r",
     {"OUT", "sub"},
     {},
     2,
     "ovzip: sub is a directory (-r packs directories); nothing was changed.\n"},
    {"p_with_a_name_above_the_current_directory",
     {"-p", "..\\OUT", "..\\a.txt"},
     {},
     2,
     "ovzip: ..\\a.txt lies outside the current directory, and -p keeps only paths below it; "
     "nothing was changed.\n",
     "d/sub"},
    {"a_wildcard_in_the_archive_name",
     {"OU?", "a.txt"},
     {},
     2,
     "ovzip: the archive name OU? holds a wildcard; nothing was changed.\n"},
    {"an_archive_in_a_missing_directory",
     {"NODIR\\OUT", "a.txt"},
     {},
     2,
     "ovzip: NODIR\\OUT.ZIP: No such file or directory; nothing was changed.\n"},
    {"no_archive", {"-a"}, {}, 2, "ovzip: no archive named"},
    {"two_actions", {"-a", "-d", "OUT"}, {}, 2, "ovzip: only one of -a, -u and -d"},
    {"names_beside_a_list",
     {"OUT", "@LIST.TXT", "a.txt"},
     {{"d/LIST.TXT", "a.txt\r\n"}},
     2,
     "ovzip: a list takes no names beside it"},
    {"a_bad_drive_option",
     {"--drive=5:=x", "OUT", "a.txt"},
     {},
     2,
     "ovzip: --drive needs X:=PATH, not '5:=x'\n"},
};

class OvzipRefuses : public OvzipTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(OvzipRefuses, WithOneLineAndTheArchiveAsItWas) {
    const RefusalCase& c = GetParam();
    // The archive exists before every refusal, so the comparison of its bytes below means
    // something even where the command line never names it.
    ASSERT_EQ(zip({"OUT.ZIP", "a.txt"}).status, 0);
    const std::string before = read("d/OUT.ZIP");
    write_files(c.files);
    RunResult r = ovzip(c.args, c.cwd);
    EXPECT_EQ(r.status, c.status);
    // message must not be empty, since back() on an empty string is undefined.
    std::string message = c.message;
    // Usage errors end with the usage itself.
    if (message.back() != '\n') message += USAGE_TAIL;
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read("d/OUT.ZIP"), before);
    // OUT.ZIP already has its extension and must not be given a second one.
    EXPECT_EQ(fs::exists(host("d/OUT.ZIP.ZIP")), false);
}

INSTANTIATE_TEST_SUITE_P(Errors, OvzipRefuses, testing::ValuesIn(REFUSAL_CASES),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.label);
                         });

// zip would read the archive a link points to and put its members into the new one.
TEST_F(OvzipTest, AnArchiveNameThatLeadsOffTheDriveIsRefused) {
    // The text is no archive at all, so any attempt to update the file or replace it would show in
    // its bytes.
    write("outside/other.zip", "not to be read or replaced");
    ASSERT_EQ(symlink(host("outside/other.zip").c_str(), host("d/LINKED.ZIP").c_str()), 0);
    RunResult r = ovzip({"LINKED", "a.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "ovzip: LINKED.ZIP leads off the drive; nothing was changed.\n");
    EXPECT_EQ(read("outside/other.zip"), "not to be read or replaced");
    // The link must still be a link: a new archive moved over its name would have left a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(host("d/LINKED.ZIP")));
}

TEST_F(OvzipTest, WithoutZipOnThePathItSaysSoAndChangesNothing) {
    ASSERT_EQ(zip({"OUT.ZIP", "a.txt"}).status, 0);
    const std::string before = read("d/OUT.ZIP");
    // A relative PATH entry would take a "zip" from the current directory: it does not count.
    write("d/relative/bin/zip", "#!/bin/sh\necho fake zip\n");
    // The fake has to be executable, or a search would pass over it for that reason and the test
    // would prove nothing.
    fs::permissions(host("d/relative/bin/zip"), fs::perms::owner_all);
    // The run starts in d, where relative/bin would lead to the fake zip. If it were taken, its
    // output and its status 0 would fail the checks.
    const std::string no_zip = host("outside").string() + ":relative/bin";
    // One run would change an archive that exists and the other would make a new one; neither may
    // leave a trace.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"OUT", "LONGFI~1.TXT"}, std::vector<std::string>{"NEW"}}) {
        RunResult r = run(OVZIP_PATH, args, "d", &no_zip);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "ovzip: zip is not installed (Debian package zip); nothing was changed.\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read("d/OUT.ZIP"), before);
    EXPECT_FALSE(fs::exists(host("d/NEW.ZIP")));
}

// As the session starts a companion: its whole drive map, each drive's current directory and
// the current drive, whatever directory the process itself starts in.
TEST_F(OvzipTest, TakesTheSessionsDrivesAndCurrentDirectory) {
    // The process starts in the directory outside, but OUT has no path, so it has to land in
    // D:\SUB, the directory given by --cd. DEEP\C.TXT is found from there as well, and -p stores
    // it as deep/c.txt.
    RunResult r = run_program({OVZIP_PATH, "--clear-drives", "--drive=D:=" + host("d").string(),
                               "--cd=D:\\SUB", "--current=D:", "-p", "OUT", "DEEP\\C.TXT"},
                              {"LC_ALL=C", "PATH=" + test_path_}, host("outside").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(members("d/sub/OUT.ZIP"), std::vector<std::string>{"deep/c.txt"});
    EXPECT_FALSE(fs::exists(host("outside/OUT.ZIP")));
}

// Disk images are staged for zip: the disk in A: (a long name, a subdirectory) packed whole
// from its root onto the blank disk in B:, files of A: packed into an archive on D:, and D:'s
// file onto A:. The archive written to its disk is read back with mtools; the disks stay
// consistent and the private temporary directory goes.
TEST_F(OvzipTest, DiskImagesAreStagedForZipAndTheArchiveWrittenBack) {
    const std::string a = host("a.img").string(), b = host("b.img").string();
    fat12_test::mformat(a, 1440);
    fat12_test::mformat(b, 720);
    write("outside/one.txt", "one\n");
    write("outside/Long Name.txt", "long\n");
    write("outside/two.txt", "two\n");
    fat12_test::mcopy(a, host("outside/one.txt").string(), "/ONE.TXT");
    fat12_test::mcopy(a, host("outside/Long Name.txt").string(), "/Long Name.txt");
    fat12_test::mtools_do("mmd", a, {"::/SUB"});
    fat12_test::mcopy(a, host("outside/two.txt").string(), "/SUB/TWO.TXT");
    fs::create_directories(host("tmp"));
    const std::vector<std::string> images = {"--image=A:=" + a, "--image=B:=" + b};
    // image is the base name of the image file, "b" for b.img, and not a drive letter. archive is
    // a path on that disk, or below the test's root when image is "".
    struct Case {
        const char* title;
        std::vector<std::string> args;
        const char* image;  // where the archive lands: the image, or "" for D:
        const char* archive;
        std::vector<std::string> members;
    };
    // The order matters because the cases share the two disks. The last one writes ARC.ZIP into
    // A:\SUB; run earlier, it would add that archive to what the first two find there. The file
    // with a long name on A: is stored under its alias LONGNA~1.TXT, whereas files of D: keep
    // their real names. members must be listed in byte order, capitals before small letters, to
    // match the sorted list below.
    const Case cases[] = {
        {"A: whole onto B:",
         {"--current=A:", "-r", "B:\\OUT"},
         "b",
         "/OUT.ZIP",
         {"LONGNA~1.TXT", "ONE.TXT", "TWO.TXT"}},
        {"names on A: onto D:",
         {"D:\\FROM_A", "A:\\ONE.TXT", "a:\\sub\\*.*"},
         "",
         "d/FROM_A.ZIP",
         {"ONE.TXT", "TWO.TXT"}},
        {"D:'s file onto A:'s subdirectory",
         {"A:\\SUB\\ARC", "a.txt"},
         "a",
         "/SUB/ARC.ZIP",
         {"a.txt"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        std::vector<std::string> argv = {OVZIP_PATH, "--drive", "D:=" + host("d").string()};
        argv.insert(argv.end(), images.begin(), images.end());
        argv.insert(argv.end(), t.args.begin(), t.args.end());
        RunResult r =
            run_program(argv, {"LC_ALL=C", "PATH=" + test_path_, "TMPDIR=" + host("tmp").string()},
                        host("d").string());
        ASSERT_EQ(r.status, 0) << r.err;
        std::string archive = t.archive;
        // members reads a file on the host, so an archive that landed on a disk is copied out
        // first.
        if (t.image[0] != '\0') {
            const std::string image = host(std::string(t.image) + ".img").string();
            EXPECT_TRUE(fat12_test::fsck_clean(image));
            // The copy from the case before must go, so that mcopy does not meet a file of the
            // same name.
            fs::remove(host("copy.zip"));
            fat12_test::mtools_do("mcopy", image, {"::" + archive, host("copy.zip").string()});
            archive = "copy.zip";
        }
        std::vector<std::string> stored = members(archive);
        // Only the set of members counts here, so the order in which the disk was walked is taken
        // out.
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, t.members);
        EXPECT_TRUE(fs::is_empty(host("tmp"))) << "the temporary directory is left";
    }
    // copy.zip is still the archive of the last case, the one with a.txt from D:; a case added
    // after it would break this check.
    EXPECT_EQ(member("copy.zip", "a.txt"), "alpha\n");
}

// Long names typed for a disk find what they name on it: the archive stored as "Old
// Archive.zip" is updated, not replaced by a new one, and a file named by its long name is
// packed.
TEST_F(OvzipTest, LongNamesOnADiskNameItsFiles) {
    const std::string a = host("a.img").string();
    fat12_test::mformat(a, 1440);
    write("outside/Long Name.txt", "long\n");
    fat12_test::mcopy(a, host("outside/Long Name.txt").string(), "/Long Name.txt");
    // The old archive already holds a.txt, the member that later shows whether the archive was
    // updated or started afresh.
    ASSERT_EQ(zip({host("outside/Old Archive.zip").string(), "a.txt"}).status, 0);
    fat12_test::mcopy(a, host("outside/Old Archive.zip").string(), "/Old Archive.zip");
    RunResult r = ovzip({"--image=A:=" + a, "A:\\Old Archive.zip", "A:\\Long Name.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fat12_test::fsck_clean(a));
    // Still one archive: a second one, under an alias for instance, would appear as a third entry.
    EXPECT_EQ(fat12_test::mdir(a, "/", true), "::/Long Name.txt\n::/Old Archive.zip\n");
    fat12_test::mtools_do("mcopy", a, {"::/Old Archive.zip", host("copy.zip").string()});
    std::vector<std::string> stored = members("copy.zip");
    std::sort(stored.begin(), stored.end());
    // a.txt was in the archive before and LONGNA~1.TXT is new, so both together prove an update.
    // The capital sorts first.
    EXPECT_EQ(stored, (std::vector<std::string>{"LONGNA~1.TXT", "a.txt"}));
}

// A disk too full for the new archive keeps the old one, and the run fails; a drive without a
// disk names the reason, and nothing is made.
TEST_F(OvzipTest, AFullDiskKeepsItsArchiveAndAnEmptyDriveSaysSo) {
    const std::string b = host("b.img").string();
    fat12_test::mformat(b, 720);
    // 800 * 1024 is 819200 bytes, more than the 737280 of a 720 K disk. The bytes must also resist
    // compression, or the archive would fit after all.
    write("d/big.bin", fat12_test::pattern_bytes(800 * 1024, 3));
    // A small archive goes onto the disk first, so that there is an old one for the failed run to
    // keep.
    ASSERT_EQ(ovzip({"--image=B:=" + b, "B:\\OUT", "a.txt"}).status, 0);
    // Taken before the failing run, to show afterwards that no partial or temporary file was left
    // on the disk.
    const std::string listing = fat12_test::mdir(b, "/", true);
    fs::create_directories(host("tmp"));
    RunResult full = run_program(
        {OVZIP_PATH, "--drive", "D:=" + host("d").string(), "--image=B:=" + b, "B:\\OUT",
         "big.bin"},
        {"LC_ALL=C", "PATH=" + test_path_, "TMPDIR=" + host("tmp").string()}, host("d").string());
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(fs::is_empty(host("tmp"))) << "the temporary directory is left after a failure";
    // Only this line is looked for, so the tool may print other lines around it.
    EXPECT_NE(
        full.err.find("ovzip: cannot write B:\\OUT.ZIP to the disk: No space left on device\n"),
        std::string::npos)
        << full.err;
    EXPECT_EQ(fat12_test::mdir(b, "/", true), listing);
    EXPECT_TRUE(fat12_test::fsck_clean(b));
    fs::remove(host("copy.zip"));
    fat12_test::mtools_do("mcopy", b, {"::/OUT.ZIP", host("copy.zip").string()});
    // The listing shows only names; extracting the archive shows that it is still the old one,
    // without big.bin.
    EXPECT_EQ(members("copy.zip"), std::vector<std::string>{"a.txt"});

    // a.img is never created, so A: has no disk in it.
    const std::string image = "--image=A:=" + host("a.img").string();
    // The drive is named in turn by the archive, by a file to pack and by the current directory,
    // and the message says which it was. In the second entry a.txt is fine, yet the missing disk
    // must stop the run before OUT.ZIP is made on D:.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refusals[] = {
        {{image, "A:\\OUT", "a.txt"},
         "ovzip: A:\\OUT.ZIP: No medium found; nothing was changed.\n"},
        {{image, "OUT", "a.txt", "a:\\X.TXT"},
         "ovzip: a:\\X.TXT: No medium found; nothing was changed.\n"},
        {{image, "--current=A:", "\\OUT"},
         "ovzip: the current directory: No medium found; nothing was changed.\n"},
    };
    for (const auto& refusal : refusals) {
        RunResult r = ovzip(refusal.args);
        EXPECT_EQ(r.err, refusal.message);
        EXPECT_NE(r.status, 0);
    }
    EXPECT_FALSE(fs::exists(host("d/OUT.ZIP")));
    EXPECT_FALSE(fs::exists(host("a.img")));
}

// The shell looks for its companions beside its own executable first.
TEST(ArchiveTools, AreBuiltBesideTheShell) {
    // canonical resolves links and throws if a path does not exist, so the directories compared
    // are real ones and a tool that was not built fails the test.
    const fs::path top = fs::canonical(OV_BINARY_DIR);
    EXPECT_EQ(fs::canonical(OVZIP_PATH).parent_path(), top);
    EXPECT_EQ(fs::canonical(OVUNZIP_PATH).parent_path(), top);
    EXPECT_TRUE(fs::exists(top / "ov"));
}

TEST_F(OvzipTest, HelpNamesTheOptions) {
    RunResult r = ovzip({"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 matches only at the start, so the usage has to open the help.
    EXPECT_EQ(r.out.rfind("Usage: ovzip [-a|-u|-d] [-p] [-r] ARCHIVE [@LIST|NAME...]\n", 0), 0u);
    // The blanks around each option keep it from matching in the usage line, where "-a" is
    // followed by a bar; only the option's own line in the description can match.
    for (const char* option : {"  -a ", "  -u ", "  -d ", "  -p ", "  -r ", "--drive X:=DIR"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tools_test
