// The pause menu: the floor map's icons, the collection panel, cursor slides, the description
// strip and the warp question, driven frame by frame through the headless platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/status_bar.h"
#include "game/floor_load.h"
#include "game/play.h"
#include "game/save.h"
#include "menus/menus.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/progress.h"

namespace {

uint32_t pixel(int x, int y) { return platform::screenPixels()[y * 640 + x] & 0xffffff; }
uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

int solid(int w, int h, uint32_t colour) {
    platform::clearScreen();
    platform::drawRect(0, 0, w, h, platform::makeColour(colour >> 16, (colour >> 8) & 255, colour & 255), true);
    int image = platform::createImage(w, h);
    platform::captureScreen(0, 0, w, h, image);
    platform::clearScreen();
    return image;
}

// A colour of its own for cell n of a picture table.
uint32_t cellColour(int n) { return rgb(40 + 6 * n, 200 - 5 * n, 90); }

void feed(const std::string& script) {
    platform::headless::Options options;
    options.frameLimit = 2000;   // a question that never ends fails the test instead of hanging
    std::string error;
    ASSERT_TRUE(platform::headless::parseInputScript(script, options.input, error)) << error;
    platform::headless::configure(options);
}

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::configure({});
        ASSERT_EQ(platform::initialise({}), 0);
        baseDir.assign("/nonexistent-milteq-base");
        resetNewGame();
        setBuiltInBindings();
        for (int32_t* table : {st_cursor2, st_cursor3})
            for (int i = 0; i < 6; ++i) table[i] = -1;
        for (int32_t& c : st_map_icon) c = -1;
        for (int32_t& c : st_itemicon) c = -1;
        for (int32_t& c : st_font2) c = -1;
        for (int32_t& c : tileImages) c = -1;
        st_cursor1 = -1;
        for (int32_t* image : {&fadeFrom, &fadeTo, &spareScreen, &menuScreen}) *image = platform::createImage(640, 480);
        scene = Play;
        pendingFade = fadeHold = 0;
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
    }

    // Opens the menu on a floor; later frames read the script.
    void open(int floor, const std::string& script = "") {
        floorIndex = floor;
        decideLatch = cancelLatch = 0;
        openPauseMenu();
        feed(script);
    }
    // Main-loop frames of the menu scene.
    void frames(int n) {
        for (int i = 0; i < n && scene == PauseMenu; ++i) {
            waitFrame();
            readInput();
            platform::clearScreen();
            pauseMenuFrame();
        }
    }
    void place(int selection, int x, int y) {
        menuSelection = selection;
        menuCursorX = x;
        menuCursorY = y;
    }
};

TEST_F(PauseMenuTest, OpeningKeepsTheFieldOnScreenAndHandsOverWithAFade) {
    platform::drawRect(0, 0, 640, 480, platform::makeColour(10, 80, 30), true);
    open(57);
    EXPECT_EQ(pixel(320, 240), rgb(10, 80, 30));   // this frame still shows the field
    EXPECT_EQ(scene, PauseMenu);
    EXPECT_EQ(pendingFade, 2);
    EXPECT_EQ(fadeHold, 1);
    EXPECT_EQ(statusBarTopOnly, 1);
    // The cursor starts on the current floor: column 7, row 5.
    EXPECT_EQ(menuSelection, 57);
    EXPECT_EQ(menuCursorX, 52 + 30 * 7);
    EXPECT_EQ(menuCursorY, 62 + 28 * 5);
}

TEST_F(PauseMenuTest, MapIconsShowVisitsFindsAndCheckFlags) {
    for (int i = 0; i < 4; ++i) st_map_icon[i] = solid(30, 28, cellColour(i));
    struct Case {
        int floor, visited, keyTaken, boxOpened, content, cell;
    } cases[] = {
        {0, 0, 0, 0, -1, 0},              // never seen
        {11, 1, 0, 0, -1, 1},             // visited
        {22, 1, 1, 0, Coin, 1},           // the key alone is not enough
        {33, 1, 1, 1, Coin, 2},           // key and box taken
        {44, 0, 1, 1, Coin, 2},           // even without the visit mark
        {55, 0, 0, 0, CheckFlag, 3},      // a check flag wins over everything
        {99, 1, 1, 1, CheckFlag, 3},
    };
    for (const Case& c : cases) {
        floorVisited[c.floor] = c.visited;
        floorProgress[c.floor][1] = c.keyTaken;
        floorProgress[c.floor][2] = c.boxOpened;
        boxContent[c.floor] = c.content;
    }
    open(0);
    frames(1);
    for (const Case& c : cases) {
        const int x = 54 + 30 * (c.floor % 10), y = 64 + 28 * (c.floor / 10);
        EXPECT_EQ(pixel(x + 2, y + 2), cellColour(c.cell)) << "floor index " << c.floor;
    }
}

