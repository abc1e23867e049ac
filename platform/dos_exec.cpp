#include "platform/dos_exec.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/dos_internal.h"
#include "platform/interpreter.h"
#include "platform/session.h"
#include "platform/terminal.h"

namespace pc {

using namespace dos_detail;

namespace {

struct ExecState {
    std::vector<std::pair<std::string, std::string>> environment;
    bool environment_built = false;
    std::string reason;
    bool in_place_waiting = false;
    FoundProgram in_place;
    std::vector<std::string> in_place_words;
};

ExecState exec_state;

bool same_name(const std::string& a, const char* b) {
    return upper_ascii(a) == b;
}

std::string extension_of(const std::string& name) {
    size_t slash = name.find_last_of("\\/:");
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return upper_ascii(name.substr(dot + 1));
}

std::string final_name(const std::string& name) {
    size_t slash = name.find_last_of("\\/:");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool has_directory(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

bool regular_file(const std::string& host, struct stat& st) {
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool executable_file(const std::string& host) {
    struct stat st;
    return regular_file(host, st) && access(host.c_str(), X_OK) == 0;
}

// The full DOS path of a resolved target.
std::string dos_path_of(const Target& t) {
    std::string dirs = dos_directory_string(t.drive, t.dirs, t.dos_dirs);
    std::string text = std::string(1, static_cast<char>('A' + t.drive)) + ":\\" + dirs;
    if (!dirs.empty()) text += '\\';
    return text + (t.dos_name.empty() ? upper_ascii(t.name) : t.dos_name);
}

bool elf_magic(const char* magic, size_t n) {
    return n == 4 && std::memcmp(magic,
                                 "\x7f"
                                 "ELF",
                                 4) == 0;
}

bool script_magic(const char* magic, size_t n) {
    return n >= 2 && magic[0] == '#' && magic[1] == '!';
}

bool dos_magic(const char* magic, size_t n) {
    return n >= 2 && ((magic[0] == 'M' && magic[1] == 'Z') || (magic[0] == 'Z' && magic[1] == 'M'));
}

// The first bytes of a file on an image, read through the driver.
int image_magic(const std::string& dos_path, char (&magic)[4], size_t& n) {
    uint32_t done = 0;
    int handle = -1;
    int result = dos_open(dos_path.c_str(), OPEN_READ, handle);
    if (result == DOS_OK) {
        result = dos_read(handle, magic, sizeof magic, done);
        dos_close(handle);
    }
    n = done;
    return result;
}

// A file on a disk image has no host file (its host path stays empty): it is found by its
// full DOS path alone, so that starting it says why it cannot run. With no execute permission
// there, a name that needs one (a bare name) must begin as a program of this computer does.
bool candidate_on_image(const std::string& dos_path, bool need_execute, FoundProgram& found) {
    uint8_t attributes = 0;
    std::string full;
    if (dos_get_attributes(dos_path.c_str(), attributes) != DOS_OK ||
        (attributes & (ATTR_DIRECTORY | ATTR_VOLUME)) != 0 ||
        image_full_path(dos_path.c_str(), full) != DOS_OK)
        return false;
    if (need_execute) {
        char magic[4] = {};
        size_t n = 0;
        if (image_magic(dos_path, magic, n) != DOS_OK ||
            !(elf_magic(magic, n) || script_magic(magic, n)))
            return false;
    }
    found.host_path.clear();
    found.dos_path = full;
    return true;
}

// A regular file at the DOS path, with its host path and full DOS path.
bool candidate_file(const std::string& dos_path, bool need_execute, FoundProgram& found) {
    if (on_image(dos_path.c_str())) return candidate_on_image(dos_path, need_execute, found);
    Target t;
    if (resolve(dos_path.c_str(), t) != DOS_OK || !t.exists || t.is_root) return false;
    struct stat st;
    std::string host = t.path();
    if (!regular_file(host, st)) return false;
    if (need_execute && access(host.c_str(), X_OK) != 0) return false;
    found.host_path = host;
    found.dos_path = dos_path_of(t);
    return true;
}

// Where a program name is looked for: the current directory, then each PATH directory unless
// the name gives a directory of its own.
std::vector<std::string> search_directories(const std::string& name) {
    std::vector<std::string> dirs{""};
    char value[4096];
    if (has_directory(name) || !dos_getenv("PATH", value, sizeof value)) return dirs;
    std::string text = value;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) dirs.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return dirs;
}

std::string in_directory(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    char last = dir.back();
    return last == '\\' || last == ':' ? dir + name : dir + "\\" + name;
}

// A host program by name on the host's PATH.
bool host_path_program(const std::string& name, std::string& host) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) return false;
    std::string text = path;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        std::string dir = end > start ? text.substr(start, end - start) : std::string(".");
        std::string candidate = join_host(dir, name);
        if (executable_file(candidate)) {
            host = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool same_file_as_self(const struct stat& st) {
    struct stat self;
    return stat("/proc/self/exe", &self) == 0 && self.st_dev == st.st_dev &&
           self.st_ino == st.st_ino;
}

// A DOS program runs in dosbox, which mounts the drives (an image as its disk).
int dosbox_kind(FoundProgram& found, std::string& reason) {
    std::string dosbox;
    if (!host_path_program("dosbox", dosbox)) {
        reason = "dosbox is not installed";
        return DOS_BAD_FORMAT;
    }
    found.kind = ProgramKind::DOSBOX;
    return DOS_OK;
}

// A file on a disk image, read through the driver: a batch file and a DOS program run; a
// program of this computer is found as one, and refused when it is started.
int classify_on_image(FoundProgram& found, std::string& reason) {
    std::string ext = extension_of(found.dos_path);
    if (ext == "BAT") {
        found.kind = ProgramKind::BATCH;
        return DOS_OK;
    }
    char magic[4] = {};
    size_t n = 0;
    if (int result = image_magic(found.dos_path, magic, n); result != DOS_OK) {
        reason = dos_error_text(result);
        return result;
    }
    if (elf_magic(magic, n) || script_magic(magic, n)) {
        found.kind = ProgramKind::HOST;
        return DOS_OK;
    }
    if (dos_magic(magic, n) || ext == "COM") return dosbox_kind(found, reason);
    reason = std::strerror(ENOEXEC);
    return DOS_BAD_FORMAT;
}

// What a found file is; DOS_OK, or the error and reason of a file that cannot be run.
int classify(FoundProgram& found, std::string& reason) {
    if (found.host_path.empty()) return classify_on_image(found, reason);
    struct stat st;
    if (!regular_file(found.host_path, st)) return DOS_FILE_NOT_FOUND;
    if (same_file_as_self(st)) {
        found.kind = ProgramKind::SHELL;
        return DOS_OK;
    }
    std::string ext = extension_of(found.dos_path);
    if (ext == "BAT") {
        found.kind = ProgramKind::BATCH;
        return DOS_OK;
    }
    char magic[4] = {};
    // Not blocking, in case a pipe took the file's place since it was looked at.
    int fd = open(found.host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return DOS_ACCESS_DENIED;
    }
    ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, magic, sizeof magic) : -1;
    close(fd);
    if (n < 0) {
        reason = std::strerror(EACCES);
        return DOS_ACCESS_DENIED;
    }
    if (elf_magic(magic, static_cast<size_t>(n)) || script_magic(magic, static_cast<size_t>(n))) {
        if (access(found.host_path.c_str(), X_OK) != 0) {
            reason = std::strerror(EACCES);
            return DOS_ACCESS_DENIED;
        }
        found.kind = ProgramKind::HOST;
        return DOS_OK;
    }
    if (dos_magic(magic, static_cast<size_t>(n)) || ext == "COM") return dosbox_kind(found, reason);
    reason = std::strerror(ENOEXEC);
    return DOS_BAD_FORMAT;
}

// The directories our own companion programs lie in: the running executable's (links
// resolved), then lib/orvane beside its parent, where an installation keeps them.
std::vector<std::string> companion_directories() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0 || buffer[0] != '/') return {};
    std::string executable(buffer, static_cast<size_t>(n));
    size_t slash = executable.rfind('/');
    std::string directory = slash == 0 ? std::string("/") : executable.substr(0, slash);
    size_t up = directory.rfind('/');
    std::string parent = up == 0 ? std::string("/") : directory.substr(0, up);
    return {directory, join_host(parent, "lib/orvane")};
}

// An executable file of the directory named as the word: exactly, else in any case
// ("Diskcopy" typed as DISKCOPY), the first such name in byte order.
bool companion_file(const std::string& directory, const std::string& name, std::string& host) {
    std::string exact = join_host(directory, name);
    if (executable_file(exact)) {
        host = exact;
        return true;
    }
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return false;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
        if (strcasecmp(entry->d_name, name.c_str()) == 0) names.push_back(entry->d_name);
    closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& candidate : names) {
        if (!executable_file(join_host(directory, candidate))) continue;
        host = join_host(directory, candidate);
        return true;
    }
    return false;
}

