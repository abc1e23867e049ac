// The interpreter's built-in commands, with the texts DOS shows.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos_host.h"
#include "platform/interpreter.h"
#include "platform/interpreter_words.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace pc {

using namespace interpreter_detail;

namespace {

// A DOS date holds the day in bits 0 to 4, the month in bits 5 to 8 and the years since 1980 above
// them. 0x1869 is year 12, month 3, day 9 and gives "03-09-92"; the remainder keeps the year at
// two digits, so 2000 shows as 00.
std::string dos_date(uint16_t date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", (date >> 5) & 15, date & 31,
                  ((date >> 9) + 80) % 100);
    return text;
}

// The hour is in the top five bits, the minute in the six below; the seconds are not shown. Hours
// 0 and 12 both show as 12: 0:05 gives "12:05a" and 13:05 gives " 1:05p".
std::string dos_time(uint16_t time) {
    int hour = time >> 11, minute = (time >> 5) & 63;
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d%c", hour % 12 == 0 ? 12 : hour % 12, minute,
                  hour < 12 ? 'a' : 'p');
    return text;
}

}  // namespace

// False means that the word is no built-in and dispatch should look further. A built-in that fails
// has shown its message and still returns true, or its name would be searched for as a program.
bool Interpreter::builtin(const std::string& word, const std::string& rest, bool called) {
    std::string w = upper(word);
    // "cd..", "cd\", "echo." need no blank after the command.
    std::string tail = rest;
    for (const char* name : {"CD", "CHDIR", "MD", "MKDIR", "RD", "RMDIR", "ECHO"}) {
        size_t n = std::strlen(name);
        if (w.size() > n && w.compare(0, n, name) == 0 && (w[n] == '.' || w[n] == '\\')) {
            // What is glued to the name goes back in front of the rest: "cd.." becomes CD with the
            // tail "..".
            tail = word.substr(n) + rest;
            w = name;
            if (w == "ECHO") {
                // The first character is the dot or backslash itself and is dropped. "echo." thus
                // prints an empty line, where ECHO alone would tell its state.
                print_line(trim(tail.substr(1)).empty() ? "" : tail.substr(1));
                return true;
            }
            break;
        }
    }
    std::string args = trim(tail);
    if (w == "REM") return true;
    if (w == "ECHO") {
        // Gets the tail untrimmed, since blanks in front of the text belong to the output.
        cmd_echo(tail);
    } else if (w == "CD" || w == "CHDIR") {
        cmd_cd(args);
    } else if (w == "MD" || w == "MKDIR") {
        if (args.empty())
            error("Required parameter missing");
        else if (dos_make_directory(args.c_str()) != DOS_OK)
            error("Unable to create directory");
    } else if (w == "RD" || w == "RMDIR") {
        if (args.empty())
            error("Required parameter missing");
        else if (dos_remove_directory(args.c_str()) != DOS_OK)
            error("Invalid path, not directory,\r\nor directory not empty");
    } else if (w == "DIR") {
        cmd_dir(tail);
    } else if (w == "COPY") {
        cmd_copy(tail);
    } else if (w == "XCOPY" || w == "XCOPY.EXE") {
        cmd_xcopy(tail);
    } else if (w == "DEL" || w == "ERASE") {
        cmd_del(tail);
    } else if (w == "REN" || w == "RENAME") {
        cmd_ren(args);
    } else if (w == "TYPE") {
        cmd_type(args);
    } else if (w == "PAUSE") {
        cmd_pause();
    } else if (w == "CLS") {
        // With the output redirected to a file or to NUL the screen is left alone.
        if (out_.to_screen()) text_clear_page();
    } else if (w == "EXIT") {
        // Only sets the flag; the loops see it through stopping(), and run_batches then drops the
        // batches still on the stack.
        exit_ = true;
    } else if (w == "IF") {
        cmd_if(tail, called);
    } else if (w == "CALL") {
        // Goes straight to dispatch, as execute has already expanded the line and opened its
        // redirection. The true makes a batch go on top of the running one instead of replacing
        // it.
        dispatch(tail, true);
    } else if (w == "GOTO") {
        cmd_goto(args);
    } else {
        return false;
    }
    return true;
}

