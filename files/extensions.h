// The file-type descriptions of OV.INI's [Extensions] table: which entry describes a file.
#pragma once

// The number of the first type_descriptions entry whose extension (the text before its first
// blank) equals the name's extension without regard to case; 0, the empty entry, when none
// does or the name has no extension.
int describe_file(const char* name);
