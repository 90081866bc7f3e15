// The player's lasting progress and what each floor gave, and their new-game values.
#include "world/progress.h"

PlayerProgress progress;
int32_t floorProgress[kFloorCount][FloorProgressSlots];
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
        for (int32_t& flag : floorProgress[f]) flag = 0;
        boxContent[f] = -1;
    }
}
