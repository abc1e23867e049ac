// Host files read and written whole, byte for byte, and the fixtures the files/ tests compare
// against.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace files_test {

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void spit(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string fixture(const char* name) {
    return slurp(std::filesystem::path(OV_SOURCE_DIR) / "tests/fixtures/files" / name);
}

}  // namespace files_test
