// The file-type descriptions of the configuration's [Extensions] table: each entry is a
// three-letter extension (shorter ones padded with blanks), one blank and the description.
#pragma once

constexpr int DESCRIPTION_TEXT_MAX = 40;  // characters of a description that are shown

// The number of the first type_descriptions entry that matches the extension of name, letters
// compared without case and followed by a blank in the entry; 0 (the empty entry) when the
// name has no extension or none matches.
int describe_file(const char* name);

// The description of an entry: its text from the fifth character on, "" when it is shorter.
const char* type_description(int entry);
