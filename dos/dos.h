// The shell's boundary to DOS: the INT 21h services of the emulated PC, and the keyboard and
// critical-error hooks, drive checks, free space and delay built on them.
#pragma once
#include <cstdint>

#include "platform/dos_host.h"

// The shell calls these by their DOS names, without the platform's namespace.
using pc::DosFind;
using pc::dos_close;
using pc::dos_create;
using pc::dos_current_disk;
using pc::dos_delete;
using pc::dos_error_text;
using pc::dos_find_first;
using pc::dos_find_next;
using pc::dos_free_space;
using pc::dos_get_attributes;
using pc::dos_get_current_directory;
using pc::dos_make_directory;
using pc::dos_open;
using pc::dos_read;
using pc::dos_remove_directory;
using pc::dos_rename;
using pc::dos_seek;
using pc::dos_select_disk;
using pc::dos_set_attributes;
using pc::dos_set_current_directory;
using pc::dos_write;

using pc::ATTR_ARCHIVE;
using pc::ATTR_DIRECTORY;
using pc::ATTR_HIDDEN;
using pc::ATTR_READ_ONLY;
using pc::ATTR_SYSTEM;
using pc::ATTR_VOLUME;
using pc::OPEN_READ;
using pc::OPEN_READ_WRITE;
using pc::OPEN_WRITE;
using pc::SEEK_FROM_CURRENT;
using pc::SEEK_FROM_END;
using pc::SEEK_FROM_START;
