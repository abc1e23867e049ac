/*
 * Checks the keyboard hook, the critical-error hook and the millisecond delay against the emulated
 * platform. The keyboard tests feed host key events in and look at what comes out at the BIOS
 * queue or in the hook's own state. The error tests hand DOS results or device codes to the hook,
 * or make real failing disk calls, and then read dos_hooks.last_critical_error. That state
 * outlives a single test, so the fixture unhooks both before and after each of its tests.
 */
#include "dos/hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dos/dos.h"
#include "platform/dos_fat12.h"
#include "tests/support/temp_drive.h"

#include "platform/clock.h"
#include "platform/dos_host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

using pc::HostKey;
namespace fs = std::filesystem;

// Presses key with Ctrl held and tells what reached the BIOS queue.
bool ctrl_key_queues(HostKey key, pc::BiosKey& queued) {
    // An entry left in the queue would be taken for this key's result.
    pc::key_flush();
    pc::host_key_event(HostKey::LEFT_CTRL, true);
    pc::host_key_event(key, true);
    pc::host_key_event(key, false);
    // Ctrl has to go up again, or it would still be held for the next key a caller sends.
    pc::host_key_event(HostKey::LEFT_CTRL, false);
    return pc::key_take(queued);
}

class Hooks : public ::testing::Test {
  protected:
    void SetUp() override {
        unhook_keyboard();
        unhook_critical_errors();
        // This follows unhook_keyboard(), which puts back the state found at hooking time; that
        // state may be "installed", so it is cleared last.
        pc::keyboard_hook(false);
        pc::key_flush();
        clear_key_ctrl();
        // Unhooking leaves the last code in place, so it needs its own reset.
        dos_hooks.last_critical_error = 0;
    }
    void TearDown() override {
        unhook_keyboard();
        unhook_critical_errors();
        pc::keyboard_hook(false);
    }
};

struct CtrlCase {
    HostKey key;
    bool swallowed;
    // Ctrl with a letter gives the letter's place in the alphabet: M is 13, Q is 17, A is 1. The
    // swallowed cases hold a 0 that is not looked at.
    uint8_t ch;  // what arrives when it is not swallowed
};

TEST_F(Hooks, TheKeyboardHookSwallowsTheControlKeysOnly) {
    const CtrlCase cases[] = {
        {HostKey::C, true, 0},           {HostKey::S, true, 0},   {HostKey::P, true, 0},
        {HostKey::SCROLL_LOCK, true, 0}, {HostKey::M, false, 13}, {HostKey::Q, false, 17},
        {HostKey::A, false, 1},
    };
    hook_keyboard();
    for (const CtrlCase& c : cases) {
        pc::BiosKey key{};
        bool queued = ctrl_key_queues(c.key, key);
        EXPECT_EQ(queued, !c.swallowed) << "key " << int(c.key);
        if (queued) {
            EXPECT_EQ(key.ch, c.ch) << "key " << int(c.key);
        }
    }
    // SetUp cleared this value, so it comes from the loop above alone.
    EXPECT_EQ(key_ctrl(), 4);

    unhook_keyboard();
    pc::BiosKey key{};
    ASSERT_TRUE(ctrl_key_queues(HostKey::C, key));
    // C is the third letter. The same key press that was swallowed above arrives once the hook is
    // gone.
    EXPECT_EQ(key.ch, 3);
}

TEST_F(Hooks, TheLastScanCodeIsKeptWhileHooked) {
    hook_keyboard();
    pc::host_key_event(HostKey::F5, true);
    pc::host_key_event(HostKey::F5, false);
    // On a PC keyboard a release sends the press code with the top bit set, 0xBF for F5. The value
    // must still be the press code 0x3F although the release came last.
    EXPECT_EQ(last_scan_code(), 0x3F);
}

TEST_F(Hooks, HookingTwiceStillUnhooksWithOneCall) {
    hook_keyboard();
    // The second call must not save "installed" as the state to go back to, or the single unhook
    // would leave the hook in place.
    hook_keyboard();
    unhook_keyboard();
    EXPECT_FALSE(pc::keyboard().hook_installed);
}

TEST_F(Hooks, UnhookingPutsBackWhatWasThere) {
    pc::keyboard_hook(true);
    hook_keyboard();
    unhook_keyboard();
    EXPECT_TRUE(pc::keyboard().hook_installed);
}

