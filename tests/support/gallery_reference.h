// The gallery's reference sheets: every sheet a test draws is compared, pixel for pixel, with
// its reference picture in tests/fixtures/gallery/NAME.png. With OV_RENEW_GALLERY set to the
// path of a log file, a sheet that differs becomes the new reference instead, and each
// sheet's outcome is added to the log as one line (scripts/renew_gallery_references).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, row by row
};

struct SheetDifference {
    bool size_differs = false;
    int pixels = 0;                                // pixels of another colour
    int left = 0, top = 0, right = 0, bottom = 0;  // the box that holds them
    int first_x = 0, first_y = 0;                  // the first of them, row by row
    uint32_t first_was = 0, first_now = 0;
};

SheetDifference compare_sheets(const Sheet& reference, const Sheet& sheet);
// "12 pixels in x 120 ... 127, y 40 ... 55 (first at 121,41: 0xaaaaaa, was 0x000000)", or the
// two sizes.
std::string describe_difference(const Sheet& reference, const Sheet& sheet,
                                const SheetDifference& d);

std::string reference_path(const std::string& name);
bool read_reference(const std::string& name, Sheet& reference);
// The names of all reference sheets, sorted.
std::vector<std::string> reference_names();

// Empty when the sheet equals its reference; otherwise what differs, for the test's failure.
std::string compare_with_reference(const std::string& name, const Sheet& sheet);
// The same; in renew mode the sheet is made the reference instead and the result is empty
// (unless the reference cannot be written).
std::string check_against_reference(const std::string& name, const Sheet& sheet);