TEST_F(PauseMenuTest, ThePanelShowsTheMagicShotsAndItemsOwned) {
    for (int i = 0; i < 32; ++i) st_itemicon[i] = solid(32, 32, cellColour(i));
    progress.shotLevel[0] = 1;
    progress.shotLevel[1] = 0;
    progress.shotLevel[2] = 3;
    progress.abilityFlags[HoverDash] = 1;
    progress.abilityFlags[AirDash] = 1;
    progress.abilityFlags[TrueEye] = 2;   // only an exact 1 counts as owned
    progress.abilityFlags[EarthDiamondReplica] = 1;
    open(0);
    frames(1);
    const uint32_t empty = 0;
    struct Case {
        int cell;
        uint32_t seen;
    } cases[] = {
        {100, cellColour(MagicUp)},       {101, cellColour(BlazeShotItem)}, {102, empty},
        {103, cellColour(MagicalShotItem)}, {104, cellColour(AirDashItem)},  {105, empty},
        {112, empty},                     {119, cellColour(EarthDiamondReplicaItem)},
    };
    for (const Case& c : cases) {
        const int col = (c.cell - 100) % 4, row = (c.cell - 100) / 4;
        EXPECT_EQ(pixel(430 + 40 * col + 16, 148 + 40 * row + 16), c.seen) << "cell " << c.cell;
    }
}

TEST_F(PauseMenuTest, TheCursorSlidesOneCellInNineFrames) {
    struct Case {
        int selection, x, y;
        const char* keys;
        int endSelection, endX, endY;
    } cases[] = {
        {0, 52, 62, "right", 1, 82, 62},
        {0, 52, 62, "right+down", 1, 82, 62},   // a horizontal direction wins
        {55, 202, 202, "up+down", 65, 202, 230},  // Down wins over Up
        {55, 202, 202, "left", 54, 172, 202},
        {55, 202, 202, "up", 45, 202, 174},
        // Map column 9 into the panel, by the cursor's height.
        {9, 322, 62, "right", 100, 422, 140},
        {39, 322, 146, "right", 100, 422, 140},
        {49, 322, 174, "right", 104, 422, 180},
        {59, 322, 202, "right", 104, 422, 180},
        {69, 322, 230, "right", 108, 422, 220},
        {79, 322, 258, "right", 112, 422, 260},
        {89, 322, 286, "right", 116, 422, 300},
        // Panel column 0 back onto the map.
        {100, 422, 140, "left", 39, 322, 146},
        {104, 422, 180, "left", 49, 322, 174},
        {108, 422, 220, "left", 69, 322, 230},
        {112, 422, 260, "left", 79, 322, 258},
        {116, 422, 300, "left", 99, 322, 314},
        // Inside the panel.
        {105, 462, 180, "left", 104, 422, 180},
        {100, 422, 140, "down", 104, 422, 180},
        {106, 502, 180, "right", 107, 542, 180},
        {107, 542, 180, "up", 103, 542, 140},
        // The edges that hold the cursor.
        {0, 52, 62, "up", 0, 52, 62},
        {0, 52, 62, "left", 0, 52, 62},
        {90, 52, 314, "down", 90, 52, 314},
        {103, 542, 140, "right", 103, 542, 140},
        {100, 422, 140, "up", 100, 422, 140},
        {116, 422, 300, "down", 116, 422, 300},
    };
    for (const Case& c : cases) {
        open(0, std::string("1 ") + c.keys + "\n20 -\n");
        place(c.selection, c.x, c.y);
        frames(9);
        EXPECT_EQ(menuSliding, 0) << c.selection << " " << c.keys;
        EXPECT_EQ(menuSelection, c.endSelection) << c.selection << " " << c.keys;
        EXPECT_EQ(menuCursorX, c.endX) << c.selection << " " << c.keys;
        EXPECT_EQ(menuCursorY, c.endY) << c.selection << " " << c.keys;
    }
}

TEST_F(PauseMenuTest, HoldingRightWalksRowZeroIntoThePanel) {
    open(0, "200 right\n");
    frames(80);
    // Eight slides done, the ninth on its eighth step: 8 * 4 pixels overshoot the 30 of a cell.
    EXPECT_EQ(menuCursorX, 52 + 30 * 8 + 32);
    EXPECT_EQ(menuSliding, 1);
    frames(1);
    EXPECT_EQ(menuCursorX, 322);
    EXPECT_EQ(menuSelection, 9);
    EXPECT_EQ(menuCursorFrame, 4);   // 81 frames: 16 changes of picture, six pictures a round
    // The jump into the panel steps (422 - 322) / 8 = 12 and (140 - 62) / 8 = 9 a frame.
    frames(1);
    EXPECT_EQ(menuCursorX, 334);
    EXPECT_EQ(menuCursorY, 71);
    EXPECT_EQ(menuSelection, 100);
    frames(7);
    EXPECT_EQ(menuCursorX, 322 + 96);
    EXPECT_EQ(menuCursorY, 62 + 72);
    frames(1);
    EXPECT_EQ(menuCursorX, 422);
    EXPECT_EQ(menuCursorY, 140);
}

