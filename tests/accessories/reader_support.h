// The reader's tests: a temporary directory mapped as drive C:, files written there, and the
// reader's text opened on them without its screen.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "accessories/reader.h"
#include "tests/support/temp_drive.h"

namespace reader_test {

class ReaderTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drive_.map('C', "c"));
        reset_reader_settings();
    }
    void TearDown() override { close_text_file(); }

    void make_file(const std::string& relative, const std::string& content) {
        drive_.write(relative, content);
    }
    std::string host(const std::string& relative) const { return drive_.host(relative).string(); }

    // Writes name (an 8.3 name) on C: and opens it: C:\NAME.
    bool open(const std::string& name, const std::string& content) {
        make_file("c/" + name, content);
        path_ = "C:\\" + name;
        return open_text_file(path_.c_str());
    }

    // The loaded line at index i, or "<none>" past the loaded lines.
    static std::string line(int i) {
        const ReaderState& r = reader_state;
        if (i < 0 || i >= r.loaded_count) return "<none>";
        return r.line_table[i];
    }
    // File line n, paging down until it is loaded.
    static std::string file_line(int n) {
        const ReaderState& r = reader_state;
        for (int i = 0; i < 100000 && n >= r.loaded_first + r.loaded_count; ++i)
            reader_move(1081);  // PgDn
        return line(n - r.loaded_first);
    }
    // The line on the first text row.
    static std::string top_line() { return line(reader_state.reader_top); }
    // The file line on the first text row.
    static int top_file_line() { return reader_state.loaded_first + reader_state.reader_top; }

    std::string path_;
    test_support::TempDrive drive_;
};

}  // namespace reader_test
