// Field rendering: camera, scrolling background, tiles, cubes, pickups and floor objects,
// and the darkness of dark floors.
#include "world/cells.h"
#include "world/render.h"

#include "core/assets.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

int32_t cameraX = 0, cameraY = 0;
int32_t darknessOverlay = -1;

namespace {

constexpr int kMaxCameraX = 1792;   // 2432 - 640
constexpr int kMaxCameraY = 1024;   // 1504 - 480

struct CubeAnimation {
    int32_t frame, tick, bobOffset, bobDirection, bobStep;
};
CubeAnimation cubeAnim{0, 0, 0, 1, 0};

struct PickupAnimation {
    int32_t frame, tick;
};
PickupAnimation pickupAnim{0, 0};

// updateCamera keeps cameraX and cameraY at 0 or more, so division and remainder give the first
// visible cell and the pixel offset into it. Example: cameraX 100 gives column 3 and offset 4.
int startCol() { return cameraX / 32; }
int startRow() { return cameraY / 32; }
int offX() { return cameraX % 32; }
int offY() { return cameraY % 32; }

// In view and not under a solid-looking tile.
bool drawableCell(int col, int row) {
    // The view spans 21 columns and 16 rows because a partly scrolled screen shows one extra cell
    // along each axis.
    if (col < startCol() || col > startCol() + 20 || row < startRow() || row > startRow() + 15)
        return false;
    if (col < 0 || col >= kMapColumns || row < 0 || row >= kMapRows) return false;
    int32_t tile = tileAt(col, row);
    // The range check keeps the index into tileAttr within 0..255.
    return tile >= 0 && tile < 256 && !isSolidCode(tileAttr[tile]);
}

void drawCellImage(int col, int row, int32_t image) {
    platform::drawImage((col - startCol()) * 32 - offX(), (row - startRow()) * 32 - offY(), image,
                        true);
}

// An index out of range gives -1 instead of reading past the end of the table.
int32_t cell(const int32_t* table, int count, int index) {
    return index >= 0 && index < count ? table[index] : -1;
}

}  // namespace

void updateCamera() {
    // Puts the point 32 pixels right of and below the player's drawing position at the screen
    // centre (320, 240). The checks below then hold the camera inside the world.
    cameraX = player.px - 288;
    cameraY = player.py - 208;
    if (cameraX < 0) cameraX = 0;
    if (cameraX > kMaxCameraX) cameraX = kMaxCameraX;
    if (cameraY < 0) cameraY = 0;
    if (cameraY > kMaxCameraY) cameraY = kMaxCameraY;
}

void drawBackground() {
    if (backgroundImage == -1) return;
    // The background scrolls at half the camera speed and repeats every 640 x 480, so it is drawn
    // as up to four pieces that meet at the wrap point. Example: cameraX 700 gives sx 350, so
    // source x 350..639 goes to screen x 0 and source x 0..349 goes to screen x 290.
    const int sx = (cameraX / 2) % 640, sy = (cameraY / 2) % 480;
    const int32_t bg = backgroundImage;
    if (floorAttrs[HorizontalBackground] == 0) {
        platform::drawImageRegion(0, 0, sx, sy, 640 - sx, 480 - sy, bg, false, false);
        platform::drawImageRegion(640 - sx, 0, 0, sy, sx, 480 - sy, bg, false, false);
        platform::drawImageRegion(0, 480 - sy, sx, 0, 640 - sx, sy, bg, false, false);
        platform::drawImageRegion(640 - sx, 480 - sy, 0, 0, sx, sy, bg, false, false);
    } else {
        // Horizontal backgrounds scroll only sideways and are drawn as two full-height pieces.
        platform::drawImageRegion(0, 0, sx, 0, 640 - sx, 480, bg, false, false);
        platform::drawImageRegion(640 - sx, 0, 0, 0, sx, 480, bg, false, false);
    }
}

void drawTiles() {
    const int c0 = startCol(), r0 = startRow(), ox = offX(), oy = offY();
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 21; ++k) {
            int col = c0 + k, row = r0 + r;
            // Only the right and bottom edges need a check, because the start cell is never
            // negative.
            if (col >= kMapColumns || row >= kMapRows) continue;
            int32_t t = tileAt(col, row);
            // Tile 0 is never drawn.
            if (t > 0 && t < kTileImageCount)
                platform::drawImage(32 * k - ox, 32 * r - oy, tileImages[t], true);
        }
}

