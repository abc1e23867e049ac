#include "filemgr/entry_table.h"

EntryTable entries;

void set_entry_date(int slot, uint16_t dos_date) {
    entries.day[slot] = static_cast<uint8_t>(dos_date & 0x1F);
    entries.month[slot] = static_cast<uint8_t>(((dos_date >> 5) & 0x0F) - 1);
    entries.year[slot] = static_cast<uint8_t>(dos_date >> 9);
}
