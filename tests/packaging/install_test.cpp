// Orvane installed into a temporary prefix with DESTDIR and started from there as a user
// starts it: every file where it belongs, the user's own program directory made and filled at
// the first start, F2 writing there while nothing of the installation changes, the manual
// pages, the menu entry and its icons, and the ov shell function following QUIT_HERE.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>

#include "tests/packaging/install_support.h"
#include "tests/shell/shell_support.h"
#include "tests/support/gallery_reference.h"
#include "tests/support/png_read.h"

namespace install_test {
namespace {

using shell_test::json_member;
using shell_test::read_file;

class Installed : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = new TempRoot;
        installed_ = install_build(stage(), install_log_);
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(installed_) << install_log_;
        home_ = root() / ("home-" + std::to_string(++runs_));
        fs::create_directories(home_);
        fs::create_directories(elsewhere());
    }

    static fs::path root() { return root_->path(); }
    static fs::path stage() { return root() / "stage"; }
    static fs::path prefix() { return stage() / "usr"; }
    fs::path elsewhere() const { return root() / "elsewhere"; }
    fs::path mine() const { return home_ / ".local" / "share" / "orvane"; }
    std::string ov() const { return (prefix() / "bin" / "ov").string(); }

    // The installed ov, started from elsewhere with the test's home and no XDG_DATA_HOME.
    tools_test::RunResult start(std::vector<std::string> args) const {
        args.insert(args.begin(), ov());
        return run(args, {"HOME=" + home_.string(), "SDL_AUDIODRIVER=dummy"}, elsewhere().string());
    }
    tools_test::RunResult start_script(const std::string& text,
                                       std::vector<std::string> args = {}) const {
        args.insert(args.begin(), {"--headless", "--script", script(elsewhere(), "s.txt", text)});
        return start(args);
    }

    // The session's option that the ov shell function needs.
    bool has_cwd_file() const {
        return start({"--help"}).out.find("--cwd-file") != std::string::npos;
    }

    // The user's directory made, and its OV.APP replaced by one icon that goes to D:\ (the
    // directory target_, with a blank, quotes and a line end in its name).
    void prepare_icon() {
        ASSERT_EQ(start_script("").status, 0);
        write_file(mine() / "OV.APP",
                   " \r\n[Applications]\r\nEntries = 2\r\nThere\r\nImages & codes = 4 1 0 0\r\n"
                   "Path = \r\nProgram = JUV D:\\\r\n");
        target_ = root() / "with blank 'and\" quote\nand line end";
        fs::create_directories(target_);
    }

    static TempRoot* root_;
    static bool installed_;
    static std::string install_log_;
    static int runs_;
    fs::path home_;
    fs::path target_;
};

TempRoot* Installed::root_ = nullptr;
bool Installed::installed_ = false;
std::string Installed::install_log_;
int Installed::runs_ = 0;

// The names of the entries that differ between two snapshots.
std::string changed(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    std::string names;
    for (const auto& [name, what] : before) {
        auto now = after.find(name);
        if (now == after.end() || now->second != what) names += " " + name;
    }
    for (const auto& [name, what] : after)
        if (before.count(name) == 0) names += " " + name;
    return names;
}

bool executable(const fs::path& path) {
    return access(path.c_str(), X_OK) == 0;
}

