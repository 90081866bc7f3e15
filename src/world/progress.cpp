// The player's lasting progress and what each floor gave, and their new-game values.
#include "world/progress.h"

PlayerProgress progress;
int32_t floorProgress[kFloorCount][3];
int32_t boxContent[kFloorCount];
int32_t deathCount = 0;
uint32_t playTimeMs = 0;
uint32_t playTimeMark = 0;

void resetProgress() {
    progress = PlayerProgress{};
    progress.mp = 16;
    progress.maxMp = 16;
    progress.shotLevel[0] = 1;
    for (int f = 0; f < kFloorCount; ++f) {
        floorProgress[f][0] = floorProgress[f][1] = floorProgress[f][2] = 0;
        boxContent[f] = -1;
    }
}
