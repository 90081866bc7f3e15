// The pause menu: the map of all floors, the collection panel, their descriptions and the
// warp to a check-flag floor.
#include <algorithm>
#include <string>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/message_window.h"
#include "events/status_bar.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/progress.h"

namespace {

// Screen size used for every full-screen capture and image this menu makes.
constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// The floor map: 10 x 10 cells of 30 x 28 pixels; the collection panel: 4 x 5 cells of 40.
constexpr int kMapLeft = 52, kMapTop = 62, kMapStepX = 30, kMapStepY = 28;
// These are the cursor positions of the last column and the last row, not pixel edges; steer lets
// the cursor move right or down only while it is left of or above them.
constexpr int kMapRight = kMapLeft + 9 * kMapStepX, kMapBottom = kMapTop + 9 * kMapStepY;   // 322, 314
// The panel holds cells 100..119 in 4 columns and 5 rows; cell 100 sits at x 422, y 140, and each
// neighbour is 40 pixels on.
constexpr int kPanelLeft = 422, kPanelTop = 140, kPanelStep = 40;
constexpr int kPanelRight = kPanelLeft + 3 * kPanelStep, kPanelBottom = kPanelTop + 4 * kPanelStep;   // 542, 300
constexpr int kPanelFirst = 100, kPanelCells = 20;
// Cursors left of this x are on the map.
constexpr int kPanelEdge = 390;

// A slide lasts 9 frames: 8 steps, then the cursor lands on its target.
constexpr int kSlideSteps = 8;

// Floor f sits in column f % 10 and row f / 10; floor 23, for example, puts the cursor at x 52 +
// 90 = 142 and y 62 + 56 = 118.
int floorCursorX(int f) { return kMapLeft + kMapStepX * (f % 10); }
int floorCursorY(int f) { return kMapTop + kMapStepY * (f / 10); }
// Cell 105 is panel index 5, so column 1 and row 1, which gives x 462 and y 180.
int panelCursorX(int cell) { return kPanelLeft + kPanelStep * ((cell - kPanelFirst) % 4); }
int panelCursorY(int cell) { return kPanelTop + kPanelStep * ((cell - kPanelFirst) / 4); }

// Kinds outside 0..31 give -1 instead of indexing past the icon table.
int32_t icon(int kind) { return kind >= 0 && kind < 32 ? st_itemicon[kind] : -1; }
// Only a flag of exactly 1 counts as owned, so any other stored value reads as not owned.
bool hasFlag(int flag) { return progress.abilityFlags[flag] == 1; }

// The map icon of a floor: 0 unseen, 1 visited, 2 key and box taken, 3 a check flag.
int mapIcon(int f) {
    // Later tests override earlier ones: a check flag wins over a taken key and box, which wins
    // over visited, so an unvisited floor whose box is a check flag still shows icon 3.
    int cell = 0;
    if (floorVisited[f] == 1) cell = 1;
    if (floorProgress[f][KeySlot] == 1 && floorProgress[f][BoxSlot] == 1) cell = 2;
    if (boxContent[f] == CheckFlag) cell = 3;
    return cell;
}

// Composes the static menu picture once: background, each floor's icon and number, and the owned
// collection icons. openPauseMenu captures it into menuScreen, and each frame only redraws that
// capture.
void drawComposedMenu() {
    platform::drawImageFile(0, 0, dataPath("/data/st_menu_window.png").c_str(), false);
    for (int f = 0; f < kFloorCount; ++f) {
        const int col = f % 10, row = f / 10;
        platform::drawImage(54 + kMapStepX * col, 64 + kMapStepY * row, st_map_icon[mapIcon(f)], true);
        drawNumber(MapNumber, f, 60 + kMapStepX * col, 70 + kMapStepY * row);
    }
    // The icon is drawn 8 pixels inside the cell's cursor position.
    auto drawPanelIcon = [](int cell, int kind) {
        platform::drawImage(panelCursorX(cell) + 8, panelCursorY(cell) + 8, icon(kind), true);
    };
    // The magic-up cell is drawn whatever the progress is.
    drawPanelIcon(kPanelFirst, MagicUp);
    for (int shot = 0; shot < 3; ++shot)
        if (progress.shotLevel[shot] > 0) drawPanelIcon(kPanelFirst + 1 + shot, BlazeShotItem + shot);
    // Ability flag n goes to cell 104 + n with the icon HoverDashItem + n, so the ability flags
    // and item kinds must keep the same order.
    for (int flag = HoverDash; flag <= EarthDiamondReplica; ++flag)
        if (hasFlag(flag)) drawPanelIcon(kPanelFirst + 4 + flag, HoverDashItem + flag);
    // The air dash is drawn over the hover dash it improves.
    if (hasFlag(AirDash)) drawPanelIcon(kPanelFirst + 4 + HoverDash, AirDashItem);
}

// Stores the target and a per-frame step; advanceSlide adds the step 8 times and then jumps to the
// target. The steps therefore need not cover the distance exactly: a map row step of 3 moves 24 of
// 28 pixels, and the landing adds the last 4.
void startSlide(int targetX, int targetY, int selection, int stepX, int stepY) {
    menuTargetX = targetX;
    menuTargetY = targetY;
    menuSelection = selection;
    menuStepX = stepX;
    menuStepY = stepY;
    menuSliding = 1;
    menuSlideFrame = 0;
}

// From the map's last column into the panel row beside the cursor.
void slideIntoPanel() {
    // Picks the panel row beside the map row. Map rows sit at y 62, 90, … 314, so rows 0–3 lead to
    // panel row 0, 174 and 202 to row 1, 230 to row 2, 258 to row 3, and 286 and 314 to row 4.
    const int y = menuCursorY;
    const int row = y <= 146 ? 0 : y <= 202 ? 1 : y <= 230 ? 2 : y <= 258 ? 3 : 4;
    // From y 202, the target is panel row 1 at y 180 and cell 104. The steps are (422 − 322) / 8 =
    // 12 and (180 − 202) / 8 = -2, truncated, and the landing corrects the rest.
    const int targetY = kPanelTop + kPanelStep * row;
    startSlide(kPanelLeft, targetY, kPanelFirst + 4 * row, (kPanelLeft - menuCursorX) / kSlideSteps,
               (targetY - y) / kSlideSteps);
}

// From the panel's first column back onto the map's last column.
void slideOntoMap() {
    const int y = menuCursorY;
    // Panel rows at y 140, 180, 220, 260 and 300 map back to floor rows 3, 4, 6, 7 and 9. The
    // selection becomes the last column of that row, for example 10 * 4 + 9 = 49.
    const int row = y <= 140 ? 3 : y <= 180 ? 4 : y <= 220 ? 6 : y <= 260 ? 7 : 9;
    const int targetY = kMapTop + kMapStepY * row;
    startSlide(kMapRight, targetY, 10 * row + 9, (kMapRight - menuCursorX) / kSlideSteps,
               (targetY - y) / kSlideSteps);
}

// Starts at most one slide. On the map, Right in the last column enters the panel; on the panel,
// Left in the first column returns to the map. Other presses at an edge do nothing. The selection
// changes at once, so the description shows the target during the slide.
void steer(int horizontal, int vertical) {
    const int x = menuCursorX, y = menuCursorY, s = menuSelection;
    // Map cursors never pass x 322 and panel cursors start at 422, so the x alone tells the side.
    if (x < kPanelEdge) {
        // The map's horizontal step of 4 overshoots 30 by 2, and the landing pulls it back. The
        // panel steps of 5 cover 40 exactly.
        if (vertical < 0 && y > kMapTop) startSlide(x, y - kMapStepY, s - 10, 0, -3);
        else if (vertical > 0 && y < kMapBottom) startSlide(x, y + kMapStepY, s + 10, 0, 3);
        else if (horizontal < 0 && x > kMapLeft) startSlide(x - kMapStepX, y, s - 1, -4, 0);
        else if (horizontal > 0 && x < kMapRight) startSlide(x + kMapStepX, y, s + 1, 4, 0);
        else if (horizontal > 0) slideIntoPanel();
    } else {
        if (vertical < 0 && y > kPanelTop) startSlide(x, y - kPanelStep, s - 4, 0, -5);
        else if (vertical > 0 && y < kPanelBottom) startSlide(x, y + kPanelStep, s + 4, 0, 5);
        else if (horizontal < 0 && x > kPanelLeft) startSlide(x - kPanelStep, y, s - 1, -5, 0);
        else if (horizontal < 0) slideOntoMap();
        else if (horizontal > 0 && x < kPanelRight) startSlide(x + kPanelStep, y, s + 1, 5, 0);
    }
}

// Called every frame. The first call of a slide plays the select sound, calls 1..8 add the step,
// and the ninth sets the target and ends the slide.
void advanceSlide() {
    if (!menuSliding) return;
    if (menuSlideFrame == 0) playSe(se_select);
    if (++menuSlideFrame <= kSlideSteps) {
        menuCursorX += menuStepX;
        menuCursorY += menuStepY;
        return;
    }
    menuCursorX = menuTargetX;
    menuCursorY = menuTargetY;
    menuSliding = 0;
    menuSlideFrame = 0;
}

DynString number(int value) { return DynString(std::to_string(value).c_str()); }

// A box behind a tile pair of the floor's tile sheet, as the exits and the shop are shown.
void drawTileBox(int x, int upperTile, int lowerTile) {
    // A dark grey rectangle, 32 by 64, sits behind the two stacked tiles.
    platform::drawRect(x + 1, 384, x + 33, 448, platform::makeColour(42, 42, 42), true);
    platform::drawImage(x, 383, tileImages[upperTile], true);
    platform::drawImage(x, 415, tileImages[lowerTile], true);
}

// Floors are shown counting from 1. Key, box and switch icons appear only for taken slots. Linked
// exits follow in rising order from x 160, 40 apart, and the shop box comes 8 pixels after the
// last exit.
void describeFloor(int f) {
    drawShadowText(40, 382, concat("フロア ", number(f + 1)), White);
    if (boxContent[f] == CheckFlag) {
        drawShadowText(406, 393, DynString("決定ボタンで"), Yellow);
        drawShadowText(384, 416, DynString("このフロアに移動"), Yellow);
    }
    if (floorProgress[f][KeySlot] == 1) platform::drawImage(40, 415, icon(KeyObject), true);
    if (floorProgress[f][BoxSlot] == 1) platform::drawImage(76, 415, icon(boxContent[f]), true);
    if (floorProgress[f][SwitchSlot] == 1) platform::drawImage(112, 415, icon(SwitchObject), true);

    // Sorting a copy leaves the floor's door order in doorLinks as it is.
    int32_t exits[kDoorCount];
    std::copy(doorLinks[f], doorLinks[f] + kDoorCount, exits);
    std::sort(exits, exits + kDoorCount);
    int drawn = 0;
    for (int k = 0; k < kDoorCount; ++k) {
        // -1 is no link, so it is skipped and takes no position; the tile pair follows the
        // position in the sorted copy.
        if (exits[k] == -1) continue;
        const int x = 160 + 40 * drawn++;
        drawTileBox(x, 210 + k, 218 + k);
        drawNumber(MapNumber, exits[k] - 1, x + 7, 402);
    }
    if (floorHasShop[f] == 1) drawTileBox(160 + 40 * drawn + 8, 209, 217);
}

// An empty first line means the cell is not owned, so nothing is drawn for it.
void describeCollection(int cell) {
    const CollectionText text = collectionText(cell);
    if (text.line1.empty()) return;
    platform::drawImage(40, 399, icon(text.icon), true);
    drawShadowText(80, 382, text.line1, SkyBlue);
    drawShadowText(80, 405, text.line2, White);
    drawShadowText(80, 428, text.line3, White);
}

// Captures the current screen as the fade source. It replaces menuScreen with a fresh blank image,
// then returns to the play scene and holds the action buttons.
void closePauseMenu() {
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::freeImage(menuScreen);
    menuScreen = platform::createImage(W, H);
    pendingFade = 2;
    fadeHold = 1;
    scene = Play;
    holdActionButtons();
}

// The collection texts of the abilities, by flag.
struct AbilityText {
    const char* line1;
    const char* line2;
    const char* line3;
};
// Indexed by ability flag from HoverDash to EarthDiamondReplica, in the flag order.
constexpr AbilityText kAbilityTexts[] = {
    {"ホバーダッシュ [強化アイテム]", "魔力を足に集中し、瞬発力を上げる魔法。", "移動中は足元の影響を受けないが急には止まれない。"},
    {"ジャンプアップ [強化アイテム]", "体が軽くなる不思議な魔法の羽根。", "主人公のジャンプ力が上昇します。"},
    {"ブレイクパワー [強化アイテム]", "ブレイズショットに破壊能力が追加。", "破壊可能な壁を破壊できるようになります。"},
    {"ブラストパワー [強化アイテム]", "ブレイズショットに爆発能力が追加。", "弾が着弾すると爆発が発生します。"},
    {"ブラストガード [強化アイテム]", "ブレイズショットに敵弾破壊能力が追加。", "着弾による爆発で敵弾も消滅させます。"},
    {"インパクトパワー [強化アイテム]", "グラヴィティショットがさらに強化。", "一部のブロックも移動させることができます。"},
    {"チェインリング [強化アイテム]", "マジカルショットに魔力連鎖能力が追加。", "魔力を秘めたブロックが反応します。"},
    {"クリエイトパワー [強化アイテム]", "マジカルショットに創造能力が追加。", "着弾点にブロックを作れるようになります。"},
    {"トゥルーアイ [強化アイテム]", "全てを見透かす真実の眼。", "今まで見れなかったブロックが現れます。"},
    {"エターナルキャンドル [強化アイテム]", "永遠に消えることのない魔法の灯。", "暗い場所も明るく照らしてくれるでしょう。"},
    {"アワーグラス [強化アイテム]", "所持すると時間にゆとりができる砂時計。", "各フロアの制限時間が少し延びます。"},
    {"スタビリティペンダント [強化アイテム]", "不思議な力で空間を安定させるペンダント。", "おかしな慣性が少しだけ改善されます。"},
    {"ファイアルビー・レプリカ [イベントアイテム]", "火の四宝の模造品。", "試練をクリアするための証のひとつ。"},
    {"アクアサファイア・レプリカ [イベントアイテム]", "水の四宝の模造品。", "試練をクリアするための証のひとつ。"},
    {"ウィンドエメラルド・レプリカ [イベントアイテム]", "風の四宝の模造品。", "試練をクリアするための証のひとつ。"},
    {"アースダイア・レプリカ [イベントアイテム]", "土の四宝の模造品。", "試練をクリアするための証のひとつ。"},
};
static_assert(sizeof kAbilityTexts / sizeof kAbilityTexts[0] == kPanelCells - 4,
              "one text for each ability cell 104..119");
// Shown in cell 104 instead of the hover dash text once the air dash is owned, matching the icon
// drawn over it.
constexpr AbilityText kAirDashText = {"エアダッシュ [強化アイテム]", "ホバーダッシュをさらに強化した魔法。",
                                      "空中でも１度だけダッシュが可能になります。"};

// The shots' texts: name with its level, then the two lines.
struct ShotText {
    const char* name;
    const char* kindAndCost;
    const char* line2;
    const char* line3;
};
// Indexed by shot 0..2, which are cells 101..103.
constexpr ShotText kShotTexts[3] = {
    {"ブレイズショット", " [攻撃魔法/消費MP3]", "火球を発生させる攻撃専用の魔法。", "威力はかなり高いが、飛距離はやや短め。"},
    {"グラヴィティショット", " [重力魔法/消費MP2]", "重力を操り触れた敵を弾き飛ばす魔法。", "消費MPが低い代わりに殺傷力は無い。"},
    {"マジカルショット", " [変化魔法/消費MP4]", "敵をブロックに変化させる特殊な魔法。", "その効果のためか消費MPが非常に多い。"},
};

}  // namespace

