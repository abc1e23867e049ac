// The shell's boundary to DOS: the INT 21h services of the emulated PC, and the keyboard and
// critical-error hooks, drive checks, free space and delay built on them.
#pragma once
#include <cstdint>

#include "platform/dos_host.h"

// The shell calls these by their DOS names, without the platform's namespace.
using pc::dos_close;
using pc::dos_copy_file;
using pc::dos_create;
using pc::dos_current_disk;
using pc::dos_delete;
using pc::dos_error_text;
using pc::dos_find_first;
using pc::dos_find_next;
using pc::dos_free_space;
using pc::dos_get_attributes;
using pc::dos_get_current_directory;
using pc::dos_host_path;
using pc::dos_make_directory;
using pc::dos_open;
using pc::dos_program_path;
using pc::dos_read;
using pc::dos_remove_directory;
using pc::dos_rename;
using pc::dos_seek;
using pc::dos_select_disk;
using pc::dos_set_attributes;
using pc::dos_set_current_directory;
using pc::dos_walk_info;
using pc::dos_write;
using pc::DosCopyOptions;
using pc::DosCopyProgress;
using pc::DosFind;
using pc::DosWalkInfo;

using pc::DOS_ACCESS_DENIED;
using pc::DOS_CURRENT_DIRECTORY;
using pc::DOS_DISK_FULL;
using pc::DOS_DRIVE_NOT_READY;
using pc::DOS_FILE_EXISTS;
using pc::DOS_FILE_NOT_FOUND;
using pc::DOS_GENERAL_FAILURE;
using pc::DOS_INVALID_ACCESS;
using pc::DOS_INVALID_DRIVE;
using pc::DOS_INVALID_FUNCTION;
using pc::DOS_INVALID_HANDLE;
using pc::DOS_NO_MORE_FILES;
using pc::DOS_NOT_SAME_DEVICE;
using pc::DOS_OK;
using pc::DOS_PATH_MAX;
using pc::DOS_PATH_NOT_FOUND;
using pc::DOS_SAME_FILE;
using pc::DOS_TOO_MANY_OPEN_FILES;
using pc::DOS_WRITE_PROTECTED;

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
