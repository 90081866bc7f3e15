// Floor state and its reset.
#include "world/floor.h"

#include <cstring>

int32_t tileGrid[kMapColumns * kMapRows];
int32_t codeGrid[kMapColumns * kMapRows];
DynString mapName;
int32_t floorIndex = 0;
int32_t startPoint = 0;
int32_t timeLeft = 0, timeTick = 0;
WarpTarget warpTargets[kDoorCount];
int32_t floorAttrs[8];
int32_t floorVisited[kFloorCount];
int32_t floorHasShop[kFloorCount];
int32_t doorLinks[kFloorCount][kDoorCount];

void resetFloorProgressTables() {
    for (int f = 0; f < kFloorCount; ++f) {
        floorVisited[f] = 0;
        floorHasShop[f] = 0;
        for (int d = 0; d < kDoorCount; ++d) doorLinks[f][d] = -1;
    }
}

void clearFloorState() {
    std::memset(tileGrid, 0, sizeof tileGrid);
    std::memset(codeGrid, 0, sizeof codeGrid);
    for (WarpTarget& w : warpTargets) w = {1, 0};
    std::memset(floorAttrs, 0, sizeof floorAttrs);
    timeLeft = timeTick = 0;
}