// Selections outside 100..119, which include every floor cell, and cells not owned return icon -1
// and three empty lines. For example, cell 102 with gravity shot level 2 gives "グラヴィティショット (LV2)
// [重力魔法/消費MP2]".
CollectionText collectionText(int selection) {
    CollectionText text{-1, DynString(""), DynString(""), DynString("")};
    const int index = selection - kPanelFirst;
    if (index < 0 || index >= kPanelCells) return text;
    auto fill = [&](int iconCell, DynString line1, const char* line2, const char* line3) {
        text.icon = iconCell;
        text.line1 = line1;
        text.line2 = DynString(line2);
        text.line3 = DynString(line3);
    };
    // Cell 100 always has text, showing the current maximum MP.
    if (index == 0) {
        fill(MagicUp, concat(concat("マジックポイント (最大MP : ", number(progress.maxMp)), ")"),
             "現在の主人公の魔力を数値で表したもの。", "このMPを使って各ショットが撃てる。");
    } else if (index <= 3) {
        const int level = progress.shotLevel[index - 1];
        const ShotText& shot = kShotTexts[index - 1];
        if (level > 0)
            fill(BlazeShotItem + index - 1, concat(concat(concat(concat(shot.name, " (LV"), number(level)), ")"), shot.kindAndCost),
                 shot.line2, shot.line3);
    } else {
        const int flag = index - 4;
        if (flag == HoverDash && hasFlag(AirDash)) {
            fill(AirDashItem, DynString(kAirDashText.line1), kAirDashText.line2, kAirDashText.line3);
        } else if (hasFlag(flag)) {
            const AbilityText& a = kAbilityTexts[flag];
            fill(HoverDashItem + flag, DynString(a.line1), a.line2, a.line3);
        }
    }
    return text;
}

