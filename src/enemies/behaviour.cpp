// Enemy behaviours: the per-frame update, movement patterns and their physics, player contact,
// shots and blasts hitting enemies, defeat, and the boss-defeat sequence.
#include "enemies/behaviour.h"

#include <cmath>
#include <cstring>

#include "core/assets.h"
#include "core/input.h"
#include "core/scene.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "events/status_bar.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/floor_changes.h"
#include "world/player.h"
#include "world/progress.h"
#include "world/render.h"

int32_t bossCountdown = 0;
int32_t lastDefeatedBoss = 0;

namespace {

// The floor of each boss, by boss number.
constexpr const char* kBossFloors[7] = {"010", "025", "040", "055", "070", "085", "100"};

// The bobbing patterns and the explosion angles use single-precision constants.
const double kFloatPi = static_cast<double>(3.1415927f);
const double kDegreesToRadians = static_cast<double>(0.017453292f);

constexpr int kSolidAbove = 50;   // codes above this stop an enemy
constexpr int kFloorAbove = 49;   // walking enemies also stand on one-way floors (code 50)

// Tile-hit sides.
enum Side : int { LeftSide = 0, RightSide = 1, TopSide = 2, BottomSide = 3, NoFloorAhead = 4 };

int randomInt(int n) { return platform::randomInt(n); }

bool solidAt(int x, int y, int above) { return cellCodeAt(x, y) > above; }

// The hit box of an enemy on the field, mirrored inside its drawing box when it faces left.
struct Box {
    int left, right, top, bottom;
};

Box bodyOnField(const EnemyRecord& e) {
    Box b;
    if (e.facing > 0) {
        b.left = e.x + e.bodyLeft;
        b.right = e.x + e.bodyRight;
    } else {
        b.left = e.x + e.width - e.bodyRight;
        b.right = e.x + e.width - e.bodyLeft;
    }
    b.top = e.y + e.bodyTop;
    b.bottom = e.y + e.bodyBottom;
    return b;
}

// ---- small moves shared by the patterns ----

void facePlayer(EnemyRecord& e) {
    e.facing = player.px + 32 > e.posX + e.width / 2 ? 1 : -1;
}

void stepAhead(EnemyRecord& e) { e.posX += e.facing * e.speed; }

// A jump, only from the ground and with room overhead.
void jumpIfAllowed(int i) {
    EnemyRecord& e = EnemyPool[i];
    if (e.airborne != 0 || enemyTileHit(i, TopSide)) return;
    e.airborne = 1;
    e.fallSpeed = -5 - e.verticalSpeed;
}

double clampTo(double v, double limit) {
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}

// Drifts towards the player's centre, speeding up by 0.05 a frame to at most `speed`.
void homeIn(EnemyRecord& e, bool vertical) {
    e.patternValue += player.x + 32 > e.posX + e.width / 2 ? 0.05 : -0.05;
    e.patternValue = clampTo(e.patternValue, e.speed);
    e.facing = e.patternValue > 0 ? 1 : -1;
    e.posX += e.patternValue;
    if (!vertical) return;
    e.verticalSpeed += player.y + 32 > e.posY + e.height / 2 ? 0.05 : -0.05;
    e.verticalSpeed = clampTo(e.verticalSpeed, e.speed);
}

// The bob of the floating kinds: half a pixel a frame at most, one cycle every 80 frames.
void bob(EnemyRecord& e) {
    e.verticalSpeed = 0.5 * std::sin(kFloatPi * e.patternValue);
    e.patternValue += 0.025;
    if (e.patternValue > 4.0) e.patternValue = 0.0;
}

// ---- the moon boss ----

// Each phase of the moon boss: when its life falls to `lifeAtMost` while it shows `fromSet`,
// its attacks change and it shows the next picture. -1 leaves a value as it was.
struct MoonPhase {
    int lifeAtMost, fromSet;
    int burstInterval;
    int chance0, chance1;
    int volleys0, spread0, divisor0;
    bool last;   // the sun: only the Blaze shot hurts it now, and it homes in
};
constexpr MoonPhase kMoonPhases[] = {
    {24, 0, 110, 70, 5, 2, -1, -1, false},
    {16, 1, 100, 65, -1, 1, 3, -1, false},
    {8, 2, 80, 70, -1, -1, 5, 24, true},
};
static_assert(sizeof kMoonPhases / sizeof kMoonPhases[0] == 3);

void setIfGiven(int32_t& field, int value) {
    if (value >= 0) field = value;
}

// Tested in order every frame, so one big hit can pass several phases at once.
void moonPhases(int i) {
    EnemyRecord& e = EnemyPool[i];
    for (const MoonPhase& p : kMoonPhases) {
        if (e.life > p.lifeAtMost || e.drawSet != p.fromSet) continue;
        e.burstInterval = p.burstInterval;
        setIfGiven(e.slotChance[0], p.chance0);
        setIfGiven(e.slotChance[1], p.chance1);
        setIfGiven(e.volleys[0], p.volleys0);
        setIfGiven(e.spreadCount[0], p.spread0);
        setIfGiven(e.spreadDivisor[0], p.divisor0);
        if (p.last) {
            e.damageFactor[BlazeShot] = 1.0;
            e.damageFactor[MagicalShot] = 0.0;
            e.pattern = SunBossPattern;
        }
        e.drawSet = p.fromSet + 1;
        spawnBurst(5, e.x + 192, e.y + 192);
        playSe(se_bom01);
        fireSlotOneNow(i);
    }
}

// ---- waypoints and heights of the flying bosses ----

struct Point {
    int x, y;
};
constexpr Point kGlideWaypoints[] = {{96, 96},   {96, 1216},  {832, 224},
                                     {832, 1088}, {1568, 96}, {1568, 1216}};
static_assert(sizeof kGlideWaypoints / sizeof kGlideWaypoints[0] == 6);

constexpr int kHoverHeights[] = {64, 528, 1120};
static_assert(sizeof kHoverHeights / sizeof kHoverHeights[0] == 3);

// ---- movement patterns ----

// Runs the pattern of enemy i. Returns 1 when walls turn the enemy (R), 0 when they do not.
int runPattern(int i) {
    EnemyRecord& e = EnemyPool[i];
    switch (e.pattern) {
    case StandPattern:
        facePlayer(e);
        return 1;
    case WalkPattern:
        stepAhead(e);
        return 1;
    case HopInPlacePattern:
        if (e.flying == 0) jumpIfAllowed(i);
        facePlayer(e);
        return 1;
    case HomeInPattern:
        homeIn(e, e.flying == 1);
        return 0;
    case HoverToHeightPattern:
        ++e.stepCounter;
        if (e.stepCounter < 20) e.verticalSpeed = 0.0;
        if (e.stepCounter == 80) {
            int pick = randomInt(3);
            int target = pick < 3 ? kHoverHeights[pick] : randomInt(1056) + 64;
            e.verticalSpeed = (target - e.posY) * 0.0125;
        }
        if (e.stepCounter >= 100) e.stepCounter = 0;
        e.facing = -1;
        return 0;
    case RestAndStrollPattern:
        ++e.stepCounter;
        if (e.stepCounter < e.waitFrames) return 0;
        if (e.stepCounter == e.waitFrames) {
            facePlayer(e);
            return 0;
        }
        stepAhead(e);
        if (e.stepCounter >= e.waitFrames + 60 + randomInt(180)) {
            e.stepCounter = 0;
            e.waitFrames = randomInt(120) + 30;
        }
        return 0;
    case FloatPattern:
        stepAhead(e);
        bob(e);
        facePlayer(e);
        return 1;
    case WanderPattern:
        ++e.stepCounter;
        stepAhead(e);
        if (e.stepCounter >= randomInt(200) + 40) {
            if (randomInt(100) > 60) e.facing = -e.facing;
            e.stepCounter = 0;
        }
        return 1;
    case GlidePattern:
        ++e.stepCounter;
        if (e.stepCounter < 100) {
            e.verticalSpeed = 0.0;
            e.patternValue = 0.0;
        }
        if (e.stepCounter == 100) {
            const Point& w = kGlideWaypoints[randomInt(5)];
            e.patternValue = (w.x - e.posX) * 0.0025;
            e.verticalSpeed = (w.y - e.posY) * 0.0025;
        }
        if (e.stepCounter >= 100) e.posX += e.patternValue;
        if (e.stepCounter == 500) e.stepCounter = 0;
        facePlayer(e);
        return 0;
    case CrawlClockwisePattern:
    case CrawlAnticlockwisePattern:
        // Along a floor or ceiling it steps; on a wall the vertical motion carries it.
        if (e.stepCounter == 0) stepAhead(e);
        return 1;
    case HopAtRandomPattern:
        if (e.airborne == 0) {
            ++e.stepCounter;
            if (!enemyTileHit(i, TopSide) && e.stepCounter > randomInt(80) + 24) {
                jumpIfAllowed(i);
                e.stepCounter = 0;
            }
        }
        facePlayer(e);
        return 1;
    case BounceAlongPattern:
        if (e.airborne == 1) {
            stepAhead(e);
        } else {
            ++e.stepCounter;
            if (!enemyTileHit(i, TopSide) && e.stepCounter > 30) {
                jumpIfAllowed(i);
                e.stepCounter = 0;
                e.facing = -e.facing;
            }
        }
        return 1;
    case AmbushPattern:
        if (player.x - 160 < e.posX && e.posX < player.x + 160 && player.y - 16 < e.posY &&
            e.posY < player.y + 128)
            e.pattern = WalkPattern;
        facePlayer(e);
        return 1;
    case KeepAwayPattern:
        if (e.airborne == 1) {
            stepAhead(e);
            return 1;
        }
        facePlayer(e);
        if (player.x - 224 < e.posX && e.posX < player.x + 224) {
            e.facing = -e.facing;   // too close: run away
            stepAhead(e);
        } else if (e.posX > player.x + 288 || e.posX < player.x - 288) {
            stepAhead(e);           // too far: come closer
        }
        return 1;
    case MoonBossPattern:
        bob(e);
        facePlayer(e);
        moonPhases(i);
        return 1;
    case SunBossPattern:
        homeIn(e, true);
        return 0;
    default:
        return 1;
    }
}

// ---- physics: putting an enemy back beside the cell it ran into ----

int mod32(double pos) { return static_cast<int>(pos) % 32; }

void backOutOfRight(EnemyRecord& e) { e.posX -= (e.bodyRight - e.width) + mod32(e.posX) + 1; }
void backOutOfLeft(EnemyRecord& e) { e.posX += 33 - e.bodyLeft - mod32(e.posX); }
void backOutOfBottom(EnemyRecord& e) { e.posY -= (e.bodyBottom - e.height) + mod32(e.posY) + 1; }
void backOutOfTop(EnemyRecord& e) { e.posY += 33 - e.bodyTop - mod32(e.posY); }

// The Gravity shot's push, slowing by 0.5 a frame.
void applyPush(int i) {
    EnemyRecord& e = EnemyPool[i];
    if (e.pushX != 0.0) {
        e.posX += e.pushX;
        if (e.pushX > 0) {
            if (enemyTileHit(i, RightSide)) backOutOfRight(e);
            e.pushX -= 0.5;
        } else if (e.pushX < 0) {
            if (enemyTileHit(i, LeftSide)) backOutOfLeft(e);
            e.pushX += 0.5;
        }
    }
    if (e.pushY != 0.0) {
        e.posY += e.pushY;
        if (e.pushY > 0) {
            if (enemyTileHit(i, BottomSide)) backOutOfBottom(e);
            e.pushY -= 0.5;
        } else if (e.pushY < 0) {
            if (enemyTileHit(i, TopSide)) backOutOfTop(e);
            e.pushY += 0.5;
        }
    }
}

// A wall on the side the enemy faces: crawlers climb it, others turn when walls turn them.
void meetWallAhead(int i, int turnsAtWalls) {
    EnemyRecord& e = EnemyPool[i];
    if (e.facing > 0) {
        if (!enemyTileHit(i, RightSide)) return;
        backOutOfRight(e);
    } else {
        if (!enemyTileHit(i, LeftSide)) return;
        backOutOfLeft(e);
    }
    if (e.pattern == CrawlClockwisePattern) {
        e.stepCounter = 1;
        e.airborne = 1;
        e.verticalSpeed = e.facing == 1 ? e.speed : -e.speed;   // right wall: down
    } else if (e.pattern == CrawlAnticlockwisePattern) {
        e.stepCounter = 1;
        e.airborne = 1;
        e.verticalSpeed = e.facing == 1 ? -e.speed : e.speed;   // right wall: up
    } else if (turnsAtWalls) {
        e.facing = -e.facing;
    }
}

void meetLedge(int i) {
    EnemyRecord& e = EnemyPool[i];
    if (e.ledgeRule == 1) {
        if (enemyTileHit(i, NoFloorAhead)) e.facing = -e.facing;
    } else if (e.ledgeRule == 2) {
        if (enemyTileHit(i, NoFloorAhead) && e.airborne == 0) {
            e.airborne = 1;
            e.fallSpeed = -5 - e.verticalSpeed;
        }
    }
}

// Gravity for the walking kinds: falls off edges, bumps heads, lands.
void fallOrLand(int i) {
    EnemyRecord& e = EnemyPool[i];
    if (!enemyTileHit(i, BottomSide) && e.airborne == 0) {
        e.airborne = 1;
        e.fallSpeed = 1.0;
    }
    if (e.airborne != 1) return;
    e.posY += e.fallSpeed;
    if (e.fallSpeed < 0 && enemyTileHit(i, TopSide)) {
        backOutOfTop(e);
        e.fallSpeed = -1.0;
    }
    if (e.fallSpeed > 0 && enemyTileHit(i, BottomSide)) {
        backOutOfBottom(e);
        e.airborne = 0;
    }
    e.fallSpeed += 0.25;
    if (e.fallSpeed > 12.0) e.fallSpeed = 12.0;
}

// A crawler that reaches a ceiling or floor runs along it again, facing along its round.
void crawlerLands(EnemyRecord& e, int facing) {
    e.stepCounter = 0;
    e.airborne = 0;
    e.verticalSpeed = 0.0;
    e.facing = facing;
}

// Vertical flight while the enemy's vertical motion is on.
void fly(int i, int turnsAtWalls) {
    EnemyRecord& e = EnemyPool[i];
    if (e.airborne != 1) return;
    e.posY += e.verticalSpeed;
    const bool clockwise = e.pattern == CrawlClockwisePattern;
    const bool anticlockwise = e.pattern == CrawlAnticlockwisePattern;
    if (e.verticalSpeed < 0) {
        if (!enemyTileHit(i, TopSide)) return;
        backOutOfTop(e);
        if (clockwise) crawlerLands(e, 1);
        else if (anticlockwise) crawlerLands(e, -1);
        else if (turnsAtWalls) e.verticalSpeed = -e.verticalSpeed;
    } else {
        if (!enemyTileHit(i, BottomSide)) return;
        backOutOfBottom(e);
        if (clockwise) crawlerLands(e, -1);
        else if (anticlockwise) crawlerLands(e, 1);
        else if (turnsAtWalls) e.verticalSpeed = -e.verticalSpeed;
    }
}

// ---- the update ----

void advanceAnimation(EnemyRecord& e) {
    ++e.animTick;
    if (e.animDurations[e.animFrame] >= e.animTick) return;
    e.animTick = 0;
    ++e.animFrame;
    if (e.animFrame >= kEnemyImageCells || e.animDurations[e.animFrame] == 0) e.animFrame = 0;
}

void touchPlayer(const EnemyRecord& e) {
    const Box b = bodyOnField(e);
    if (player.invulnTimer > 0) return;
    if (!(b.left < player.px + 44 && player.px + 20 < b.right && b.top < player.py + 54 &&
          player.py + 8 + 28 * player.squat < b.bottom))
        return;
    player.invulnTimer = 16;
    player.life -= e.contactDamage > 0 ? e.contactDamage : 0;
    // Thrown back against the way the player faces, whichever side the enemy is on.
    const double knock = e.contactKnock == 1 ? 8.0 : e.contactKnock == 2 ? 12.0 : 2.5;
    player.vx = -knock * player.facing;
    playSe(se_hit01);
    if (player.life < 0) player.life = 0;
    spawnBurst(1, player.px + 8, player.py + 8);
}

void drawOnce(const EnemyRecord& e, int image, int sx, int sy) {
    const bool mirrored = e.facing <= 0;
    if (e.scale > 1) {
        platform::drawRotatedImage(sx + e.width / 2, sy + e.height / 2, e.scale, 0.0, image, true,
                                   mirrored);
    } else if (mirrored && e.drawSet < 8) {
        platform::drawMirroredImage(sx, sy, image, true);   // the pictures face right
    } else {
        platform::drawImage(sx, sy, image, true);
    }
}

// A stunned enemy is drawn a second time, added on top, so that it lights up.
void drawEnemy(const EnemyRecord& e, int sx, int sy, int flash) {
    if (e.drawSet < 0 || e.drawSet >= kEnemyImageSets) return;
    const int frame = e.animFrame >= 0 && e.animFrame < kEnemyImageCells ? e.animFrame : 0;
    const int cell = e.animCells[frame];
    if (cell < 0 || cell >= kEnemyImageCells) return;
    const int image = EnemyImages[e.drawSet][cell];
    if (e.alpha > 0) platform::setBlendMode(platform::BlendAlpha, e.alpha);
    drawOnce(e, image, sx, sy);
    if (e.alpha > 0) platform::setBlendMode(platform::BlendNone, 0);
    if (flash) {
        platform::setBlendMode(platform::BlendAdd, 255);
        drawOnce(e, image, sx, sy);
        platform::setBlendMode(platform::BlendNone, 0);
    }
}

void advanceLaserAnimation() {
    if (++laserTick > 3) {
        laserTick = 0;
        if (++laserFrame > 5) laserFrame = 0;
    }
}

// An explosion of the defeat and boss sequences (kind 10, 24 frames) in the first free effect
// slot, with a random angle and a scale of baseScale up to 0.6 more; the caller places it.
// -1 when every slot is busy (then no random numbers are drawn).
int startExplosion(double baseScale) {
    const int slot = findFreeEffect();
    if (slot < 0) return -1;
    Effect& fx = effects[slot];
    fx = Effect{};
    fx.kind = Explosion;
    fx.frame = 0;
    fx.duration = 24;
    fx.active = 1;
    fx.angle = randomInt(360) * kDegreesToRadians;
    fx.scale = randomInt(6) * 0.1 + baseScale;
    ++effectCount;
    return slot;
}

}  // namespace

