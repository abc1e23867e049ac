// The four fixed memory blocks the shell takes from DOS at start-up and never gives back.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t PICTURE_INDEX_SIZE = 4104;
constexpr size_t PICTURE_STORE_SIZE = 64512;
constexpr size_t WORK_BUFFER_SIZE = 38416;  // save-under, drag image, tree, archive listings
constexpr size_t POPUP_SAVE_SIZE = 9216;    // screen area under pop-up menus

struct MemoryBlocks {
    uint8_t* picture_index;
    uint8_t* picture_store;
    uint8_t* work_buffer;
    uint8_t* popup_save;
};

extern MemoryBlocks memory_blocks;

// Takes the blocks that are not taken yet. Returns 0 when all are there, otherwise the number
// (1-4) of the first block that could not be had.
int allocate_memory_blocks();
