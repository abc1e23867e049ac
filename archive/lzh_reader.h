// The member list of an LHA archive, walked header by header into the entry table: headers of
// level 0 and 1 (LHA for DOS) and of level 2 (the LHA tools of today).
#pragma once

constexpr int LZH_CANNOT_OPEN = -1;

// Fills slots 0 onwards with one entry per member of `archive_name` (a DOS path): the name
// without its directory, the original size and the date, kind KIND_OTHER. Returns how many
// were made, or LZH_CANNOT_OPEN. It reports nothing itself: for any result below 1 the
// caller shows "Error in %s". Members beyond the table's last slot are dropped; the index
// ranges are left to the caller. Uses the shared work buffer.
int list_lzh_archive(const char* archive_name);
