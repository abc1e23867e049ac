/*
 * Builds the file panel's listing in the shared entries table, which holds one array per field,
 * indexed by slot. A scan writes drives, then directories, then files from slot icon_count on, and
 * records where each part begins in first_dir, first_file and entry_count. The kind table and
 * filters in directory_model decide how a file is classed and whether it is listed, so they must
 * be set before the scan. Sorting works inside the directory and file parts, never across them.
 */
#include "filemgr/directory_model.h"

#include <cstring>

#include "dos/dos.h"
#include "dos/drives.h"

DirectoryModel directory_model;

namespace {

// Five groups of three letters in upper case; the position of a group decides the kind that
// classify_name returns, so the order matters.
constexpr const char* DEFAULT_KIND_TABLE = "BATCOMEXEZIPLZH";
constexpr uint8_t ALL_ENTRIES = 0xFF;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Cuts the name to fit the slot and always ends it with a NUL.
void store_lower_name(int slot, const char* name) {
    int i = 0;
    for (; i < ENTRY_NAME_SIZE - 1 && name[i] != '\0'; ++i)
        entries.name[slot][i] = lower(name[i]);
    entries.name[slot][i] = '\0';
}

// Leaves the tag alone; scan_directory resets the tags of the listing's slots before it fills
// them.
void clear_entry(int slot) {
    entries.name[slot][0] = '\0';
    entries.size[slot] = 0;
    entries.day[slot] = 0;
    entries.month[slot] = 0;
    entries.year[slot] = 0;
    entries.kind[slot] = KIND_OTHER;
    entries.read_only_mark[slot] = ' ';
    entries.drive_number[slot] = 0;
}

int add_drives(int slot) {
    for (int drive = 0; drive < PANEL_DRIVES && slot < ENTRY_SLOTS; ++drive) {
        if (drive_exists(drive) == 0) continue;
        clear_entry(slot);
        entries.name[slot][0] = static_cast<char>('A' + drive);
        entries.name[slot][1] = ':';
        entries.name[slot][2] = '\0';
        entries.kind[slot] = drive < 2 ? KIND_FLOPPY : KIND_DRIVE;
        entries.drive_number[slot] = static_cast<uint8_t>(drive);
        ++slot;
    }
    return slot;
}

int add_directories(int slot) {
    DosFind find{};
    // The search asks for all attributes and the loop picks the directories itself. It also stops
    // when the slots run out, leaving the remaining entries unlisted.
    for (int error = dos_find_first("*.*", ALL_ENTRIES, find); error == 0 && slot < ENTRY_SLOTS;
         error = dos_find_next(find)) {
        if ((find.attribute & ATTR_DIRECTORY) == 0 || std::strcmp(find.name, ".") == 0) continue;
        clear_entry(slot);
        store_lower_name(slot, find.name);
        entries.kind[slot] = std::strcmp(find.name, "..") == 0 ? KIND_PARENT : KIND_DIRECTORY;
        ++slot;
    }
    return slot;
}

bool kind_shown(EntryKind kind) {
    const ScanFilters& f = directory_model.filters;
    switch (kind) {
        case KIND_EXE:
            return f.exe != 0;
        case KIND_COM:
            return f.com != 0;
        case KIND_BAT:
            return f.bat != 0;
        case KIND_ZIP:
            return f.zip != 0;
        // LZH archives have no case of their own, so they follow the same filter as files of no
        // known kind.
        default:
            return f.any != 0;
    }
}

int add_files(int slot) {
    // System files are left out along with labels and directories, while hidden files stay in the
    // listing.
    constexpr uint8_t NOT_A_FILE = ATTR_SYSTEM | ATTR_VOLUME | ATTR_DIRECTORY;
    DosFind find{};
    for (int error = dos_find_first("*.*", ALL_ENTRIES, find); error == 0 && slot < ENTRY_SLOTS;
         error = dos_find_next(find)) {
        if ((find.attribute & NOT_A_FILE) != 0) continue;
        // Classed from the name as DOS gives it, in upper case; the lowered copy stored below
        // would not match the kind table.
        EntryKind kind = classify_name(find.name);
        if (!kind_shown(kind)) continue;
        clear_entry(slot);
        store_lower_name(slot, find.name);
        entries.size[slot] = find.size;
        set_entry_date(slot, find.date);
        entries.kind[slot] = kind;
        entries.read_only_mark[slot] = (find.attribute & ATTR_READ_ONLY) != 0 ? '*' : ' ';
        ++slot;
    }
    return slot;
}

template <typename T>
void swap_field(T& a, T& b) {
    T t = a;
    a = b;
    b = t;
}

int compare_slots(int a, int b) {
    return compare_entry_names(entries.name[a], entries.name[b]);
}

}  // namespace

