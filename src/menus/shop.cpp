// The floor shops: the shop file, the goods table, choosing, buying and leaving.
#include <iterator>
#include <string>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/message_window.h"
#include "events/status_bar.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/floor_changes.h"
#include "world/map_file.h"
#include "world/progress.h"
#include "world/render.h"

// Filled by stockShop. A price of -1 marks a slot as not for sale or sold out; shopFrame and
// buyGoods also set -1 once a slot is sold out.
int32_t shopKind[kShopSlots], shopSoldOutIndex[kShopSlots], shopPrice[kShopSlots];
// The price text is at least two characters, padded with a leading space.
DynString shopPriceText[kShopSlots], shopName[kShopSlots], shopLine1[kShopSlots], shopLine2[kShopSlots];

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// One kind of goods: its item kind (also its icon), texts and price in coins.
struct ShopGoods {
    // The item kind, which also indexes st_itemicon in shopFrame.
    int32_t kind;
    const char* name;
    const char* line1;
    const char* line2;
    int32_t price;
};

// Only looked up by kind through findShopGoods, so the order of entries does not matter.
constexpr ShopGoods kGoods[] = {
    {MagicUp, "マジックアップ", "主人公の魔力許容量が上昇するアイテム。", "最大MPが2アップします。", 2},
    {BlazeShotItem, "ブレイズショット", "火球を発生させる攻撃専用の魔法。", "ショットの飛距離がさらに延びます。", 3},
    {GravityShotItem, "グラヴィティショット", "重力を操り触れた敵を弾き飛ばす魔法。", "ショットの飛距離がさらに延びます。", 3},
    {MagicalShotItem, "マジカルショット", "敵をブロックに変化させる特殊な魔法。", "ショットの飛距離がさらに延びます。", 3},
    {HoverDashItem, "ホバーダッシュ", "魔力を足に集中し、瞬発力を上げる魔法。", "移動中は足元の影響を受けないが急には止まれない。", 5},
    {JumpUpItem, "ジャンプアップ", "体が軽くなる不思議な魔法の羽根。", "主人公のジャンプ力が上昇します。", 5},
    {BreakPowerItem, "ブレイクパワー", "ブレイズショットを強化するアイテム。", "破壊可能な壁を破壊できるようになります。", 5},
    {BlastPowerItem, "ブラストパワー", "ブレイズショットを強化するアイテム。", "弾が着弾すると爆発が発生します。", 5},
    {BlastGuardItem, "ブラストガード", "ブレイズショットを強化するアイテム。", "着弾による爆発で敵弾も消滅させます。", 5},
    {ImpactPowerItem, "インパクトパワー", "グラヴィティショットを強化するアイテム。", "一部のブロックも移動させることができます。", 5},
    {ChainRingItem, "チェインリング", "マジカルショットを強化するアイテム。", "魔力を秘めたブロックが反応します。", 5},
    {CreatePowerItem, "クリエイトパワー", "マジカルショットを強化するアイテム。", "着弾点にブロックを作れるようになります。", 5},
    {TrueEyeItem, "トゥルーアイ", "全てを見透かす真実の眼。", "今まで見れなかったブロックが現れます。", 5},
    {EternalCandleItem, "エターナルキャンドル", "永遠に消えることのない魔法の灯。", "暗い場所も明るく照らしてくれるでしょう。", 5},
    {HourglassItem, "アワーグラス", "所持すると時間にゆとりができる砂時計。", "各フロアの制限時間が少し延びます。", 10},
    {StabilityPendantItem, "スタビリティペンダント", "不思議な力で空間を安定させるペンダント。", "おかしな慣性が少しだけ改善されます。", 8},
    {AirDashItem, "エアダッシュ", "ホバーダッシュをさらに強化した魔法。", "空中でも１度だけダッシュが可能になります。", 10},
};
static_assert(std::size(kGoods) == 17, "the magic up, three shots, twelve abilities and the air dash");

// Evaluated at compile time by the static_assert below, so any bad entry stops the build.
// Duplicates are found by comparing each entry with all earlier ones.
constexpr bool goodsAreSound() {
    for (size_t i = 0; i < std::size(kGoods); ++i) {
        // Every kind is an item icon, sold once in the table, for at least one coin.
        if (kGoods[i].kind < MagicUp || kGoods[i].kind > AirDashItem || kGoods[i].price <= 0) return false;
        if (kGoods[i].kind > StabilityPendantItem && kGoods[i].kind != AirDashItem) return false;
        for (size_t j = 0; j < i; ++j)
            if (kGoods[j].kind == kGoods[i].kind) return false;
    }
    return true;
}
static_assert(goodsAreSound(), "shop goods are the items 7..22 and 27, each once, with a price");

// A shop file has twelve lines; a line holds up to 255 bytes.
constexpr int kShopFileLines = 12;
// 255 bytes plus the terminator.
constexpr int kLineBytes = 256;

