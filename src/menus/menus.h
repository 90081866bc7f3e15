// The pause menu (floor map, collection panel, floor warp) and the floor shops.
#pragma once

#include <cstdint>
#include <string>

#include "core/dynstring.h"

constexpr int kShopItemCount = 32;
// Flag n is 1 once goods with sold-out index n were bought, in any shop; saved with the game.
extern int32_t shopSoldOut[kShopItemCount];

// ---- the menu cursor, shared by the pause menu and the shop ----
extern int32_t menuCursorX, menuCursorY;   // top-left of the cursor picture
// Pause menu: 0..99 floor cells, 100..119 collection cells. Shop: 0..2 goods, 3 leave.
extern int32_t menuSelection;
extern int32_t menuSliding, menuSlideFrame, menuStepX, menuStepY, menuTargetX, menuTargetY;
extern int32_t menuCursorFrame, menuCursorTick;

// ---- the yes/no pointer of the warp and purchase questions ----
extern int32_t choiceY, choiceSliding, choiceStep, choiceTick;

enum class Answer { No, Yes, Abandoned };
// The question window: the question in yellow over "はい" and "いいえ", the pointer starting on
// "いいえ". Up or Down moves it, Decide answers, Cancel answers no. Abandoned when the game
// quits or went back to the title (the window is then left open). A Cancel that ended the
// question is still pressed when this returns.
Answer askYesNo(const DynString& question);

// ---- pause menu ----

// Opens the pause menu over the field (the Menu button).
void openPauseMenu();
void pauseMenuFrame();

// The three description lines of a collection cell 100..119; all empty while the cell shows
// nothing. icon is the item icon drawn beside them.
struct CollectionText {
    int32_t icon;
    DynString line1, line2, line3;
};
CollectionText collectionText(int selection);

// ---- shop ----

constexpr int kShopSlots = 3;

// The shop now open: what each slot sells, from the shop file and the goods table (prices and
// texts are fixed per kind). A slot whose kind no shop sells, whose sold-out index is not
// -1..31 or whose lines the file lacks sells nothing (kind -1, price -1, empty texts).
extern int32_t shopKind[kShopSlots], shopSoldOutIndex[kShopSlots], shopPrice[kShopSlots];
extern DynString shopPriceText[kShopSlots], shopName[kShopSlots], shopLine1[kShopSlots],
    shopLine2[kShopSlots];

// What a shop file says (texts in UTF-8): the greeting, the background and shopkeeper picture
// names, and per slot the goods kind and sold-out index, present when the file had both lines.
struct ShopFile {
    std::string greeting, background, keeper;   // UTF-8
    bool keeperNone = false;                      // line 3 is "-"
    int32_t kind[kShopSlots] = {-1, -1, -1};
    int32_t soldOutIndex[kShopSlots] = {-1, -1, -1};
    bool present[kShopSlots] = {};                // both of the slot's lines were in the file
};

// Reads a shop file: up to twelve lines of up to 255 bytes; missing lines read as empty.
ShopFile readShopFile(const DynString& path);
// Stocks the three slots from a shop file.
void stockShop(const ShopFile& shop);

// The shop file of the current floor: "text/[SHOP] <mapName>.txt".
DynString shopFilePath();
// Opens the shop of the floor, when the floor has a shop file.
void openShop();
void shopFrame();
// Buys the goods of a slot: takes the coins and applies them, or refuses. Returns the message
// shown afterwards; success says whether the goods were bought.
DynString buyGoods(int slot, bool& success);
