/*
 * Checks the DOS path helpers against tables of literal paths and against buffers too small for
 * the result. Several helpers change their text in place, so their tests copy the literal into a
 * local array first and pass its size where the helper takes one. A size counts the terminating
 * zero: 8 bytes take 7 characters, and a longer result is cut rather than refused. The table rows
 * hold the rules for separators, roots, drives and dots, the bounds tests those for cut results.
 */
#include "filemgr/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The buffer starts as path, name is appended to it, and joined is the whole buffer afterwards. A
// separator on either side of the seam counts, so "C:\WORK" with "\SRC" gets no second one.
struct JoinCase {
    const char* path;
    const char* name;
    const char* joined;
};

class JoinPath : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPath, PutsExactlyOneBackslashBetween) {
    const JoinCase& c = GetParam();
    char path[DOS_PATH_SIZE];
    // The copy has no bound of its own, so the path of a new row must fit DOS_PATH_SIZE with its
    // zero.
    std::strcpy(path, c.path);
    join_path(path, sizeof path, c.name);
    EXPECT_STREQ(path, c.joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPath,
    ::testing::Values(JoinCase{"C:", "WORK", "C:\\WORK"}, JoinCase{"C:\\", "WORK", "C:\\WORK"},
                      JoinCase{"", "WORK", "\\WORK"}, JoinCase{"\\", "DOS", "\\DOS"},
                      JoinCase{"C:\\WORK", "\\", "C:\\WORK\\"},
                      JoinCase{"C:\\WORK\\", "\\", "C:\\WORK\\"}, JoinCase{"", "\\", "\\"},
                      JoinCase{"C:\\WORK", "\\SRC", "C:\\WORK\\SRC"},
                      JoinCase{"C:\\A\\B", "C.TXT", "C:\\A\\B\\C.TXT"},
                      // A doubled backslash at the end does not survive.
                      JoinCase{"C:\\A\\\\", "B", "C:\\A\\B"}));

TEST(JoinPathBounds, CutsAtTheBuffer) {
    // Five characters, the added backslash and one letter of the name make 7, and the zero fills
    // the eighth byte.
    char path[8] = "C:\\AB";
    join_path(path, sizeof path, "LONGNAME");
    EXPECT_STREQ(path, "C:\\AB\\L");

    // The text and its zero already fill all 6 bytes, so not even the separator may be added.
    char full[6] = "C:\\AB";
    join_path(full, sizeof full, "X");
    EXPECT_STREQ(full, "C:\\AB");

    // The guard bytes past a small buffer stay untouched.
    char guarded[12];
    std::memset(guarded, '#', sizeof guarded);
    std::strcpy(guarded, "C:");
    // The size passed is 6 although the array has 12 bytes. "C:\WO" puts its zero at index 5, so
    // index 6 is the first byte that must keep its '#'.
    join_path(guarded, 6, "WORKING");
    EXPECT_STREQ(guarded, "C:\\WO");
    EXPECT_EQ(guarded[6], '#');
}

// The result is 1 when a separator was taken off and 0 when the text stayed as it was. "A:\" and
// "AB\" are equally long, but only the first is a root: the colon decides, not the length.
struct StripCase {
    const char* path;
    const char* stripped;
    int result;
};

class StripTrailingSlash : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripTrailingSlash, RemovesOneSeparatorButNotFromARoot) {
    const StripCase& c = GetParam();
    char path[DOS_PATH_SIZE];
    std::strcpy(path, c.path);
    EXPECT_EQ(strip_trailing_slash(path), c.result);
    EXPECT_STREQ(path, c.stripped);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripTrailingSlash,
                         ::testing::Values(StripCase{"\\", "\\", 0}, StripCase{"/", "/", 0},
                                           StripCase{"A:\\", "A:\\", 0}, StripCase{"A:/", "A:/", 0},
                                           StripCase{"C:\\WORK\\", "C:\\WORK", 1},
                                           StripCase{"C:\\WORK/", "C:\\WORK", 1},
                                           StripCase{"C:\\WORK", "C:\\WORK", 0},
                                           StripCase{"", "", 0}, StripCase{"A:", "A:", 0},
                                           StripCase{"AB\\", "AB", 1},
                                           StripCase{"C:\\A\\\\", "C:\\A\\", 1}));