// The companions that read DOS words on the session's drives and so take its drive map as
// leading options. Others beside the real executable (moiscope, JUV) are plain programs with
// command lines of their own.
bool reads_drive_map(const std::string& host_path) {
    const std::string name = host_path.substr(host_path.rfind('/') + 1);
    for (const char* companion : {"ovzip", "ovunzip", "Diskcopy", "format"})
        if (strcasecmp(name.c_str(), companion) == 0) return true;
    return false;
}

// A bare word naming one of our companions (or the shell itself) beside the real executable,
// before anything of the same name in the current directory or on a PATH.
bool find_companion(const std::string& name, FoundProgram& found) {
    if (name.empty() || has_directory(name) || name == "." || name == "..") return false;
    for (const std::string& directory : companion_directories()) {
        FoundProgram candidate;
        if (!companion_file(directory, name, candidate.host_path)) continue;
        if (dos_path_from_host(candidate.host_path, candidate.dos_path) != DOS_OK)
            candidate.dos_path = candidate.host_path;
        std::string reason;
        if (classify(candidate, reason) != DOS_OK) continue;
        if (candidate.kind != ProgramKind::HOST && candidate.kind != ProgramKind::SHELL) continue;
        candidate.companion =
            candidate.kind == ProgramKind::HOST && reads_drive_map(candidate.host_path);
        found = candidate;
        return true;
    }
    return false;
}

