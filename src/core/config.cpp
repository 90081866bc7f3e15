// Reading and writing the settings file.
#include "core/config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/assets.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/profile_file.h"
#include "core/scene.h"

namespace {

constexpr const char* kSection = "Config";

// The keys in reading and writing order, with the default a missing key takes.
struct ConfigKey {
    const char* key;
    const char* fallback;
};
constexpr ConfigKey kScreenMode{"スクリーンモード", "0"};
constexpr ConfigKey kVolume{"BGMボリューム", "80"};
constexpr ConfigKey kBindingKeys[LogicalButtonCount] = {
    {"決定", "1"},     {"キャンセル", "2"}, {"ジャンプ", "2"},      {"ショット", "3"},
    {"ショットチェンジ", "0"}, {"ダッシュ", "4"},   {"メニュー表示", "8"},
};
constexpr ConfigKey kNoAcceleration{"3Dアクセラレータを使用しない", "0"};

DynString configPath() { return dataPath("/save/config.ini"); }

// Whether the file sets the key at all (a value no key can hold stands for "missing").
bool holdsKey(const std::string& text, const ConfigKey& k) {
    constexpr const char* kMissing = "\x01";
    return profileValue(text, kSection, k.key, kMissing) != kMissing;
}

// A file that sets none of the settings (empty, or not a settings file at all) is no settings
// file: the game starts as on a fresh install. Each key's own default only fills in the keys a
// real settings file leaves out.
bool holdsAnySetting(const std::string& text) {
    if (holdsKey(text, kScreenMode) || holdsKey(text, kVolume) || holdsKey(text, kNoAcceleration))
        return true;
    for (const ConfigKey& k : kBindingKeys)
        if (holdsKey(text, k)) return true;
    return false;
}

}  // namespace

void readConfigFile() {
    // The file is read once; every key is looked up in its bytes.
    const std::string text = readDataFileText(configPath());
    if (!holdsAnySetting(text)) return;
    auto readInt = [&text](const ConfigKey& k) {
        return toInt(DynString(profileValue(text, kSection, k.key, k.fallback).c_str()));
    };
    if (readInt(kScreenMode) == 1) windowMode = 0;
    volumePercent = readInt(kVolume);
    for (int b = 0; b < LogicalButtonCount; ++b) bindings.button[b] = readInt(kBindingKeys[b]);
    noHardwareAcceleration = readInt(kNoAcceleration);
}

bool writeConfigFile() {
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back(kScreenMode.key, windowMode == 1 ? "0" : "1");
    values.emplace_back(kVolume.key, std::to_string(volumePercent));
    for (int b = 0; b < LogicalButtonCount; ++b)
        values.emplace_back(kBindingKeys[b].key, std::to_string(bindings.button[b]));
    values.emplace_back(kNoAcceleration.key, std::to_string(noHardwareAcceleration));
    const DynString path = configPath();
    if (writeProfileStrings(path, kSection, values)) return true;
    std::fprintf(stderr, "milteq: the settings could not be saved to %s (%s); the old ones stay\n",
                 path.c_str(), std::strerror(errno));
    return false;
}
