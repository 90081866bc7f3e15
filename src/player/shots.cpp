// The player's shots: choosing, firing, flight and drawing, pipes, and what a shot hits.
#include "player/shots.h"

#include <cmath>

#include "core/input.h"
#include "core/scene.h"
#include "enemies/behaviour.h"
#include "enemies/bullets.h"
#include "platform/platform.h"
#include "player/blocks.h"
#include "player/pools.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

// Range is rangePerLevel * level + rangeBase frames. A level-2 Blaze shot flies 4 * 2 + 14 = 22
// frames, and a level-3 Magical shot 9 * 3 + 32 = 59. Only Blaze turns its muzzle flash with the
// shot; the others get a random angle.
const ShotKind kShotKinds[ShotTypeCount] = {
    // name            MP  speed base per-level damage stun cooldown sound     flash turns
    {"Blaze shot",     3, 8.0, 14, 4, 1, 2, 12, se_shot01, true},
    {"Gravity shot",   2, 6.0, 20, 6, 0, 2, 14, se_shot02, false},
    {"Magical shot",   4, 4.0, 32, 9, 1, 5, 16, se_shot03, false},
};
static_assert(sizeof kShotKinds / sizeof kShotKinds[0] == ShotTypeCount);

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kShotSize = 24;          // the bullet picture is 24 x 24
// cellBase + frame is at most 12 + 5 = 17, which is inside the table.
constexpr int kBulletCells = 18;       // pat_bullet01: 6 animation cells per shot type
constexpr int kShotFlashFrames = 12;
// A Blaze shot gains 10 frames per passage, Gravity 20, and Magical 30.
constexpr int kPipePassBonus = 10;     // frames of range per pipe passage, times (type + 1)

// Which incoming directions each pipe takes, and where it sends them.
struct PipeShape {
    int32_t code;
    const char* name;
    int32_t inA, outA, inB, outB;
};
// The in and out values are directions of travel. Code 57 turns a shot moving left downward, and
// one moving up to the right. Any other direction gets no exit, so the pipe acts as an ordinary
// cell.
constexpr PipeShape kPipes[] = {
    {57, "corner right-bottom", DirLeft, DirDown, DirUp, DirRight},
    {58, "corner left-bottom", DirRight, DirDown, DirUp, DirLeft},
    {59, "corner right-top", DirLeft, DirUp, DirDown, DirRight},
    {60, "corner left-top", DirRight, DirUp, DirDown, DirLeft},
    {61, "straight across", DirRight, DirRight, DirLeft, DirLeft},
    {62, "straight up", DirDown, DirDown, DirUp, DirUp},
};
static_assert(sizeof kPipes / sizeof kPipes[0] == 6);

// What became of a shot that met something, and the impact effect it shows.
enum ShotResult : int { Nothing = 0, HitWall = 1, BrokeWall = 2, DamagedEnemy = 3, WorkedBlock = 4 };

struct Impact {
    int32_t kind, frames;
    bool scattered;      // placed at x + 8 + random 0..8 (each axis), else at the shot's corner
    bool randomAngle;
    bool randomScale;    // 0.8 + 0.1 * random 0..6, else 1.0
};
constexpr Impact kImpacts[] = {
    {0, 0, false, false, false},                  // nothing: no effect
    {SmallHit, 8, false, false, false},           // a wall, or an enemy that took no damage
    {WallBroken, 16, true, true, false},          // a wall broken
    {EnemyHit, 12, true, true, true},             // an enemy damaged
    {BigBurst, 20, false, true, false},           // a magic block worked
};
static_assert(sizeof kImpacts / sizeof kImpacts[0] == 5);

bool isMagicBlock(int code) { return code >= 65 && code <= 72; }

int32_t bulletCell(int cell) { return cell >= 0 && cell < kBulletCells ? pat_bullet01[cell] : -1; }

