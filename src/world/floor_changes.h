// Floor-wide cell changes: the floor switch, hidden blocks made visible, beaten bosses and
// the replica barriers, applied when they happen and again on every floor load.
#pragma once

// Rewrites every switch cell of the floor; withEffects 1 also bursts each changed cell.
void floorSwitchChange(int withEffects);
// With the True Eye owned, hidden blocks become visible solid blocks.
void revealHiddenBlocks();
// On the last floor, opens the barrier row of every replica owned.
void replicaBarrierClear();
