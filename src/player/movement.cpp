// Player movement: walking, jumping, squatting, dashing, collisions, time, death and retry.
#include "player/movement.h"

#include <cmath>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "platform/platform.h"
#include "player/shots.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

// Reset to 0 by die() and counted up by updateGameOver(); past 9999 it wraps to 100 rather than 0,
// so it never falls back under the threshold of 11 that shows the game-over picture.
int32_t gameOverCounter = 0;
int32_t retryRequested = 0;

namespace {

constexpr double kWalkTopSpeed = 3.75;
constexpr double kDashTopSpeed = 6.5;
// The weak-jump bonus is added to a negative speed, so it shortens the jump: on a WeakJump floor a
// plain jump starts at -13 + 2 = -11 and a JumpUp jump at -15 + 2 = -13.
constexpr double kJumpSpeed = -13.0, kJumpUpSpeed = -15.0, kWeakJumpBonus = 2.0;
constexpr double kReleasedRiseSpeed = -0.8;   // rising with Jump let go, or after a head bump
constexpr double kStartFallSpeed = 0.8;       // starting to fall, dropping through, air dashing
constexpr double kGravity = 0.8, kTerminalSpeed = 12.0;
// A dash step accelerates for 23 frames: the timer starts at 24 and the step ends when the
// decrement reaches 1. The frame that starts the dash does not accelerate.
constexpr int kDashStepFrames = 24;
// A time unit is 61 frames: timeTick runs 1..61 and resets when it passes 60.
constexpr int kTimeUnitFrames = 61;
constexpr int kDeathParticleCount = 320;
// deathCount stops rising once it reaches this value.
constexpr int kMaxDeathCount = 30100;

// Positions are in screen pixels, because the camera is subtracted at the start. cell cycles
// through the six st_star cells, and active is cleared once the particle leaves the screen.
struct DeathParticle {
    double x, y, dx, dy;
    int32_t cell, counter, active;
};
DeathParticle deathParticles[kDeathParticleCount];

// A snapshot of one drawn frame; active is 1 only when the player was dashing in that frame, so
// walking frames leave no trail.
struct Afterimage {
    int32_t x, y, cell, facing, active;
};
// drawPlayer shifts the records down after drawing and then writes record 0. A snapshot is
// therefore first drawn one frame later, as record 1, and record 3 is the oldest one drawn.
Afterimage afterimages[4];   // record 0 the newest
// Ranges 0..4; drawPlayer draws records 1..min(count, 3).
int32_t afterimageCount = 0;

// Accelerates vx in a direction with a top speed; speeds above it decay instead of being cut.
void accelerate(int direction, double step, double overshootStep, double top) {
    if (direction < 0) {
        player.vx -= step;
        // Over the top speed the step is undone and then half as much again is taken off, so a
        // faster speed decays toward the top. Walking with a = 0.5: 3.5 + 0.5 = 4.0 > 3.75, then
        // 4.0 - 0.75 = 3.25, which is clamped to 3.75. Coming out of a dash at 6.5: 7.0 - 0.75 =
        // 6.25, so the speed loses 0.25 a frame.
        if (player.vx < -top) {
            player.vx += overshootStep;
            if (player.vx > -top) player.vx = -top;
        }
    } else {
        player.vx += step;
        if (player.vx > top) {
            player.vx -= overshootStep;
            if (player.vx < top) player.vx = top;
        }
    }
}

// Gives the walking step. Dashing uses twice this value, and friction uses it too: 0.5 on a normal
// floor, and on a LowTraction floor 0.14, or 0.2 with the StabilityPendant.
double walkingAcceleration() {
    if (!floorAttrs[LowTraction]) return 0.5;
    return owns(StabilityPendant) ? 0.2 : 0.14;
}

void startDeathParticles() {
    // The origin is in screen space, offset (16, 32) from the sprite's top-left.
    const double ox = player.px - cameraX + 16, oy = player.py - cameraY + 32;
    for (DeathParticle& p : deathParticles) {
        p.x = ox;
        p.y = oy;
        p.cell = platform::randomInt(5);
        p.counter = 0;
        p.active = 1;
        // The direction comes from the atan2 of a random offset inside a ±320 by ±240 box. The
        // speed rises from 0.3 in steps of 0.1.
        int ry = platform::randomInt(480) - 240;
        int rx = platform::randomInt(640) - 320;
        double angle = std::atan2(static_cast<double>(ry), static_cast<double>(rx));
        double speed = 0.3 + 0.1 * platform::randomInt(48);
        p.dx = speed * std::cos(angle);
        p.dy = speed * std::sin(angle);
    }
}

// The order matters. The burst starts, the music is muted, and the whole frame loop blocks for 640
// ms before the death sound. Only then is the state set and the volume restored. dead = 1 makes
// updatePlayer and drawPlayer return at once, so from now on only updateGameOver runs the player
// side.
void die() {
    spawnBurst(1, player.px + 16, player.py + 16);
    platform::setSoundVolume(bgmHandle, 0);
    platform::waitMs(640);
    playSe(se_dead);
    player.life = 0;
    player.dashState = 0;
    player.dashTimer = 0;
    player.dead = 1;
    gameOverCounter = 0;
    platform::setSoundVolume(bgmHandle, volumeFromPercent(volumePercent));
    startDeathParticles();
    if (deathCount < kMaxDeathCount) ++deathCount;
}

// When time runs out, only life is set to 0 here. updatePlayer calls die() on the next frame,
// because its life check comes before countTime.
void countTime() {
    if (++timeTick > kTimeUnitFrames - 1) {
        timeTick = 0;
        --timeLeft;
        // The warning sound plays once per time unit while 10 or fewer units remain.
        if (timeLeft <= 10) playSe(se_count);
    }
    if (timeLeft <= 0) {
        player.life = 0;
        timeLeft = 0;
    }
}

// Index 15 is the last slot: a sequence is cut so that its terminator (cell 0, duration 0) always
// fits. drawPlayer wraps to animLoopStart when it reaches a zero duration or passes index 15.
void setSequence(int from, const int* cells, const int* durations, int count) {
    for (int i = 0; i < count && from + i < 15; ++i) {
        player.animCells[from + i] = cells[i];
        player.animDurations[from + i] = durations[i];
    }
    int end = from + count < 15 ? from + count : 15;
    player.animCells[end] = 0;
    player.animDurations[end] = 0;   // the end of the sequence
}

// Returns -1 for an index outside the table instead of reading past it.
int32_t sheetCell(const int32_t* table, int count, int index) {
    return index >= 0 && index < count ? table[index] : -1;
}

}  // namespace

