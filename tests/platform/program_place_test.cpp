// Where a program keeps its files: beside the executable where it was built, in the user's own
// directory when installed; that directory made and filled from the installation's shipped
// files, the user's changes kept; and its DOS path through the drive map.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// An environment variable set (or unset) for one test, put back afterwards.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

// An installation below prefix/ (lib/orvane/ov, the link bin/ov, share/orvane/ with what it
// ships) and a home directory of its own.
class ProgramPlaceTest : public DosHostTest {
  protected:
    void SetUp() override {
        for (const char* dir : {"prefix", "prefix/bin", "prefix/lib", "prefix/lib/orvane",
                                "prefix/share", "prefix/share/orvane", "home"})
            make_dir(dir);
        make_file("prefix/lib/orvane/ov", "program");
        ASSERT_EQ(symlink("../lib/orvane/ov", host("prefix/bin/ov").c_str()), 0);
        ship("OV.DAT", "pictures 1");
        ship("OV.INI", "settings 1");
        ship("OV.APP", "icons 1");
        ship("drives.map", "# no drives\n");
        ship("ov.sh", "ov() { :; }\n");
    }

    void ship(const std::string& name, const std::string& content) {
        make_file("prefix/share/orvane/" + name, content);
    }

    std::string mine(const std::string& name) const {
        return read_host("home/.local/share/orvane/" + name);
    }

    bool prepare(std::string& error) const {
        return pc::prepare_program_directory(pc::program_place(host("prefix/bin/ov").c_str()),
                                             error);
    }

    EnvironmentVariable home_{"HOME", host("home")};
    EnvironmentVariable xdg_{"XDG_DATA_HOME", std::nullopt};
};

TEST_F(ProgramPlaceTest, AnInstalledProgramKeepsItsFilesInTheUsersDirectory) {
    for (const char* started : {"prefix/bin/ov", "prefix/lib/orvane/ov"}) {
        const pc::ProgramPlace place = pc::program_place(host(started).c_str());
        EXPECT_EQ(place.directory, host("home/.local/share/orvane")) << started;
        EXPECT_EQ(place.shipped, host("prefix/share/orvane")) << started;
        EXPECT_EQ(pc::program_drive_map_path(host(started).c_str()),
                  host("home/.local/share/orvane/drives.map"));
    }
    {
        EnvironmentVariable xdg("XDG_DATA_HOME", host("data"));
        EXPECT_EQ(pc::program_place(host("prefix/bin/ov").c_str()).directory, host("data/orvane"));
    }
    {
        // A relative XDG_DATA_HOME is no place: the default stands.
        EnvironmentVariable xdg("XDG_DATA_HOME", std::string("data"));
        EXPECT_EQ(pc::program_place(host("prefix/bin/ov").c_str()).directory,
                  host("home/.local/share/orvane"));
    }
}

// Run where it was built, or with an OV.INI beside it, or without the shipped picture library,
// the program's files are beside it as they always were.
TEST_F(ProgramPlaceTest, OtherwiseTheFilesAreBesideTheProgram) {
    make_dir("build");
    make_file("build/ov", "program");
    make_file("build/OV.INI", "settings");
    pc::ProgramPlace place = pc::program_place(host("build/ov").c_str());
    EXPECT_EQ(place.directory, host("build"));
    EXPECT_EQ(place.shipped, "");

    make_file("prefix/lib/orvane/OV.INI", "settings of all users");
    place = pc::program_place(host("prefix/lib/orvane/ov").c_str());
    EXPECT_EQ(place.directory, host("prefix/lib/orvane"));
    EXPECT_EQ(place.shipped, "");
    ASSERT_EQ(unlink(host("prefix/lib/orvane/OV.INI").c_str()), 0);

    ASSERT_EQ(unlink(host("prefix/share/orvane/OV.DAT").c_str()), 0);
    place = pc::program_place(host("prefix/bin/ov").c_str());
    EXPECT_EQ(place.directory, host("prefix/bin"));
    EXPECT_EQ(place.shipped, "");
    std::string error;
    EXPECT_TRUE(pc::prepare_program_directory(place, error));
    EXPECT_FALSE(host_exists("home/.local"));
}

