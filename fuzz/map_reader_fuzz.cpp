// Fuzz target: the floor map reader. A file it accepts must write back byte for byte, load as
// the current floor from any entry point and play for a few frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/input.h"
#include "enemies/enemies.h"
#include "fuzz_world.h"
#include "game/floor_load.h"
#include "game/play.h"
#include "world/floor.h"
#include "world/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::start();
    static const bool templates = (loadFixedEnemyTemplates(), setBuiltInBindings(), true);
    (void)templates;
    MapData map;
    std::string error;
    if (!parseMap(data, size, map, error)) {
        if (error.empty()) std::abort();   // a refusal always says why
        return 0;
    }
    const std::vector<uint8_t> again = writeMap(map);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();

    fuzzworld::put("map/001.map", data, size);
    resetNewGame();
    mapName.assign("001");
    loadFloor(size % 5);
    if (floorIndex != 0 || floorVisited[0] != 1) std::abort();

    // A few frames of play, the buttons held taken from the file's last bytes.
    platform::headless::Options options = fuzzworld::quietOptions();
    size_t at = size, after = 0;
    options.inputSource = [&]() {
        platform::headless::InputSample sample;
        // Past the last byte Decide and Cancel blink, so every window closes again.
        sample.padBits = at > 0 ? data[--at] & 0xff : ++after % 2 ? 0x30 : 0;
        return sample;
    };
    platform::headless::configure(options);
    scene = Play;
    for (int frame = 0; frame < 12 && scene == Play && !quitRequested; ++frame) {
        readInput();
        playFrame();
    }
    platform::headless::configure(fuzzworld::quietOptions());
    return 0;
}
