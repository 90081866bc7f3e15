// Enemy attacks and bullets: volleys, bullets in flight and their hits, bombs, chains, laser beams.
#include "enemies/bullets.h"

#include <algorithm>
#include <cmath>

#include "core/assets.h"
#include "core/scene.h"
#include "enemies/enemies.h"
#include "platform/platform.h"
#include "world/cells.h"
#include "world/effects.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/render.h"

int32_t laserFrame = 0, laserTick = 0;

EnemyBullet enemyBullets[kEnemyBulletCapacity];
int32_t enemyBulletCount = 0;

namespace {

constexpr double kPi = static_cast<double>(3.1415927f);
constexpr int kBulletSize = 24;

int randomInt(int n) { return platform::randomInt(n); }

// The picture cells and flight of each bullet design; designs 0..3 and 18 take the colour row.
struct Design {
    int cellColumn, cellRow;
    double accY;
    int blastSize;
};

Design designOf(int design, int colourRow) {
    switch (design) {
    case 0: case 1: case 2: case 3: return {design * 3, colourRow, 0.0, 0};
    case 9: return {6, 5, 0.0, 0};     // makes a block where it hits a wall
    case 10: return {0, 6, 0.0, 0};
    case 11: return {3, 6, 0.0, 0};
    case 14: return {0, 7, 0.08, 1};   // bomb
    case 17: return {6, 7, 0.08, 0};   // lobbed
    case 18: return {9, colourRow, 0.0, 0};
    case 19: return {9, 7, 0.0, 0};    // chained
    default: return {0, colourRow, 0.0, 0};
    }
}

bool isChained(const EnemyBullet& b) { return b.cellColumn == 9 && b.cellRow == 7; }

// Near enough to the player to be heard.
bool nearPlayer(int x, int y) {
    return player.px - 320 < x && x < player.px + 384 && player.py - 240 < y && y < player.py + 304;
}

// The bullet origin relative to the enemy's corner (the top-left of the bullet picture).
void muzzleOf(const EnemyRecord& e, int& ox, int& oy) {
    if (e.muzzleX != 0)
        ox = e.width / 2 + e.scale * e.facing * e.muzzleX;
    else
        ox = e.facing == 1 ? e.bodyRight - 2 * e.scale : e.bodyLeft + 2 * e.scale;
    if (e.facing == -1) ox -= kBulletSize;
    if (e.muzzleY != 0)
        oy = e.muzzleY * e.scale - 12;
    else
        oy = e.bodyTop + (e.bodyBottom - e.bodyTop) / 2 - 12;
}

// The direction the volley of attack slot s is aimed at, before its spread.
double aimOf(const EnemyRecord& e, int aimMode, int ox, int oy) {
    switch (aimMode) {
    case 1:   // at the player
        return std::atan2(player.py - e.y - oy + 32, player.px - e.x - ox + 32);
    case 2: {   // scattered up to 100 pixels around the player's centre
        const int dy = randomInt(200) + player.py - e.y - oy - 68;
        const int dx = randomInt(200) + player.px - e.x - ox - 68;
        return std::atan2(dy, dx);
    }
    case 3: {   // anywhere
        const int dy = randomInt(480) - 240;
        const int dx = randomInt(640) - 320;
        return std::atan2(dy, dx);
    }
    case 5: {   // lobbed high ahead
        const int dy = randomInt(60) - 330;
        const int dx = randomInt(320) + e.facing * 200 - 160;
        return std::atan2(dy, dx);
    }
    default:   // straight ahead
        return std::atan2(0.0, static_cast<double>(e.facing));
    }
}

// One bullet in the first free slot; false when the pool is full.
bool fireBullet(double x, double y, double direction, double speed, const Design& d, int framesLeft,
                int damage, int knock, EnemyBullet** made) {
    const int slot = findFreeEnemyBullet();
    if (slot < 0) return false;
    EnemyBullet& b = enemyBullets[slot];
    b.posX = x;
    b.posY = y;
    b.velX = std::cos(direction) * speed;
    b.velY = std::sin(direction) * speed;
    b.accX = 0.0;
    b.accY = d.accY;
    b.framesLeft = framesLeft;
    b.damage = damage;
    b.cellColumn = d.cellColumn;
    b.cellRow = d.cellRow;
    b.angle = direction;
    b.blastSize = d.blastSize;
    b.animFrame = b.animTick = 0;
    b.knock = knock;
    b.active = 1;
    ++enemyBulletCount;
    *made = &b;
    return true;
}

// The spread of a volley: the first direction and the step between neighbours; n becomes the
// number of bullets (at least one).
double spreadOf(const EnemyRecord& e, int s, double aim, int& n, double& step) {
    n = e.spreadCount[s];
    step = 0.0;
    if (n > 1) {
        if (e.spreadDivisor[s] != 0) step = kPi / e.spreadDivisor[s];
        return aim - ((n - 1) / 2) * step;
    }
    n = 1;
    return aim;
}

// The attack slot of the next volley: forced inside a burst, else by two draws of chance.
int chooseSlot(const EnemyRecord& e) {
    if (e.forcedSlot >= 0) return std::min(e.forcedSlot, kAttackSlots - 1);
    if (e.slotChance[0] >= randomInt(100)) return 0;
    return e.slotChance[1] < randomInt(100) ? 2 : 1;
}

// Hurts the player by a bomb or a beam: the hurt spark, the sound and a time without hits.
void hurtPlayerBy(int damage, int invulnerable) {
    player.life -= damage;
    player.invulnTimer = invulnerable;
    playSe(se_hit01);
    player.vx = -2.5 * player.facing;
    if (player.life < 0) player.life = 0;
    spawnEffect(PlayerHurt, 16, player.px + 8, player.py + 8, 1.0, 0.0);
}

}  // namespace

