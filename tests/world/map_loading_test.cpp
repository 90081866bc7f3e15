// Loading floors: a map written by hand from the file layout, resources, and refused files.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/dynstring.h"
#include "enemies/behaviour.h"
#include "enemies/enemies.h"
#include "game/floor_load.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"
#include "world/floor.h"
#include "world/map_file.h"
#include "world/player.h"
#include "world/progress.h"

namespace fs = std::filesystem;

namespace {

// Builds map file bytes field by field, straight from the file layout.
class MapBytes {
public:
    // Appends the value as four little-endian bytes, whatever the host's byte order.
    MapBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
        return *this;
    }
    // A string is its length, its bytes and a closing zero not counted in the length, so
    // "sheet.png" takes 4 + 9 + 1 = 14 bytes.
    MapBytes& text(const std::string& s) {
        i32(static_cast<int32_t>(s.size()));
        bytes += s;
        bytes.push_back('\0');
        return *this;
    }
    std::string bytes;
};

struct Cell {
    int col, row, tile, code;
};

// A floor with the given cells (rest empty), placed lists and values.
std::string handMadeMap(const std::vector<Cell>& cells, const std::string& sheet = "sheet.png",
                        const std::string& background = "", const std::string& music = "") {
    MapBytes m;
    m.i32(77).text(sheet).text(background).text(music);
    // Cells go row by row, each as a tile then a code: 48 * 78 * 8 = 29952 bytes.
    for (int row = 0; row < 48; ++row)
        for (int col = 0; col < 78; ++col) {
            int tile = 0, code = 0;
            for (const Cell& c : cells)
                if (c.col == col && c.row == row) tile = c.tile, code = c.code;
            m.i32(tile).i32(code);
        }
    // 256 attributes of 4 bytes add 1024, so the lists start 30976 bytes after the strings.
    for (int t = 0; t < 256; ++t) m.i32(t == 29 ? 51 : 0);                 // tile attributes
    // Each enemy record is column, row and kind, 12 bytes; the loading tests patch these at N + 4,
    // N + 8 and N + 12.
    m.i32(2).i32(5).i32(6).i32(8).i32(7).i32(8).i32(21);                     // 2 enemies
    m.i32(3);                                                                 // enemy set
    m.i32(2).i32(10).i32(11).i32(0).i32(12).i32(13).i32(3);                  // 2 pickups
    // Object records are flag, column, row and kind; three are filled and two left empty, 80 bytes
    // in all.
    m.i32(1).i32(20).i32(21).i32(4);                                          // switch
    m.i32(7).i32(22).i32(23).i32(5);                                          // key, flag 7: absent
    m.i32(1).i32(24).i32(25).i32(7);                                          // box with MagicUp
    m.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);               // unused objects
    m.i32(1).i32(30).i32(31).i32(5);                                          // 1 lift
    for (int a : {1, 2, 0, 1, 1, 0, 0, -1}) m.i32(a);                         // attributes
    // Four doors, each a floor and an entry point: 5, 1; 6, 2; 101, 0; 0, 4.
    for (int d : {5, 1, 6, 2, 101, 0, 0, 4}) m.i32(d);                        // doors
    m.i32(250);                                                               // time limit
    return m.bytes;
}