// The cursor rests 54 pixels apart; wrapping between the first goods and "店を出る" slides 160.
constexpr int kCursorX = 380, kFirstGoodsY = 143, kLeaveY = 303;
// As in the pause menu, a slide takes 8 steps and then lands on its target. A row step of 6 moves
// 48 of 54 pixels, and a wrap step of 20 covers 160 exactly.
constexpr int kSlideSteps = 8;

// The goods table entry of a kind, or nullptr for kinds no shop sells.
const ShopGoods* findShopGoods(int kind) {
    for (const ShopGoods& goods : kGoods)
        if (goods.kind == kind) return &goods;
    return nullptr;
}

// Unsold slots have kind -1, which is not in the table, so they fail here.
bool offered(int slot) { return slot >= 0 && slot < kShopSlots && findShopGoods(shopKind[slot]) != nullptr; }

// A picture named by a shop file: only a plain name below "data/".
bool usablePictureName(const std::string& name) { return !name.empty() && isSafeDataName(name); }

// Draw order: the background, the shopkeeper with additive blending, the window body at alpha 216,
// then its frame opaque. The blend mode is reset after each blended draw.
void drawShopPictures(const ShopFile& shop) {
    if (usablePictureName(shop.background))
        platform::drawImageFile(0, 0, dataPath("/data/", DynString(shop.background.c_str())).c_str(), true);
    if (!shop.keeperNone && usablePictureName(shop.keeper)) {
        // The shopkeeper stands on the bottom edge, centred on x 200, brightening what is behind.
        const int keeper = platform::loadImage(dataPath("/data/", DynString(shop.keeper.c_str())).c_str());
        int w = 0, h = 0;
        // Zero means the image loaded and has a size; otherwise the keeper is skipped, but the
        // handle is still freed.
        if (platform::imageSize(keeper, &w, &h) == 0) {
            platform::setBlendMode(platform::BlendAdd, 255);
            platform::drawImage(200 - w / 2, H - h, keeper, false);
            platform::setBlendMode(platform::BlendNone, 0);
        }
        platform::freeImage(keeper);
    }
    platform::setBlendMode(platform::BlendAlpha, 216);
    platform::drawImageFile(16, 48, dataPath("/data/st_shop_window02.png").c_str(), true);
    platform::setBlendMode(platform::BlendNone, 0);
    platform::drawImageFile(16, 48, dataPath("/data/st_shop_window01.png").c_str(), true);
}

// Sold-out index -1 never sells out; only index 0..31 with its flag set counts.
bool soldOut(int slot) {
    const int index = shopSoldOutIndex[slot];
    return index >= 0 && index < kShopItemCount && shopSoldOut[index] != 0;
}

// Magic up adds 2 MP, and a shot raises its own level. Ability items, including the air dash, set
// flag kind − HoverDashItem. The true eye and the candle also refresh the current floor at once.
void applyGoods(int kind) {
    switch (kind) {
    case MagicUp: progress.maxMp += 2; break;
    case BlazeShotItem: case GravityShotItem: case MagicalShotItem: ++progress.shotLevel[kind - BlazeShotItem]; break;
    default:
        if ((kind >= HoverDashItem && kind <= StabilityPendantItem) || kind == AirDashItem)
            progress.abilityFlags[kind - HoverDashItem] = 1;
        if (kind == TrueEyeItem) revealHiddenBlocks();
        if (kind == EternalCandleItem) reloadDarknessOverlay();
        break;
    }
}

// Frees the image and replaces it with a fresh screen-sized one.
void blank(int32_t& image) {
    platform::freeImage(image);
    image = platform::createImage(W, H);
}

// The field (or the shop) fades out while the status bar stays.
void fadeToStatusBar() {
    // Fades from the captured screen to a screen with only the status bar. It then captures the
    // result so the next fade starts from it.
    platform::captureScreen(0, 0, W, H, fadeFrom);
    platform::clearScreen();
    drawStatusBar();
    platform::captureScreen(0, 0, W, H, fadeTo);
    runFade(1);
    platform::captureScreen(0, 0, W, H, fadeFrom);
}

// The result of a purchase in the small window, until Decide or Cancel. False when the game
// quit or went back to the title meanwhile.
bool showPurchaseResult(const DynString& message, bool success) {
    openMessageWindow(SmallWindow);
    // Centred on x 320 by the measured width of the message.
    drawShadowText(320 - platform::measureText(message.c_str(), -1) / 2, 230, message, White);
    if (success) playSe(se_shoping);
    // Cancel here also leaves the shop, after the window has closed.
    bool cancelled = false;
    // False means the game quit or went back to the title, so the shop frame stops at once.
    if (!waitAndCloseDialogue(SmallWindow, &cancelled)) return false;
    if (cancelled) input.cancelPressed = 1;
    return true;
}

