// What ovzip and ovunzip share: the drives (the default map, drives.map beside the program,
// then leading --drive options, as the shell hands them its own), one-line messages, DOS path
// pieces, and the start of the host tool that does the work.
#pragma once
#include <string>
#include <vector>

namespace companion {

constexpr int STATUS_FAILED = 1;     // the work could not be done (a missing tool, ...)
constexpr int STATUS_BAD_INPUT = 2;  // bad usage, an unreadable list, a name not found

// Sets up the drives and takes the leading platform options from argv[1] on: the drive map
// and current directories as the shell hands them (--drive X:=DIR, --image, --cd ...), and
// --help. Returns the index of the first other argument, or -1 after a message when an
// option is bad. `help` tells whether --help was among them.
int take_platform_options(const char* program, int argc, char** argv, bool& help);

// Whether a DOS path (without a drive: the current drive) lies on a disk image; the text for a
// DOS error on a path. The disks of image drives are staged for zip and unzip (staging.h), so
// a path still on an image has no disk ("No medium found") or a damaged one.
bool on_image_drive(const std::string& path);
std::string error_text(const std::string& path, int code);

// "PROGRAM: TEXT" on standard error, one line.
void say(const char* program, const std::string& text);
// A name that no DOS path can hold: a control character (a NUL would cut it short and so name
// another file).
bool unusable_name(const std::string& name);
// The name fit for a message line.
std::string printable(const std::string& name);

// A DOS path split into the part up to its last separator (or its drive "X:"), and its last
// component: "SUB\\A.TXT" gives "SUB\\" and "A.TXT"; "A.TXT" gives "" and "A.TXT".
void split_dos_path(const std::string& path, std::string& directory, std::string& last);
bool has_wildcards(const std::string& name);
// A last component with no extension of its own ("OUT", "OUT.") gets `extension` (".ZIP").
std::string with_default_extension(const std::string& path, const std::string& extension);
// The directory part as a path that DOS resolves to that directory ("" is the current one).
std::string directory_path(const std::string& directory);

// The host file of the tool `name` (zip, unzip) on the host's PATH; empty after the message
// "PROGRAM: NAME is not installed (Debian package NAME); nothing was changed.".
std::string find_tool(const char* program, const char* name);
// Runs the tool with argv in the host directory (empty: where this program runs) and gives
// its exit status; when it cannot start, a message and STATUS_FAILED.
int run_tool(const char* program, const std::string& tool, const std::vector<std::string>& argv,
             const std::string& directory);

}  // namespace companion
