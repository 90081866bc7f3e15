// Blocks that shots make, move and break, and the Blaze blast.
#pragma once

// (cx, cy) is the shot's centre in world pixels, (col, row) its cell.
void createBlock(int i, int cx, int cy, int col, int row);
void workMagicBlock(int code, int col, int row, int cx, int cy);
void toggleChainBlocks(int group);
void pushBlock(int code, int col, int row, int dir);
void breakWall(int code, int col, int row);
void blast(int cx, int cy);