void resetPlayerForFloor() {
    player.life = 1;
    progress.mp = 0;
    player.ridingLift = -1;
    // -1 matches no PlayerAnim, so the next setPlayerAnim call always builds a sequence.
    player.animState = -1;
    player.inAir = 0;
    player.vx = 0;
    player.dashState = 0;
    player.dashTimer = 0;
    player.airDashUsed = 0;
    player.invulnTimer = 0;
    player.shotPose = 0;
    player.animLoopStart = 0;
    player.animPrefixEnd = 0;
    player.springLaunch = 0;
    player.dead = 0;
    for (Afterimage& a : afterimages) a = Afterimage{};
    afterimageCount = 0;
}

void setPlayerAnim(int state) {
    // Calling again with the current state keeps the running frame instead of restarting it.
    if (state == player.animState) return;
    player.animLoopStart = 0;
    player.animPrefixEnd = 0;
    int p = 0;
    // Coming from squat or dash, a short prefix (standing up, or one dash cell) is written first.
    // The idle loop then starts after it at p. animPrefixEnd tells drawPlayer which sheet to use
    // for the prefix frames: 1 means the dash sheet, 2 the squat sheet.
    if (state == AnimIdle && player.animState == AnimSquat) {
        const int cells[] = {1, 0}, durations[] = {3, 3};
        setSequence(0, cells, durations, 2);
        p = player.animLoopStart = player.animPrefixEnd = 2;
    } else if (state == AnimIdle && player.animState == AnimDash) {
        const int cells[] = {0}, durations[] = {3};
        setSequence(0, cells, durations, 1);
        p = player.animLoopStart = player.animPrefixEnd = 1;
    }
    player.animState = state;
    player.animTick = 0;
    player.animIdx = 0;
    // Only AnimSquat sets squat again. fireShot and the wall snapping both read it.
    player.squat = 0;
    switch (state) {
    case AnimIdle: {
        const int cells[] = {0, 1, 2, 3, 4, 4, 3, 2, 1}, durations[] = {9, 5, 5, 5, 5, 5, 5, 5, 5};
        setSequence(p, cells, durations, 9);
        player.animLoopStart = p;
        break;
    }
    case AnimWalk: {
        int cells[12], durations[12];
        for (int i = 0; i < 12; ++i) cells[i] = 5 + i, durations[i] = 3;
        setSequence(p, cells, durations, 12);
        player.animLoopStart = p;
        break;
    }
    case AnimRising: {
        // The long duration holds the last cell until the state changes.
        const int cells[] = {17, 18, 19}, durations[] = {3, 3, 999};
        setSequence(p, cells, durations, 3);
        player.animLoopStart = p;
        break;
    }
    case AnimFalling: {
        const int cells[] = {20, 21, 22}, durations[] = {4, 4, 999};
        setSequence(p, cells, durations, 3);
        player.animLoopStart = p;
        break;
    }
    case AnimSquat: {
        const int cells[] = {0, 1, 2}, durations[] = {3, 3, 9999};
        setSequence(p, cells, durations, 3);
        // The squat loop start is an absolute 2, so the squat stays on its third cell. A squat
        // never gets a prefix, so p is 0 here.
        player.animLoopStart = 2;
        player.squat = 1;
        break;
    }
    case AnimDash: {
        const int cells[] = {0, 1, 2, 3, 4, 5, 6}, durations[] = {3, 3, 3, 3, 3, 3, 3};
        setSequence(p, cells, durations, 7);
        // After the first pass the dash loops from index 1, skipping cell 0.
        player.animLoopStart = 1;
        break;
    }
    default: break;
    }
}