void enemyAttack(int i) {
    EnemyRecord& e = EnemyPool[i];
    if (e.volleys[0] == 0) return;
    ++e.attackTimer;
    if (e.attackTimer < e.attackWait) return;

    int ox, oy;
    muzzleOf(e, ox, oy);
    const int s = chooseSlot(e);
    int n;
    double step;
    const double first = spreadOf(e, s, aimOf(e, e.aimMode[s], ox, oy), n, step);
    const int colourRow = e.bulletColour[s] == 4 ? randomInt(3) : e.bulletColour[s];

    const double x = e.x + ox, y = e.y + oy;
    const int design = e.bulletDesign[s];
    const Design d = designOf(design, colourRow);
    const int knock = design == 19 ? 3 : e.bulletKnock[s];
    const int damage = e.bulletDamage[s];
    EnemyBullet* last = nullptr;
    if (design == 18) {
        // A stream: 48 bullets one behind the other, each a little faster.
        for (int k = 0; k < 48; ++k)
            if (!fireBullet(x, y, first, e.bulletSpeed[s] + 0.15 * k, d, 180, damage, knock, &last)) return;
    } else {
        for (int k = 0; k < n; ++k)
            if (!fireBullet(x, y, first + k * step, e.bulletSpeed[s], d, 320, damage, knock, &last)) return;
    }

    if (e.volleys[s] <= 1) {
        e.attackWait = e.burstInterval;
    } else if (e.volleyIndex < e.volleys[s] - 1) {
        e.attackWait = e.volleyGap[s];
        e.forcedSlot = s;
        ++e.volleyIndex;
    } else {
        e.attackWait = e.burstInterval;
        e.forcedSlot = -1;
        e.volleyIndex = 0;
    }
    if (nearPlayer(static_cast<int>(last->posX), static_cast<int>(last->posY))) playSe(se_enemy_shot01);
    e.attackTimer = 0;
}

void fireSlotOneNow(int i) {
    EnemyRecord& e = EnemyPool[i];
    int ox, oy;
    muzzleOf(e, ox, oy);
    int n;
    double step;
    const double first = spreadOf(e, 1, aimOf(e, 1, ox, oy), n, step);
    const Design d = {3, 6, 0.0, 0};
    EnemyBullet* last = nullptr;
    for (int k = 0; k < n; ++k)
        if (!fireBullet(e.x + ox, e.y + oy, first + k * step, e.bulletSpeed[1], d, 320, e.bulletDamage[1],
                        e.bulletKnock[1], &last))
            return;
    if (nearPlayer(static_cast<int>(last->posX), static_cast<int>(last->posY))) playSe(se_enemy_shot01);
}

void updateEnemyBullets() {
    int left = enemyBulletCount;
    for (int j = 0; j < kEnemyBulletCapacity && left > 0; ++j) {
        EnemyBullet& b = enemyBullets[j];
        if (!b.active) continue;
        --left;
        if (b.framesLeft <= 0 || bulletHit(j) == 1) {
            b.active = 0;
            --enemyBulletCount;
        } else {
            const int cell = b.cellColumn + b.animFrame + 12 * b.cellRow;
            if (cell >= 0 && cell < 96)
                platform::drawRotatedImage(static_cast<int>(b.posX) - cameraX + 12,
                                           static_cast<int>(b.posY) - cameraY + 12, 1.0, b.angle,
                                           pat_bullet02[cell], true, false);
        }
        b.posX += b.velX;
        b.posY += b.velY;
        b.velX += b.accX;
        b.velY += b.accY;
        --b.framesLeft;
        if (++b.animTick > 4) {
            b.animTick = 0;
            if (++b.animFrame > 2) b.animFrame = 0;
        }
    }
}

