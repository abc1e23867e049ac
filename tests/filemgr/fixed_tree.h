// The small tree the tree-window tests drive: D:\ holds a (with a1 and a2) and b, E:\ holds
// e1; the drives are A:, D: and E:. The lines of D:'s tree: 1 A:, 2 D:, 3 E:, 4 D:\, 5 a, 6 a1,
// 7 a2, 8 b.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filemgr/location.h"
#include "filemgr/tree_window.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"

namespace tree_test {

class FixedTree : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const char* dir : {"d/a/a1", "d/a/a2", "d/b", "e/e1"})
            std::filesystem::create_directories(drive.host(dir));
        ASSERT_TRUE(drive.map('A', "floppy"));
        ASSERT_TRUE(drive.map('D', "d"));
        ASSERT_TRUE(drive.map('E', "e"));
    }
    void TearDown() override {
        reset_tree_window();
        UiTest::TearDown();
    }
    test_support::TempDrive drive;
};

// The current drive and directory.
inline std::string location() {
    char path[LOCATION_TEXT_SIZE];
    read_location_path(path, sizeof path);
    return path;
}

}  // namespace tree_test
