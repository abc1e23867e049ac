// Text input fields: the sunken field frame with its label and clear button, and the one-line
// editor with insert and overwrite mode that every field of the shell uses.
#pragma once
#include <cstdint>

constexpr int EDIT_MAX_LENGTH = 80;

struct LineEditorOptions {
    // One-shot: the next edit_line keeps keys typed ahead. A dialog sets it when it goes back
    // into a field it already showed (after moving it), so keys meant for it are not lost.
    bool keep_typeahead;
    bool operator==(const LineEditorOptions&) const = default;
};
extern LineEditorOptions line_editor_options;

// Window-relative cell of the field's first text cell; width in cells.
void draw_edit_field(int col, int row, int width);
void draw_labelled_field(int col, int row, int width, int button, const char* label);

// Edits text (room for length + 1 characters) in a field of length cells from the text
// cursor. Returns the key code that ended the edit. The text is written back only when the
// edit did not end as Esc and the user changed it, so a text longer than the field survives.
int16_t edit_line(char* text, int length);