// Only angle 0 takes the first branch, where it is mirrored when vx is not positive. A shot fired
// left has angle pi, so it is rotated about its centre instead.
void drawShot(const PlayerShot& s) {
    const int sx = static_cast<int>(s.x - cameraX), sy = static_cast<int>(s.y - cameraY);
    const int32_t image = bulletCell(s.cellBase + s.frame);
    if (s.angle == 0.0) {
        if (s.vx <= 0) platform::drawMirroredImage(sx, sy, image, true);
        else platform::drawImage(sx, sy, image, true);
    } else {
        platform::drawRotatedImage(sx + kShotSize / 2, sy + kShotSize / 2, 1.0, s.angle, image,
                                   true, false);
    }
}

// Only called with a non-zero result; with every effect slot busy, no impact is shown.
void startImpact(int result, const PlayerShot& s) {
    const Impact& im = kImpacts[result];
    const int slot = findFreeEffect();
    if (slot < 0) return;
    double x, y;
    if (im.scattered) {
        x = s.x + 8 + platform::randomInt(8);
        y = s.y + 8 + platform::randomInt(8);
    } else {
        x = static_cast<int>(s.x);
        y = static_cast<int>(s.y);
    }
    const double angle = im.randomAngle ? randomEffectAngle() : 0.0;
    const double scale = im.randomScale ? 0.8 + 0.1 * platform::randomInt(6) : 1.0;
    spawnEffect(im.kind, im.frames, x, y, scale, angle);
}

// The outgoing side of a pipe: where the shot is put, its drawing angle.
void placeOutsidePipe(PlayerShot& s, int out, int col, int row) {
    switch (out) {
    case DirDown:
        s.x = 32 * col + 4;
        s.y = 32 * row + 36;
        s.angle = kPi / 2;
        break;
    case DirLeft:
        s.x = 32 * col - 28;
        s.y = 32 * row + 4;
        s.angle = kPi;
        break;
    case DirRight:
        s.x = 32 * col + 36;
        s.y = 32 * row + 4;
        s.angle = 0.0;
        break;
    default:   // up
        s.x = 32 * col + 4;
        s.y = 32 * row - 28;
        s.angle = -kPi / 2;
        break;
    }
}

}  // namespace

int shotRange(int shotType, int level) {
    if (shotType < 0 || shotType >= ShotTypeCount) return 0;
    const ShotKind& k = kShotKinds[shotType];
    return k.rangePerLevel * level + k.rangeBase;
}

// The first entry with a matching code decides the exit. 0 means the cell is not a pipe, or the
// pipe does not take that direction.
int pipeExit(int code, int dir) {
    for (const PipeShape& p : kPipes) {
        if (p.code != code) continue;
        if (dir == p.inA) return p.outA;
        if (dir == p.inB) return p.outB;
        return 0;
    }
    return 0;
}

void updateShotControls() {
    // The shot change runs first; a frame with a change press clears shotPending before the
    // trigger reads it.
    changeShot();
    triggerShot();
}

void changeShot() {
    if (!input.shotChangeHeld) {
        actionLatches.shotChange = 0;
        return;
    }
    if (actionLatches.shotChange != 0) return;
    const int old = progress.selectedShot;
    // Steps forward to the next shot with a non-zero level, taking at most ShotTypeCount steps.
    // From shot 0 with levels {1, 0, 2}, it passes 1 and stops at 2. If only the current shot is
    // owned, it comes back to it and nothing plays.
    for (int k = 0; k < ShotTypeCount; ++k) {
        progress.selectedShot = progress.selectedShot >= ShotTypeCount - 1 ? 0 : progress.selectedShot + 1;
        if (progress.shotLevel[progress.selectedShot] != 0) break;
    }
    actionLatches.shotChange = 1;
    if (progress.selectedShot != old) {
        spawnEffect(ShotIconFlash, 16, 0, 0, 1.0, 0.0);
        playSe(se_change);
        if (findFreeEffect() >= 0)
            spawnEffect(BigBurst, 20, player.px + 32, player.py + 34, 1.6, randomEffectAngle());
        playSe(se_change);
    }
    player.shotPending = 0;
}

void triggerShot() {
    // The cooldown counts down every frame, whether or not Shot is held.
    if (player.shotCooldown > 0) --player.shotCooldown;
    if (input.shotHeld || player.shotPending == 1) {
        // A held button fires only on its first frame. A pending shot, which is left when the
        // cooldown blocked fireShot, is retried every frame until it fires.
        if (actionLatches.shot == 0 || player.shotPending == 1) {
            fireShot(progress.selectedShot);
            actionLatches.shot = 1;
        }
    } else {
        actionLatches.shot = 0;
    }
}

