/*
 * Runs host programs inside the emulated text screen. run_on_terminal starts a program on a
 * pseudo-terminal and feeds its output to libvterm through TerminalScreen, whose callbacks redraw
 * changed cells in the video text page. Keys go the other way: libvterm encodes them into
 * answers_, and the bytes are written to the terminal's master side. run_quietly starts a program
 * with its standard streams on /dev/null and no screen. Both fill a ChildPlan before forking and
 * leave the child to watch_child, which moves the data, keeps the window served and returns the
 * exit status.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/clock.h"
#include "platform/dos_host.h"
#include "platform/machine.h"
#include "platform/terminal_wait.h"
#include "platform/utf8.h"
#include "platform/video.h"

extern char** environ;

namespace pc {

namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) to the adapter's
// (black, blue, green, cyan, red, magenta, brown, grey), and back: the map is its own inverse.
constexpr uint8_t ANSI_TO_VGA[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int BELL_HZ = 800;
constexpr int BELL_MS = 100;

// Picks the adapter colour with the smallest squared distance, comparing on the 8-bit scale. A
// best_distance of -1 means nothing has been compared yet, and on a tie the lower number stays.
uint8_t nearest_colour(const VTermColor& rgb) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        Rgb6 c = standard_dac(standard_palette_register(i));
        long dr = dac_to_8bit(c.r) - rgb.rgb.red;
        long dg = dac_to_8bit(c.g) - rgb.rgb.green;
        long db = dac_to_8bit(c.b) - rgb.rgb.blue;
        long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

// Default colours become 7 on 0. Indexes below 16 keep their brightness bit and have the rest
// reordered: 9, bright red, gives 8 | 4 = 12. Other colours are converted to RGB in this
// function's own copy and matched to the nearest.
uint8_t adapter_colour(VTermScreen* screen, VTermColor colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return foreground ? 7 : 0;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        uint8_t idx = colour.indexed.idx;
        return static_cast<uint8_t>((idx & 8) | ANSI_TO_VGA[idx & 7]);
    }
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return nearest_colour(colour);
}

int on_damage(VTermRect rect, void* user) {
    auto* t = static_cast<TerminalScreen*>(user);
    for (int row = rect.start_row; row < rect.end_row; ++row)
        for (int col = rect.start_col; col < rect.end_col; ++col)
            t->draw_cell(row, col);
    return 1;
}

int on_move_cursor(VTermPos pos, VTermPos, int visible, void* user) {
    static_cast<TerminalScreen*>(user)->move_cursor(pos.row, pos.col, visible != 0);
    return 1;
}

int on_term_prop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<TerminalScreen*>(user)->set_cursor_visible(value->boolean != 0);
    return 1;
}

int on_bell(void*) {
    beep(BELL_HZ, BELL_MS);
    return 1;
}

// The entries are positional and must follow libvterm's order. With no move callback in the second
// place, libvterm reports a scrolled area as damage, so on_damage redraws it. The last entries are
// empty because neither resizing nor scrollback is handled.
const VTermScreenCallbacks SCREEN_CALLBACKS = {
    on_damage, nullptr, on_move_cursor, on_term_prop, on_bell, nullptr, nullptr, nullptr,
};

// Here user is the answers_ string, not the TerminalScreen that the screen callbacks get.
void on_output(const char* bytes, size_t length, void* user) {
    static_cast<std::string*>(user)->append(bytes, length);
}

// The leading 0 drops earlier attributes before the colours are set. Attribute 0x1E has foreground
// 14 and background 1, so it becomes 0;93;44: 90 + 3 for the bright foreground and 40 + 4 for the
// background.
void append_sgr(std::string& out, uint8_t attribute) {
    if (attribute == TEXT_NORMAL_ATTRIBUTE) {
        out += "\x1b[0m";
        return;
    }
    int fg = attribute & 15, bg = (attribute >> 4) & 15;
    out += "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + ANSI_TO_VGA[fg & 7]) + ";" +
           std::to_string((bg & 8 ? 100 : 40) + ANSI_TO_VGA[bg & 7]) + "m";
}

struct ScanKey {
    uint8_t scan;
    VTermKey key;
    int mod;
};

// mod is the modifier the scan code itself implies: 0x8D already means Ctrl-Up. key_bytes searches
// the rows with mod 0 for keys that carry a character, and the whole table for those that do not.
const ScanKey SCAN_KEYS[] = {
    {0x48, VTERM_KEY_UP, 0},
    {0x50, VTERM_KEY_DOWN, 0},
    {0x4B, VTERM_KEY_LEFT, 0},
    {0x4D, VTERM_KEY_RIGHT, 0},
    {0x47, VTERM_KEY_HOME, 0},
    {0x4F, VTERM_KEY_END, 0},
    {0x49, VTERM_KEY_PAGEUP, 0},
    {0x51, VTERM_KEY_PAGEDOWN, 0},
    {0x52, VTERM_KEY_INS, 0},
    {0x53, VTERM_KEY_DEL, 0},
    {0x8D, VTERM_KEY_UP, VTERM_MOD_CTRL},
    {0x91, VTERM_KEY_DOWN, VTERM_MOD_CTRL},
    {0x73, VTERM_KEY_LEFT, VTERM_MOD_CTRL},
    {0x74, VTERM_KEY_RIGHT, VTERM_MOD_CTRL},
    {0x77, VTERM_KEY_HOME, VTERM_MOD_CTRL},
    {0x75, VTERM_KEY_END, VTERM_MOD_CTRL},
    {0x84, VTERM_KEY_PAGEUP, VTERM_MOD_CTRL},
    {0x76, VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL},
    {0x92, VTERM_KEY_INS, VTERM_MOD_CTRL},
    {0x93, VTERM_KEY_DEL, VTERM_MOD_CTRL},
    {0x98, VTERM_KEY_UP, VTERM_MOD_ALT},
    {0xA0, VTERM_KEY_DOWN, VTERM_MOD_ALT},
    {0x9B, VTERM_KEY_LEFT, VTERM_MOD_ALT},
    {0x9D, VTERM_KEY_RIGHT, VTERM_MOD_ALT},
    {0x97, VTERM_KEY_HOME, VTERM_MOD_ALT},
    {0x9F, VTERM_KEY_END, VTERM_MOD_ALT},
    {0x99, VTERM_KEY_PAGEUP, VTERM_MOD_ALT},
    {0xA1, VTERM_KEY_PAGEDOWN, VTERM_MOD_ALT},
    {0xA2, VTERM_KEY_INS, VTERM_MOD_ALT},
    {0xA3, VTERM_KEY_DEL, VTERM_MOD_ALT},
    {0x0F, VTERM_KEY_TAB, VTERM_MOD_SHIFT},
    {0x0E, VTERM_KEY_BACKSPACE, 0},
    {0x01, VTERM_KEY_ESCAPE, 0},
    {0x1C, VTERM_KEY_ENTER, 0},
};

// Function keys: F1-F10 and their Shift, Ctrl and Alt variants, then F11 and F12.
bool function_key(uint8_t scan, int& number, int& mod) {
    struct Block {
        uint8_t first;
        int mod;
    };
    const Block blocks[] = {
        {0x3B, 0}, {0x54, VTERM_MOD_SHIFT}, {0x5E, VTERM_MOD_CTRL}, {0x68, VTERM_MOD_ALT}};
    // Each block covers ten consecutive codes, so 0x56 is 0x56 - 0x54 + 1 = 3 in the second block:
    // Shift-F3.
    for (const Block& b : blocks) {
        if (scan >= b.first && scan < b.first + 10) {
            number = scan - b.first + 1;
            mod = b.mod;
            return true;
        }
    }
    const Block twelve[] = {
        {0x85, 0}, {0x87, VTERM_MOD_SHIFT}, {0x89, VTERM_MOD_CTRL}, {0x8B, VTERM_MOD_ALT}};
    // These blocks hold two codes each: 0x8A is one past 0x89, which gives 12 with Ctrl.
    for (const Block& b : twelve) {
        if (scan == b.first || scan == b.first + 1) {
            number = 11 + (scan - b.first);
            mod = b.mod;
            return true;
        }
    }
    return false;
}

// The character an Alt- combination's key types: letters, digits and the top row.
uint8_t alt_character(uint8_t scan) {
    // Codes 0x78 to 0x83 index these twelve characters in order, so 0x79 is 2. Letters are found
    // by trying which one has the given scan code; 0 means no character fits.
    const char top_row[] = "1234567890-=";
    if (scan >= 0x78 && scan <= 0x83) return static_cast<uint8_t>(top_row[scan - 0x78]);
    for (int c = 'a'; c <= 'z'; ++c)
        if (scan_code_for_char(static_cast<uint8_t>(c)) == scan) return static_cast<uint8_t>(c);
    return 0;
}

VTermModifier modifiers(const BiosKey& key) {
    int mod = 0;
    if (key.shift & (SHIFT_LEFT | SHIFT_RIGHT)) mod |= VTERM_MOD_SHIFT;
    if (key.shift & SHIFT_CTRL) mod |= VTERM_MOD_CTRL;
    if (key.shift & SHIFT_ALT) mod |= VTERM_MOD_ALT;
    return static_cast<VTermModifier>(mod);
}

}  // namespace

TerminalScreen::TerminalScreen() {
    const TextScreen saved = video().text;  // the reset below draws blanks
    top_ = text_page_top_row();
    rows_ = TEXT_ROWS - top_;
    vt_ = vterm_new(rows_, TEXT_COLUMNS);
    vterm_set_utf8(vt_, 1);
    // libvterm keeps the addresses of answers_ and, below, of this object, so the object must stay
    // where it was constructed.
    vterm_output_set_callback(vt_, on_output, &answers_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &SCREEN_CALLBACKS, this);
    // Damage is now gathered until it is flushed, which is why write ends with a flush.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCREEN);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    replay_rows(saved);
}

TerminalScreen::~TerminalScreen() {
    vterm_free(vt_);
}

// Feeds the saved page back through libvterm as text and colour codes, so that its own picture
// matches what the user saw. Without this, a program that scrolls or redraws would bring up blanks
// in place of the earlier text.
void TerminalScreen::replay_rows(const TextScreen& saved) {
    std::string bytes;
    uint8_t attribute = TEXT_NORMAL_ATTRIBUTE;
    for (int row = top_; row < TEXT_ROWS; ++row) {
        // Trailing blanks in the normal attribute are left out, since the reset screen already has
        // them; coloured blanks are kept.
        int last = TEXT_COLUMNS - 1;
        while (last >= 0 &&
               saved.cells[row * TEXT_COLUMNS + last] == (TEXT_NORMAL_ATTRIBUTE << 8 | ' '))
            --last;
        // The line break goes before each later row, not after the last one, where it would scroll
        // the screen up.
        if (row > top_) bytes += "\r\n";
        for (int col = 0; col <= last; ++col) {
            uint16_t cell = saved.cells[row * TEXT_COLUMNS + col];
            uint8_t a = static_cast<uint8_t>(cell >> 8);
            if (a != attribute) {
                append_sgr(bytes, a);
                attribute = a;
            }
            // A zero byte shows as a blank on the adapter but would take up no column in a
            // terminal stream, so a space is sent instead.
            uint8_t ch = static_cast<uint8_t>(cell & 0xFF);
            append_utf8(bytes, ch == 0 ? U' ' : cp437_to_unicode(ch));
        }
    }
    // The terminal counts rows from top_, and escape codes count from 1: with top_ at 1, saved row
    // 5 becomes 4 here and 5 in the sequence. A cursor above the area or past the last column is
    // brought inside.
    int row = saved.cursor_row < top_ ? 0 : saved.cursor_row - top_;
    int col = saved.cursor_col >= TEXT_COLUMNS ? TEXT_COLUMNS - 1 : saved.cursor_col;
    bytes += "\x1b[0m\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
    write(bytes.data(), bytes.size());
    // The program has not started, so replies libvterm may have made to the replay are not meant
    // for it.
    answers_.clear();
    video().text.cursor_visible = saved.cursor_visible;
}

void TerminalScreen::write(const char* bytes, size_t length) {
    vterm_input_write(vt_, bytes, length);
    vterm_screen_flush_damage(screen_);
}

void TerminalScreen::draw_cell(int row, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= TEXT_COLUMNS) return;
    VTermScreenCell cell;
    VTermPos pos{row, col};
    if (!vterm_screen_get_cell(screen_, pos, &cell)) return;
    uint8_t ch = ' ';
    uint32_t c = cell.chars[0];
    // Zero is an empty cell and 0xFFFFFFFF the right half of a wide character; both are drawn as a
    // space. Combining marks after the first character are not drawn, and a character outside code
    // page 437 becomes a question mark.
    if (c != 0 && c != 0xFFFFFFFFu) {
        ch = unicode_to_cp437(static_cast<char32_t>(c));
        if (ch == 0) ch = '?';
    }
    uint8_t fg = adapter_colour(screen_, cell.fg, true);
    uint8_t bg = adapter_colour(screen_, cell.bg, false);
    // Bold is shown as the bright half of the palette. This comes before the swap, so reversed
    // bold text has a bright background rather than bright letters.
    if (cell.attrs.bold && fg < 8) fg = static_cast<uint8_t>(fg + 8);
    if (cell.attrs.reverse) std::swap(fg, bg);
    // The attribute takes the high byte: an A in colour 15 on 1 is stored as 0x1F41.
    video().text.cells[(top_ + row) * TEXT_COLUMNS + col] =
        static_cast<uint16_t>((bg << 4 | fg) << 8 | ch);
}

void TerminalScreen::move_cursor(int row, int col, bool visible) {
    TextScreen& t = video().text;
    t.cursor_row = top_ + row;
    t.cursor_col = col;
    t.cursor_visible = visible;
}

void TerminalScreen::set_cursor_visible(bool visible) {
    video().text.cursor_visible = visible;
}

// Turns one key into the bytes the program should read. Replies already waiting are taken first
// and stay ahead of the key; libvterm then writes the key's encoding to answers_ through
// on_output, and the second take collects it.
std::string TerminalScreen::key_bytes(const BiosKey& key) {
    std::string before = take_answers();
    VTermModifier mod = modifiers(key);
    bool extended = key.ch == 0 || key.ch == 0xE0;
    if (!extended) {
        for (const ScanKey& k : SCAN_KEYS) {
            // Enter, Backspace, Tab and Esc by their own key; their Ctrl- letters stay bytes.
            if (k.scan == key.scan && k.mod == 0 && (key.ch == 13 || key.ch == 8 || key.ch == 27)) {
                vterm_keyboard_key(vt_, k.key, static_cast<VTermModifier>(mod & VTERM_MOD_ALT));
                return before + take_answers();
            }
        }
        if (key.ch == 9 && key.scan == 0x0F) {
            vterm_keyboard_key(vt_, VTERM_KEY_TAB, VTERM_MOD_NONE);
        } else if (key.ch < 32 || key.ch == 127) {
            answers_ += static_cast<char>(key.ch);
        } else {
            // Shift and Ctrl are masked out because the character already reflects them: Shift-a
            // arrives as A. Alt is not part of the character, so it is passed on.
            vterm_keyboard_unichar(vt_, cp437_to_unicode(key.ch),
                                   static_cast<VTermModifier>(mod & VTERM_MOD_ALT));
        }
        return before + take_answers();
    }
    if (key.scan == 0) {  // Ctrl-Break
        answers_ += '\x03';
        return before + take_answers();
    }
    int number = 0, fmod = 0;
    if (function_key(key.scan, number, fmod)) {
        // The modifier implied by the scan code is joined with the one from the shift state, so
        // Shift-F3 stays shifted even when the key's flags no longer say so.
        vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)),
                           static_cast<VTermModifier>(mod | fmod));
        return before + take_answers();
    }
    for (const ScanKey& k : SCAN_KEYS) {
        if (k.scan == key.scan) {
            vterm_keyboard_key(vt_, k.key, static_cast<VTermModifier>(mod | k.mod));
            return before + take_answers();
        }
    }
    // Reached by scan codes in neither table, such as Alt with a letter. A code that matches
    // nothing here adds no bytes.
    if (uint8_t c = alt_character(key.scan))
        vterm_keyboard_unichar(vt_, c, static_cast<VTermModifier>(mod | VTERM_MOD_ALT));
    return before + take_answers();
}

std::string TerminalScreen::take_answers() {
    std::string out;
    out.swap(answers_);
    return out;
}

namespace {

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// poll with no descriptors is just a sleep, which a signal may cut short.
void pause_ms(int ms) {
    poll(nullptr, 0, ms);
}

// Follows the shells' convention for a program ended by a signal: SIGKILL, number 9, gives 137.
int exit_status(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return 255;
}

// Everything the child needs, built before the fork: the child only calls what is safe there.
struct ChildPlan {
    std::vector<std::string> argv_text;
    std::vector<std::string> env_text;
    // argv and envp point into the two text vectors above, which must be complete before the
    // pointers are taken and unchanged until the exec.
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string cwd;
    std::string failure;  // "Cannot run NAME: "
    int stdout_fd = -1;   // replaces standard output
    int null_fd = -1;     // for a run without a terminal
};

void plan_child(ChildPlan& plan, const std::vector<std::string>& argv, int rows) {
    plan.argv_text = argv;
    for (char** e = environ; e && *e; ++e) {
        // The inherited values describe another terminal. They are dropped before the new ones are
        // added, so that no name appears twice.
        if (std::strncmp(*e, "TERM=", 5) == 0 || std::strncmp(*e, "COLUMNS=", 8) == 0 ||
            std::strncmp(*e, "LINES=", 6) == 0)
            continue;
        plan.env_text.emplace_back(*e);
    }
    plan.env_text.push_back("TERM=xterm");
    plan.env_text.push_back("COLUMNS=" + std::to_string(TEXT_COLUMNS));
    plan.env_text.push_back("LINES=" + std::to_string(rows));
    for (std::string& a : plan.argv_text)
        plan.argv.push_back(a.data());
    plan.argv.push_back(nullptr);
    for (std::string& e : plan.env_text)
        plan.envp.push_back(e.data());
    plan.envp.push_back(nullptr);
    std::string host;
    // The program starts in the host directory behind the current DOS directory, else in this
    // process's own directory, else in the root.
    char current[DOS_PATH_MAX + 1];
    if (dos_get_current_directory(0, current) == DOS_OK) {
        std::string dos =
            std::string(1, static_cast<char>('A' + dos_current_disk())) + ":\\" + current;
        if (dos_host_path(dos.c_str(), host) == DOS_OK) plan.cwd = host;
    }
    if (plan.cwd.empty()) {
        char buffer[4096];
        plan.cwd = getcwd(buffer, sizeof buffer) ? buffer : "/";
    }
    std::string name = argv.empty() ? std::string() : argv[0];
    plan.failure = "Cannot run " + name + ": ";
}

void write_all(int fd, const char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

// Runs in the forked child and never returns: it becomes the program or exits with 127. Failures
// are written to standard error, which on a terminal run puts them on the emulated screen.
[[noreturn]] void exec_child(const ChildPlan& plan) {
    if (plan.null_fd >= 0) {
        // Gives the child its own session and process group, so that hang_up can signal the whole
        // group; on a terminal run forkpty has already done this.
        setsid();
        for (int fd = 0; fd < 3; ++fd)
            dup2(plan.null_fd, fd);
    }
    // Comes after the streams are set up, so that it replaces their output, and before the
    // descriptors from 3 up are closed, this one's source among them.
    if (plan.stdout_fd >= 0) dup2(plan.stdout_fd, 1);
    if (chdir(plan.cwd.c_str()) != 0) {
        write_all(2, plan.failure.c_str());
        write_all(2, std::strerror(errno));
        write_all(2, "\r\n");
        _exit(127);
    }
    // Keeps the window's own descriptors out of the program. Where the kernel refuses the call,
    // they are closed one by one.
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
        for (int fd = 3; fd < 65536; ++fd)
            close(fd);
    }
    // Ignored signals and the signal mask outlive an exec, so both are put back to their defaults
    // for the program. SIGKILL and SIGSTOP cannot be changed.
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // There is no search along PATH, so argv[0] must already name the file. The lines below run
    // only when the exec fails.
    execve(plan.argv[0], plan.argv.data(), plan.envp.data());
    write_all(2, plan.failure.c_str());
    write_all(2, std::strerror(errno));
    write_all(2, "\r\n");
    _exit(127);
}

// Whether the child has ended, without reaping it (its process group stays reserved).
bool child_ended(pid_t pid) {
    siginfo_t info{};
    // With WNOHANG the call also returns 0 while the child still runs; si_pid then stays 0, and
    // the comparison tells the two apart.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// The window closed: hang up, then kill what is left of the program's process group.
int hang_up(pid_t pid) {
    // The child is signalled by its own number as well, in case it has not yet formed its group.
    kill(-pid, SIGHUP);
    kill(pid, SIGHUP);
    auto start = Clock::now();
    while (!child_ended(pid) && elapsed_ms(start) < HANG_UP_GRACE_MS)
        pause_ms(10);
    // Sent even when the child has ended, because others in its group may live on. The child is
    // not reaped until below, so its number cannot have passed to another process.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR)
        continue;
    return exit_status(ws);
}

// Reads what the program wrote into the screen, as much as is there up to a bound (output that
// flows on must not keep the window from its duties). False when nothing came; the master
// side is closed for good once the program's side is.
bool take_output(int master, bool& master_open, TerminalScreen* screen) {
    char buffer[4096];
    bool any = false;
    // At most 16 reads of 4096 bytes, 65536 in all, are drawn per call.
    for (int round = 0; master_open && round < 16; ++round) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            screen->write(buffer, static_cast<size_t>(n));
            any = true;
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // End of file or a real error, such as the EIO Linux reports once the program's side
            // is closed. EAGAIN only means nothing is waiting now.
            master_open = false;
        } else {
            break;
        }
    }
    return any;
}

// Watches a started child until it ends or the window closes. With a terminal its output is
// drawn and keys are sent to it. The front end looks for input as soon as the program is seen
// waiting on the terminal; where that cannot be seen, once the program has been quiet a while.
int watch_child(pid_t pid, int master, TerminalScreen* screen) {
    auto last_activity = Clock::now();  // quiet counts from the start
    bool master_open = master >= 0;
    InputWatch watch(master);
    for (;;) {
        if (quit_requested()) return hang_up(pid);
        bool output = false, sent = false;
        if (master_open) {
            // Soon after output or input the program may be about to wait: look again soon.
            int timeout = elapsed_ms(last_activity) < TERMINAL_QUIET_MS ? 1 : 10;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, timeout) > 0) output = take_output(master, master_open, screen);
            // Replies to what was just drawn, such as a cursor position report, go out ahead of
            // the queued keys.
            std::string send = screen->take_answers();
            BiosKey key;
            while (key_take_queued(key))
                send += screen->key_bytes(key);
            if (!send.empty() && master_open) {
                watch.sending(send);
                write_all(master, send.c_str());
                sent = true;
            }
        } else {
            pause_ms(10);
        }
        if (output) watch.output_arrived();
        if (output || sent) last_activity = Clock::now();
        int ws = 0;
        if (waitpid(pid, &ws, WNOHANG) == pid) {
            // What the program wrote last is still in the terminal.
            while (take_output(master, master_open, screen))
                continue;
            return exit_status(ws);
        }
        ProgramState state = ProgramState::UNKNOWN;
        // The program's state is looked at only in a round where nothing moved. The function
        // passed in draws output that arrived meanwhile, and reports true for that or for a closed
        // terminal.
        if (master_open && !output && !sent) {
            state = watch.look([&] {
                bool more = take_output(master, master_open, screen) || !master_open;
                if (more) {
                    watch.output_arrived();
                    last_activity = Clock::now();
                }
                return more;
            });
        }
        // A program seen working counts as active, so a long silent computation does not run into
        // the quiet limit. When the state is unknown, the time since the last activity decides.
        if (state == ProgramState::WORKING) last_activity = Clock::now();
        if (state == ProgramState::WAITING) {
            poll_quiet();
        } else if (elapsed_ms(last_activity) < TERMINAL_QUIET_MS) {
            poll_busy();
        } else {
            watch.settled();
            poll_quiet();
        }
    }
}

}  // namespace

// The return value covers only the start of the child. When the exec itself fails, the result is
// still DOS_OK, with status 127 and the message on the screen.
int run_on_terminal(const std::vector<std::string>& argv, const OutputSink& out, int& status,
                    std::string& reason) {
    status = 0;
    if (argv.empty()) return DOS_FILE_NOT_FOUND;
    // Must come before the TerminalScreen, whose constructor copies the text page and replays it.
    if (video_mode() != MODE_TEXT) video_set_mode(MODE_TEXT);
    TerminalScreen screen;
    ChildPlan plan;
    plan_child(plan, argv, screen.rows());
    int null_out = -1;
    if (out.discard) {
        null_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
        plan.stdout_fd = null_out;
    } else if (out.fd >= 0) {
        plan.stdout_fd = out.fd;
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(screen.rows());
    size.ws_col = TEXT_COLUMNS;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        reason = std::strerror(errno);
        if (null_out >= 0) close(null_out);
        return DOS_GENERAL_FAILURE;
    }
    if (pid == 0) exec_child(plan);
    // The child has its own copy by now. A descriptor passed in out.fd is left open for the
    // caller.
    if (null_out >= 0) close(null_out);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    // take_output reads until EAGAIN; on a blocking descriptor that last read would stop the
    // window until the program wrote again.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    status = watch_child(pid, master, &screen);
    close(master);
    return DOS_OK;
}

// Without a terminal no keys are sent and no output is drawn, but watch_child still serves the
// window and ends the program when it closes. A failed exec shows only as status 127, since its
// message goes to /dev/null.
int run_quietly(const std::vector<std::string>& argv, int& status, std::string& reason) {
    status = 0;
    if (argv.empty()) return DOS_FILE_NOT_FOUND;
    ChildPlan plan;
    plan_child(plan, argv, TEXT_ROWS);
    plan.null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (plan.null_fd < 0) {
        reason = std::strerror(errno);
        return DOS_GENERAL_FAILURE;
    }
    pid_t pid = fork();
    if (pid < 0) {
        reason = std::strerror(errno);
        close(plan.null_fd);
        return DOS_GENERAL_FAILURE;
    }
    if (pid == 0) exec_child(plan);
    close(plan.null_fd);
    status = watch_child(pid, -1, nullptr);
    return DOS_OK;
}

}  // namespace pc