void reset_directory_model() {
    directory_model.filters = ScanFilters{1, 1, 1, 1, 0, 1};
    directory_model.indicators = PanelIndicators{0, 0, 0, 1, 1};
    // The size copied is that of the destination, so kind_table must not grow beyond the 16 bytes
    // of the literal, its NUL included.
    std::memcpy(directory_model.kind_table, DEFAULT_KIND_TABLE, sizeof directory_model.kind_table);
}

void reset_file_manager_state() {
    reset_directory_model();
    std::memset(&entries, 0, sizeof entries);
    // Slot 0 lies before the listing: a scan starts at icon_count and does not touch the slots
    // below it.
    entries.icon_count = 1;
}

void set_user_extension_group(const char* extension) {
    if (extension == nullptr || extension[0] == '\0') return;
    // Offset 9 is the fourth group, which holds ZIP by default, so files with the user's extension
    // take over that kind. Kinds are stored during a scan, so listed entries change only at the
    // next one.
    char* group = directory_model.kind_table + 9;
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
        if (!ended && extension[i] == '\0') ended = true;
        // Padded with blanks as in classify_name, so that "c" becomes "C  " and matches a name
        // such as "X.C".
        group[i] = ended ? ' ' : upper(extension[i]);
    }
}

EntryKind classify_name(const char* name) {
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr) return KIND_OTHER;
    char extension[3];
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
        // Once the NUL is met nothing after it is read; the rest of the extension is filled with
        // blanks.
        if (!ended && dot[1 + i] == '\0') ended = true;
        extension[i] = ended ? ' ' : dot[1 + i];
    }
    for (int group = 0; group < 5; ++group) {
        // The first match wins. EXE at offset 6 is group 2 and gives kind value 3, so the order of
        // EntryKind must follow the table.
        if (std::memcmp(directory_model.kind_table + 3 * group, extension, 3) == 0) {
            return static_cast<EntryKind>(group + 1);
        }
    }
    return KIND_OTHER;
}

void scan_directory() {
    for (int slot = entries.icon_count; slot < ENTRY_SLOTS; ++slot)
        entries.tag[slot] = TAG_NONE;
    entries.tagged_bytes = 0;
    if (directory_model.indicators.show_files == 0) {
        // Equal bounds make both the directory and the file part empty.
        entries.first_dir = entries.first_file = entries.entry_count = entries.icon_count;
        return;
    }
    int slot = add_drives(entries.icon_count);
    entries.first_dir = static_cast<int16_t>(slot);
    if (directory_model.filters.dir != 0) slot = add_directories(slot);
    entries.first_file = static_cast<int16_t>(slot);
    slot = add_files(slot);
    entries.entry_count = static_cast<int16_t>(slot);
    if (directory_model.indicators.sort_by_name != 0) sort_listing();
}

void sort_listing() {
    sort_entries(entries.first_dir, entries.first_file - entries.first_dir);
    sort_entries(entries.first_file, entries.entry_count - entries.first_file);
}

int kind_picture_slot(uint8_t kind) {
    switch (kind) {
        case KIND_BAT:
        case KIND_COM:
        case KIND_EXE:
            return 5;
        case KIND_ZIP:
            return 7;
        case KIND_LZH:
            return 8;
        case KIND_FLOPPY:
            return 0;
        case KIND_DRIVE:
            return 1;
        case KIND_DIRECTORY:
            return 4;
        case KIND_PARENT:
            return 3;
        default:
            return 6;
    }
}

// Ignores the case of ASCII letters and compares bytes as unsigned, so codes from 80h sort after
// ASCII. A name that is the beginning of another comes first, as its NUL is the lower byte.
int compare_entry_names(const char* a, const char* b) {
    for (int i = 0;; ++i) {
        auto ca = static_cast<unsigned char>(upper(a[i]));
        auto cb = static_cast<unsigned char>(upper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == '\0') return 0;
    }
}