void drawCubes() {
    for (const Cube& c : cubes) {
        if (!c.present) continue;
        // Uses a 32-pixel margin so a cube that is partly on screen still draws.
        if (!(c.x < cameraX + 640 && c.x > cameraX - 32 && c.y < cameraY + 480 && c.y > cameraY - 32))
            continue;
        if (c.kind == 6 && startPoint == kCheckCubeEntry) continue;   // the check cube, already used
        // Draws the cube with an additive blend, then resets the blend mode so later drawing is
        // unaffected.
        platform::setBlendMode(platform::BlendAdd, 176);
        platform::drawImage(c.x - cameraX, c.y - cameraY + cubeAnim.bobOffset,
                            cell(chip_cube, 12, c.kind + cubeAnim.frame), true);
        platform::setBlendMode(platform::BlendNone, 0);
    }
    // The animation advances once every six calls. The frame cycles through 0..5, and the bob
    // moves one pixel per step and reverses after nine steps, so it swings between 0 and 9.
    if (++cubeAnim.tick > 5) {
        cubeAnim.tick = 0;
        cubeAnim.frame = cubeAnim.frame == 5 ? 0 : cubeAnim.frame + 1;
        cubeAnim.bobOffset += cubeAnim.bobDirection;
        if (++cubeAnim.bobStep > 8) {
            cubeAnim.bobStep = 0;
            cubeAnim.bobDirection = -cubeAnim.bobDirection;
        }
    }
}

void drawFloorItems() {
    // Pickup kind k uses the six cells starting at 6k, and cell() turns any index past the table
    // into -1.
    if (floorPickupCount > 0)
        for (const FloorPickup& p : floorPickups)
            if (p.present == 1 && drawableCell(p.cellX, p.cellY))
                drawCellImage(p.cellX, p.cellY, cell(pat_item, 36, 6 * p.kind + pickupAnim.frame));
    for (int i = 0; i < 2; ++i) {
        const FloorObject& o = floorObjects[i];
        if (o.present == 1 && drawableCell(o.cellX, o.cellY))
            drawCellImage(o.cellX, o.cellY, pat_item[(i == 0 ? 24 : 30) + pickupAnim.frame]);
    }
    const FloorObject& box = floorObjects[BoxSlot];
    // The box is drawn whether or not it has been opened: cell 0 while present is 1, otherwise
    // cell 3.
    if (drawableCell(box.cellX, box.cellY))
        drawCellImage(box.cellX, box.cellY, chip_itembox[box.present == 1 ? 0 : 3]);
    if (++pickupAnim.tick > 5) {
        pickupAnim.tick = 0;
        pickupAnim.frame = pickupAnim.frame == 5 ? 0 : pickupAnim.frame + 1;
    }
}

void drawDarkness() {
    if (floorAttrs[Darkness] != 1) return;
    // Places the 480 x 480 mask so that its centre lies 32 pixels right of and below the player's
    // drawing position. The rectangles below darken the parts of the screen the mask does not
    // cover.
    const int mx = player.px - cameraX - 208, my = player.py - cameraY - 208;
    const uint32_t white = platform::makeColour(255, 255, 255);
    platform::setBlendMode(platform::BlendSubtract, 236);
    platform::drawImage(mx, my, darknessOverlay, false);
    if (mx > 0) platform::drawRect(0, 0, mx, 480, white, true);
    // The mask's right edge, mx + 480, falls inside the 640-wide screen only when mx < 160.
    if (mx < 160) platform::drawRect(mx + 480, 0, 640, 480, white, true);
    if (my > 0) platform::drawRect(0, 0, 640, my, white, true);
    if (my < 0) platform::drawRect(0, my + 480, 640, 480, white, true);
    platform::setBlendMode(platform::BlendNone, 0);
}

void reloadDarknessOverlay() {
    // The old picture is freed before its handle is replaced by the new load.
    platform::freeImage(darknessOverlay);
    darknessOverlay = platform::loadImage(
        dataPath(owns(EternalCandle) ? "/data/mask_candle02.png" : "/data/mask_candle01.png").c_str());
}

void resetFieldAnimations() {
    cubeAnim = {0, 0, 0, 1, 0};
    pickupAnim = {0, 0};
}