int bulletHit(int j) {
    EnemyBullet& b = enemyBullets[j];
    const int bx = static_cast<int>(b.posX), by = static_cast<int>(b.posY);
    const int cx = bx + 12, cy = by + 12;
    if (pendingFade != 0) return 0;
    if (b.posX < -16 || b.posX > 2416 || b.posY < -16 || b.posY > 1488) return 1;

    // Bullets of columns 3 and 9 fly through walls.
    int w = (b.cellColumn == 3 || b.cellColumn == 9) ? 0 : cellCodeAt(cx, cy);

    // A block-making bullet that has flown 16 frames leaves a block in the cell it came from.
    if (isSolidCode(w) && b.cellColumn == 6 && b.cellRow == 5 && b.framesLeft < 304) {
        const int slot = findFreeTimedBlock();
        const int col = static_cast<int>(b.posX + 12 - b.velX) / 32;
        const int row = static_cast<int>(b.posY + 12 - b.velY) / 32;
        const bool inMap = col >= 0 && col < kMapColumns && row >= 0 && row < kMapRows;
        if (slot >= 0 && inMap && tileAt(col, row) == 0) {
            tileAt(col, row) = 1;
            codeAt(col, row) = BlockCell;
            timedBlocks[slot] = {col, row, 120, 1};
            ++timedBlockCount;
            if (nearPlayer(cx, cy)) playSe(se_blockcreate);
            spawnEffect(BlockMade, 16, col * 32 + 16, row * 32 + 16, 2.0, randomEffectAngle());
        }
    }

    // The player: no time without hits afterwards, so the next bullets hurt again.
    const int playerTop = player.py + 8 + 28 * player.squat;
    if (player.invulnTimer < 1 && player.life > 0 &&
        pointInBox(cx, cy, player.px + 20, player.px + 44, playerTop, player.py + 56)) {
        player.life -= std::max(b.damage, 0);
        player.invulnTimer = 0;
        playSe(se_hit01);
        const double push = b.knock == 1 ? 8.0 : b.knock == 2 ? 12.0 : 2.5;
        player.vx = b.velX < 0 ? -push : push;
        if (player.life < 0) player.life = 0;
        w = 999;
    }

    int result = 0;
    if (w == 999 || isSolidCode(w)) {
        result = 1;
        if (findFreeEffect() >= 0) {
            if (w == 999) {
                spawnEffect(PlayerHurt, 16, bx - 8, by - 8, 1.0, 0.0);
            } else {
                spawnEffect(SmallHit, 8, bx, by, 1.0, 0.0);
                if (b.blastSize > 0) bombBlast(cx, cy, b.damage, b.blastSize);
            }
        }
    }

    // A chained bullet turns towards the player after 60 frames of flight.
    if (isChained(b) && b.framesLeft < 260) {
        chainBullet(j);
        result = 1;
    }
    return result;
}

void bombBlast(int cx, int cy, int damage, int size) {
    const int k = std::clamp(size, 1, 3) - 1;
    const int r = 70 + 25 * k;
    const double scale = 2.0 + 0.5 * k;
    if (findFreeEffect() >= 0) spawnEffect(BlastEffect, 16, cx, cy, scale, randomEffectAngle());
    if (player.life > 0 && player.invulnTimer < 1 && player.px + 20 <= cx + r && cx - r <= player.px + 44 &&
        player.py + 8 + 28 * player.squat <= cy + r && cy - r <= player.py + 54)
        hurtPlayerBy(std::max(damage, 1), 40);
    playSe(se_blast2);
}

void chainBullet(int j) {
    const EnemyBullet& old = enemyBullets[j];
    if (old.knock == 0) return;
    const int bx = static_cast<int>(old.posX), by = static_cast<int>(old.posY);
    const double direction = std::atan2(player.py - by + 32, player.px - bx + 32);
    EnemyBullet* made = nullptr;
    if (!fireBullet(bx, by, direction, 5.5, designOf(19, 7), 320, old.damage, old.knock - 1, &made)) return;
    spawnEffect(BulletEffect, 16, bx + 12, by + 12, 1.0, randomEffectAngle());
    playSe(se_enemy_shot01);
}