void Interpreter::cmd_echo(const std::string& rest) {
    // Only the one character that separates the command from its text is dropped: "echo   hi"
    // prints "  hi".
    std::string text = rest.empty() ? rest : rest.substr(1);
    std::string word = upper(trim(text));
    if (word.empty()) {
        print_line(echo_ ? "ECHO is on" : "ECHO is off");
    } else if (word == "ON" || word == "OFF") {
        echo_ = word == "ON";
    } else {
        print_line(text);
    }
}

void Interpreter::cmd_cd(const std::string& args) {
    if (args.empty() || (args.size() == 2 && args[1] == ':')) {
        // Drives are counted from 1 for A here, with 0 for the current one: "c:" gives 3, and the
        // letter is worked out from 3 - 1. A drive alone is shown, not changed to.
        int drive = args.empty() ? 0 : std::toupper(static_cast<unsigned char>(args[0])) - 'A' + 1;
        char dir[DOS_PATH_MAX + 1];
        if (dos_get_current_directory(drive, dir) != DOS_OK) {
            error("Invalid drive specification");
            return;
        }
        int letter = drive == 0 ? dos_current_disk() : drive - 1;
        print_line(std::string(1, static_cast<char>('A' + letter)) + ":\\" + dir);
        return;
    }
    if (dos_set_current_directory(args.c_str()) != DOS_OK) error("Invalid directory");
}

void Interpreter::change_drive(char letter) {
    // Counted from 0 for A, unlike the drive number in cmd_cd.
    int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (!drive_mapped(drive)) {
        error("Invalid drive specification");
        return;
    }
    dos_select_disk(drive);
}

void Interpreter::cmd_dir(const std::string& rest) {
    std::vector<std::string> words, switches;
    split_arguments(rest, words, switches);
    bool wide = has_switch(switches, "/W");
    std::string pattern = words.empty() ? std::string("*.*") : words[0];
    // A bare drive, a trailing backslash or the name of a directory means everything in it: "C:"
    // becomes "C:*.*".
    if (pattern.back() == '\\' || pattern.back() == ':')
        pattern += "*.*";
    else if (dos_directory(pattern))
        pattern = in_directory(pattern, "*.*");
    std::string dir = directory_part(pattern);
    std::string full;
    if (dos_full_path(dir.empty() ? std::string(".") : dir, full) != DOS_OK) {
        error("Invalid directory");
        return;
    }
    print_line(std::string(" Volume in drive ") + full[0] + " has no label");
    print_line(" Directory of " + full);
    print_line("");
    DosFind f;
    // ATTR_DIRECTORY asks for directories in addition to files.
    int result = dos_find_first(pattern.c_str(), ATTR_DIRECTORY, f);
    if (result != DOS_OK) {
        error("File not found");
        return;
    }
    int files = 0, column = 0;
    // Wider than one file's size, so that the sum of many large files does not wrap.
    uint64_t bytes = 0;
    std::string row;
    do {
        std::string name = f.name, ext;
        size_t dot = name.find('.');
        // "." and ".." are kept whole; cut at the dot, they would show with an empty name.
        if (dot != std::string::npos && name != "." && name != "..") {
            ext = name.substr(dot + 1);
            name = name.substr(0, dot);
        }
        bool directory = (f.attribute & ATTR_DIRECTORY) != 0;
        if (wide) {
            std::string cell = directory ? "[" + std::string(f.name) + "]" : std::string(f.name);
            // Five cells of 16 fill the 80 columns. The longest 8.3 name in brackets takes 14, so
            // a gap remains.
            cell.resize(16, ' ');
            row += cell;
            if (++column == 5) {
                print_line(row);
                row.clear();
                column = 0;
            }
        } else {
            char line[96];
            char size[16];
            std::snprintf(size, sizeof size, "%9u", f.size);
            std::snprintf(line, sizeof line, "%-8s %-3s %s %s  %s", name.c_str(), ext.c_str(),
                          directory ? "<DIR>    " : size, dos_date(f.date).c_str(),
                          dos_time(f.time).c_str());
            print_line(line);
        }
        if (!directory) {
            ++files;
            bytes += f.size;
        }
    } while (dos_find_next(f) == DOS_OK);
    // The last row of a wide listing, when it has fewer than five names.
    if (!row.empty()) print_line(row);
    char line[96];
    std::snprintf(line, sizeof line, "%9d file(s) %14llu bytes", files,
                  static_cast<unsigned long long>(bytes));
    print_line(line);
    uint16_t spc = 0, free_clusters = 0, bps = 0, total = 0;
    // The free space is that of the drive named in the pattern, or of the current one (0) when
    // none is named.
    int drive = dir.size() >= 2 && dir[1] == ':'
                    ? std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1
                    : 0;
    if (dos_free_space(drive, spc, free_clusters, bps, total) == DOS_OK) {
        // The cast makes the whole product 64 bits wide: 128 * 65535 * 512 is 4294901760, too much
        // for an int.
        std::snprintf(line, sizeof line, "%24llu bytes free",
                      static_cast<unsigned long long>(spc) * free_clusters * bps);
        print_line(line);
    }
}