bool names_interpreter(const std::string& name) {
    std::string last = final_name(name);
    return same_name(last, "COMMAND.COM") || same_name(last, "COMMAND");
}

// The interpreter and a companion need no search of the directories.
bool found_without_search(const std::string& name, FoundProgram& found) {
    if (names_interpreter(name)) {
        found.kind = ProgramKind::INTERPRETER;
        found.dos_path = "COMMAND.COM";
        return true;
    }
    return find_companion(name, found);
}

// The directory part must exist for "path not found" to be the answer instead of 2.
int missing_code(const std::string& name) {
    size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) return DOS_FILE_NOT_FOUND;
    Target t;
    std::string dir = name.substr(0, slash + 1);
    if (dir.size() == 3 && dir[1] == ':') return DOS_FILE_NOT_FOUND;
    if (resolve(dir.substr(0, slash).c_str(), t) != DOS_OK || !t.exists) return DOS_PATH_NOT_FOUND;
    return DOS_FILE_NOT_FOUND;
}

// The interpreter gets its command tail as written, quotes and runs of blanks kept (it joins
// its words with one blank); every other program gets the tail's words.
std::vector<std::string> exec_words(const FoundProgram& found, const char* args) {
    std::string tail = args ? args : "";
    if (found.kind != ProgramKind::INTERPRETER) return split_tail(tail);
    if (tail.empty()) return {};
    return {tail};
}

std::string drive_name(int drive) {
    return std::string(1, static_cast<char>('A' + drive)) + ":";
}

