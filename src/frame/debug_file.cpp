// The tester's debug file "debug.ini": start on a chosen floor with a chosen player state.
#include "frame/debug_file.h"

#include "enemies/enemies.h"
#include "events/items.h"
#include "frame/dynstring.h"
#include "frame/profile_file.h"
#include "frame/program.h"
#include "player/player.h"
#include "world/floor.h"

namespace {

DynString debugPath() { return dataPath("/debug.ini"); }

DynString text(const char* section, const char* key) {
    return readProfileString(debugPath(), section, key, "");
}

int number(const char* section, const char* key) { return toInt(text(section, key)); }

}  // namespace

int readDebugFile() {
    // With the switch off, nothing has been changed yet when 0 is returned.
    if (number("DebugUse", "debug.iniを使用するか") == 0) return 0;
    mapName = text("MapData", "マップファイル");
    // The floor comes from the map name's number: "012" gives floorIndex 11.
    floorIndex = toInt(mapName) - 1;
    startPoint = number("MapData", "スタート地点番号");
    player.maxLife = number("PlayerData", "ライフポイント");
    progress.maxMp = number("PlayerData", "マジックポイント");
    progress.shotLevel[0] = number("PlayerData", "ブレイズショットLV");
    progress.shotLevel[1] = number("PlayerData", "グラヴィティショットLV");
    progress.shotLevel[2] = number("PlayerData", "マジカルショットLV");
    progress.coinCount = number("PlayerData", "所持コイン数");
    progress.keyCount = number("PlayerData", "所持鍵数");
    // All items come first, so the two keys below still decide JumpUp and AirDash: each is 0
    // unless its own key reads 1.
    if (number("PlayerData", "全アイテムON") == 1)
        for (int32_t& flag : progress.abilityFlags) flag = 1;
    progress.abilityFlags[JumpUp] = number("PlayerData", "ジャンプアップON") == 1 ? 1 : 0;
    progress.abilityFlags[AirDash] = number("PlayerData", "エアダッシュON") == 1 ? 1 : 0;
    slotNumber = -1;   // no saving in this run
    scene = Play;
    // Marks bosses 0 to 4 as defeated.
    if (number("PlayerData", "ボスフラグON") == 1)
        for (int k = 0; k <= 4; ++k) bossDefeated[k] = 1;
    return 1;
}
