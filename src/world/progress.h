// The player's lasting progress: MP, shots, coins, keys, abilities, and what each floor gave.
#pragma once

#include <cstdint>

#include "world/floor.h"

constexpr int kAbilityCount = 24;

// What a floor object or a box holds; also the item icon's cell.
enum ItemKind : int32_t {
    SwitchObject = 4, KeyObject = 5, Coin = 6, MagicUp = 7, BlazeShotItem = 8,
    GravityShotItem = 9, MagicalShotItem = 10, HoverDashItem = 11, JumpUpItem = 12,
    BreakPowerItem = 13, BlastPowerItem = 14, BlastGuardItem = 15, ImpactPowerItem = 16,
    ChainRingItem = 17, CreatePowerItem = 18, TrueEyeItem = 19, EternalCandleItem = 20,
    HourglassItem = 21, StabilityPendantItem = 22, FireRubyReplicaItem = 23,
    AquaSapphireReplicaItem = 24, WindEmeraldReplicaItem = 25, EarthDiamondReplicaItem = 26,
    AirDashItem = 27, EmptyItem = 28, CheckFlag = 29,
};

// Index into abilityFlags (the item code minus 11).
enum AbilityFlag : int32_t {
    HoverDash = 0, JumpUp = 1, BreakPower = 2, BlastPower = 3, BlastGuard = 4, ImpactPower = 5,
    ChainRing = 6, CreatePower = 7, TrueEye = 8, EternalCandle = 9, Hourglass = 10,
    StabilityPendant = 11, FireRubyReplica = 12, AquaSapphireReplica = 13,
    WindEmeraldReplica = 14, EarthDiamondReplica = 15, AirDash = 16,
};

// The three magic shots, in the order of selectedShot and shotLevel.
enum ShotType : int { BlazeShot = 0, GravityShot = 1, MagicalShot = 2, ShotTypeCount = 3 };

struct PlayerProgress {
    int32_t mp, maxMp;
    int32_t selectedShot;      // 0 blaze, 1 gravity, 2 magical
    int32_t shotLevel[3];      // 0 = not learned
    int32_t coinCount, keyCount;
    int32_t infiniteMp;
    int32_t abilityFlags[kAbilityCount];
};

extern PlayerProgress progress;
inline bool owns(AbilityFlag flag) { return progress.abilityFlags[flag] != 0; }
// Per floor: switch taken, key taken, box opened.
extern int32_t floorProgress[kFloorCount][FloorProgressSlots];
// Item found in each floor's box, -1 while unopened.
extern int32_t boxContent[kFloorCount];

// The run's statistics, saved with it: game overs and the play time.
extern int32_t deathCount;
extern uint32_t playTimeMs;
extern uint32_t playTimeMark;   // clock when playTimeMs was last brought up to date

// New-game progress: 16 MP, the blaze shot at level 1, nothing else.
void resetProgress();

// The most life, MP, shot levels, coins or keys a debug file or a save may give: the status
// bar and the menus can show it, and adding to it cannot overflow.
constexpr int32_t kMaxAmount = 9999;
// An amount read from a file, held to 0..kMaxAmount.
constexpr int32_t heldAmount(int32_t amount) { return amount < 0 ? 0 : amount > kMaxAmount ? kMaxAmount : amount; }