// A program of this computer works on host files in a host directory, and a disk image has
// neither: it cannot be started from an image, nor while the current drive is one (it would
// run in whatever directory the host was left in), nor be given a path on one. DOS_OK, or
// DOS_ACCESS_DENIED with the reason.
int refuse_on_image(const FoundProgram& found, const std::vector<std::string>& words,
                    std::string& reason) {
    if (found.kind != ProgramKind::HOST || found.companion) return DOS_OK;
    if (found.host_path.empty()) {
        // Found on an image, its DOS path is a full one.
        reason = found.dos_path.substr(0, 2) +
                 " is a disk image; a program of this computer cannot run from it";
        return DOS_ACCESS_DENIED;
    }
    if (drive_is_image(dos_current_disk())) {
        reason = "the current drive " + drive_name(dos_current_disk()) +
                 " is a disk image; a program of this computer cannot run there";
        return DOS_ACCESS_DENIED;
    }
    for (const std::string& w : words) {
        if (w.size() < 2 || w[1] != ':' || !std::isalpha(static_cast<unsigned char>(w[0])))
            continue;
        if (!drive_is_image(std::toupper(static_cast<unsigned char>(w[0])) - 'A')) continue;
        reason = w + " is on a disk image, which a program of this computer cannot reach";
        return DOS_ACCESS_DENIED;
    }
    return DOS_OK;
}

int exec_error(int code, const std::string& reason) {
    exec_state.reason = reason;
    return code;
}

}  // namespace

void dos_environment_reset(const char* argument0) {
    ExecState& s = exec_state;
    s.environment.clear();
    s.environment_built = true;
    // The program directory holds the shell's files and the launcher; an installed shell's
    // lies elsewhere than its real executable, whose directory (with OV and the companions)
    // the PATH names next.
    char program[512];
    std::string directory;
    if (dos_program_directory(argument0, program, sizeof program) == DOS_OK) directory = program;
    std::string executable_directory;
    const std::string real = canonical_path(program_host_path(argument0));
    if (real.find('/') != std::string::npos)
        dos_path_from_host(real.substr(0, std::max<size_t>(real.rfind('/'), 1)),
                           executable_directory);
    std::string comspec =
        directory.empty() ? std::string("COMMAND.COM") : in_directory(directory, "COMMAND.COM");
    std::string path = directory;
    if (!executable_directory.empty() && executable_directory != directory)
        path += (path.empty() ? "" : ";") + executable_directory;
    if (const char* host = std::getenv("PATH")) {
        std::string text = host;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(':', start);
            if (end == std::string::npos) end = text.size();
            std::string dos;
            if (end > start && text[start] == '/' &&
                dos_path_from_host(text.substr(start, end - start), dos) == DOS_OK) {
                if (!path.empty()) path += ';';
                path += dos;
            }
            start = end + 1;
        }
    }
    s.environment.emplace_back("COMSPEC", comspec);
    if (!path.empty()) s.environment.emplace_back("PATH", path);
    if (!directory.empty()) s.environment.emplace_back("ORVANE", directory);
}

void dos_setenv(const char* name, const char* value) {
    if (!exec_state.environment_built) dos_environment_reset(nullptr);
    std::string key = upper_ascii(name);
    auto& env = exec_state.environment;
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (it->first == key) {
            env.erase(it);
            break;
        }
    }
    if (value != nullptr && value[0] != '\0') env.emplace_back(key, value);
}

bool dos_getenv(const char* name, char* out, size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    if (!exec_state.environment_built) dos_environment_reset(nullptr);
    std::string key = upper_ascii(name);
    for (const auto& [k, v] : exec_state.environment) {
        if (k != key) continue;
        if (v.size() >= size) return false;
        std::memcpy(out, v.c_str(), v.size() + 1);
        return true;
    }
    return false;
}

int find_exec_program(const std::string& name, FoundProgram& found, std::string& reason) {
    reason.clear();
    found = FoundProgram();
    if (name.empty()) return DOS_FILE_NOT_FOUND;
    if (found_without_search(name, found)) return DOS_OK;
    std::vector<std::string> tries{name};
    if (extension_of(name).empty()) {
        tries.push_back(name + ".COM");
        tries.push_back(name + ".EXE");
    }
    for (const std::string& dir : search_directories(name))
        for (const std::string& t : tries)
            if (candidate_file(in_directory(dir, t), false, found)) return classify(found, reason);
    return missing_code(name);
}

