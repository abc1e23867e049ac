// The ovdat tool as users run it: building from picture sources, its messages on faulty
// sources and on a library that is too large, the contact sheet and the import of a PNG.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/png_read.h"
#include "tools/build/ovdat_format.h"

namespace fs = std::filesystem;

namespace {

// Runs the built tool through the shell, as a user would, and judges it by its exit status, its
// printed text and the files it leaves. Each test works in its own temporary directory: it writes
// picture sources as text, runs build, import or export on them, then reads the library back with
// the build's own reader or the sheet with a PNG reader. Later steps of a test use the files of
// earlier ones, so the order of the runs matters.
struct ToolRun {
    int status;
    std::string output;  // stdout and stderr
};

class OvdatToolTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ov-tool-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer and creates the directory, so the
        // pattern must be a writable string.
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the tool is started.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    // The wrapper runs the tool (timeout 20 ...), so that a run that hangs fails instead.
    ToolRun run(const std::string& arguments, const std::string& wrapper = "") {
        std::string log = (dir / "log.txt").string();
        // Paths stand in single quotes because the shell splits the line. The 2>&1 must follow the
        // redirection to the log, or stderr would not reach the file. Each run overwrites the log
        // of the one before.
        std::string command =
            wrapper + " '" + OVDAT_TOOL + "' " + arguments + " >'" + log + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(log);
        // A command that did not exit normally gives -1, which no test accepts as success.
        ToolRun r{
            WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
        return r;
    }

    ovdat::StoredLibrary read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        return ovdat::read_library(bytes);
    }

    ovdat::Frame frame(const ovdat::StoredLibrary& library, int n) {
        ovdat::Frame f;
        EXPECT_TRUE(ovdat::decode_record(library.frames[n].record, f)) << "frame " << n;
        return f;
    }
};

// Writes one frame in the source format: a line with @, the name and the attributes, then one line
// of letters per pixel row, and a blank line to end the block.
std::string block(const std::string& name, const std::string& attributes,
                  const std::vector<std::string>& rows) {
    std::string text = "@ " + name + " " + attributes + "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + "\n";
}

// The odd corner shows whether the top left pixel really ends up first, and lets a test place a
// single transparent or colour 9 pixel.
std::vector<std::string> square(char fill, char corner) {
    std::vector<std::string> rows(32, std::string(32, fill));
    rows[0][0] = corner;
    return rows;
}