TEST(EndsWithSeparator, BackslashOrSlashAtTheEnd) {
    EXPECT_TRUE(ends_with_separator("C:\\"));
    EXPECT_TRUE(ends_with_separator("DIR/"));
    EXPECT_TRUE(ends_with_separator("\\"));
    // An empty text has no last character to look at and must simply give false.
    EXPECT_FALSE(ends_with_separator(""));
    EXPECT_FALSE(ends_with_separator("C:"));
    EXPECT_FALSE(ends_with_separator("C:\\DOS"));
}

// The directory keeps its closing separator and the extension its dot, so the four parts in a row
// give the path again unless one was cut. The last dot after the last separator starts the
// extension: "A.B\FILE" has none, and ".." is wholly a name.
struct SplitCase {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
};

class SplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, TakesAPathApartTheDosWay) {
    const SplitCase& c = GetParam();
    PathParts parts;
    split_path(c.path, parts);
    EXPECT_STREQ(parts.drive, c.drive);
    EXPECT_STREQ(parts.directory, c.directory);
    EXPECT_STREQ(parts.name, c.name);
    EXPECT_STREQ(parts.extension, c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPath,
    ::testing::Values(
        SplitCase{"C:\\OV\\OV.EXE", "C:", "\\OV\\", "OV", ".EXE"},
        SplitCase{"OV.EXE", "", "", "OV", ".EXE"}, SplitCase{"C:OV", "C:", "", "OV", ""},
        SplitCase{"DOC\\READ.ME", "", "DOC\\", "READ", ".ME"},
        SplitCase{"A.B\\FILE", "", "A.B\\", "FILE", ""},
        SplitCase{"DIR/SUB/X.ZIP", "", "DIR/SUB/", "X", ".ZIP"},
        SplitCase{"C:\\", "C:", "\\", "", ""}, SplitCase{"ARCH.TAR.GZ", "", "", "ARCH.TAR", ".GZ"},
        SplitCase{"C:\\WORK\\..", "C:", "\\WORK\\", "..", ""}, SplitCase{"", "", "", "", ""},
        // Parts longer than DOS allows are cut.
        SplitCase{"LONGFILENAME.TEXT", "", "", "LONGFILE", ".TEX"}));

TEST(SplitPathBounds, ALongDirectoryIsCut) {
    // The directory part is 102 characters, the 100 letters and a backslash on each side. It is
    // cut to its field, while the name and extension still come from the end of the full path.
    std::string path = "C:\\" + std::string(100, 'D') + "\\F.TXT";
    PathParts parts;
    split_path(path.c_str(), parts);
    EXPECT_EQ(std::strlen(parts.directory), size_t{PATH_DIRECTORY_SIZE - 1});
    EXPECT_STREQ(parts.name, "F");
    EXPECT_STREQ(parts.extension, ".TXT");
}

TEST(FileNamePart, NameAndExtensionOnly) {
    // Room for an 8.3 name: 8 characters, the dot, 3 more and the zero. The value returned is the
    // length written.
    char out[13];
    EXPECT_EQ(file_name_part("DOC\\READ.ME", out, sizeof out), 7);
    EXPECT_STREQ(out, "READ.ME");
    EXPECT_EQ(file_name_part("C:\\DOS\\", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(file_name_part("B:SETUP.EXE", out, sizeof out), 9);
    EXPECT_STREQ(out, "SETUP.EXE");
    EXPECT_EQ(file_name_part("dir/member.txt", out, sizeof out), 10);
    EXPECT_STREQ(out, "member.txt");

    char small[5];
    // For a cut name the length is that of the cut text, 4 here, not the 12 characters of the full
    // name.
    EXPECT_EQ(file_name_part("C:\\AUTOEXEC.BAT", small, sizeof small), 4);
    EXPECT_STREQ(small, "AUTO");
}

// The name is cut off in place and what stands before it stays, so a bare file name leaves an
// empty text and "C:EDIT.COM" leaves "C:".
struct DirectoryCase {
    const char* path;
    const char* directory;
};

class DirectoryPart : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryPart, KeepsDriveAndDirectoryWithItsBackslash) {
    char path[DOS_PATH_SIZE];
    std::strcpy(path, GetParam().path);
    directory_part(path);
    EXPECT_STREQ(path, GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryPart,
                         ::testing::Values(DirectoryCase{"C:\\DOS\\EDIT.COM", "C:\\DOS\\"},
                                           DirectoryCase{"C:\\DOS\\", "C:\\DOS\\"},
                                           DirectoryCase{"EDIT.COM", ""},
                                           DirectoryCase{"C:EDIT.COM", "C:"},
                                           DirectoryCase{"\\EDIT.COM", "\\"},
                                           DirectoryCase{"A/B/C", "A/B/"}, DirectoryCase{"", ""}));

TEST(Concatenate, JoinsTwoTextsWithinTheBuffer) {
    // Nine characters fit: "ovzip -a" has 8 and stays whole, while "ovunzip -d X" has 12 and loses
    // its last three.
    char out[10];
    concatenate(out, sizeof out, "ovzip", " -a");
    EXPECT_STREQ(out, "ovzip -a");
    concatenate(out, sizeof out, "ovunzip", " -d X");
    EXPECT_STREQ(out, "ovunzip -");
    concatenate(out, sizeof out, "", "");
    EXPECT_STREQ(out, "");
    // The output may be the first text itself.
    std::strcpy(out, "ab");
    // Callers may append in place this way, so the first text must not be cleared or overwritten
    // before it is read.
    concatenate(out, sizeof out, out, "cd");
    EXPECT_STREQ(out, "abcd");
}

// The position counts characters from 0. One past the end means the end, so 99 in "ABC" appends
// just as 3 does.
struct InsertCase {
    const char* text;
    size_t position;
    const char* inserted;
    const char* result;
};

class InsertText : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertText, PutsTheTextBeforeThePosition) {
    const InsertCase& c = GetParam();
    char text[DOS_PATH_SIZE];
    std::strcpy(text, c.text);
    insert_text(text, sizeof text, c.position, c.inserted);
    EXPECT_STREQ(text, c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertText,
                         ::testing::Values(InsertCase{"EDIT .TXT", 5, "FILE", "EDIT FILE.TXT"},
                                           InsertCase{"ABC", 0, "x", "xABC"},
                                           InsertCase{"ABC", 3, "x", "ABCx"},
                                           InsertCase{"ABC", 99, "x", "ABCx"},
                                           InsertCase{"ABC", 1, "", "ABC"},
                                           InsertCase{"", 0, "new", "new"}));

TEST(InsertTextBounds, TheResultIsCutToTheBuffer) {
    char text[8] = "ABCDEF";
    // The full result "ABxyzCDEF" has 9 characters; the buffer takes 7, so the tail loses "EF" and
    // the inserted text stays whole.
    insert_text(text, sizeof text, 2, "xyz");
    EXPECT_STREQ(text, "ABxyzCD");

    // A command line of 160 bytes keeps its head and the inserted text when the tail is long.
    char command[160];
    // The line has 5 + 150 = 155 characters and fits. Five more make 160, one over the 159 that
    // fit beside the zero, so a single T is lost.
    std::string line = "copy " + std::string(150, 'T');
    std::strcpy(command, line.c_str());
    insert_text(command, sizeof command, 5, "A:\\X ");
    EXPECT_EQ(std::strlen(command), size_t{159});
    EXPECT_EQ(std::string(command, 10), "copy A:\\X ");
}

}  // namespace
