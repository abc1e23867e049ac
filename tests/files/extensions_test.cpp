// The file-type descriptions: which entry of the [Extensions] table describes a file name.
#include "files/extensions.h"

#include <gtest/gtest.h>

#include "files/settings.h"

namespace {

class Descriptions : public ::testing::Test {
  protected:
    void SetUp() override {
        set_default_settings();
        const char* table[] = {
            "TXT Text file",   "DOC Document",          "C   C source", "TX  Two letters",
            "ZIP ZIP archive", "TXT Second text entry", "EXE"};
        int entry = 1;
        for (const char* line : table)
            copy_setting(settings.type_descriptions[entry++], TYPE_DESCRIPTION_SIZE, line);
    }
};

TEST_F(Descriptions, TheExtensionAndABlankChooseTheFirstEntry) {
    struct Case {
        const char* name;
        int entry;
    };
    const Case cases[] = {
        {"readme.txt", 1},
        {"README.TXT", 1},
        {"ReadMe.TxT", 1},  // any case
        {"letter.doc", 2},
        {"main.c", 3},
        {"prog.tx", 4},
        {"pack.zip", 5},
        {"a.te", 0},  // the first letters of TXT, but no blank follows them in the entry
        {"a.t", 0},   // the same with one letter
        {"a.do", 0},
        {"readme", 0},     // no extension
        {"trailing.", 0},  // nothing after the dot
        {"unknown.xyz", 0},
        {"prog.exe", 0},      // an entry without a blank after its extension
        {"two.dots.txt", 0},  // the extension starts at the first dot: "dots.txt"
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe_file(c.name), c.entry) << c.name;
}

TEST_F(Descriptions, TheTextStartsAtTheFifthCharacter) {
    EXPECT_STREQ(type_description(1), "Text file");
    EXPECT_STREQ(type_description(3), "C source");
    EXPECT_STREQ(type_description(4), "Two letters");
    EXPECT_STREQ(type_description(7), "");  // "EXE" alone has no text
    EXPECT_STREQ(type_description(0), "");  // the empty entry
    EXPECT_STREQ(type_description(-1), "");
    EXPECT_STREQ(type_description(TYPE_DESCRIPTION_COUNT), "");
}

TEST_F(Descriptions, AnEmptyTableDescribesNothing) {
    set_default_settings();
    EXPECT_EQ(describe_file("readme.txt"), 0);
    EXPECT_STREQ(type_description(describe_file("readme.txt")), "");
}

}  // namespace