TEST_F(Hooks, CriticalErrorsAreKeptOnlyWhileTheHandlerIsInPlace) {
    critical_error(DEVICE_NOT_READY);
    EXPECT_EQ(dos_hooks.last_critical_error, 0);

    hook_critical_errors();
    // The result comes back unchanged, so a caller can wrap a DOS call in note_dos_result() and
    // still return its code; the device code is a side effect.
    EXPECT_EQ(note_dos_result(pc::DOS_DRIVE_NOT_READY), pc::DOS_DRIVE_NOT_READY);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_NOT_READY);
    EXPECT_EQ(note_dos_result(pc::DOS_WRITE_PROTECTED), pc::DOS_WRITE_PROTECTED);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_WRITE_PROTECTED);
    // An ordinary failure is no device error.
    EXPECT_EQ(note_dos_result(pc::DOS_FILE_NOT_FOUND), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_WRITE_PROTECTED);
    // The high byte is dropped: 0x0100 combined with the code is kept as the code alone.
    critical_error(0x0100 | DEVICE_GENERAL_FAILURE);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_GENERAL_FAILURE);

    unhook_critical_errors();
    critical_error(DEVICE_NOT_READY);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_GENERAL_FAILURE);
}

// The shell's DOS calls meet a floppy without its disk, and one whose disk is damaged, as
// failing calls, and the handler keeps each device's code.
TEST_F(Hooks, EveryDiskCallReportsItsDeviceFailure) {
    test_support::TempDrive drive;
    ASSERT_TRUE(drive.map('C', "c"));
    const fs::path empty = drive.root() / "empty.img", damaged = drive.root() / "damaged.img";
    // Drives count from 0, so this is A:. The image file is not created, which makes it a drive
    // without a disk.
    ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, empty.string()));
    std::string disk;
    pc::write_system_area(*pc::floppy_layout_named("1.44"), 1, disk);
    // 12 KB is 24 sectors of 512 bytes. On a standard 1.44 MB disk the boot sector and two FATs
    // take 19, so 5 of the 14 root directory sectors remain.
    disk.resize(12 * 1024);  // shorter than its disk, the root directory cut
    std::ofstream(damaged, std::ios::binary) << disk;
    ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::IMAGE, damaged.string()));
    hook_critical_errors();
    struct Case {
        const char* title;
        // The calls capture handle, attributes and find by reference, so those must be declared
        // before the table and outlive it.
        std::function<int()> call;
        int result;
        uint16_t device;
    };
    int handle = -1;
    uint8_t attributes = 0;
    DosFind find{};
    const Case cases[] = {
        {"open", [&] { return dos_open("A:\\X.TXT", OPEN_READ, handle); }, DOS_DRIVE_NOT_READY,
         DEVICE_NOT_READY},
        {"create", [&] { return dos_create("A:\\X.TXT", 0, handle); }, DOS_DRIVE_NOT_READY,
         DEVICE_NOT_READY},
        {"search", [&] { return dos_find_first("A:\\*.*", 0, find); }, DOS_DRIVE_NOT_READY,
         DEVICE_NOT_READY},
        {"attributes", [&] { return dos_get_attributes("A:\\X.TXT", attributes); },
         DOS_DRIVE_NOT_READY, DEVICE_NOT_READY},
        {"make a directory", [&] { return dos_make_directory("A:\\NEW"); }, DOS_DRIVE_NOT_READY,
         DEVICE_NOT_READY},
        {"a damaged disk", [&] { return dos_open("B:\\X.TXT", OPEN_READ, handle); },
         DOS_GENERAL_FAILURE, DEVICE_GENERAL_FAILURE},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        // Neighbouring cases expect the same device code, so without this a call that reports
        // nothing would pass on the code of the case before it.
        dos_hooks.last_critical_error = 0xFF;
        EXPECT_EQ(t.call(), t.result);
        EXPECT_EQ(dos_hooks.last_critical_error, t.device);
    }
    // A: and B: point at images in this test's temporary directory and must not stay mapped for
    // later tests.
    pc::drive_map_default();
}

TEST(Delay, SleepsTheGivenMillisecondsOfTheClock) {
    // With virtual time the test need not really wait the 66 seconds it asks for.
    pc::set_front_end(nullptr);  // virtual time
    uint64_t start = pc::clock_ms();
    delay_ms(0);
    EXPECT_EQ(pc::clock_ms(), start);
    delay_ms(1000);
    EXPECT_EQ(pc::clock_ms(), start + 1000);
    // The largest 16-bit count must be slept in full: the clock ends 66535 ms after start.
    delay_ms(65535);
    EXPECT_EQ(pc::clock_ms(), start + 1000 + 65535);
}

}  // namespace
