// The Diskcopy dialog: from floppy drive A or B either to the other floppy drive or through a
// disk image kept on C or D, for the disk copier the settings name. The source drive is the
// Format dialog's drive too. The choices last for the run and are not saved.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t COPY_TWO_DRIVES = 0;  // target A or B
constexpr uint8_t COPY_WITH_IMAGE = 2;  // target C or D, through a disk image

struct DiskState {
    uint8_t floppy_drive;  // 0 A, 1 B: the copy's source and the drive to format
    uint8_t copy_target;   // 0 or 1, added to the target's base letter
    uint8_t copy_mode;     // COPY_TWO_DRIVES or COPY_WITH_IMAGE
    uint8_t format_size;   // 0 720 KB, 1 1.44 MB, 2 2.88 MB
    bool dialog_open;      // the Diskcopy or the Format dialog is on the screen
    bool operator==(const DiskState&) const = default;
};
extern DiskState disk_state;

// At each start of the shell: A to A, two drives, 1.44 MB.
void reset_disk_state();

char source_letter();
char target_letter();

// 1 when confirmed, 0 when left. The caller redraws the desktop.
int disk_copy_dialog();

// The copier, then " S: T: " with the chosen letters, then its options; cut to size, never
// written past it.
void disk_copy_command(char* out, size_t size, const char* copier, const char* options);

// The 32 x 32 square of a drive, its top-left at (x, y), outlined in black one pixel outside;
// the letter on it in double size at the 0-based cell (col, row). Both dialogs show them.
void draw_drive_square(int x, int y, uint8_t colour, int col, int row, char letter, uint8_t ink);
