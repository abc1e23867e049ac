// Starting programs (INT 21h 4Bh) and the DOS environment of the session. A program is found
// by its DOS name and started by what it is: the command interpreter, the shell itself
// (in-process), a batch file, a host program on the text screen's terminal, or a DOS program
// in dosbox. Programs always get an argument vector; no command line is ever given to a host
// shell.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pc {

constexpr int DOS_BAD_FORMAT = 11;  // "Exec format error"

// The session's environment: COMSPEC (the program directory + \COMMAND.COM), PATH (the
// program directory, then the host PATH's directories that lie on mapped drives) and ORVANE
// (the program directory). False when the name is not set or its value does not fit size
// bytes (out is then empty).
bool dos_getenv(const char* name, char* out, size_t size);
// Builds the environment afresh from the program's argument 0 and the drive map.
void dos_environment_reset(const char* argument0);
// Sets (or, with an empty value, removes) one variable.
void dos_setenv(const char* name, const char* value);

// Whether the program could be started from the current directory: 0, or the DOS error 2
// (not found), 3 (path not found), 5 (no permission) or 11 (cannot be run), with a reason.
int dos_find_program(const char* program);
// Starts the program with the command tail args (words split at blanks; a double-quoted
// part is one word) and waits for it: 0 with its exit status, or the DOS error.
int dos_exec(const char* program, const char* args, int& status);
// Checks the program and records it to run in the shell's place: 0 when it will run once the
// shell has ended (the shell ends its run), else the DOS error and nothing is recorded.
int dos_exec_in_place(const char* program, const char* args);
// Why the last of the three calls above could not start a program found ("dosbox is not
// installed", "Exec format error"); empty when the program was not found at all.
const char* dos_exec_reason();

// What a found program is.
enum class ProgramKind { INTERPRETER, SHELL, BATCH, HOST, DOSBOX };

struct FoundProgram {
    ProgramKind kind = ProgramKind::INTERPRETER;
    std::string dos_path;   // full DOS path ("C:\\TOOLS\\ED.EXE"); the name for the interpreter
    std::string host_path;  // the host file
    // One of our own programs that read DOS words, found beside the real executable (ovzip,
    // ovunzip, Diskcopy, format): it gets the session's drive map as leading options and its
    // DOS words as they are.
    bool companion = false;
};

// Where output goes: the text screen, a host file (a program's standard output goes there
// too) or nowhere (NUL).
struct OutputSink {
    int fd = -1;  // a host file; -1 for the screen
    bool discard = false;
    bool to_screen() const { return fd < 0 && !discard; }
};

// Both searches below first look for a name without a directory among our companions: an
// executable host file of that name (exactly, else in any case) in the directory of the
// running executable, then in ../lib/orvane from there (an installation); such a file comes
// before a file of the same name anywhere else.
//
// The search of a program start: the name as given, then with .COM and .EXE when it has no
// extension; a name without a directory is looked for in the current directory and then in
// each directory of PATH.
int find_exec_program(const std::string& name, FoundProgram& found, std::string& reason);
// The interpreter's search for a typed command: NAME.COM, NAME.EXE, NAME (when executable) and
// NAME.BAT in the current directory and each PATH directory (a name with an extension only as
// given), then for a name without a directory the host PATH.
int find_command_program(const std::string& name, FoundProgram& found, std::string& reason);

// The full DOS path of a DOS path ("..\\work" from C:\\A gives "C:\\WORK"): the drive's
// letter and the 8.3 names; a missing last name as given, upper-cased.
int dos_full_path(const std::string& path, std::string& full);

// Splits a command tail into words at blanks and tabs; a double-quoted part keeps its blanks.
std::vector<std::string> split_tail(const std::string& tail);
// The arguments a host program gets for DOS words: a word with a drive or a backslash becomes
// its host path (kept as typed when it does not resolve); a word that names no host entry in
// the current directory but a DOS name there becomes that entry's host name; switches stay.
std::vector<std::string> host_arguments(const std::vector<std::string>& words);
// dosbox's argument vector (without the program itself) for a DOS program and its words.
std::vector<std::string> dosbox_arguments(const FoundProgram& program,
                                          const std::vector<std::string>& words);

// Runs a found program with its DOS words and waits: 0 and the exit status, or a DOS error
// and the reason. A host program gets host_arguments of the words; a companion gets
// drive_map_arguments() and then the words unchanged.
int run_found_program(const FoundProgram& program, const std::vector<std::string>& words,
                      const OutputSink& out, int& status, std::string& reason);

// The program recorded by dos_exec_in_place, taken (false when none waits).
bool take_program_in_place(FoundProgram& program, std::vector<std::string>& words);

}  // namespace pc