// The build's list names every installed file. Each that the build made is installed as it
// was made; what the build puts beside ov (programs and the shell's OV.* files) is listed, so
// that nothing the shell looks for beside itself is left out of an installation.
TEST_F(Installed, EveryFileTheBuildMadeIsInstalledAndEveryFileBesideOvIsListed) {
    const auto list = installed_list();
    ASSERT_FALSE(list.empty());
    std::set<std::string> installed_paths;
    std::vector<std::string> not_built;
    for (const auto& [installed, built] : list) {
        const fs::path at = prefix() / installed;
        installed_paths.insert(installed);
        if (built.rfind("-> ", 0) == 0) {
            ASSERT_TRUE(fs::is_symlink(at)) << installed;
            EXPECT_EQ(fs::read_symlink(at).string(), built.substr(3)) << installed;
            EXPECT_TRUE(fs::exists(at)) << installed << " leads nowhere";
            continue;
        }
        if (!fs::exists(built)) {
            not_built.push_back(installed);
            EXPECT_FALSE(fs::exists(at)) << installed;
            continue;
        }
        ASSERT_TRUE(fs::is_regular_file(at)) << installed << " from " << built;
        EXPECT_TRUE(read_file(at) == read_file(built)) << installed << " differs from " << built;
        if (installed.rfind("lib/orvane/", 0) == 0) {
            EXPECT_TRUE(executable(at)) << installed;
        }
    }
    for (const char* needed :
         {"lib/orvane/ov", "lib/orvane/moiscope", "lib/orvane/JUV", "share/orvane/OV.DAT",
          "share/orvane/OV.INI", "share/orvane/OV.APP", "share/orvane/drives.map",
          "share/orvane/juv.sh", "share/orvane/ov.sh"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / needed)) << needed;
    if (!not_built.empty()) {
        std::string names;
        for (const std::string& n : not_built)
            names += " " + n;
        RecordProperty("not_built_yet", names);
        std::printf("Listed but not made by this build:%s\n", names.c_str());
    }

    const std::regex shell_file("OV\\.[A-Z]+");
    for (const auto& entry : fs::directory_iterator(OV_BINARY_DIR)) {
        const std::string name = entry.path().filename().string();
        const bool program = entry.is_regular_file() && executable(entry.path());
        const bool own_file = std::regex_match(name, shell_file) && name != "OV_TMP.BAT";
        if (program) {
            EXPECT_EQ(installed_paths.count("lib/orvane/" + name), 1u)
                << name << " lies beside ov in the build but OV_PROGRAMS does not install it";
        } else if (own_file) {
            EXPECT_EQ(installed_paths.count("share/orvane/" + name), 1u)
                << name << " lies beside ov in the build but OV_SHIPPED_FILES does not install it";
        }
    }
    // The companions' generic names never land on every user's PATH.
    std::vector<std::string> commands;
    for (const auto& entry : fs::directory_iterator(prefix() / "bin"))
        commands.push_back(entry.path().filename().string());
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(commands, (std::vector<std::string>{"JUV", "moiscope", "ov"}));
}

TEST_F(Installed, TheFirstStartFillsTheUsersDirectoryAndF2WritesThereAlone) {
    const auto before = snapshot(stage());
    // A setting changed (the user extension), then F2.
    const std::string keys =
        "key m\nkey Backspace\nkey Backspace\nkey Backspace\ntype Lzx\nkey Enter\nkey F2\n"
        "state s.json\n";
    tools_test::RunResult r = start_script(keys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* name : {"OV.DAT", "OV.APP", "drives.map"})
        EXPECT_TRUE(read_file(mine() / name) == read_file(prefix() / "share/orvane" / name))
            << name;
    for (const char* name : {"OV.BAT", "OV.DOC"})
        EXPECT_EQ(fs::exists(mine() / name), fs::exists(prefix() / "share/orvane" / name)) << name;
    const std::string ini = read_file(mine() / "OV.INI");
    EXPECT_NE(ini.find("UserExtension = lzx\r\n"), std::string::npos) << ini;
    EXPECT_NE(read_file(prefix() / "share/orvane/OV.INI"), ini);
    // The program directory as the shell sees it: the user's directory on C:.
    const std::string json = read_file(elsewhere() / "s.json");
    const std::string directory = json_member(json, "program_directory");
    EXPECT_EQ(directory.rfind("\"C:\\\\", 0), 0u) << directory;
    const std::string ending = "\\\\LOCAL~1\\\\SHARE\\\\ORVANE\"";
    ASSERT_GT(directory.size(), ending.size());
    EXPECT_EQ(directory.substr(directory.size() - ending.size()), ending) << directory;
    EXPECT_EQ(json_member(json, "ini"), directory.substr(0, directory.size() - 1) + "\\\\OV.INI\"");
    // Started without arguments, the session boots through the user's launcher, whose OV is
    // the real executable.
    if (fs::exists(prefix() / "share/orvane/OV.BAT")) {
        EXPECT_EQ(json_member(json, "reload_mode"), "true");
        EXPECT_NE(json.find("\"shell_starts\":1,"), std::string::npos) << json;
    }
    EXPECT_EQ(changed(before, snapshot(stage())), "") << "the installation changed";

    // The second start reads the user's OV.INI and keeps it.
    r = start_script("state s.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json_member(read_file(elsewhere() / "s.json"), "custom_extension"), "\"lzx\"");
    EXPECT_EQ(read_file(mine() / "OV.INI"), ini);
    EXPECT_EQ(changed(before, snapshot(stage())), "") << "the installation changed";
}

