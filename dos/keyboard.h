// The keyboard as DOS gives it: a character read without echo (an extended key reads as 0 and
// then its scan code), the key check, the shift flags of the key read last, and the flush of
// the type-ahead buffer.
#pragma once
#include <cstdint>

// BIOS shift flag bits as dos_key_shift_flags reports them.
constexpr uint8_t DOS_SHIFT_RIGHT = 0x01;
constexpr uint8_t DOS_SHIFT_LEFT = 0x02;
constexpr uint8_t DOS_SHIFT_CTRL = 0x04;
constexpr uint8_t DOS_SHIFT_ALT = 0x08;
constexpr uint8_t DOS_SHIFT2_LEFT_CTRL = 0x01;
constexpr uint8_t DOS_SHIFT2_LEFT_ALT = 0x02;

// INT 21h function 07h. Waits for a key. When the machine is being closed, answers Esc so that
// every dialog waiting for input ends.
uint8_t dos_read_char();
// INT 21h function 0Bh: true when a key can be read without waiting (or the machine is closing).
bool dos_key_waiting();
// INT 16h function 01h: the character and scan code of the key the BIOS would give next, left
// queued for the next read; false when no key waits. When the machine is being closed and no
// key waits, Esc, so that a long piece of work that looks for one ends.
bool dos_peek_key(uint8_t& ch, uint8_t& scan);
// The shift flags (0040:0017h and 0040:0018h) of the moment the key read last was pressed.
void dos_key_shift_flags(uint8_t& shift, uint8_t& shift2);
// Empties the type-ahead buffer; a half-read extended key is dropped too.
void dos_flush_keyboard();
// True once the window is closed or the script has ended: waits must end.
bool dos_input_closed();
// Back to the start: no half-read key, no flags.
void dos_keyboard_reset();

// The character a code page 437 byte stands for on the screen (130 is U+00E9).
char32_t cp437_character(uint8_t c);
