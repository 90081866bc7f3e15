// Blocks made, moved and broken by shots (filled in with combat).
#include "player/blocks.h"

void createBlock(int, int, int, int, int) {}
void workMagicBlock(int, int, int, int, int) {}
void toggleChainBlocks(int) {}
void pushBlock(int, int, int, int) {}
void breakWall(int, int, int) {}
void blast(int, int) {}
