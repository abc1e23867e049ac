// Directory search on an image drive. A search keeps where it is (the directory's path, the
// pattern, the next slot), never what it found, so find-next reads the disk as it is now.
#include <algorithm>
#include <cstring>

#include "platform/dos_fat12_volume.h"
#include "platform/dos_internal.h"

namespace pc::dos_detail {

using namespace fat12;

namespace {

struct ImageSearch {
    uint32_t id = 0;  // 0: free
    uint64_t last_used = 0;
    int drive = 0;
    std::string directory;  // "A:\\SUB", the path of the directory searched
    std::string form;       // the pattern in entry form
    uint8_t mask = 0;
    size_t next_slot = 0;
};

SearchTable<ImageSearch>& image_searches() {
    static SearchTable<ImageSearch> table;
    return table;
}

// The volume label only when the mask asks for it, and nothing else when it asks for it alone.
bool image_mask_allows(uint8_t attribute, uint8_t mask) {
    if (attribute & ATTR_VOLUME) return (mask & ATTR_VOLUME) != 0;
    if (mask == ATTR_VOLUME) return false;
    return mask_allows(attribute, mask);
}

void fill_record(const Entry& entry, DosFind& find) {
    find.attribute = entry.attribute;
    find.time = entry.time;
    find.date = entry.date;
    find.size = entry.attribute & ATTR_DIRECTORY ? 0 : entry.size;
    std::memset(find.name, 0, sizeof find.name);
    std::memcpy(find.name, entry.name.c_str(), std::min<size_t>(entry.name.size(), 12));
}

// The first entry from a slot on that the search takes, and the slot after it.
bool next_match(const std::vector<Entry>& entries, const ImageSearch& search, const Entry*& found) {
    for (const Entry& entry : entries) {
        if (entry.index < search.next_slot) continue;
        if (form_matches(search.form, entry_form(entry.name)) &&
            image_mask_allows(entry.attribute, search.mask)) {
            found = &entry;
            return true;
        }
    }
    return false;
}

std::string directory_path(int drive, const std::vector<std::string>& names) {
    std::string path = std::string(1, static_cast<char>('A' + drive)) + ":\\";
    for (size_t i = 0; i < names.size(); ++i)
        path += (i > 0 ? "\\" : "") + names[i];
    return path;
}

}  // namespace

int image_find_first(const char* pattern, uint8_t attributes, DosFind& find) {
    find.search_id = 0;
    find.position = 0;
    find.search_attributes = attributes;
    std::string dir_part, name;
    split_pattern(pattern, dir_part, name);
    int drive = path_drive(pattern);
    if (dir_part.size() < 2 || dir_part[1] != ':')
        dir_part = std::string(1, static_cast<char>('A' + drive)) + ":" + dir_part;
    Volume volume;
    if (int result = open_drive(drive, false, volume)) return result;
    Place place;
    if (int result = locate(volume, drive, dir_part.c_str(), place)) return result;
    if (!place.is_directory()) return DOS_PATH_NOT_FOUND;
    if (name.empty()) return DOS_FILE_NOT_FOUND;
    Directory directory;
    if (int result = open_directory(volume, place, directory)) return result;
    std::vector<Entry> entries = list_entries(directory);

    bool exact = name.find_first_of("*?") == std::string::npos && name != "." && name != "..";
    if (exact) {
        const Entry* entry = find_name(entries, name);
        if (entry == nullptr || !image_mask_allows(entry->attribute, attributes))
            return DOS_FILE_NOT_FOUND;
        fill_record(*entry, find);
        find.search_id = IMAGE_SEARCH;  // a search with nothing more to give
        return DOS_OK;
    }
    ImageSearch search;
    search.drive = drive;
    search.directory = directory_path(drive, place.full());
    search.form = pattern_form(name);
    search.mask = attributes;
    const Entry* found = nullptr;
    if (!next_match(entries, search, found)) return DOS_NO_MORE_FILES;
    fill_record(*found, find);
    SearchTable<ImageSearch>& table = image_searches();
    search.id = IMAGE_SEARCH | table.new_id();
    search.next_slot = found->index + 1;
    table.touch(search);
    table.take_slot() = search;
    find.search_id = search.id;
    find.position = 1;
    return DOS_OK;
}

int image_find_next(DosFind& find) {
    ImageSearch* search = image_searches().slot_of(find.search_id);
    if (search == nullptr) return DOS_NO_MORE_FILES;
    Volume volume;
    Place place;
    Directory directory;
    const Entry* found = nullptr;
    std::vector<Entry> entries;
    if (drive_is_image(search->drive) && open_drive(search->drive, false, volume) == DOS_OK &&
        locate(volume, search->drive, search->directory.c_str(), place) == DOS_OK &&
        open_directory(volume, place, directory) == DOS_OK) {
        entries = list_entries(directory);
        next_match(entries, *search, found);
    }
    if (found == nullptr) {
        *search = ImageSearch();
        return DOS_NO_MORE_FILES;
    }
    fill_record(*found, find);
    search->next_slot = found->index + 1;
    image_searches().touch(*search);
    ++find.position;
    return DOS_OK;
}

}  // namespace pc::dos_detail
