// The query tool: with it nothing is carried out; a one-line note in the pointer balloon says
// what the key, the entry or the menu icon would do.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shell/levels.h"

constexpr int QUERY_TABLE_ROWS = 41;
constexpr int QUERY_NOTE_SIZE = 80;

struct QueryRow {
    int16_t code;
    const char* text;
};
extern const QueryRow QUERY_TABLE[QUERY_TABLE_ROWS];

// The text of the first row for the code; nullptr when no row has it.
const char* query_text(int16_t code);

// The note for the entry under the cursor: an icon's title, a drive key's text, "The root" or
// "The X directory" for the parent, "The X directory" or "The X file". "" for none.
void describe_entry(char* out, size_t size);

// Dispatch with the query tool: Esc goes back to the normal tool; any other code shows its
// note (a click's while the button is held, a key's for a second). Input.
Level show_query_note(int16_t code);
