// 8.3 names of host names: which names are kept, which get aliases, and that every name
// shown can be typed back to reach its file or directory.
#include <algorithm>
#include <map>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Checks how host names turn into 8.3 names and back. One table pairs the host entries of a
// directory with the names they must show; the first test compares a search with it and resolves
// each name to its host path, and the second types each name in both cases to read the file or
// enter the directory. Each case gets its own host directory, mapped as D in turn, so names of
// different cases cannot collide. The remaining tests cover typed long names, stable numbering,
// two-digit numbers and newly created entries.
struct NameCase {
    const char* label;
    std::vector<std::string> hosts;               // a trailing "/" makes a directory
    std::map<std::string, std::string> expected;  // host name -> 8.3 name
};

// The table is built once and returned by reference. Both loops use the distance of a case from
// data() as its directory number, which works only while they share this one vector.
const std::vector<NameCase>& name_cases() {
    // A name that fits 8.3 is kept in upper case, unless another differs from it only in case. The
    // rest get up to six base characters, "~", a number and up to three extension characters.
    // Spaces and all dots but the last are dropped, and other unsuitable characters become "_":
    // ".my [a];b&c.txt" gives MY_A__~1.TXT. Kept names claim their places first, then aliases are
    // numbered in host name order, so with LONGFI~2.TXT kept, files A, B and C get 1, 3 and 4.
    static const std::vector<NameCase> cases = {
        {"valid name upper-cased", {"readme.txt"}, {{"readme.txt", "README.TXT"}}},
        {"long name with spaces", {"Long File Name.txt"}, {{"Long File Name.txt", "LONGFI~1.TXT"}}},
        {"names differing only in case",
         {"Notes.TXT", "notes.txt"},
         {{"Notes.TXT", "NOTES~1.TXT"}, {"notes.txt", "NOTES~2.TXT"}}},
        {"brackets, semicolon, ampersand, space, leading dot",
         {".my [a];b&c.txt"},
         {{".my [a];b&c.txt", "MY_A__~1.TXT"}}},
        {"two dots", {"my.file.txt"}, {{"my.file.txt", "MYFILE~1.TXT"}}},
        {"nine characters, no extension", {"ninechars"}, {{"ninechars", "NINECH~1"}}},
        {"directory with extension", {"project.d/"}, {{"project.d", "PROJECT.D"}}},
        {"long directory with extension",
         {"Source Files.backup/"},
         {{"Source Files.backup", "SOURCE~1.BAC"}}},
        {"alias taken by a kept name",
         {"Long File Name.txt", "longfi~1.txt"},
         {{"longfi~1.txt", "LONGFI~1.TXT"}, {"Long File Name.txt", "LONGFI~2.TXT"}}},
        {"numbers taken by kept names are skipped",
         {"longfi~2.txt", "Long File A.txt", "Long File B.txt", "Long File C.txt"},
         {{"longfi~2.txt", "LONGFI~2.TXT"},
          {"Long File A.txt", "LONGFI~1.TXT"},
          {"Long File B.txt", "LONGFI~3.TXT"},
          {"Long File C.txt", "LONGFI~4.TXT"}}},
        {"aliases in host name order",
         {"Long File B.txt", "Long File A.txt"},
         {{"Long File A.txt", "LONGFI~1.TXT"}, {"Long File B.txt", "LONGFI~2.TXT"}}},
        {"shell characters", {"a$b%c!.c"}, {{"a$b%c!.c", "A_B_C_~1.C"}}},
        {"leading tilde", {"~backup"}, {{"~backup", "_BACKU~1"}}},
        {"non-ASCII letter counts once", {"caf\xc3\xa9.txt"}, {{"caf\xc3\xa9.txt", "CAF_~1.TXT"}}},
        {"long extension",
         {"archive.tar.gz", "page.html"},
         {{"archive.tar.gz", "ARCHIV~1.GZ"}, {"page.html", "PAGE~1.HTM"}}},
        {"kept names beside an extension-less twin",
         {"README", "readme.txt", "Makefile"},
         {{"README", "README"}, {"readme.txt", "README.TXT"}, {"Makefile", "MAKEFILE"}}},
        {"device names",
         {"nul", "con.txt", "Com1", "lpt10"},
         {{"nul", "NUL~1"}, {"con.txt", "CON~1.TXT"}, {"Com1", "COM1~1"}, {"lpt10", "LPT10"}}},
        {"dot file without extension", {".profile"}, {{".profile", "PROFIL~1"}}},
        {"trailing dot", {"notes."}, {{"notes.", "NOTES~1"}}},
    };
    return cases;
}

