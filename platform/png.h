// Writing a true-colour frame (0x00RRGGBB per pixel, row by row) as an 8-bit RGB PNG file.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

bool write_png(const std::string& path, const uint32_t* rgb, int width, int height);

}  // namespace pc