TEST_F(PauseMenuTest, TheStripShowsAFloorsFindsExitsAndShop) {
    for (int t = 209; t <= 221; ++t) tileImages[t] = solid(32, 32, cellColour(t - 200));
    for (int i : {4, 5, 29}) st_itemicon[i] = solid(32, 32, cellColour(i));
    const uint32_t grey = rgb(42, 42, 42);
    struct Case {
        int doors[4];
        int hasShop;
        std::vector<int> exitX;    // boxes from the left
        std::vector<int> upperTile;
        int shopX;                 // -1: no shop box
    } cases[] = {
        {{-1, 7, -1, 0}, 1, {160, 200}, {212, 213}, 248},   // sorted: -1 -1 0 7
        {{3, -1, -1, -1}, 0, {160}, {213}, -1},             // one exit takes the last tiles
        {{-1, -1, -1, -1}, 1, {}, {}, 168},
        {{2, 4, 6, 8}, 0, {160, 200, 240, 280}, {210, 211, 212, 213}, -1},
    };
    for (const Case& c : cases) {
        for (int d = 0; d < 4; ++d) doorLinks[40][d] = c.doors[d];
        floorHasShop[40] = c.hasShop;
        floorProgress[40][0] = floorProgress[40][1] = floorProgress[40][2] = 1;
        boxContent[40] = CheckFlag;
        open(40);
        frames(1);
        for (size_t m = 0; m < c.exitX.size(); ++m) {
            const int x = c.exitX[m];
            EXPECT_EQ(pixel(x + 2, 386), cellColour(c.upperTile[m] - 200)) << "exit " << m;
            EXPECT_EQ(pixel(x + 2, 444), cellColour(c.upperTile[m] + 8 - 200)) << "exit " << m;
            EXPECT_EQ(pixel(x + 32, 400), grey) << "exit " << m;
        }
        const int after = 160 + 40 * static_cast<int>(c.exitX.size());
        EXPECT_EQ(pixel(after + 4, 400), 0u);   // nothing past the last box
        if (c.shopX >= 0) {
            EXPECT_EQ(pixel(c.shopX + 2, 386), cellColour(9));
            EXPECT_EQ(pixel(c.shopX + 2, 444), cellColour(17));
            EXPECT_EQ(pixel(c.shopX + 32, 400), grey);
        }
        // The key, the box's item and the switch.
        EXPECT_EQ(pixel(40 + 16, 415 + 20), cellColour(5));
        EXPECT_EQ(pixel(76 + 16, 415 + 20), cellColour(29));
        EXPECT_EQ(pixel(112 + 16, 415 + 20), cellColour(4));
    }
}

TEST_F(PauseMenuTest, CollectionCellsDescribeWhatIsOwned) {
    progress.maxMp = 23;
    progress.shotLevel[0] = 3;
    progress.shotLevel[1] = 1;
    progress.shotLevel[2] = 0;
    progress.abilityFlags[TrueEye] = 2;
    progress.abilityFlags[EarthDiamondReplica] = 1;
    struct Case {
        int cell;
        int icon;
        const char* line1;
        const char* line3;
    } cases[] = {
        {100, MagicUp, "マジックポイント (最大MP : 23)", "このMPを使って各ショットが撃てる。"},
        {101, BlazeShotItem, "ブレイズショット (LV3) [攻撃魔法/消費MP3]", "威力はかなり高いが、飛距離はやや短め。"},
        {102, GravityShotItem, "グラヴィティショット (LV1) [重力魔法/消費MP2]", "消費MPが低い代わりに殺傷力は無い。"},
        {103, -1, "", ""},
        {104, -1, "", ""},
        {112, -1, "", ""},   // owned means exactly 1
        {119, EarthDiamondReplicaItem, "アースダイア・レプリカ [イベントアイテム]", "試練をクリアするための証のひとつ。"},
    };
    for (const Case& c : cases) {
        CollectionText text = collectionText(c.cell);
        EXPECT_EQ(text.icon, c.icon) << c.cell;
        EXPECT_STREQ(text.line1.c_str(), c.line1) << c.cell;
        EXPECT_STREQ(text.line3.c_str(), c.line3) << c.cell;
    }
    // The dash cell: the hover dash, replaced by the air dash once that is owned.
    struct Dash {
        int hover, air;
        int icon;
        const char* line1;
    } dashes[] = {
        {1, 0, HoverDashItem, "ホバーダッシュ [強化アイテム]"},
        {1, 1, AirDashItem, "エアダッシュ [強化アイテム]"},
        {0, 1, AirDashItem, "エアダッシュ [強化アイテム]"},
    };
    for (const Dash& d : dashes) {
        progress.abilityFlags[HoverDash] = d.hover;
        progress.abilityFlags[AirDash] = d.air;
        CollectionText text = collectionText(104);
        EXPECT_EQ(text.icon, d.icon);
        EXPECT_STREQ(text.line1.c_str(), d.line1);
    }
    EXPECT_STREQ(collectionText(104).line3.c_str(), "空中でも１度だけダッシュが可能になります。");

    // The strip draws the icon of the cell under the cursor.
    st_itemicon[EarthDiamondReplicaItem] = solid(32, 32, cellColour(26));
    open(0);
    place(119, 542, 300);
    frames(1);
    EXPECT_EQ(pixel(40 + 16, 399 + 16), cellColour(26));
}

