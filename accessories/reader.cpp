#include "accessories/reader.h"

ReaderSettings reader_settings = {15, 0};

void reset_reader_settings() {
    reader_settings = ReaderSettings{15, 0};
}