// The question, then the purchase. False when the game quit or went back to the title.
bool purchase(int slot) {
    // The question reads "<goods name>を購入しますか？".
    const Answer answer = askYesNo(concat(shopName[slot], "を購入しますか？"));
    if (answer == Answer::Abandoned) return false;
    // No keeps the shop open.
    if (answer == Answer::No) return true;
    bool success = false;
    const DynString message = buyGoods(slot, success);
    return showPurchaseResult(message, success);
}

void leaveShop() {
    fadeToStatusBar();
    blank(menuScreen);
    pendingFade = 2;
    fadeHold = 1;
    scene = Play;
    playBgm(DynString(""), 1);
    holdActionButtons();
}

// Moving between neighbours targets 54 pixels from the current cursor position. Up from the first
// goods wraps down to "店を出る" (selection 3, y 303), and Down from there wraps to the first goods (y
// 143). Slots that sell nothing are still stepped through.
void steer(int vertical) {
    menuTargetX = kCursorX;
    menuStepX = 0;
    if (vertical < 0) {
        if (menuSelection > 0) {
            menuTargetY = menuCursorY - 54;
            menuStepY = -6;
            --menuSelection;
        } else {
            menuTargetY = kLeaveY;
            menuStepY = 20;
            menuSelection = kShopSlots;
        }
    } else {
        if (menuSelection < kShopSlots) {
            menuTargetY = menuCursorY + 54;
            menuStepY = 6;
            ++menuSelection;
        } else {
            menuTargetY = kFirstGoodsY;
            menuStepY = -20;
            menuSelection = 0;
        }
    }
    menuSliding = 1;
    menuSlideFrame = 0;
}

// Same timing as steer's slides, moving only vertically.
void advanceSlide() {
    if (!menuSliding) return;
    if (menuSlideFrame == 0) playSe(se_select);
    if (++menuSlideFrame <= kSlideSteps) {
        menuCursorY += menuStepY;
        return;
    }
    menuCursorY = menuTargetY;
    menuSliding = 0;
    menuSlideFrame = 0;
}

}  // namespace

ShopFile readShopFile(const DynString& path) {
    ShopFile shop;
    char lines[kShopFileLines][kLineBytes] = {};
    int count = 0;
    const int file = platform::openDataFile(path.c_str());
    while (file && count < kShopFileLines && platform::readDataLine(lines[count], kLineBytes, file) >= 0) ++count;
    platform::closeDataFile(file);

    shop.greeting = platform::cp932ToUtf8(lines[0]);
    shop.background = platform::cp932ToUtf8(lines[1]);
    shop.keeper = platform::cp932ToUtf8(lines[2]);
    // Compared on the raw bytes before conversion.
    shop.keeperNone = std::string(lines[2]) == "-";
    for (int slot = 0; slot < kShopSlots; ++slot) {
        const int kindLine = 4 + 3 * slot, indexLine = kindLine + 1;
        shop.present[slot] = indexLine < count;
        shop.kind[slot] = toInt(DynString(lines[kindLine]));
        shop.soldOutIndex[slot] = toInt(DynString(lines[indexLine]));
    }
    return shop;
}

// A slot sells only when it was present, its kind is in the goods table, and its index is -1..31.
// The price text then pads to two characters, so 5 becomes " 5" and 10 stays "10".
void stockShop(const ShopFile& shop) {
    for (int slot = 0; slot < kShopSlots; ++slot) {
        const int index = shop.soldOutIndex[slot];
        const ShopGoods* goods = shop.present[slot] ? findShopGoods(shop.kind[slot]) : nullptr;
        // Goods the table does not price, or whose sold-out flag does not exist, are not sold.
        if (index < -1 || index >= kShopItemCount) goods = nullptr;
        shopKind[slot] = goods ? goods->kind : -1;
        shopSoldOutIndex[slot] = goods ? index : -1;
        shopPrice[slot] = goods ? goods->price : -1;
        shopName[slot].assign(goods ? goods->name : "");
        shopLine1[slot].assign(goods ? goods->line1 : "");
        shopLine2[slot].assign(goods ? goods->line2 : "");
        // Cleared for every slot, so slots that sell nothing keep an empty price text.
        shopPriceText[slot].assign("");
        if (!goods) continue;
        shopPriceText[slot] = fromIntPadded(shopPrice[slot], 0);
        if (shopPriceText[slot].length() < 2) shopPriceText[slot] = concat(" ", shopPriceText[slot]);
    }
}

// For mapName "005", the file name is "[SHOP] 005.txt" under the text folder.
DynString shopFilePath() { return dataPath("/text/", concat(concat("[SHOP] ", mapName), ".txt")); }

