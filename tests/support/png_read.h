// Reads a PNG the program wrote (a screenshot, a contact sheet) back for the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The image as 0x00RRGGBB pixels, row by row; false when the file is not a readable PNG.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);
