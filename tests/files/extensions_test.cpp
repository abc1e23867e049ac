// The file-type descriptions: the text of an [Extensions] entry that the long list shows.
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
        // Filling starts at 1 because entry 0 stays empty and stands for "no description".
        for (const char* line : table)
            copy_setting(settings.type_descriptions[entry++], TYPE_DESCRIPTION_SIZE, line);
    }
};

// Three characters of extension and a blank come first, so "C   C source" gives "C source".
// Numbers outside the table give an empty text rather than a read beyond it.
TEST_F(Descriptions, TheTextStartsAtTheFifthCharacter) {
    EXPECT_STREQ(type_description(1), "Text file");
    EXPECT_STREQ(type_description(3), "C source");
    EXPECT_STREQ(type_description(4), "Two letters");
    EXPECT_STREQ(type_description(7), "");  // "EXE" alone has no text
    EXPECT_STREQ(type_description(0), "");  // the empty entry
    EXPECT_STREQ(type_description(-1), "");
    EXPECT_STREQ(type_description(TYPE_DESCRIPTION_COUNT), "");
}

// describe_file() returns 0 when it finds nothing, and type_description(0) is empty, so one result
// can be handed straight to the other.
TEST_F(Descriptions, AnEmptyTableDescribesNothing) {
    set_default_settings();
    EXPECT_EQ(describe_file("readme.txt"), 0);
    EXPECT_STREQ(type_description(describe_file("readme.txt")), "");
}

}  // namespace
