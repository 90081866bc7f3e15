// Renders a floor through the game's own compositor, one screen at a time.
#include "floor_render.h"

#include <vector>

#include "floor_source.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "png_write.h"

namespace {

// Size in pixels of the finished picture. The loops below cut it into 640 x 480 screens: four
// across (0, 640, 1280, 1920) and four down (0, 480, 960, 1440). The last column and row of
// screens are only partly copied.
constexpr int kW = 2432, kH = 1504;

// Every slot starts at -1, so any cell the loader does not fill keeps an image number that the
// drawing calls are given as is. The loader's return value is passed back, and renderFloor ignores
// it.
int32_t loadCells(const std::string& path, int total, int cols, int rows, int w, int h,
                  std::vector<int32_t>& out) {
    out.assign(static_cast<size_t>(total), -1);
    return platform::loadImageCells(path.c_str(), total, cols, rows, w, h, out.data());
}

}  // namespace

// Each screen is drawn into the headless platform's 640 x 480 framebuffer and then copied into
// picture. All images are freed and the platform is shut down before the PNG is written. False is
// also returned when the platform does not initialise.
bool renderFloor(const MapData& map, const std::string& gameDir, const std::string& outPng) {
    platform::headless::configure({});
    platform::setBaseFolder(gameDir.c_str());
    if (platform::initialise({}) != 0) return false;
    const std::string data = gameDir + "/data/";
    std::vector<int32_t> tiles, items, boxes, cubes;
    // The tile sheet is 8 x 28 cells of 32 pixels, 224 tiles in all. Without a sheet name, every
    // tile index maps to -1.
    if (!storedName(map.tileSheet).empty())
        loadCells(data + storedName(map.tileSheet), 224, 8, 28, 32, 32, tiles);
    else
        tiles.assign(224, -1);
    loadCells(data + "pat_item.png", 36, 6, 6, 32, 32, items);
    loadCells(data + "chip_itembox.png", 4, 4, 1, 32, 32, boxes);
    loadCells(data + "chip_cube.png", 12, 6, 2, 32, 32, cubes);
    int32_t background = storedName(map.background).empty()
                             ? -1
                             : platform::loadImage((data + storedName(map.background)).c_str());

    std::vector<uint32_t> picture(static_cast<size_t>(kW) * kH);
    const uint32_t red = platform::makeColour(255, 64, 64), yellow = platform::makeColour(255, 230, 80);
    const uint32_t cyan = platform::makeColour(80, 230, 255), white = platform::makeColour(255, 255, 255);
    for (int cy = 0; cy < kH; cy += 480)
        for (int cx = 0; cx < kW; cx += 640) {
            platform::setBlendMode(platform::BlendNone, 0);
            platform::clearScreen();
            // cx and cy are always multiples of 640 and 480, so both offsets are zero and one copy
            // of the background covers each screen.
            if (background >= 0)
                for (int by = -(cy % 480); by < 480; by += 480)
                    for (int bx = -(cx % 640); bx < 640; bx += 640) platform::drawImage(bx, by, background, false);
            // Cells are stored column by column, at index kMapFileRows * col + row. Each range
            // includes one extra cell at its far edge so that a cell partly inside the screen is
            // still drawn; for example, cx = 640 draws columns 20 to 40.
            for (int col = cx / 32; col < kMapFileColumns && col <= (cx + 640) / 32; ++col)
                for (int row = cy / 32; row < kMapFileRows && row <= (cy + 480) / 32; ++row) {
                    int i = kMapFileRows * col + row;
                    int32_t t = map.tiles[i], code = map.codes[i];
                    int x = col * 32 - cx, y = row * 32 - cy;
                    // Tile 0 is left blank, and tile numbers outside the sheet are not drawn.
                    if (t > 0 && t < 224) platform::drawImage(x, y, tiles[t], true);
                    // Codes 2 and 31 are cubes, drawn as cube cells 0 and 6 with additive blending
                    // at 176. The blend mode is reset at once so that later drawing is opaque.
                    if (code == 2 || code == 31) {
                        platform::setBlendMode(platform::BlendAdd, 176);
                        platform::drawImage(x, y, cubes[code == 2 ? 0 : 6], true);
                        platform::setBlendMode(platform::BlendNone, 0);
                    }
                    // Entry points and doors, labelled for the reviewer.
                    if (code >= 27 && code <= 31) platform::drawText(x + 10, y + 7, std::to_string(code - 27).c_str(), cyan);
                    if (code >= 4 && code <= 7) {
                        int d = code - 4;
                        std::string label = "D" + std::to_string(d) + ">" + std::to_string(map.doorFloor[d]);
                        platform::drawText(x, y - 18, label.c_str(), yellow);
                    }
                }
            // The pickup value picks one cell per sheet row: 0 maps to 0, 1 to 6, 2 to 12 and 3 to
            // 18.
            for (const MapPlacement& p : map.pickups)
                platform::drawImage(p.column * 32 - cx, p.row * 32 - cy, items[(6 * p.value) % 36], true);
            for (int s = 0; s < 3; ++s) {
                const MapObject& o = map.objects[s];
                if (o.present != 1) continue;
                // Slot 0 uses item cell 24, slot 1 uses item cell 30, and slot 2 uses the first
                // item-box cell.
                int32_t image = s == 0 ? items[24] : s == 1 ? items[30] : boxes[0];
                platform::drawImage(o.column * 32 - cx, o.row * 32 - cy, image, true);
            }
            // Lift values below 4 are drawn with tile 2 of the floor's own sheet, and all others
            // with tile 3.
            for (const MapPlacement& p : map.lifts)
                platform::drawImage(p.column * 32 - cx, p.row * 32 - cy, tiles[p.value < 4 ? 2 : 3], true);
            for (const MapPlacement& e : map.enemies) {
                int x = enemyPlacementPixel(e.column) - cx, y = enemyPlacementPixel(e.row) - cy;
                platform::drawRect(x, y, x + 32, y + 32, red, false);
                platform::drawText(x + 2, y + 7, std::to_string(e.value).c_str(), white);
            }
            const uint32_t* screen = platform::screenPixels();
            // Copying stops at the picture's edge; for cx = 1920, only 512 of the 640 columns are
            // copied.
            for (int y = 0; y < 480 && cy + y < kH; ++y)
                for (int x = 0; x < 640 && cx + x < kW; ++x)
                    picture[static_cast<size_t>(cy + y) * kW + cx + x] = screen[y * 640 + x];
        }
    platform::freeAllImages();
    platform::shutdown();
    return writePng(outPng, picture, kW, kH);
}
