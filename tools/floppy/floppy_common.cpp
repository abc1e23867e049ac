/*
 * Sets up the drive map, takes command lines apart and changes directories in steps that can be
 * undone. The map has to be in place before drives are asked about, so take_drive_options comes
 * first in a program. A directory is changed through a work directory inside it:
 * make_work_directory creates it, copy_tree can fill it, and replace_contents swaps old for new
 * with entries_of and move_entries. Failures in that work put their reason in the caller's string,
 * and the caller words the message.
 */
#include "tools/floppy/floppy_common.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/dos_host.h"

namespace floppy {

// Adds the newline itself, so formats come without one. The flush puts a progress line out before
// long work starts, even when the output is a pipe or a file.
void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

// Applies the default map, then the map file, then the options, so the command line has the last
// word. The options end at the first argument that is not one; from there on everything belongs to
// the program.
bool take_drive_options(int argc, char** argv, const char* program,
                        std::vector<std::string>& arguments) {
    pc::drive_map_default();
    std::string map = pc::program_drive_map_path(argc > 0 ? argv[0] : nullptr);
    // A negative result means the file could not be read, with the reason in errno; a positive one
    // is the number of the bad line. An empty path counts as no map file and no error.
    int bad = map.empty() ? 0 : pc::drive_map_load_file(map);
    if (bad < 0) {
        say("%s: cannot read %s: %s", program, map.c_str(), std::strerror(errno));
        return false;
    }
    if (bad > 0) {
        say("%s: %s, line %d: not a drive mapping (X: DIR)", program, map.c_str(), bad);
        return false;
    }
    int i = 1;
    for (; i < argc; ++i) {
        std::string message;
        if (!pc::drive_map_take_option(argc, argv, i, message)) break;
        if (!message.empty()) {
            say("%s: %s", program, message.c_str());
            return false;
        }
    }
    arguments.assign(argv + i, argv + argc);
    return true;
}

// "b:/q" gives 1 and leaves "/q" in rest. When no drive is found rest is not touched, so callers
// put the whole argument there beforehand. The casts matter because isalpha and toupper are
// undefined for negative char values.
int drive_argument(const std::string& argument, std::string& rest) {
    if (argument.size() < 2 || argument[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(argument[0])))
        return -1;
    rest = argument.substr(2);
    return std::toupper(static_cast<unsigned char>(argument[0])) - 'A';
}

std::vector<std::string> split_switches(const std::string& text) {
    std::vector<std::string> out;
    size_t start = text.find('/');
    // With no slash, start is npos and substr takes the whole text. An empty text gives no parts
    // at all, which is what a bare "A:" leaves behind.
    if (start != 0 && !text.empty()) out.push_back(text.substr(0, start));  // not a switch
    while (start != std::string::npos) {
        size_t next = text.find('/', start + 1);
        std::string one = text.substr(start, next == std::string::npos ? next : next - start);
        size_t colon = one.find(':');
        // Lower-casing stops at the colon, so a value after it keeps its case. Without a colon the
        // limit is npos and the whole switch is lowered.
        for (size_t i = 0; i < one.size() && i < colon; ++i)
            one[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(one[i])));
        out.push_back(one);
        start = next;
    }
    return out;
}

std::string letter(int drive) {
    return std::string(1, static_cast<char>('A' + drive)) + ":";
}

std::string grouped(uint64_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so earlier positions stay valid: 1474560 has 7 digits and gets commas
    // at 4 and then 1. The signed index lets short numbers end the loop: 720 starts at 0 and 64 at
    // -1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

void report_space(int drive) {
    uint16_t sectors, free_clusters, bytes, total;
    if (pc::dos_free_space(drive + 1, sectors, free_clusters, bytes, total) != pc::DOS_OK) return;
    // Widened to 64 bits before multiplying, so the products below cannot overflow: 1 sector of
    // 512 bytes times 2847 clusters is 1,457,664 bytes.
    uint64_t cluster = static_cast<uint64_t>(sectors) * bytes;
    say("%s bytes total disk space", grouped(cluster * total).c_str());
    say("%s bytes available on disk", grouped(cluster * free_clusters).c_str());
}

bool make_work_directory(const fs::path& dir, const std::string& purpose, fs::path& made,
                         std::string& error) {
    std::error_code code;
    for (int number = 0; number < 1000; ++number) {
        made = dir / (".ov" + purpose + "." + std::to_string(number));
        // Creating the directory is also the test for a free name. False without an error means a
        // directory of that name exists, so .ovcopy.0 is passed over for .ovcopy.1; a real error
        // ends the search.
        if (fs::create_directory(made, code)) return true;
        if (code) break;
    }
    error = code ? code.message() : "no free name for a work directory";
    return false;
}

// Lists everything before the caller moves anything, so renames do not disturb the iteration.
// Entries are left out by comparing paths as spelled, so leave_out must be built on the same dir.
// The error is written only on failure, which lets one string serve several calls and be tested
// once.
std::vector<fs::path> entries_of(const fs::path& dir, const std::vector<fs::path>& leave_out,
                                 std::string& error) {
    std::vector<fs::path> entries;
    std::error_code code;
    for (fs::directory_iterator it(dir, code), end; !code && it != end; it.increment(code)) {
        bool left = false;
        for (const fs::path& out : leave_out)
            if (it->path() == out) left = true;
        if (!left) entries.push_back(it->path());
    }
    if (code) error = code.message();
    return entries;
}

bool move_entries(const std::vector<fs::path>& entries, const fs::path& into, std::string& error) {
    std::vector<fs::path> moved;
    for (const fs::path& entry : entries) {
        std::error_code code;
        // A rename does not copy data, so both places must be on one file system; a work directory
        // inside dir sees to that.
        fs::rename(entry, into / entry.filename(), code);
        if (code) {
            // The reason is stored first, because the way back reuses code.
            error = entry.filename().string() + ": " + code.message();
            for (const fs::path& back : moved)
                fs::rename(into / back.filename(), back, code);
            return false;
        }
        moved.push_back(entry);
    }
    return true;
}

// The directory to must already exist. The skipped count adds up through the recursion, so the
// caller sets it to 0.
bool copy_tree(const fs::path& from, const fs::path& to, int& skipped, std::string& error) {
    std::error_code code;
    for (fs::directory_iterator it(from, code), end; !code && it != end; it.increment(code)) {
        fs::path target = to / it->path().filename();
        fs::file_status status = it->symlink_status(code);
        if (code) break;
        // Links are tested first, on a status that does not follow them, so a link to a directory
        // is recreated and not descended into.
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, code);
        } else if (fs::is_directory(status)) {
            if (!fs::create_directory(target, it->path(), code) && !code)
                code = std::make_error_code(std::errc::file_exists);
            if (!code && !copy_tree(it->path(), target, skipped, error)) return false;
            // The time is set after the contents are copied, because adding entries to a directory
            // changes its time.
            if (!code) fs::last_write_time(target, fs::last_write_time(it->path()), code);
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(it->path(), target, code);
            if (!code) fs::last_write_time(target, fs::last_write_time(it->path()), code);
        } else {
            ++skipped;
        }
        if (code) {
            error = it->path().string() + ": " + code.message();
            return false;
        }
    }
    if (code) error = from.string() + ": " + code.message();
    return !code;
}

