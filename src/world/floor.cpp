// Floor state, and loading a floor from its map file.
#include "world/floor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/assets.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/floor_changes.h"
#include "world/map_file.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

// The current floor's two layers, column-major like the map data: tileGrid holds tile numbers and
// codeGrid the cell codes.
int32_t tileGrid[kMapColumns * kMapRows];
int32_t codeGrid[kMapColumns * kMapRows];
int32_t tileAttr[256];
DynString chipSetName, backgroundName;
// Handles for the cells of the current tile sheet; all 0 when the floor names no sheet.
int32_t tileImages[kTileImageCount];
// -1 when the floor names no background.
int32_t backgroundImage = -1;
DynString mapName;
int32_t floorIndex = 0;
int32_t startPoint = 0;
int32_t timeLeft = 0, timeTick = 0;
FloorPickup floorPickups[kPickupCapacity];
int32_t floorPickupCount = 0;
FloorObject floorObjects[kFloorObjectCount];
Lift lifts[kLiftCapacity];
int32_t liftCount = 0, liftCycle = 0;
Cube cubes[kCubeCapacity];
WarpTarget warpTargets[kDoorCount];
int32_t floorAttrs[8];
int32_t floorVisited[kFloorCount];
int32_t floorHasShop[kFloorCount];
int32_t doorLinks[kFloorCount][kDoorCount];

void resetFloorProgressTables() {
    for (int f = 0; f < kFloorCount; ++f) {
        floorVisited[f] = 0;
        floorHasShop[f] = 0;
        // -1 marks a door not yet seen. markFloorEntered and floorSwitchChange turn it to 0 once
        // the door is present on an entered floor.
        for (int d = 0; d < kDoorCount; ++d) doorLinks[f][d] = -1;
    }
}

