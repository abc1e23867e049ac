// Reading a whole file that a user names (a script, a picture source) without hanging on it:
// only regular files are read, and only up to a limit.
#pragma once
#include <cstddef>
#include <string>

namespace pc {

// Reads the regular file at path into out. A directory, pipe or device is refused without
// being read (a pipe with no writer would block for good, /dev/zero never ends), and so is a
// file of more than max_bytes. False with the reason in error: the host's text for a failed
// open or read ("Is a directory" for a directory), "not a regular file", or "larger than N MB"
// (N bytes when max_bytes is no whole number of megabytes).
bool read_regular_file(const std::string& path, size_t max_bytes, std::string& out,
                       std::string& error);

}  // namespace pc
