// The player record and its new-game values.
#include "world/player.h"

Player player;

void resetPlayer() {
    player = Player{};
    player.facing = 1;
    player.dropRow = 99;
    player.ridingLift = -1;
    player.animState = -1;
    player.life = player.maxLife = 1;
}
