// Find: a search of a whole drive, depth first from its root, for the entries that match a
// name. Each hit is shown as "C:\WORK\SRC (MAIN.C)" and waits for the user; "Found: %d" closes
// the search. The drive and directory current before are current again afterwards.
#pragma once
#include <cstdint>

constexpr int FIND_PROMPT_LENGTH = 12;  // characters of the "Find filename:" answer
// "Searching %s" is drawn again at most this often while the search runs.
constexpr uint64_t FIND_STATUS_INTERVAL_MS = 200;

struct FindOutcome {
    int hits;
    bool cancelled;    // Esc in a hit's box, or waiting between two directories
    int status_shown;  // how often "Searching %s" was drawn
};

// Searches for the pattern: "X:" in front (and a backslash after it) searches drive X, a
// pattern without a dot gets ".*". Links, the kernel's own file systems, /dev, directories
// already searched and directories that cannot be made current are not entered. After each
// directory a waiting Esc is taken and ends the search; any other key stays for the next box.
// "Found: %d" is green unless Esc ended the search. A drive that does not exist or is not
// ready finds nothing.
FindOutcome find_files(const char* pattern);