void updateEnemies() {
    if (liveEnemyCount == 0) return;
    const int count = liveEnemyCount;
    int processed = 0;
    for (int i = 0; i < kEnemyCapacity; ++i) {
        EnemyRecord& e = EnemyPool[i];
        if (e.life <= 0) continue;
        // Drawn where it stood at the start of the frame.
        const int sx = e.x - cameraX, sy = e.y - cameraY;
        int flash = 0;
        if (e.stunTimer > 0 && e.actsWhileStunned == 0) {
            --e.stunTimer;   // frozen, animation and attacks too
            flash = 1;
        } else {
            enemyThink(i);
            advanceAnimation(e);
        }
        if (e.stunTimer > 0 && e.actsWhileStunned == 1) {
            --e.stunTimer;
            flash = 1;
        }
        if (e.drawSet >= 9 && e.drawSet <= 12) laserBeam(e.drawSet - 9, i);   // also off screen
        const bool visible = (sx < 704 && sx + e.width > -64 && sy < 544 && sy + e.height > -64) ||
                             e.bossId >= 0;
        if (visible) {
            if (pendingFade == 0) touchPlayer(e);
            drawEnemy(e, sx, sy, flash);
        }
        if (++processed > count) break;
    }
    advanceLaserAnimation();
}

int enemyTileHit(int i, int side) {
    const EnemyRecord& e = EnemyPool[i];
    if (e.passesWalls == 1) return 0;
    const int X = static_cast<int>(e.posX), Y = static_cast<int>(e.posY);
    switch (side) {
    case LeftSide:
    case RightSide: {
        const int x = X + (side == LeftSide ? e.bodyLeft : e.bodyRight);
        for (int k = 0; 32 * k < e.bodyBottom - e.bodyTop; ++k)
            if (solidAt(x, Y + e.bodyTop + 32 * k, kSolidAbove)) return 1;
        return solidAt(x, Y + e.bodyBottom, kSolidAbove) ? 1 : 0;
    }
    case TopSide:
    case BottomSide: {
        const int y = Y + (side == TopSide ? e.bodyTop : e.bodyBottom);
        const int above = side == TopSide || e.flying == 1 ? kSolidAbove : kFloorAbove;
        for (int k = 0; 32 * k < e.bodyRight - e.bodyLeft; ++k)
            if (solidAt(X + e.bodyLeft + 32 * k, y, above)) return 1;
        return solidAt(X + e.bodyRight, y, above) ? 1 : 0;
    }
    case NoFloorAhead: {
        if (e.airborne == 1) return 0;
        const int x = e.facing > 0 ? X + e.bodyRight - 8 : X + 8;
        return cellCodeAt(x, Y + e.bodyBottom + 16) < 50 ? 1 : 0;
    }
    default:
        return 0;
    }
}