class NameTableTest : public DosHostTest {};

TEST_F(NameTableTest, HostNamesGetTheirDosNames) {
    for (const NameCase& c : name_cases()) {
        SCOPED_TRACE(c.label);
        std::string dir = "case" + std::to_string(&c - name_cases().data());
        make_dir(dir);
        for (const std::string& h : c.hosts) {
            if (h.back() == '/')
                make_dir(dir + "/" + h.substr(0, h.size() - 1));
            else
                make_file(dir + "/" + h, h);
        }
        // Mapping D again points the letter at this case's directory, replacing the one before.
        map('D', dir);
        std::map<std::string, std::string> shown;  // 8.3 name -> host name
        // The mask joins the hidden, system and directory bits, so dot files and directories are
        // listed as well. Being a drive root, the directory adds no "." or "..".
        for (const Listed& l : search("D:\\*.*", 0x16)) {
            EXPECT_TRUE(shown.find(l.name) == shown.end()) << "twice: " << l.name;
            shown[l.name] = "";
        }
        // Equal counts, together with finding each expected name below, mean that nothing
        // unexpected was listed.
        ASSERT_EQ(shown.size(), c.expected.size());
        for (const auto& [host_name, dos_name] : c.expected) {
            ASSERT_EQ(shown.count(dos_name), 1u) << host_name << " should show as " << dos_name;
            std::string host_path;
            ASSERT_EQ(pc::dos_host_path(("D:\\" + dos_name).c_str(), host_path), pc::DOS_OK);
            EXPECT_EQ(host_path, host(dir + "/" + host_name));
        }
    }
}

TEST_F(NameTableTest, EveryNameShownCanBeTypedBackToItsEntry) {
    for (const NameCase& c : name_cases()) {
        SCOPED_TRACE(c.label);
        std::string dir = "typed" + std::to_string(&c - name_cases().data());
        make_dir(dir);
        for (const std::string& h : c.hosts) {
            if (h.back() == '/') {
                make_dir(dir + "/" + h.substr(0, h.size() - 1));
                // The file inside holds the directory's name with its slash, so reading it later
                // proves which directory was entered. Plain files likewise hold their own names.
                make_file(dir + "/" + h + "inside.txt", h);
            } else {
                make_file(dir + "/" + h, h);
            }
        }
        map('D', dir);
        for (const Listed& l : search("D:\\*.*", 0x16)) {
            for (char ch : l.name) {
                bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                             std::string("._-~@").find(ch) != std::string::npos;
                EXPECT_TRUE(plain) << l.name << " holds " << ch;
            }
        }
        for (const auto& [host_name, dos_name] : c.expected) {
            std::string lower = dos_name;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(ch));
            // The expected names carry no slash, so the host list is searched for the name with
            // one to tell directories from files.
            bool directory =
                c.hosts.end() != std::find(c.hosts.begin(), c.hosts.end(), host_name + "/");
            for (const std::string& typed : {dos_name, lower}) {
                if (!directory) {
                    EXPECT_EQ(dos_read_all("D:\\" + typed), host_name) << typed;
                    continue;
                }
                ASSERT_EQ(pc::dos_set_current_directory(("D:\\" + typed).c_str()), pc::DOS_OK)
                    << typed;
                char cwd[pc::DOS_PATH_MAX + 1];
                // Drives are numbered from 1 for A, so 4 is D. The path comes back without drive
                // or leading backslash, and in upper case even when it was typed in lower case.
                ASSERT_EQ(pc::dos_get_current_directory(4, cwd), pc::DOS_OK);
                EXPECT_EQ(std::string(cwd), dos_name);
                EXPECT_EQ(dos_read_all("D:INSIDE.TXT"), host_name + "/");
                // Changing the DOS directory moves the host process along with it.
                EXPECT_EQ(host_cwd(), host(dir + "/" + host_name));
                // Going back to the root lets the next spelling, and the next case, start from the
                // top of the drive.
                ASSERT_EQ(pc::dos_set_current_directory("D:\\"), pc::DOS_OK);
            }
        }
    }
}