TEST_F(PauseMenuTest, CancelReturnsToPlayButNotInTheMiddleOfASlide) {
    open(12, "1 right+x\n3 -\n");
    frames(1);
    EXPECT_EQ(scene, PauseMenu);   // the slide had started: Cancel waits for it
    open(12, "1 x\n");
    frames(1);
    EXPECT_EQ(scene, Play);
    EXPECT_EQ(pendingFade, 2);
    EXPECT_EQ(fadeHold, 1);
    EXPECT_EQ(actionLatches.jump, 1);   // the buttons still down do not act in play
    platform::clearScreen();
    platform::drawImage(0, 0, menuScreen, false);
    EXPECT_EQ(pixel(320, 240), 0u);   // the menu picture was given up
}

TEST_F(PauseMenuTest, TheWarpQuestion) {
    // Floor 31, one cell right of the current floor 30, holds a check flag.
    struct Case {
        const char* what;
        std::string afterDecide;   // input from the first frame of the window's opening
        int scene, pendingAction, floorIndex;
    } cases[] = {
        {"Decide twice answers no", "20 -\n1 z\n40 -\n", PauseMenu, NoAction, 30},
        {"Decide, Up, Decide warps", "16 -\n1 up\n10 -\n1 z\n40 -\n", Play, ReloadFloor, 31},
        {"Down also moves the pointer", "16 -\n1 down\n10 -\n1 z\n40 -\n", Play, ReloadFloor, 31},
        {"a second move takes it back", "16 -\n1 up\n10 -\n1 up\n10 -\n1 z\n40 -\n", PauseMenu, NoAction, 30},
        {"Decide while the pointer is still away from はい", "16 -\n1 up\n1 z\n40 -\n", PauseMenu, NoAction, 30},
        {"Cancel closes the window and the menu", "20 -\n1 x\n40 -\n", Play, NoAction, 30},
    };
    for (const Case& c : cases) {
        resetNewGame();
        boxContent[31] = CheckFlag;
        scene = Play;
        open(30, "1 right\n8 -\n1 z\n" + c.afterDecide);
        frames(10);
        EXPECT_EQ(scene, c.scene) << c.what;
        EXPECT_EQ(pendingAction, c.pendingAction) << c.what;
        EXPECT_EQ(floorIndex, c.floorIndex) << c.what;
        // The question window opened and closed: 16 frames each, with the question between.
        EXPECT_GT(platform::headless::framesPresented(), 32) << c.what;
    }
}

TEST_F(PauseMenuTest, DecideOutsideACheckFlagFloorAsksNothing) {
    boxContent[31] = CheckFlag;
    boxContent[3] = CheckFlag;   // its collection cell neighbour 103 is not a floor
    struct Case {
        const char* what;
        int selection, x, y;
        std::string script;
    } cases[] = {
        {"a floor without a flag", 30, 52, 146, "1 z\n40 -\n"},
        {"a collection cell", 103, 542, 140, "1 z\n40 -\n"},
        {"during the slide onto the flag", 30, 52, 146, "1 right\n4 -\n1 z\n40 -\n"},
    };
    for (const Case& c : cases) {
        open(30, c.script);
        place(c.selection, c.x, c.y);
        frames(15);
        EXPECT_EQ(platform::headless::framesPresented(), 0) << c.what;   // no window
        EXPECT_EQ(scene, PauseMenu) << c.what;
        EXPECT_EQ(pendingAction, NoAction) << c.what;
    }
}

}  // namespace
