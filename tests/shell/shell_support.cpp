/*
 * Sets up a private copy of the program below a temporary root, runs it through the host's shell
 * with a script, and turns the files it leaves into values a test can compare. The destructor
 * deletes the root and the results with it, so they have to be read while the object lives.
 */
#include "shell_support.h"
#include "tests/support/png_read.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace shell_test {

// Integer division drops any fraction: 42 becomes 42 * 255 / 63 = 170, and 63 becomes 255.
Rgb shown(int r6, int g6, int b6) {
    return Rgb{r6 * 255 / 63, g6 * 255 / 63, b6 * 255 / 63};
}

// A final line end adds no empty line, while an empty line in the middle is kept; an empty text
// gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Both corners belong to the rectangle: x 192 to 223 and y 160 to 175 are 32 * 16 = 512 pixels. It
// must lie inside the picture, since at() checks no bounds.
int count_in(const Shot& shot, int x1, int y1, int x2, int y2, const Rgb& colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += shot.at(x, y) == colour;
    return n;
}

int Shot::count(const Rgb& colour) const {
    int n = 0;
    for (const Rgb& p : pixels)
        if (p == colour) ++n;
    return n;
}

ShellDirectory::ShellDirectory(const std::string& name) {
    root_ = fs::temp_directory_path() / ("ov_shell_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(program());
    const fs::path build = OV_BINARY_DIR;
    for (const char* file : {"ov", "OV.INI", "OV.DAT", "OV.DOC"})
        fs::copy_file(build / file, program() / file, fs::copy_options::overwrite_existing);
}

ShellDirectory::~ShellDirectory() {
    // Given an error code, remove_all reports a failure there; an exception leaving a destructor
    // would end the test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ShellDirectory::write(const fs::path& path, const std::string& content) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ShellDirectory::build_library(const char* tool, int frames,
                                   const std::string& pictures) const {
    const fs::path sources = root_ / "pictures.txt";
    write(sources, pictures);
    const std::string command =
        std::string("'") + tool + "' build --frames " + std::to_string(frames) + " --output '" +
        (program() / "OV.DAT").string() + "' '" + sources.string() + "' > /dev/null 2>&1";
    const int raw = std::system(command.c_str());
    // system() returns a wait status, so the exit code has to be unpacked before it is compared.
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

// The key is compared as a prefix and the first match alone is replaced. With no match the lines
// stay as they were, and the caller isn't told.
void ShellDirectory::set_ini_line(const std::string& key, const std::string& line) const {
    const std::string text = read(program() / "OV.INI");
    std::string out;
    size_t start = 0;
    bool replaced = false;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string current = text.substr(start, end - start);
        if (!replaced && current.compare(0, key.size(), key) == 0) {
            current = line;
            replaced = true;
        }
        out += current + "\r\n";
        start = end + 2;
    }
    write(program() / "OV.INI", out);
}

int ShellDirectory::run(const std::string& script, const std::string& arguments) const {
    return run_as("/", (program() / "ov").string() + " " + arguments, script);
}

int ShellDirectory::run_as(const std::string& start, const std::string& command,
                           const std::string& script) const {
    write(root_ / "script.txt", script);
    // When cd fails the command isn't started, and the status returned is that of cd.
    const std::string line = "cd " + start + " && " + command + " --headless --script " +
                             (root_ / "script.txt").string() + " --drive C:=" + drive().string() +
                             " 2> " + (root_ / "stderr.txt").string();
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool ShellDirectory::shot(const std::string& name, Shot& out) const {
    std::vector<uint32_t> pixels;
    if (!read_png((root_ / name).string(), pixels, out.width, out.height)) return false;
    out.pixels.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        out.pixels[i] = Rgb{static_cast<uint8_t>(pixels[i] >> 16),
                            static_cast<uint8_t>(pixels[i] >> 8), static_cast<uint8_t>(pixels[i])};
    }
    return true;
}

// The first "name": at any depth is taken, so a nested member is reached by calling this on its
// parent's text. Strings keep their quotes and escapes; a missing member gives an empty text.
std::string json_member(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = json.find(key);
    if (at == std::string::npos) return std::string();
    size_t i = at + key.size();
    const size_t start = i;
    int depth = 0;
    bool in_string = false;
    for (; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote doesn't end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket at depth 0 belongs to the enclosing object or array, not to the
            // value.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return json.substr(start, i - start);
}

}  // namespace shell_test
