// Small files that tests write for themselves: temporary game folders and WAV sounds.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testfiles {

// A fresh, empty temporary folder for one test.
inline std::filesystem::path makeBase(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("milteq-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A mono 16-bit PCM WAV of the given length in milliseconds at 22050 Hz.
inline std::string wavBytes(int ms) {
    const uint32_t rate = 22050, samples = rate * static_cast<uint32_t>(ms) / 1000;
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
    return out;
}

}  // namespace testfiles