// "OV" that found the launcher of the program directory: a program directory that holds no OV
// of its own (an installed shell's is the user's) stands for the real executable there. The
// launcher would otherwise run itself for ever.
bool shell_in_place_of_launcher(const std::string& name, FoundProgram& found) {
    if (upper_ascii(name) != "OV") return false;
    char directory[512];
    std::string launcher;
    if (!dos_getenv("ORVANE", directory, sizeof directory) ||
        dos_host_path(in_directory(directory, "OV.BAT").c_str(), launcher) != DOS_OK ||
        canonical_path(launcher) != canonical_path(found.host_path))
        return false;
    found.host_path = canonical_path(program_host_path(nullptr));
    if (dos_path_from_host(found.host_path, found.dos_path) != DOS_OK)
        found.dos_path = found.host_path;
    return true;
}

int find_command_program(const std::string& name, FoundProgram& found, std::string& reason) {
    reason.clear();
    found = FoundProgram();
    if (name.empty()) return DOS_FILE_NOT_FOUND;
    if (found_without_search(name, found)) return DOS_OK;
    struct Try {
        std::string name;
        bool need_execute;
    };
    std::vector<Try> tries;
    if (extension_of(name).empty()) {
        tries = {
            {name + ".COM", false}, {name + ".EXE", false}, {name, true}, {name + ".BAT", false}};
    } else {
        tries = {{name, false}};
    }
    for (const std::string& dir : search_directories(name))
        for (const Try& t : tries)
            if (candidate_file(in_directory(dir, t.name), t.need_execute, found)) {
                shell_in_place_of_launcher(name, found);
                return classify(found, reason);
            }
    if (!has_directory(name)) {
        std::string host;
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (host_path_program(name, host) || host_path_program(lower, host)) {
            found.host_path = host;
            found.dos_path = host;
            if (dos_path_from_host(host, found.dos_path) != DOS_OK) found.dos_path = host;
            return classify(found, reason);
        }
    }
    return missing_code(name);
}

int dos_full_path(const std::string& path, std::string& full) {
    full.clear();
    if (on_image(path.c_str())) return image_full_path(path.c_str(), full);
    Target t;
    int result = resolve(path.c_str(), t);
    if (result != DOS_OK) return result;
    if (t.is_root) {
        full = std::string(1, static_cast<char>('A' + t.drive)) + ":\\";
        return DOS_OK;
    }
    full = dos_path_of(t);
    return DOS_OK;
}

std::vector<std::string> split_tail(const std::string& tail) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (char c : tail) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

std::vector<std::string> host_arguments(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    char cwd[4096];
    std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
    for (const std::string& w : words) {
        std::string host;
        bool switch_word = !w.empty() && (w[0] == '-' || w[0] == '/');
        bool dos_path =
            w.size() >= 2 && std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':';
        if (switch_word || w.empty()) {
            out.push_back(w);
        } else if (dos_path || w.find('\\') != std::string::npos) {
            out.push_back(dos_host_path(w.c_str(), host) == DOS_OK ? host : w);
        } else {
            struct stat st;
            Target t;
            if (lstat(join_host(here, w).c_str(), &st) == 0) {
                out.push_back(w);
            } else if (w.find('/') == std::string::npos && resolve(w.c_str(), t) == DOS_OK &&
                       t.exists && !t.is_root) {
                out.push_back(t.name);
            } else {
                out.push_back(w);
            }
        }
    }
    return out;
}

std::vector<std::string> dosbox_arguments(const FoundProgram& program,
                                          const std::vector<std::string>& words) {
    std::vector<std::string> argv;
    char directory[512];
    if (dos_getenv("ORVANE", directory, sizeof directory)) {
        std::string host;
        std::string conf = in_directory(directory, "dosbox.conf");
        struct stat st;
        if (dos_host_path(conf.c_str(), host) == DOS_OK && regular_file(host, st)) {
            argv.push_back("-conf");
            argv.push_back(host);
        }
    }
    argv.push_back("-noautoexec");
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (drive_ready(drive) != DOS_OK) continue;
        // A disk image is mounted as the disk it holds.
        bool image = drive_is_image(drive);
        std::string root = image ? drive_image_path(drive) : drive_host_root(drive);
        if (root.find('"') != std::string::npos) continue;
        std::string mount = std::string(image ? "imgmount " : "mount ") +
                            static_cast<char>('A' + drive) + " \"" + root + "\"";
        if (drive < 2) mount += " -t floppy";
        argv.push_back("-c");
        argv.push_back(mount);
    }
    int drive = dos_current_disk();
    char current[DOS_PATH_MAX + 1];
    dos_get_current_directory(0, current);
    std::string command = program.dos_path;
    for (const std::string& w : words)
        command += " " + w;
    for (const std::string& c : {std::string(1, static_cast<char>('A' + drive)) + ":",
                                 std::string("cd \\") + current, command, std::string("exit")}) {
        argv.push_back("-c");
        argv.push_back(c);
    }
    return argv;
}

