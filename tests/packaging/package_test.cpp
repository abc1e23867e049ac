// The Debian package: made by cpack from this build, its control file and file list checked,
// installed with dpkg into a root of its own whose package database holds just what it depends
// on (as this machine has them), and its ov started from there.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/packaging/install_support.h"
#include "tests/shell/shell_support.h"

namespace install_test {
namespace {

using shell_test::json_member;
using shell_test::read_file;

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The package names of a Depends or Recommends field, without versions and alternatives.
std::set<std::string> package_names(const std::string& field) {
    std::set<std::string> names;
    std::istringstream in(field);
    std::string item;
    while (std::getline(in, item, ',')) {
        std::istringstream words(item);
        std::string name;
        if (words >> name) names.insert(name);
    }
    return names;
}

std::string field(const std::string& deb, const std::string& name) {
    return trimmed(run({DPKG_DEB, "-f", deb, name}).out);
}

TEST(DebianPackage, MadeCheckedInstalledIntoACleanRootAndStarted) {
    ASSERT_STRNE(DPKG_DEB, "") << "dpkg-deb is missing";
    TempRoot root;
    const fs::path out = root.path() / "out";
    tools_test::RunResult r =
        run({CPACK_COMMAND, "--config", std::string(OV_BINARY_DIR) + "/CPackConfig.cmake", "-G",
             "DEB", "-B", out.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<fs::path> debs;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") debs.push_back(entry.path());
    ASSERT_EQ(debs.size(), 1u);
    const std::string deb = debs[0].string();

    // The control file.
    EXPECT_EQ(field(deb, "Package"), "orvane");
    EXPECT_EQ(field(deb, "Version"), OV_VERSION);
    EXPECT_EQ(field(deb, "Architecture"), trimmed(run({DPKG, "--print-architecture"}).out));
    EXPECT_NE(field(deb, "Maintainer"), "");
    EXPECT_NE(field(deb, "Description"), "");
    const std::set<std::string> depends = package_names(field(deb, "Depends"));
    for (const char* needed : {"libsdl2-2.0-0", "libvterm0", "libpng16-16", "zip", "unzip"})
        EXPECT_EQ(depends.count(needed), 1u) << needed << " in " << field(deb, "Depends");
    // Test tools are no dependencies, and dosbox is only recommended.
    for (const char* tool : {"lhasa", "mtools", "dosfstools", "dosbox"})
        EXPECT_EQ(depends.count(tool), 0u) << tool;
    EXPECT_EQ(package_names(field(deb, "Recommends")), std::set<std::string>{"dosbox"});

    // The file list: what an installation of the build holds, below /usr.
    r = run({DPKG_DEB, "-c", deb});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string contents = r.out;
    for (const auto& [installed, built] : installed_list()) {
        const bool link = built.rfind("-> ", 0) == 0;
        if (!link && !fs::exists(built)) continue;
        const std::string entry = " ./usr/" + installed + (link ? " " + built : "\n");
        EXPECT_NE(contents.find(entry), std::string::npos) << entry;
    }

    // A clean root, whose package database holds the packages the package depends on as this
    // machine has them: dpkg checks the dependencies against them.
    const fs::path target = root.path() / "root";
    const fs::path admin = target / "var/lib/dpkg";
    for (const char* dir : {"info", "updates", "triggers"})
        fs::create_directories(admin / dir);
    std::string status;
    for (const std::string& name : depends) {
        r = run({DPKG_QUERY, "-s", name});
        ASSERT_EQ(r.status, 0) << name << " is not installed here: " << r.err;
        status += r.out + "\n";
    }
    write_file(admin / "status", status);
    write_file(admin / "available", "");
    const std::string system_path = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";  // dpkg looks there
    r = run({DPKG, "--root=" + target.string(), "--log=/dev/null", "-i", deb}, {system_path});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = run({DPKG, "--root=" + target.string(), "-s", "orvane"});
    EXPECT_NE(r.out.find("Status: install ok installed"), std::string::npos) << r.out << r.err;

    // Its ov, started headless by a user with a home of their own.
    const fs::path home = root.path() / "home";
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    r = run({(target / "usr/bin/ov").string(), "--headless", "--script",
             script(elsewhere, "s.txt", "state s.json\n")},
            {"HOME=" + home.string(), "SDL_AUDIODRIVER=dummy"}, elsewhere.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string json = read_file(elsewhere / "s.json");
    const std::string directory = json_member(json, "program_directory");
    EXPECT_NE(directory.find("\\\\SHARE\\\\ORVANE\""), std::string::npos) << directory;
    EXPECT_NE(json_member(json, "picture_count"), "0");
    EXPECT_TRUE(read_file(home / ".local/share/orvane/OV.DAT") ==
                read_file(target / "usr/share/orvane/OV.DAT"));
}

}  // namespace
}  // namespace install_test
