// The real ov in a real window: an X server of its own (Xvfb), SDL's X11 driver, keys and
// pointer moves from xdotool, and a screenshot of the screen; in software (the default) and
// through SDL's accelerated renderer (Mesa's OpenGL in software under Xvfb).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/png_read.h"

namespace fs = std::filesystem;

namespace {

// Standard output goes to /dev/null, or with standard error to the file output names.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& output = "") {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    if (output.empty()) {
        dup2(null, 1);
    } else {
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

std::string output_of(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

// Waits up to a few seconds for a child to end; -1 when it has not.
int wait_status(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// Context switches of all the process's threads: an asleep process makes none.
long context_switches(pid_t pid) {
    long total = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::atol(line.c_str() + line.find(':') + 1);
    }
    return total;
}

// True when the process has an OpenGL or EGL library mapped.
bool maps_opengl(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::string name = fs::path(line.substr(line.find_last_of(' ') + 1)).filename();
        if (name.rfind("libGL", 0) == 0 || name.rfind("libEGL", 0) == 0) return true;
    }
    return false;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Window : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ov_window_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Xvfb picks a free display and writes its number to the pipe; white root window.
        // Two servers starting together can both pick one number, and the loser exits after
        // it has written it: tests start their servers one at a time, and a server counts only
        // once it answers. Without -noreset the server resets when its last client leaves
        // (the answering check's), and refuses connections meanwhile.
        int lock = open("/tmp/orvane-window-test.lock", O_CREAT | O_RDWR, 0666);
        if (lock >= 0) flock(lock, LOCK_EX);
        for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt)
            start_xvfb();
        if (lock >= 0) close(lock);
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    }
    void start_xvfb() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                       "-wr", "-noreset", "-nolisten", "tcp"},
                      {});
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0) {
            std::string display = ":" + std::string(buf, buf + n - (buf[n - 1] == '\n'));
            for (int i = 0; i < 100; ++i) {
                if (waitpid(xvfb_, nullptr, WNOHANG) == xvfb_) break;
                if (!output_of("DISPLAY=" + display + " xdotool getdisplaygeometry 2>/dev/null")
                         .empty()) {
                    display_ = display;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        kill(xvfb_, SIGTERM);
        waitpid(xvfb_, nullptr, 0);
        xvfb_ = -1;
    }
    void TearDown() override {
        if (ov_ > 0 && wait_status(ov_, 0) < 0) {
            kill(ov_, SIGKILL);
            waitpid(ov_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }
    std::string x(const std::string& cmd) { return output_of("DISPLAY=" + display_ + " " + cmd); }

    // A drive of its own with the program directory C:\OV holding ov, OV.INI and OV.DAT, and
    // a file in its root. Returns the copied ov; map is the option that maps the drive.
    std::string install_ov(std::string& map) {
        fs::path drive = dir_ / "drive", program = drive / "OV";
        fs::create_directories(program);
        fs::path built = fs::path(OV_PATH).parent_path();
        for (const char* name : {"ov", "OV.INI", "OV.DAT"})
            fs::copy_file(built / name, program / name);
        std::ofstream(drive / "readme.txt") << "hello\n";
        map = "--drive=C:=" + drive.string();
        return (program / "ov").string();
    }
    // Sends Alt-X until the program leaves; its status, -1 when it does not.
    int leave_with_alt_x(pid_t pid) {
        int status = -1;
        for (int attempt = 0; attempt < 5 && status < 0; ++attempt) {
            x("xdotool key alt+x");
            status = wait_status(pid, 1);
        }
        return status;
    }

    struct Geometry {
        int x, y, width, height;
    };
    struct Box {
        int left, top, right, bottom;
        void add(int px, int py) {
            left = std::min(left, px);
            top = std::min(top, py);
            right = std::max(right, px);
            bottom = std::max(bottom, py);
        }
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };

    // The window titled Orvane, waiting for it to appear; empty when it does not.
    std::string find_window() {
        std::string id;
        for (int i = 0; i < 100 && id.empty(); ++i) {
            id = x("xdotool search --name '^Orvane$' 2>/dev/null | head -1");
            if (!id.empty() && id.back() == '\n') id.pop_back();
            if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return id;
    }
    Geometry geometry(const std::string& id) {
        std::map<std::string, int> g;
        std::istringstream lines(x("xdotool getwindowgeometry --shell " + id));
        for (std::string line; std::getline(lines, line);) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        }
        return Geometry{g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]};
    }
    // The box, relative to the area's corner, of the pixels of the area that match.
    template <typename Match>
    static Box box_of(const std::vector<uint32_t>& px, int w, int h, Geometry area, Match match) {
        Box b{w, h, -1, -1};
        for (int y = std::max(0, area.y); y < std::min(h, area.y + area.height); ++y)
            for (int x0 = std::max(0, area.x); x0 < std::min(w, area.x + area.width); ++x0)
                if (match(px[y * w + x0])) b.add(x0 - area.x, y - area.y);
        return b;
    }
    bool screenshot(std::vector<uint32_t>& px, int& w, int& h) {
        fs::path shot = dir_ / "screen.png";
        x("import -window root " + shot.string());
        return read_png(shot, px, w, h);
    }
    // Shoots the screen until each pixel of the window that is not left out is the expected
    // one, 20 tries 150 ms apart: how many differ at the last try (-1 when no try saw the whole
    // window), with that try's screen and the window's place.
    template <typename LeftOut>
    int differing_from(const std::string& id, const std::vector<uint32_t>& expected,
                       LeftOut left_out, std::vector<uint32_t>& px, int& w, int& h, Geometry& g) {
        int differing = -1;
        for (int attempt = 0; attempt < 20 && differing != 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            g = geometry(id);
            if (!screenshot(px, w, h) || g.x < 0 || g.y < 0 || g.x + 640 > w || g.y + 480 > h)
                continue;
            differing = 0;
            for (int y = 0; y < 480; ++y)
                for (int x0 = 0; x0 < 640; ++x0)
                    if (!left_out(x0, y))
                        differing += px[(g.y + y) * w + g.x + x0] != expected[y * 640 + x0];
        }
        return differing;
    }

    fs::path dir_;
    std::string display_;
    pid_t xvfb_ = -1, ov_ = -1;
};

// How the window is drawn: the option (none for the default) and whether it loads OpenGL.
struct Renderer {
    const char* name;
    std::vector<std::string> options;
    bool opengl;
};

void PrintTo(const Renderer& r, std::ostream* os) {
    *os << r.name;
}

class WindowRenderer : public Window, public testing::WithParamInterface<Renderer> {
  protected:
    std::vector<std::string> command(const std::string& program,
                                     std::vector<std::string> args) const {
        std::vector<std::string> c{program};
        c.insert(c.end(), GetParam().options.begin(), GetParam().options.end());
        c.insert(c.end(), args.begin(), args.end());
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(, WindowRenderer,
                         testing::Values(Renderer{"Software", {}, false},
                                         Renderer{"Gpu", {"--renderer=gpu"}, true}),
                         [](const testing::TestParamInfo<Renderer>& info) {
                             return std::string(info.param.name);
                         });

// ov in the window shows what the headless runner shows after the same keys: the desktop of
// a drive of its own. The software path loads no OpenGL library; the accelerated one does.
// The title bar's free-space text is the host's live figure, which other programs change
// between the headless run and the window's.
bool in_free_space_text(int x, int y) {
    return x >= 272 && x <= 506 && y >= 1 && y <= 17;
}

TEST_P(WindowRenderer, OvOpensItsWindowShowsItsDesktopTakesKeysAndLeavesOnAltX) {
    std::string map;
    const std::string ov = install_ov(map);

    std::FILE* f = std::fopen((dir_ / "s.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("key Tab\nkey Tab\nshot expected.png\n", f);
    std::fclose(f);
    ASSERT_EQ(std::system((ov + " " + map + " --script " + (dir_ / "s.txt").string()).c_str()), 0);
    std::vector<uint32_t> expected;
    int ew = 0, eh = 0;
    ASSERT_TRUE(read_png(dir_ / "expected.png", expected, ew, eh));
    ASSERT_EQ(ew, 640);
    ASSERT_EQ(eh, 480);

    // The host pointer stays outside the window, so the pointer shows where the shell put it.
    x("xdotool mousemove 1599 1199");
    ov_ = spawn(command(ov, {"--scale", "1", map}),
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << "no window titled Orvane";
    EXPECT_EQ(maps_opengl(ov_), GetParam().opengl);
    Geometry g = geometry(id);
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    x("xdotool key Tab Tab");
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    const int differing = differing_from(id, expected, in_free_space_text, px, w, h, g);
    EXPECT_EQ(differing, 0) << "pixels of the window that differ from the headless screen";
    EXPECT_EQ(wait_status(ov_, 0), -1) << "ov left on keys other than Alt-X";
    // Nothing of ov's screen lies outside its window on the white root window.
    Box shown = box_of(px, w, h, Geometry{0, 0, w, h}, [](uint32_t p) { return p != 0xFFFFFF; });
    EXPECT_EQ(shown.left, g.x);
    EXPECT_EQ(shown.top, g.y);
    EXPECT_EQ(shown.width(), 640);
    EXPECT_EQ(shown.height(), 480);
    x("xdotool key alt+x");
    EXPECT_EQ(wait_status(ov_, 5), 0);
    ov_ = -1;
}

// The probe on a light grey screen: the pointer the platform draws follows the host pointer,
// a larger window shows the screen at the largest whole scale that fits, centred, and clicks
// land on the screen pixel under the host pointer.
TEST_P(WindowRenderer, PointerScaleAndLetterboxFollowTheWindow) {
    ov_ = spawn(command(PROBE_PATH, {"--scale", "1", "grey"}),
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    std::string id = find_window();
    ASSERT_FALSE(id.empty()) << "no window titled Orvane";
    x("xdotool windowmove " + id + " 0 0");
    const uint32_t grey = 0xAAAAAA, yellow = 0xFFFF55, white = 0xFFFFFF;
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    Geometry g{};
    auto window_box = [&](uint32_t colour) {
        return box_of(px, w, h, g, [colour](uint32_t p) { return p == colour; });
    };
    // The window may not take pointer events at the very moment it appears, and a resize is
    // shown a little later: repeat until the screen shows the expected picture.
    auto settle = [&](const std::string& command, auto done) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!command.empty()) x(command);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            g = geometry(id);
            if (screenshot(px, w, h) && done()) return true;
        }
        return false;
    };
    ASSERT_TRUE(
        settle("xdotool mousemove --window " + id + " 90 90 mousemove --window " + id + " 100 100",
               [&] { return px[(g.y + 102) * w + g.x + 101] == white; }));
    EXPECT_EQ(px[(g.y + 100) * w + g.x + 100], 0u) << "the arrow's outline at its tip";
    Box arrow = window_box(white);
    EXPECT_EQ(arrow.left, 101);
    EXPECT_EQ(arrow.top, 102);

    ASSERT_TRUE(settle("xdotool windowsize " + id + " 1000 700",
                       [&] { return g.width == 1000 && window_box(grey).width() == 640; }));
    Box screen = window_box(grey);
    EXPECT_EQ(screen.left, 180);
    EXPECT_EQ(screen.top, 110);
    EXPECT_EQ(screen.height(), 480);

    ASSERT_TRUE(settle("xdotool windowsize " + id + " 1400 1000",
                       [&] { return g.width == 1400 && window_box(grey).width() == 1280; }));
    screen = window_box(grey);
    EXPECT_EQ(screen.left, 60);
    EXPECT_EQ(screen.top, 20);
    EXPECT_EQ(screen.height(), 960);

    // Screen pixel (100, 50) is window pixel (60 + 200, 20 + 100) at scale 2; the probe draws
    // a 10 x 10 square there, 20 x 20 in the window. The pointer moves off it first.
    ASSERT_TRUE(settle("xdotool mousemove --window " + id + " 260 120 click 1 mousemove --window " +
                           id + " 900 800",
                       [&] { return window_box(yellow).width() == 20; }));
    Box square = window_box(yellow);
    EXPECT_EQ(square.left, 260);
    EXPECT_EQ(square.top, 120);
    EXPECT_EQ(square.height(), 20);

    x("xdotool key alt+x");
    EXPECT_EQ(wait_status(ov_, 5), 0);
    ov_ = -1;
}

// With nothing to show and no event, ov sleeps: no thread of it runs for a second.
TEST_F(Window, AnIdleOvSleeps) {
    std::string map;
    const std::string ov = install_ov(map);
    x("xdotool mousemove 1599 1199");
    ov_ = spawn({ov, map}, {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"});
    ASSERT_FALSE(find_window().empty()) << "no window titled Orvane";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long before = context_switches(ov_);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(context_switches(ov_) - before, 5) << "ov woke while idle";
    EXPECT_EQ(leave_with_alt_x(ov_), 0);
    ov_ = -1;
}

// Processor time the process has used, user and system, in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::atol(field.c_str());
    return ticks;
}

// The Date & Time window of a CLOCK icon, started with --time: in the window it shows what
// the headless runner shows, and its time goes on with nothing happening on the window (no
// event wakes it), at little processor time.
TEST_F(Window, TheClockRunsOnByItselfInTheWindow) {
    std::string map;
    const std::string ov = install_ov(map);
    const fs::path program = dir_ / "drive" / "OV";
    std::ofstream(program / "OV.APP", std::ios::binary)
        << " \r\n[Applications]\r\nEntries = 2\r\nDate & Time\r\nImages & codes = 36 1 1 0\r\n"
           "Path = \r\nProgram = CLOCK\r\n";
    std::string ini = read_file(program / "OV.INI");
    const size_t setup = ini.find("Setup = 0 18 1");
    ASSERT_NE(setup, std::string::npos);
    ini.replace(setup, 14, "Setup = 0 18 0");  // no animation before the window opens
    std::ofstream(program / "OV.INI", std::ios::binary) << ini;
    const std::string moment = "--time=2026-03-07T09:05:03";
    std::ofstream(dir_ / "s.txt") << "move 600 450\nkey Enter\nwait 100\nshot expected.png\n";
    ASSERT_EQ(
        std::system(
            (ov + " " + map + " " + moment + " --script " + (dir_ / "s.txt").string()).c_str()),
        0);
    std::vector<uint32_t> expected;
    int ew = 0, eh = 0;
    ASSERT_TRUE(read_png(dir_ / "expected.png", expected, ew, eh));

    x("xdotool mousemove 1599 1199");
    ov_ = spawn({ov, "--scale", "1", map, moment},
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    const std::string id = find_window();
    ASSERT_FALSE(id.empty()) << "no window titled Orvane";
    // The pointer where the script put it, away from the window's middle.
    x("xdotool mousemove --window " + id + " 600 450");
    x("xdotool key Return");
    // The time field's cells (x 288 ... 351, y 224 ... 239 of the screen).
    auto field = [&](const std::vector<uint32_t>& px, int w, Geometry g) {
        std::vector<uint32_t> cells;
        for (int y = 224; y < 240; ++y)
            for (int x0 = 288; x0 < 352; ++x0)
                cells.push_back(px[(g.y + y) * w + g.x + x0]);
        return cells;
    };
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    Geometry g{};
    const int differing = differing_from(
        id, expected, [](int x0, int y) { return y >= 224 && y < 240 && x0 >= 288 && x0 < 352; },
        px, w, h, g);
    EXPECT_EQ(differing, 0) << "pixels, outside the time, that differ from the headless screen";
    const std::vector<uint32_t> first = field(px, w, g);
    const long ticks = cpu_ticks(ov_);
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    const long used = cpu_ticks(ov_) - ticks;
    ASSERT_TRUE(screenshot(px, w, h));
    EXPECT_TRUE(field(px, w, g) != first) << "the time did not move on";
    EXPECT_LE(used, 2200 / 1000 * sysconf(_SC_CLK_TCK) / 10) << "ticks in 2.2 s: at most 10 %";
    x("xdotool key Escape");
    EXPECT_EQ(leave_with_alt_x(ov_), 0);
    ov_ = -1;
}

// A program the session runs in the window is quiet for a while and then ends: the window
// sees its end with no event of its own, and the launcher starts the shell (the probe) again.
TEST_F(Window, TheEndOfAQuietProgramIsSeenWithoutAnEvent) {
    fs::path drive = dir_ / "drive", program = drive / "OV";
    fs::create_directories(program);
    fs::copy_file(PROBE_PATH, program / "ov");
    fs::copy_file(fs::path(OV_BINARY_DIR) / "OV.BAT", program / "OV.BAT");
    std::ofstream(program / "PROBE.LOG");
    // RUN lies in the program directory, which is on the session's PATH.
    std::ofstream(program / "RUN") << "#!/bin/sh\nsleep 0.3\necho done\nsleep 0.3\n";
    fs::permissions(program / "RUN", fs::perms(0755));
    auto logged = [&](const std::string& what) {
        std::istringstream log(read_file(program / "PROBE.LOG"));
        int count = 0;
        for (std::string word, ns; log >> word >> ns;)
            count += word == what;
        return count;
    };
    x("xdotool mousemove 1599 1199");
    ov_ = spawn({(program / "ov").string(), "--scale", "1", "--drive=C:=" + drive.string()},
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    ASSERT_FALSE(find_window().empty()) << "no window titled Orvane";
    // Alt-R ends the probe with a reload batch that runs RUN; the window may not take keys at
    // the very moment it appears.
    for (int attempt = 0; attempt < 10 && logged("end") == 0; ++attempt) {
        x("xdotool key alt+r");
        for (int i = 0; i < 10 && logged("end") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(logged("end"), 1) << "the probe did not take Alt-R";
    for (int i = 0; i < 50 && logged("start") < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(logged("start"), 2) << "the shell did not start again after RUN ended";
    EXPECT_EQ(leave_with_alt_x(ov_), 0);
    ov_ = -1;
}

// The host pointer reaches every pixel of the screen, and a drag stays on it: held past the
// window's right edge the dragged entry turns the pages to the last one (the shell sees the
// pointer at x 639), let go above the window it is dropped on nothing, the buttons up again;
// the panel's edges at x 2 and 637 then page back and on. The panel ends as End shows it in
// the headless runner.
TEST_F(Window, APointerDragStaysOnTheScreenAndReachesItsEdges) {
    std::string map;
    const std::string ov = install_ov(map);
    const fs::path drive = dir_ / "drive";
    for (int i = 0; i < 130; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.TXT", i);
        std::ofstream(drive / name) << "x";
    }
    std::ofstream(dir_ / "s.txt") << "move 530 30\nmove 58 109\nshot hand.png\nmove 470 30\n"
                                     "key End\nmove 639 0\nshot expected.png\n";
    ASSERT_EQ(std::system((ov + " " + map + " --script " + (dir_ / "s.txt").string()).c_str()), 0);
    std::vector<uint32_t> expected, hand;
    int ew = 0, eh = 0;
    ASSERT_TRUE(read_png(dir_ / "expected.png", expected, ew, eh));
    ASSERT_TRUE(read_png(dir_ / "hand.png", hand, ew, eh));

    x("xdotool mousemove 1599 1199");
    ov_ = spawn({ov, "--scale", "1", map},
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    const std::string id = find_window();
    ASSERT_FALSE(id.empty()) << "no window titled Orvane";
    Geometry g{};
    for (int attempt = 0; attempt < 20 && (g.x != 100 || g.y != 100); ++attempt) {
        x("xdotool windowmove " + id + " 100 100");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        g = geometry(id);
    }
    ASSERT_EQ(g.x, 100);
    ASSERT_EQ(g.y, 100);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // The panel (y 79 to bottom) as the headless runner drew it, left of x right (where the
    // pointer stands at the right edge).
    auto panel_as_expected = [&](int right, int bottom) {
        if (!screenshot(px, w, h) || g.x + 640 > w || g.y + 480 > h) return false;
        for (int y = 79; y <= bottom; ++y)
            for (int x0 = 0; x0 < right; ++x0)
                if (px[(g.y + y) * w + g.x + x0] != expected[y * 640 + x0]) return false;
        return true;
    };
    auto at = [&](int sx, int sy) {
        return std::to_string(100 + sx) + " " + std::to_string(100 + sy);
    };
    // The drag tool by hovering: its hand shows at the first entry (x 58 to 73 from y 101),
    // which is then pressed and held past the right edge.
    auto hand_shown = [&] {
        if (!screenshot(px, w, h)) return false;
        for (int y = 101; y < 125; ++y)
            for (int x0 = 58; x0 < 74; ++x0)
                if (px[(g.y + y) * w + g.x + x0] != hand[y * 640 + x0]) return false;
        return true;
    };
    bool hovered = false;
    for (int attempt = 0; attempt < 20 && !hovered; ++attempt) {
        x("xdotool mousemove " + at(520, 30) + " mousemove " + at(530, 30) +
          " sleep 0.1 mousemove " + at(58, 109));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hovered = hand_shown();
    }
    ASSERT_TRUE(hovered) << "the drag tool's hand does not show";
    x("xdotool mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The pages turn while the pointer is outside; the picture stands at x 608, and nothing is
    // highlighted while an entry is dragged (the last row).
    x("xdotool mousemove " + at(800, 200));
    bool paged = false;
    for (int attempt = 0; attempt < 20 && !paged; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        paged = panel_as_expected(600, 440);
    }
    EXPECT_TRUE(paged) << "the pages did not turn to the last one";
    x("xdotool mousemove " + at(800, -50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x("xdotool mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(panel_as_expected(620, 464)) << "the drop above the window changed the panel";
    // Two presses at the left edge page back, two at x 637 on again.
    x("xdotool mousemove " + at(2, 300) + " sleep 0.2 click --repeat 2 --delay 300 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(panel_as_expected(620, 464)) << "x 2 did not page back";
    fs::copy_file(dir_ / "screen.png", "/tmp/pt/win_back.png",
                  fs::copy_options::overwrite_existing);
    x("xdotool mousemove " + at(637, 300) + " sleep 0.2 click --repeat 2 --delay 300 1");
    bool back = false;
    for (int attempt = 0; attempt < 20 && !back; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        back = panel_as_expected(620, 464);
    }
    EXPECT_TRUE(back) << "x 637 did not page on";
    // The pointer's tip shows at the screen's last pixel.
    x("xdotool mousemove " + at(639, 479));
    bool corner = false;
    for (int attempt = 0; attempt < 20 && !corner; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        corner = screenshot(px, w, h) && px[(g.y + 479) * w + g.x + 639] == 0;
    }
    EXPECT_TRUE(corner) << "the pointer does not reach (639, 479)";
    EXPECT_EQ(leave_with_alt_x(ov_), 0);
    ov_ = -1;
}

// A start and a quit print nothing, and neither does a beep where no sound device opens:
// ALSA is asked for a device that does not exist, which it would report on the terminal.
TEST_F(Window, NothingIsPrintedWhenNothingIsWrong) {
    std::string map;
    const std::string ov = install_ov(map);
    struct Case {
        std::vector<std::string> command;
        std::string keys;  // before Alt-X
    } cases[] = {
        {{ov, map}, ""}, {{PROBE_PATH}, "exclam"},  // the probe beeps on "!"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command[0]);
        fs::path output = dir_ / "output.txt";
        ov_ = spawn(c.command,
                    {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=alsa",
                     "AUDIODEV=orvane-no-such-device"},
                    output.string());
        ASSERT_FALSE(find_window().empty()) << "no window titled Orvane";
        if (!c.keys.empty()) x("xdotool key " + c.keys);
        EXPECT_EQ(leave_with_alt_x(ov_), 0);
        ov_ = -1;
        EXPECT_EQ(read_file(output), "");
    }
}

}  // namespace
