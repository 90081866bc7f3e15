// Play statistics: the play time text and the six lines of the score page.
#include "menus/statistics.h"

#include "events/message_window.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/progress.h"

DynString playTimeText;

namespace {

DynString number(long long value) { return DynString(std::to_string(value).c_str()); }

}  // namespace

void updatePlayTimeText() {
    const uint32_t now = platform::clockMs();
    playTimeMs += now - playTimeMark;
    // Moving the mark to now means the next call adds only the time since this one, so calling
    // twice does not count any interval twice.
    playTimeMark = now;
    // For example, 3,723,000 ms gives 1 hour, 62 % 60 = 2 minutes and 3723 % 60 = 3 seconds.
    const uint32_t hours = playTimeMs / 3600000u, minutes = (playTimeMs / 60000u) % 60u,
                   seconds = (playTimeMs / 1000u) % 60u;
    playTimeText = DynString(("総プレイ時間 : " + std::to_string(hours) + "時間" + std::to_string(minutes) +
                              "分" + std::to_string(seconds) + "秒").c_str());
}

DynString statisticsLine(int line) {
    int items = 0, keys = 0, boxes = 0;
    // Counts ability flags from index 0 through AirDash inclusive, and only those equal to exactly
    // 1.
    for (int i = 0; i <= AirDash; ++i) items += progress.abilityFlags[i] == 1;
    for (int f = 0; f < kFloorCount; ++f) {
        keys += floorProgress[f][KeySlot] == 1;
        boxes += floorProgress[f][BoxSlot] == 1;
    }
    switch (line) {
    case 0: return playTimeText;
    case 1:
        // At 30000 or more the count is not printed, only the fixed capped text.
        return deathCount >= 30000 ? DynString("ゲームオーバー回数 : 3万回以上")
                                   : concat(concat("ゲームオーバー回数 : ", number(deathCount)), "回");
    case 2: return concat(concat("最大マジックポイント : ", number(progress.maxMp)), " / 40");
    case 3: return concat(concat("アイテム収集数 : ", number(items)), " / 17");
    case 4: return concat(concat("鍵取得数 : ", number(keys)), " / 100 個");
    // Any line outside 0..4, negative or above 5 included, gives the box line.
    default: return concat(concat("宝箱開封数 : ", number(boxes)), " / 100 個");
    }
}

void drawPlayStatistics() {
    for (int line = 0; line < 6; ++line) drawShadowText(176, 160 + 40 * line, statisticsLine(line), White);
}
