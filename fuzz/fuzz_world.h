// A throwaway game folder for the fuzz targets: the headless platform over an empty folder
// with save/, map/ and text/, and a way to put one input in it as a file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/dynstring.h"
#include "core/scene.h"
#include "game/save.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace fuzzworld {

inline std::string& folder() {
    static std::string path;
    return path;
}

// No input, no drawing, no frame limit.
inline platform::headless::Options quietOptions() {
    platform::headless::Options options;
    options.frameLimit = 1L << 62;
    options.drawing = false;
    return options;
}

inline void removeFolder() {
    platform::shutdown();
    std::error_code ec;
    if (!folder().empty()) std::filesystem::remove_all(folder(), ec);
}

// Makes the folder and starts the headless platform on it, once per fuzzing process.
inline void start() {
    if (!folder().empty()) return;
    // In memory where there is room for it: the save reader flushes every save it writes.
    char name[] = "/dev/shm/milteq-fuzz-XXXXXX";
    char fallback[] = "/tmp/milteq-fuzz-XXXXXX";
    char* made = ::mkdtemp(name);
    if (!made) made = ::mkdtemp(fallback);
    if (!made) std::abort();
    folder() = made;
    for (const char* sub : {"save", "map", "text"}) std::filesystem::create_directories(folder() + "/" + sub);
    baseDir.assign(made);
    platform::setBaseFolder(made);
    platform::headless::configure(quietOptions());
    if (platform::initialise({}) != 0) std::abort();
    resetNewGame();
    std::atexit(removeFolder);
}

// Writes the input as the file at path.
inline void putPath(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Writes the input as a file of the game folder (relative path) and returns its full path.
inline std::string put(const std::string& relative, const uint8_t* data, size_t size) {
    const std::string path = folder() + "/" + relative;
    putPath(path, data, size);
    return path;
}

}  // namespace fuzzworld
