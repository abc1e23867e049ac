// The real ov in a real window: an X server of its own (Xvfb), SDL's X11 driver, keys and
// pointer moves from xdotool, and a screenshot of the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            int keep_fd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    if (keep_fd != 1) dup2(null, 1);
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

bool read_png(const fs::path& path, std::vector<uint32_t>& out, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    out.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = buf[i * 3] << 16 | buf[i * 3 + 1] << 8 | buf[i * 3 + 2];
    return true;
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

class Window : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ov_window_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Xvfb picks a free display and writes its number to the pipe; white root window.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                       "-wr", "-nolisten", "tcp"},
                      {});
        close(fds[1]);
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        display_ = ":" + std::string(buf, buf + n - (buf[n - 1] == '\n'));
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

    fs::path dir_;
    std::string display_;
    pid_t xvfb_ = -1, ov_ = -1;
};

TEST_F(Window, OrvaneWindowShowsTheScreenTakesKeysAndLeavesOnAltX) {
    ov_ = spawn({OV_PATH, "--scale", "1"},
                {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    std::string id;
    for (int i = 0; i < 100 && id.empty(); ++i) {
        id = x("xdotool search --name '^Orvane$' 2>/dev/null | head -1");
        if (!id.empty() && id.back() == '\n') id.pop_back();
        if (id.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(id.empty()) << "no window titled Orvane";
    std::string geometry = x("xdotool getwindowgeometry --shell " + id);
    std::map<std::string, int> g;
    std::istringstream lines(geometry);
    for (std::string line; std::getline(lines, line);) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    ASSERT_EQ(g.count("X") + g.count("Y") + g.count("WIDTH") + g.count("HEIGHT"), 4u) << geometry;
    int wx = g["X"], wy = g["Y"], ww = g["WIDTH"], wh = g["HEIGHT"];
    EXPECT_EQ(ww, 640);
    EXPECT_EQ(wh, 480);

    // The host pointer maps one to one onto the emulated one, which the platform draws. The
    // window may not take pointer events at the very moment it appears, so the move is
    // repeated until the screen shows it.
    fs::path shot = dir_ / "screen.png";
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    auto pointer_shown = [&] {
        return px[(wy + 100) * w + wx + 100] == 0 && px[(wy + 102) * w + wx + 101] == 0xFFFFFF;
    };
    for (int attempt = 0; attempt < 20; ++attempt) {
        x("xdotool mousemove --window " + id + " 90 90 mousemove --window " + id + " 100 100");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x("import -window root " + shot.string());
        ASSERT_TRUE(read_png(shot, px, w, h));
        ASSERT_EQ(w, 1024);
        if (pointer_shown()) break;
    }
    EXPECT_TRUE(pointer_shown());
    x("xdotool key a F1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(wait_status(ov_, 0), -1) << "ov left on keys other than Alt-X";
    // Everything not white is the window: a black screen of 640 x 480 with the pointer.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x0 = 0; x0 < w; ++x0)
            if (px[y * w + x0] != 0xFFFFFF) {
                left = std::min(left, x0);
                right = std::max(right, x0);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, wx);
    EXPECT_EQ(top, wy);
    EXPECT_EQ(right - left + 1, 640);
    EXPECT_EQ(bottom - top + 1, 480);
    EXPECT_EQ(px[(wy + 300) * w + wx + 300], 0u);  // the cleared screen

    x("xdotool key alt+x");
    EXPECT_EQ(wait_status(ov_, 5), 0);
    ov_ = -1;
}

}  // namespace
