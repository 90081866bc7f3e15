// The item table's texts and effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "events/item_table.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/progress.h"

namespace {

// Each test starts on a fresh headless platform with progress reset, so shot levels and ability
// flags begin at their new-game values and earlier tests leave nothing behind.
class Items : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        resetProgress();
    }
    void TearDown() override { platform::shutdown(); }
};

// itemText follows the current progress: before applyItem the gravity shot text says it is learnt,
// and after one apply (shotLevel[1] now 1) the same item says it will be strengthened; the blaze
// shot already gets the strengthened text with no apply.
TEST_F(Items, ShotsAreLearntThenStrengthened) {
    EXPECT_STREQ(itemText(GravityShotItem).line1, "グラヴィティショットを覚えました！");
    applyItem(GravityShotItem);
    EXPECT_EQ(progress.shotLevel[1], 1);
    EXPECT_STREQ(itemText(GravityShotItem).line1, "グラヴィティショットが強化されます！");
    EXPECT_STREQ(itemText(MagicalShotItem).line2, "敵をブロックに変化させるショットです。");
    EXPECT_STREQ(itemText(BlazeShotItem).line1, "ブレイズショットが強化されます！");   // level 1 from the start
}

TEST_F(Items, CountsAndFlags) {
    // The coin count is capped at 99: a coin applied at 99 leaves it at 99.
    progress.coinCount = 99;
    applyItem(Coin);
    EXPECT_EQ(progress.coinCount, 99);
    applyItem(MagicUp);
    EXPECT_EQ(progress.maxMp, 17);
    // Each case names an item, the ability flag applyItem must set, and the value applyItem
    // returns; of these five, only the two replicas return true.
    struct Case {
        int kind;
        AbilityFlag flag;
        bool jingle;
    } cases[] = {{HoverDashItem, HoverDash, false},        {AirDashItem, AirDash, false},
                 {FireRubyReplicaItem, FireRubyReplica, true}, {EarthDiamondReplicaItem, EarthDiamondReplica, true},
                 {StabilityPendantItem, StabilityPendant, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(applyItem(c.kind), c.jingle) << c.kind;
        EXPECT_EQ(progress.abilityFlags[c.flag], 1) << c.kind;
    }
    // The flags are copied first so that applying the empty item, CheckFlag and the kinds 3 and 30
    // can be shown to change none of them.
    int before[kAbilityCount];
    std::copy(progress.abilityFlags, progress.abilityFlags + kAbilityCount, before);
    for (int kind : {int{EmptyItem}, int{CheckFlag}, 3, 30}) applyItem(kind);   // nothing happens
    EXPECT_TRUE(std::equal(before, before + kAbilityCount, progress.abilityFlags));
    EXPECT_STREQ(itemText(EmptyItem).headline, "Get : スカ");
    EXPECT_STREQ(itemText(31).headline, "");
}

}  // namespace
