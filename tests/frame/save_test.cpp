// Save slots: the file layout and checksum, damaged files, and writes that fail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/dynstring.h"
#include "enemies/enemies.h"
#include "game/save.h"
#include "menus/menus.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "world/floor.h"
#include "world/progress.h"

namespace fs = std::filesystem;

namespace {

// A save written field by field from the file layout, with its checksum.
class SaveBytes {
public:
    // Appends the value as four little-endian bytes. Unless counts is false, it adds the unsigned
    // value to the checksum, which wraps modulo 2^32, so -1 adds 0xFFFFFFFF.
    void i32(int32_t v, bool counts = true) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(u >> (8 * i)));
        if (counts) sum += u;
    }
    // The flag is stored as written, but the checksum only adds 1 when it equals 1. A flag of 2
    // therefore adds nothing.
    void flag(int32_t v) {
        i32(v, false);
        sum += v == 1 ? 1 : 0;
    }
    std::string bytes;
    uint32_t sum = 0;
};

// Each floor record is 10 ints (40 bytes), so 100 floors fill bytes 0..3999. Next come 32 shop
// flags and 16 boss flags, placing maxMp at 4192. With a 3-character name, the name length is at
// 4316, the start point at 4324, the play time at 4332 and the checksum at 4336, for 4340 bytes in
// total. Neither the play time nor the checksum is counted in the sum.
std::string handWrittenSave(const std::string& name, uint32_t playTime) {
    SaveBytes s;
    for (int f = 0; f < 100; ++f) {
        s.flag(f == 4 ? 1 : 0);                     // floor 5's switch taken
        s.flag(0);
        s.flag(f == 4 ? 1 : 0);                     // and its box opened
        for (int d = 0; d < 4; ++d) s.i32(f == 4 && d == 2 ? 6 : -1);
        s.flag(f < 6 ? 1 : 0);                      // visited
        s.flag(f == 2 ? 1 : 0);                     // a shop on floor 3
        s.i32(f == 4 ? 7 : -1);                     // MagicUp from floor 5's box
    }
    for (int i = 0; i < 32; ++i) s.flag(i == 3 ? 1 : 0);
    for (int i = 0; i < 16; ++i) s.flag(i == 0 ? 1 : 0);
    s.i32(18);                                       // maxMp
    for (int v : {2, 1, 0}) s.i32(v);                // shot levels
    s.i32(5);                                        // coins
    s.i32(1);                                        // keys
    for (int i = 0; i < 24; ++i) s.flag(i == 1 ? 1 : 0);
    s.flag(0);                                       // spare flag
    s.i32(static_cast<int32_t>(name.size()));
    s.bytes += name;
    s.bytes.push_back('\0');
    s.i32(2);                                        // start point
    s.i32(7);                                        // deaths
    s.i32(static_cast<int32_t>(playTime), false);
    uint32_t sum = s.sum;
    s.i32(static_cast<int32_t>(sum), false);
    return s.bytes;
}

