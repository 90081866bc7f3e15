// The pause menu and the shop scenes.
#pragma once

#include <cstdint>

constexpr int kShopItemCount = 32;
extern int32_t shopSoldOut[kShopItemCount];

void pauseMenuFrame();
void shopFrame();