int run_found_program(const FoundProgram& program, const std::vector<std::string>& words,
                      const OutputSink& out, int& status, std::string& reason) {
    status = 0;
    reason.clear();
    switch (program.kind) {
        case ProgramKind::INTERPRETER: {
            Interpreter nested(out);
            std::string tail;
            for (const std::string& w : words)
                tail += (tail.empty() ? "" : " ") + w;
            status = nested.run_tail(tail);
            return DOS_OK;
        }
        case ProgramKind::BATCH: {
            Interpreter nested(out);
            status = nested.run_batch(program.dos_path, words);
            return DOS_OK;
        }
        case ProgramKind::SHELL:
            return session_run_shell(program.host_path, words, status, reason);
        case ProgramKind::HOST: {
            if (int refused = refuse_on_image(program, words, reason)) return refused;
            std::vector<std::string> argv{program.host_path};
            if (program.companion) {
                // Our own programs read DOS words themselves, on the session's drives.
                for (const std::string& a : drive_map_arguments())
                    argv.push_back(a);
                argv.insert(argv.end(), words.begin(), words.end());
            } else {
                for (const std::string& a : host_arguments(words))
                    argv.push_back(a);
            }
            session_figures().last_program = program.dos_path;
            int result = run_on_terminal(argv, out, status, reason);
            session_figures().last_status = status;
            return result;
        }
        case ProgramKind::DOSBOX: {
            std::string dosbox;
            if (!host_path_program("dosbox", dosbox)) {
                reason = "dosbox is not installed";
                return DOS_BAD_FORMAT;
            }
            std::vector<std::string> argv{dosbox};
            for (const std::string& a : dosbox_arguments(program, words))
                argv.push_back(a);
            session_figures().last_program = program.dos_path;
            int result = run_quietly(argv, status, reason);
            session_figures().last_status = status;
            return result;
        }
    }
    return DOS_BAD_FORMAT;
}

int dos_find_program(const char* program) {
    FoundProgram found;
    std::string reason;
    int result = find_exec_program(program ? program : "", found, reason);
    if (result == DOS_OK) result = refuse_on_image(found, {}, reason);
    return exec_error(result, reason);
}

int dos_exec(const char* program, const char* args, int& status) {
    status = 0;
    FoundProgram found;
    std::string reason;
    int result = find_exec_program(program ? program : "", found, reason);
    if (result != DOS_OK) return exec_error(result, reason);
    result = run_found_program(found, exec_words(found, args), OutputSink{}, status, reason);
    return exec_error(result, reason);
}

int dos_exec_in_place(const char* program, const char* args) {
    FoundProgram found;
    std::string reason;
    int result = find_exec_program(program ? program : "", found, reason);
    if (result != DOS_OK) return exec_error(result, reason);
    std::vector<std::string> words = exec_words(found, args);
    if (int refused = refuse_on_image(found, words, reason)) return exec_error(refused, reason);
    exec_state.in_place_waiting = true;
    exec_state.in_place = found;
    exec_state.in_place_words = std::move(words);
    return exec_error(DOS_OK, "");
}

const char* dos_exec_reason() {
    return exec_state.reason.c_str();
}

bool take_program_in_place(FoundProgram& program, std::vector<std::string>& words) {
    if (!exec_state.in_place_waiting) return false;
    exec_state.in_place_waiting = false;
    program = std::move(exec_state.in_place);
    words = std::move(exec_state.in_place_words);
    return true;
}

}  // namespace pc
