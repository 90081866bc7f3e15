// A field for unit tests: a temporary game folder with every sound effect, the headless
// platform started, and the floor, player, progress and pools reset.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/assets.h"
#include "core/dynstring.h"
#include "game/floor_load.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/pools.h"
#include "support/test_files.h"
#include "world/cells.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

namespace testfiles {

// Returns the folder; the caller removes it and shuts the platform down.
inline std::filesystem::path startTestField(const std::string& name) {
    std::filesystem::path base = makeBase(name);
    for (const char* effect : kSoundEffectNames)
        writeBytes(base / "sound" / (std::string(effect) + ".wav"), wavBytes(20));
    platform::headless::configure({});
    baseDir.assign(base.c_str());
    platform::setBaseFolder(base.c_str());
    EXPECT_EQ(platform::initialise({}), 0);
    loadSoundEffects();
    clearFloorState();
    resetFloorProgressTables();
    resetProgress();
    resetPlayer();
    clearPools();
    clearTimedBlocks();
    return base;
}

}  // namespace testfiles
