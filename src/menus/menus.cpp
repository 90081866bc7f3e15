// Pause menu and shop scenes (filled in with the menus).
#include "menus/menus.h"

int32_t shopSoldOut[kShopItemCount];

void pauseMenuFrame() {}
void shopFrame() {}
