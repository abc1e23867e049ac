/*
 * Compares a drawn sheet with the stored picture of its name and puts the outcome into words for a
 * test's failure. OV_RENEW_GALLERY decides between reporting a difference and storing the sheet as
 * the new reference; both ways read the old picture and compare it first. An empty result means
 * the test may pass. Sheets are equal when size_differs is false and pixels is 0, so both are
 * tested.
 */
#include "tests/support/gallery_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/png.h"
#include "tests/support/png_read.h"

namespace {

// The mask drops the top byte, which keeps the text at six digits: 0x00AAAAAA gives 0xaaaaaa.
std::string hex_colour(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06x", static_cast<unsigned>(c & 0xFFFFFF));
    return text;
}

std::string size_text(const Sheet& s) {
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}

// One line per sheet; the test programs of a run append to the same log side by side.
void log_outcome(const char* log, const std::string& name, const std::string& outcome) {
    // Append mode writes at the log's current end, so earlier outcomes stay.
    std::ofstream out(log, std::ios::app);
    out << name << '\t' << outcome << '\n' << std::flush;
}

}  // namespace

SheetDifference compare_sheets(const Sheet& reference, const Sheet& sheet) {
    SheetDifference d;
    if (reference.width != sheet.width || reference.height != sheet.height ||
        reference.rgb.size() != sheet.rgb.size()) {
        // The pixel count stays 0 here, so on its own it doesn't show that two sheets are equal.
        d.size_differs = true;
        return d;
    }
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const size_t i = static_cast<size_t>(y) * sheet.width + x;
            if (reference.rgb[i] == sheet.rgb[i]) continue;
            // The first difference starts the box; from its initial 0, left could never move
            // right. Differences at 121,41 and then 120,42 give x 120 to 121 and y 41 to 42.
            if (d.pixels == 0) {
                d.left = d.right = d.first_x = x;
                d.top = d.bottom = d.first_y = y;
                d.first_was = reference.rgb[i];
                d.first_now = sheet.rgb[i];
            }
            ++d.pixels;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            // Rows are visited downwards, so the latest y is the lowest row and top needs no
            // update after the first difference.
            d.bottom = y;
        }
    return d;
}

std::string describe_difference(const Sheet& reference, const Sheet& sheet,
                                const SheetDifference& d) {
    if (d.size_differs) return "size " + size_text(sheet) + ", was " + size_text(reference);
    if (d.pixels == 0) return "no pixel differs";
    return std::to_string(d.pixels) + (d.pixels == 1 ? " pixel" : " pixels") + " in x " +
           std::to_string(d.left) + " ... " + std::to_string(d.right) + ", y " +
           std::to_string(d.top) + " ... " + std::to_string(d.bottom) + " (first at " +
           std::to_string(d.first_x) + "," + std::to_string(d.first_y) + ": " +
           hex_colour(d.first_now) + ", was " + hex_colour(d.first_was) + ")";
}

std::string reference_path(const std::string& name) {
    return std::string(OV_GALLERY_REFERENCE_DIR) + "/" + name + ".png";
}

bool read_reference(const std::string& name, Sheet& reference) {
    return read_png(reference_path(name), reference.rgb, reference.width, reference.height);
}

std::vector<std::string> reference_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(OV_GALLERY_REFERENCE_DIR))
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    // A directory iterator promises no order, so the names are sorted to come out alike each time.
    std::sort(names.begin(), names.end());
    return names;
}

std::string compare_with_reference(const std::string& name, const Sheet& sheet) {
    Sheet reference;
    if (!read_reference(name, reference))
        return "no reference " + reference_path(name) +
               " (scripts/renew_gallery_references makes it)";
    const SheetDifference d = compare_sheets(reference, sheet);
    if (!d.size_differs && d.pixels == 0) return "";
    return "sheet " + name + " differs from " + reference_path(name) + ": " +
           describe_difference(reference, sheet, d) +
           "; after an intended change run scripts/renew_gallery_references";
}

std::string check_against_reference(const std::string& name, const Sheet& sheet) {
    const char* log = std::getenv("OV_RENEW_GALLERY");
    // An empty variable counts as unset and leaves the references untouched.
    if (log == nullptr || *log == 0) return compare_with_reference(name, sheet);
    const std::string path = reference_path(name);
    Sheet reference;
    const bool found = read_reference(name, reference);
    // Without a reference the default difference looks like equality, which is why found is tested
    // along with it below.
    const SheetDifference d = found ? compare_sheets(reference, sheet) : SheetDifference{};
    if (found && !d.size_differs && d.pixels == 0) {
        log_outcome(log, name, "unchanged");
        return "";
    }
    // Written beside it and renamed, so that a test reading the references meanwhile never
    // sees half a picture.
    const std::string written = path + ".new";
    std::error_code error;
    if (!pc::write_png(written, sheet.rgb.data(), sheet.width, sheet.height))
        return "cannot write " + written;
    // The new file lies in the same directory, so the rename replaces the old picture in one step.
    std::filesystem::rename(written, path, error);
    if (error) return "cannot replace " + path + ": " + error.message();
    // Logged once the new picture is in place; a failed write or rename returns its message and
    // adds no line. The description still refers to the old reference, read before it was
    // replaced.
    log_outcome(log, name,
                found ? "changed: " + describe_difference(reference, sheet, d)
                      : "new: " + size_text(sheet));
    return "";
}
