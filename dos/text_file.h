// Text files read a line at a time, as DOS's text mode reads them: a line ends at LF, a CR
// right before an LF is dropped with it, and a line longer than the caller's buffer is cut and
// goes on as the next line. And the code page 437 code of a character, for text that comes in
// UTF-8.
#pragma once
#include <cstdint>

constexpr int TEXT_FILE_BUFFER = 4096;

struct TextFile {
    int handle;
    int64_t buffer_offset;  // file offset of buffer[0]
    int length;             // bytes in the buffer
    int position;           // the next byte to read
    bool ended;             // the file has no bytes beyond the buffer
    bool keep_sequences;    // a cut never splits a UTF-8 sequence
    uint8_t buffer[TEXT_FILE_BUFFER];
};

// Opens path for reading. A DOS error code, DOS_OK when open.
int text_file_open(const char* path, TextFile& file);
void text_file_close(TextFile& file);

// The file offset of the next byte a read takes, and a move there. A DOS error code.
int64_t text_file_tell(const TextFile& file);
int text_file_seek(TextFile& file, int64_t offset);

// Reads up to count raw bytes; how many were read (0 at the end of the file).
int text_file_read_bytes(TextFile& file, uint8_t* out, int count);

// The next line into out (size bytes, the NUL included), without its line end. The line ends
// at LF (with a CR before it), or once size - 1 bytes are held: then an LF or CR LF that comes
// next still belongs to it, and otherwise the line goes on as the next one (before a UTF-8
// sequence that would not fit whole when keep_sequences is set). The length, or -1 when the
// file had no more bytes.
int text_file_read_line(TextFile& file, char* out, int size);

// The code page 437 code of a character, 0 when it has none.
uint8_t dos_unicode_to_cp437(char32_t c);
