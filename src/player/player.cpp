// The player record (movement is filled in with floor play).
#include "player/player.h"

Player player;

void resetPlayer() {
    player = Player{};
    player.facing = 1;
    player.dropRow = 99;
    player.ridingLift = -1;
    player.animState = -1;
    player.life = player.maxLife = 1;
}
