// Fuzz target: the save slot reader. Every input is tried as it is and again with its checksum
// put right, so the checks behind the checksum are reached too. A save that loads must show
// on the title, on the status bar, in the pause menu and in the statistics, save again and
// load again the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "events/status_bar.h"
#include "fuzz_world.h"
#include "menus/menus.h"
#include "menus/statistics.h"
#include "world/floor.h"

namespace {

// The checksum of a save's bytes, summed like the game sums it; false when the file is too
// short to hold one.
bool checksumAt(const std::string& bytes, size_t& at, uint32_t& sum) {
    size_t p = 0;
    sum = 0;
    auto value = [&](int32_t& v) {
        if (p + 4 > bytes.size()) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(bytes[p + i])) << (8 * i);
        std::memcpy(&v, &u, 4);
        p += 4;
        return true;
    };
    auto counted = [&]() {
        int32_t v;
        if (!value(v)) return false;
        sum += static_cast<uint32_t>(v);
        return true;
    };
    auto flag = [&]() {
        int32_t v;
        if (!value(v)) return false;
        sum += v == 1;
        return true;
    };
    for (int f = 0; f < 100; ++f) {
        for (int k = 0; k < 3; ++k) if (!flag()) return false;
        for (int d = 0; d < 4; ++d) if (!counted()) return false;
        if (!flag() || !flag() || !counted()) return false;
    }
    for (int i = 0; i < 32 + 16; ++i) if (!flag()) return false;
    for (int i = 0; i < 6; ++i) if (!counted()) return false;   // MP, three shots, coins, keys
    for (int i = 0; i < 25; ++i) if (!flag()) return false;     // abilities and the spare flag
    int32_t length;
    if (!value(length) || length < 0 || length > 4096) return false;
    sum += static_cast<uint32_t>(length);
    p += static_cast<size_t>(length) + 1;
    if (!counted() || !counted()) return false;                 // start point, deaths
    p += 4;                                                      // play time
    at = p;
    return p + 4 <= bytes.size();
}

void tryLoading(const std::string& bytes) {
    fuzzworld::putPath(savePath(1).c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    resetNewGame();
    if (loadSlot(1) != 1) {
        slotLine(1);
        return;
    }
    // What the title does on "続きから始める", then everything that shows the progress.
    floorIndex = toInt(mapName) - 1;
    if (floorIndex < 0 || floorIndex >= kFloorCount || startPoint < 0 || startPoint > 4) std::abort();
    drawStatusBar();
    updatePlayTimeText();
    for (int line = 0; line < 6; ++line) statisticsLine(line);
    for (int cell = 100; cell < 120; ++cell) collectionText(cell);
    const std::string name = mapName.c_str();
    if (saveSlot(1) != 1) std::abort();
    resetNewGame();
    if (loadSlot(1) != 1 || name != mapName.c_str()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::start();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tryLoading(bytes);
    size_t at;
    uint32_t sum;
    if (checksumAt(bytes, at, sum)) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(sum >> (8 * i));
        tryLoading(bytes);
    }
    return 0;
}