void Interpreter::cmd_del(const std::string& rest) {
    std::vector<std::string> words, switches;
    split_arguments(rest, words, switches);
    if (words.empty()) {
        error("Required parameter missing");
        return;
    }
    std::string pattern = words[0];
    // Naming a directory means all the files in it, so the question below is asked for it too.
    if (dos_directory(pattern)) pattern = in_directory(pattern, "*.*");
    std::string dir = directory_part(pattern);
    std::string name = pattern.substr(dir.size());
    if (name == "*.*" || name == "*") {
        char answer = ask("Are you sure (Y/N)?", "YN");
        // Closing the window answers 0, which is not Y, so nothing is deleted then.
        if (answer != 'Y') return;
    }
    DosFind f;
    if (dos_find_first(pattern.c_str(), 0, f) != DOS_OK) {
        error("File not found");
        return;
    }
    // All names are collected before the first delete, so that the search does not run over a
    // directory that is changing.
    std::vector<std::string> names;
    do {
        names.push_back(f.name);
    } while (dos_find_next(f) == DOS_OK);
    for (const std::string& n : names) {
        // A file that cannot be deleted gets its message and the others are still tried.
        int result = dos_delete(in_directory(dir, n).c_str());
        if (result == DOS_ACCESS_DENIED)
            error("Access denied");
        else if (result != DOS_OK)
            error("File not found");
    }
}

void Interpreter::cmd_ren(const std::string& args) {
    std::vector<std::string> words = split_tail(args);
    if (words.size() < 2) {
        error("Required parameter missing");
        return;
    }
    // The new name is placed in the old one's directory: "ren C:\A\X.TXT Y.TXT" aims at Y.TXT in
    // C:\A.
    std::string to = in_directory(directory_part(words[0]), words[1]);
    int result = dos_rename(words[0].c_str(), to.c_str());
    if (result == DOS_ACCESS_DENIED)
        error("Access denied");
    else if (result != DOS_OK)
        error("Duplicate file name or file not found");
}

void Interpreter::cmd_type(const std::string& args) {
    std::vector<std::string> words = split_tail(args);
    if (words.empty()) {
        error("Required parameter missing");
        return;
    }
    // Through DOS, which opens regular files only: a pipe or device would never end.
    int handle = -1;
    int result = dos_open(words[0].c_str(), OPEN_READ, handle);
    if (result != DOS_OK) {
        error(open_failure_text(result));
        return;
    }
    char buffer[4096];
    // Lives across the blocks, so a CR at the end of one and the LF at the start of the next are
    // still seen as a pair.
    char previous = 0;
    for (;;) {
        uint32_t got = 0;
        if (dos_read(handle, buffer, sizeof buffer, got) != DOS_OK || got == 0) break;
        std::string chunk;
        bool end = false;
        for (uint32_t i = 0; i < got; ++i) {
            char c = buffer[i];
            if (c == '\x1a') {
                // Ends the whole output, not just this block; what came before the Ctrl-Z is still
                // printed.
                end = true;
                break;
            }
            // A line that ends in LF alone still starts the next one at the left on screen.
            if (c == '\n' && previous != '\r' && out_.to_screen()) chunk += '\r';
            chunk += c;
            previous = c;
        }
        print(chunk);
        if (end) break;
    }
    dos_close(handle);
}

