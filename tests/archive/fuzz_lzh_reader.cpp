/*
 * Lists fuzzer input as an LZH archive and aborts on an unsound listing.
 */
#include "archive/lzh_reader.h"
#include "tests/archive/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_one_listing(data, size, list_lzh_archive, archive_test::lzh_listing_fault);
}
