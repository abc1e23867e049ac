/*
 * Lists fuzzer input as a ZIP archive and aborts on an unsound listing.
 */
#include "archive/zip_reader.h"
#include "tests/archive/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_one_listing(data, size, list_zip_directory, archive_test::zip_listing_fault);
}
