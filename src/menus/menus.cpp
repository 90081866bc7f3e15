// Pause menu and shop scenes (filled in with the menus).
#include "menus/menus.h"

int32_t shopSoldOut[kShopItemCount];

#include "world/play.h"

void openPauseMenu() {}
void openShop() { pendingAction = 0; }
void pauseMenuFrame() {}
void shopFrame() {}