// The steps run in a fixed order: give up, jump, edge, walk, horizontal move, vertical move, dash,
// animation, shots, then death or time. Shots therefore fire from the already-moved px and py.
void updatePlayer() {
    if (player.dead == 1) return;

    // Giving up: the four action buttons together.
    if (input.jumpHeld && input.shotHeld && input.shotChangeHeld && input.dashHeld) {
        playSe(se_hit01);
        player.life = 0;
        // The held flags are cleared so that no jump, shot or dash is read from the same press.
        input.jumpHeld = input.shotHeld = input.shotChangeHeld = input.dashHeld = 0;
    }
    const double a = walkingAcceleration();
    const bool downHeld = (input.padBits & kPadDown) != 0;

    // Jump, or drop through a one-way floor with Down.
    const int32_t jumpLatch = input.jumpHeld && player.dashTimer <= 0 ? 1 : 0;
    // actionLatches.jump keeps the last frame's latch, so holding Jump jumps only once. A new jump
    // needs a release and a fresh press while grounded.
    if (jumpLatch && player.inAir == 0 && actionLatches.jump == 0) {
        player.inAir = 1;
        player.dashState = 0;
        player.dashTimer = 0;
        if (downHeld && probePlayer(ProbeMayDrop) == 1) {
            player.vy = kStartFallSpeed;
            // dropRow is the row under py + 64. For example, py = 96 gives row 5.
            player.dropRow = (player.py + 64) / 32;
        } else {
            player.vy = owns(JumpUp) ? kJumpUpSpeed : kJumpSpeed;
            if (floorAttrs[WeakJump]) player.vy += kWeakJumpBonus;
            playSe(se_jump01);
        }
    }
    actionLatches.jump = jumpLatch;
    // Letting go of Jump while rising caps the rise (not after a spring).
    if (player.vy < 0 && jumpLatch == 0 && player.springLaunch == 0) player.vy = kReleasedRiseSpeed;

    // Walking off an edge.
    if (probePlayer(ProbeFeet) == 0 && player.inAir == 0 && player.dashState != 2) {
        player.inAir = 1;
        player.vy = kStartFallSpeed;
        player.dashState = 0;
        player.dashTimer = 0;
    }

    // Walking.
    const int direction = (input.padBits & kPadLeft) ? -1 : (input.padBits & kPadRight) ? 1 : 0;
    bool moving = false, squatWanted = false;
    if (player.dashState == 0) {
        player.dashTimer = 0;
        if (direction != 0) {
            accelerate(direction, a, 1.5 * a, kWalkTopSpeed);
            player.facing = direction;
            moving = true;
        }
        if (downHeld && !moving && (player.ridingLift >= 0 || player.inAir == 0)) squatWanted = true;
        // Friction runs only when not walking, not on ice, and not dashing. With a = 0.5: 1.2
        // becomes 0.7, then 0.2, then 0.
        if (!moving && player.onIce == 0) {
            if (-a < player.vx && player.vx < a) player.vx = 0;
            else player.vx += player.vx > 0 ? -a : a;
        }
    }

    // Horizontal move, snapped back out of walls.
    player.x += player.vx;
    // The wall snap moves x to the cell boundary plus 16. A squat widens this by 6 on each side.
    // For example, x = 100.4 gives 100 % 32 = 4, and the left snap adds -4 + 16, giving 112.4. The
    // right snap without a squat gives the same 112.4.
    if (probePlayer(ProbeLeft) == 1) {
        player.vx = 0;
        int xi = static_cast<int>(player.x);
        player.x += 6 * player.squat - (xi % 32) + 16;
    }
    if (probePlayer(ProbeRight) == 1) {
        player.vx = 0;
        int xi = static_cast<int>(player.x);
        player.x -= (xi % 32) + 6 * player.squat - 16;
    }

    // Vertical move in the air.
    bool landed = false;
    // During either dash y is not moved and gravity is not applied, so an air dash keeps its
    // height.
    if (player.inAir == 1 && player.dashState == 0) {
        player.y += player.vy;
        if (player.vy < 0 && probePlayer(ProbeHead) == 1) {
            player.vy = kReleasedRiseSpeed;
            int yi = static_cast<int>(player.y);
            // The head bump rounds y up to the next multiple of 32. For example, y = 70.5 gives 70
            // % 32 = 6, so y becomes 96.5.
            player.y += 32 - (yi % 32);
        } else if (player.vy > 0 && probePlayer(ProbeFeet) == 1) {
            int yi = static_cast<int>(player.y);
            player.y -= yi % 32;
            player.inAir = 0;
            player.airDashUsed = 0;
            player.dashTimer = 0;
            player.springLaunch = 0;
            landed = true;
            probePlayer(ProbeFeet);   // the landing cell's own effects
            playSe(se_jump02);
        }
        player.vy += kGravity;
        if (player.vy > kTerminalSpeed) player.vy = kTerminalSpeed;
    }
    // The truncated copies are used for drawing and for placing shots and effects.
    player.px = static_cast<int32_t>(player.x);
    player.py = static_cast<int32_t>(player.y);

    // Dash.
    if (player.dashTimer > 0) {
        // Dashing accelerates toward facing with twice the walking step, up to 6.5. A ground dash
        // (state 1) is renewed for another step while Dash is held. An air dash ends after one
        // step.
        accelerate(player.facing < 0 ? -1 : 1, 2 * a, 2.5 * a, kDashTopSpeed);
        if (--player.dashTimer <= 1) {
            player.dashTimer = 0;
            if (player.dashState == 1 && input.dashHeld) {
                player.dashState = 1;
                player.dashTimer = kDashStepFrames;
            } else {
                player.dashState = 0;
            }
        }
        // Jump and Shot are ignored while the dash timer runs.
        input.jumpHeld = 0;
        input.shotHeld = 0;
    } else if (input.dashHeld && owns(HoverDash) && actionLatches.dashLock == 0) {
        if (player.inAir) {
            if (player.airDashUsed == 0 && actionLatches.dash == 0 && owns(AirDash)) {
                player.dashState = 2;
                player.airDashUsed = 1;
                player.vy = kStartFallSpeed;
                player.dashTimer = kDashStepFrames;
            }
        } else if (!landed) {
            player.dashState = 1;
            player.dashTimer = kDashStepFrames;
            input.shotHeld = 0;
        }
        actionLatches.dash = 1;
        // Setting the shot latch means Shot must be released and pressed again before the next
        // shot.
        actionLatches.shot = 1;
    } else {
        actionLatches.dash = 0;
    }
    // dashLock blocks dashing for a single frame only.
    actionLatches.dashLock = 0;

    // Animation.
    if (player.dashState > 0) setPlayerAnim(AnimDash);
    else if (player.inAir && player.ridingLift < 0) setPlayerAnim(player.vy < 0 ? AnimRising : AnimFalling);
    else if (squatWanted) setPlayerAnim(AnimSquat);
    else setPlayerAnim(moving ? AnimWalk : AnimIdle);

    updateShotControls();

    if (player.life <= 0 && player.dead == 0) die();
    else countTime();
}