namespace {

bool same_bytes(const fs::path& a, const fs::path& b) {
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    if (!in_a || !in_b) return false;
    char buffer_a[65536], buffer_b[65536];
    while (true) {
        in_a.read(buffer_a, sizeof buffer_a);
        in_b.read(buffer_b, sizeof buffer_b);
        if (in_a.gcount() != in_b.gcount()) return false;
        if (std::memcmp(buffer_a, buffer_b, static_cast<size_t>(in_a.gcount())) != 0) return false;
        // Files of 70,000 bytes end on the second block, of 4,464 bytes. At exactly 65,536 the
        // first read does not reach the end, so an empty second one finishes the loop. A read that
        // stops for another reason counts as a difference.
        if (in_a.gcount() == 0 || !in_a) return in_a.eof() && in_b.eof();
    }
}

}  // namespace

// Equal counts, plus each name of a being found in b with the same type, prove that the names
// match. The difference must come in empty: the deepest call fills it first, and outer calls keep
// that text.
bool same_tree(const fs::path& a, const fs::path& b, std::string& difference) {
    std::string error;
    std::vector<fs::path> in_a = entries_of(a, {}, error), in_b = entries_of(b, {}, error);
    if (!error.empty() || in_a.size() != in_b.size()) {
        difference = a.string() + ": not the same entries";
        return false;
    }
    for (const fs::path& entry : in_a) {
        fs::path other = b / entry.filename();
        std::error_code code;
        fs::file_status one = fs::symlink_status(entry, code),
                        two = fs::symlink_status(other, code);
        bool same = one.type() == two.type();
        if (same && fs::is_symlink(one))
            same = fs::read_symlink(entry, code) == fs::read_symlink(other, code);
        else if (same && fs::is_directory(one))
            same = same_tree(entry, other, difference);
        else if (same && fs::is_regular_file(one))
            same = same_bytes(entry, other);
        if (!same) {
            if (difference.empty()) difference = entry.string() + " differs";
            return false;
        }
    }
    return true;
}

// Two rounds of renames, old entries out and new ones in, with the deletion last. Until then the
// old contents exist in full in aside, so either round can be undone.
bool replace_contents(const fs::path& dir, const fs::path& staged, std::string& error) {
    fs::path aside;
    if (!make_work_directory(dir, "old", aside, error)) return false;
    std::vector<fs::path> old_entries = entries_of(dir, {staged, aside}, error);
    std::vector<fs::path> new_entries = entries_of(staged, {}, error);
    std::error_code code;
    // Both listings are checked before the first move. On failure move_entries has already tried
    // to put the entries back, and remove deletes aside only if it is empty, so nothing stranded
    // there is lost.
    if (!error.empty() || !move_entries(old_entries, aside, error)) {
        fs::remove(aside, code);
        return false;
    }
    if (!move_entries(new_entries, dir, error)) {
        std::vector<fs::path> moved_aside;
        for (const fs::path& entry : old_entries)
            moved_aside.push_back(aside / entry.filename());
        // A separate string, so that the reason for the first failure is the one reported.
        std::string ignored;
        move_entries(moved_aside, dir, ignored);
        fs::remove(aside, code);
        return false;
    }
    fs::remove(staged, code);
    fs::remove_all(aside, code);
    if (code) error = "the old contents stay in " + aside.string() + ": " + code.message();
    return !code;
}

}  // namespace floppy
