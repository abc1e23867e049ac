// Directory search: order, attribute mask, "." and "..", wildcards, sizes and dates.
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <ctime>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Checks directory searches by building small host trees, mapping them as drive D and comparing
// what the find calls return with exact lists. Most tests go through the search helper, which runs
// a pattern to its end; the others hold DosFind records themselves, to step several searches in
// turn or look at one entry's size and date. Entries come back sorted by their 8.3 names, so the
// order in an expected list is part of the check. The one-letter constants keep the attribute
// tables short.
constexpr uint8_t R = pc::ATTR_READ_ONLY, H = pc::ATTR_HIDDEN, S = pc::ATTR_SYSTEM,
                  D = pc::ATTR_DIRECTORY;

class FindTest : public DosHostTest {
  protected:
    // A directory with one entry of every kind.
    void make_mixed() {
        // The host side decides the attributes: a leading dot makes an entry hidden, missing write
        // permission makes it read-only, and a pipe or socket counts as system.
        make_dir("d");
        make_file("d/b.txt", "bb");
        make_file("d/a.txt", "a");
        make_file("d/.hidden", "h");
        make_file("d/locked.txt", "l");
        ASSERT_EQ(chmod(host("d/locked.txt").c_str(), 0444), 0);
        ASSERT_EQ(mkfifo(host("d/pipe").c_str(), 0644), 0);
        make_socket("d/sock");
        make_dir("d/zdir");
        make_file("d/zdir/inner.txt");
        map('D', "d");
    }

    // Binding a Unix socket creates its directory entry, and the entry stays after the descriptor
    // is closed.
    void make_socket(const std::string& relative) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = host(relative);
        // Strictly less keeps one byte for the ending zero, which the zero-initialised address
        // already holds.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }

    void set_mtime(const std::string& relative, time_t when) {
        // utimes takes the access time first and the modification time second; both get the same
        // whole second.
        struct timeval times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimes(host(relative).c_str(), times), 0);
    }
};