// The animation, the shot pose timer and the invulnerability timer advance here, once per drawn
// frame, and not in updatePlayer.
void drawPlayer() {
    if (player.dead == 1) return;
    const int sx = player.px - cameraX, sy = player.py - cameraY;

    if (++player.animTick >= player.animDurations[player.animIdx]) {
        player.animTick = 0;
        if (++player.animIdx > 15 || player.animDurations[player.animIdx] == 0)
            player.animIdx = player.animLoopStart;
        // Once the loop part is reached, the prefix marker is cleared so that normal sheets are
        // used from then on.
        if (player.animPrefixEnd > 0 && player.animIdx >= player.animPrefixEnd) player.animPrefixEnd = 0;
    }
    if (player.shotPoseTimer > 0 && --player.shotPoseTimer == 0) player.shotPose = 0;
    if (player.invulnTimer > 0) --player.invulnTimer;

    if (afterimageCount > 0) {
        // The oldest records are drawn first and fainter: alpha 191, 127 and 63 for records 1, 2
        // and 3.
        for (int k = afterimageCount < 3 ? afterimageCount : 3; k >= 1; --k) {
            const Afterimage& r = afterimages[k];
            if (!r.active) continue;
            platform::setBlendMode(platform::BlendAlpha, 255 - 64 * k);
            int32_t image = sheetCell(pat_player_dash_shadow, 7, r.cell);
            if (r.facing > 0) platform::drawImage(r.x - cameraX, r.y - cameraY, image, true);
            else platform::drawMirroredImage(r.x - cameraX, r.y - cameraY, image, true);
        }
        platform::setBlendMode(platform::BlendNone, 0);
    }
    for (int k = 3; k >= 1; --k) afterimages[k] = afterimages[k - 1];
    afterimages[0] = {player.px, player.py, player.animCells[player.animIdx], player.facing,
                      player.dashState > 0 ? 1 : 0};

    // While invulnerable, the player is drawn only on frames where the timer is a multiple of 3.
    const bool blinkedOut = player.invulnTimer >= 1 && player.invulnTimer % 3 != 0;
    if (!blinkedOut) {
        const int n = player.animCells[player.animIdx];
        const int v = progress.selectedShot;
        // q picks the shot pose: 0 none, 1 in the first and last frames of the pose (timer above
        // 17 or below 3), and 2 in between.
        const int q = player.shotPose == 0 ? 0 : (player.shotPoseTimer < 3 || player.shotPoseTimer > 17) ? 1 : 2;
        int32_t image;
        int x = sx;
        if (player.dashState > 0 || player.animPrefixEnd == 1) {
            // Each sheet groups its cells by selected shot. The dash sheet has 7 per shot. The
            // squat sheet has 9 per shot, in 3 per pose, and is drawn 16 px to the left. The main
            // sheet has 69 per shot, in 23 per pose. For example, shot 1, pose 2, cell 5 gives 69
            // + 46 + 5 = 120.
            image = sheetCell(pat_player_RGB_dash, 21, 7 * v + n);
        } else if (player.squat == 1 || player.animPrefixEnd > 0) {
            image = sheetCell(pat_player_RGB_squats, 27, 9 * v + 3 * q + n);
            x = sx - 16;
        } else {
            image = sheetCell(pat_player_RGB, 207, 69 * v + 23 * q + n);
        }
        if (player.facing > 0) platform::drawImage(x, sy, image, true);
        else platform::drawMirroredImage(x, sy, image, true);
        // The trail grows while dashing and shrinks afterwards, only in frames the player is
        // shown, so it builds up and fades more slowly while the player blinks.
        if (player.dashState > 0) {
            if (afterimageCount < 4) ++afterimageCount;
        } else if (afterimageCount > 0) {
            --afterimageCount;
        }
    }

    // The event icon grows from 4 to 32 px tall over 8 frames, then stays full size. Up without
    // Left or Right hands its code to pendingAction.
    if (probePlayer(ProbeEvent) == 1) {
        int32_t icon = sheetCell(st_field_icon, 8, player.fieldIcon - 1);
        if (player.fieldIconGrow <= 7) {
            platform::drawScaledImage(sx + 16, sy - 4 * (player.fieldIconGrow + 1), sx + 48, sy, icon, true);
            ++player.fieldIconGrow;
        } else {
            platform::drawImage(sx + 16, sy - 32, icon, true);
        }
        if ((input.padBits & kPadUp) && !(input.padBits & (kPadLeft | kPadRight)))
            pendingAction = player.fieldIcon;
    }
}

void updateGameOver() {
    for (DeathParticle& p : deathParticles) {
        if (!p.active) continue;
        platform::drawImage(static_cast<int>(p.x), static_cast<int>(p.y), sheetCell(st_star, 6, p.cell), true);
        // A star cell advances every second frame.
        if (++p.counter > 1) {
            p.counter = 0;
            p.cell = p.cell == 5 ? 0 : p.cell + 1;
        }
        p.x += p.dx;
        p.y += p.dy;
        // Particles end once they leave the 640 by 480 screen, with a 32 px margin on the left and
        // top only.
        if (p.x < -32 || p.x > 640 || p.y < -32 || p.y > 480) p.active = 0;
    }
    if (++gameOverCounter > 9999) gameOverCounter = 100;
    if (gameOverCounter >= 11) {
        platform::drawImage(150, 200, st_gameover, true);
        // A retry needs the counter at 11 or more, and restores the life, MP and dead state that
        // die() cleared.
        if (input.decidePressed || input.cancelPressed) {
            player.life = 1;
            progress.mp = 0;
            player.dead = 0;
            retryRequested = 1;
        }
    }
}
