// The score page's statistics lines.
#include <gtest/gtest.h>

#include "game/save.h"
#include "menus/statistics.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/progress.h"

namespace {

// 3723000 ms is 3723 s, which is 1 h, 2 min and 3 s; the mark is set to the current clock just
// before the text is built so that next to no extra time is added.
TEST(Statistics, TheSixLines) {
    platform::headless::configure({});
    ASSERT_EQ(platform::initialise({}), 0);
    resetNewGame();
    playTimeMs = 3723000;
    playTimeMark = platform::clockMs();
    updatePlayTimeText();
    EXPECT_STREQ(statisticsLine(0).c_str(), "総プレイ時間 : 1時間2分3秒");
    struct Case {
        int deaths;
        const char* line;
    } cases[] = {{29999, "ゲームオーバー回数 : 29999回"}, {30000, "ゲームオーバー回数 : 3万回以上"}};
    // Up to 29999 the exact count is shown; from 30000 on the line reads "3万回以上" instead.
    for (const Case& c : cases) {
        deathCount = c.deaths;
        EXPECT_STREQ(statisticsLine(1).c_str(), c.line);
    }
    // All ability flags are set, yet only 17 of them count; keys are counted from
    // floorProgress[*][1] (two set) and chests from floorProgress[*][2] (one set).
    for (int i = 0; i < kAbilityCount; ++i) progress.abilityFlags[i] = 1;   // 17 count, 7 more do not
    floorProgress[3][1] = floorProgress[99][1] = 1;
    floorProgress[50][2] = 1;
    EXPECT_STREQ(statisticsLine(2).c_str(), "最大マジックポイント : 16 / 40");
    EXPECT_STREQ(statisticsLine(3).c_str(), "アイテム収集数 : 17 / 17");
    EXPECT_STREQ(statisticsLine(4).c_str(), "鍵取得数 : 2 / 100 個");
    EXPECT_STREQ(statisticsLine(5).c_str(), "宝箱開封数 : 1 / 100 個");
    platform::shutdown();
}

}  // namespace
