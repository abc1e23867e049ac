// Our own FAT12 writer: the three floppy layouts, a fresh system area, what an image file
// holds, and image files replaced in one step by the layer's own replacement.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos_fat12.h"
#include "platform/dos_fat12_volume.h"
#include "platform/dos_host.h"
#include "platform/dos_internal.h"

namespace pc {

namespace {

// Positional rows, so a new layout must keep the field order. Each root directory fills whole
// sectors (112, 224 and 240 entries of 32 bytes make 7, 14 and 15 sectors), which the plain
// division in write_system_area relies on.
constexpr FloppyLayout LAYOUTS[] = {
    {"720", 1440, 2, 112, 0xF9, 3, 9},
    {"1.44", 2880, 1, 224, 0xF0, 9, 18},
    {"2.88", 5760, 2, 240, 0xF0, 9, 36},
};

// Low byte first, as boot sector figures are stored. It writes into bytes that exist already, so
// the string must be sized before the call.
void put16(std::string& out, size_t at, uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

// Copies the text without its closing zero. The length comes from strlen, so a text with a zero
// byte inside would be cut there.
void put_text(std::string& out, size_t at, const char* text) {
    std::memcpy(out.data() + at, text, std::strlen(text));
}

// Follows symbolic links, so that a replacement lands on the file a link points to and leaves the
// link itself in place.
std::string resolved(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;  // a new file: taken as given
    std::string result = real;
    std::free(real);
    return result;
}

}  // namespace

const FloppyLayout* floppy_layout_named(const std::string& size) {
    for (const FloppyLayout& layout : LAYOUTS)
        if (size == layout.size) return &layout;
    return nullptr;
}

// Takes an exact size only; an image one sector longer or shorter gives null.
const FloppyLayout* floppy_layout_of_bytes(uint64_t bytes) {
    for (const FloppyLayout& layout : LAYOUTS)
        if (bytes == layout.bytes()) return &layout;
    return nullptr;
}

ImageState image_state(const std::string& host_path) {
    ImageState state;
    struct stat st;
    if (stat(host_path.c_str(), &st) != 0) {
        state.status = DOS_DRIVE_NOT_READY;
        return state;
    }
    // From here on the file exists, whatever its content: status then tells whether it opens as a
    // FAT12 volume, and disk_bytes is filled in only when it does.
    state.exists = true;
    state.regular = S_ISREG(st.st_mode);
    state.file_bytes = state.regular ? static_cast<uint64_t>(st.st_size) : 0;
    fat12::Volume volume;
    state.status = volume.open(host_path, false);
    if (state.status == DOS_OK)
        state.disk_bytes = static_cast<uint64_t>(volume.geometry().total_sectors) * 512;
    return state;
}

void write_system_area(const FloppyLayout& layout, uint32_t serial, std::string& disk) {
    // Resizing keeps what the string already held, and only the system area is zeroed below, so
    // file data past it survives when a used image is passed in.
    disk.resize(layout.bytes(), '\0');
    uint32_t root_sectors = layout.root_entries * 32 / 512;
    // Boot sector, two FATs and the root directory: for "1.44" that is 1 + 2 * 9 + 14 = 33
    // sectors, 16896 bytes.
    size_t system_bytes = (1 + 2 * layout.sectors_per_fat + root_sectors) * 512;
    std::memset(disk.data(), 0, system_bytes);
    // The boot sector: a jump over the figures to code that stops the machine, as a disk
    // that holds no system.
    put_text(disk, 0, "\xEB\x3C\x90ORVANE  ");
    put16(disk, 11, 512);
    disk[13] = static_cast<char>(layout.sectors_per_cluster);
    put16(disk, 14, 1);  // reserved sectors: the boot sector
    disk[16] = 2;        // FATs
    put16(disk, 17, layout.root_entries);
    put16(disk, 19, static_cast<uint16_t>(layout.total_sectors));
    disk[21] = static_cast<char>(layout.media);
    put16(disk, 22, layout.sectors_per_fat);
    put16(disk, 24, layout.sectors_per_track);
    put16(disk, 26, 2);  // heads
    disk[38] = 0x29;     // the figures below follow
    for (int i = 0; i < 4; ++i)
        disk[39 + i] = static_cast<char>(serial >> (8 * i));
    put_text(disk, 43, "NO NAME    FAT12   ");
    // Offset 62 is where the jump at the start lands: its two bytes end at 2, and 2 + 0x3C = 62.
    // The label and type text before it fill 43 to 61 exactly.
    put_text(disk, 62, "\xFA\xF4\xEB\xFD");  // cli; hlt; back to hlt
    disk[510] = static_cast<char>(0x55);
    disk[511] = static_cast<char>(0xAA);
    for (int copy = 0; copy < 2; ++copy) {
        size_t fat = (1 + copy * layout.sectors_per_fat) * 512;
        // Entries 0 and 1 of each FAT copy are reserved and hold the media byte and set bits;
        // files start at cluster 2.
        disk[fat] = static_cast<char>(layout.media);
        disk[fat + 1] = static_cast<char>(0xFF);
        disk[fat + 2] = static_cast<char>(0xFF);
    }
}

int replace_host_file(const std::string& path, const std::string& bytes) {
    // The length is handed on as 32 bits below, so a larger content is refused here before it
    // could be cut.
    if (bytes.size() > UINT32_MAX) return EFBIG;
    std::string real = resolved(path);
    struct stat st;
    mode_t mode = 0666;
    bool keep_mode = false;
    if (stat(real.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return EISDIR;
        // Tested by the owner's write bit, because a replacement need not open the old file for
        // writing and so might not notice its mode.
        if ((st.st_mode & S_IWUSR) == 0) return EACCES;  // a write-protected disk
        mode = st.st_mode & 07777;
        keep_mode = true;
    }
    int error = dos_detail::replace_host_contents(real, mode, keep_mode, bytes.data(),
                                                  static_cast<uint32_t>(bytes.size()));
    return error == REPLACE_STOP ? EIO : error;
}

// Returns 0 or an errno value. A file longer than limit gives its first limit bytes and still 0;
// after a read error, bytes keeps what came before it.
int read_host_file(const std::string& path, uint64_t limit, std::string& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    char buffer[65536];
    int error = 0;
    while (bytes.size() < limit) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, limit - bytes.size()));
        ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return error;
}

}  // namespace pc