void laserBeam(int d, int i) {
    const EnemyRecord& e = EnemyPool[i];
    const int X = e.x, Y = e.y;
    auto solid = [](int x, int y) { return isSolidCode(cellCodeAt(x, y)); };

    // Nothing comes out of a trap whose muzzle is walled in.
    static constexpr int kMuzzle[4][2] = {{-8, 8}, {40, 8}, {8, 40}, {8, -8}};
    if (d < 0 || d > 3 || solid(X + kMuzzle[d][0], Y + kMuzzle[d][1])) return;

    // The beam runs cell by cell from the trap and stops 8 pixels short of the first wall, or at
    // the screen's edge.
    int sx0 = 0, sy0 = 0, sx1 = platform::kScreenWidth, sy1 = platform::kScreenHeight;
    switch (d) {
    case 0:
        for (int n = X - 8; n > 0; n -= 32)
            if (solid(n, Y + 16)) {
                sx0 = std::max(n - cameraX + 8, 0);
                break;
            }
        sx1 = std::min(X - cameraX, platform::kScreenWidth);
        sy0 = Y - cameraY + 12;
        sy1 = Y - cameraY + 20;
        break;
    case 1:
        for (int n = X + 40; n < 2464; n += 32)
            if (solid(n, Y + 16)) {
                sx1 = std::min(n - cameraX - 8, platform::kScreenWidth);
                break;
            }
        sx0 = std::max(X - cameraX + 32, 0);
        sy0 = Y - cameraY + 12;
        sy1 = Y - cameraY + 20;
        break;
    case 2:
        for (int n = Y + 40; n < 1536; n += 32)
            if (solid(X + 16, n)) {
                sy1 = std::min(n - cameraY - 8, platform::kScreenHeight);
                break;
            }
        sy0 = Y - cameraY + 32;
        sx0 = X - cameraX + 12;
        sx1 = X - cameraX + 20;
        break;
    default:
        for (int n = Y - 8; n > 0; n -= 32)
            if (solid(X + 16, n)) {
                sy0 = std::max(n - cameraY + 8, 0);
                break;
            }
        sy1 = Y - cameraY;
        sx0 = X - cameraX + 12;
        sx1 = X - cameraX + 20;
        break;
    }

    // A moving trap is drawn where it stood a frame ago; its beam goes with the picture.
    if (e.pattern == 1) {
        const int shift = e.facing > 0 ? -1 : 1;
        sx0 += shift;
        sx1 += shift;
    } else if (e.verticalSpeed != 0.0) {
        const int shift = e.verticalSpeed > 0 ? -1 : 1;
        sy0 += shift;
        sy1 += shift;
    }

    const int frame = std::clamp(laserFrame, 0, 5);
    platform::setBlendMode(platform::BlendAdd, 255);
    const int32_t picture = d < 2 ? pat_bullet_laser01[frame] : pat_bullet_laser02[frame];
    platform::drawScaledImage(sx0, sy0, sx1, sy1, picture, false);
    platform::setBlendMode(platform::BlendNone, 0);

    if (player.invulnTimer <= 0 && sx0 + cameraX < player.px + 44 && player.px + 20 < sx1 + cameraX &&
        sy0 + cameraY < player.py + 54 && player.py + 8 + 28 * player.squat < sy1 + cameraY)
        hurtPlayerBy(5, 64);
}

void cancelBulletsInBlast(int bx, int by) {
    int left = enemyBulletCount;
    bool cancelled = false;
    for (int j = 0; j < kEnemyBulletCapacity && left > 0; ++j) {
        EnemyBullet& b = enemyBullets[j];
        if (!b.active) continue;
        --left;
        const int cx = static_cast<int>(b.posX) + 12, cy = static_cast<int>(b.posY) + 12;
        if (isChained(b) || (bx - cx) * (bx - cx) + (by - cy) * (by - cy) > 6400) continue;
        b.active = 0;
        --enemyBulletCount;
        spawnBurst(4, cx, cy);
        cancelled = true;
    }
    if (cancelled) playSe(se_nodamage);
}

int findFreeEnemyBullet() {
    for (int i = 0; i < kEnemyBulletCapacity; ++i)
        if (!enemyBullets[i].active) return i;
    return -1;
}

void clearEnemyBullets() {
    for (EnemyBullet& b : enemyBullets) b.active = 0;
    enemyBulletCount = 0;
}
