// Runs the real ov program headless from a program directory of its own on drive C: of a
// temporary directory, and reads back what it left: the exit status, screenshots, state dumps
// and files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shell_test {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The 8-bit colour a 6-bit palette entry is shown in.
Rgb shown(int r6, int g6, int b6);

struct Shot {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int count(const Rgb& colour) const;
};

// The pixels in a rectangle that have a colour.
int count_in(const Shot& shot, int x1, int y1, int x2, int y2, const Rgb& colour);

std::string read_file(const fs::path& path);

// A text's lines, without their line ends (a text dump's rows).
std::vector<std::string> lines_of(const std::string& text);

class ShellDirectory {
  public:
    // C: is root/drive; the program directory C:\OV holds copies of ov, OV.INI, OV.DAT and
    // OV.DOC.
    explicit ShellDirectory(const std::string& name);
    ~ShellDirectory();

    fs::path root() const { return root_; }
    fs::path drive() const { return root_ / "drive"; }
    fs::path program() const { return root_ / "drive" / "OV"; }

    void write(const fs::path& path, const std::string& content) const;
    std::string read(const fs::path& path) const { return read_file(path); }
    // OV.INI with one of its lines (the one starting with key) replaced.
    void set_ini_line(const std::string& key, const std::string& line) const;
    // OV.DAT in the program directory made anew by the picture tool at `tool` from picture
    // sources, with `frames` frames a slot; false when the tool fails.
    bool build_library(const char* tool, int frames, const std::string& pictures) const;

    // Runs the script; arguments follow the platform's options. The exit status.
    int run(const std::string& script, const std::string& arguments = "") const;
    // The same, with ov started as the given command from the host directory start.
    int run_as(const std::string& start, const std::string& command,
               const std::string& script) const;
    bool shot(const std::string& name, Shot& out) const;
    std::string state(const std::string& name) const { return read(root_ / name); }

  private:
    fs::path root_;
};

// The text of a JSON member as dumped: "name":value up to the next , or } at depth 0.
std::string json_member(const std::string& json, const std::string& name);

}  // namespace shell_test