class FloorLoading : public ::testing::Test {
protected:
    // Each test gets a fresh base folder with a map subfolder, reset progress and player state,
    // and no current music, so music handles never carry over between tests.
    void SetUp() override {
        base = testfiles::makeBase("floor");
        fs::create_directories(base / "map");
        platform::headless::configure({});
        baseDir.assign(base.c_str());
        platform::setBaseFolder(base.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
        resetFloorProgressTables();
        resetProgress();
        resetPlayer();
        clearFloorState();
        floorBgmName.assign("");
        bgmHandle = -1;
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
        fs::remove_all(base);
    }
    void writeMap(const std::string& name, const std::string& bytes) {
        testfiles::writeBytes(base / "map" / (name + ".map"), bytes);
    }
    void load(const char* name, int entry) {
        mapName.assign(name);
        loadFloor(entry);
    }
    fs::path base;
};

TEST_F(FloorLoading, AHandWrittenMapLandsEveryField) {
    std::vector<Cell> cells = {
        {3, 4, 29, 51},  {75, 46, 7, 50},  {77, 47, 9, 99},   // last shown cell, hidden corner
        {10, 20, 0, 27}, {12, 20, 0, 27},                    // two markers: the later one wins
        {5, 30, 214, 4}, {6, 30, 214, 7}, {8, 30, 209, 3},  // doors 0 and 3, a shop
        {1, 1, 0, 2},    {2, 1, 0, 31},   {3, 1, 0, 2},  {4, 1, 0, 2}, {5, 1, 0, 2},  // five cubes
    };
    std::string bytes = handMadeMap(cells);
    // 19 fixed bytes for the header and the three string prefixes and zeros, plus the 9 of
    // "sheet.png"; the other two names are empty.
    const size_t S = 19 + 9 + 0 + 0;
    // After the strings come 29952 bytes of cells, 1024 of attributes and 164 of fixed fields,
    // plus 12 per enemy, pickup and lift record: 2 + 2 + 1 of them.
    ASSERT_EQ(bytes.size(), S + 31140 + 12 * (2 + 2 + 1));
    writeMap("007", bytes);
    load("007", 0);

    // Map "007" loads as floor index 6; the same offset of one shows for maps 011, 020 and 030
    // below.
    EXPECT_EQ(floorIndex, 6);
    EXPECT_EQ(tileAt(3, 4), 29);
    EXPECT_EQ(codeAt(3, 4), 51);
    EXPECT_EQ(codeAt(75, 46), 50);
    EXPECT_EQ(codeAt(77, 47), 99);
    EXPECT_EQ(tileAttr[29], 51);
    // The marker at column 12 wins over the one at column 10, giving x 12 * 32 - 16 = 368.
    EXPECT_EQ(player.x, 32.0 * 12 - 16);
    EXPECT_EQ(player.py, 32 * 20);
    EXPECT_EQ(startPoint, 0);
    // Cubes: the fifth cube cell replaces the fourth slot.
    EXPECT_EQ(cubes[0].x, 32);
    EXPECT_EQ(cubes[1].kind, 6);
    EXPECT_EQ(cubes[2].x, 96);
    EXPECT_EQ(cubes[3].x, 160);
    EXPECT_EQ(cubes[3].present, 1);
    EXPECT_EQ(floorPickupCount, 2);
    EXPECT_EQ(floorPickups[1].cellX, 12);
    EXPECT_EQ(floorPickups[1].kind, 3);
    EXPECT_EQ(floorPickups[1].present, 1);
    // Object records store the flag first; only a flag of exactly 1 is present.
    EXPECT_EQ(floorObjects[0].cellX, 20);
    EXPECT_EQ(floorObjects[0].kind, 4);
    EXPECT_EQ(floorObjects[0].present, 1);
    EXPECT_EQ(floorObjects[1].present, 0);
    EXPECT_EQ(floorObjects[2].kind, 7);
    EXPECT_EQ(liftCount, 1);
    EXPECT_EQ(lifts[0].x, 30 * 32);
    EXPECT_EQ(lifts[0].y, 31 * 32);
    EXPECT_EQ(lifts[0].kind, 5);
    EXPECT_EQ(lifts[0].visible, 1);
    // The file held 1, 2, 0, 1, 1, 0, 0, -1; only values of exactly 1 come through as 1.
    EXPECT_EQ(std::vector<int>(floorAttrs, floorAttrs + 8), (std::vector<int>{1, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(warpTargets[0].floor, 5);
    EXPECT_EQ(warpTargets[1].entryPoint, 2);
    EXPECT_EQ(warpTargets[2].floor, 101);
    EXPECT_EQ(warpTargets[3].entryPoint, 4);
    EXPECT_EQ(timeLeft, 250);
    EXPECT_EQ(floorVisited[6], 1);
    EXPECT_EQ(floorHasShop[6], 1);
    // Doors 0 and 3 from the cell list read 0 here; the two doors absent from the grid read -1.
    EXPECT_EQ(std::vector<int>(doorLinks[6], doorLinks[6] + 4), (std::vector<int>{0, -1, -1, 0}));
    EXPECT_EQ(liveEnemyCount, 2);
}

TEST_F(FloorLoading, TheCheckCubeEntryCostsTimeAndTheHourglassGivesSome) {
    writeMap("003", handMadeMap({{9, 9, 0, 31}}));
    struct Case {
        int entry;
        bool hourglass;
        int time;
    } cases[] = {{0, false, 250}, {4, false, 220}, {4, true, 230}, {1, true, 260}};
    // Entry 4 costs 30 of the 250 and the hourglass adds 10, seen for entries 4 and 1: 220, 230
    // and 260.
    for (const Case& c : cases) {
        progress.abilityFlags[Hourglass] = c.hourglass;
        load("003", c.entry);
        EXPECT_EQ(timeLeft, c.time) << c.entry << c.hourglass;
        EXPECT_EQ(startPoint, c.entry);
    }
    EXPECT_EQ(player.x, 32.0 * 9 - 16);   // the check cube is entry point 4's marker
}

TEST_F(FloorLoading, ResourcesSwitchOnlyWhenTheirNamesChange) {
    // Both tracks exist on disk; missing.mp3 does not, and BGM_F001.mp3 is what the loader falls
    // back to.
    testfiles::writeBytes(base / "sound/BGM_F001.mp3", testfiles::wavBytes(500));
    testfiles::writeBytes(base / "sound/area.mp3", testfiles::wavBytes(500));
    writeMap("001", handMadeMap({}, "sheet.png", "", "area.mp3"));
    writeMap("002", handMadeMap({}, "sheet.png", "", "area.mp3"));
    writeMap("003", handMadeMap({}, "sheet.png", "", "missing.mp3"));
    writeMap("004", handMadeMap({}, "", "", ""));
    load("001", 0);
    int music = bgmHandle;
    load("002", 0);
    EXPECT_EQ(bgmHandle, music);                         // the same music keeps playing
    load("003", 0);
    EXPECT_STREQ(floorBgmName.c_str(), "BGM_F001.mp3");  // a missing track falls back
    int fallback = bgmHandle;
    load("003", 0);
    EXPECT_EQ(bgmHandle, fallback);
    load("004", 0);
    EXPECT_TRUE(floorBgmName.empty());                   // no music named: silence
    EXPECT_EQ(platform::soundPlaying(fallback), 0);
    std::vector<std::string> played;
    for (const auto& p : platform::headless::soundLog()) played.push_back(p.name);
    // Each track was started once: reloading a floor whose music name is unchanged starts nothing
    // new.
    EXPECT_EQ(played, (std::vector<std::string>{"area.mp3", "BGM_F001.mp3"}));
    for (int i = 0; i < kTileImageCount; ++i) ASSERT_EQ(tileImages[i], 0);   // no sheet named
}

TEST_F(FloorLoading, BadFilesAreRefusedAndThePreviousFloorStays) {
    std::string good = handMadeMap({{3, 4, 29, 51}});
    writeMap("010", good);
    load("010", 0);
    ASSERT_EQ(codeAt(3, 4), 51);

    // Copies the value in host byte order, which matches MapBytes's layout only on a little-endian
    // host.
    auto withInt = [&](size_t offset, int32_t v) {
        std::string b = good;
        std::memcpy(&b[offset], &v, 4);
        return b;
    };
    // Offsets in the good map: 4 is the sheet name's length, S the first cell's tile, N the enemy
    // count, N + 12 the first enemy's kind, N + 36 the first pickup's column, N + 64 the first
    // object's column, N + 148 the lift's row, and size - 8 the last door's entry point.
    const size_t S = 19 + 9;
    const size_t N = S + 30976;
    std::vector<std::pair<std::string, std::string>> bad = {
        {"truncated in the cells", good.substr(0, S + 1000)},
        {"truncated before the time", good.substr(0, good.size() - 2)},
        {"string length 300", withInt(4, 300)},
        {"negative string length", withInt(4, -1)},
        {"65 enemies", withInt(N, 65)},
        {"template 29", withInt(N + 12, 29)},
        {"tile 224", withInt(S, 224)},
        {"pickup outside the map", withInt(N + 36, 78)},
        {"floor object outside the map", withInt(N + 64, -1)},
        {"lift outside the map", withInt(N + 148, 48)},
        {"door entry point 5", withInt(good.size() - 4 - 4, 5)},
    };
    {
        // A header and a sheet name climbing out of its folder are put before the good cells.
        MapBytes escape;
        escape.i32(0).text("../../etc/passwd");
        bad.push_back({"a name leaving its folder", escape.bytes + good.substr(S)});
    }
    // Each refused file must leave the earlier floor's cells in place and must not mark floor
    // index 10 as visited.
    for (const auto& [what, bytes] : bad) {
        writeMap("011", bytes);
        load("011", 0);
        EXPECT_EQ(codeAt(3, 4), 51) << what;
        EXPECT_EQ(floorVisited[10], 0) << what;
    }
    load("012", 0);   // missing
    EXPECT_EQ(codeAt(3, 4), 51);
}

// An enemy placed outside the grid still loads the floor: it stands at its cell's pixels and
// leaves in its first update once it is more than 32 pixels outside the field.
TEST_F(FloorLoading, EnemiesPlacedOutsideTheGridLeaveInTheirFirstUpdate) {
    // Loaded first so that the map's enemy kinds have templates to spawn from.
    loadFixedEnemyTemplates();
    const std::string good = handMadeMap({{3, 4, 29, 51}});
    const size_t N = 19 + 9 + 30976;
    // Kinds as the file stores them; Needle, 8, is also the first record's kind in handMadeMap.
    enum { Needle = 8, LaserLeft = 13, Shooter = 21 };
    const struct Case {
        int32_t column, row, kind;
        int x, y;
        bool stays;
    } cases[] = {
        {5, 6, Needle, 160, 192, true},
        {77, 47, Needle, 2464, 1504, true},   // the hidden column and row
        {78, 10, Needle, 2496, 320, false},
        {-1, 10, Needle, -32, 320, true},     // not yet 32 pixels out
        {-2, 10, Needle, -64, 320, true},
        {-3, 10, Needle, -96, 320, false},
        {10, 48, Needle, 320, 1536, true},
        {10, 49, Needle, 320, 1568, false},
        {10, -3, Needle, 320, -96, false},
        {2048, 5, Needle, kEnemyFarOut, 160, false},
        {100000, 5, LaserLeft, kEnemyFarOut, 160, false},   // far out: held there
        {INT_MAX, INT_MIN, Shooter, kEnemyFarOut, -kEnemyFarOut, false},
        {INT_MIN, 5, LaserLeft, -kEnemyFarOut, 160, false},
    };
    // Positions are column * 32 and row * 32 until they grow too large, then held at kEnemyFarOut
    // or its negative; in these cases x from -64 up to 2464 and y up to 1536 stay, while x 2496 or
    // -96 and y 1568 or -96 leave.
    for (const Case& c : cases) {
        std::string bytes = good;
        for (auto [offset, v] : {std::pair<size_t, int32_t>{N + 4, c.column}, {N + 8, c.row}, {N + 12, c.kind}})
            std::memcpy(&bytes[offset], &v, 4);
        writeMap("030", bytes);
        // Clearing floor state and the visited mark for index 29 lets the next assert show that
        // this load, not an earlier one, took place.
        clearFloorState();
        floorVisited[29] = 0;
        load("030", 0);
        const std::string what = std::to_string(c.column) + "," + std::to_string(c.row);
        ASSERT_EQ(floorVisited[29], 1) << what;   // the floor is not refused
        EXPECT_EQ(codeAt(3, 4), 51) << what;
        ASSERT_EQ(liveEnemyCount, 2) << what;
        EXPECT_EQ(EnemyPool[0].x, c.x) << what;
        EXPECT_EQ(EnemyPool[0].y, c.y) << what;
        EXPECT_EQ(EnemyPool[0].posX, c.x) << what;
        // A single update must already remove an enemy that is too far out, leaving the one at 7,
        // 8.
        updateEnemies();
        EXPECT_EQ(EnemyPool[0].life > 0, c.stays) << what;
        EXPECT_EQ(liveEnemyCount, c.stays ? 2 : 1) << what;
    }
}

// Each round damages a copy of a good map and checks that loadFloor takes it exactly when parseMap
// accepts it.
TEST_F(FloorLoading, RandomDamageNeverBreaksTheLoader) {
    std::string good = handMadeMap({{3, 4, 29, 51}, {5, 6, 0, 27}}, "s.png", "b.png", "m.mp3");
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        std::string b = good;
        switch (rng() % 4) {
        case 0: b.resize(rng() % b.size()); break;
        case 1:
            for (int k = 0; k < 8; ++k) b[rng() % b.size()] = static_cast<char>(rng());
            break;
        case 2: {   // a random count or length somewhere early in the file
            int32_t v = static_cast<int32_t>(rng());
            // Masking with ~3 puts the write on a 4-byte boundary in the first 64 bytes, e.g. 37
            // becomes 36.
            std::memcpy(&b[(rng() % 64) & ~3u], &v, 4);
            break;
        }
        default: b += std::string(rng() % 100, static_cast<char>(rng()));
        }
        MapData map;
        std::string error;
        const bool usable = parseMap(reinterpret_cast<const uint8_t*>(b.data()), b.size(), map, error);
        // A floor the game already stands on, marked so a load that should change nothing shows.
        codeAt(0, 0) = 77;
        floorIndex = 7;
        writeMap("020", b);
        load("020", static_cast<int>(rng() % 5));
        if (usable) {
            // "020" loads as floor index 19, and its first cell code must be the one parseMap
            // read.
            EXPECT_EQ(floorIndex, 19) << "round " << round;
            EXPECT_EQ(codeAt(0, 0), map.codes[0]) << "round " << round;
        } else {
            EXPECT_EQ(floorIndex, 7) << "round " << round << ": " << error;
            EXPECT_EQ(codeAt(0, 0), 77) << "round " << round << ": " << error;
        }
    }
}

TEST(MapFile, SafeDataNames) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"chip.png", true},      {"sub/chip.png", true}, {"sub\\chip.png", true},
                 {"", true},              {"../x.png", false},   {"a/../../x", false},
                 {"/etc/passwd", false},  {"\\x.png", false},    {"C:x.png", false},
                 {"a//b", false},         {"./a", false},        {"a/", false}};
    // The cases accept relative names with either separator and the empty name, and refuse parent
    // steps, leading separators, a drive prefix, empty or "." segments and a trailing separator.
    for (const Case& c : cases) EXPECT_EQ(isSafeDataName(c.name), c.safe) << c.name;
}

}  // namespace
