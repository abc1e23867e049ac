/*
 * Holds the shared entry table and splits packed DOS dates into its fields, with months from 0 as
 * month_name expects.
 */
#include "filemgr/entry_table.h"

EntryTable entries;

void set_entry_date(int slot, uint16_t dos_date) {
    entries.day[slot] = static_cast<uint8_t>(dos_date & 0x1F);
    entries.month[slot] = static_cast<uint8_t>(((dos_date >> 5) & 0x0F) - 1);
    entries.year[slot] = static_cast<uint8_t>(dos_date >> 9);
}

const char* month_name(int month) {
    static const char* const NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 0 && month < 12 ? NAMES[month] : "???";
}
