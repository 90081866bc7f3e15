// The shop: reading shop files (good and bad), the goods' prices and effects, sold-out flags,
// the cursor and the purchase question, driven through the headless platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "game/play.h"
#include "game/save.h"
#include "menus/menus.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"
#include "world/floor.h"
#include "world/progress.h"

namespace fs = std::filesystem;

namespace {

// Masks off the top byte, so a pixel compares equal to an rgb() value whatever that byte holds;
// (300, 200) reads index 200 * 640 + 300 = 128300 of the 640-wide screen.
uint32_t pixel(int x, int y) { return platform::screenPixels()[y * 640 + x] & 0xffffff; }
// Packs red, green and blue as 0xRRGGBB, the form pixel() returns; rgb(255, 0, 0) is 0xff0000.
uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// Pixels of exactly one colour inside a rectangle.
int count(uint32_t colour, int x1, int y1, int x2, int y2) {
    // The rectangle is half-open, x1 to x2 - 1 and y1 to y2 - 1, so count(red, 480, 249, 620, 270)
    // looks at 140 * 21 = 2940 pixels and an empty or reversed range counts 0.
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += pixel(x, y) == colour;
    return n;
}

// An uncompressed 24-bit BMP of one colour.
std::string bmpBytes(int w, int h, uint32_t colour) {
    // Each BMP row is padded to a multiple of 4 bytes: a width of 60 gives 180 bytes, already a
    // multiple, while a width of 1 gives 3 rounded up to 4.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    std::string out;
    // BMP header fields are little-endian, so the lowest byte is written first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    // The 14-byte file header and the 40-byte info header make 54 bytes, which is both the pixel
    // data's offset and the start of the file size 54 + rowBytes * h.
    out += "BM";
    u32(54 + rowBytes * h);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    // One plane, 24 bits a pixel, then compression 0 for uncompressed data and the size of the
    // pixel data.
    u16(1);
    u16(24);
    u32(0);
    u32(static_cast<uint32_t>(rowBytes * h));
    // The two resolution fields, then zero palette colours and zero important colours, which a
    // 24-bit image does not use.
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // Every pixel is stored blue, green, red; with one colour the order of the rows does not
    // matter.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out += char(colour & 0xff);
            out += char((colour >> 8) & 0xff);
            out += char((colour >> 16) & 0xff);
        }
        // Zero bytes fill each row out to rowBytes.
        out.append(rowBytes - w * 3, '\0');
    }
    return out;
}

// Shop file lines written as the game stores them: Shift-JIS, CR LF.
std::string shopFile(const std::vector<std::string>& lines) {
    std::string out;
    // Every line, the last included, ends with CR LF; an empty list gives an empty file.
    for (const std::string& line : lines) out += platform::utf8ToCp932(line) + "\r\n";
    return out;
}

// Lays out a greeting, an empty background line, "-" for the shopkeeper, then three groups of a
// separator line, a kind and a sold-out index; with the defaults, goodsFile(21, 3) stocks kinds
// 21, 7 and 27 at prices 10, 2 and 10.
std::string goodsFile(int kind0, int index0, int kind1 = 7, int index1 = -1, int kind2 = 27, int index2 = 4) {
    return shopFile({"いらっしゃいませ", "", "-", "#", std::to_string(kind0), std::to_string(index0), "#",
                     std::to_string(kind1), std::to_string(index1), "#", std::to_string(kind2),
                     std::to_string(index2)});
}

void feed(const std::string& script) {
    platform::headless::Options options;
    // The limit is applied through configure, which replaces the options from any earlier feed.
    options.frameLimit = 3000;   // a window that never closes fails the test instead of hanging
    std::string error;
    // ASSERT_TRUE in a void helper returns from feed at once, so a bad script never reaches
    // configure.
    ASSERT_TRUE(platform::headless::parseInputScript(script, options.input, error)) << error;
    platform::headless::configure(options);
}

