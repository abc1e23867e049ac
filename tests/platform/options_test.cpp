/*
 * Checks how pc::parse_platform_options splits a command line into the platform's own switches and
 * the arguments left for the program. Tables of command lines go through the parse helper, which
 * builds argc and argv, and the resulting options or the error are compared. Values are tried both
 * as a separate argument and after an equals sign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/entry/options.h"

namespace {

// One command line and what it must yield. A scale of 0 stands for none given, and gpu comes last
// with a default so that rows not concerned with the renderer can leave it out.
struct OptionsCase {
    std::vector<std::string> args;
    std::vector<std::string> program;  // what the shell sees, argv[0] first
    bool headless;
    std::string script;
    int scale;
    bool fullscreen;
    std::vector<pc::DriveOption> drives;
    bool gpu = false;
};

bool parse(const std::vector<std::string>& args, pc::PlatformOptions& out, std::string& error) {
    // Static, so pointers into argv that the result may hold stay valid after the return. The next
    // call replaces the strings, so compare one result's arguments before parsing again.
    static std::vector<std::string> storage;
    storage = args;
    std::vector<char*> argv;
    for (std::string& a : storage)
        argv.push_back(a.data());
    return pc::parse_platform_options(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(PlatformOptions, OursAreTakenOutAndTheRestKeptInOrder) {
    // The rows also fix less obvious rules: a script implies headless, drive letters count from A
    // as 0 in either case (H is 7), drives keep their command line order even when one is named
    // twice, and the last renderer given wins.
    const OptionsCase cases[] = {
        {{"ov"}, {"ov"}, false, "", 0, false, {}},
        {{"/opt/ov", "/RELOAD", "C:\\OV.INI", "C:\\OV.DAT"},
         {"/opt/ov", "/RELOAD", "C:\\OV.INI", "C:\\OV.DAT"},
         false,
         "",
         0,
         false,
         {}},
        {{"ov", "--headless", "/reload", "--scale", "3", "x.ini"},
         {"ov", "/reload", "x.ini"},
         true,
         "",
         3,
         false,
         {}},
        {{"ov", "--script=run.txt", "--fullscreen"}, {"ov"}, true, "run.txt", 0, true, {}},
        {{"ov", "--drive", "a:=/tmp/floppy", "--drive=H:=/srv/h h", "--script", "s"},
         {"ov"},
         true,
         "s",
         0,
         false,
         {{0, pc::DriveKind::DIRECTORY, "/tmp/floppy"}, {7, pc::DriveKind::DIRECTORY, "/srv/h h"}}},
        {{"ov", "--floppy", "b:=disk", "--image=A:=/tmp/a.img", "--drive=A:=/x", "/RELOAD"},
         {"ov", "/RELOAD"},
         false,
         "",
         0,
         false,
         {{1, pc::DriveKind::FLOPPY, "disk"},
          {0, pc::DriveKind::IMAGE, "/tmp/a.img"},
          {0, pc::DriveKind::DIRECTORY, "/x"}}},
        {{"ov", "--renderer=gpu", "/RELOAD"}, {"ov", "/RELOAD"}, false, "", 0, false, {}, true},
        {{"ov", "--renderer", "gpu", "--renderer", "software"}, {"ov"}, false, "", 0, false, {}},
        {{"ov", "--renderer", "software", "--renderer=gpu"}, {"ov"}, false, "", 0, false, {}, true},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.args.size());
        pc::PlatformOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << error;
        // Stops here on a different count, since the loop below indexes both lists.
        ASSERT_EQ(o.program_args.size(), c.program.size());
        for (size_t i = 0; i < c.program.size(); ++i)
            EXPECT_EQ(o.program_args[i], c.program[i]);
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.script, c.script);
        EXPECT_EQ(o.scale, c.scale);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.drives, c.drives);
        EXPECT_EQ(o.gpu, c.gpu);
    }
}

TEST(PlatformOptions, TimeStartsTheClockAtALocalMoment) {
    pc::PlatformOptions o;
    std::string error;
    ASSERT_TRUE(parse({"ov", "--time", "2026-03-07T09:05:03", "/RELOAD"}, o, error)) << error;
    EXPECT_TRUE(o.time_set);
    // The expected moment comes from the same local time conversion, so the test holds in any time
    // zone.
    time_t expected = 0;
    ASSERT_TRUE(pc::parse_local_time("2026-03-07T09:05:03", expected));
    EXPECT_EQ(o.start_time, expected);
    ASSERT_EQ(o.program_args.size(), 2u);
    ASSERT_TRUE(parse({"ov", "--time=1999-12-31T23:59:59", "--headless"}, o, error)) << error;
    ASSERT_TRUE(pc::parse_local_time("1999-12-31T23:59:59", expected));
    EXPECT_EQ(o.start_time, expected);
    // The same object is parsed into again: without the switch, time_set must go back to false
    // instead of keeping the earlier value.
    ASSERT_TRUE(parse({"ov"}, o, error));
    EXPECT_FALSE(o.time_set);
}

TEST(PlatformOptions, MalformedOptionsAreErrors) {
    // Besides missing values, these cover a scale outside its range (0 and 17), trailing text
    // after a number, floppy and image drives beyond B, names that merely begin like a switch, a
    // renderer in the wrong case, and 30 February, which is refused and not carried into March.
    const std::vector<std::string> bad[] = {
        {"ov", "--scale"},
        {"ov", "--scale", "0"},
        {"ov", "--scale", "2x"},
        {"ov", "--scale=17"},
        {"ov", "--drive", "C:/tmp"},
        {"ov", "--drive", "1:=/tmp"},
        {"ov", "--drive", "C:="},
        {"ov", "--drive"},
        {"ov", "--script"},
        {"ov", "--script="},
        {"ov", "--headlessly"},
        {"ov", "--"},
        {"ov", "--renderer"},
        {"ov", "--renderer="},
        {"ov", "--renderer=opengl"},
        {"ov", "--renderer", "GPU"},
        {"ov", "--renderers=gpu"},
        {"ov", "--floppy", "C:=/tmp"},
        {"ov", "--image=D:=/tmp/d.img"},
        {"ov", "--image"},
        {"ov", "--image", "A:"},
        {"ov", "--floppy=B:="},
        {"ov", "--images=A:=x"},
        {"ov", "--time"},
        {"ov", "--time="},
        {"ov", "--time", "tomorrow"},
        {"ov", "--time=2026-02-30T10:00:00"},
        {"ov", "--time", "2026-03-07"},
    };
    for (const auto& args : bad) {
        pc::PlatformOptions o;
        // Fresh for each row, so a message from an earlier failure cannot satisfy the check that
        // this one explains itself.
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
