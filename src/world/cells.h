// Cell codes, position queries, the player's collision probes and timed blocks.
#pragma once

#include <cstdint>

constexpr int kWorldWidth = 2432;    // columns 0..75
constexpr int kWorldHeight = 1504;   // rows 0..46
constexpr int kTimedBlockCapacity = 32;

// Cell codes with a meaning of their own.
enum CellCode : int32_t {
    EmptyCell = 0, MessageCell = 1, RecoveryCell = 2, ShopCell = 3, DoorCell0 = 4,
    PlainBackground = 8, StartMarker0 = 27, CheckCubeCell = 31, HiddenBlockCell = 44,
    TouchBlockCell = 45, LandingBlockCell = 46, HeadBlockCell = 47, LiftStopper = 49,
    OneWayFloor = 50, WallCell = 51, FloorSpikes = 52, CeilingSpikes = 53,
    SpikesFacingLeft = 54, SpikesFacingRight = 55, CrumblingFloor = 56, SpringCell = 63,
    IceCell = 64, WarpBlockCell = 65, FirstHiddenCell = 105, LastHiddenCell = 119, BlockCell = 120,
};

// Cell classes. Every code above the one-way floor is solid: it stops the player, enemies,
// shots and bullets from every side. The codes up to it are passable (the one-way floor and
// the lift stopper hold only what lands on them).
constexpr int32_t kLastPassableCode = OneWayFloor;
constexpr bool isSolidCode(int32_t code) { return code > kLastPassableCode; }

struct TimedBlock {
    int32_t cellX, cellY, timer, active;
};
extern TimedBlock timedBlocks[kTimedBlockCapacity];
extern int32_t timedBlockCount;

enum ProbeSide : int32_t { ProbeLeft = 0, ProbeRight = 1, ProbeHead = 2, ProbeFeet = 3,
                           ProbeMayDrop = 4, ProbeEvent = 5 };

// The code of the cell at a world point; 0 outside the world (2432 x 1504).
int32_t cellCodeAt(int x, int y);
// Like cellCodeAt, but a hidden cell (105..119) is revealed first and its new code returned.
int32_t touchCellAt(int x, int y);
// 1 when left <= x <= right and top <= y <= bottom.
int pointInBox(int x, int y, int left, int right, int top, int bottom);
// The player's six probes: 1 when blocked (or, for the event side, on an event cell).
int probePlayer(int side);
// Counts down the timed blocks and removes the expired ones.
void updateTimedBlocks();
// The first free timed-block slot, -1 when all are taken.
int findFreeTimedBlock();
// Makes a cell the conjured block: tile 1, code 120, a burst and its sound.
void turnCellIntoBlock(int col, int row);
// Clears every timed block.
void clearTimedBlocks();
