// The keyboard hook, which keeps Ctrl-C, Ctrl-Break, Ctrl-S and Ctrl-P from the shell, and the
// critical-error handler, which turns a device failure into an ordinary failing call. Both
// stay in place from start-up to exit, except while an outside program runs. The millisecond
// delay, and the hook through which the headless runner reads the shell's state.
#pragma once
#include <cstdint>
#include <string>

// Device error codes as a critical error reports them.
constexpr uint16_t DEVICE_WRITE_PROTECTED = 0;
constexpr uint16_t DEVICE_UNKNOWN_UNIT = 1;
constexpr uint16_t DEVICE_NOT_READY = 2;
constexpr uint16_t DEVICE_GENERAL_FAILURE = 12;

struct DosHooks {
    // Whether the emulated keyboard already swallowed the control keys before the hook.
    bool saved_keyboard_vector;
    bool keyboard_hooked;
    bool critical_hooked;
    uint16_t last_critical_error;  // device code of the most recent critical error
    bool operator==(const DosHooks&) const = default;
};

extern DosHooks dos_hooks;

// The layer's state at each start of the shell: hooks out, no critical error, no drive
// measured, no beep counted, no half-read key.
void reset_dos_state();

void hook_keyboard();
void unhook_keyboard();
void hook_critical_errors();
void unhook_critical_errors();

// The critical-error handler proper: keeps the device code (its low byte, 0-12) while the
// shell's handler is in place. The failing call itself returns its DOS error; no question is
// ever asked, also with the system's handling (there is no text-mode question to show).
void critical_error(uint16_t device_code);

// Passes a DOS call's result through, reporting a device failure (drive not ready, write
// protected, general failure) to the critical-error handler on the way. Every call of dos.h
// that reaches a disk passes its result through here.
int note_dos_result(int dos_error);

// Shared with the keyboard input: the last scan code pressed while the hook is in place, and
// the Ctrl latch (4 when a key went down with Ctrl held).
uint8_t last_scan_code();
uint8_t key_ctrl();
void clear_key_ctrl();

// Waits n milliseconds, sleeping while the window keeps handling its events. The emulated PC's
// clock counts milliseconds itself, so the delay needs no calibrating to the timer's rate.
void delay_ms(uint16_t n);

// The machine's clock: milliseconds since it started (virtual time when headless).
uint64_t clock_ms();

// What the headless runner's "state" command writes: one JSON object, filled by the function the
// shell registers while it runs (nullptr: none).
using StateDumper = void (*)(std::string& json);
void set_state_dumper(StateDumper dumper);
