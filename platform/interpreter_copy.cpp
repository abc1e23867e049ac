// COPY and XCOPY, the interpreter's two copy commands, with the texts DOS shows. Both copy
// through the platform's copy engine: a file keeps its permission bits and modification time,
// takes its host name into a directory, is never copied onto itself, and replaces an existing
// file only after the user said so.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos_host.h"
#include "platform/interpreter.h"
#include "platform/interpreter_words.h"
#include "platform/machine.h"

namespace pc {

using namespace interpreter_detail;

namespace {

const char* copy_failure_text(int code) {
    switch (code) {
        case DOS_SAME_FILE:
            return "File cannot be copied onto itself";
        case DOS_DISK_FULL:
            return "Insufficient disk space";
        case DOS_PATH_NOT_FOUND:
            return "Invalid directory";
        default:
            return open_failure_text(code);
    }
}

// A failure that every further file would meet the same way.
bool ends_the_copy(int code) {
    return code == DOS_DISK_FULL || code == DOS_PATH_NOT_FOUND || code == DOS_INVALID_DRIVE ||
           code == DOS_DRIVE_NOT_READY || code == DOS_WRITE_PROTECTED;
}

// The files of a source (a directory stands for the files directly in it) by their 8.3 names,
// and the directory part of the pattern they were found by.
bool source_files(const std::string& source, std::string& directory,
                  std::vector<std::string>& names) {
    std::string pattern = dos_directory(source) ? in_directory(source, "*.*") : source;
    directory = directory_part(pattern);
    DosFind f;
    if (dos_find_first(pattern.c_str(), 0, f) != DOS_OK) return false;
    do {
        names.push_back(f.name);
    } while (dos_find_next(f) == DOS_OK);
    return true;
}

// Makes a directory and the parents it lacks, as XCOPY does for its destination.
bool make_directories(const std::string& path) {
    std::string directory = path;
    while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
        directory.pop_back();
    if (directory.empty() || (directory.size() == 2 && directory[1] == ':'))
        return dos_directory(path);  // a root: there, or the drive is not
    if (dos_directory(directory)) return true;
    std::string parent = directory_part(directory);
    if (!parent.empty() && !make_directories(parent)) return false;
    return dos_make_directory(directory.c_str()) == DOS_OK;
}

bool exists(const std::string& path) {
    uint8_t attributes = 0;
    return dos_get_attributes(path.c_str(), attributes) == DOS_OK;
}

std::string copied_line(int count, const char* files) {
    char line[64];
    std::snprintf(line, sizeof line, "%9d %s copied", count, files);
    return line;
}

}  // namespace

Interpreter::CopyOutcome Interpreter::copy_one(const std::string& from, const std::string& to,
                                               const std::string& shown, bool verify, bool& all) {
    // A long copy keeps the window answering.
    const DosCopyProgress progress = [](uint64_t, uint64_t) { poll_busy(); };
    DosCopyOptions options;
    options.verify = verify;
    options.replace = all;
    int result = dos_copy_file(from.c_str(), to.c_str(), options, progress);
    if (result == DOS_FILE_EXISTS) {
        char answer = ask("Overwrite " + shown + " (Yes/No/All)?", "YNA");
        if (answer == 0) return CopyOutcome::STOP;
        if (answer == 'N') return CopyOutcome::SKIPPED;
        all = answer == 'A';
        options.replace = true;
        result = dos_copy_file(from.c_str(), to.c_str(), options, progress);
    }
    if (result == DOS_OK) return CopyOutcome::COPIED;
    error(copy_failure_text(result));
    return ends_the_copy(result) ? CopyOutcome::STOP : CopyOutcome::SKIPPED;
}

// COPY SRC [DEST] [/V]: the files SRC names (wildcards; a directory for its files) into the
// directory DEST, or to the file DEST; the current directory by default.
void Interpreter::cmd_copy(const std::string& rest) {
    std::vector<std::string> words, switches;
    split_arguments(rest, words, switches);
    if (words.empty()) {
        error("Required parameter missing");
        return;
    }
    std::string directory;
    std::vector<std::string> names;
    int copied = 0;
    if (!source_files(words[0], directory, names)) {
        error("File not found");
    } else {
        std::string destination = words.size() > 1 ? words[1] : std::string(".");
        bool into = directory_form(destination) || dos_directory(destination);
        bool verify = has_switch(switches, "/V");
        bool all = false;
        for (const std::string& name : names) {
            if (stopping()) break;
            std::string shown = upper(into ? in_directory(destination, name) : destination);
            CopyOutcome outcome =
                copy_one(in_directory(directory, name), destination, shown, verify, all);
            if (outcome == CopyOutcome::COPIED) ++copied;
            if (outcome == CopyOutcome::STOP) break;
        }
    }
    print_line(copied_line(copied, "file(s)"));
}

// XCOPY SRC [DEST] [/V]: a file, the files a pattern names, or the files directly in a
// directory (no subdirectories), into the directory DEST (made when missing and written as a
// directory, or when the user answers D) or to the file DEST.
void Interpreter::cmd_xcopy(const std::string& rest) {
    std::vector<std::string> words, switches;
    split_arguments(rest, words, switches);
    for (const std::string& s : switches) {
        if (s != "/V") {
            error("Invalid switch - " + s);
            return;
        }
    }
    if (words.empty() || words.size() > 2) {
        error("Invalid number of parameters");
        return;
    }
    std::string directory;
    std::vector<std::string> names;
    if (!source_files(words[0], directory, names)) {
        error("File not found - " + upper(words[0]));
        print_line(copied_line(0, "File(s)"));
        return;
    }
    std::string destination = words.size() > 1 ? words[1] : std::string(".");
    bool into = directory_form(destination) || dos_directory(destination);
    if (!into && !exists(destination) && !is_device_nul(destination)) {
        char answer = ask("Does " + upper(destination) +
                              " specify a file name\r\nor directory name on the target\r\n"
                              "(F = file, D = directory)?",
                          "FD");
        if (answer == 0) return;
        into = answer == 'D';
    }
    if (into && !make_directories(destination)) {
        error("Unable to create directory");
        print_line(copied_line(0, "File(s)"));
        return;
    }
    print_line("Reading source file(s)...");
    bool verify = has_switch(switches, "/V");
    bool all = false;
    int copied = 0;
    for (const std::string& name : names) {
        if (stopping()) break;
        std::string from = in_directory(directory, name);
        print_line(upper(from));
        std::string shown = upper(into ? in_directory(destination, name) : destination);
        CopyOutcome outcome = copy_one(from, destination, shown, verify, all);
        if (outcome == CopyOutcome::COPIED) ++copied;
        if (outcome == CopyOutcome::STOP) break;
    }
    print_line(copied_line(copied, "File(s)"));
}

}  // namespace pc