TEST_F(FindTest, AttributeMaskChoosesWhatIsListed) {
    make_mixed();
    struct MaskCase {
        uint8_t mask;
        std::vector<Listed> expected;
    };
    // Plain and read-only files are listed whatever the mask, so R adds nothing to 0. H, S and D
    // each add their own kind to those files. HIDDEN~1 stands between B.TXT and LOCKED.TXT because
    // sorting uses the 8.3 name; by host name, .hidden would come first.
    const std::vector<MaskCase> cases = {
        {0, {{"A.TXT", 0}, {"B.TXT", 0}, {"LOCKED.TXT", R}}},
        {R, {{"A.TXT", 0}, {"B.TXT", 0}, {"LOCKED.TXT", R}}},
        {H, {{"A.TXT", 0}, {"B.TXT", 0}, {"HIDDEN~1", H}, {"LOCKED.TXT", R}}},
        {S, {{"A.TXT", 0}, {"B.TXT", 0}, {"LOCKED.TXT", R}, {"PIPE", S}, {"SOCK", S}}},
        {D, {{"A.TXT", 0}, {"B.TXT", 0}, {"LOCKED.TXT", R}, {"ZDIR", D}}},
        {0xFF,
         {{"A.TXT", 0},
          {"B.TXT", 0},
          {"HIDDEN~1", H},
          {"LOCKED.TXT", R},
          {"PIPE", S},
          {"SOCK", S},
          {"ZDIR", D}}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        EXPECT_EQ(search("D:\\*.*", c.mask), c.expected);
    }
}

TEST_F(FindTest, DotEntriesOnlyInASubdirectory) {
    make_mixed();
    EXPECT_EQ(search("D:\\ZDIR\\*.*", 0xFF),
              (std::vector<Listed>{{".", D}, {"..", D}, {"INNER.TXT", 0}}));
    // The dot entries are directories, so they vanish when the mask leaves out D.
    EXPECT_EQ(search("D:\\ZDIR\\*.*", 0), (std::vector<Listed>{{"INNER.TXT", 0}}));
    // The mapped directory is the root of the drive and has no parent to show, although the host
    // directory has both entries.
    for (const Listed& l : search("D:\\*.*", 0xFF))
        EXPECT_NE(l.name[0], '.') << l.name;
    ASSERT_EQ(pc::dos_set_current_directory("D:\\ZDIR"), pc::DOS_OK);
    // Without a drive or a leading backslash the pattern applies to the current directory, and
    // ".." climbs from there.
    EXPECT_EQ(names_of(search("*.*", D)), (std::vector<std::string>{".", "..", "INNER.TXT"}));
    EXPECT_EQ(names_of(search("..\\*.TXT", 0)),
              (std::vector<std::string>{"A.TXT", "B.TXT", "LOCKED.TXT"}));
}

TEST_F(FindTest, PatternsMatchAsDosMatchesThem) {
    make_dir("d");
    for (const char* name : {"a.txt", "ab.txt", "b.doc", "readme", "read.me", "x.t"})
        make_file(std::string("d/") + name);
    map('D', "d");
    struct PatternCase {
        const char* pattern;
        std::vector<std::string> expected;
    };
    // Base and extension are matched apart. "*" without a dot asks for an empty extension and
    // finds only README, while "*.*" finds every name. "*.T?" takes X.T, whose second extension
    // character is blank, but not the three letters of TXT.
    const std::vector<PatternCase> cases = {
        {"D:\\*.*", {"A.TXT", "AB.TXT", "B.DOC", "READ.ME", "README", "X.T"}},
        {"D:*.*", {"A.TXT", "AB.TXT", "B.DOC", "READ.ME", "README", "X.T"}},
        {"D:\\*.txt", {"A.TXT", "AB.TXT"}},
        {"D:\\?.TXT", {"A.TXT"}},
        {"D:\\A*.*", {"A.TXT", "AB.TXT"}},
        {"D:\\*", {"README"}},
        {"D:\\*.", {"README"}},
        {"D:\\READ*.*", {"READ.ME", "README"}},
        {"D:\\*.T?", {"X.T"}},
        {"D:\\*.?", {"README", "X.T"}},  // "?" also matches the blank padding
        {"D:/*.DOC", {"B.DOC"}},
        {"D:\\readme", {"README"}},
        {"D:\\NOSUCH.*", {}},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(names_of(search(c.pattern, 0)), c.expected) << c.pattern;
}

TEST_F(FindTest, FailuresSayWhatWasMissing) {
    make_mixed();
    pc::DosFind find{};
    // When nothing matches, a pattern with wildcards ends in "no more files" and a plain name in
    // "file not found". A directory the mask does not admit counts as not found.
    EXPECT_EQ(pc::dos_find_first("D:\\NOSUCH.*", 0, find), pc::DOS_NO_MORE_FILES);
    EXPECT_EQ(pc::dos_find_first("D:\\NOSUCH.TXT", 0, find), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_find_first("D:\\ZDIR", 0, find), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_find_first("D:\\NODIR\\*.*", 0, find), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_find_first("D:\\A.TXT\\*.*", 0, find), pc::DOS_PATH_NOT_FOUND);
    ASSERT_EQ(pc::dos_find_first("D:\\ZDIR", D, find), pc::DOS_OK);
    EXPECT_EQ(std::string(find.name), "ZDIR");
    EXPECT_EQ(pc::dos_find_next(find), pc::DOS_NO_MORE_FILES);
    // A finished search may be asked again and keeps giving the same answer.
    EXPECT_EQ(pc::dos_find_next(find), pc::DOS_NO_MORE_FILES);
}

TEST_F(FindTest, SearchesUnderWayDoNotDisturbEachOther) {
    make_dir("d");
    make_dir("d/one");
    make_dir("d/two");
    for (const char* name : {"one/a1", "one/a2", "one/a3", "two/b1", "two/b2"})
        make_file(std::string("d/") + name);
    map('D', "d");
    pc::DosFind first{}, second{};
    std::vector<std::string> seen_first, seen_second;
    ASSERT_EQ(pc::dos_find_first("D:\\ONE\\*.*", 0, first), pc::DOS_OK);
    seen_first.push_back(first.name);
    ASSERT_EQ(pc::dos_find_first("D:\\TWO\\*.*", 0, second), pc::DOS_OK);
    seen_second.push_back(second.name);
    // Enough other searches meanwhile to make sure a record names its own snapshot.
    for (int i = 0; i < 10; ++i)
        search("D:\\*.*", D);
    // The second search is stepped inside the first: A2 comes with B2, then A3 with the end of the
    // second. Reaching that end must not cut the first one short.
    while (pc::dos_find_next(first) == pc::DOS_OK) {
        seen_first.push_back(first.name);
        if (pc::dos_find_next(second) == pc::DOS_OK) seen_second.push_back(second.name);
    }
    EXPECT_EQ(seen_first, (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(seen_second, (std::vector<std::string>{"B1", "B2"}));
}

// A tree walk keeps its outer searches open while it runs many inner ones to their end.
TEST_F(FindTest, OuterSearchOutlivesManyInnerOnes) {
    make_dir("d");
    for (int i = 0; i < 150; ++i) {
        // Counting from 1000 gives every name four digits, so sorted order is creation order:
        // S1000 holds f0 and g0, and S1149 holds f149 and g149.
        std::string sub = "d/s" + std::to_string(1000 + i);
        make_dir(sub);
        make_file(sub + "/f" + std::to_string(i));
        make_file(sub + "/g" + std::to_string(i));
    }
    map('D', "d");
    // Searches given up half-way still hold their place for a while.
    for (int i = 0; i < 20; ++i) {
        pc::DosFind abandoned{};
        ASSERT_EQ(pc::dos_find_first("D:\\*.*", D, abandoned), pc::DOS_OK);
    }
    int outer_count = 0, inner_count = 0;
    pc::DosFind outer{};
    for (int r = pc::dos_find_first("D:\\*.*", D, outer); r == pc::DOS_OK;
         r = pc::dos_find_next(outer)) {
        ++outer_count;
        std::vector<Listed> inside = search(std::string("D:\\") + outer.name + "\\*.*", 0);
        // Mask 0 leaves out the dot entries, so just the two files remain. The assertion also
        // guards the indexing below.
        ASSERT_EQ(inside.size(), 2u) << outer.name;
        EXPECT_EQ(inside[0].name, "F" + std::to_string(outer_count - 1));
        EXPECT_EQ(inside[1].name, "G" + std::to_string(outer_count - 1));
        ++inner_count;
    }
    EXPECT_EQ(outer_count, 150);
    EXPECT_EQ(inner_count, 150);
}

TEST_F(FindTest, SizesAndDatesAsDosPacksThem) {
    make_dir("d");
    make_file("d/new.txt", std::string(1234, 'x'));
    make_file("d/old.txt", "old");
    make_file("d/huge.bin");
    // Truncating upwards gives a 5 GiB length without writing the data. The size field has 32
    // bits, and the largest value is expected, not the low bits, which would read as 1 GiB.
    ASSERT_EQ(truncate(host("d/huge.bin").c_str(), int64_t{5} << 30), 0);
    struct tm when {};
    // struct tm counts years from 1900 and months from 0, so this is 15 June 2021, 13:45:31 local
    // time. The -1 leaves it to mktime to work out daylight saving.
    when.tm_year = 2021 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 15;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 31;
    when.tm_isdst = -1;
    set_mtime("d/new.txt", mktime(&when));
    // A year after the Unix epoch is 1971. DOS dates begin in 1980, so 1 January 1980 at midnight
    // is expected.
    set_mtime("d/old.txt", 86400 * 365);
    map('D', "d");
    pc::DosFind find{};
    ASSERT_EQ(pc::dos_find_first("D:\\NEW.TXT", 0, find), pc::DOS_OK);
    EXPECT_EQ(find.size, 1234u);
    EXPECT_EQ(find.date, ((2021 - 1980) << 9) | (6 << 5) | 15);
    // Seconds are stored in steps of two, so 31 becomes 15 and the odd second is lost.
    EXPECT_EQ(find.time, (13 << 11) | (45 << 5) | 15);
    ASSERT_EQ(pc::dos_find_first("D:\\OLD.TXT", 0, find), pc::DOS_OK);
    EXPECT_EQ(find.date, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(find.time, 0);
    ASSERT_EQ(pc::dos_find_first("D:\\HUGE.BIN", 0, find), pc::DOS_OK);
    EXPECT_EQ(find.size, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace dos_test