void Interpreter::cmd_pause() {
    // 31 is the length of the text and has to change with it.
    write_output(screen_out_, "Press any key to continue . . .", 31);
    BiosKey key = key_wait();
    write_output(screen_out_, "\r\n", 2);
    // Two zeros are Ctrl-Break unless the program is quitting, in which case no question is asked.
    if ((key.ch == 3 || (key.ch == 0 && key.scan == 0 && !quit_requested())) && ask_terminate())
        batches_.clear();
}

void Interpreter::cmd_if(const std::string& rest, bool called) {
    std::string text = trim(rest);
    bool negate = false;
    // Cuts the first word off text and returns it; what stays in text is the rest of the line, and
    // at the end the command to run.
    auto next_word = [&text]() {
        text = trim(text);
        size_t end = text.find_first_of(" \t");
        std::string w = text.substr(0, end);
        text = end == std::string::npos ? std::string() : text.substr(end);
        return w;
    };
    std::string first = next_word();
    if (upper(first) == "NOT") {
        negate = true;
        first = next_word();
    }
    bool condition = false;
    if (upper(first) == "EXIST") {
        std::string name = next_word();
        DosFind f;
        // Attribute 0 leaves directories out of the search, so this asks for files.
        condition = !name.empty() && dos_find_first(name.c_str(), 0, f) == DOS_OK;
    } else if (upper(first) == "ERRORLEVEL") {
        std::string number = next_word();
        // True for the number and all above it: after a status of 3 both "ERRORLEVEL 2" and
        // "ERRORLEVEL 3" hold, so a batch has to test the highest first.
        condition = !number.empty() && errorlevel_ >= std::atoi(number.c_str());
    } else {
        // Joined again because blanks around == are optional: "X == Y echo hi" was cut after X.
        // The left side is then "X", the right side the single word "Y", and " echo hi" remains as
        // the command. Upper and lower case differ here.
        std::string whole = first + text;
        size_t eq = whole.find("==");
        if (eq == std::string::npos) {
            error("Syntax error");
            return;
        }
        std::string left = trim(whole.substr(0, eq));
        text = whole.substr(eq + 2);
        std::string right = next_word();
        condition = left == right;
    }
    // The command runs through dispatch, as the whole IF line has been expanded and redirected
    // already.
    if (condition != negate) dispatch(text, called);
}

void Interpreter::cmd_goto(const std::string& args) {
    // On a typed line there is no batch to jump in, and GOTO does nothing.
    if (batches_.empty()) return;
    std::string label = upper(args);
    if (!label.empty() && label[0] == ':') label = label.substr(1);
    label = label.substr(0, label.find_first_of(" \t"));
    Batch& batch = batches_.back();
    // Searched from the first line, so a jump can go backwards, and of two equal labels the first
    // is taken.
    for (size_t i = 0; i < batch.lines.size(); ++i) {
        std::string line = trim(batch.lines[i]);
        if (line.empty() || line[0] != ':') continue;
        std::string name = upper(trim(line.substr(1)));
        name = name.substr(0, name.find_first_of(" \t"));
        if (name == label) {
            // run_batches moved next on before it ran this line, so the value set here stands.
            batch.next = i + 1;
            return;
        }
    }
    error("Label not found");
    // Only this batch ends; one that started it with CALL goes on.
    batches_.pop_back();
}

}  // namespace pc
