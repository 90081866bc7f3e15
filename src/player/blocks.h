// Blocks that shots make, move and break, and the Blaze blast.
#pragma once

#include <cstdint>

// Cell codes of the blocks shots work on.
constexpr int32_t kFirstBreakableWall = 76, kLastBreakableWall = 89;
constexpr int32_t kFirstMagicBlock = 65, kLastMagicBlock = 72;
constexpr int kChainGroupCount = 3;
constexpr int kCreatedBlockFrames = 180;

// (cx, cy) is the shot's centre in world pixels, (col, row) its cell.
void createBlock(int i, int cx, int cy, int col, int row);
void workMagicBlock(int code, int col, int row, int cx, int cy);
void toggleChainBlocks(int group);
void pushBlock(int code, int col, int row, int dir);
void breakWall(int code, int col, int row);
void blast(int cx, int cy);
