// The help file's list of panel keys against the action table: a key the table holds no row
// for only beeps, and the help must say so; a key that has its action must not be said to
// beep.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell/actions.h"
#include "shell/commands.h"
#include "ui/keys.h"

namespace {

std::vector<std::string> panel_key_lines() {
    std::ifstream in(std::string(OV_SOURCE_DIR) + "/assets/help/OV.DOC", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const size_t start = text.find("\nPANEL KEYS\n");
    const size_t end = text.find("\nMOUSE AND POINTER TOOLS\n");
    std::vector<std::string> lines;
    if (start == std::string::npos || end == std::string::npos || end < start) return lines;
    std::istringstream block(text.substr(start, end - start));
    for (std::string line; std::getline(block, line);)
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ') lines.push_back(line);
    return lines;
}

// The keys a line names: its first column, up to the first run of two blanks, split at commas
// and blanks.
std::vector<std::string> keys_of(const std::string& line) {
    const size_t text_at = line.find("  ", 2);
    std::string column =
        line.substr(2, text_at == std::string::npos ? std::string::npos : text_at - 2);
    for (char& c : column)
        if (c == ',') c = ' ';
    std::istringstream words(column);
    std::vector<std::string> keys;
    for (std::string w; words >> w;)
        keys.push_back(w);
    return keys;
}

bool beeps(int16_t code) {
    return find_action(code) == nullptr;
}

TEST(HelpKeys, TheHelpSaysWhichPanelKeysOnlyBeep) {
    const std::vector<std::string> lines = panel_key_lines();
    ASSERT_FALSE(lines.empty());
    const struct {
        const char* key;
        int16_t code;
    } rows[] = {
        {"z", CODE_ZIP},         {"Alt-Z", CODE_ALT_Z}, {"U", CODE_UNZIP},    {"Alt-U", CODE_ALT_U},
        {"t", CODE_TREE},        {"w", CODE_WHERE_IS},  {"k", CODE_MAKE_DIR}, {"=", CODE_DISK_COPY},
        {"f", CODE_DISK_FORMAT}, {"y", CODE_COPY},      {"n", CODE_RENAME},   {"Alt-R", KEY_ALT_R},
        {"F1", CODE_HELP},       {"s", CODE_SETUP},     {"i", CODE_INSTALL},
    };
    for (const auto& row : rows) {
        int found = 0;
        for (const std::string& line : lines) {
            for (const std::string& key : keys_of(line)) {
                if (key != row.key) continue;
                ++found;
                EXPECT_EQ(line.find("beep") != std::string::npos, beeps(row.code))
                    << row.key << ": " << line;
            }
        }
        EXPECT_EQ(found, 1) << row.key;
    }
}

}  // namespace
