// The panel end to end: a shell directory whose drive C: holds a working directory with known
// entries, the colours a scheme shows, and the pixels of pictures as the shell's own drawing
// routines lay them down, to compare with the screenshots of the real program.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell_support.h"

namespace panel_test {

using namespace shell_test;

// The standard VGA colours with the shell's olive 6 and grey 8.
Rgb palette_colour(int index);

// The colour items a panel test looks at, and the Colors line of OV.INI that sets them.
struct Scheme {
    const char* name;
    const char* colors_line;  // nullptr for the defaults
    int title, panel, panel_text, desktop, icon_text, text_background, text_ink, message_bar,
        message_text, dir_message_bar, dir_message_text;
    int desktop_r, desktop_g, desktop_b;
};

extern const Scheme DEFAULT_SCHEME;
extern const Scheme CHANGED_SCHEME;

// What a scheme's index looks like on the screen: the desktop's index shows the desktop RGB.
Rgb shown_index(const Scheme& scheme, int index);

// The bright shade of a colour index: +8 below 8, else white.
inline int bright(int c) {
    return c < 8 ? c + 8 : 15;
}

// C:\WORK with the directories ALPHA and BETA and the files F000.TXT to F129.TXT (the size of
// F0nn is nn + 1 bytes); sorted by name, the panel lists C:, "..", alpha, beta and the files.
class PanelDirectory : public ShellDirectory {
  public:
    explicit PanelDirectory(const std::string& name, int files = 130);
    fs::path work() const { return drive() / "WORK"; }
    // The real ov started in C:\WORK; arguments go before the platform's options.
    int run_in_work(const std::string& script, const std::string& arguments = "") const;
};

// The colour indices the shell lays down for a picture drawn with its bottom-left corner at
// (0, height - 1) over a background index: the first frame of a library slot (from the built
// OV.DAT) or a built-in picture. Row by row, width x height.
std::vector<int> library_picture(int slot, int background, int& width, int& height);
std::vector<int> drive_picture(bool floppy, int background, int& width, int& height);

// Compares an area of a shot, whose top-left is (x, y), with a picture's indices.
::testing::AssertionResult shows_picture(const Shot& shot, const Scheme& scheme, int x, int y,
                                         const std::vector<int>& indices, int width, int height);

// True when every pixel of the rectangle has one of the colours.
bool only(const Shot& shot, int x1, int y1, int x2, int y2, std::vector<Rgb> colours);

}  // namespace panel_test
