// Writes the game state as JSON, with the names the game code uses.
#include "app/state_dump.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "enemies/behaviour.h"
#include "enemies/enemies.h"
#include "game/play.h"
#include "game/save.h"
#include "menus/menus.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "player/pools.h"
#include "world/cells.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

// Builds JSON text in a string stream with one comma rule: fresh_ is true right after an opening
// bracket or a key, so the next item gets no comma, and every other key, value or opener is
// preceded by ','. Callers must follow each key with exactly one value or open, and balance open
// and close themselves, since nothing checks nesting. Example: open('{'), key("a"), value(1),
// key("b"), value(2), close('}') gives {"a":1,"b":2}.
class Json {
public:
    // Writes the quoted name and a colon, then sets fresh_ so the value that follows gets no
    // comma. The name is not escaped, so it must hold no quote or backslash.
    void key(const char* k) {
        comma();
        out_ << '"' << k << "\":";
        fresh_ = true;
    }
    // Setting fresh_ after the bracket keeps a comma off the first element inside it.
    void open(char c) {
        comma();
        out_ << c;
        fresh_ = true;
    }
    // No comma goes before a closer, so open('[') then close(']') gives []. Clearing fresh_ makes
    // the next sibling get its comma.
    void close(char c) {
        out_ << c;
        fresh_ = false;
    }
    void value(long long v) {
        comma();
        out_ << v;
    }
    // %.17g prints enough significant digits to read back the same double, so 0.1 comes out as
    // 0.10000000000000001.
    void value(double v) {
        comma();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        out_ << buf;
    }
    void value(const char* s) {
        comma();
        out_ << '"';
        for (const char* p = s; *p; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\') out_ << '\\' << *p;
            else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ << buf;
            } else out_ << *p;
        }
        out_ << '"';
    }
    // Integer callers cast to long long because a plain int converts equally well to long long and
    // to double, and the call would be ambiguous.
    template <typename T>
    void field(const char* k, T v) {
        key(k);
        value(v);
    }
    // Reads exactly n entries from v, so n must not exceed the length of the array behind v.
    void array(const char* k, const int32_t* v, int n) {
        key(k);
        open('[');
        for (int i = 0; i < n; ++i) value(static_cast<long long>(v[i]));
        close(']');
    }
    std::string str() const { return out_.str(); }

private:
    // Every comma in the output comes from here, and each call uses up the fresh state.
    void comma() {
        if (!fresh_) out_ << ',';
        fresh_ = false;
    }
    std::ostringstream out_;
    // Starts true so the outer '{' of a dump gets no leading comma.
    bool fresh_ = true;
};

}  // namespace

