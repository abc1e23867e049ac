#include "dos/text_file.h"

#include <cstring>

#include "dos/dos.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t LF = 10;
constexpr uint8_t CR = 13;

// Keeps the unread bytes and adds what the file gives after them, so that at least want bytes
// are buffered unless the file ends first.
void fill(TextFile& file, int want) {
    if (file.length - file.position >= want || file.ended) return;
    const int kept = file.length - file.position;
    std::memmove(file.buffer, file.buffer + file.position, static_cast<size_t>(kept));
    file.buffer_offset += file.position;
    file.position = 0;
    file.length = kept;
    while (file.length < want && !file.ended) {
        uint32_t done = 0;
        const uint32_t room = static_cast<uint32_t>(TEXT_FILE_BUFFER - file.length);
        if (dos_read(file.handle, file.buffer + file.length, room, done) != DOS_OK || done == 0) {
            file.ended = true;
            break;
        }
        file.length += static_cast<int>(done);
    }
}

// The byte ahead of the read position by ahead (0 or 1), or -1 past the end of the file.
int peek(TextFile& file, int ahead) {
    fill(file, ahead + 1);
    const int at = file.position + ahead;
    return at < file.length ? file.buffer[at] : -1;
}

// Bytes of the UTF-8 sequence that a lead byte starts.
int sequence_length(int lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

int text_file_open(const char* path, TextFile& file) {
    file.handle = -1;
    file.buffer_offset = 0;
    file.length = 0;
    file.position = 0;
    file.ended = false;
    file.keep_sequences = false;
    return dos_open(path, OPEN_READ, file.handle);
}

void text_file_close(TextFile& file) {
    if (file.handle >= 0) dos_close(file.handle);
    file.handle = -1;
}

int64_t text_file_tell(const TextFile& file) {
    return file.buffer_offset + file.position;
}

int text_file_seek(TextFile& file, int64_t offset) {
    int64_t position = 0;
    const int result = dos_seek(file.handle, offset, SEEK_FROM_START, position);
    file.buffer_offset = result == DOS_OK ? position : text_file_tell(file);
    file.length = 0;
    file.position = 0;
    file.ended = result != DOS_OK;
    return result;
}

int text_file_read_bytes(TextFile& file, uint8_t* out, int count) {
    int done = 0;
    while (done < count) {
        fill(file, 1);
        const int available = file.length - file.position;
        if (available <= 0) break;
        const int take = available < count - done ? available : count - done;
        std::memcpy(out + done, file.buffer + file.position, static_cast<size_t>(take));
        file.position += take;
        done += take;
    }
    return done;
}

int text_file_read_line(TextFile& file, char* out, int size) {
    if (size <= 0) return -1;
    const int max = size - 1;
    int length = 0;
    bool any = false;
    for (;;) {
        // The ordinary bytes in the buffer at once; the line end, a CR, a full line and a
        // sequence that may not fit are looked at one by one below.
        const uint8_t* p = file.buffer + file.position;
        const int available = file.length - file.position;
        int i = 0;
        while (i < available && length < max) {
            const uint8_t c = p[i];
            if (c == LF || c == CR || (file.keep_sequences && c >= 0xC0)) break;
            out[length++] = static_cast<char>(c);
            ++i;
        }
        file.position += i;
        any = any || i > 0;
        const int c = peek(file, 0);
        if (c < 0) break;
        any = true;
        if (c == LF) {
            ++file.position;
            break;
        }
        if (c == CR && peek(file, 1) == LF) {
            file.position += 2;
            break;
        }
        if (length == max) break;
        if (file.keep_sequences && length > 0 && sequence_length(c) > max - length) break;
        out[length++] = static_cast<char>(c);
        ++file.position;
    }
    out[length] = '\0';
    return any ? length : -1;
}

uint8_t dos_unicode_to_cp437(char32_t c) {
    return pc::unicode_to_cp437(c);
}