class ShopTest : public ::testing::Test {
protected:
    // Each test gets its own base folder with data and text folders and the game's font linked in;
    // baseDir and the platform's base folder are pointed at the same path, and the screens the
    // scenes draw into are made at 640 x 480.
    void SetUp() override {
        base_ = testfiles::makeBase("shop");
        fs::create_directories(base_ / "data");
        fs::create_directories(base_ / "text");
        fs::create_directory_symlink(fs::path(MILTEQ_TEST_WORLD) / "font", base_ / "font");   // the game's font
        baseDir.assign(base_.c_str());
        platform::setBaseFolder(base_.c_str());
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        resetNewGame();
        setBuiltInBindings();
        for (int32_t& c : st_itemicon) c = -1;
        st_cursor1 = -1;
        for (int32_t* image : {&fadeFrom, &fadeTo, &spareScreen, &menuScreen}) *image = platform::createImage(640, 480);
    }
    // Images are freed before the platform shuts down, and the folder goes last.
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
        fs::remove_all(base_);
    }

    // The shop read for a floor is "text/[SHOP] <floor>.txt", so open("028") finds no file when
    // only "027" was written.
    void writeShop(const std::string& floor, const std::string& bytes) {
        testfiles::writeBytes(base_ / "text" / ("[SHOP] " + floor + ".txt"), bytes);
    }
    // Opens the shop of a floor; later frames read the script.
    void open(const std::string& floor, const std::string& script = "") {
        // mapName picks the shop file; the latches are cleared so a case does not inherit one from
        // the case before, and the empty script keeps openShop's own frames free of input before
        // the real script drives the later frames.
        mapName.assign(floor.c_str());
        scene = Play;
        pendingAction = OpenShopAction;
        decideLatch = cancelLatch = 0;
        feed("");
        openShop();
        feed(script);
    }
    // Main-loop frames of the shop scene.
    void frames(int n) {
        // Stops as soon as the scene leaves Shop, so a case that leaves early runs no extra shop
        // frames.
        for (int i = 0; i < n && scene == Shop; ++i) {
            waitFrame();
            readInput();
            platform::clearScreen();
            shopFrame();
        }
    }

    fs::path base_;
};