// Only reads the game's globals and pools and changes none of them. Keys come out in call order.
// The game's own counters under "counts" are followed by "activeSlots", which recounts the pools,
// so any drift between the two shows in one dump.
std::string dumpGameState() {
    Json j;
    j.open('{');
    j.field("frames", static_cast<long long>(platform::headless::framesPresented()));
    j.field("clockMs", static_cast<long long>(platform::clockMs()));
    j.field("scene", static_cast<long long>(scene));
    j.field("quitRequested", static_cast<long long>(quitRequested));
    j.field("slotNumber", static_cast<long long>(slotNumber));
    j.field("pendingFade", static_cast<long long>(pendingFade));
    j.field("mapName", mapName.c_str());
    j.field("floorIndex", static_cast<long long>(floorIndex));
    j.field("startPoint", static_cast<long long>(startPoint));
    j.field("timeLeft", static_cast<long long>(timeLeft));
    j.field("pendingAction", static_cast<long long>(pendingAction));
    j.field("cameraX", static_cast<long long>(cameraX));
    j.field("cameraY", static_cast<long long>(cameraY));
    j.field("volumePercent", static_cast<long long>(volumePercent));
    j.field("windowMode", static_cast<long long>(windowMode));
    // One entry per logical button, LogicalButtonCount in all.
    j.array("bindings", bindings.button, LogicalButtonCount);

    j.key("player");
    j.open('{');
    j.field("x", player.x);
    j.field("y", player.y);
    j.field("px", static_cast<long long>(player.px));
    j.field("py", static_cast<long long>(player.py));
    j.field("vx", player.vx);
    j.field("vy", player.vy);
    j.field("facing", static_cast<long long>(player.facing));
    j.field("squat", static_cast<long long>(player.squat));
    j.field("inAir", static_cast<long long>(player.inAir));
    j.field("dashState", static_cast<long long>(player.dashState));
    j.field("life", static_cast<long long>(player.life));
    j.field("maxLife", static_cast<long long>(player.maxLife));
    j.field("dead", static_cast<long long>(player.dead));
    j.field("invulnTimer", static_cast<long long>(player.invulnTimer));
    j.field("fieldIcon", static_cast<long long>(player.fieldIcon));
    j.field("ridingLift", static_cast<long long>(player.ridingLift));
    j.close('}');

    j.key("progress");
    j.open('{');
    j.field("mp", static_cast<long long>(progress.mp));
    j.field("maxMp", static_cast<long long>(progress.maxMp));
    j.field("selectedShot", static_cast<long long>(progress.selectedShot));
    // Three levels are written, one for each entry of shotLevel.
    j.array("shotLevel", progress.shotLevel, 3);
    j.field("coinCount", static_cast<long long>(progress.coinCount));
    j.field("keyCount", static_cast<long long>(progress.keyCount));
    j.field("infiniteMp", static_cast<long long>(progress.infiniteMp));
    j.array("abilityFlags", progress.abilityFlags, kAbilityCount);
    j.close('}');

    j.field("deathCount", static_cast<long long>(deathCount));
    j.field("gameOverCounter", static_cast<long long>(gameOverCounter));
    j.field("playTimeMs", static_cast<long long>(playTimeMs));
    j.array("floorVisited", floorVisited, kFloorCount);
    j.array("floorHasShop", floorHasShop, kFloorCount);
    // An array of kFloorCount inner arrays, each holding kDoorCount door links, indexed
    // [floor][door].
    j.key("doorLinks");
    j.open('[');
    for (int f = 0; f < kFloorCount; ++f) {
        j.open('[');
        for (int d = 0; d < kDoorCount; ++d) j.value(static_cast<long long>(doorLinks[f][d]));
        j.close(']');
    }
    j.close(']');
    // Built the same way as doorLinks, with FloorProgressSlots numbers per floor.
    j.key("floorProgress");
    j.open('[');
    for (int f = 0; f < kFloorCount; ++f) {
        j.open('[');
        for (int k = 0; k < FloorProgressSlots; ++k) j.value(static_cast<long long>(floorProgress[f][k]));
        j.close(']');
    }
    j.close(']');
    j.array("boxContent", boxContent, kFloorCount);
    j.array("shopSoldOut", shopSoldOut, kShopItemCount);
    j.array("bossDefeated", bossDefeated, kBossFlagCount);

    j.key("counts");
    j.open('{');
    j.field("playerShotCount", static_cast<long long>(playerShotCount));
    j.field("enemyBulletCount", static_cast<long long>(enemyBulletCount));
    j.field("effectCount", static_cast<long long>(effectCount));
    j.field("liveEnemyCount", static_cast<long long>(liveEnemyCount));
    j.field("timedBlockCount", static_cast<long long>(timedBlockCount));
    j.close('}');

    // Slots actually active, to check the counts against.
    auto active = [](const auto& slots) {
        // Generic over any pool whose elements carry an active member, such as playerShots,
        // enemyBullets and effects.
        long long n = 0;
        for (const auto& s : slots) n += s.active ? 1 : 0;
        return n;
    };
    // An enemy record counts as live when its life is above 0. This is the same test the enemies
    // list below uses, so the count and the list agree.
    long long liveEnemies = 0, timed = 0;
    for (const EnemyRecord& e : EnemyPool) liveEnemies += e.life > 0 ? 1 : 0;
    for (const TimedBlock& b : timedBlocks) timed += b.active ? 1 : 0;
    j.key("activeSlots");
    j.open('{');
    j.field("playerShots", active(playerShots));
    j.field("enemyBullets", active(enemyBullets));
    j.field("effects", active(effects));
    j.field("enemies", liveEnemies);
    j.field("timedBlocks", timed);
    j.close('}');

    j.key("enemies");
    j.open('[');
    // Dead slots are skipped, but each written enemy keeps its pool index as "slot", so gaps stay
    // visible.
    for (int i = 0; i < kEnemyCapacity; ++i) {
        const EnemyRecord& e = EnemyPool[i];
        if (e.life <= 0) continue;
        j.open('{');
        j.field("slot", static_cast<long long>(i));
        j.field("life", static_cast<long long>(e.life));
        j.field("x", static_cast<long long>(e.x));
        j.field("y", static_cast<long long>(e.y));
        j.field("facing", static_cast<long long>(e.facing));
        j.field("pattern", static_cast<long long>(e.pattern));
        j.field("drawSet", static_cast<long long>(e.drawSet));
        j.close('}');
    }
    j.close(']');
    // Both grids are written as one flat array of kMapColumns * kMapRows numbers each.
    j.array("codeGrid", codeGrid, kMapColumns * kMapRows);
    j.array("tileGrid", tileGrid, kMapColumns * kMapRows);

    // The rest of the floor: what stands and lies on it, where its doors lead, its attributes.
    j.key("floorState");
    j.open('{');
    // Only the first 8 entries of floorAttrs are written.
    j.array("attributes", floorAttrs, 8);
    j.key("warpTargets");
    j.open('[');
    // Each warp target becomes a two-number array: [floor, entryPoint].
    for (const WarpTarget& w : warpTargets) {
        j.open('[');
        j.value(static_cast<long long>(w.floor));
        j.value(static_cast<long long>(w.entryPoint));
        j.close(']');
    }
    j.close(']');
    // Four numbers per item, in the order of its record.
    auto quads = [&j](const char* name, const auto& items, int count, auto fields) {
        // fields must return four values that structured binding can unpack, here a std::array.
        // count must not exceed the length of items.
        j.key(name);
        j.open('[');
        for (int i = 0; i < count; ++i) {
            const auto [a, b, c, d] = fields(items[i]);
            j.open('[');
            for (int32_t v : {a, b, c, d}) j.value(static_cast<long long>(v));
            j.close(']');
        }
        j.close(']');
    };
    // Lifts and pickups write only their used count, while cubes and floor objects write every
    // slot up to capacity, including ones whose last number (present) is 0.
    quads("lifts", lifts, liftCount, [](const Lift& l) { return std::array{l.x, l.y, l.kind, l.visible}; });
    j.field("liftCycle", static_cast<long long>(liftCycle));
    quads("cubes", cubes, kCubeCapacity, [](const Cube& c) { return std::array{c.x, c.y, c.kind, c.present}; });
    quads("pickups", floorPickups, floorPickupCount,
          [](const FloorPickup& p) { return std::array{p.cellX, p.cellY, p.kind, p.present}; });
    quads("floorObjects", floorObjects, kFloorObjectCount,
          [](const FloorObject& o) { return std::array{o.cellX, o.cellY, o.kind, o.present}; });
    j.field("timeTick", static_cast<long long>(timeTick));
    j.close('}');

    j.key("bosses");
    j.open('{');
    j.field("bossCountdown", static_cast<long long>(bossCountdown));
    j.field("lastDefeatedBoss", static_cast<long long>(lastDefeatedBoss));
    j.close('}');

    // The pause menu's and the shop's cursor, and the yes/no pointer.
    j.key("menuState");
    j.open('{');
    j.field("menuSelection", static_cast<long long>(menuSelection));
    j.field("menuCursorX", static_cast<long long>(menuCursorX));
    j.field("menuCursorY", static_cast<long long>(menuCursorY));
    j.field("menuSliding", static_cast<long long>(menuSliding));
    j.field("choiceY", static_cast<long long>(choiceY));
    j.field("choiceSliding", static_cast<long long>(choiceSliding));
    // Both arrays hold kShopSlots entries, indexed the same way, so kind i goes with price i.
    j.array("shopKind", shopKind, kShopSlots);
    j.array("shopPrice", shopPrice, kShopSlots);
    j.close('}');
    // Closes the outer object opened at the start. All opens above are balanced at this point.
    j.close('}');
    return j.str();
}