// Checks run in order: unoffered gives an empty message, sold out sets the price to -1, then the
// coin and sold-out checks follow. For example, 4 coins against a price of 5 is refused, while 7
// coins leave 2. A price of -1 passes the coin check for any coin count of -1 or more and gets the
// sold-out message.
DynString buyGoods(int slot, bool& success) {
    success = false;
    if (!offered(slot)) return DynString("");
    if (soldOut(slot)) shopPrice[slot] = -1;
    if (progress.coinCount < shopPrice[slot]) return DynString("所持コインが足りません。");
    if (shopPrice[slot] < 0) return concat(shopName[slot], "は売り切れです。");
    progress.coinCount -= shopPrice[slot];
    // Goods with index -1 keep their price and can be bought again.
    if (shopSoldOutIndex[slot] != -1) {
        shopPrice[slot] = -1;
        shopSoldOut[shopSoldOutIndex[slot]] = 1;
    }
    applyGoods(shopKind[slot]);
    success = true;
    return concat(shopName[slot], "を購入しました。");
}

// The pending action is cleared first, so the request is used up even when the floor has no usable
// shop file; the scene then stays as it is. Otherwise the shop picture is composed and captured
// into menuScreen. The screen is then cleared back to the status bar, so the fade shows the shop
// arriving.
void openShop() {
    pendingAction = 0;
    const std::string fileName = std::string("[SHOP] ") + mapName.c_str() + ".txt";
    const DynString path = shopFilePath();
    if (!isSafeDataName(fileName) || !fileExists(path)) return;
    const ShopFile shop = readShopFile(path);

    playSe(se_shopopen);
    fadeToStatusBar();
    drawShopPictures(shop);
    stockShop(shop);
    drawShadowText(32, 61, DynString(shop.greeting.c_str()), White);
    int w = 0, h = 0;
    // As in the pause menu, menuScreen is recreated when it is no usable image.
    if (platform::imageSize(menuScreen, &w, &h) != 0) menuScreen = platform::createImage(W, H);
    platform::captureScreen(0, 0, W, H, menuScreen);
    platform::clearScreen();
    drawStatusBar();

    menuCursorX = kCursorX;
    menuCursorY = kFirstGoodsY;
    menuSelection = 0;
    menuSliding = 0;
    menuSlideFrame = 0;
    menuStepX = 0;
    menuTargetX = kCursorX;

    statusBarTopOnly = 1;
    pendingFade = 2;
    fadeHold = 1;
    scene = Shop;
    playBgm(DynString("BGM_Shop.mp3"), 0);
}

// Each frame redraws the cached shop picture and overlays the live parts: icons, prices or "売り切れ",
// the cursor and the description. A sold-out slot has its price set to -1 here as well.
// Descriptions show for selections 0..2 even when the slot is empty, and then its texts are empty.
void shopFrame() {
    platform::drawImage(0, 0, menuScreen, false);
    for (int slot = 0; slot < kShopSlots; ++slot) {
        if (!offered(slot)) continue;   // nothing for sale here
        // Price rows sit at y 141, 195 and 249, with each icon 6 pixels higher.
        const int y = 141 + 54 * slot;
        platform::drawImage(436, y - 6, st_itemicon[shopKind[slot]], true);
        if (!soldOut(slot)) {
            drawShadowText(480, y, concat(shopPriceText[slot], "コイン"), White);
        } else {
            drawShadowText(488, y, DynString("売り切れ"), Red);
            shopPrice[slot] = -1;
        }
    }
    drawShadowText(436, kLeaveY, DynString("店を出る"), White);
    drawStatusBar();

    const int pad = input.padBits;
    const int vertical = pad & kPadDown ? 1 : pad & kPadUp ? -1 : 0;
    // A held direction starts a new slide as soon as the previous one lands.
    if (!menuSliding && vertical != 0) steer(vertical);
    advanceSlide();
    platform::drawImage(menuCursorX, menuCursorY, st_cursor1, true);

    if (menuSelection >= 0 && menuSelection < kShopSlots) {
        drawShadowText(32, 381, shopName[menuSelection], SkyBlue);
        drawShadowText(32, 405, shopLine1[menuSelection], White);
        drawShadowText(32, 429, shopLine2[menuSelection], White);
    }

    bool leave = false;
    if (!menuSliding && input.decidePressed) {
        if (menuSelection == kShopSlots) {
            // The OK sound is skipped when Cancel is pressed too, since the shop closes anyway.
            if (!input.cancelPressed) playSe(se_ok);
            leave = true;
        } else if (offered(menuSelection)) {
            if (!input.cancelPressed) playSe(se_ok);
            // False means the game quit or went back to the title, so the shop is not left from
            // here.
            if (!purchase(menuSelection)) return;
        }
    }
    // Cancel left pressed by the question or by the result window also leaves the shop.
    if (input.cancelPressed || leave) leaveShop();
}
