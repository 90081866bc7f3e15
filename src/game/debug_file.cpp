// The tester's debug file "debug.ini": start on a chosen floor with a chosen player state.
#include "game/debug_file.h"

#include "core/dynstring.h"
#include "core/profile_file.h"
#include "core/scene.h"
#include "enemies/enemies.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

namespace {

DynString debugPath() { return dataPath("/debug.ini"); }

DynString text(const char* section, const char* key) {
    return readProfileString(debugPath(), section, key, "");
}

int number(const char* section, const char* key) { return toInt(text(section, key)); }

// Life, MP, shot levels, coins and keys: held to what the game can show and add to.
int amount(const char* section, const char* key) { return heldAmount(number(section, key)); }

}  // namespace

int readDebugFile() {
    if (number("DebugUse", "debug.iniを使用するか") == 0) return 0;
    mapName = text("MapData", "マップファイル");
    floorIndex = toInt(mapName) - 1;
    startPoint = number("MapData", "スタート地点番号");
    player.maxLife = amount("PlayerData", "ライフポイント");
    progress.maxMp = amount("PlayerData", "マジックポイント");
    progress.shotLevel[0] = amount("PlayerData", "ブレイズショットLV");
    progress.shotLevel[1] = amount("PlayerData", "グラヴィティショットLV");
    progress.shotLevel[2] = amount("PlayerData", "マジカルショットLV");
    progress.coinCount = amount("PlayerData", "所持コイン数");
    progress.keyCount = amount("PlayerData", "所持鍵数");
    if (number("PlayerData", "全アイテムON") == 1)
        for (int32_t& flag : progress.abilityFlags) flag = 1;
    progress.abilityFlags[JumpUp] = number("PlayerData", "ジャンプアップON") == 1 ? 1 : 0;
    progress.abilityFlags[AirDash] = number("PlayerData", "エアダッシュON") == 1 ? 1 : 0;
    // The other abilities one by one, for starting a floor with what the way up has given;
    // a key that is not there leaves its ability as it is.
    static const struct {
        AbilityFlag flag;
        const char* key;
    } kAbilityKeys[] = {
        {HoverDash, "ホバーダッシュON"},     {BreakPower, "ブレイクパワーON"},
        {BlastPower, "ブラストパワーON"},     {BlastGuard, "ブラストガードON"},
        {ImpactPower, "インパクトパワーON"}, {ChainRing, "チェインリングON"},
        {CreatePower, "クリエイトパワーON"}, {TrueEye, "トゥルーアイON"},
        {EternalCandle, "エターナルキャンドルON"}, {Hourglass, "アワーグラスON"},
        {StabilityPendant, "スタビリティペンダントON"},
    };
    for (const auto& a : kAbilityKeys) {
        DynString value = text("PlayerData", a.key);
        if (!value.empty()) progress.abilityFlags[a.flag] = toInt(value) == 1 ? 1 : 0;
    }
    slotNumber = -1;   // no saving in this run
    scene = Play;
    if (number("PlayerData", "ボスフラグON") == 1)
        for (int k = 0; k <= 4; ++k) bossDefeated[k] = 1;
    return 1;
}
