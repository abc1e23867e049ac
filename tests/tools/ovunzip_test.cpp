// ovunzip on a temporary drive: where the members land with and without -d, destinations made
// with their parents, members named literally, archives that try to leave the destination,
// and the overwrite options.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/fat12_support.h"
#include "tests/tools/archive_tools.h"

namespace fs = std::filesystem;

namespace tools_test {
namespace {

// Unpacks small archives with ovunzip and checks on the host which files appeared and with which
// bytes. The fixture writes two files below d, the host directory that serves as drive D:, and
// packs them into ARC.ZIP; the tests then pass DOS paths to the tool and look for the results
// under host paths such as d/OUT/top.txt. One table holds command lines that succeed and another
// those that are refused, and each entry starts from a fresh fixture. The remaining tests build
// special archives, or disk images that are read back with mtools. USAGE_TAIL completes the
// expected messages that are stored without a line end.
const char* const USAGE_TAIL = "; usage: ovunzip [-d] [-o|-n] ARCHIVE [DEST [MEMBER...]]\n";

using Files = std::vector<std::pair<std::string, std::string>>;

// D:\ARC.ZIP holds top.txt and docs/readme.txt.
class OvunzipTest : public ArchiveToolTest {
  protected:
    void SetUp() override {
        ArchiveToolTest::SetUp();
        write("d/top.txt", "top\n");
        write("d/docs/readme.txt", "readme\n");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its archive.
        ASSERT_EQ(zip({"ARC.ZIP", "top.txt", "docs/readme.txt"}).status, 0);
    }
    // Checks only the files it is given and does not notice extra ones, so tests that care about
    // those check for their absence themselves.
    void expect_files(const Files& files) const {
        for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(fs::is_regular_file(host(name))) << name;
            EXPECT_EQ(read(name), bytes) << name;
        }
    }
};

// Paths in lands and absent are host paths below the test's root, with the drive's directory "d"
// in front. cwd comes last so that most entries can leave it out and run from the root of D:.
struct UnpackCase {
    const char* label;
    std::vector<std::string> args;
    Files lands;                      // under the root, with their bytes
    std::vector<const char*> absent;  // under the root
    const char* cwd = "d";
};

std::ostream& operator<<(std::ostream& out, const UnpackCase& c) {
    return out << c.label;
}

const UnpackCase UNPACK_CASES[] = {
    {"d_keeps_the_stored_paths",
     {"-d", "ARC", "OUT"},
     {{"d/OUT/top.txt", "top\n"}, {"d/OUT/docs/readme.txt", "readme\n"}},
     {}},
    {"without_d_every_member_lands_in_the_destination",
     {"ARC.ZIP", "OUT"},
     {{"d/OUT/top.txt", "top\n"}, {"d/OUT/readme.txt", "readme\n"}},
     {"d/OUT/docs"}},
    {"the_destination_is_made_with_its_parents",
     {"-d", "ARC", "NEW\\DEEP\\DIR"},
     {{"d/NEW/DEEP/DIR/top.txt", "top\n"}, {"d/NEW/DEEP/DIR/docs/readme.txt", "readme\n"}},
     {}},
    {"a_destination_with_its_drive",
     {"-d", "arc.zip", "D:\\X\\Y"},
     {{"d/X/Y/top.txt", "top\n"}, {"d/X/Y/docs/readme.txt", "readme\n"}},
     {}},
    {"the_current_directory_without_a_destination",
     {"-d", "..\\ARC"},
     {{"d/docs/top.txt", "top\n"}, {"d/docs/docs/readme.txt", "readme\n"}},
     {},
     "d/docs"},
    {"a_member_named_in_any_case_with_backslashes",
     {"-d", "ARC", "OUT", "DOCS\\README.TXT"},
     {{"d/OUT/docs/readme.txt", "readme\n"}},
     {"d/OUT/top.txt"}},
    {"a_member_pattern",
     {"ARC", "OUT", "*.TXT"},
     {{"d/OUT/top.txt", "top\n"}, {"d/OUT/readme.txt", "readme\n"}},
     {}},
};

class OvunzipUnpacks : public OvunzipTest, public testing::WithParamInterface<UnpackCase> {};

TEST_P(OvunzipUnpacks, TheMembersLandWhereTheyShould) {
    const UnpackCase& c = GetParam();
    RunResult r = ovunzip(c.args, c.cwd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_files(c.lands);
    // expect_files would pass if a path were unpacked both flat and in its directory, or if a
    // member nobody asked for came along; this loop catches that.
    for (const char* name : c.absent)
        EXPECT_FALSE(fs::exists(host(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(Options, OvunzipUnpacks, testing::ValuesIn(UNPACK_CASES),
                         [](const testing::TestParamInfo<UnpackCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(OvunzipTest, TheArchiveByItsShortName) {
    fs::copy_file(host("d/ARC.ZIP"), host("d/Long Archive.zip"));
    const std::string alias = dos_name("Long Archive.zip");
    // The blank is dropped and the first six letters are kept: "Long Archive.zip" gives
    // LONGAR~1.ZIP. Pinning the alias here makes sure that the run below really goes through a
    // short name.
    ASSERT_EQ(alias, "LONGAR~1.ZIP");
    RunResult r = ovunzip({alias, "OUT"});
    EXPECT_EQ(r.status, 0) << r.err;
    expect_files({{"d/OUT/top.txt", "top\n"}, {"d/OUT/readme.txt", "readme\n"}});
}

// unzip reads its archive argument as a pattern: "a[1].zip" would open a1.zip.
TEST_F(OvunzipTest, AnArchiveNameWithPatternCharactersOpensThatArchive) {
    // The two archives hold different files, so opening the wrong one shows at once: readme.txt
    // would land instead of top.txt.
    ASSERT_EQ(zip({"a[1].zip", "top.txt"}).status, 0);
    ASSERT_EQ(zip({"a1.zip", "docs/readme.txt"}).status, 0);
    const std::string alias = dos_name("a[1].zip");
    for (const std::string& name : {alias, std::string("a[1].zip")}) {
        SCOPED_TRACE(name);
        // Clears the first run's files, which would otherwise let the second name pass without
        // unpacking anything.
        fs::remove_all(host("d/OUT"));
        RunResult r = ovunzip({name, "OUT"});
        EXPECT_EQ(r.status, 0) << r.err;
        expect_files({{"d/OUT/top.txt", "top\n"}});
        EXPECT_FALSE(fs::exists(host("d/OUT/readme.txt")));
    }
}

TEST_F(OvunzipTest, MembersAreTakenLiterallyButForTheWildcards) {
    // "x" and "f" are packed but not asked for below; if either lands, a requested name was read
    // as a pattern or as options.
    const std::vector<std::string> names = {"[x]", "x", "-rf", "-x", "f"};
    // "--" ends zip's options, so that "-rf" and "-x" are packed as file names.
    std::vector<std::string> args = {"NAMES.ZIP", "--"};
    for (const std::string& name : names) {
        // Each file holds its own name, so a mix-up between members shows in the bytes as well.
        write("d/" + name, name + "\n");
        args.push_back(name);
    }
    ASSERT_EQ(zip(args).status, 0);
    // "-x" would start unzip's list of members to leave out, "[x]" would match "x".
    RunResult r = ovunzip({"NAMES", "OUT", "[x]", "-x", "-rf"});
    EXPECT_EQ(r.status, 0) << r.err;
    expect_files({{"d/OUT/[x]", "[x]\n"}, {"d/OUT/-x", "-x\n"}, {"d/OUT/-rf", "-rf\n"}});
    EXPECT_FALSE(fs::exists(host("d/OUT/x")));
    EXPECT_FALSE(fs::exists(host("d/OUT/f")));
}

// A member stored as "../evil" is unpacked inside the destination, with and without -d.
TEST_F(OvunzipTest, AMemberThatClimbsOutStaysInTheDestination) {
    // "zzzevil" and "../evil" are both seven bytes long. The name can therefore be exchanged
    // inside the finished archive without moving an offset or changing a stored length, and the
    // checksum covers only the file's data.
    write("d/zzzevil", "evil\n");
    ASSERT_EQ(zip({"EVIL.ZIP", "zzzevil"}).status, 0);
    fs::remove(host("d/zzzevil"));
    std::string bytes = read("d/EVIL.ZIP");
    int renamed = 0;
    // The search goes on from the place just changed; that no longer matches, so the loop always
    // moves forward and ends.
    for (size_t at = bytes.find("zzzevil"); at != std::string::npos;
         at = bytes.find("zzzevil", at)) {
        bytes.replace(at, 7, "../evil");
        ++renamed;
    }
    ASSERT_EQ(renamed, 2);  // the local header and the central directory
    write("d/EVIL.ZIP", bytes);
    // Makes sure the edited archive can still be read and really lists the climbing name, since
    // otherwise the runs below would prove nothing.
    ASSERT_EQ(members("d/EVIL.ZIP"), std::vector<std::string>{"../evil"});

    // The destination is two levels deep, so that a climb has somewhere to show: one level up from
    // OUT\IN would be d/OUT/evil, two levels d/evil.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-d", "EVIL", "OUT\\IN"},
                                                 std::vector<std::string>{"EVIL", "OUT\\IN"}}) {
        fs::remove_all(host("d/OUT"));
        ovunzip(args);
        expect_files({{"d/OUT/IN/evil", "evil\n"}});
        EXPECT_FALSE(fs::exists(host("d/OUT/evil")));
        EXPECT_FALSE(fs::exists(host("d/evil")));
    }
}

TEST_F(OvunzipTest, NeverKeepsAnExistingFileOverwriteReplacesIt) {
    // The length is given because a plain literal would end at the NUL: 4 letters, CR, LF, NUL and
    // 0xff make 8 bytes. They would also show any conversion of the text.
    const std::string mine = std::string("mine\r\n\0\xff", 8);
    write("d/OUT/top.txt", mine);
    RunResult kept = ovunzip({"-n", "ARC", "OUT"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(read("d/OUT/top.txt"), mine);
    // -n passes over only the file that is there already; the other member is still unpacked.
    expect_files({{"d/OUT/readme.txt", "readme\n"}});

    RunResult replaced = ovunzip({"-o", "ARC", "OUT"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    expect_files({{"d/OUT/top.txt", "top\n"}});
}

struct RefusalCase {
    const char* label;
    std::vector<std::string> args;
    int status;
    const char* message;  // without a line end: the usage follows
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.label;
}

// The messages repeat names as they were typed, such as NOSUCH without an extension. Where a file
// blocks the way, the message names that part, TOP.TXT, and not the whole destination. Only the
// two errors in the use of the options and arguments, at the end, have no line end and so get the
// usage.
const RefusalCase REFUSAL_CASES[] = {
    {"a_missing_archive", {"NOSUCH", "OUT"}, 2, "ovunzip: NOSUCH: No such file or directory\n"},
    {"a_directory_as_archive", {"DOCS", "OUT"}, 2, "ovunzip: DOCS is no file\n"},
    {"a_wildcard_in_the_archive_name",
     {"AR*", "OUT"},
     2,
     "ovunzip: the archive name AR* holds a wildcard\n"},
    {"a_wildcard_in_the_destination",
     {"ARC", "OU?"},
     2,
     "ovunzip: the destination OU? holds a wildcard\n"},
    {"a_file_as_destination", {"ARC", "top.txt"}, 2, "ovunzip: top.txt is no directory\n"},
    {"a_file_on_the_destinations_way",
     {"ARC", "TOP.TXT\\OUT"},
     2,
     "ovunzip: TOP.TXT is no directory\n"},
    {"a_destination_on_a_missing_drive",
     {"ARC", "Q:\\OUT"},
     2,
     "ovunzip: Q:\\OUT: No such device\n"},
    {"no_archive", {"-d"}, 2, "ovunzip: no archive named"},
    {"never_and_overwrite", {"-o", "-n", "ARC"}, 2, "ovunzip: only one of -o and -n"},
};

class OvunzipRefuses : public OvunzipTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(OvunzipRefuses, WithOneLineAndNothingUnpacked) {
    const RefusalCase& c = GetParam();
    RunResult r = ovunzip(c.args);
    EXPECT_EQ(r.status, c.status);
    // message must not be empty, since back() on an empty string is undefined.
    std::string message = c.message;
    if (message.back() != '\n') message += USAGE_TAIL;
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(r.out, "");
    // Some entries name a good destination and a bad archive; the destination must not be made
    // before the archive has been checked.
    EXPECT_FALSE(fs::exists(host("d/OUT")));
}

INSTANTIATE_TEST_SUITE_P(Errors, OvunzipRefuses, testing::ValuesIn(REFUSAL_CASES),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.label);
                         });

// Disk images are staged for unzip: D:'s archive unpacked onto A: with its paths into a
// destination made there, an archive on A: unpacked onto B: over an older file of the same
// name; both disks read back with mtools and left consistent, the temporary directory gone.
TEST_F(OvunzipTest, DiskImagesAreStagedForUnzipAndTheFilesWrittenBack) {
    const std::string a = host("a.img").string(), b = host("b.img").string();
    fat12_test::mformat(a, 1440);
    fat12_test::mformat(b, 720);
    // The directory and the file both have long names with blanks, which must survive on the disk
    // as they are.
    write("d/Deep Dir/A Long File.txt", "deep\n");
    ASSERT_EQ(zip({"LONG.ZIP", "Deep Dir/A Long File.txt"}).status, 0);
    fat12_test::mcopy(a, host("d/ARC.ZIP").string(), "/ARC.ZIP");
    // An older TOP.TXT is put on B:, so that the second run has something to overwrite.
    write("outside/top.txt", "old\n");
    fat12_test::mcopy(b, host("outside/top.txt").string(), "/TOP.TXT");
    // TMPDIR points at a directory of the test's own; it starts empty, so anything left in it
    // afterwards comes from the tool.
    fs::create_directories(host("tmp"));
    const std::vector<std::string> environment = {"LC_ALL=C", "PATH=" + test_path_,
                                                  "TMPDIR=" + host("tmp").string()};
    const std::vector<std::string> drives = {OVUNZIP_PATH, "--drive", "D:=" + host("d").string(),
                                             "--image=A:=" + a, "--image=B:=" + b};
    // args is taken by value, so the drive options can be put in front of it without changing the
    // caller's list.
    auto run_with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), drives.begin(), drives.end());
        return run_program(args, environment, host("d").string());
    };
    RunResult onto_a = run_with({"-d", "D:\\LONG", "A:\\NEW\\OUT"});
    ASSERT_EQ(onto_a.status, 0) << onto_a.err;
    EXPECT_EQ(fat12_test::mtype(a, "/NEW/OUT/Deep Dir/A Long File.txt"), "deep\n");
    // The listing is compared whole, so a second entry, such as one under a short name, would fail
    // here.
    EXPECT_EQ(fat12_test::mdir(a, "/NEW/OUT", true), "::/NEW/OUT/Deep Dir/\n");
    EXPECT_TRUE(fat12_test::fsck_clean(a));
    EXPECT_TRUE(fs::is_empty(host("tmp")));

    // Without -d, docs/readme.txt goes straight into the root of B:, where it is read back as
    // README.TXT.
    RunResult onto_b = run_with({"-o", "A:\\ARC.ZIP", "B:\\"});
    ASSERT_EQ(onto_b.status, 0) << onto_b.err;
    EXPECT_EQ(fat12_test::mtype(b, "/TOP.TXT"), "top\n");
    EXPECT_EQ(fat12_test::mtype(b, "/README.TXT"), "readme\n");
    EXPECT_TRUE(fat12_test::fsck_clean(b));
    EXPECT_TRUE(fs::is_empty(host("tmp")));
}

// An archive and a destination typed by their long names on a disk are the ones stored so.
TEST_F(OvunzipTest, LongNamesOnADiskNameItsFiles) {
    const std::string a = host("a.img").string();
    fat12_test::mformat(a, 1440);
    fat12_test::mcopy(a, host("d/ARC.ZIP").string(), "/My Archive.zip");
    // The directory is there before the run, so the tool has to find it by its long name rather
    // than make it.
    fat12_test::mtools_do("mmd", a, {"::/Unpacked Here"});
    RunResult r = ovunzip({"--image=A:=" + a, "A:\\My Archive", "A:\\Unpacked Here"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fat12_test::mtype(a, "/Unpacked Here/top.txt"), "top\n");
    // Exactly the two entries from before: no second directory was made beside the one that was
    // meant.
    EXPECT_EQ(fat12_test::mdir(a, "/", true), "::/My Archive.zip\n::/Unpacked Here/\n");
    EXPECT_TRUE(fat12_test::fsck_clean(a));
}

// A drive without a disk names the reason; nothing is made.
TEST_F(OvunzipTest, AnArchiveOrDestinationOnADriveWithoutADiskSaysSo) {
    // The image file is never created, and that is what makes A: a drive without a disk.
    const std::string image = "--image=A:=" + host("a.img").string();
    RunResult to_image = ovunzip({image, "ARC", "A:\\OUT"});
    EXPECT_EQ(to_image.status, 2);
    EXPECT_EQ(to_image.err, "ovunzip: A:\\OUT: No medium found\n");
    RunResult from_image = ovunzip({image, "A:\\ARC.ZIP", "OUT"});
    EXPECT_EQ(from_image.status, 2);
    EXPECT_EQ(from_image.err, "ovunzip: A:\\ARC.ZIP: No medium found\n");
    EXPECT_FALSE(fs::exists(host("d/OUT")));
    // Merely naming a missing image must not create it.
    EXPECT_FALSE(fs::exists(host("a.img")));
}

TEST_F(OvunzipTest, WithoutUnzipOnThePathItSaysSoAndMakesNothing) {
    // The directory outside holds no unzip, so it serves as a search path on which the program
    // cannot be found.
    const std::string no_unzip = host("outside").string();
    RunResult r = run(OVUNZIP_PATH, {"-d", "ARC", "NEW\\DIR"}, "d", &no_unzip);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "ovunzip: unzip is not installed (Debian package unzip); nothing was changed.\n");
    // NEW is the first directory that would have to be made for NEW\DIR, so its absence shows that
    // the check for unzip comes before any directory is made.
    EXPECT_FALSE(fs::exists(host("d/NEW")));
}

}  // namespace
}  // namespace tools_test