// The shell reads and writes its files through DOS, so the user's directory must lie on a
// mapped drive: a drive map that leaves it out stops the start, naming both.
TEST_F(Installed, AProgramDirectoryNoDriveHoldsStopsTheStart) {
    ASSERT_EQ(start_script("").status, 0);
    write_file(mine() / "drives.map", "C: -\nD: " + elsewhere().string() + "\n");
    fs::remove(elsewhere() / "s.json");
    tools_test::RunResult r = start_script("state s.json\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(mine().string() + ";"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((mine() / "drives.map").string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(elsewhere() / "s.json"));
    // Mapped by an option, it is reachable again.
    r = start_script("state s.json\n", {"--drive", "E:=" + home_.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(json_member(read_file(elsewhere() / "s.json"), "program_directory").find("E:\\\\"),
              std::string::npos);
}

// An icon that returns to the shell runs its program through the reload batch, written in the
// user's directory; the batch hands over to the user's launcher, whose OV is the installed
// shell, which comes back.
TEST_F(Installed, TheReloadBatchBringsTheShellBack) {
    if (!fs::exists(prefix() / "share/orvane/OV.BAT")) GTEST_SKIP() << "no launcher is shipped";
    ASSERT_EQ(start_script("").status, 0);
    write_file(mine() / "OV.APP",
               " \r\n[Applications]\r\nEntries = 2\r\nRun\r\nImages & codes = 4 1 1 0\r\n"
               "Path = \r\nProgram = true\r\n");
    const auto before = snapshot(stage());
    tools_test::RunResult r = start_script("key Enter\nwait 500\nstate s.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string json = read_file(elsewhere() / "s.json");
    EXPECT_NE(json.find("\"shell_starts\":2,"), std::string::npos) << json;
    EXPECT_NE(json_member(json, "last_program").find("TRUE"), std::string::npos) << json;
    EXPECT_EQ(json_member(json, "reload_mode"), "true");
    EXPECT_EQ(changed(before, snapshot(stage())), "") << "the installation changed";
}

// JUV reads its drives from the same place as the shell: the user's drives.map.
TEST_F(Installed, JuvReadsTheUsersDriveMap) {
    ASSERT_EQ(start_script("").status, 0);
    const fs::path games = root() / "dos games";
    fs::create_directories(games / "DOOM");
    write_file(mine() / "drives.map", "G: " + games.string() + "\n");
    tools_test::RunResult r = run({(prefix() / "bin/JUV").string(), "--print-host-dir", "G:\\DOOM"},
                                  {"HOME=" + home_.string()}, elsewhere().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, (games / "DOOM").string() + "\n") << r.err;
}

TEST_F(Installed, VersionAndHelp) {
    tools_test::RunResult r = start({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("ov (Orvane) ") + OV_VERSION + "\n");
    r = start({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
    // Neither needs the user's directory.
    EXPECT_FALSE(fs::exists(home_ / ".local"));
}

// The options a rendered page's OPTIONS section starts its items with ("--name").
std::set<std::string> page_options(const std::string& roff) {
    std::set<std::string> out;
    const size_t start = roff.find("\n.SH OPTIONS\n");
    const size_t end = roff.find("\n.SH ", start + 1);
    std::istringstream in(roff.substr(start, end - start));
    std::string line;
    bool tag = false;
    std::smatch m;
    while (std::getline(in, line)) {
        if (tag && std::regex_search(line, m, std::regex("^\\\\fB((\\\\-|[a-z])+)")))
            out.insert(std::regex_replace(m[1].str(), std::regex("\\\\-"), "-"));
        tag = line == ".TP";
    }
    return out;
}

TEST_F(Installed, ManualPagesRenderWithoutWarningsAndListTheOptionsOfHelp) {
    ASSERT_STRNE(MAN_PROGRAM, "") << "man is missing (Debian package man-db, see scripts/setup)";
    const char* const SECTIONS[] = {"NAME",        "SYNOPSIS",    "DESCRIPTION", "OPTIONS", "FILES",
                                    "ENVIRONMENT", "EXIT STATUS", "EXAMPLES",    "SEE ALSO"};
    for (const char* name : {"ov", "moiscope", "JUV"}) {
        const fs::path page = prefix() / "share/man/man1" / (std::string(name) + ".1");
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        tools_test::RunResult r =
            run({MAN_PROGRAM, "--warnings", "-l", page.string()},
                {"MANWIDTH=80", "MANPAGER=cat", "PAGER=cat", "HOME=" + home_.string()});
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.err, "") << name;
        size_t at = 0;
        for (const char* section : SECTIONS) {
            at = r.out.find(std::string("\n") + section + "\n", at);
            EXPECT_NE(at, std::string::npos) << name << ": " << section;
        }
        EXPECT_NE(r.out.find(std::string(name) + " - "), std::string::npos) << r.out;
    }
    std::set<std::string> help;
    std::istringstream in(start({"--help"}).out);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, std::regex("^  (--[a-z-]+)"))) help.insert(m[1].str());
    EXPECT_GE(help.size(), 8u);
    EXPECT_EQ(page_options(read_file(prefix() / "share/man/man1/ov.1")), help);
}

TEST_F(Installed, TheMenuEntryIsValid) {
    ASSERT_STRNE(DESKTOP_FILE_VALIDATE, "") << "desktop-file-validate is missing (Debian package "
                                               "desktop-file-utils, see scripts/setup)";
    const fs::path entry = prefix() / "share/applications/orvane.desktop";
    tools_test::RunResult r = run({DESKTOP_FILE_VALIDATE, entry.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
    const std::string text = read_file(entry);
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Orvane\n",
                             "\nExec=ov\n", "\nIcon=orvane\n", "\nTerminal=false\n",
                             "\nCategories=System;FileManager;\n", "\nComment="})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(prefix() / "bin/ov"));
}

// An icon's pixels as 0xAARRGGBB.
bool read_icon(const fs::path& path, std::vector<uint32_t>& pixels, int& side) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;
    if (image.width != image.height) {
        png_image_free(&image);
        return false;
    }
    side = static_cast<int>(image.width);
    pixels.assign(static_cast<size_t>(side) * side, 0);
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// The icons are the emblem at whole-number scales, every pixel a pixel of the 32 x 32 one: no
// blur, no colour it does not have.
TEST_F(Installed, TheIconsAreTheEmblemScaledByWholeNumbers) {
    std::vector<uint32_t> base;
    int side = 0;
    ASSERT_TRUE(read_icon(prefix() / "share/icons/hicolor/32x32/apps/orvane.png", base, side));
    ASSERT_EQ(side, 32);
    EXPECT_EQ(base[0] >> 24, 0u) << "the emblem's corner is transparent";
    EXPECT_EQ(base[16 * 32 + 16] >> 24, 0xFFu);
    const std::set<uint32_t> colours(base.begin(), base.end());
    EXPECT_GE(colours.size(), 4u);
    for (int size : {16, 64, 128}) {
        std::vector<uint32_t> icon;
        int s = 0;
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ASSERT_TRUE(read_icon(prefix() / "share/icons/hicolor" / name / "apps/orvane.png", icon, s))
            << name;
        ASSERT_EQ(s, size);
        int differ = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint32_t p = icon[static_cast<size_t>(y) * size + x];
                if (size > 32)
                    differ += p != base[static_cast<size_t>(y * 32 / size) * 32 + x * 32 / size];
                else
                    differ += colours.count(p) == 0;
            }
        }
        EXPECT_EQ(differ, 0) << name;
    }
}

// The ov function of ov.sh, sourced by sh and by bash, leaves the shell in the directory the
// shell browsed last when it left with QUIT_HERE. The icon of a one-icon OV.APP goes there
// (JUV D:\, with D: the directory), then q.
class ShellFunction : public Installed, public testing::WithParamInterface<const char*> {};

TEST_P(ShellFunction, FollowsQuitHereIntoADirectoryNamedWithBlanksAndQuotes) {
    if (!has_cwd_file())
        GTEST_SKIP() << "ov --help lists no --cwd-file: the session's option is "
                        "not built, so there is nothing for the function to read";
    prepare_icon();
    const std::string keys = script(elsewhere(), "s.txt", "key Enter\nkey q\n");
    tools_test::RunResult r =
        run({GetParam(), "-c",
             ". \"$1\"; shift; cd \"$1\"; shift; ov \"$@\"; status=$?; printf '|%s|%s' \"$status\" "
             "\"$PWD\"",
             "sh", (prefix() / "share/orvane/ov.sh").string(), elsewhere().string(), "--headless",
             "--script", keys, "--drive", "D:=" + target_.string()},
            {"PATH=" + (prefix() / "bin").string() + ":/usr/bin:/bin", "HOME=" + home_.string(),
             "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.out, "|0|" + target_.string()) << r.err;
    EXPECT_EQ(r.err, "");

    // Leaving with EXIT goes back to where it started: the shell stays where it was.
    const std::string leave = script(elsewhere(), "exit.txt", "key Enter\nkey Alt-X\n");
    r = run({GetParam(), "-c",
             ". \"$1\"; shift; cd \"$1\"; shift; ov \"$@\"; printf '|%s|%s' \"$?\" \"$PWD\"", "sh",
             (prefix() / "share/orvane/ov.sh").string(), elsewhere().string(), "--headless",
             "--script", leave, "--drive", "D:=" + target_.string()},
            {"PATH=" + (prefix() / "bin").string() + ":/usr/bin:/bin", "HOME=" + home_.string(),
             "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.out, "|0|" + elsewhere().string()) << r.err;
    // The function's status is the program's, and it leaves no file behind.
    r = run({GetParam(), "-c", ". \"$1\"; ov --no-such-option; printf '|%s' \"$?\"", "sh",
             (prefix() / "share/orvane/ov.sh").string()},
            {"PATH=" + (prefix() / "bin").string() + ":/usr/bin:/bin", "HOME=" + home_.string(),
             "TMPDIR=" + elsewhere().string()});
    EXPECT_EQ(r.out, "|2");
    for (const auto& entry : fs::directory_iterator(elsewhere()))
        EXPECT_EQ(entry.path().filename().string().rfind("ov-cwd.", 0), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellFunction, testing::Values("/bin/sh", "/bin/bash"),
                         [](const auto& info) {
                             std::string shell = info.param;
                             return shell.substr(shell.rfind('/') + 1);
                         });

// --cwd-file itself: the host directory of the DOS directory the session ended in.
TEST_F(Installed, TheCwdFileNamesTheBrowsedDirectory) {
    if (!has_cwd_file())
        GTEST_SKIP() << "ov --help lists no --cwd-file: the session's option is "
                        "not built";
    prepare_icon();
    const fs::path file = elsewhere() / "cwd";
    tools_test::RunResult r = start_script(
        "key Enter\nkey q\n", {"--cwd-file", file.string(), "--drive", "D:=" + target_.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(file), target_.string());
}

// The picture of the desktop in docs/ is what the installed shell draws at its first start on
// a small drive of sample folders and files. The title bar's free-space figures are the host's
// live ones and are left out. With OV_RENEW_SCREENSHOT set, the picture is made anew instead
// (scripts/renew_screenshot).
TEST_F(Installed, TheDocsScreenshotIsWhatTheShellDraws) {
    const fs::path drive = root() / "sample";
    for (const char* dir : {"GAMES", "LETTERS", "PHOTOS", "TOOLS"})
        fs::create_directories(drive / dir);
    for (const char* file : {"README.TXT", "REPORT.DOC", "SETUP.EXE", "NOTES.ZIP", "AUTOEXEC.BAT"})
        write_file(drive / file, "");
    tools_test::RunResult r =
        run({ov(), "--headless", "--script", script(elsewhere(), "shot.txt", "shot shot.png\n"),
             "--drive", "C:=" + drive.string(), "--drive", "D:=" + home_.string()},
            {"HOME=" + home_.string(), "SDL_AUDIODRIVER=dummy"}, drive.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path picture = fs::path(OV_SOURCE_DIR) / "docs" / "screenshot.png";
    if (std::getenv("OV_RENEW_SCREENSHOT") != nullptr) {
        fs::copy_file(elsewhere() / "shot.png", picture, fs::copy_options::overwrite_existing);
        std::printf("Made %s\n", picture.c_str());
        return;
    }
    Sheet shot, kept;
    ASSERT_TRUE(read_png((elsewhere() / "shot.png").string(), shot.rgb, shot.width, shot.height));
    ASSERT_TRUE(read_png(picture.string(), kept.rgb, kept.width, kept.height))
        << picture << " is missing: scripts/renew_screenshot makes it";
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    if (kept.width == shot.width && kept.height == shot.height) {
        for (int y = 1; y <= 17; ++y)
            for (int x = 272; x <= 506; ++x)
                kept.rgb[static_cast<size_t>(y) * 640 + x] =
                    shot.rgb[static_cast<size_t>(y) * 640 + x];
    }
    const SheetDifference d = compare_sheets(kept, shot);
    EXPECT_TRUE(!d.size_differs && d.pixels == 0)
        << "docs/screenshot.png is no longer what the shell draws: "
        << describe_difference(kept, shot, d) << "; scripts/renew_screenshot makes it anew";
}

// The ov function on its own, around a program that stands in for ov: it writes the name it
// is given into the --cwd-file and says what arguments it got.
class OvFunction : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_.path() / "bin");
        fs::create_directories(start_);
        write_file(root_.path() / "bin/ov",
                   "#!/bin/sh\n"
                   "[ \"$1\" = --cwd-file ] || exit 9\n"
                   "file=$2\n"
                   "shift 2\n"
                   "for a in \"$@\"; do printf '[%s]' \"$a\"; done\n"
                   "[ -z \"$OV_TARGET\" ] || printf '%s' \"$OV_TARGET\" > \"$file\"\n"
                   "exit \"${OV_STATUS:-0}\"\n");
        fs::permissions(root_.path() / "bin/ov", fs::perms::owner_all);
    }

    // Runs ov with the arguments in a shell started in start_; what it printed, then its status
    // and the shell's directory after "|".
    tools_test::RunResult ov(const std::string& shell, const std::vector<std::string>& args,
                             const std::string& target, const std::string& status = "0") {
        std::vector<std::string> argv = {
            shell, "-c", ". \"$1\"; shift; ov \"$@\"; s=$?; printf '|%s|%s' \"$s\" \"$PWD\"", "sh",
            std::string(OV_SOURCE_DIR) + "/platform/entry/ov.sh"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(
            argv,
            {"PATH=" + (root_.path() / "bin").string() + ":/usr/bin:/bin", "OV_TARGET=" + target,
             "OV_STATUS=" + status, "TMPDIR=" + root_.path().string()},
            start_.string());
    }

    TempRoot root_;
    const fs::path start_ = root_.path() / "start here";
};

TEST_F(OvFunction, ChangesIntoTheNamedDirectoryWhateverItsName) {
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        for (const char* name : {"plain", "a blank", "it's \"quoted\"", "line\nend", "ends in\n",
                                 "-dash", "$(touch no) `touch no` ;x"}) {
            const fs::path target = root_.path() / name;
            fs::create_directories(target);
            tools_test::RunResult r = ov(shell, {"--drive", "D:=a b", "/RELOAD"}, target.string());
            EXPECT_EQ(r.out, "[--drive][D:=a b][/RELOAD]|0|" + target.string())
                << shell << " " << name;
            EXPECT_EQ(r.err, "") << shell << " " << name;
        }
        EXPECT_FALSE(fs::exists(start_ / "no"));
        EXPECT_FALSE(fs::exists(root_.path() / "no"));
    }
}

TEST_F(OvFunction, StaysWhereNothingOrTheSameDirectoryIsNamed) {
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        // No directory (the program failed), one that is gone, or the one it is in.
        EXPECT_EQ(ov(shell, {}, "", "2").out, "|2|" + start_.string()) << shell;
        tools_test::RunResult r = ov(shell, {}, (root_.path() / "gone").string(), "0");
        EXPECT_EQ(r.out, "|0|" + start_.string()) << shell;
        EXPECT_EQ(ov(shell, {}, start_.string(), "3").out, "|3|" + start_.string()) << shell;
        // The cwd file does not stay behind.
        for (const auto& entry : fs::directory_iterator(root_.path()))
            EXPECT_EQ(entry.path().filename().string().rfind("ov-cwd.", 0), std::string::npos);
    }
}

}  // namespace
}  // namespace install_test