void enemyThink(int i) {
    EnemyRecord& e = EnemyPool[i];
    const int turnsAtWalls = runPattern(i);
    applyPush(i);
    meetWallAhead(i, turnsAtWalls);
    meetLedge(i);
    if (e.flying == 0) fallOrLand(i);
    else fly(i, turnsAtWalls);
    e.x = static_cast<int>(e.posX);
    e.y = static_cast<int>(e.posY);
    enemyAttack(i);
    // Gone from the field: removed without a trace.
    if (e.x < -32 - e.width || e.x > kWorldWidth + 32 || e.y < -32 - e.height ||
        e.y > kWorldHeight + 32) {
        e.life = 0;
        --liveEnemyCount;
    }
}

int hitEnemiesWithShot(int x, int y, int shotType, int damage, int stun, int dir) {
    if (pendingFade != 0) return 0;
    if (shotType < BlazeShot || shotType > MagicalShot) return 0;
    int visited = 0;
    for (int i = 0; i < kEnemyCapacity && visited < liveEnemyCount; ++i) {
        EnemyRecord& e = EnemyPool[i];
        if (e.life <= 0) continue;
        ++visited;
        const Box b = bodyOnField(e);
        if (!pointInBox(x, y, b.left, b.right, b.top, b.bottom)) continue;
        const double factor = e.damageFactor[shotType];
        if (e.shotImmunity == 1 || factor == 0.0) {
            playSe(se_nodamage);
            return 1;
        }
        if (e.shotImmunity == 2) return 0;   // the shot flies on through
        int lost = static_cast<int>(damage * factor);
        if (lost < 0) lost = 0;
        e.life -= lost;
        e.stunTimer = stun;
        if (shotType == GravityShot && e.pushResistance < 2) {
            const double push = e.pushResistance == 1 ? 4.0 : 8.0;
            switch (dir) {
            case 2: e.pushY = push; break;
            case 4: e.pushX = -push; break;
            case 6: e.pushX = push; break;
            case 8: e.pushY = -push; break;
            default: break;
            }
        }
        playSe(se_hit02);
        if (e.life <= 0) defeatEnemy(i, shotType == MagicalShot ? 1 : 0);
        return 3;
    }
    return 0;
}

