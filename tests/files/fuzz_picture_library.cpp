// libFuzzer target of the picture library loader: any input becomes OV.DAT on a temporary
// drive, is loaded, and must agree with the host reading and draw inside its records. C: stays
// the host's root, so that DOS keeps the working directory where libFuzzer keeps its corpus.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/palette.h"
#include "tests/files/library_bytes.h"
#include "tests/files/library_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test_library::ScratchDrive* drive = [] {
        set_default_colour_scheme();
        enter_graphics();
        return new test_library::ScratchDrive(test_support::TempDrive::DEFAULT_MAP);
    }();
    std::vector<uint8_t> bytes(data, data + size);
    if (load_picture_library(drive->write("OV.DAT", bytes).c_str()) < 0) std::abort();
    std::string fault = test_library::library_fault(bytes);
    if (!fault.empty()) {
        std::fprintf(stderr, "picture library fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
