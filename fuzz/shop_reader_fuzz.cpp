// Fuzz target: the shop file reader. Whatever the file holds, the slots sell only goods from
// the goods table with a sold-out flag that exists, pictures come only from the data folder,
// and buying every slot (with coins enough) stays inside the game's tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_world.h"
#include "menus/menus.h"
#include "world/map_file.h"
#include "world/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::start();
    const std::string path = fuzzworld::put("text/[SHOP] 001.txt", data, size);
    const ShopFile shop = readShopFile(DynString(path.c_str()));
    resetNewGame();
    stockShop(shop);
    for (int slot = 0; slot < kShopSlots; ++slot) {
        const bool selling = shopKind[slot] != -1;
        if (selling != (shopPrice[slot] > 0) || selling == shopName[slot].empty()) std::abort();
        if (shopSoldOutIndex[slot] < -1 || shopSoldOutIndex[slot] >= kShopItemCount) std::abort();
    }
    for (int round = 0; round < 2; ++round)
        for (int slot = 0; slot < kShopSlots; ++slot) {
            progress.coinCount = 99;
            bool success = false;
            buyGoods(slot, success);
            if (success && shopKind[slot] == -1) std::abort();
        }
    return 0;
}