void blastEnemies(int bx, int by) {
    bool hit = false, immune = false;
    int visited = 0;
    // Stunned enemies are passed over and not counted; defeats shorten the count as it goes.
    for (int i = 0; i < kEnemyCapacity && visited < liveEnemyCount; ++i) {
        EnemyRecord& e = EnemyPool[i];
        if (e.life <= 0 || e.stunTimer > 0) continue;
        ++visited;
        const int left = e.x + e.bodyLeft, right = e.x + e.bodyRight;
        const int top = e.y + e.bodyTop, bottom = e.y + e.bodyBottom;
        if (left > bx + 70 || right < bx - 70 || top > by + 70 || bottom < by - 70) continue;
        const double factor = e.damageFactor[BlazeShot];
        if (e.shotImmunity == 1 || factor == 0.0) {
            immune = true;
            continue;
        }
        if (e.shotImmunity == 2) continue;
        int lost = static_cast<int>(factor);
        if (lost < 0) lost = 0;
        e.life -= lost;
        e.stunTimer = 2;
        hit = true;
        if (e.life <= 0) defeatEnemy(i, 0);
    }
    if (hit) playSe(se_hit02);
    if (immune) playSe(se_nodamage);
}

void defeatEnemy(int i, int magical) {
    EnemyRecord& e = EnemyPool[i];
    const int fx = startExplosion((e.width + e.height) / 2 / 48 + 0.3);   // grows with the enemy
    if (fx >= 0) {
        effects[fx].x = e.x + e.width / 2;
        effects[fx].y = e.y + e.height / 2;
    }
    --liveEnemyCount;
    playSe(se_bom01);
    if (magical == 1) {
        // The Magical shot leaves a block where the enemy's feet were.
        const int cx = e.x + e.width / 2, cy = e.y + e.height - 8;
        const int col = cx / 32, row = cy / 32;
        if (cellCodeAt(cx, cy) == EmptyCell && col >= 0 && col < kMapColumns && row >= 0 &&
            row < kMapRows) {
            tileAt(col, row) = 1;
            codeAt(col, row) = BlockCell;
            playSe(se_magical);
            spawnBurst(0, col * 32 + 16, row * 32 + 16);
        }
    }
    if (e.bossId >= 0 && e.bossId < kBossFlagCount) {
        // Everything on the floor goes with its boss.
        bossDefeated[e.bossId] = 1;
        lastDefeatedBoss = e.bossId;
        bossCountdown = kBossCountdownFrames;
        clearEnemyBullets();
        for (EnemyRecord& other : EnemyPool) other.life = 0;
        liveEnemyCount = 0;
    }
}

