// Message signs: the text file of the floor and cell, centred in the large window.
#include "events/messages.h"

#include <string>

#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "events/message_window.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/player.h"

namespace {

// At most this many lines are drawn, whatever readMessageLines returned.
constexpr int kDrawnRows = 5;

// "0" in front of numbers below 10 (and, with two, "00" below 10 and "0" below 100).
std::string zeroPadded(int value, int width) {
    // Negative values are never padded; zeroPadded(7, 3) gives "007" and zeroPadded(123, 2) stays
    // "123".
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < width && value >= 0) text = "0" + text;
    return text;
}

}  // namespace

DynString messageFilePath(int floorNumber, int px, int py) {
    // Cells are 32 pixels: px 64 gives column (64 + 32) / 32 = 3 and py 48 gives row (48 + 16) /
    // 32 = 2, so floor 12 reads "/text/[MSG] 012 03-02.txt".
    std::string name = "/text/[MSG] " + zeroPadded(floorNumber, 3) + " " + zeroPadded((px + 32) / 32, 2) +
                       "-" + zeroPadded((py + 16) / 32, 2) + ".txt";
    return dataPath(name.c_str());
}

int readMessageLines(const DynString& path, DynString (&lines)[kMessageLines]) {
    int n = 0;
    const int file = platform::openDataFile(path.c_str());
    char buffer[256];
    // Stops at end of file, on a failed read, or once the array is full; a file handle of 0 reads
    // nothing.
    while (file && !platform::atEndOfFile(file) && n < kMessageLines) {
        if (platform::readDataLine(buffer, sizeof buffer, file) < 0) break;
        lines[n++] = DynString(platform::cp932ToUtf8(buffer).c_str());
    }
    platform::closeDataFile(file);
    return n;
}

void showMessageFile() {
    // Cleared before the existence check, so a cell without a file still drops the request.
    pendingAction = 0;
    DynString path = messageFilePath(floorIndex + 1, player.px, player.py);
    if (!fileExists(path)) return;
    DynString lines[kMessageLines];
    const int n = readMessageLines(path, lines);
    openMessageWindow(LargeWindow);
    // Each line is centred on x 320 by its measured width, and the block is centred around y 244
    // on n rows: n = 3 puts rows at 202, 230 and 258; an empty line leaves its row blank.
    for (int j = 0; j < kDrawnRows && j < n; ++j)
        if (!lines[j].empty())
            drawShadowText(320 - platform::measureText(lines[j].c_str(), -1) / 2, 244 - 14 * n + 28 * j,
                           lines[j], White);
    // The result is ignored: abandoning the dialogue ends the sign just as Decide does.
    waitAndCloseDialogue(LargeWindow);
}
