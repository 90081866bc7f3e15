// Effects: the burst table, starting effects, and drawing and ageing them.
#include "world/effects.h"

#include "core/assets.h"
#include "platform/platform.h"
#include "world/player.h"
#include "world/render.h"

// The pool every effect lives in. effectCount holds how many slots have active set, which lets
// updateEffects stop scanning once it reaches zero.
Effect effects[kEffectCapacity];
int32_t effectCount = 0;

namespace {

struct Burst {
    int kind, frames;
    double scale;
    bool randomAngle;
};
// Burst numbers 0..5 passed to spawnBurst index this table; they are not effect kinds. For
// example, entry 0 starts a BlockMade effect of 16 frames at scale 1.5 with a random angle.
constexpr Burst kBursts[] = {
    {BlockMade, 16, 1.5, true},   // a cell made a block, pushed or toggled; warp arrival
    {PlayerHurt, 16, 1.0, false}, // the player is hurt or dies
    {WarpAway, 16, 1.5, true},    // warp departure, pipe entry
    {WallBroken, 16, 1.0, true},  // a hidden cell revealed
    {SmallHit, 8, 1.0, true},     // an enemy bullet ended by a blast
    {BigBurst, 20, 5.0, true},    // enemy effects
};
// Ties the table's length to the 0..5 range that spawnBurst checks.
static_assert(sizeof kBursts / sizeof kBursts[0] == 6);

// The picture cells of each effect kind (null: nothing drawn).
struct KindPicture {
    const int32_t* cells;
    int count;
};

// Kinds with no case here, such as SilentDelay, get no picture. They are never drawn but still
// age, so they only hold a slot for their duration.
KindPicture pictureOf(int kind) {
    switch (kind) {
    case ShotFlash0: return {ef_shot1, 12};
    case ShotFlash1: return {ef_shot2, 12};
    case ShotFlash2: return {ef_shot3, 12};
    case MpSparkle: return {ef_mpcharge, 16};
    case ShotIconFlash: case BulletEffect: return {ef_bullet_change, 16};
    case SmallHit: return {ef_hit01, 8};
    case PlayerHurt: return {ef_hit02, 16};
    case EnemyHit: return {ef_hit03, 12};
    case Explosion: return {ef_bom01, 24};
    case BlastEffect: return {ef_hit_blast, 16};
    case WallBroken: return {ef_block_break, 16};
    case BlockMade: return {ef_block_create, 16};
    case SpringPuff: return {ef_doublejump, 8};
    case BigBurst: return {ef_bullet_change2, 20};
    case WarpAway: return {ef_block_decreate, 16};
    default: return {nullptr, 0};
    }
}

void drawEffect(const Effect& e) {
    KindPicture picture = pictureOf(e.kind);
    // When an effect's duration runs past its picture count, the later frames draw nothing instead
    // of reading past the cell list.
    if (!picture.cells || e.frame < 0 || e.frame >= picture.count) return;
    const int32_t image = picture.cells[e.frame];
    const double sx = e.x - cameraX, sy = e.y - cameraY;
    switch (e.kind) {
    case ShotFlash0: case ShotFlash1: case ShotFlash2:
        // The x of a shot flash is an offset from player.px, so the flash follows the player as it
        // moves.
        platform::drawRotatedImage(static_cast<int>(e.x + player.px - cameraX + 20),
                                   static_cast<int>(e.y - cameraY + 20), 1.0, e.angle, image, false,
                                   false);
        break;
    // Sparkles are drawn in screen coordinates over the MP gauge, 9 pixels apart: point 0 at x 90,
    // point 5 at x 135.
    case MpSparkle: platform::drawImage(9 * (e.param + 10), 1, image, false); break;
    case ShotIconFlash: platform::drawImage(4, 4, image, false); break;
    case SmallHit: case PlayerHurt: case SpringPuff:
        platform::drawImage(static_cast<int>(sx), static_cast<int>(sy), image, false);
        break;
    default:
        platform::drawRotatedImage(static_cast<int>(sx), static_cast<int>(sy), e.scale, e.angle,
                                   image, true, false);
        break;
    }
}

}  // namespace

int findFreeEffect() {
    for (int i = 0; i < kEffectCapacity; ++i)
        if (!effects[i].active) return i;
    return -1;
}

double randomEffectAngle() {
    // Turns a whole degree 0..359 into radians; 90 gives about 1.5708.
    return platform::randomInt(360) * static_cast<double>(0.017453292f);
}

int spawnEffect(int kind, int frames, double x, double y, double scale, double angle) {
    int slot = findFreeEffect();
    if (slot < 0) return -1;
    // Fields in order: x, y, kind, frame 0, duration, param 1, angle, scale, active 1.
    effects[slot] = {x, y, kind, 0, frames, 1, angle, scale, 1};
    ++effectCount;
    return slot;
}

void spawnMpSparkle(int point) {
    int slot = spawnEffect(MpSparkle, 16, 0, 0, 1.0, 0.0);
    if (slot >= 0) effects[slot].param = point;
}

void spawnBurst(int kind, int x, int y) {
    if (kind < 0 || kind >= 6) return;
    const Burst& b = kBursts[kind];
    // The slot is checked before the angle is drawn, so a full pool uses up no random number.
    if (findFreeEffect() < 0) return;
    spawnEffect(b.kind, b.frames, x, y, b.scale, b.randomAngle ? randomEffectAngle() : 0.0);
}

void updateEffects() {
    if (effectCount == 0) return;
    platform::setBlendMode(platform::BlendAdd, 255);
    for (Effect& e : effects) {
        if (e.active) {
            drawEffect(e);
            // An effect is drawn on its last frame too: a 16-frame effect draws frames 0..15 and
            // is freed after its sixteenth call.
            if (++e.frame >= e.duration) {
                e.active = 0;
                --effectCount;
            }
        }
        // Once no active effect remains, the rest of the array is skipped.
        if (effectCount <= 0) break;
    }
    platform::setBlendMode(platform::BlendNone, 0);
}