// The field is captured first and then drawn back after the menu has been composed and captured.
// The visible frame stays the field until the fade.
void openPauseMenu() {
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::clearScreen();
    drawComposedMenu();
    int w = 0, h = 0;
    // A nonzero result means menuScreen is no usable image, so a new one is made before capturing
    // into it.
    if (platform::imageSize(menuScreen, &w, &h) != 0) menuScreen = platform::createImage(W, H);
    platform::captureScreen(0, 0, W, H, menuScreen);
    platform::drawImage(0, 0, fadeFrom, false);

    // An out-of-range floor index puts the cursor on floor 0.
    const int f = floorIndex >= 0 && floorIndex < kFloorCount ? floorIndex : 0;
    menuSelection = f;
    menuCursorX = floorCursorX(f);
    menuCursorY = floorCursorY(f);
    menuSliding = 0;
    menuSlideFrame = 0;
    menuStepX = menuStepY = 0;
    menuTargetX = menuCursorX;
    menuTargetY = menuCursorY;
    menuCursorFrame = 0;
    menuCursorTick = 0;

    statusBarTopOnly = 1;
    fadeHold = 1;
    pendingFade = 2;
    scene = PauseMenu;
}

// Runs every frame in this order: redraw the cached menu, start a slide from the pad, animate and
// move the cursor, and describe the selection. Decide and Cancel are handled only when no slide is
// running.
void pauseMenuFrame() {
    platform::drawImage(0, 0, menuScreen, false);
    drawStatusBar();

    const int pad = input.padBits;
    int vertical = pad & kPadDown ? 1 : pad & kPadUp ? -1 : 0;
    const int horizontal = pad & kPadRight ? 1 : pad & kPadLeft ? -1 : 0;
    // On a diagonal press, the horizontal part wins.
    if (horizontal != 0) vertical = 0;
    if (!menuSliding) steer(horizontal, vertical);

    // The cursor picture advances once every 5 frames through frames 0..5, so one cycle takes 30
    // frames.
    if (++menuCursorTick > 4) {
        menuCursorTick = 0;
        menuCursorFrame = menuCursorFrame >= 5 ? 0 : menuCursorFrame + 1;
    }
    advanceSlide();

    const int32_t* cursor = menuCursorX < kPanelEdge ? st_cursor3 : st_cursor2;
    platform::drawImage(menuCursorX, menuCursorY, cursor[menuCursorFrame], true);

    if (menuSelection >= 0 && menuSelection < kFloorCount) describeFloor(menuSelection);
    else describeCollection(menuSelection);

    if (menuSliding) return;
    // Only floors whose box holds a check flag can be warped to.
    if (input.decidePressed && menuSelection >= 0 && menuSelection < kFloorCount &&
        boxContent[menuSelection] == CheckFlag) {
        playSe(se_ok);
        const Answer answer = askYesNo(DynString("このフロアに移動しますか？"));
        // The game quit or went back to the title, so the menu is left as it is.
        if (answer == Answer::Abandoned) return;
        if (answer == Answer::Yes) {
            // The play scene reloads the chosen floor from its entry point 0.
            pendingAction = ReloadFloor;
            floorIndex = menuSelection;
            // This makes the following Cancel test close the menu in this same frame.
            input.cancelPressed = 1;
        }
    }
    // askYesNo leaves Cancel pressed when Cancel ended the question, so cancelling the question
    // also closes the menu.
    if (input.cancelPressed) closePauseMenu();
}
