// The benchmark world: starting the game on the benchmark floors and holding the stress floor full.
#include "bench_world.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "app/program.h"
#include "core/assets.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/scene.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "game/floor_load.h"
#include "game/save.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/movement.h"
#include "player/pools.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

namespace bench {

namespace {

// Used for both the maximum and the current life, so the refill below never exceeds the cap.
constexpr int kHardyLife = 9999;

// Random play in runs of one to ten frames, without the pause menu and Escape.
std::vector<platform::headless::InputSample> randomPlay(unsigned seed, int frames) {
    // Each entry is a whole pad bit mask held for a run, and some entries are ORs of others so
    // several buttons are held together; zero appears twice, so an idle run is twice as likely as
    // any other single entry.
    static const int kKeys[] = {0,    0x2,  0x4,  0x10, 0x20,        0x40,        0x80,
                                0x8,  0x1,  0x12, 0x24, 0x11, 0x4 | 0x80 | 0x20, 0x2 | 0x20};
    // Seeded per call, so the same seed always yields the same input sequence and benchmark runs
    // repeat exactly.
    std::mt19937 rng(seed);
    std::vector<platform::headless::InputSample> samples;
    while (static_cast<int>(samples.size()) < frames) {
        // rng() % 10 gives 0 to 9, so a run lasts 1 to 10 frames.
        const int run = 1 + static_cast<int>(rng() % 10);
        const int bits = kKeys[rng() % std::size(kKeys)];
        // A whole run is appended even past the target, so the result can hold up to nine samples
        // more than frames.
        samples.insert(samples.end(), run, platform::headless::InputSample{bits, false});
    }
    return samples;
}

// Refilled on every call rather than once, so damage, spending and time used between calls never
// accumulate.
void keepPlayerHardy() {
    player.maxLife = kHardyLife;
    player.life = kHardyLife;
    progress.mp = progress.maxMp;
    timeLeft = 999;
}

// What the stress floor is brought back to.
struct StressState {
    // A copy of EnemyPool, restored with the same memcpy size it was taken with.
    EnemyRecord enemies[kEnemyCapacity];
    int32_t liveEnemies;
    Player hero;
    // Full-map copies of tileGrid and codeGrid, so blocks broken or made during play are put back
    // too.
    int32_t tiles[kMapColumns * kMapRows], codes[kMapColumns * kMapRows];
};
StressState g_stress;
// -1 means no snapshot has been taken yet; enterFloor sets it back so the next keepStressFull call
// snapshots the newly entered floor.
long g_stressFrames = -1;
// Fixed seed so effect placements repeat across runs; enterFloor never reseeds it, so it carries
// on from one benchmark to the next.
std::mt19937 g_places(5);

}  // namespace

// The path is a compile-time macro, not read at run time.
std::string worldFolder() { return MILTEQ_BENCH_WORLD; }

bool startGame() {
    // One known picture stands for the whole asset set; the check comes before any platform call,
    // so a missing world leaves nothing to shut down.
    if (!std::filesystem::exists(worldFolder() + "/data/pat_bullet02.png")) return false;
    // Default options (no scripted input) until enterFloor configures random play.
    platform::headless::configure({});
    baseDir.assign(worldFolder().c_str());
    platform::setBaseFolder(baseDir.c_str());
    setBuiltInBindings();
    if (platform::initialise({}) != 0) return false;
    // Screen-sized work images that the fade code captures into, made before the asset tables
    // load.
    fadeFrom = platform::createImage(platform::kScreenWidth, platform::kScreenHeight);
    fadeTo = platform::createImage(platform::kScreenWidth, platform::kScreenHeight);
    spareScreen = platform::createImage(platform::kScreenWidth, platform::kScreenHeight);
    loadAssetTables();
    menuScreen = platform::createImage(platform::kScreenWidth, platform::kScreenHeight);
    loadSoundEffects();
    loadFixedEnemyTemplates();
    resetNewGame();
    reloadDarknessOverlay();
    return true;
}

void stopGame() {
    platform::freeAllImages();
    platform::shutdown();
}

void enterFloor(const char* floor, unsigned seed) {
    platform::headless::Options options;
    // 200000 frames of random input from the seed, read frame by frame by playOneFrame.
    options.input = randomPlay(seed, 200000);
    options.seed = seed;
    // Replaces the options set by startGame, before the new game is reset so it starts under the
    // new seed.
    platform::headless::configure(options);
    resetNewGame();
    // Every ability flag on and each of the three shots at level 3, as a debug start grants.
    for (int32_t& flag : progress.abilityFlags) flag = 1;
    progress.maxMp = 48;
    progress.shotLevel[0] = 3;
    progress.shotLevel[1] = 3;
    progress.shotLevel[2] = 3;
    slotNumber = -1;
    mapName.assign(floor);
    // Zero-based: toInt of "002" is 2, so floor "002" gets index 1.
    floorIndex = toInt(mapName) - 1;
    resetPlayerForFloor();
    // Loads the floor at entry point 0.
    loadFloor(0);
    // Done after loading the floor, so play starts with the refilled values.
    keepPlayerHardy();
    reloadDarknessOverlay();
    scene = Play;
    // Clears any fade the reset left pending, so the first timed frame runs no fade.
    pendingFade = 0;
    fadeHold = 0;
    // Forces keepStressFull to take a fresh snapshot of this floor on its next call.
    g_stressFrames = -1;
}

void playOneFrame() {
    keepPlayerHardy();
    readInput();
    platform::clearScreen();
    runSceneFrame();
    // pendingFade holds the fade number plus one, with 0 meaning none: a pending 3 captures the
    // frame just drawn into fadeTo and runs fade 2.
    if (pendingFade > 0 && fadeHold == 0) {
        platform::captureScreen(0, 0, platform::kScreenWidth, platform::kScreenHeight, fadeTo);
        runFade(pendingFade - 1);
        pendingFade = 0;
    }
    // Cleared every frame, so a hold only blocks the fade on the frame that set it.
    fadeHold = 0;
}

void keepStressFull() {
    // Trace: the first call snapshots and moves the counter to 0; the second call sees 0 % 60 == 0
    // and restores at once; later restores happen on calls 62, 122 and so on.
    if (g_stressFrames < 0) {
        std::memcpy(g_stress.enemies, EnemyPool, sizeof EnemyPool);
        g_stress.liveEnemies = liveEnemyCount;
        g_stress.hero = player;
        std::memcpy(g_stress.tiles, tileGrid, sizeof g_stress.tiles);
        std::memcpy(g_stress.codes, codeGrid, sizeof g_stress.codes);
    } else if (g_stressFrames % 60 == 0) {
        std::memcpy(EnemyPool, g_stress.enemies, sizeof EnemyPool);
        liveEnemyCount = g_stress.liveEnemies;
        player = g_stress.hero;
        std::memcpy(tileGrid, g_stress.tiles, sizeof g_stress.tiles);
        std::memcpy(codeGrid, g_stress.codes, sizeof g_stress.codes);
        clearTimedBlocks();
    }
    ++g_stressFrames;
    keepPlayerHardy();
    // Every enemy that attacks fires at once until the bullet pool is full.
    for (int pass = 0; pass < 64 && enemyBulletCount < kEnemyBulletCapacity; ++pass) {
        const int before = enemyBulletCount;
        for (int i = 0; i < kEnemyCapacity && enemyBulletCount < kEnemyBulletCapacity; ++i) {
            EnemyRecord& e = EnemyPool[i];
            // Only living enemies with a nonzero first volley are made to attack.
            if (e.life <= 0 || e.volleys[0] == 0) continue;
            e.attackTimer = e.attackWait;
            enemyAttack(i);
        }
        if (enemyBulletCount == before) break;
    }
    // The effects of a heavy fight all over the screen, in equal shares: blocks made, hurts,
    // warps, revealed cells, bullet ends, blasts, enemy hits and shot changes; and the boss
    // phase burst, which covers the screen, three at a time as the moon boss makes them.
    int bossBursts = 0;
    // Counts boss bursts still alive; the BigBurst of case 7 below has scale 1.6, so it does not
    // count toward the three.
    for (int i = 0; i < kEffectCapacity; ++i)
        if (effects[i].active && effects[i].kind == BigBurst && effects[i].scale > 2.0) ++bossBursts;
    // Runs until effectCount reaches capacity, cycling k over eight kinds; case 6 scales 0.8 + 0.1
    // × (k % 6), for example k = 6 gives 0.8 and k = 14 gives 1.0.
    for (int k = 0; effectCount < kEffectCapacity; ++k) {
        // Random points inside a 640 by 480 area from the camera origin.
        const int x = cameraX + static_cast<int>(g_places() % 640);
        const int y = cameraY + static_cast<int>(g_places() % 480);
        switch (k % 8) {
        case 5: spawnEffect(BlastEffect, 16, x, y, 2.0, randomEffectAngle()); break;
        case 6: spawnEffect(EnemyHit, 12, x, y, 0.8 + 0.1 * (k % 6), randomEffectAngle()); break;
        case 7: spawnEffect(BigBurst, 20, x, y, 1.6, randomEffectAngle()); break;
        default: spawnBurst(k % 8, x, y); break;
        }
        // Adds one burst of kind 5 beside the regular effects until three boss bursts are counted.
        if (bossBursts < 3) {
            spawnBurst(5, x, y);
            ++bossBursts;
        }
    }
}

}  // namespace bench
