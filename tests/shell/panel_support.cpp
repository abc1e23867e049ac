/*
 * Builds the known disk contents and expected pixels that panel tests hold against screenshots.
 * Pictures are drawn here through the shell's own image routines, in this process, and read back
 * from video memory as colour indices. Those indices become colours only at comparison time,
 * through a scheme, so one index list serves several schemes. Drawing sets the video mode and
 * overwrites the top-left of the screen, so earlier screen contents do not survive.
 */
#include "panel_support.h"

#include <cstdio>

#include "dos/memory.h"
#include "files/picture_library.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "platform/dos_host.h"
#include "platform/video.h"

namespace panel_test {

// Only the low four bits of the index count, so 20 gives the same colour as 4 and no index reads
// outside the table.
Rgb palette_colour(int index) {
    static const int SHELL_PALETTE[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 42, 16}, {42, 42, 42}, {32, 32, 32}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    const int* c = SHELL_PALETTE[index & 15];
    return shown(c[0], c[1], c[2]);
}

const Scheme DEFAULT_SCHEME = {"Default", nullptr, 4, 7, 0, 2, 0, 2, 0, 2, 0, 2, 0, 0, 42, 0};
// The fields after the string restate what that Colors line should produce, so change both
// together: 10 20 30 stands in the line and again as the desktop RGB.
const Scheme CHANGED_SCHEME = {
    "Changed", "Colors = 5 15 9 14 1 3 4 6 10 20 30 5 1 15 6 8 9 1 14 2 4 14 6 15 3 14",
    9,         3,
    14,        5,
    15,        1,
    15,        4,
    14,        6,
    15,        10,
    20,        30};

Rgb shown_index(const Scheme& scheme, int index) {
    // The desktop test comes first because its RGB replaces the table entry: under CHANGED_SCHEME
    // index 5 shows 10, 20, 30, not 42, 0, 42.
    if (index == scheme.desktop) return shown(scheme.desktop_r, scheme.desktop_g, scheme.desktop_b);
    return palette_colour(index);
}

PanelDirectory::PanelDirectory(const std::string& name, int files) : ShellDirectory(name) {
    fs::create_directories(work() / "ALPHA");
    fs::create_directories(work() / "BETA");
    for (int i = 0; i < files; ++i) {
        char file[16];
        std::snprintf(file, sizeof file, "F%03d.TXT", i);
        // Sizes repeat every hundred files: F099.TXT has 100 bytes, F100.TXT has 1 and F129.TXT
        // has 30.
        write(work() / file, std::string(static_cast<size_t>(i % 100 + 1), 'x'));
    }
}

int PanelDirectory::run_in_work(const std::string& script, const std::string& arguments) const {
    return run_as(work().string(), (program() / "ov").string() + " " + arguments, script);
}

namespace {

constexpr int REFERENCE_DRIVE = 25;  // Z: holds the built OV.DAT

void load_library() {
    static bool loaded = false;
    if (loaded) return;
    ASSERT_EQ(allocate_memory_blocks(), 0);
    ASSERT_TRUE(pc::drive_map_set(REFERENCE_DRIVE, OV_BINARY_DIR));
    ASSERT_GT(load_picture_library("Z:\\OV.DAT"), 0);
    // Set only after every step has passed, so a failed load is tried again on the next call.
    loaded = true;
}

std::vector<int> drawn(int format, const uint8_t* record, size_t size, int background, int width,
                       int height) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    // Pixels the picture leaves untouched read back as this background.
    fill_rect(0, 0, width + 8, height + 8, static_cast<uint8_t>(background));
    draw_image_by_format(format, 0, height - 1, record, size);
    std::vector<int> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(pc::video().pixels[y * pc::SCREEN_WIDTH + x]);
    return out;
}

}  // namespace

std::vector<int> library_picture(int slot, int background, int& width, int& height) {
    load_library();
    const int frame = first_frame(slot);
    const uint8_t* record = picture_record(frame);
    if (record == nullptr) {
        ADD_FAILURE() << "slot " << slot << " has no picture";
        width = height = 0;
        return {};
    }
    width = image_width(record);
    height = image_height(record);
    int format = image_format(record);
    if (format == IMAGE_FORMAT_PLAIN_ALT) format = IMAGE_FORMAT_PLAIN;
    return drawn(format, record, picture_record_size(frame), background, width, height);
}

std::vector<int> drive_picture(bool floppy, int background, int& width, int& height) {
    const uint8_t* record = builtin_picture(floppy ? PICTURE_FLOPPY : PICTURE_HARD_DISK);
    width = image_width(record);
    height = image_height(record);
    return drawn(IMAGE_FORMAT_PLAIN, record, IMAGE_SIZE_UNCHECKED, background, width, height);
}

::testing::AssertionResult shows_picture(const Shot& shot, const Scheme& scheme, int x, int y,
                                         const std::vector<int>& indices, int width, int height) {
    // The width test is needed because a missing picture gives 0 x 0 and an empty list, whose
    // sizes agree.
    if (width == 0 || indices.size() != static_cast<size_t>(width * height))
        return ::testing::AssertionFailure() << "no picture to compare";
    int wrong = 0;
    int first_x = -1, first_y = -1;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (shot.at(x + c, y + r) == shown_index(scheme, indices[r * width + c])) continue;
            if (wrong++ == 0) first_x = x + c, first_y = y + r;
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << wrong << " pixels differ, the first at " << first_x << "," << first_y;
}

// Both corners are included. An empty colour list fails on the first pixel, while a rectangle with
// x2 below x1 passes.
bool only(const Shot& shot, int x1, int y1, int x2, int y2, std::vector<Rgb> colours) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            bool found = false;
            for (const Rgb& c : colours)
                found = found || shot.at(x, y) == c;
            if (!found) return false;
        }
    }
    return true;
}

}  // namespace panel_test
