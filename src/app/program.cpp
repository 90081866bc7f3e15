// Start-up, the main loop with its scene dispatch, and shutdown.
#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/config.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "enemies/enemies.h"
#include "game/debug_file.h"
#include "game/floor_change.h"
#include "game/play.h"
#include "game/save.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "scenes/story.h"
#include "scenes/title.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace {

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

void captureScreenInto(int image) { platform::captureScreen(0, 0, W, H, image); }

// Says once what the game folder lacks: folders that are missing, or empty where the game cannot
// play without them (no floors, no signs), and the pictures and sounds of the start-up tables that
// are not there. The game runs on without them, so a broken folder must be visible at once.
void reportGameFolder() {
    const char* folderName = baseDir.empty() ? "." : baseDir.c_str();
    std::string lacks;
    std::vector<std::string> unusable;   // "data/" and the like: folders said above as a whole
    for (const char* folder : {"data", "sound", "map", "text"}) {
        const DynString path = dataPath((std::string("/") + folder).c_str());
        const char* what = !platform::folderExists(path.c_str())    ? "no "
                           : !platform::folderHasFiles(path.c_str()) ? "an empty "
                                                                     : nullptr;
        if (!what) continue;
        lacks += (lacks.empty() ? "" : ", ") + std::string(what) + folder;
        unusable.push_back(std::string(folder) + "/");
    }
    if (!lacks.empty())
        std::fprintf(stderr, "milteq: the game folder %s has %s; playing without what they hold\n",
                     folderName, lacks.c_str());
    // Single files missing from folders that are there (a missing folder is said above).
    std::vector<std::string> missing;
    for (const std::string& file : missingAssetFiles()) {
        const std::string folder = file.substr(0, file.find('/') + 1);
        if (std::find(unusable.begin(), unusable.end(), folder) == unusable.end()) missing.push_back(file);
    }
    if (missing.empty()) return;
    std::string names;
    for (size_t i = 0; i < missing.size() && i < 4; ++i) names += (i ? ", " : "") + missing[i];
    if (missing.size() > 4) names += ", ...";
    std::fprintf(stderr, "milteq: %zu pictures and sounds are missing from %s (%s); playing without them\n",
                 missing.size(), folderName, names.c_str());
}

// Start-up up to the title (or a debug start). Returns -1 when the platform cannot start.
int startUp(const char* baseFolder, const char* saveFolder) {
    setTitleEntry(enterTitle);
    baseDir.assign(baseFolder);
    saveDir.assign(saveFolder ? saveFolder : "");
    platform::setBaseFolder(baseDir.c_str());
    platform::setSaveFolder(saveDir.c_str());
    reportGameFolder();
    setBuiltInBindings();
    windowMode = 1;
    if (fileExists(dataPath("/save/config.ini"))) readConfigFile();

    platform::WindowSettings settings;
    settings.title = kWindowTitle;
    settings.windowed = windowMode;
    settings.noHardwareAcceleration = noHardwareAcceleration;
    if (platform::initialise(settings) != 0) {
        std::fprintf(stderr, "milteq: the game window could not be opened\n");
        return -1;
    }

    frameMark = platform::clockMs();
    // The logo goes straight into the fade target and fades in from black.
    fadeTo = platform::loadImage(dataPath("/data/circle_logo.png").c_str());
    platform::clearScreen();
    fadeFrom = platform::createImage(W, H);
    spareScreen = platform::createImage(W, H);
    captureScreenInto(fadeFrom);
    runFade(0);

    loadAssetTables();
    menuScreen = platform::createImage(W, H);
    loadSoundEffects();
    applyVolume(volumePercent, VolumeScope::All);
    loadFixedEnemyTemplates();
    resetNewGame();
    scene = Title;
    slotNumber = 0;
    spareFlag = 0;

    bool debugStart = false;
    if (fileExists(dataPath("/debug.ini")) && readDebugFile() == 1) {
        player.life = player.maxLife;
        progress.mp = 0;
        reloadFloor(startPoint, FloorSave::None);
        debugStart = true;
    }
    platform::waitMs(400);

    fadeScreenToBlack(0);
    pendingFade = 2;
    fadeHold = 0;
    reloadDarknessOverlay();
    if (!debugStart) enterTitle();
    return 0;
}

}  // namespace

void runSceneFrame() {
    switch (scene) {
    case Title: titleFrame(); break;
    case Play: playFrame(); break;
    case PauseMenu: pauseMenuFrame(); break;
    case Shop: shopFrame(); break;
    case Opening: openingFrame(); break;
    case Ending: endingFrame(); break;
    default: break;   // an unknown scene shows a black frame
    }
    if (requestedScene == Ending) enterEnding();
    requestedScene = kNoSceneRequest;
}

int runProgram(const char* baseFolder, const char* saveFolder) {
    if (startUp(baseFolder, saveFolder) != 0) return -1;
    for (;;) {
        if (pumpFrame() == 1) break;
        if (quitRequested == 1) break;
        waitFrame();
        readInput();
        platform::clearScreen();
        runSceneFrame();
        if (pendingFade > 0 && fadeHold == 0) {
            captureScreenInto(fadeTo);
            runFade(pendingFade - 1);
            pendingFade = 0;
        }
        fadeHold = 0;
        platform::presentFrame();
    }
    platform::freeAllImages();
    platform::shutdown();
    return 0;
}
