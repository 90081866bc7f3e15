// Effects and pools: the allocation rule, bursts, ageing and the full pool.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "world/cells.h"
#include "world/effects.h"

namespace {

// Each test starts on a headless platform with the effect pool and the timed-block pool emptied.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        clearPools();
        clearTimedBlocks();
    }
    void TearDown() override { platform::shutdown(); }
};

// findFreeSlot returns the lowest inactive index in the named pool; with slot 0 taken that is 1,
// even when a later slot is also busy.
TEST_F(Effects, FreeSlotsAreTakenFromTheFirst) {
    EXPECT_EQ(findFreeSlot(EffectPool), 0);
    effects[0].active = 1;
    effects[2].active = 1;
    EXPECT_EQ(findFreeSlot(EffectPool), 1);
    timedBlocks[0].active = 1;
    EXPECT_EQ(findFreeSlot(TimedBlockPool), 1);
    // The pool ids 4, 6 and -1 give -1, the same value a full pool gives.
    for (int pool : {4, 6, -1}) EXPECT_EQ(findFreeSlot(pool), -1) << pool;
}

// An effect with duration 8 shows frames 0 to 7. The eighth update deactivates it and lowers
// effectCount back to 0.
TEST_F(Effects, AnEffectLivesItsDurationInFrames) {
    int slot = spawnEffect(SpringPuff, 8, 10, 10, 1.0, 0.0);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(effectCount, 1);
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(effects[slot].active, 1) << frame;
        EXPECT_EQ(effects[slot].frame, frame);
        updateEffects();
    }
    EXPECT_EQ(effects[slot].active, 0);
    EXPECT_EQ(effectCount, 0);
}

// spawnBurst takes its kind, duration, scale and angle from a table by index: 1 is PlayerHurt and
// 5 is BigBurst with scale 5. Once the pool is full, further bursts and spawnEffect calls are
// dropped, and spawnEffect returns -1. clearFloorPools empties the pool again.
TEST_F(Effects, BurstsUseTheirTableAndAFullPoolDropsThem) {
    spawnBurst(1, 100, 200);   // the player hurt: 16 frames, scale 1, no rotation
    EXPECT_EQ(effects[0].kind, PlayerHurt);
    EXPECT_EQ(effects[0].duration, 16);
    EXPECT_EQ(effects[0].angle, 0.0);
    spawnBurst(5, 0, 0);
    EXPECT_EQ(effects[1].kind, BigBurst);
    EXPECT_EQ(effects[1].scale, 5.0);
    for (int i = 2; i < kEffectCapacity; ++i) spawnBurst(0, 0, 0);
    EXPECT_EQ(effectCount, kEffectCapacity);
    spawnBurst(0, 0, 0);
    EXPECT_EQ(effectCount, kEffectCapacity);
    EXPECT_EQ(spawnEffect(BlockMade, 16, 0, 0, 1.0, 0.0), -1);
    clearFloorPools();
    EXPECT_EQ(effectCount, 0);
    EXPECT_EQ(findFreeSlot(EffectPool), 0);
}

}  // namespace
