// The body of both fuzz targets: the input becomes a file on a temporary drive, the reader
// lists it, and any fault in the listing stops the run. The drive is not made current: that
// would move the working directory, where libFuzzer reads its corpus and writes its findings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/archive_message.h"
#include "dos/memory.h"
#include "tests/archive/archive_support.h"

inline int fuzz_one_listing(const uint8_t* data, size_t size, int (*list)(const char*),
                            std::string (*fault_of)(int)) {
    static archive_test::ArchiveDrive* drive = [] {
        if (allocate_memory_blocks() != 0) std::abort();
        static archive_test::ArchiveDrive made(false);
        return &made;
    }();
    drive->write("INPUT.BIN", std::string(reinterpret_cast<const char*>(data), size));
    archive_test::fill_entry_table_with_pattern();
    clear_last_archive_message();
    std::string fault = fault_of(list("D:\\INPUT.BIN"));
    if (!fault.empty()) {
        std::fprintf(stderr, "listing fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