void runBossCountdown() {
    if (bossCountdown <= 0) return;
    if (bossCountdown % 7 == 0) {
        // Big explosions all around the player.
        const int fx = startExplosion(5.5);
        if (fx >= 0) {
            // Drawn one after the other: x back, x forward, y up, y down.
            const int back = randomInt(360), forward = randomInt(360);
            const int up = randomInt(240), down = randomInt(240);
            effects[fx].x = player.px - back + forward;
            effects[fx].y = player.py - up + down;
        }
        playSe(se_bom01);
    }
    if (--bossCountdown != 0) return;
    // A white flash, the floor's beaten state, and play resumes behind a fade.
    const int w = platform::kScreenWidth, h = platform::kScreenHeight;
    platform::captureScreen(0, 0, w, h, fadeFrom);
    platform::clearScreen();
    platform::drawRect(0, 0, w, h, platform::makeColour(255, 255, 255), true);
    clearBossFloor(lastDefeatedBoss);
    drawStatusBar();
    platform::captureScreen(0, 0, w, h, fadeTo);
    runFade(1);
    platform::captureScreen(0, 0, w, h, fadeFrom);
    pendingFade = 2;
    fadeHold = 1;
    lastDefeatedBoss = 0;
    bossCountdown = 0;
}

void clearBossFloor(int boss) {
    if (boss < 0 || boss > 6 || bossDefeated[boss] == 0) return;
    if (std::strcmp(mapName.c_str(), kBossFloors[boss]) != 0) return;
    floorSwitchChange(0);
    clearEnemyBullets();
    clearEnemies();
}

void resetEnemyCounters() {
    laserFrame = 0;
    laserTick = 0;
    bossCountdown = 0;
    lastDefeatedBoss = 0;
}
