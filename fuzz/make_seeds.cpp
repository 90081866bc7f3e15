// Writes seed files for the fuzz targets as the game itself writes them: save slots from a
// new game, a game well under way and a finished game, and a settings file.
// Usage: milteq-fuzz-seeds OUTDIR   (makes OUTDIR/save and OUTDIR/ini)
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/assets.h"
#include "core/config.h"
#include "core/input.h"
#include "enemies/enemies.h"
#include "fuzz_world.h"
#include "game/save.h"
#include "menus/menus.h"
#include "world/floor.h"
#include "world/progress.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: milteq-fuzz-seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out / "save");
    fs::create_directories(out / "ini");
    fuzzworld::start();

    // A new game that went through floor 1's first door.
    resetNewGame();
    mapName.assign("002");
    floorVisited[0] = floorVisited[1] = 1;
    doorLinks[0][0] = 2;
    doorLinks[1][0] = 1;
    saveSlot(1);
    // Half way: switches, keys and boxes, a shop visited, shots learned, a boss beaten.
    for (int f = 0; f < 40; ++f) {
        floorVisited[f] = 1;
        floorProgress[f][0] = f % 3 == 0;
        floorProgress[f][1] = floorProgress[f][2] = f % 2;
        boxContent[f] = f % 2 ? 7 + f % 20 : -1;
        for (int d = 0; d < 4; ++d) doorLinks[f][d] = (f + d) % 5 == 0 ? f + 2 : (d == 3 ? -1 : 0);
    }
    floorHasShop[12] = 1;
    shopSoldOut[3] = 1;
    bossDefeated[0] = bossDefeated[1] = 1;
    progress.maxMp = 26;
    progress.shotLevel[1] = 2;
    progress.shotLevel[2] = 1;
    progress.coinCount = 13;
    progress.keyCount = 2;
    for (int a : {HoverDash, JumpUp, BreakPower, TrueEye}) progress.abilityFlags[a] = 1;
    mapName.assign("035");
    startPoint = 4;
    deathCount = 57;
    saveSlot(2);
    // The end: every floor seen and the last door leading out.
    for (int f = 0; f < kFloorCount; ++f) floorVisited[f] = 1;
    doorLinks[99][1] = 101;
    mapName.assign("100");
    startPoint = 1;
    saveSlot(3);

    setBuiltInBindings();
    bindings.button[Jump] = 5;
    volumePercent = 70;
    windowMode = 0;
    writeConfigFile();

    for (int slot = 1; slot <= 3; ++slot)
        fs::copy_file(savePath(slot).c_str(), out / "save" / fs::path(savePath(slot).c_str()).filename(),
                      fs::copy_options::overwrite_existing);
    fs::copy_file(dataPath("/save/config.ini").c_str(), out / "ini" / "config.ini",
                  fs::copy_options::overwrite_existing);
    return 0;
}