// Every per-slot field has to move, the tag included, or a sort would pair a name with another
// entry's data. A field added to the table needs its swap here.
void swap_entries(int a, int b) {
    char name[ENTRY_NAME_SIZE];
    std::memcpy(name, entries.name[a], ENTRY_NAME_SIZE);
    std::memcpy(entries.name[a], entries.name[b], ENTRY_NAME_SIZE);
    std::memcpy(entries.name[b], name, ENTRY_NAME_SIZE);
    swap_field(entries.size[a], entries.size[b]);
    swap_field(entries.day[a], entries.day[b]);
    swap_field(entries.month[a], entries.month[b]);
    swap_field(entries.year[a], entries.year[b]);
    swap_field(entries.kind[a], entries.kind[b]);
    swap_field(entries.read_only_mark[a], entries.read_only_mark[b]);
    swap_field(entries.tag[a], entries.tag[b]);
    swap_field(entries.drive_number[a], entries.drive_number[b]);
}

// Median-of-three quicksort with the names equal to the pivot grouped together; the smaller
// part is sorted by recursion, the larger by the loop, so the depth stays logarithmic.
void sort_entries(int first, int count) {
    int lo = first;
    int n = count;
    while (n > 2) {
        int mid = lo + n / 2;
        int hi = lo + n - 1;
        // These swaps leave the smallest of the three at mid, the median at lo as the pivot, and
        // the largest at hi.
        if (compare_slots(mid, hi) > 0) swap_entries(mid, hi);
        if (compare_slots(mid, lo) > 0) {
            swap_entries(mid, lo);
        } else if (compare_slots(lo, hi) > 0) {
            swap_entries(lo, hi);
        }
        if (n == 3) {
            // Only the first two are still out of order: C A B has become B A C, and this gives A
            // B C.
            swap_entries(lo, mid);
            return;
        }

        char pivot[ENTRY_NAME_SIZE];
        // A copy, because the swaps below can move the entry at lo.
        std::memcpy(pivot, entries.name[lo], ENTRY_NAME_SIZE);
        int left = lo + 1;
        int pivot_end = lo + 1;
        int right = hi;
        bool partitioned = false;
        // Kept throughout: names equal to the pivot lie from lo up to pivot_end, smaller ones from
        // there up to left, and greater ones after right.
        while (!partitioned) {
            int order;
            while ((order = compare_entry_names(entries.name[left], pivot)) <= 0) {
                if (order == 0) swap_entries(left, pivot_end++);
                if (left < right) {
                    ++left;
                } else {
                    partitioned = true;
                    break;
                }
            }
            if (partitioned) break;
            while (left < right) {
                int against = compare_entry_names(pivot, entries.name[right]);
                if (against < 0) {
                    --right;
                } else {
                    swap_entries(left, right);
                    // A name equal to the pivot stays at left, without a step, so that the next
                    // pass moves it into the pivot group.
                    if (against != 0) {
                        ++left;
                        --right;
                    }
                    break;
                }
            }
            partitioned = left >= right;
        }
        // When left and right meet, the entry there may not have been compared yet; after this
        // step left is the start of the greater part.
        if (compare_entry_names(entries.name[left], pivot) <= 0) ++left;
        // Swaps the pivot group from the front to behind the smaller names, stopping when the
        // shorter of the two runs out. M M A B T becomes B A M M T, with less_count 2 and
        // greater_count 1.
        for (int k = 0; lo + k < pivot_end && left - 1 - k >= pivot_end; ++k) {
            swap_entries(lo + k, left - 1 - k);
        }

        int less_count = left - pivot_end;
        int greater_count = lo + n - left;
        // The names equal to the pivot are in their final place and belong to neither part, so
        // each round has fewer entries left to sort.
        if (greater_count < less_count) {
            sort_entries(left, greater_count);
            n = less_count;
        } else {
            sort_entries(lo, less_count);
            lo = left;
            n = greater_count;
        }
    }
    // Two entries need a single comparison; a count of 1 or less leaves the table as it is.
    if (n == 2 && compare_slots(lo, lo + 1) > 0) swap_entries(lo, lo + 1);
}