TEST_F(ShopTest, TheFileStocksTheSlots) {
    // 300 characters, to show an over-long greeting does not push the goods out of their lines.
    const std::string longLine(300, 'a');
    struct Case {
        const char* what;
        std::string bytes;
        int kinds[3], indexes[3], prices[3];
        const char* priceTexts[3];
    } cases[] = {
        {"a full file", goodsFile(21, 3), {21, 7, 27}, {3, -1, 4}, {10, 2, 10}, {"10", " 2", "10"}},
        {"spaces before and text after the numbers",
         shopFile({"", "", "-", "", "  12 coins", " 5x", "", "\t9", "-1 never", "", "8", "0"}),
         {12, 9, 8}, {5, -1, 0}, {5, 3, 3}, {" 5", " 3", " 3"}},
        {"kinds no shop sells", goodsFile(3, 0, 28, -1, 29, 1), {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {"", "", ""}},
        {"kinds outside every table",
         shopFile({"", "", "-", "", "-7", "0", "", "99999999999", "1", "", "abc", "2"}),
         {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {"", "", ""}},
        {"sold-out flags that do not exist", goodsFile(7, 32, 8, -2, 9, 31), {-1, -1, 9}, {-1, -1, 31}, {-1, -1, 3}, {"", "", " 3"}},
        {"a file that ends early", shopFile({"", "", "-", "", "21", "3", "", "7"}), {21, -1, -1}, {3, -1, -1}, {10, -1, -1}, {"10", "", ""}},
        {"an empty file", "", {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {"", "", ""}},
        {"an over-long greeting", shopFile({longLine, "", "-", "", "21", "3", "", "7", "-1", "", "27", "4"}),
         {21, 7, 27}, {3, -1, 4}, {10, 2, 10}, {"10", " 2", "10"}},
        {"bytes that are not Shift-JIS",
         std::string("\x81\x20\xff\xfe\x82\r\n\x95\r\n\xa0\xfd\r\n\x81\r\n") + "21\r\n3\r\n\xfc\xfc\r\n7\r\n-1\r\n\r\n27\r\n4\r\n",
         {21, 7, 27}, {3, -1, 4}, {10, 2, 10}, {"10", " 2", "10"}},
    };
    // Every case rewrites the same "027" file; prices are shown right-aligned in two characters,
    // so 2 becomes " 2", and an empty slot has -1 for kind, index and price and an empty price
    // text.
    for (const Case& c : cases) {
        writeShop("027", c.bytes);
        open("027");
        EXPECT_EQ(scene, Shop) << c.what;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(shopKind[s], c.kinds[s]) << c.what << " slot " << s;
            EXPECT_EQ(shopSoldOutIndex[s], c.indexes[s]) << c.what << " slot " << s;
            EXPECT_EQ(shopPrice[s], c.prices[s]) << c.what << " slot " << s;
            EXPECT_STREQ(shopPriceText[s].c_str(), c.priceTexts[s]) << c.what << " slot " << s;
            if (c.kinds[s] < 0) {
                EXPECT_TRUE(shopName[s].empty()) << c.what << " slot " << s;
            }
        }
        // One frame shows that drawing a damaged or empty shop keeps the scene running.
        frames(1);
        EXPECT_EQ(scene, Shop) << c.what;
    }
}

TEST_F(ShopTest, PicturesComeOnlyFromTheDataFolder) {
    // Three colours apart from black, so a pixel tells which picture, if any, was drawn.
    const uint32_t back = rgb(30, 90, 150), keeper = rgb(120, 60, 20), secret = rgb(200, 10, 200);
    testfiles::writeBytes(base_ / "data" / "back.bmp", bmpBytes(640, 480, back));
    testfiles::writeBytes(base_ / "data" / "店主.bmp", bmpBytes(60, 40, keeper));
    testfiles::writeBytes(base_ / "secret.bmp", bmpBytes(640, 480, secret));
    const std::string absolute = (base_ / "secret.bmp").string();
    struct Case {
        std::string background, shopkeeper;
        uint32_t middle;       // at (300, 200)
        uint32_t keeperSpot;   // at (200, 470), where a 60 x 40 shopkeeper stands
    } cases[] = {
        {"back.bmp", "-", back, back},
        {"../secret.bmp", "-", 0, 0},
        {"..\\secret.bmp", "-", 0, 0},
        {"sub/../../secret.bmp", "-", 0, 0},
        {absolute, "-", 0, 0},
        {"", "店主.bmp", 0, keeper},
        {"", "../secret.bmp", 0, 0},
        {"", absolute, 0, 0},
    };
    // Only a plain name inside the data folder loads: "..", a backslash path or an absolute path
    // leaves the pixel black, and an empty background line or "-" for the shopkeeper draws nothing
    // there.
    for (const Case& c : cases) {
        writeShop("027", shopFile({"", c.background, c.shopkeeper, "", "7", "-1"}));
        open("027");
        frames(1);
        EXPECT_EQ(pixel(300, 200), c.middle) << c.background << " " << c.shopkeeper;
        EXPECT_EQ(pixel(200, 470), c.keeperSpot) << c.background << " " << c.shopkeeper;
    }
    // The shopkeeper stands on the bottom edge, centred on x 200: from (170, 440) to (230, 480).
    writeShop("027", shopFile({"", "", "店主.bmp", "", "7", "-1"}));
    open("027");
    frames(1);
    // (170, 440) and (229, 479) are the first and last pixels of the 60 x 40 picture; (169, 460)
    // and (200, 439) lie one pixel outside it.
    EXPECT_EQ(pixel(170, 440), keeper);
    EXPECT_EQ(pixel(229, 479), keeper);
    EXPECT_EQ(pixel(169, 460), 0u);
    EXPECT_EQ(pixel(200, 439), 0u);
}

TEST_F(ShopTest, EveryGoodsHasItsPriceAndEffect) {
    enum Effect { MaxMp, Shot, Flag };
    struct Case {
        int kind, price;
        const char* name;
        Effect effect;
        int which;   // shot or ability flag
    } cases[] = {
        {MagicUp, 2, "マジックアップ", MaxMp, 0},
        {BlazeShotItem, 3, "ブレイズショット", Shot, 0},
        {GravityShotItem, 3, "グラヴィティショット", Shot, 1},
        {MagicalShotItem, 3, "マジカルショット", Shot, 2},
        {HoverDashItem, 5, "ホバーダッシュ", Flag, HoverDash},
        {JumpUpItem, 5, "ジャンプアップ", Flag, JumpUp},
        {BreakPowerItem, 5, "ブレイクパワー", Flag, BreakPower},
        {BlastPowerItem, 5, "ブラストパワー", Flag, BlastPower},
        {BlastGuardItem, 5, "ブラストガード", Flag, BlastGuard},
        {ImpactPowerItem, 5, "インパクトパワー", Flag, ImpactPower},
        {ChainRingItem, 5, "チェインリング", Flag, ChainRing},
        {CreatePowerItem, 5, "クリエイトパワー", Flag, CreatePower},
        {TrueEyeItem, 5, "トゥルーアイ", Flag, TrueEye},
        {EternalCandleItem, 5, "エターナルキャンドル", Flag, EternalCandle},
        {HourglassItem, 10, "アワーグラス", Flag, Hourglass},
        {StabilityPendantItem, 8, "スタビリティペンダント", Flag, StabilityPendant},
        {AirDashItem, 10, "エアダッシュ", Flag, AirDash},
    };
    // Measures each purchase against the reset state: the maximum MP starts at 16 and the first
    // shot at level 1, so a bought MagicUp reads 2 and every other purchase reads 1.
    auto effect = [](const Case& c) {
        switch (c.effect) {
        case MaxMp: return progress.maxMp - 16;
        case Shot: return progress.shotLevel[c.which] - (c.which == 0 ? 1 : 0);
        default: return progress.abilityFlags[c.which];
        }
    };
    // Progress is reset per kind so effects do not pile up; tile code 44 at (10, 10) turns into
    // 120 only when the True Eye is bought.
    for (const Case& c : cases) {
        resetProgress();
        codeAt(10, 10) = 44;   // a hidden block, for the True Eye
        writeShop("027", goodsFile(c.kind, -1));
        open("027");
        EXPECT_STREQ(shopName[0].c_str(), c.name);
        bool bought = true;
        // One coin short: the refusal text, bought set false, the coins kept and no effect; then
        // the exact price leaves 0 coins.
        progress.coinCount = c.price - 1;
        EXPECT_STREQ(buyGoods(0, bought).c_str(), "所持コインが足りません。") << c.name;
        EXPECT_FALSE(bought);
        EXPECT_EQ(progress.coinCount, c.price - 1) << c.name;
        EXPECT_EQ(effect(c), 0) << c.name;

        progress.coinCount = c.price;
        EXPECT_EQ(std::string(buyGoods(0, bought).c_str()), std::string(c.name) + "を購入しました。");
        EXPECT_TRUE(bought);
        EXPECT_EQ(progress.coinCount, 0) << c.name;
        EXPECT_EQ(effect(c), c.effect == MaxMp ? 2 : 1) << c.name;
        EXPECT_EQ(codeAt(10, 10), c.kind == TrueEyeItem ? 120 : 44) << c.name;
    }
    // Texts that differ from what a box says about the same item.
    writeShop("027", goodsFile(MagicUp, -1, BreakPowerItem, -1));
    open("027");
    EXPECT_STREQ(shopLine2[0].c_str(), "最大MPが2アップします。");
    EXPECT_STREQ(shopLine1[1].c_str(), "ブレイズショットを強化するアイテム。");
}

TEST_F(ShopTest, SoldOutFlagsAreSharedByEveryShop) {
    writeShop("027", goodsFile(HourglassItem, 3, MagicUp, -1));
    writeShop("028", goodsFile(BlazeShotItem, -1, MagicUp, -1, JumpUpItem, 3));
    // 30 coins cover the hourglass at 10 and two MagicUps at 2 each, leaving 30 - 10 - 4 = 16.
    progress.coinCount = 30;
    open("027");
    frames(1);
    bool bought = false;
    buyGoods(0, bought);
    EXPECT_TRUE(bought);
    EXPECT_EQ(shopSoldOut[3], 1);
    EXPECT_EQ(shopPrice[0], -1);
    EXPECT_STREQ(buyGoods(0, bought).c_str(), "アワーグラスは売り切れです。");
    EXPECT_FALSE(bought);
    EXPECT_EQ(progress.coinCount, 20);
    // Goods without a flag sell again and again.
    buyGoods(1, bought);
    buyGoods(1, bought);
    EXPECT_EQ(progress.maxMp, 16 + 4);
    EXPECT_EQ(progress.coinCount, 16);

    // The other shop's slot with flag 3 shows "売り切れ" in red where its price would be.
    open("028");
    EXPECT_EQ(shopPrice[2], 5);   // until the first frame shows it sold out
    frames(1);
    EXPECT_EQ(shopPrice[2], -1);
    const uint32_t red = rgb(255, 0, 0);
    EXPECT_GT(count(red, 480, 249, 620, 270), 20);
    EXPECT_EQ(count(red, 480, 141, 620, 162), 0);   // the blaze shot still has its price
    EXPECT_STREQ(buyGoods(2, bought).c_str(), "ジャンプアップは売り切れです。");
    EXPECT_EQ(progress.abilityFlags[JumpUp], 0);
    EXPECT_EQ(progress.coinCount, 16);
}

TEST_F(ShopTest, TheCursorStepsAndWraps) {
    writeShop("027", goodsFile(21, 3));
    // Each move is one frame of a direction and 8 idle frames, so one slide of 9 frames finishes
    // before the next key.
    open("027", "1 down\n8 -\n1 down\n8 -\n1 down\n8 -\n1 down\n8 -\n1 up\n8 -\n1 up\n8 -\n1 up+down\n8 -\n");
    struct Step {
        int frames, y, selection;
    } steps[] = {
        {9, 197, 1}, {9, 251, 2}, {9, 305, 3},
        {1, 285, 0}, {7, 145, 0}, {1, 143, 0},    // Down on "店を出る": 20 a frame, then the target
        {1, 163, 3}, {8, 303, 3},                 // Up on the first goods wraps to 303
        {9, 249, 2},                              // and 54 up from there
        {9, 303, 3},                              // Down wins over Up
    };
    // Downward slides are 54 a frame-run (143, 197, 251, 305); Down on row 3 wraps to 0 at 20
    // pixels a frame, 305 to 145 in 8 frames, then snaps to 143, while Up on row 0 climbs from 143
    // by 20 to end at 303.
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_EQ(menuCursorY, s.y);
        EXPECT_EQ(menuSelection, s.selection);
        EXPECT_EQ(menuCursorX, 380);
    }
}

TEST_F(ShopTest, BuyingThroughTheQuestion) {
    // Decide opens the question, 16 frames let it open, Up puts the pointer on はい, 10 frames later
    // Decide confirms and 40 frames show the result.
    const std::string yes = "1 z\n16 -\n1 up\n10 -\n1 z\n40 -\n";
    struct Case {
        const char* what;
        int coins, selection, y;
        std::string script;
        int sceneAfter, coinsAfter, soldOut;
        bool windows;   // a question or message window was shown
    } cases[] = {
        {"はい buys and the shop stays open", 12, 0, 143, yes + "1 z\n40 -\n", Shop, 2, 1, true},
        {"いいえ buys nothing", 12, 0, 143, "1 z\n20 -\n1 z\n40 -\n", Shop, 12, 0, true},
        {"Cancel in the question leaves the shop", 12, 0, 143, "1 z\n20 -\n1 x\n40 -\n", Play, 12, 0, true},
        {"Cancel on the result leaves the shop", 12, 0, 143, yes + "1 x\n40 -\n", Play, 2, 1, true},
        {"too few coins", 9, 0, 143, yes + "1 z\n40 -\n", Shop, 9, 0, true},
        {"Decide on 店を出る leaves", 12, 3, 303, "1 z\n40 -\n", Play, 12, 0, false},
        {"nothing for sale", 12, 2, 251, "1 z\n40 -\n", Shop, 12, 0, false},
        {"Cancel while the cursor slides", 12, 0, 143, "1 down+x\n40 -\n", Play, 12, 0, false},
    };
    for (const Case& c : cases) {
        resetNewGame();
        progress.coinCount = c.coins;
        // Slot 0 is the hourglass at 10 coins with flag 3, slot 1 a MagicUp, slot 2 a kind no shop
        // sells, and row 3 is 店を出る at y 303.
        writeShop("027", goodsFile(HourglassItem, 3, MagicUp, -1, 3, 0));
        open("027", c.script);
        // Placed after open so the case starts on that row; one main-loop frame is enough because
        // the question, message and fade frames run inside it and are counted by framesPresented.
        menuSelection = c.selection;
        menuCursorY = c.y;
        frames(1);
        EXPECT_EQ(scene, c.sceneAfter) << c.what;
        EXPECT_EQ(progress.coinCount, c.coinsAfter) << c.what;
        EXPECT_EQ(shopSoldOut[3], c.soldOut) << c.what;
        // Leaving fades out in 17 frames; each window opens and closes in 16 frames each.
        const long presented = platform::headless::framesPresented() - (c.sceneAfter == Play ? 17 : 0);
        EXPECT_EQ(presented > 0, c.windows) << c.what;
        if (c.sceneAfter == Play) {
            EXPECT_EQ(pendingFade, 2) << c.what;
            EXPECT_EQ(fadeHold, 1) << c.what;
        }
    }
}

// Without a file for floor 028 the shop never opens: the scene stays Play, the pending action is
// cleared and no frame is shown.
TEST_F(ShopTest, AFloorWithoutAShopFileJustGoesOn) {
    writeShop("027", goodsFile(21, 3));
    open("028");
    EXPECT_EQ(scene, Play);
    EXPECT_EQ(pendingAction, NoAction);
    EXPECT_EQ(platform::headless::framesPresented(), 0);
}

}  // namespace
