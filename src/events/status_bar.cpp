// The status bar: shot, MP gauge, keys, coins, time, the floor's finds, number and marks.
#include "events/status_bar.h"

#include "core/assets.h"
#include "core/dynstring.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/progress.h"

// Reset to 0 by every play frame before the bar is drawn; any other value skips the floor finds,
// floor number and marks along the bottom.
int32_t statusBarTopOnly = 0;

namespace {

// One "0" in front while the text is not exactly `length` characters, `times` times at most.
DynString padded(int value, int length, int times) {
    // padded(7, 2, 1) gives "07" and padded(9, 3, 2) gives "009"; times caps how many zeros are
    // added.
    DynString text = fromIntPadded(value, 0);
    for (int i = 0; i < times && text.length() != length; ++i) text = concat("0", text);
    return text;
}

// Draws each digit of text as its cell, `step` pixels apart.
void drawDigits(const DynString& text, const int32_t* cells, int count, int x, int y, int step) {
    // Characters that are not digits, or digits with no cell in the table, leave their place empty
    // and still take a step.
    for (int i = 0; i < text.length(); ++i) {
        char c = text.c_str()[i];
        if (c >= '0' && c <= '9' && c - '0' < count)
            platform::drawImage(x + step * i, y, cells[c - '0'], true);
    }
}

// Two fixed cells side by side, for the marks that replace a number.
void pair(const int32_t* cells, int a, int b, int x, int y, int step) {
    platform::drawImage(x, y, cells[a], true);
    platform::drawImage(x + step, y, cells[b], true);
}

}  // namespace

void drawNumber(int mode, int value, int x, int y) {
    // Every mode draws at alpha 224, and blending is switched off on the way out whichever mode
    // ran.
    platform::setBlendMode(platform::BlendAlpha, 224);
    switch (mode) {
    case FloorNumber: {
        DynString text = fromIntPadded(floorIndex + 1, 0);
        // Right-aligned so the last digit ends at x 620, where cell 10 follows: floor 12 puts "1"
        // at 596 and "2" at 608.
        drawDigits(text, st_font4, 11, 620 - 12 * text.length(), 454, 12);
        platform::drawImage(620, 454, st_font4[10], true);
        break;
    }
    case KeyNumber: drawDigits(padded(progress.keyCount, 2, 1), st_font3, 13, 495, 10, 12); break;
    case CoinNumber: drawDigits(padded(progress.coinCount, 2, 1), st_font3, 13, 543, 10, 12); break;
    case MpNumber:
        // Infinite MP shows cells 11 and 12 instead of the count.
        if (progress.infiniteMp) pair(st_font3, 11, 12, 69, 14, 12);
        else drawDigits(padded(progress.mp, 2, 1), st_font3, 13, 69, 14, 12);
        break;
    case TimeNumber: drawDigits(padded(timeLeft, 3, 2), st_font3, 13, 591, 10, 12); break;
    case MapNumber:
        // 99, -1 and 100 each get their own pair of cells; any other value shows value + 1 in two
        // digits, so 4 reads "05".
        if (value == 99) pair(st_font2, 10, 11, x, y, 9);
        else if (value == -1) pair(st_font2, 12, 12, x, y, 9);
        else if (value == 100) pair(st_font2, 13, 14, x, y, 9);
        else drawDigits(padded(value + 1, 2, 1), st_font2, 15, x, y, 9);
        break;
    default: break;
    }
    platform::setBlendMode(platform::BlendNone, 0);
}

void drawStatusBar() {
    platform::setBlendMode(platform::BlendAlpha, 112);
    // A dark blue panel with a grey outline behind the keys, coins and time, at alpha 112.
    platform::drawRect(471, 8, 632, 28, platform::makeColour(0, 0, 64), true);
    platform::drawRect(471, 8, 632, 28, platform::makeColour(160, 160, 160), false);

    platform::setBlendMode(platform::BlendAlpha, 216);
    const int shot = progress.selectedShot;
    // A shot outside 0..2 passes handle -1.
    platform::drawImage(8, 8, shot >= 0 && shot < 3 ? st_bullet[shot] : -1, true);
    platform::drawImage(40, 8, st_status1, true);
    for (int i = 1; i <= progress.maxMp; ++i) {
        // Cell 2 for points above the current MP, otherwise 1 when MP is infinite and 0 when not;
        // maxMp 5 with mp 3 draws 0, 0, 0, 2, 2 at x 102 to 138.
        int cell = i > progress.mp ? 2 : progress.infiniteMp == 1 ? 1 : 0;
        platform::drawImage(102 + 9 * (i - 1), 8, st_magic_bar[cell], true);
    }
    // The end cap goes right after the last point: at 147 for maxMp 5, at 102 when maxMp is 0 or
    // less.
    platform::drawImage(102 + 9 * (progress.maxMp > 0 ? progress.maxMp : 0), 8, st_magic_bar[3], true);
    drawNumber(MpNumber, 0, 0, 0);

    platform::drawImage(476, 9, st_status4[1], true);
    platform::drawImage(524, 9, st_status4[2], true);
    platform::drawImage(572, 9, st_status4[0], true);
    drawNumber(KeyNumber, 0, 0, 0);
    drawNumber(CoinNumber, 0, 0, 0);
    drawNumber(TimeNumber, 0, 0, 0);

    if (statusBarTopOnly == 0) {
        // Floor finds are looked up only for an index inside the tables; the floor number and
        // marks are drawn regardless.
        const bool onFloor = floorIndex >= 0 && floorIndex < kFloorCount;
        if (onFloor && floorProgress[floorIndex][KeySlot] == 1) platform::drawImage(8, 454, st_status4[1], true);
        if (onFloor && floorProgress[floorIndex][BoxSlot] == 1) platform::drawImage(28, 454, st_status4[3], true);
        if (onFloor && floorProgress[floorIndex][SwitchSlot] == 1) platform::drawImage(48, 454, st_status4[4], true);
        drawNumber(FloorNumber, 0, 0, 0);
        const bool jumpMark = floorAttrs[WeakJump] == 1;
        if (jumpMark) platform::drawImage(558, 459, st_font_jump, true);
        // The traction mark moves left to 506 when the jump mark takes 558.
        if (floorAttrs[LowTraction] == 1) platform::drawImage(jumpMark ? 506 : 543, 459, st_font_inertia, true);
    }
    platform::setBlendMode(platform::BlendNone, 0);
}