TEST_F(OvdatToolTest, BuildsSlotsFromSources) {
    std::string a =
        write("a.txt", "# two frames of slot 1\n" + block("one", "slot=1", square('r', '.')) +
                           block("two", "slot=1", square('b', 'B')));
    // The second source fills a lower slot than the first, so frame numbers must come from the
    // slot, not from the order of the files. Slot 0 starts at frame 1 and slot 1 at frame 5.
    std::string b = write("b.txt", block("small", "slot=0", {"kY", "Yk"}));
    ToolRun r = run("build --frames 4 --output '" + (dir / "OV.DAT").string() + "' '" + a + "' '" +
                    b + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    ovdat::StoredLibrary library = read("OV.DAT");
    EXPECT_EQ(library.frames_per_slot, 4);
    EXPECT_EQ(library.picture_count, 3);
    // Either encoding will do here, as the choice between runs and plain rows depends on size
    // alone.
    EXPECT_EQ(library.frames[1].encoding == 4 || library.frames[1].encoding == 5, true);
    EXPECT_EQ(library.frames[5].encoding == 4 || library.frames[5].encoding == 5, true);
    EXPECT_EQ(library.frames[6].encoding, 16) << "colour 9 needs the masked encoding";
    EXPECT_TRUE(library.frames[2].record.empty());
    EXPECT_TRUE(library.frames[7].record.empty());
    ovdat::Frame small = frame(library, 1);
    EXPECT_EQ(small.width, 2);
    // k is colour 0 and Y colour 14, read row by row from the top.
    EXPECT_EQ(small.pixels, (std::vector<uint8_t>{0, 14, 14, 0}));
    ovdat::Frame second = frame(library, 6);
    EXPECT_EQ(second.pixels[0], 9);
    EXPECT_EQ(second.pixels[1], 1);
    EXPECT_EQ(frame(library, 5).pixels[0], ovdat::TRANSPARENT);
}

TEST_F(OvdatToolTest, FaultySourcesFailWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Five frames for one slot, while the build without --frames allows 4.
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += block("f" + std::to_string(i), "slot=2", {"kk"});
    const Case cases[] = {
        {"no slot", "\n" + block("x", "", {"kk"}), "t.txt:2:"},
        {"slot out of range", block("x", "slot=256", {"kk"}), "slot=N"},
        {"too many frames", five, "more than 4 frames"},
        {"colour 9 off the square", block("x", "slot=3", {"BB", "BB"}), "colour 9"},
        {"ragged block", block("x", "slot=3", {"kk", "k"}), "t.txt:"},
        {"pointer invert", block("x", "slot=3", {"k~"}), "pointer"},
    };
    for (const Case& c : cases) {
        std::string source = write("t.txt", c.text);
        ToolRun r = run("build --output '" + (dir / "OUT.DAT").string() + "' '" + source + "'");
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        // A failed build must not leave a library behind, not even a partial one.
        EXPECT_FALSE(fs::exists(dir / "OUT.DAT")) << c.what;
    }
    // Each source is correct by itself; the fault appears only when two files draw the same slot.
    std::string first = write("one.txt", block("x", "slot=4", {"kk"}));
    std::string second = write("two.txt", block("y", "slot=4", {"kk"}));
    ToolRun r =
        run("build --output '" + (dir / "OUT.DAT").string() + "' '" + first + "' '" + second + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("already drawn in"), std::string::npos) << r.output;
}

TEST_F(OvdatToolTest, TooLargeALibraryFailsTheBuild) {
    // Frames of alternating colours cannot be packed: 518 bytes each, 125 of them pass 64,512.
    std::vector<std::string> noisy(32);
    for (int y = 0; y < 32; ++y) {
        // The colour index moves on by one with each pixel, so neighbours differ everywhere, also
        // from the end of one row to the start of the next.
        for (int x = 0; x < 32; ++x)
            noisy[y] += "kbgcrmyw"[(x + y * 3) % 8];
    }
    std::string text;
    // 32 slots of 4 frames make 128 frames, or 66,304 bytes at 518 each.
    for (int slot = 0; slot < 32; ++slot) {
        for (int k = 0; k < 4; ++k)
            text += block("n", "slot=" + std::to_string(slot), noisy);
    }
    std::string source = write("big.txt", text);
    ToolRun r = run("build --output '" + (dir / "BIG.DAT").string() + "' '" + source + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("64,512"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "BIG.DAT"));
}

// A 32 x 32 RGBA picture: the left half light red, the right half transparent, one white dot.
void write_test_png(const std::string& path) {
    // All zero at first, so the right half keeps alpha 0 and counts as transparent.
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[(y * 32 + x) * 4];
            // Not an exact palette colour, so the import has to find the nearest one, which is 12.
            p[0] = 250, p[1] = 90, p[2] = 80, p[3] = 255;
        }
    }
    uint8_t* dot = &rgba[(3 * 32 + 4) * 4];
    // The dot lies in row 3, column 4, inside the left half, so it keeps the alpha of 255 set
    // there.
    dot[0] = dot[1] = dot[2] = 240;
    png_image image;
    // libpng's simplified interface wants the structure cleared and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 32;
    image.height = 32;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
}

