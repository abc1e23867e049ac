/*
 * Keeps the shell's record of its keyboard and critical-error hooks and passes delays, clock and
 * key state on to the platform. DOS results go through note_dos_result, which reports device
 * failures to critical_error; that stores a code only while the critical-error hook is in.
 */
#include "dos/hooks.h"

#include "dos/bios.h"
#include "dos/drives.h"
#include "dos/keyboard.h"
#include "platform/clock.h"
#include "platform/dos_host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

DosHooks dos_hooks = {false, false, false, 0};

// Clears the flags without touching the platform's keyboard hook, so unhook_keyboard has to come
// first: afterwards it finds nothing to undo.
void reset_dos_state() {
    dos_hooks = DosHooks{};
    drive_space = DriveSpace{};
    speaker = Speaker{};
    dos_keyboard_reset();
}

void hook_keyboard() {
    if (dos_hooks.keyboard_hooked) return;  // a second hook would save the shell's own
    dos_hooks.saved_keyboard_vector = pc::keyboard().hook_installed;
    pc::keyboard_hook(true);
    dos_hooks.keyboard_hooked = true;
}

void unhook_keyboard() {
    if (!dos_hooks.keyboard_hooked) return;
    // Puts back the state found at hooking, which may have been on already, rather than simply
    // switching it off.
    pc::keyboard_hook(dos_hooks.saved_keyboard_vector);
    dos_hooks.keyboard_hooked = false;
}

void hook_critical_errors() {
    dos_hooks.critical_hooked = true;
}

void unhook_critical_errors() {
    dos_hooks.critical_hooked = false;
}

void critical_error(uint16_t device_code) {
    if (dos_hooks.critical_hooked) dos_hooks.last_critical_error = device_code & 0xFF;
}

// DOS error 21 is stored as device code 2, 19 as 0 and 31 as 12; other results pass through
// unreported.
int note_dos_result(int dos_error) {
    if (dos_error == pc::DOS_DRIVE_NOT_READY) critical_error(DEVICE_NOT_READY);
    if (dos_error == pc::DOS_WRITE_PROTECTED) critical_error(DEVICE_WRITE_PROTECTED);
    if (dos_error == pc::DOS_GENERAL_FAILURE) critical_error(DEVICE_GENERAL_FAILURE);
    return dos_error;
}

uint8_t last_scan_code() {
    return pc::keyboard().last_scan_code;
}

uint8_t key_ctrl() {
    return pc::keyboard().ctrl_latch;
}

void clear_key_ctrl() {
    pc::keyboard().ctrl_latch = 0;
}

void delay_ms(uint16_t n) {
    if (n > 0) pc::sleep_ms(n);
}

uint64_t clock_ms() {
    return pc::clock_ms();
}

void set_state_dumper(StateDumper dumper) {
    pc::set_state_dumper(dumper);
}
