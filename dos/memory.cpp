/*
 * Takes the shell's fixed blocks in a set order, zeroed, and stops at the first that fails.
 */
#include "dos/memory.h"

#include <new>

MemoryBlocks memory_blocks;

namespace {

int take(uint8_t*& block, size_t size, int number) {
    // A block already held is kept with its content, so a call after a failure tries only the
    // blocks still null.
    if (block == nullptr) block = new (std::nothrow) uint8_t[size]();
    return block == nullptr ? number : 0;
}

}  // namespace

int allocate_memory_blocks() {
    if (int failed = take(memory_blocks.picture_index, PICTURE_INDEX_SIZE, 1)) return failed;
    if (int failed = take(memory_blocks.picture_store, PICTURE_STORE_SIZE, 2)) return failed;
    if (int failed = take(memory_blocks.work_buffer, WORK_BUFFER_SIZE, 3)) return failed;
    return take(memory_blocks.popup_save, POPUP_SAVE_SIZE, 4);
}
