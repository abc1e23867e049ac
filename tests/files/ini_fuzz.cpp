// libFuzzer target of the configuration reader: any bytes are read without a fault, and once
// the shell has written what it read, its own file reads back to the same file. (The first
// write may differ from a second one where the input held numbers the file cannot give back,
// such as 44444, kept in 16 bits as -21092, six characters where a number has five.)
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "filemgr/directory_model.h"
#include "files/ini.h"
#include "files/settings.h"

namespace {

char first[8192];
char second[8192];
char third[8192];

size_t read_and_write(const char* text, size_t size, char* out) {
    set_default_settings();
    reset_directory_model();
    read_ini_text(text, size);
    size_t length = format_ini(out, 8192);
    if (length == 0) __builtin_trap();
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t n1 = read_and_write(reinterpret_cast<const char*>(data), size, first);
    size_t n2 = read_and_write(first, n1, second);
    size_t n3 = read_and_write(second, n2, third);
    if (n3 != n2 || std::memcmp(second, third, n2) != 0) __builtin_trap();
    return 0;
}
