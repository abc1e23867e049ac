// Builds OV.DAT files byte by byte for the loader tests, and a temporary drive D: to put them
// in.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_drive.h"

namespace test_library {

constexpr uint32_t DATA_OFFSET = 4120;

struct LibraryBytes {
    std::vector<uint8_t> bytes;

    LibraryBytes(uint16_t count, uint8_t frames_per_slot) : bytes(DATA_OFFSET, 0) {
        bytes[0] = static_cast<uint8_t>(count);
        bytes[1] = static_cast<uint8_t>(count >> 8);
        bytes[2] = frames_per_slot;
    }

    void set_entry(int n, uint32_t offset) {
        for (int i = 0; i < 4; ++i)
            bytes[4 * n + i] = static_cast<uint8_t>(offset >> (8 * i));
    }

    // Appends a record to the data area and returns its offset there.
    uint32_t add(const std::vector<uint8_t>& record) {
        uint32_t at = static_cast<uint32_t>(bytes.size() - DATA_OFFSET);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return at;
    }

    // Appends a record and points entry n at it.
    uint32_t add_frame(int n, const std::vector<uint8_t>& record) {
        uint32_t at = add(record);
        set_entry(n, at);
        return at;
    }
};

inline std::vector<uint8_t> record_header(uint16_t height, uint16_t width, uint8_t encoding) {
    return {static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8),
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8),
            encoding,
            0};
}

// A plain (encoding 5) record of one colour.
inline std::vector<uint8_t> plain_record(uint16_t width, uint16_t height, uint8_t colour) {
    std::vector<uint8_t> r = record_header(height, width, 5);
    r.insert(r.end(), static_cast<size_t>(height) * ((width + 1) / 2),
             static_cast<uint8_t>(colour << 4 | colour));
    return r;
}

// A masked (encoding 16) record: pixels[row][col] top row first, mask bit set = transparent.
inline std::vector<uint8_t> masked_record(const uint8_t (&pixels)[32][32],
                                          const bool (&transparent)[32][32]) {
    std::vector<uint8_t> r = record_header(32, 32, 16);
    for (int row = 31; row >= 0; --row) {
        for (int col = 0; col < 32; col += 2) {
            r.push_back(static_cast<uint8_t>(pixels[row][col] << 4 | pixels[row][col + 1]));
        }
    }
    for (int row = 31; row >= 0; --row) {
        for (int byte = 0; byte < 4; ++byte) {
            uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (transparent[row][byte * 8 + bit]) bits |= static_cast<uint8_t>(0x80 >> bit);
            }
            r.push_back(bits);
        }
    }
    return r;
}

// A run-length (encoding 4) record around the given run bytes.
inline std::vector<uint8_t> rle_record(const std::vector<uint8_t>& runs) {
    std::vector<uint8_t> r = record_header(0, 0, 4);
    r.insert(r.end(), runs.begin(), runs.end());
    return r;
}

// A temporary drive D:.
struct ScratchDrive {
    test_support::TempDrive drive;

    explicit ScratchDrive(
        test_support::TempDrive::StartMap start = test_support::TempDrive::EMPTY_MAP)
        : drive(start) {
        if (!drive.map('D')) std::abort();
    }

    // Writes the bytes as a host file and returns its DOS path on D:.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        drive.write(name, std::string(bytes.begin(), bytes.end()));
        return "D:\\" + name;
    }
};

}  // namespace test_library