TEST_F(ProgramPlaceTest, TheFirstStartMakesAndFillsTheDirectory) {
    std::string error;
    ASSERT_TRUE(prepare(error)) << error;
    EXPECT_EQ(error, "");
    for (const char* dir : {"home/.local", "home/.local/share", "home/.local/share/orvane"})
        EXPECT_EQ(host_mode(dir), 0700u) << dir;
    EXPECT_EQ(mine("OV.DAT"), "pictures 1");
    EXPECT_EQ(mine("OV.INI"), "settings 1");
    EXPECT_EQ(mine("OV.APP"), "icons 1");
    EXPECT_EQ(mine("drives.map"), "# no drives\n");
    // What the installation does not ship is not made up, and its shell functions stay where
    // they are sourced from.
    EXPECT_FALSE(host_exists("home/.local/share/orvane/OV.DOC"));
    EXPECT_FALSE(host_exists("home/.local/share/orvane/OV.BAT"));
    EXPECT_FALSE(host_exists("home/.local/share/orvane/ov.sh"));
    EXPECT_EQ(host_mode("home/.local/share/orvane/OV.INI") & 0600u, 0600u);
}

TEST_F(ProgramPlaceTest, ANewerInstallationReplacesOnlyWhatTheUserLeftAsItWas) {
    std::string error;
    ASSERT_TRUE(prepare(error)) << error;
    make_file("home/.local/share/orvane/OV.INI", "settings of mine");
    make_file("home/.local/share/orvane/OV.DOC", "my own help");
    ASSERT_EQ(unlink(host("home/.local/share/orvane/OV.APP").c_str()), 0);

    ship("OV.DAT", "pictures 2");
    ship("OV.INI", "settings 2");
    ship("OV.DOC", "help 2");
    ship("OV.BAT", "launcher 2");
    ASSERT_TRUE(prepare(error)) << error;
    EXPECT_EQ(mine("OV.DAT"), "pictures 2");
    EXPECT_EQ(mine("OV.INI"), "settings of mine");
    EXPECT_EQ(mine("OV.DOC"), "my own help");  // there before the installation shipped one
    EXPECT_EQ(mine("OV.APP"), "icons 1");      // gone, so copied again
    EXPECT_EQ(mine("OV.BAT"), "launcher 2");

    // Starting again with nothing new changes nothing, and leaves no file of its own behind.
    make_file("home/.local/share/orvane/OV.DAT", "pictures of mine");
    ASSERT_TRUE(prepare(error)) << error;
    EXPECT_EQ(mine("OV.DAT"), "pictures of mine");
    ship("OV.DAT", "pictures 3");
    ASSERT_TRUE(prepare(error)) << error;
    EXPECT_EQ(mine("OV.DAT"), "pictures of mine");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host("home/.local/share/orvane")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".shipped", "OV.APP", "OV.BAT", "OV.DAT", "OV.DOC",
                                               "OV.INI", "drives.map"}));
}

TEST_F(ProgramPlaceTest, ADirectoryThatCannotBeMadeIsNamed) {
    make_file("home/.local", "a file in the way");
    std::string error;
    EXPECT_FALSE(prepare(error));
    EXPECT_NE(error.find(host("home/.local")), std::string::npos) << error;

    EnvironmentVariable xdg("XDG_DATA_HOME", host("data"));
    make_dir("data");
    make_file("data/orvane", "another file in the way");
    EXPECT_FALSE(prepare(error));
    EXPECT_NE(error.find(host("data/orvane")), std::string::npos) << error;
}

TEST_F(ProgramPlaceTest, TheDirectoryOnADriveAsDosSeesIt) {
    std::string error;
    ASSERT_TRUE(prepare(error)) << error;
    char path[512];
    map('D', "home");
    EXPECT_EQ(pc::dos_program_directory(host("prefix/bin/ov").c_str(), path, sizeof path),
              pc::DOS_OK);
    EXPECT_STREQ(path, "D:\\LOCAL~1\\SHARE\\ORVANE");
    map('E', "home/.local/share/orvane");
    EXPECT_EQ(pc::dos_program_directory(host("prefix/bin/ov").c_str(), path, sizeof path),
              pc::DOS_OK);
    EXPECT_STREQ(path, "E:\\");
    // Too small a buffer, or no drive that holds it.
    EXPECT_EQ(pc::dos_program_directory(host("prefix/bin/ov").c_str(), path, 3),
              pc::DOS_PATH_NOT_FOUND);
    pc::drive_map_clear();
    map('D', "prefix");
    EXPECT_EQ(pc::dos_program_directory(host("prefix/bin/ov").c_str(), path, sizeof path),
              pc::DOS_PATH_NOT_FOUND);
    EXPECT_STREQ(path, "");
}

}  // namespace
}  // namespace dos_test