void fireShot(int t) {
    if (t < 0 || t >= ShotTypeCount) return;
    const ShotKind& kind = kShotKinds[t];
    // shotPending stays set only when the cooldown returns early below. Running out of MP and
    // firing both clear it.
    player.shotPending = 1;
    if (player.shotCooldown > 0) return;   // fires once the cooldown ends

    const bool right = player.facing > 0;
    // This is 0 when facing right and pi when facing left.
    const double angle = std::atan2(0.0, static_cast<double>(player.facing));
    // Offsets from px and py. For example, walking right gives xo = 56 + 5 = 61 and yo = 9.
    // Squatting left gives xo = -16 - 16 = -32 and yo = 29.
    int xo = right ? 56 : -16;
    int yo = player.squat == 1 ? 29 : 7;
    if (player.animState == 1) {   // walking
        yo += 2;
        xo += 5 * player.facing;
    }
    if (player.animState == 4) xo += 16 * player.facing;   // squatting down
    const int mx = right ? xo - 10 : xo - 6;

    // Without enough MP nothing fires. Infinite MP only refills the bar here, so the next press
    // fires.
    if (progress.mp < kind.mpCost) {
        if (progress.infiniteMp == 1) progress.mp = progress.maxMp;
        player.shotPending = 0;
        return;
    }
    // MP is spent before a slot is sought. With all 64 slots busy no shot appears, but the flash,
    // pose, cooldown and sound still follow.
    progress.mp -= kind.mpCost;
    const int slot = findFreeSlot(PlayerShotPool);
    if (slot >= 0) {
        PlayerShot& s = playerShots[slot];
        s.vx = kind.speed * std::cos(angle);
        s.vy = kind.speed * std::sin(angle);
        s.range = shotRange(t, progress.shotLevel[t]);
        s.damage = kind.damage;
        s.stun = kind.stun;
        s.cellBase = 6 * t;
        s.x = player.px + xo;
        s.y = player.py + yo;
        s.ax = s.ay = 0;
        s.variant = 0;
        s.angle = angle;
        s.frame = platform::randomInt(5);
        s.frameTick = 0;
        s.dir = right ? DirRight : DirLeft;
        s.active = 1;
        ++playerShotCount;
    }
    if (progress.infiniteMp == 1) progress.mp = progress.maxMp;

    // The muzzle flash follows the player sideways: its x is relative to px.
    if (findFreeEffect() >= 0) {
        const double flashAngle = kind.muzzleFollowsShot ? angle : randomEffectAngle();
        const int flash = spawnEffect(ShotFlash0 + t, kShotFlashFrames, mx, player.py + yo - 8, 1.0,
                                      flashAngle);
        effects[flash].param = player.facing;
    }

    // Firing again during a pose starts at 17, so it goes straight to the middle pose cells.
    player.shotPoseTimer = player.shotPoseTimer > 0 ? 17 : 20;
    player.shotPose = 1;
    player.shotCooldown = kind.cooldown;
    player.shotPending = 0;
    playSe(kind.sound);
}

void updateShots() {
    if (playerShotCount > 0) {
        const int toVisit = playerShotCount;
        int visited = 0;
        // Visits exactly the shots that were active when the update began. A shot that ends here
        // is still moved once, but it is not drawn again.
        for (int i = 0; i < kPlayerShotCapacity && visited < toVisit; ++i) {
            PlayerShot& s = playerShots[i];
            if (!s.active) continue;
            ++visited;
            // A shot is drawn only while it has range left and met nothing this frame.
            if (s.range > 0 && shotHitsWorld(i) == 0) {
                drawShot(s);
            } else {
                s.active = 0;
                --playerShotCount;
            }
            s.x += s.vx;
            s.y += s.vy;
            --s.range;
            if (++s.frameTick > 1) {
                s.frameTick = 0;
                s.frame = s.frame >= 5 ? 0 : s.frame + 1;
            }
        }
    }
    updateEnemyBullets();
    runBossCountdown();
}