namespace {

// The floor state a load starts from.
void resetFloorLayers() {
    std::memset(tileGrid, 0, sizeof tileGrid);
    std::memset(codeGrid, 0, sizeof codeGrid);
    resetFieldAnimations();
    timeLeft = timeTick = 0;
    progress.infiniteMp = 0;
    for (FloorPickup& p : floorPickups) p.cellX = p.cellY = p.present = 0;
    floorPickupCount = 0;
    for (FloorObject& o : floorObjects) o.present = 0;
    // Each door's target stays at floor 1, entry 0 until beginFloorMap copies the map's values.
    for (WarpTarget& w : warpTargets) w = {1, 0};
    for (Cube& c : cubes) c.present = 0;
    for (Lift& l : lifts) l.x = l.y = l.visible = 0;
    liftCount = liftCycle = 0;
    clearTimedBlocks();
}

// Switches the tile sheet, background and music when the floor names other files.
void switchResources(const std::string& sheet, const std::string& background,
                     const std::string& music) {
    // The sheet and background are reloaded only when their name differs from the one loaded.
    // Consecutive floors that share files keep their images.
    if (std::strcmp(chipSetName.c_str(), sheet.c_str()) != 0) {
        chipSetName.assign(sheet.c_str());
        // The old cells are freed before the new sheet is loaded or the handles are zeroed.
        for (int32_t& t : tileImages) platform::freeImage(t);
        if (sheet.empty()) {
            for (int32_t& t : tileImages) t = 0;   // nothing is drawn
        } else {
            platform::loadImageCells(dataPath("/data/", chipSetName).c_str(), kTileImageCount, 8,
                                     28, 32, 32, tileImages);
        }
    }
    if (std::strcmp(backgroundName.c_str(), background.c_str()) != 0) {
        backgroundName.assign(background.c_str());
        platform::freeImage(backgroundImage);
        backgroundImage = background.empty()
                              ? -1
                              : platform::loadImage(dataPath("/data/", backgroundName).c_str());
    }
    if (music.empty()) {
        stopMusic();
        floorBgmName.assign("");
        return;
    }
    DynString name(music.c_str());
    // If the named music file is missing, BGM_F001.mp3 is used instead. If the chosen track is
    // already playing, it is not restarted.
    if (!fileExists(dataPath("/sound/", name))) name.assign("BGM_F001.mp3");
    if (floorBgmName == name) return;   // the floor's music is already playing
    floorBgmName.assign(name.c_str());
    startMusic(dataPath("/sound/", name));
}

// The whole map file, or false when it cannot be read.
bool readMapBytes(const DynString& path, std::vector<uint8_t>& bytes) {
    int file = platform::openDataFile(path.c_str());
    if (!file) return false;
    uint8_t buffer[8192];
    int n;
    // Reads 8 KB at a time until readDataBytes returns 0 or less, and stops once more than 16 MiB
    // have gathered. False comes only from a failed open.
    while ((n = platform::readDataBytes(buffer, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > (16u << 20)) break;   // no floor is this big
    }
    platform::closeDataFile(file);
    return true;
}

}  // namespace

void beginFloorMap(const MapData& map, int entry) {
    resetFloorLayers();
    // With no start marker for the entry, the player keeps the position it had.
    int startX = static_cast<int>(player.x), startY = static_cast<int>(player.y);
    bool started = false;
    int cube = 0;
    for (int row = 0; row < kMapRows; ++row)
        for (int col = 0; col < kMapColumns; ++col) {
            // The map arrays use the same column-major index as the grids: cell (col, row) is
            // element 48 * col + row in both.
            int32_t code = map.codes[kMapRows * col + row];
            tileAt(col, row) = map.tiles[kMapRows * col + row];
            codeAt(col, row) = code;
            // Entry n looks for code 27 + n, so entry 4 looks for 31, the check cube cell itself.
            // A marker at column 10, row 5 gives start (304, 160). When several cells match, the
            // last one in row-by-row order wins.
            if (code == StartMarker0 + entry) {
                startX = 32 * col - 16;
                startY = 32 * row;
                started = true;
            }
            if (code == RecoveryCell || code == CheckCubeCell) {
                cubes[cube] = {32 * col, 32 * row, code == RecoveryCell ? 0 : 6, 1};
                // The cube index stops at 3, so a fifth or later cube overwrites slot 3.
                if (cube < kCubeCapacity - 1) ++cube;
            }
        }
    std::memcpy(tileAttr, map.tileAttr, sizeof tileAttr);
    floorPickupCount = static_cast<int32_t>(map.pickups.size());
    for (int i = 0; i < floorPickupCount; ++i)
        floorPickups[i] = {map.pickups[i].column, map.pickups[i].row, map.pickups[i].value, 1};
    for (int i = 0; i < kFloorObjectCount; ++i) {
        const MapObject& o = map.objects[i];
        floorObjects[i] = {o.column, o.row, o.kind, o.present == 1 ? 1 : 0};
    }
    // Lifts are stored in cell units here. settleFloorObjects turns them into pixels, so it must
    // run exactly once after this.
    liftCount = static_cast<int32_t>(map.lifts.size());
    for (int i = 0; i < liftCount; ++i)
        lifts[i] = {map.lifts[i].column, map.lifts[i].row, map.lifts[i].value, 0};
    for (int i = 0; i < 8; ++i) floorAttrs[i] = map.attributes[i] == 1 ? 1 : 0;
    for (int d = 0; d < kDoorCount; ++d) warpTargets[d] = {map.doorFloor[d], map.doorEntry[d]};
    timeLeft = map.timeLimit;
    // Entering at a check cube costs 30 seconds.
    if (entry == kCheckCubeEntry) timeLeft -= 30;

    if (started) {
        player.x = startX;
        player.px = startX;
        player.y = startY;
        player.py = startY;
    }
    startPoint = entry;

    switchResources(storedName(map.tileSheet), storedName(map.background), storedName(map.music));
}

void markFloorEntered() {
    revealHiddenBlocks();
    if (owns(Hourglass)) timeLeft += 10;

    // mapName "001" gives index 0 and "100" gives index 99.
    floorIndex = toInt(mapName) - 1;
    floorVisited[floorIndex] = 1;
    for (int i = 0; i < kMapColumns * kMapRows; ++i) {
        int32_t code = codeGrid[i];
        if (code == ShopCell) floorHasShop[floorIndex] = 1;
        // Door codes 4..7 use slots 0..3. A door already linked to a floor keeps its link.
        if (code >= 4 && code <= 7 && doorLinks[floorIndex][code - 4] == -1)
            doorLinks[floorIndex][code - 4] = 0;
    }
}

void settleFloorObjects() {
    for (int i = 0; i < liftCount; ++i) {
        // A second call on the same load would multiply the positions by 32 again.
        lifts[i].x *= 32;
        lifts[i].y *= 32;
        lifts[i].visible = 1;
    }
    // A switch this floor already gave is replayed without bursts, so the layers match the pressed
    // state.
    if (floorProgress[floorIndex][SwitchSlot]) {
        floorObjects[SwitchSlot].present = 0;
        floorSwitchChange(0);
    }
    if (floorProgress[floorIndex][KeySlot]) floorObjects[KeySlot].present = 0;
    if (floorProgress[floorIndex][BoxSlot]) floorObjects[BoxSlot].present = 0;
}

void emptyFloor() {
    resetFloorLayers();
    std::memset(floorAttrs, 0, sizeof floorAttrs);
    std::memset(tileAttr, 0, sizeof tileAttr);
    // Empty names make the next switchResources see a change and load that floor's sheet and
    // background.
    chipSetName.assign("");
    backgroundName.assign("");
}

bool readFloorFile(int entryPoint, MapData& map) {
    // The path is built before the name check so that the message can show it.
    DynString path = concat(concat(dataPath("/map/"), mapName), ".map");
    if (!isSafeDataName(mapName.c_str())) {   // a name from a debug file or a save
        std::fprintf(stderr, "milteq: floor %s not loaded: the name leaves the map folder\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    // A file that cannot be opened fails without a message; only the checks below report a reason.
    if (!readMapBytes(path, bytes)) return false;
    std::string error;
    int number = toInt(mapName);
    // The number must fit 1..100 because floorIndex, one less, indexes the 100-entry progress
    // tables.
    if (number < 1 || number > kFloorCount) {
        error = "the floor number is outside 1..100";
    } else if (entryPoint < 0 || entryPoint > kCheckCubeEntry) {
        error = "entry point " + std::to_string(entryPoint) + " is outside 0..4";
    } else if (parseMap(bytes.data(), bytes.size(), map, error)) {
        return true;
    }
    std::fprintf(stderr, "milteq: floor %s not loaded: %s\n", path.c_str(), error.c_str());
    return false;
}