// Slot n is stored as save/SaveData0<n>.sav inside the fixture's game folder.
class SaveSlots : public GameFolderTest {
protected:
    SaveSlots() : GameFolderTest("save") {}
    void writeSlot(int slot, const std::string& bytes) {
        testfiles::writeBytes(base / "save" / ("SaveData0" + std::to_string(slot) + ".sav"), bytes);
    }
    std::string readSlot(int slot) {
        std::ifstream in(base / "save" / ("SaveData0" + std::to_string(slot) + ".sav"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Each expectation maps one field of the hand-written layout back to the game state. Floor index 4
// is floor 5, and floors 0..5 are marked visited.
TEST_F(SaveSlots, AHandWrittenSaveLoads) {
    writeSlot(2, handWrittenSave("005", 123456));
    ASSERT_EQ(loadSlot(2), 1);
    EXPECT_STREQ(mapName.c_str(), "005");
    EXPECT_EQ(floorProgress[4][0], 1);
    EXPECT_EQ(floorProgress[4][2], 1);
    EXPECT_EQ(doorLinks[4][2], 6);
    EXPECT_EQ(doorLinks[4][1], -1);
    EXPECT_EQ(floorVisited[5], 1);
    EXPECT_EQ(floorVisited[6], 0);
    EXPECT_EQ(floorHasShop[2], 1);
    EXPECT_EQ(boxContent[4], 7);
    EXPECT_EQ(shopSoldOut[3], 1);
    EXPECT_EQ(bossDefeated[0], 1);
    EXPECT_EQ(progress.maxMp, 18);
    EXPECT_EQ(progress.shotLevel[1], 1);
    EXPECT_EQ(progress.coinCount, 5);
    EXPECT_EQ(progress.keyCount, 1);
    EXPECT_EQ(progress.abilityFlags[JumpUp], 1);
    EXPECT_EQ(startPoint, 2);
    EXPECT_EQ(deathCount, 7);
    EXPECT_EQ(playTimeMs, 123456u);
    EXPECT_STREQ(slotLine(2).c_str(), "DATA2 [フロア:005]");
    EXPECT_STREQ(slotLine(3).c_str(), "DATA3 [NO DATA]");
}

// playTimeMark starts now, so 500 ms of waiting adds to the 1000 already loaded. The rewritten
// file must match a hand-built one with 1500, byte for byte. Slot -1 is refused and produces no
// file.
TEST_F(SaveSlots, WritingGivesTheLayoutBack) {
    writeSlot(1, handWrittenSave("005", 1000));
    ASSERT_EQ(loadSlot(1), 1);
    playTimeMark = platform::clockMs();
    platform::waitMs(500);
    ASSERT_EQ(saveSlot(1), 1);
    std::string written = readSlot(1);
    ASSERT_EQ(written.size(), 4340u);
    // Everything but the play time (1000 + 500 ms now) is as it was.
    std::string expected = handWrittenSave("005", 1500);
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(fs::exists(base / "save" / "SaveData01.sav.tmp"));
    EXPECT_EQ(saveSlot(-1), 0);   // a debug start writes nothing
    EXPECT_FALSE(fs::exists(base / "save" / "SaveData0-1.sav"));
}

// Each offset comes from the layout. 12 is floor 1's first door link, after three flags. 80 + 32
// is floor 3's shop flag, and 36 is floor 1's box content. Any counted change makes loadSlot fail
// and reset to a new game.
TEST_F(SaveSlots, ChangesTheChecksumSeesMakeTheSlotEmpty) {
    const std::string good = handWrittenSave("005", 99);
    struct Change {
        const char* what;
        size_t offset;
        char value;
    } changes[] = {
        {"a switch flag 0 -> 1", 0, 1},          {"a door link", 12, 5},
        {"a shop flag", 40 * 2 + 32, 0},          {"a box content", 36, 3},
        {"maxMp", 4192, 19},                      {"a shot level", 4196, 3},
        {"the name length", 4316, 4},             {"the start point", 4324, 3},
        {"the checksum", 4336, 0},
    };
    for (const Change& c : changes) {
        std::string bad = good;
        bad[c.offset] = c.value;
        ASSERT_NE(bad, good) << c.what;
        writeSlot(1, bad);
        progress.coinCount = 42;
        EXPECT_EQ(loadSlot(1), 0) << c.what;
        EXPECT_EQ(progress.coinCount, 0) << c.what;   // reset to a new game
        EXPECT_STREQ(slotLine(1).c_str(), "DATA1 [NO DATA]");
    }
    // Each byte of the play time is flipped with XOR. Since the play time is not counted in the
    // checksum, loading still succeeds.
    for (size_t at = 4332; at < 4336; ++at) {   // the play time (4329 + 3) is not checked
        std::string changed = good;
        changed[at] = static_cast<char>(changed[at] ^ 0x5a);
        writeSlot(1, changed);
        EXPECT_EQ(loadSlot(1), 1) << at;
    }
}

// A missing file leaves the current game untouched. The 200 rounds truncate the save, scramble six
// bytes, or replace it with up to 9000 copies of one byte. The only requirement is that loading
// returns without crashing. A 300-byte name is refused even though its checksum matches.
TEST_F(SaveSlots, MissingShortAndRandomFilesNeverBreakLoading) {
    progress.coinCount = 42;
    EXPECT_EQ(loadSlot(3), 0);          // missing: nothing changes
    EXPECT_EQ(progress.coinCount, 42);
    const std::string good = handWrittenSave("005", 99);
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        std::string b = good;
        if (round % 3 == 0) b.resize(rng() % b.size());
        else if (round % 3 == 1) for (int k = 0; k < 6; ++k) b[rng() % b.size()] = static_cast<char>(rng());
        else b = std::string(rng() % 9000, static_cast<char>(rng()));
        writeSlot(1, b);
        loadSlot(1);
    }
    writeSlot(1, handWrittenSave(std::string(300, '1'), 0));   // a name too long to load
    EXPECT_EQ(loadSlot(1), 0);
}

// A directory already sitting at the temporary path stops the new file from being created. The
// save fails and the old file is unchanged. After the whole save folder is deleted, saveSlot
// creates it again and succeeds.
TEST_F(SaveSlots, AFailedWriteKeepsThePreviousSave) {
    writeSlot(1, handWrittenSave("005", 99));
    const std::string before = readSlot(1);
    fs::create_directory(base / "save" / "SaveData01.sav.tmp");   // the new file cannot be made
    mapName.assign("009");
    EXPECT_EQ(saveSlot(1), 0);
    EXPECT_EQ(readSlot(1), before);
    fs::remove_all(base / "save");   // a missing folder is made again
    EXPECT_EQ(saveSlot(1), 1);
    EXPECT_TRUE(fs::exists(base / "save" / "SaveData01.sav"));
}

}  // namespace