int shotHitsWorld(int i) {
    // While a transition is pending, shots fly on without touching blocks, pipes or enemies.
    if (pendingFade > 0) return 0;   // the frame before a transition: no contact at all
    PlayerShot& s = playerShots[i];
    if (s.x < -kShotSize || s.x > kWorldWidth - 16 || s.y < -kShotSize || s.y > kWorldHeight - 16)
        return 1;   // left the world: spent without a sound

    // All contact uses the centre of the 24 px picture.
    const int cx = static_cast<int>(s.x) + 12, cy = static_cast<int>(s.y) + 12;
    const int code = cellCodeAt(cx, cy);
    const int col = cx / 32, row = cy / 32;
    const int type = s.cellBase / 6;
    int result = Nothing;

    // A shot redirected by a pipe skips blocks and enemies for this frame.
    if (redirectShotInPipe(code, col, row, i) == 1) return 0;

    switch (type) {
    case MagicalShot:
        if (isMagicBlock(code) && owns(ChainRing)) {
            workMagicBlock(code, col, row, cx, cy);
            result = WorkedBlock;
        }
        // Creating a block gives no result of its own. The cell is solid, so the shot ends with a
        // wall hit.
        if (owns(CreatePower) && isSolidCode(code) && !isMagicBlock(code)) createBlock(i, cx, cy, col, row);
        break;
    case GravityShot:
        // Pushes any solid cell up to the last magic block code along the shot's direction of
        // travel. Since the cell is solid, the shot then ends with a wall hit.
        if (owns(ImpactPower) && isSolidCode(code) && code <= kLastMagicBlock) pushBlock(code, col, row, s.dir);
        break;
    case BlazeShot:
        // With BlastPower, walls are not broken here; the shot blasts at its centre after the
        // impact instead.
        if (owns(BreakPower) && !owns(BlastPower) && code >= 76 && code <= 89) {
            breakWall(code, col, row);
            playSe(se_blockbreak);
            result = BrokeWall;
        }
        break;
    default: break;
    }

    const int enemy = hitEnemiesWithShot(cx, cy, type, s.damage, s.stun, s.dir);
    // An enemy result replaces any block result. A Blaze shot that breaks a wall and damages an
    // enemy shows the enemy impact.
    if (enemy == HitWall || enemy == DamagedEnemy) result = enemy;
    if (isSolidCode(code) && result == Nothing) result = HitWall;
    if (result == Nothing) return 0;

    startImpact(result, s);
    // The blast happens only when the shot met something this frame.
    if (type == BlazeShot && owns(BlastPower)) blast(cx, cy);
    return 1;
}

int redirectShotInPipe(int code, int col, int row, int i) {
    PlayerShot& s = playerShots[i];
    const int out = pipeExit(code, s.dir);
    if (out == 0) return 0;
    const int ox = static_cast<int>(s.x), oy = static_cast<int>(s.y);

    placeOutsidePipe(s, out, col, row);
    // A straight pipe keeps the velocity. A corner moves the speed onto the new axis: a shot with
    // vx = -8 entering code 57 leaves with vy = 8 and vx = 0.
    const bool straight = (code == 61 && (out == DirLeft || out == DirRight)) ||
                          (code == 62 && (out == DirDown || out == DirUp));
    if (!straight) {
        switch (out) {
        case DirDown: s.vy = std::fabs(s.vx); s.vx = 0; break;
        case DirUp: s.vy = -std::fabs(s.vx); s.vx = 0; break;
        case DirLeft: s.vx = -std::fabs(s.vy); s.vy = 0; break;
        default: s.vx = std::fabs(s.vy); s.vy = 0; break;
        }
    }
    s.dir = out;
    s.range += kPipePassBonus * (s.cellBase / 6 + 1);

    // One burst at the entry centre and one at the exit centre.
    spawnBurst(2, ox + 12, oy + 12);
    spawnBurst(0, static_cast<int>(s.x) + 12, static_cast<int>(s.y) + 12);
    playSe(se_pipe);
    return 1;
}
