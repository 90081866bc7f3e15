// Save slots: the file layout with its checksum, writing, reading, and the new-game state.
#include "game/save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/input.h"
#include "core/profile_file.h"
#include "core/scene.h"
#include "enemies/behaviour.h"
#include "enemies/enemies.h"
#include "events/status_bar.h"
#include "game/floor_load.h"
#include "game/play.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "player/pools.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"


namespace {

constexpr int kMaxSavedNameLength = 255;

// Writes the fields in file order and sums the checksum as it goes.
class SaveWriter {
public:
    void value(int32_t v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(u >> (8 * i)));
    }
    // A value that adds itself to the checksum.
    void counted(int32_t v) {
        value(v);
        sum += static_cast<uint32_t>(v);
    }
    // A flag that adds 1 when it is exactly 1.
    void flag(int32_t v) {
        value(v);
        if (v == 1) sum += 1;
    }
    std::string bytes;
    uint32_t sum = 0;
};

// Reads the fields in file order, summing the same way; ok turns false when the file ends.
class SaveReader {
public:
    explicit SaveReader(const std::string& b) : bytes_(b) {}
    int32_t value() {
        if (at_ + 4 > bytes_.size()) {
            ok = false;
            return 0;
        }
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        int32_t v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    int32_t counted() {
        int32_t v = value();
        sum += static_cast<uint32_t>(v);
        return v;
    }
    int32_t flag() {
        int32_t v = value();
        if (v == 1) sum += 1;
        return v;
    }
    std::string text(size_t n) {
        if (at_ + n > bytes_.size()) {
            ok = false;
            return "";
        }
        std::string s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    bool ok = true;
    uint32_t sum = 0;

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

// Everything a save holds, read into here first and applied only when it checks out.
struct SavedProgress {
    int32_t floorProgress[kFloorCount][FloorProgressSlots];
    int32_t doorLinks[kFloorCount][kDoorCount];
    int32_t floorVisited[kFloorCount], floorHasShop[kFloorCount], boxContent[kFloorCount];
    int32_t shopSoldOut[kShopItemCount], bossDefeated[kBossFlagCount];
    int32_t maxMp, shotLevel[3], coinCount, keyCount, abilityFlags[kAbilityCount], spareFlag;
    std::string mapName;
    int32_t startPoint, deathCount;
    uint32_t playTimeMs;
};

std::string encode() {
    SaveWriter w;
    for (int f = 0; f < kFloorCount; ++f) {
        for (int k = 0; k < FloorProgressSlots; ++k) w.flag(floorProgress[f][k]);
        for (int d = 0; d < kDoorCount; ++d) w.counted(doorLinks[f][d]);
        w.flag(floorVisited[f]);
        w.flag(floorHasShop[f]);
        w.counted(boxContent[f]);
    }
    for (int32_t v : shopSoldOut) w.flag(v);
    for (int32_t v : bossDefeated) w.flag(v);
    w.counted(progress.maxMp);
    for (int32_t v : progress.shotLevel) w.counted(v);
    w.counted(progress.coinCount);
    w.counted(progress.keyCount);
    for (int32_t v : progress.abilityFlags) w.flag(v);
    w.flag(spareFlag);
    const int32_t length = mapName.length();
    w.counted(length);
    w.bytes.append(mapName.c_str(), static_cast<size_t>(length));
    w.bytes.push_back('\0');
    w.counted(startPoint);
    w.counted(deathCount);
    w.value(static_cast<int32_t>(playTimeMs));   // not part of the checksum
    w.value(static_cast<int32_t>(w.sum));
    return w.bytes;
}

bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The floor's name is its number, as the game writes it: a save whose name is no floor of the
// tower has nowhere to continue and reads as empty.
bool namesAFloor(const std::string& name) {
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return false;
    return within(toInt(DynString(name.c_str())), 1, kFloorCount);
}

// A save with a matching checksum is the player's, whatever it holds (a file edited by hand
// keeps its coins). Only what would break the game is held to the nearest value it can show or
// use: amounts the status bar draws one by one or digit by digit and that items add to, and the
// entry point the floor is entered by. Door links, box contents, flags and the death count are
// only compared and shown, so they stay as they are.
void holdToUsableValues(SavedProgress& s) {
    s.maxMp = heldAmount(s.maxMp);
    for (int32_t& level : s.shotLevel) level = heldAmount(level);
    s.coinCount = heldAmount(s.coinCount);
    s.keyCount = heldAmount(s.keyCount);
    s.startPoint = s.startPoint < 0 ? 0 : s.startPoint > 4 ? 4 : s.startPoint;
}

// False when the file is short, its name is too long, the checksum differs or the name is no
// floor of the tower.
bool decode(const std::string& bytes, SavedProgress& s) {
    SaveReader r(bytes);
    for (int f = 0; f < kFloorCount; ++f) {
        for (int k = 0; k < FloorProgressSlots; ++k) s.floorProgress[f][k] = r.flag();
        for (int d = 0; d < kDoorCount; ++d) s.doorLinks[f][d] = r.counted();
        s.floorVisited[f] = r.flag();
        s.floorHasShop[f] = r.flag();
        s.boxContent[f] = r.counted();
    }
    for (int32_t& v : s.shopSoldOut) v = r.flag();
    for (int32_t& v : s.bossDefeated) v = r.flag();
    s.maxMp = r.counted();
    for (int32_t& v : s.shotLevel) v = r.counted();
    s.coinCount = r.counted();
    s.keyCount = r.counted();
    for (int32_t& v : s.abilityFlags) v = r.flag();
    s.spareFlag = r.flag();
    const int32_t length = r.counted();
    if (!r.ok || length < 0 || length > kMaxSavedNameLength) return false;
    std::string name = r.text(static_cast<size_t>(length) + 1);
    s.mapName = name.substr(0, strnlen(name.c_str(), name.size()));
    s.startPoint = r.counted();
    s.deathCount = r.counted();
    s.playTimeMs = static_cast<uint32_t>(r.value());
    const uint32_t stored = static_cast<uint32_t>(r.value());
    if (!r.ok || stored != r.sum || !namesAFloor(s.mapName)) return false;
    holdToUsableValues(s);
    return true;
}

void apply(const SavedProgress& s) {
    std::memcpy(floorProgress, s.floorProgress, sizeof floorProgress);
    std::memcpy(doorLinks, s.doorLinks, sizeof doorLinks);
    std::memcpy(floorVisited, s.floorVisited, sizeof floorVisited);
    std::memcpy(floorHasShop, s.floorHasShop, sizeof floorHasShop);
    std::memcpy(boxContent, s.boxContent, sizeof boxContent);
    std::memcpy(shopSoldOut, s.shopSoldOut, sizeof shopSoldOut);
    std::memcpy(bossDefeated, s.bossDefeated, sizeof bossDefeated);
    progress.maxMp = s.maxMp;
    std::memcpy(progress.shotLevel, s.shotLevel, sizeof progress.shotLevel);
    progress.coinCount = s.coinCount;
    progress.keyCount = s.keyCount;
    std::memcpy(progress.abilityFlags, s.abilityFlags, sizeof progress.abilityFlags);
    spareFlag = s.spareFlag;
    mapName.assign(s.mapName.c_str());
    startPoint = s.startPoint;
    deathCount = s.deathCount;
    playTimeMs = s.playTimeMs;
}

}  // namespace

DynString savePath(int slot) {
    return concat(concat(dataPath("/save/SaveData0"), fromIntPadded(slot, 0)), ".sav");
}

void resetNewGame() {
    resetFloorProgressTables();
    resetProgress();
    for (int32_t& s : shopSoldOut) s = 0;
    for (int32_t& b : bossDefeated) b = 0;
    mapName.assign("");
    floorBgmName.assign("");
    floorIndex = 0;
    startPoint = 0;
    playTimeMark = platform::clockMs();
    playTimeMs = 0;
    deathCount = 0;
    resetPlayer();
    quitRequested = 0;
    decideLatch = cancelLatch = 0;
    actionLatches = ActionLatches{};
    clearFloorState();
    clearPools();
    clearEnemies();
    EnemySet = -1;
    bossCountdown = 0;
    statusBarTopOnly = 0;
    gameOverCounter = 0;
    pendingAction = 0;
}

int saveSlot(int slot) {
    if (slot == -1) return 0;
    const uint32_t now = platform::clockMs();
    playTimeMs += now - playTimeMark;
    playTimeMark = now;
    DynString path = savePath(slot);
    if (!writeFileReplacing(path.c_str(), encode())) {
        std::fprintf(stderr, "milteq: the game could not be saved to %s (%s); the last save stays\n",
                     path.c_str(), std::strerror(errno));
        return 0;
    }
    return 1;
}

int loadSlot(int slot) {
    DynString path = savePath(slot);
    int file = platform::openDataFile(path.c_str());
    if (!file) return 0;
    std::string bytes;
    char buffer[4096];
    int n;
    while ((n = platform::readDataBytes(buffer, sizeof buffer, file)) > 0) {
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > 8192) break;   // no save is this long
    }
    platform::closeDataFile(file);
    static SavedProgress saved;
    if (!decode(bytes, saved)) {
        resetNewGame();
        return 0;
    }
    apply(saved);
    playTimeMark = platform::clockMs();
    player.x = player.px;
    player.y = player.py;
    return 1;
}

DynString slotLine(int slot) {
    DynString line = concat(concat("DATA", fromIntPadded(slot, 0)), " [");
    if (loadSlot(slot) == 1) return concat(concat(concat(line, "フロア:"), mapName), "]");
    return concat(line, "NO DATA]");
}
