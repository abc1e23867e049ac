// libFuzzer target of the FAT12 driver: any input becomes the image of drive A:, and every
// call is made on it. A crash, a hang, a code DOS does not give, or a failed change that still
// changed the image stops the run. C: stays the host's root, so that DOS keeps the working
// directory where libFuzzer keeps its corpus.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/platform/fat12_exercise.h"
#include "tests/support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test_support::TempDrive* drive =
        new test_support::TempDrive(test_support::TempDrive::DEFAULT_MAP);
    std::string image = drive->host("fuzz.img").string();
    {
        std::ofstream out(image, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image)) std::abort();
    fat12_test::DiskExercise exercise(image);
    exercise.run();
    if (!exercise.fault().empty()) {
        std::fprintf(stderr, "driver fault: %s\n", exercise.fault().c_str());
        std::abort();
    }
    return 0;
}
