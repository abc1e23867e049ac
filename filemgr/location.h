// Where the shell stands: making a typed drive and directory current.
#pragma once

constexpr int LOCATION_TEXT_SIZE = 81;  // a path of 80 characters

// Makes the drive and directory of a path current, the path upper-cased and cut to 80
// characters: with is_command_line it is the second blank-separated word of text (as in
// "JUV D:\GAMES"; without one nothing changes), else the text after any leading blanks. A
// drive in front is made current first, then the whole path is made the current directory.
// A drive that does not exist, or a directory that does not, leaves what is current. The DOS
// error of the directory change, 0 when it worked or there was nothing to change.
int change_to_path(const char* text, bool is_command_line);
