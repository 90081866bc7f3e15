// The pause menu and the shops played through the headless game: pausing, the floor warp to a
// check-flag floor, buying in one shop and finding the goods sold out in another.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/world.h"

using namespace scenario;

namespace {

// A game folder over the test floors with a text folder of its own for the shop files
// (UTF-8 here, Shift-JIS on disk).
std::filesystem::path shopWorld(const std::string& name, const std::string& debugIni,
                                const std::map<std::string, std::vector<std::string>>& shops) {
    namespace fs = std::filesystem;
    fs::path base = tempDir(name);
    fs::create_directories(base / "save");
    fs::create_directories(base / "text");
    for (const char* folder : {"data", "sound", "font", "map"})
        fs::create_directory_symlink(fs::path(MILTEQ_TEST_WORLD) / folder, base / folder);
    std::ofstream(base / "debug.ini", std::ios::binary) << platform::utf8ToCp932(debugIni);
    for (const auto& [floor, lines] : shops) {
        std::string bytes;
        for (const std::string& line : lines) bytes += platform::utf8ToCp932(line) + "\r\n";
        std::ofstream(base / "text" / ("[SHOP] " + floor + ".txt"), std::ios::binary) << bytes;
    }
    return base;
}

// The sounds and music started, in order, keeping only the names asked for.
std::vector<std::string> soundsNamed(const std::string& log, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::istringstream lines(log);
    std::string frame, name;
    while (lines >> frame >> name)
        for (const std::string& n : names)
            if (name == n) out.push_back(name);
    return out;
}

// From entry 0 of floors 27 and 28 one cell right onto the shop, or to the door one cell left.
const char* kToTheShop = "8 right\n12 -\n1 up\n";
// Decide, Up to "はい", Decide; then the result window waits for Decide.
const char* kBuy = "1 z\n30 -\n1 up\n20 -\n1 z\n40 -\n1 z\n40 -\n";

TEST(MenusScenario, TheMenuPausesPlayUntilCancel) {
    struct Case {
        const char* what;
        std::string script;
        int scene;
        bool paused;
    } cases[] = {
        {"no menu", "99 -\n18 -\n1 -\n300 -\n1 x\n60 -\n", 1, false},
        {"Cancel returns to play", "99 -\n18 -\n1 s\n300 -\n1 x\n60 -\n", 1, true},
        {"a Menu button still held opens it again", "99 -\n18 -\n1 s\n300 -\n1 s+x\n60 s\n", 2, true},
    };
    long long timeWithoutMenu = 0;
    for (const Case& c : cases) {
        auto base = makeWorld("pause", debugStart("026", 0));
        auto run = runHeadless(base, c.script, "--frames 560");
        std::filesystem::remove_all(base);
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(field(run.dump, "scene"), c.scene) << c.what;
        EXPECT_NE(run.dump.find("\"mapName\":\"026\""), std::string::npos) << c.what;
        // The floor clock (61 frames a unit) stands still for the 300 frames of the menu.
        const long long time = field(run.dump, "timeLeft");
        if (!c.paused) timeWithoutMenu = time;
        else EXPECT_GE(time, timeWithoutMenu + 4) << c.what;
    }
}

TEST(MenusScenario, ACheckFlagFloorCanBeWarpedTo) {
    // Floor 25: the box under entry 0 holds a check flag; door 0, two cells left, leads to
    // floor 26. There the menu opens on floor 26; Left, Decide, Up, Decide warps to floor 25.
    auto base = makeWorld("warp", debugStart("025", 0, "所持鍵数=1\r\n"));
    const std::string script = "99 -\n40 -\n1 z\n60 -\n16 left\n12 -\n1 up\n150 -\n"
                               "1 s\n60 -\n1 left\n20 -\n1 z\n30 -\n1 up\n20 -\n1 z\n200 -\n";
    auto run = runHeadless(base, script, "--frames 800");
    std::filesystem::remove_all(base);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(numbers(run.dump, "boxContent")[24], 29);
    EXPECT_EQ(field(run.dump, "scene"), 1);
    EXPECT_NE(run.dump.find("\"mapName\":\"025\""), std::string::npos);
    EXPECT_EQ(field(run.dump, "floorIndex"), 24);
    EXPECT_EQ(field(run.dump, "startPoint"), 0);
    EXPECT_EQ(field(run.dump, "pendingAction"), 0);
    // The door, then the question (a move of the cursor, Decide, a move of the pointer, Decide)
    // and the warp.
    EXPECT_EQ(soundsNamed(run.sounds, {"se_warp.wav", "se_ok.wav", "se_select.wav", "se_windowopen.wav"}),
              (std::vector<std::string>{"se_warp.wav", "se_windowopen.wav", "se_warp.wav", "se_select.wav",
                                        "se_ok.wav", "se_windowopen.wav", "se_select.wav", "se_ok.wav",
                                        "se_warp.wav"}));
}

TEST(MenusScenario, GoodsBoughtInOneShopAreSoldOutInTheNext) {
    const std::vector<std::string> shop27 = {"いらっしゃい！", "bg_tower2.png", "-", "# 砂時計", "21", "3",
                                             "# マジックアップ", "7", "-1", "# エアダッシュ", "27", "4"};
    const std::vector<std::string> shop28 = {"また来たね。", "bg_tower3.png", "-", "# 砂時計", "21", "3",
                                             "# ジャンプアップ", "12", "5", "# 売り物ではない", "3", "6"};
    auto base = shopWorld("shops", debugStart("027", 0, "所持コイン数=14\r\n"), {{"027", shop27}, {"028", shop28}});
    std::string script = "99 -\n18 -\n";
    script += kToTheShop;
    script += "60 -\n";
    script += kBuy;                        // the hourglass, 10 coins
    script += "1 down\n20 -\n";
    script += kBuy;                        // a magic up, 2 coins
    script += "1 x\n60 -\n16 left\n12 -\n1 up\n150 -\n";   // out, and through the door
    script += kToTheShop;
    script += "60 -\n";
    script += kBuy;                        // the hourglass again: sold out
    script += "1 x\n100 -\n";
    auto run = runHeadless(base, script, "--frames 1200");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "scene"), 1);
    EXPECT_NE(run.dump.find("\"mapName\":\"028\""), std::string::npos);
    EXPECT_EQ(field(run.dump, "coinCount"), 2);
    EXPECT_EQ(field(run.dump, "maxMp"), 16 + 2);
    EXPECT_EQ(numbers(run.dump, "abilityFlags")[10], 1);   // the hourglass
    auto soldOut = numbers(run.dump, "shopSoldOut");
    ASSERT_EQ(soldOut.size(), 32u);
    for (int n = 0; n < 32; ++n) EXPECT_EQ(soldOut[n], n == 3 ? 1 : 0) << n;
    // The shop has its own music; leaving brings back the floor's.
    EXPECT_EQ(soundsNamed(run.sounds, {"se_shopopen.wav", "se_shoping.wav", "BGM_Shop.mp3", "BGM_F001.mp3",
                                       "BGM_F003.mp3"}),
              (std::vector<std::string>{"BGM_F003.mp3", "se_shopopen.wav", "BGM_Shop.mp3", "se_shoping.wav",
                                        "se_shoping.wav", "BGM_F003.mp3", "BGM_F001.mp3", "se_shopopen.wav",
                                        "BGM_Shop.mp3", "BGM_F001.mp3"}));
    std::filesystem::remove_all(base);
}

TEST(MenusScenario, AShopCellWithoutItsFileDoesNothing) {
    auto base = shopWorld("noshop", debugStart("027", 0, "所持コイン数=14\r\n"), {});
    std::string script = std::string("99 -\n18 -\n") + kToTheShop + "60 -\n" + kBuy;
    auto run = runHeadless(base, script, "--frames 400");
    std::filesystem::remove_all(base);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "scene"), 1);
    EXPECT_EQ(field(run.dump, "pendingAction"), 0);
    EXPECT_EQ(field(run.dump, "coinCount"), 14);
    EXPECT_EQ(run.sounds.find("se_shopopen"), std::string::npos);
    EXPECT_NE(run.sounds.find("se_fieldicon"), std::string::npos);   // the player was on the shop
}

}  // namespace
