// The pause menu and the shop scenes.
#pragma once

#include <cstdint>

constexpr int kShopItemCount = 32;
extern int32_t shopSoldOut[kShopItemCount];

// Opens the pause menu over the field (the Menu button).
void openPauseMenu();
// Opens the shop of the floor.
void openShop();
void pauseMenuFrame();
void shopFrame();
