// The check behind the mutation test and the fuzz target: a library just loaded from `bytes`
// must agree, frame by frame, with the host tool's own reading of the same bytes, and every
// frame it offers must draw inside its record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dos/memory.h"
#include "files/picture_library.h"
#include "gfx/image.h"
#include "tools/build/ovdat_format.h"

namespace test_library {

// An empty text when all is well, else what is wrong.
inline std::string library_fault(const std::vector<uint8_t>& bytes) {
    ovdat::StoredLibrary stored = ovdat::read_library(bytes);
    if (picture_library.data_size != stored.data_size) return "data size differs";
    const uint8_t* store = memory_blocks.picture_store;
    for (int n = 1; n <= ovdat::FRAMES; ++n) {
        const uint8_t* record = picture_record(n);
        bool offered = record != nullptr;
        if (offered != !stored.frames[n].record.empty()) {
            return "frame " + std::to_string(n) + (offered ? " offered but broken" : " lost");
        }
        if (!offered) continue;
        size_t offset = static_cast<size_t>(record - store);
        if (offset != stored.frames[n].offset) return "frame " + std::to_string(n) + " moved";
        size_t size = picture_record_size(n);
        if (offset + size != picture_library.data_size) return "record size is not its bound";
        draw_image_by_format(record[4] == 7 ? 5 : record[4], 100, 300, record, size);
    }
    for (int slot = 0; slot < 1100; ++slot) {
        int frames = frames_in_slot(slot);
        if (frames < 0 || frames > picture_library.frames_per_slot) return "slot frame count";
        if (frames > 0 && first_frame(slot) + frames - 1 > ovdat::FRAMES) return "slot past 1024";
    }
    if (picture_library.picture_count > 0 &&
        (last_frame() < 1 || last_frame() > ovdat::FRAMES ||
         max_first_frame() != last_frame() + picture_library.frames_per_slot)) {
        return "last frame out of range";
    }
    return "";
}

}  // namespace test_library
