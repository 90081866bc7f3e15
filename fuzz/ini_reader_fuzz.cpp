// Fuzz target: the settings-style file reader and writer, the settings file and the debug
// file. Whatever a file holds, setting a key and reading it back gives the value set, keys of
// other sections stay as they were, and the values read are safe to use.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/assets.h"
#include "core/config.h"
#include "core/input.h"
#include "core/profile_file.h"
#include "fuzz_world.h"
#include "game/debug_file.h"
#include "game/floor_load.h"
#include "scenes/settings_screen.h"
#include "world/floor.h"

namespace {

const char* const kConfigKeys[] = {"スクリーンモード", "BGMボリューム", "決定", "キャンセル", "ジャンプ",
                                   "ショット", "ショットチェンジ", "ダッシュ", "メニュー表示",
                                   "3Dアクセラレータを使用しない"};
const std::pair<const char*, const char*> kDebugKeys[] = {
    {"DebugUse", "debug.iniを使用するか"}, {"MapData", "マップファイル"}, {"MapData", "スタート地点番号"},
    {"PlayerData", "ライフポイント"}, {"PlayerData", "所持コイン数"}, {"PlayerData", "全アイテムON"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::start();
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> before;
    for (const auto& [section, key] : kDebugKeys) before.push_back(profileValue(text, section, key, "\x01"));
    std::vector<std::pair<std::string, std::string>> values;
    for (const char* key : kConfigKeys) values.emplace_back(key, std::to_string(values.size() * 7));
    const std::string written = withProfileValues(text, "Config", values);
    for (const auto& [key, value] : values)
        if (profileValue(written, "Config", key, "") != value) std::abort();
    for (size_t i = 0; i < std::size(kDebugKeys); ++i)
        if (kDebugKeys[i].first != std::string("Config") &&
            profileValue(written, kDebugKeys[i].first, kDebugKeys[i].second, "\x01") != before[i])
            std::abort();

    // The same bytes as the settings file and as the debug file, read the game's way.
    fuzzworld::put("save/config.ini", data, size);
    fuzzworld::put("debug.ini", data, size);
    setBuiltInBindings();
    readConfigFile();
    applyVolume(volumePercent, VolumeScope::All);
    volumeStepUp(volumePercent);
    volumeStepDown(volumePercent);
    resetNewGame();
    if (readDebugFile() == 1) {
        floorIndex = toInt(mapName) - 1;
        loadFloor(startPoint);   // the named floor is not there, or not a floor at all
    }
    scene = Title;
    slotNumber = 0;
    return 0;
}