TEST_F(OvdatToolTest, ImportPutsAPngIntoASlot) {
    std::string source = write(
        "s.txt", block("a", "slot=0", square('k', 'k')) + block("b", "slot=3", square('g', 'g')));
    std::string library = (dir / "OV.DAT").string();
    ASSERT_EQ(run("build --output '" + library + "' '" + source + "'").status, 0);
    std::string png = (dir / "frame.png").string();
    write_test_png(png);

    // Slot 3 covers frames 13 to 16 and only 13 is taken, so the picture goes to frame 14. Without
    // --output the library itself is rewritten.
    ToolRun r = run("import '" + library + "' 3 '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    ovdat::StoredLibrary imported = read("OV.DAT");
    EXPECT_EQ(imported.picture_count, 3);
    EXPECT_EQ(frame(imported, 13).pixels[0], 2) << "the slot's first frame stays";
    ovdat::Frame f = frame(imported, 14);
    // Index 5 * 32 + 2 is row 5, column 2, in the red half; column 20 of the same row lies in the
    // transparent half.
    EXPECT_EQ(f.pixels[5 * 32 + 2], 12) << "light red";
    EXPECT_EQ(f.pixels[3 * 32 + 4], 15) << "white";
    EXPECT_EQ(f.pixels[5 * 32 + 20], ovdat::TRANSPARENT);

    // --frame 1 replaces the slot's first frame instead of adding one after it.
    ToolRun replace = run("import '" + library + "' 0 '" + png + "' --frame 1 --output '" +
                          (dir / "NEW.DAT").string() + "'");
    ASSERT_EQ(replace.status, 0) << replace.output;
    EXPECT_EQ(frame(read("NEW.DAT"), 1).pixels[5 * 32 + 2], 12);
    EXPECT_EQ(frame(read("OV.DAT"), 1).pixels[5 * 32 + 2], 0) << "--output keeps the original";

    // These two runs take frames 15 and 16, the last of slot 3, so the next import finds no room.
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(run("import '" + library + "' 3 '" + png + "'").status, 0);
    ToolRun full = run("import '" + library + "' 3 '" + png + "'");
    EXPECT_NE(full.status, 0);
    EXPECT_NE(full.output.find("is full"), std::string::npos) << full.output;
}

TEST_F(OvdatToolTest, ExportDrawsEverySlotOnTheSheet) {
    std::string source = write(
        "s.txt", block("a", "slot=0", square('M', 'M')) + block("b", "slot=40", square('C', '.')));
    std::string library = (dir / "OV.DAT").string();
    ASSERT_EQ(run("build --output '" + library + "' '" + source + "'").status, 0);
    std::string sheet = (dir / "sheet.png").string();
    ToolRun r = run("export '" + library + "' '" + sheet + "'");
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(read_png(sheet, pixels, width, height));
    auto count = [&](uint32_t colour) {
        int n = 0;
        for (uint32_t p : pixels)
            n += p == colour;
        return n;
    };
    // Each frame is shown twice (on the desktop green and on the grey band) at twice its size.
    EXPECT_EQ(count(ovdat::shell_colour(13)), 2 * 32 * 32 * 4);
    // One pixel fewer per frame, as the corner is transparent: 2 x 1023 x 4 = 8184.
    EXPECT_EQ(count(ovdat::shell_colour(11)), 2 * (32 * 32 - 1) * 4);

    ToolRun missing = run("export '" + (dir / "NONE.DAT").string() + "' '" + sheet + "'");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("cannot be read"), std::string::npos);
}

// A directory, a pipe or a device named for a library, a frame or a picture source is refused
// with the reason, never read (a directory made the tool abort, a source directory read as
// an empty source, a pipe would wait for good).
TEST_F(OvdatToolTest, WhatIsNoFileIsRefusedWithTheReason) {
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    const std::string fifo = (dir / "pipe").string();
    // Nothing ever writes to this pipe, so simply opening it for reading would block.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The import case needs a library that can be read, so that the pipe is the only thing left to
    // refuse.
    ASSERT_EQ(run("build --output '" + (dir / "OV.DAT").string() + "' '" +
                  write("one.txt", block("small", "slot=0", {"kk"})) + "'")
                  .status,
              0);
    struct Refused {
        std::string arguments;
        std::string message;
    };
    const std::string library = (dir / "OV.DAT").string();
    const std::string sheet = (dir / "sheet.png").string();
    const Refused cases[] = {
        {"export '" + folder.string() + "' '" + sheet + "'",
         "ovdat: " + folder.string() + ": cannot be read: Is a directory\n"},
        {"export /dev/zero '" + sheet + "'",
         "ovdat: /dev/zero: cannot be read: not a regular file\n"},
        {"import '" + library + "' 1 '" + fifo + "'",
         "ovdat: " + fifo + ": cannot be read: not a regular file\n"},
        {"build --output '" + library + "' '" + folder.string() + "'",
         "ovdat: " + folder.string() + ": cannot be read: Is a directory\n"},
    };
    for (const Refused& c : cases) {
        // If the tool hangs, timeout ends it and returns 124, which fails the check for 1. The
        // output is compared whole, so any further line fails as well.
        ToolRun r = run(c.arguments, "timeout 20");
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_EQ(r.output, c.message) << c.arguments;
    }
}

}  // namespace
