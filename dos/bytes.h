// Little-endian 16- and 32-bit fields, the PC's byte order in memory and in its files (picture
// records and OV.DAT, archive headers, saved screen areas), read from a byte buffer.
#pragma once
#include <cstdint>

inline uint16_t read_u16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t read_u32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