TEST_F(NameTableTest, HostNamesThemselvesFindTheirFilesInAnyCase) {
    make_dir("d");
    make_file("d/Long File Name.txt", "long");
    make_file("d/ov-list$.tmp", "list");
    map('D', "d");
    EXPECT_EQ(dos_read_all("D:\\Long File Name.txt"), "long");
    EXPECT_EQ(dos_read_all("D:\\LONG FILE NAME.TXT"), "long");
    EXPECT_EQ(dos_read_all("d:\\ov-list$.tmp"), "list");
    // An alias has to be typed in full: without its extension it names nothing. The "?" on the
    // next line is not expanded either, so both give code 2, file not found.
    EXPECT_EQ(dos_read_all("D:\\LONGFI~1"), "<error 2>");
    EXPECT_EQ(dos_read_all("D:\\LONGFI~1.TX?"), "<error 2>");
}

TEST_F(NameTableTest, AliasesStayWhileTheDirectoryDoesNotChange) {
    make_dir("d");
    make_file("d/Long File B.txt", "b");
    make_file("d/Long File C.txt", "c");
    map('D', "d");
    std::vector<Listed> first = search("D:\\*.*", 0x16);
    // Asking twice must give the same aliases, because a program may keep a name from one search
    // and open it later.
    EXPECT_EQ(search("D:\\*.*", 0x16), first);
    EXPECT_EQ(dos_read_all("D:\\LONGFI~1.TXT"), "b");
    EXPECT_EQ(dos_read_all("D:\\LONGFI~2.TXT"), "c");
    // The order follows the host names, so a new name that sorts after them moves nothing.
    make_file("d/Long File D.txt", "d");
    // File D sorts last and takes number 3. A new "Long File A.txt" would sort first and take
    // number 1 from B.
    EXPECT_EQ(dos_read_all("D:\\LONGFI~1.TXT"), "b");
    EXPECT_EQ(dos_read_all("D:\\LONGFI~2.TXT"), "c");
    EXPECT_EQ(dos_read_all("D:\\LONGFI~3.TXT"), "d");
}

TEST_F(NameTableTest, TenAliasesOfOnePrefixShortenTheBase) {
    make_dir("d");
    // The digits 0 to 9 sort in counting order, so file 0 gets number 1 and file 9 gets number 10.
    for (int i = 0; i < 10; ++i)
        make_file("d/Long File " + std::to_string(i) + ".txt");
    map('D', "d");
    std::vector<std::string> names = names_of(search("D:\\*.*", 0));
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "LONGFI~1.TXT");
    EXPECT_EQ(names[8], "LONGFI~9.TXT");
    // "~10" needs three of the eight characters, so the base shrinks from LONGFI to LONGF. It is
    // listed last because "~" sorts after "I".
    EXPECT_EQ(names.back(), "LONGF~10.TXT");
    std::string host_path;
    ASSERT_EQ(pc::dos_host_path("D:\\LONGF~10.TXT", host_path), pc::DOS_OK);
    EXPECT_EQ(host_path, host("d/Long File 9.txt"));
}

TEST_F(NameTableTest, CreatedEntriesKeepTheNameAsGiven) {
    map('D', "d");
    int handle;
    // The host keeps the mixed case as typed; only the DOS view shows it in upper case.
    ASSERT_EQ(pc::dos_create("D:\\NewFile.Txt", 0, handle), pc::DOS_OK);
    pc::dos_close(handle);
    // A name with a space is accepted and kept on the host, and searches show it by an alias like
    // any other long name.
    ASSERT_EQ(pc::dos_make_directory("D:\\Work Dir"), pc::DOS_OK);
    EXPECT_TRUE(host_exists("d/NewFile.Txt"));
    EXPECT_TRUE(host_exists("d/Work Dir"));
    EXPECT_EQ(names_of(search("D:\\*.*", 0x10)),
              (std::vector<std::string>{"NEWFILE.TXT", "WORKDI~1"}));
}

}  // namespace
}  // namespace dos_test
