// A small PNG writer for pictures bigger than the screen (floor renders).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 0x00RRGGBB pixels as an RGB PNG. False when the file cannot be written.
bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
