// Enemy kinds, enemy sets and the fixed traps as data, and loading them into the templates.
#include <cstring>

#include "core/dynstring.h"
#include "enemies/enemies.h"
#include "platform/platform.h"

namespace {

// ---- animations written as "cell:duration" pairs, read at compile time ----

struct Animation {
    // Frame k shows picture cell cells[k] for durations[k] frames; only the first count entries
    // are filled and the rest stay zero.
    int cells[kEnemyImageCells] = {};
    int durations[kEnemyImageCells] = {};
    int count = 0;
};

// Reads the decimal digits at p and leaves p on the first non-digit. With no digit at p it returns
// 0 and does not move p, so the caller's ':' test catches text such as "x:5".
consteval int readNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    return value;
}

// Parses space-separated "cell:duration" pairs at compile time; a throw inside a consteval call
// stops compilation instead of failing at run time. For example, "0:2 1:2" gives cells {0, 1},
// durations {2, 2} and count 2.
consteval Animation anim(const char* text) {
    Animation a;
    const char* p = text;
    while (*p) {
        while (*p == ' ') ++p;
        // Trailing spaces end the text without adding an empty frame.
        if (!*p) break;
        a.cells[a.count] = readNumber(p);
        // p moves past this character whether or not it is ':', so a wrong separator is reported
        // here rather than misread as the next number.
        if (*p++ != ':') throw "an animation frame is cell:duration";
        a.durations[a.count] = readNumber(p);
        // A missing duration reads as 0 and is rejected here as well, so every stored frame lasts
        // at least one frame.
        if (a.durations[a.count] <= 0) throw "a frame lasts at least one frame";
        // A seventeenth frame stops compilation, so no Animation holds more frames than a
        // template's animCells has room for.
        if (++a.count > kEnemyImageCells) throw "at most 16 frames";
    }
    return a;
}

// Compares two C strings character by character until the first difference or both terminators.
// Usable in constant expressions, where strcmp is not; neither pointer may be null.
constexpr bool sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// ---- the kinds of the enemy sets ----

// How a kind looks. Cells are cut from one row of the picture; the body box is the one of the
// scaled enemy (left, top, right, bottom); muzzle 0, 0 shoots from the body box.
struct KindLook {
    const char* kind;
    int variant;
    // The picture's file name. defineEnemyKind appends it to the data folder path, but only for a
    // variant that is listed.
    const char* file;
    // cells is how many cells one row of the picture is cut into; the cell width and height are
    // unscaled.
    int cells, cellWidth, cellHeight;
    int scale;
    // Given already multiplied by scale. storeShape divides by scale and the scale pass of
    // loadEnemySet multiplies back. For example, {14, 34, 112, 128} at scale 2 is stored as 7, 17,
    // 56, 64 and becomes 14, 34, 112, 128 again.
    int body[4];
    // Used by muzzleOf in bullets.cpp: a non-zero muzzleX is a scaled offset from the middle of
    // the drawing box, mirrored by facing. Zero uses the body edge and the body's vertical middle.
    int muzzleX, muzzleY;
    Animation animation;
};

// Looked up by kind name and variant; the first row of a kind also gives the shape that all its
// variants share.
constexpr KindLook kKindLooks[] = {
    {"スライム", 0, "enemy_スライム_青.png", 5, 64, 64, 1, {12, 28, 52, 64}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"スライム", 1, "enemy_スライム_緑.png", 5, 64, 64, 1, {12, 28, 52, 64}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"スライム", 2, "enemy_スライム_赤.png", 5, 64, 64, 1, {12, 28, 52, 64}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"スライム", 3, "enemy_スライム_金.png", 5, 64, 64, 1, {12, 28, 52, 64}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"スライム", 4, "enemy_スライム_黒.png", 5, 64, 64, 2, {24, 56, 104, 128}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"スライム", 5, "enemy_スライムボス_青.png", 5, 64, 64, 3, {36, 84, 156, 192}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"ビー", 0, "enemy_ビー_黄.png", 2, 32, 32, 1, {1, 1, 31, 31}, 0, 0, anim("0:2 1:2")},
    {"ビー", 1, "enemy_ビー_赤.png", 2, 32, 32, 1, {1, 1, 31, 31}, 0, 0, anim("0:2 1:2")},
    {"ウィスプボス", 0, "enemy_ウィスプボス_茶.png", 3, 64, 64, 3, {15, 15, 171, 171}, 1, 32, anim("0:45 1:5 2:5 1:5")},
    {"バット", 0, "enemy_バット_青.png", 3, 32, 32, 1, {1, 1, 31, 31}, 0, 0, anim("0:5 1:5 2:5 1:5")},
    {"バット", 1, "enemy_バット_黄.png", 3, 32, 32, 1, {1, 1, 31, 31}, 0, 0, anim("0:5 1:5 2:5 1:5")},
    {"ブタヌキ", 0, "enemy_ブタヌキ_青.png", 5, 64, 64, 1, {7, 17, 56, 64}, 0, 0, anim("0:7 1:7 2:7 3:7 4:7")},
    {"ブタヌキ", 1, "enemy_ブタヌキ_黄.png", 5, 64, 64, 1, {7, 17, 56, 64}, 0, 0, anim("0:7 1:7 2:7 3:7 4:7")},
    {"ブタヌキ", 2, "enemy_ブタヌキ_赤.png", 5, 64, 64, 2, {14, 34, 112, 128}, 0, 0, anim("0:7 1:7 2:7 3:7 4:7")},
    {"ウィッチ", 0, "enemy_ウィッチ.png", 5, 64, 64, 1, {14, 4, 50, 64}, 28, 18, anim("0:3 1:3 2:3 3:3 4:3")},
    {"ウィッチ", 1, "enemy_ウィッチ.png", 5, 64, 64, 1, {14, 4, 50, 64}, 28, 18, anim("0:3 1:3 2:3 3:3 4:3")},
    {"ウィッチ2", 0, "enemy_ウィッチ2.png", 9, 64, 96, 1, {14, 36, 50, 95}, 5, 14, anim("0:3 1:3 2:3 3:3 4:3")},
    {"モグラ", 0, "enemy_モグラ_茶.png", 4, 64, 64, 1, {11, 13, 52, 63}, 15, 41, anim("0:8 1:8 2:8 3:8")},
    {"きのこ", 0, "enemy_きのこ_緑.png", 5, 64, 64, 1, {9, 4, 53, 64}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"バタフライ", 0, "enemy_バタフライ.png", 5, 64, 64, 3, {6, 6, 183, 183}, 12, 40, anim("0:3 1:3 2:3 3:3 4:3 3:3 2:3 1:3")},
    {"シェルダー", 0, "enemy_シェルダー_緑.png", 4, 64, 64, 1, {11, 16, 50, 63}, 4, 56, anim("0:7 1:7 2:7 3:7")},
    {"シェルダー", 1, "enemy_シェルダー_白.png", 4, 64, 64, 3, {33, 48, 150, 189}, 4, 56, anim("0:7 1:7 2:7 3:7")},
    {"ペンギン", 0, "enemy_ペンギン_青.png", 4, 64, 64, 1, {19, 19, 44, 64}, 0, 0, anim("0:4 1:4 2:4 3:4 3:4 2:4 1:4")},
    {"火の玉", 0, "enemy_火の玉_赤.png", 4, 32, 32, 1, {1, 1, 31, 31}, 0, 0, anim("0:2 1:2 2:2 3:2")},
    {"火の玉", 1, "enemy_火の玉_青.png", 4, 32, 32, 1, {1, 1, 31, 31}, 0, 0, anim("0:2 1:2 2:2 3:2")},
    {"バルーンスライム", 0, "enemy_バルーンスライム_青.png", 8, 64, 64, 6, {78, 132, 300, 354}, 0, 0, anim("0:6 1:6 2:6 3:6 4:6 5:6 6:6 7:6")},
    {"スネーク", 0, "enemy_スネーク_青.png", 3, 64, 64, 1, {10, 14, 54, 64}, 0, 0, anim("0:6 1:6 2:6 1:6")},
    {"ラット", 0, "enemy_ラット_茶.png", 5, 64, 64, 1, {14, 4, 50, 64}, 0, 0, anim("0:6 1:6 2:6 1:6 0:6 3:6 4:6 3:6")},
    {"ドラゴンヘッド", 0, "enemy_ドラゴンヘッド_青.png", 9, 64, 64, 5, {30, 85, 290, 255}, 14, 44, anim("0:8 1:8 2:8 3:8 4:8 5:8 6:8 7:8 8:8")},
    {"リザード", 0, "enemy_リザード_青.png", 4, 64, 64, 1, {12, 13, 51, 63}, 10, 39, anim("0:8 1:8 2:8 3:8")},
    {"ボマー", 0, "enemy_ボマー_赤.png", 4, 64, 64, 2, {24, 40, 102, 128}, 0, 0, anim("0:6 1:6 2:6 3:6")},
    {"ガーディアン", 0, "enemy_ガーディアン_水.png", 5, 96, 96, 4, {148, 12, 332, 380}, 32, 46, anim("0:6 1:6 2:6 3:6 4:6")},
    {"ガーディアン", 1, "enemy_ガーディアン_土.png", 5, 96, 96, 4, {148, 12, 332, 380}, 32, 46, anim("0:6 1:6 2:6 3:6 4:6")},
    {"ガーディアン", 2, "enemy_ガーディアン_風.png", 5, 96, 96, 4, {148, 12, 332, 380}, 32, 46, anim("0:6 1:6 2:6 3:6 4:6")},
    {"ガーディアン", 3, "enemy_ガーディアン_火.png", 5, 96, 96, 4, {148, 12, 332, 380}, 32, 46, anim("0:6 1:6 2:6 3:6 4:6")},
    {"サンムーン", 0, "enemy_ムーン01.png", 5, 96, 96, 4, {72, 72, 312, 312}, 1, 57, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"サンムーン", 1, "enemy_ムーン02.png", 5, 96, 96, 1, {18, 18, 78, 78}, 1, 57, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"サンムーン", 2, "enemy_ムーン03.png", 5, 96, 96, 1, {18, 18, 78, 78}, 1, 57, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"サンムーン", 3, "enemy_サン.png", 5, 96, 96, 1, {18, 18, 78, 78}, 1, 57, anim("0:5 1:5 2:5 3:5 4:5 3:5 2:5 1:5")},
    {"目玉", 0, "enemy_目玉_紫.png", 3, 64, 64, 1, {10, 10, 55, 53}, 26, 32, anim("0:8 1:8 2:8 1:8")},
};
// The row count that kKindNumbers must match and that every lookup loop runs over.
constexpr int kKindRows = sizeof kKindLooks / sizeof kKindLooks[0];
static_assert(kKindRows == 40, "40 kinds and variants");

// How a kind moves and takes hits; row for row beside kKindLooks. damageFactor is per shot:
// blaze, gravity, magical; bossId -1 for ordinary enemies.
struct KindNumbers {
    const char* kind;
    int variant;
    // pattern picks the enemy's behaviour elsewhere; life becomes maxLife in the scale pass.
    int pattern, life, contactDamage, contactKnock;
    double speed, verticalSpeed;
    // Each flag is 0 or 1 in the table below except ledgeRule, which takes 0, 1 or 2, and
    // pushResistance and shotImmunity, which take 0, 1 or 2. The meanings of shotImmunity are
    // given on the matching EnemyRecord field.
    int flying, passesWalls, actsWhileStunned, ledgeRule, pushResistance, shotImmunity;
    // Per shot type, in the order blaze, gravity, magical. A 0 here leaves that shot type with a
    // factor of zero against this kind.
    double damageFactor[3];
    // alpha 0 draws the enemy opaque; other values are the alpha used for blending.
    int bossId, alpha;
};

// Row r must name the same kind and variant as kKindLooks[r], because storeVariant reads both
// tables with one index. kindTablesAgree checks this.
constexpr KindNumbers kKindNumbers[] = {
    {"スライム", 0, 0, 1, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 176},
    {"スライム", 1, 0, 1, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 176},
    {"スライム", 2, 1, 1, 13, 0, 0.8, 0, 0, 0, 0, 1, 0, 0, {1, 1, 1}, -1, 176},
    {"スライム", 3, 2, 1, 14, 0, 0, 0, 0, 0, 0, 0, 1, 0, {1, 1, 1}, -1, 176},
    {"スライム", 4, 2, 2, 18, 1, 0, -1, 0, 0, 1, 0, 1, 0, {1, 1, 1}, -1, 176},
    {"スライム", 5, 2, 18, 12, 1, 5, -1, 0, 0, 1, 0, 1, 0, {1, 0, 0}, 0, 176},
    {"ビー", 0, 1, 1, 18, 0, 3, 0, 1, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"ビー", 1, 2, 1, 19, 0, 3, 3, 1, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"ウィスプボス", 0, 30, 28, 24, 2, 3, 0, 1, 0, 1, 0, 2, 0, {1, 0, 0}, 1, 176},
    {"バット", 0, 1, 1, 16, 0, 3.5, 0, 1, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"バット", 1, 2, 1, 17, 0, 3.5, 3.5, 1, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"ブタヌキ", 0, 1, 1, 19, 0, 1.8, 0, 0, 0, 0, 1, 0, 0, {1, 1, 1}, -1, 0},
    {"ブタヌキ", 1, 32, 1, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"ブタヌキ", 2, 0, 2, 28, 1, 0, 0, 0, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"ウィッチ", 0, 0, 8, 24, 1, 0, 0, 0, 0, 0, 0, 2, 0, {1, 1, 1}, -1, 0},
    {"ウィッチ", 1, 0, 8, 24, 1, 0, 0, 0, 0, 0, 0, 2, 0, {1, 1, 1}, -1, 0},
    {"ウィッチ2", 0, 0, 16, 24, 1, 0, 0, 1, 1, 0, 0, 2, 0, {1, 1, 1}, 2, 0},
    {"モグラ", 0, 18, 1, 27, 0, 1.2, 0, 0, 0, 0, 1, 0, 0, {1, 1, 1}, -1, 0},
    {"きのこ", 0, 33, 1, 18, 4, 2.8, 2, 0, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"バタフライ", 0, 20, 24, 24, 2, 0, 0, 1, 1, 1, 0, 2, 0, {1, 1, 1}, 3, 0},
    {"シェルダー", 0, 16, 1, 24, 0, 1, 0, 0, 0, 0, 1, 0, 0, {1, 1, 1}, -1, 0},
    {"シェルダー", 1, 0, 3, 32, 2, 0, 0, 0, 0, 1, 0, 2, 0, {1, 1, 1}, -1, 0},
    {"ペンギン", 0, 2, 1, 22, 0, 1.2, -0.5, 0, 0, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"火の玉", 0, 7, 1, 20, 0, 1.2, 0, 1, 1, 0, 0, 0, 2, {1, 1, 1}, -1, 160},
    {"火の玉", 1, 7, 1, 20, 0, 1.8, 0, 1, 1, 0, 0, 0, 2, {1, 1, 1}, -1, 160},
    {"バルーンスライム", 0, 7, 32, 0, 2, 4.5, 0, 1, 1, 1, 0, 0, 0, {1, 1, 1}, 4, 160},
    {"スネーク", 0, 34, 1, 26, 4, 5, 0, 0, 0, 0, 1, 0, 0, {1, 1, 1}, -1, 0},
    {"ラット", 0, 35, 1, 23, 0, 3.5, 0.4, 0, 0, 0, 2, 0, 0, {1, 1, 1}, -1, 0},
    {"ドラゴンヘッド", 0, 13, 40, 54, 1, 0, 0, 1, 0, 1, 0, 2, 0, {1, 1, 1}, 5, 0},
    {"リザード", 0, 1, 2, 28, 0, 2.2, 2.5, 0, 0, 0, 2, 0, 0, {1, 1, 1}, -1, 0},
    {"ボマー", 0, 2, 5, 30, 1, 0, 0.5, 0, 0, 1, 0, 2, 0, {1, 1, 1}, -1, 0},
    {"ガーディアン", 0, 17, 16, 36, 2, 0, 0, 1, 1, 1, 0, 2, 0, {1, 1, 1}, -1, 128},
    {"ガーディアン", 1, 17, 16, 28, 2, 0, 0, 1, 1, 1, 0, 2, 0, {1, 1, 1}, -1, 128},
    {"ガーディアン", 2, 17, 999, 37, 2, 0, 0, 1, 1, 1, 0, 1, 0, {0, 1, 1}, -1, 128},
    {"ガーディアン", 3, 17, 16, 36, 2, 0, 0, 1, 1, 1, 0, 2, 0, {1, 1, 0}, -1, 128},
    {"サンムーン", 0, 36, 32, 36, 2, 0.5, 0, 1, 1, 1, 0, 2, 0, {0, 0, 1}, 6, 176},
    {"サンムーン", 1, 0, 16, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"サンムーン", 2, 0, 16, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"サンムーン", 3, 0, 16, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, {1, 1, 1}, -1, 0},
    {"目玉", 0, 7, 64, 27, 2, 1.5, 0, 1, 1, 1, 0, 0, 0, {1, 1, 1}, -1, 0},
};
// Checks only the number of rows here; the names are compared row by row in kindTablesAgree.
static_assert(sizeof kKindNumbers / sizeof kKindNumbers[0] == kKindRows);

// The attacks of the kinds that fire, one row per attack slot that can be chosen. The burst
// interval and the two slot chances belong to the kind and repeat on each of its rows.
struct KindAttack {
    const char* kind;
    int variant;
    // Copied into the template's burstInterval, the wait between bursts in enemyAttack. Every row
    // of one kind and variant must carry the same values.
    int burstInterval;
    // slotChance[0] is the percent chance of slot 0. Otherwise slot 1 is taken when a second draw
    // of 0..99 is at most slotChance[1], else slot 2. With {100, 100}, slot 0 is taken whenever
    // randomInt(100) returns at most 100.
    int slotChance[2];
    // The attack slot 0..2 this row fills. Slots a kind does not list keep volleys 0 from the
    // reset.
    int slot;
    // Each bullet is spreadDivisor-th of pi from the next. For example, spreadCount 3 and
    // spreadDivisor 56 give a step of pi/56, with the first bullet one step before the aim.
    // volleys above 1 fire that many volleys volleyGap frames apart before the burst interval.
    int aimMode, spreadCount, spreadDivisor, volleys, volleyGap;
    double bulletSpeed;
    // A bulletColour of 4 draws a colour row 0..2 per volley. Design 18 fires a stream of 48
    // bullets, design 14 explodes with bombBlast on a wall, and design 19 re-aims through
    // chainBullet.
    int bulletColour, bulletDesign, bulletDamage, bulletKnock;
};

// Read by storeVariant, which takes every row matching the kind and variant. Rows for kinds that
// do not fire are simply absent.
constexpr KindAttack kKindAttacks[] = {
    {"スライム", 1, 160, {100, 100}, 0, 0, 0, 10, 1, 8, 1.8, 2, 0, 10, 0},
    {"スライム", 2, 130, {100, 100}, 0, 2, 0, 10, 1, 8, 1.8, 1, 0, 10, 0},
    {"スライム", 3, 120, {100, 100}, 0, 1, 0, 10, 1, 8, 2, 0, 0, 11, 0},
    {"スライム", 4, 90, {70, 100}, 0, 1, 0, 10, 3, 8, 1.8, 0, 0, 11, 0},
    {"スライム", 4, 90, {70, 100}, 1, 2, 0, 10, 1, 8, 3.5, 1, 2, 16, 0},
    {"スライム", 5, 80, {70, 100}, 0, 1, 3, 56, 2, 10, 2.5, 0, 1, 8, 0},
    {"スライム", 5, 80, {70, 100}, 1, 2, 0, 10, 20, 1, 2, 1, 0, 6, 0},
    {"ウィスプボス", 0, 90, {70, 100}, 0, 3, 0, 10, 32, 2, 3, 1, 0, 14, 0},
    {"ウィスプボス", 0, 90, {70, 100}, 1, 1, 0, 10, 3, 20, 5, 0, 2, 10, 3},
    {"バット", 0, 210, {100, 100}, 0, 1, 0, 10, 1, 8, 1.8, 0, 0, 11, 0},
    {"バット", 1, 200, {100, 100}, 0, 1, 0, 10, 1, 8, 1.8, 3, 0, 12, 0},
    {"ブタヌキ", 0, 130, {100, 100}, 0, 2, 0, 10, 1, 8, 2.2, 0, 0, 13, 0},
    {"ブタヌキ", 1, 125, {100, 100}, 0, 1, 0, 10, 3, 1, 2.8, 1, 0, 14, 0},
    {"ブタヌキ", 2, 60, {50, 100}, 0, 5, 0, 10, 8, 1, 5, 0, 17, 18, 0},
    {"ブタヌキ", 2, 60, {50, 100}, 1, 5, 0, 10, 8, 1, 3, 0, 17, 18, 0},
    {"ウィッチ", 0, 65, {65, 100}, 0, 1, 0, 10, 2, 8, 4, 4, 2, 14, 1},
    {"ウィッチ", 0, 65, {65, 100}, 1, 1, 7, 12, 1, 8, 3.5, 4, 2, 12, 1},
    {"ウィッチ", 1, 60, {65, 100}, 0, 1, 0, 10, 3, 8, 4.2, 4, 2, 14, 1},
    {"ウィッチ", 1, 60, {65, 100}, 1, 1, 5, 8, 2, 8, 3.7, 4, 2, 12, 1},
    {"ウィッチ2", 0, 55, {60, 65}, 0, 1, 0, 10, 3, 8, 4.6, 4, 2, 14, 1},
    {"ウィッチ2", 0, 55, {60, 65}, 1, 1, 5, 10, 2, 8, 4, 4, 2, 12, 1},
    {"ウィッチ2", 0, 55, {60, 65}, 2, 1, 48, 24, 1, 8, 4, 4, 2, 21, 1},
    {"モグラ", 0, 130, {100, 100}, 0, 2, 0, 10, 1, 8, 2.4, 1, 0, 20, 0},
    {"バタフライ", 0, 100, {55, 35}, 0, 1, 5, 6, 3, 8, 2.5, 4, 2, 24, 1},
    {"バタフライ", 0, 100, {55, 35}, 1, 1, 15, 16, 1, 8, 2, 0, 3, 21, 0},
    {"バタフライ", 0, 100, {55, 35}, 2, 1, 9, 24, 1, 8, 4, 0, 11, 0, 2},
    {"シェルダー", 0, 120, {100, 100}, 0, 2, 0, 10, 1, 8, 2.5, 2, 0, 20, 0},
    {"シェルダー", 1, 100, {50, 100}, 0, 1, 3, 32, 2, 8, 2.5, 3, 0, 21, 0},
    {"シェルダー", 1, 100, {50, 100}, 1, 2, 0, 10, 10, 1, 3.2, 0, 10, 0, 2},
    {"ペンギン", 0, 110, {60, 100}, 0, 1, 0, 10, 3, 1, 2.5, 0, 0, 16, 0},
    {"ペンギン", 0, 110, {60, 100}, 1, 1, 0, 10, 1, 8, 3.5, 0, 10, 0, 1},
    {"バルーンスライム", 0, 100, {70, 100}, 0, 1, 9, 16, 1, 8, 4, 0, 10, 0, 2},
    {"バルーンスライム", 0, 100, {70, 100}, 1, 1, 5, 8, 2, 6, 5, 0, 11, 0, 2},
    {"スネーク", 0, 130, {100, 100}, 0, 2, 0, 10, 1, 8, 3, 0, 0, 21, 0},
    {"ラット", 0, 100, {100, 100}, 0, 1, 0, 10, 1, 8, 3.5, 1, 0, 19, 1},
    {"ドラゴンヘッド", 0, 90, {60, 50}, 0, 1, 3, 80, 5, 8, 4.5, 0, 3, 22, 1},
    {"ドラゴンヘッド", 0, 90, {60, 50}, 1, 1, 31, 64, 2, 8, 3, 3, 3, 22, 1},
    {"ドラゴンヘッド", 0, 90, {60, 50}, 2, 2, 3, 16, 32, 0, 8, 0, 11, 0, 2},
    {"リザード", 0, 100, {75, 100}, 0, 0, 3, 52, 1, 6, 3.5, 0, 0, 22, 0},
    {"リザード", 0, 100, {75, 100}, 1, 2, 0, 10, 1, 8, 5, 0, 10, 0, 2},
    {"ボマー", 0, 110, {50, 100}, 0, 5, 0, 10, 5, 8, 5, 0, 14, 22, 0},
    {"ボマー", 0, 110, {50, 100}, 1, 5, 0, 10, 5, 8, 3, 0, 14, 22, 0},
    {"ガーディアン", 0, 40, {66, 100}, 0, 1, 0, 10, 8, 6, 4, 0, 0, 22, 1},
    {"ガーディアン", 0, 40, {66, 100}, 1, 1, 5, 80, 2, 4, 3, 1, 2, 21, 8},
    {"ガーディアン", 1, 38, {74, 100}, 0, 1, 0, 10, 1, 4, 8, 1, 2, 20, 1},
    {"ガーディアン", 1, 38, {74, 100}, 1, 1, 7, 96, 2, 4, 4, 0, 2, 20, 5},
    {"ガーディアン", 2, 60, {74, 100}, 0, 1, 0, 10, 1, 6, 8.5, 2, 11, 0, 2},
    {"ガーディアン", 2, 60, {74, 100}, 1, 1, 5, 80, 2, 4, 4, 0, 10, 0, 2},
    {"ガーディアン", 3, 24, {50, 50}, 0, 5, 0, 10, 8, 1, 5, 0, 17, 18, 0},
    {"ガーディアン", 3, 24, {50, 50}, 1, 5, 0, 10, 8, 1, 3, 0, 17, 18, 0},
    {"ガーディアン", 3, 24, {50, 50}, 2, 5, 0, 10, 8, 1, 3, 0, 14, 22, 0},
    {"サンムーン", 0, 120, {95, 100}, 0, 1, 1, 16, 1, 16, 5.5, 1, 19, 21, 8},
    {"サンムーン", 0, 120, {95, 100}, 1, 1, 48, 24, 1, 8, 5, 4, 11, 0, 2},
    {"サンムーン", 0, 120, {95, 100}, 2, 1, 0, 10, 1, 6, 0.5, 0, 18, 22, 1},
    {"目玉", 0, 150, {100, 100}, 0, 1, 0, 10, 1, 8, 4, 3, 10, 0, 2},
};
// The row count is fixed so that adding or removing an attack row is a deliberate change.
static_assert(sizeof kKindAttacks / sizeof kKindAttacks[0] == 55, "55 attack slots in use");

// The enemy sets 1..9: the kind and variant of each template slot 0..7 (null: slot unused).
struct SetSlot {
    const char* kind;
    int variant;
};
// Sets are numbered 1..9 outside this table; loadEnemySet reads row set - 1.
constexpr int kEnemySetCount = 9;
// Slots left out of a row are zero-initialised, so their kind pointer is null and loadEnemySet
// skips them.
constexpr SetSlot kEnemySets[kEnemySetCount][8] = {
    {{"スライム", 0}, {"スライム", 1}, {"スライム", 2}, {"スライム", 3}, {"スライム", 4}, {"スライム", 5}},
    {{"スライム", 1}, {"スライム", 2}, {"スライム", 3}, {"スライム", 4}, {"ビー", 0}, {"ビー", 1},
     {"ウィスプボス", 0}},
    {{"バット", 0}, {"バット", 1}, {"ブタヌキ", 0}, {"ブタヌキ", 1}, {"ブタヌキ", 2}, {"ウィッチ", 0},
     {"ウィッチ", 1}, {"ウィッチ2", 0}},
    {{"バット", 0}, {"バット", 1}, {"ブタヌキ", 1}, {"ブタヌキ", 2}, {"モグラ", 0}, {"きのこ", 0},
     {"バタフライ", 0}},
    {{"バット", 0}, {"バット", 1}, {"シェルダー", 0}, {"シェルダー", 1}, {"ペンギン", 0}, {"火の玉", 0},
     {"火の玉", 1}, {"バルーンスライム", 0}},
    {{"バット", 0}, {"バット", 1}, {"スネーク", 0}, {"ラット", 0}, {"ブタヌキ", 0}, {"ブタヌキ", 2},
     {"火の玉", 1}, {"ドラゴンヘッド", 0}},
    {{"バット", 0}, {"バット", 1}, {"スライム", 1}, {"スネーク", 0}, {"ラット", 0}, {"リザード", 0},
     {"ボマー", 0}, {"目玉", 0}},
    {{"ガーディアン", 0}, {"ガーディアン", 1}, {"ガーディアン", 2}, {"ガーディアン", 3}},
    {{"サンムーン", 0}, {"サンムーン", 1}, {"サンムーン", 2}, {"サンムーン", 3}, {"目玉", 0}},
};

// ---- the fixed templates 8..28: traps, shooters and magic balls ----

// The pictures of draw sets 8..18, each a row of 32 x 32 cells.
struct FixedPicture {
    const char* path;
    // Number of 32 x 32 cells cut from the picture's one row.
    int cells;
};
// Entry k holds the pictures of draw set kFirstFixedDrawSet + k; the order must match the drawSet
// numbers in kFixedTemplates.
constexpr FixedPicture kFixedPictures[] = {
    {"/data/enemy_ニードルトラップ.png", 6},    {"/data/enemy_レーザートラップL.png", 6},
    {"/data/enemy_レーザートラップR.png", 6},  {"/data/enemy_レーザートラップD.png", 6},
    {"/data/enemy_レーザートラップU.png", 6},  {"/data/enemy_シューター_赤.png", 4},
    {"/data/enemy_シューター_青.png", 4},      {"/data/enemy_シューター_緑.png", 4},
    {"/data/enemy_マジックボール_赤.png", 5},  {"/data/enemy_マジックボール_青.png", 5},
    {"/data/enemy_マジックボール_緑.png", 5},
};
constexpr int kFirstFixedDrawSet = 8;
// One picture per fixed draw set, 8..18.
static_assert(sizeof kFixedPictures / sizeof kFixedPictures[0] == kEnemyImageSets - kFirstFixedDrawSet);

// What the traps, shooters and magic balls look like and how they take hits. Every fixed
// template is also 32 x 32 with 64 life and 24 contact damage.
struct FixedLook {
    int body[4];
    int muzzleX, muzzleY;
    Animation animation;
    // flying is 1 for the traps and shooters and 0 for the magic balls.
    int flying, shotImmunity;
    double damageFactor[3];
    int alpha;
};
// Needle traps use six picture cells, one per animation frame.
constexpr FixedLook kNeedleLook = {{1, 1, 31, 31}, 0, 0, anim("0:5 1:5 2:5 3:5 4:5 5:5"), 1, 1, {1, 1, 1}, 0};
constexpr FixedLook kLaserLook = {{1, 1, 31, 31}, 0, 0, anim("0:6 1:6 2:6 3:6 4:6 5:6"), 1, 1, {1, 1, 1}, 0};
constexpr FixedLook kShooterLook = {{2, 2, 30, 30}, 1, 15, anim("0:4 1:4 2:4 3:4"), 1, 1, {1, 1, 1}, 0};
// Magic balls stand on the floor and only the Gravity shot hurts them.
constexpr FixedLook kMagicBallLook = {{2, 2, 30, 30}, 1, 15, anim("0:30 1:2 2:2 3:2 4:2 3:2 2:2 1:2"),
                                      0, 0, {0, 1, 0}, 224};

// One fixed template. what only describes the entry; drawSet selects its pictures, and pattern,
// speed and verticalSpeed drive its movement.
struct FixedTemplate {
    const char* what;
    int drawSet, pattern;
    double speed, verticalSpeed;
    // Several templates point at one shared look; loadFixedEnemyTemplates copies the look's values
    // into each template.
    const FixedLook* look;
};

// Entry k fills template kFirstFixedTemplate + k, so the shooters are 21..23 and the magic balls
// 24..26, which are the indices kFixedAttacks uses.
constexpr FixedTemplate kFixedTemplates[] = {
    {"needle trap, standing", 8, 0, 2, 0, &kNeedleLook},
    {"needle trap, moving sideways", 8, 1, 2, 0, &kNeedleLook},
    {"needle trap, moving up and down", 8, 0, 2, 2, &kNeedleLook},
    {"needle trap, moving sideways fast", 8, 1, 4, 0, &kNeedleLook},
    {"needle trap, moving up and down fast", 8, 0, 2, 4, &kNeedleLook},
    {"laser trap firing left", 9, 0, 1, 0, &kLaserLook},
    {"laser trap firing right", 10, 0, 1, 0, &kLaserLook},
    {"laser trap firing down", 11, 0, 1, 0, &kLaserLook},
    {"laser trap firing up", 12, 0, 1, 0, &kLaserLook},
    {"laser trap firing left, moving up and down", 9, 0, 1, 1, &kLaserLook},
    {"laser trap firing right, moving up and down", 10, 0, 1, 1, &kLaserLook},
    {"laser trap firing down, moving sideways", 11, 1, 1, 0, &kLaserLook},
    {"laser trap firing up, moving sideways", 12, 1, 1, 0, &kLaserLook},
    {"red shooter", 13, 0, 0, 0, &kShooterLook},
    {"blue shooter", 14, 0, 0, 0, &kShooterLook},
    {"green shooter", 15, 0, 0, 0, &kShooterLook},
    {"red magic ball", 16, 0, 0, 0, &kMagicBallLook},
    {"blue magic ball", 17, 0, 0, 0, &kMagicBallLook},
    {"green magic ball", 18, 0, 0, 0, &kMagicBallLook},
    {"needle trap crawling along the walls of a room, clockwise", 8, 30, 4, 0, &kNeedleLook},
    {"needle trap crawling along the walls of a room, anticlockwise", 8, 31, 4, 0, &kNeedleLook},
};
constexpr int kFirstFixedTemplate = 8;
// One entry for each template slot from 8 to 28.
static_assert(sizeof kFixedTemplates / sizeof kFixedTemplates[0] == kTemplateSlots - kFirstFixedTemplate);

// The fixed templates that fire: one aimed bullet of colour 1 per volley, the first at once.
struct FixedAttack {
    // Index into EnemyTemplates, not into kFixedTemplates.
    int templateIndex;
    // aimMode 1 aims at the player and 0 fires straight ahead along the facing.
    int burstInterval, aimMode;
    double bulletSpeed;
    int bulletDesign, bulletDamage, bulletKnock;
};
// Applied after the fixed templates are built, only to slot 0 of each listed template.
constexpr FixedAttack kFixedAttacks[] = {
    {21, 110, 1, 3, 0, 16, 0},    // red shooter
    {22, 110, 1, 3, 10, 0, 2},    // blue shooter: pushes the player away
    {23, 110, 1, 3, 9, 16, 0},    // green shooter: makes a block where it hits
    {24, 160, 0, 2.5, 1, 16, 0},  // red magic ball
    {25, 160, 0, 2.5, 10, 0, 2},  // blue magic ball
    {26, 110, 0, 2.5, 9, 16, 0},  // green magic ball
};
static_assert(sizeof kFixedAttacks / sizeof kFixedAttacks[0] == 6);

// ---- consistency of the tables, checked while compiling ----

constexpr bool sameAnimation(const Animation& a, const Animation& b) {
    // Two animations are equal when they have the same number of frames and the same cells and
    // durations, frame for frame.
    if (a.count != b.count) return false;
    for (int k = 0; k < a.count; ++k)
        if (a.cells[k] != b.cells[k] || a.durations[k] != b.durations[k]) return false;
    return true;
}

// Returns the first row whose kind and variant both match, or -1 when there is none.
constexpr int findKindRow(const char* kind, int variant) {
    for (int r = 0; r < kKindRows; ++r)
        if (sameText(kKindLooks[r].kind, kind) && kKindLooks[r].variant == variant) return r;
    return -1;
}

// Returns the first row of the kind with any variant, or -1. That row supplies the kind's shape.
constexpr int firstRowOfKind(const char* kind) {
    for (int r = 0; r < kKindRows; ++r)
        if (sameText(kKindLooks[r].kind, kind)) return r;
    return -1;
}

// Checked only by static_assert: any false return stops compilation.
constexpr bool kindTablesAgree() {
    for (int r = 0; r < kKindRows; ++r) {
        const KindLook& look = kKindLooks[r];
        if (!sameText(look.kind, kKindNumbers[r].kind) || look.variant != kKindNumbers[r].variant)
            return false;
        // A second row with the same kind and variant would make findKindRow return the earlier
        // row, so the later one fails here.
        if (findKindRow(look.kind, look.variant) != r) return false;   // listed once
        // Rejects a picture with no cells or with more cells than EnemyImages holds per set, and
        // any scale below 1, which the divisions in storeShape need.
        if (look.cells < 1 || look.cells > kEnemyImageCells || look.scale < 1) return false;
        // An uneven body value would be truncated by storeShape's division and would not come back
        // after the scale pass.
        for (int b : look.body)
            if (b % look.scale != 0) return false;   // the table holds scaled body boxes
        // Every animation frame must name a cell that the picture is cut into.
        for (int k = 0; k < look.animation.count; ++k)
            if (look.animation.cells[k] >= look.cells) return false;
    }
    return true;
}
static_assert(kindTablesAgree(), "looks and numbers go row for row, body boxes scale evenly");

// What the variants of one kind share: picture cells, unscaled body box, muzzle, animation.
// A variant the kind does not list gets only these.
constexpr bool variantsShareTheirShape() {
    // Compares each row with its kind's first row. The body is compared after dividing by scale,
    // so variants of different sizes may still share a shape.
    for (int r = 0; r < kKindRows; ++r) {
        const KindLook& a = kKindLooks[r];
        // firstRowOfKind cannot return -1 here, since row r itself has this kind.
        const KindLook& b = kKindLooks[firstRowOfKind(a.kind)];
        if (a.cells != b.cells || a.cellWidth != b.cellWidth || a.cellHeight != b.cellHeight ||
            a.muzzleX != b.muzzleX || a.muzzleY != b.muzzleY || !sameAnimation(a.animation, b.animation))
            return false;
        // For example, a scale-1 body {12, 28, 52, 64} and a scale-3 body {36, 84, 156, 192} both
        // divide down to 12, 28, 52, 64.
        for (int k = 0; k < 4; ++k)
            if (a.body[k] / a.scale != b.body[k] / b.scale) return false;
    }
    return true;
}
static_assert(variantsShareTheirShape());

// Every attack row must name a listed kind and variant with a slot in 0..2. Rows of one kind and
// variant must agree on burst interval and chances and use different slots. Every named set entry
// must be listed too.
constexpr bool attacksAndSetsNameListedKinds() {
    for (const KindAttack& a : kKindAttacks) {
        // A bad slot index would write outside the template's per-slot arrays in storeVariant.
        if (findKindRow(a.kind, a.variant) < 0 || a.slot < 0 || a.slot >= kAttackSlots) return false;
        // The &a != &b test keeps a row from counting as a duplicate slot of itself.
        for (const KindAttack& b : kKindAttacks)
            if (sameText(a.kind, b.kind) && a.variant == b.variant &&
                (a.burstInterval != b.burstInterval || a.slotChance[0] != b.slotChance[0] ||
                 a.slotChance[1] != b.slotChance[1] || (&a != &b && a.slot == b.slot)))
                return false;
    }
    // Null entries are unused slots and are skipped.
    for (const auto& set : kEnemySets)
        for (const SetSlot& s : set)
            if (s.kind && findKindRow(s.kind, s.variant) < 0) return false;
    return true;
}
static_assert(attacksAndSetsNameListedKinds(), "every attack and set row names a listed kind");

// ---- filling templates ----

void fillAnimation(EnemyRecord& t, const Animation& a) {
    // Copies only the animation's frames. Entries past count keep whatever the template held,
    // which is zero after resetEnemyTemplate.
    for (int k = 0; k < a.count; ++k) {
        t.animCells[k] = a.cells[k];
        t.animDurations[k] = a.durations[k];
    }
}

// The values every variant of a kind shares (see variantsShareTheirShape).
void storeShape(EnemyRecord& t, const KindLook& look) {
    // The unscaled cell size; the scale pass of loadEnemySet multiplies it by the variant's scale.
    t.width = look.cellWidth;
    t.height = look.cellHeight;
    // Unscaled body box, from the kind's first row when called from defineEnemyKind.
    t.bodyLeft = look.body[0] / look.scale;
    t.bodyTop = look.body[1] / look.scale;
    t.bodyRight = look.body[2] / look.scale;
    t.bodyBottom = look.body[3] / look.scale;
    t.muzzleX = look.muzzleX;
    t.muzzleY = look.muzzleY;
    fillAnimation(t, look.animation);
}

// Stores the values of one listed variant, then every attack row naming it. Attack slots with no
// row keep their reset values, so with volleys[0] still 0 enemyAttack never fires for a kind
// without slot 0.
void storeVariant(EnemyRecord& t, const KindLook& look, const KindNumbers& n) {
    // Written here and nowhere else, so an unlisted variant keeps the scale 1 from the reset and
    // its shape is never multiplied.
    t.scale = look.scale;
    t.pattern = n.pattern;
    t.life = n.life;
    t.contactDamage = n.contactDamage;
    t.contactKnock = n.contactKnock;
    t.speed = n.speed;
    t.verticalSpeed = n.verticalSpeed;
    t.flying = n.flying;
    t.passesWalls = n.passesWalls;
    t.actsWhileStunned = n.actsWhileStunned;
    t.ledgeRule = n.ledgeRule;
    t.pushResistance = n.pushResistance;
    t.shotImmunity = n.shotImmunity;
    for (int k = 0; k < 3; ++k) t.damageFactor[k] = n.damageFactor[k];
    t.bossId = n.bossId;
    t.alpha = n.alpha;
    // Each matching row writes the kind-wide burst interval and chances again; the compile-time
    // checks make these copies identical.
    for (const KindAttack& a : kKindAttacks) {
        if (!sameText(a.kind, look.kind) || a.variant != look.variant) continue;
        t.burstInterval = a.burstInterval;
        t.slotChance[0] = a.slotChance[0];
        t.slotChance[1] = a.slotChance[1];
        const int s = a.slot;
        t.aimMode[s] = a.aimMode;
        t.spreadCount[s] = a.spreadCount;
        t.spreadDivisor[s] = a.spreadDivisor;
        t.volleys[s] = a.volleys;
        t.volleyGap[s] = a.volleyGap;
        t.bulletSpeed[s] = a.bulletSpeed;
        t.bulletColour[s] = a.bulletColour;
        t.bulletDesign[s] = a.bulletDesign;
        t.bulletDamage[s] = a.bulletDamage;
        t.bulletKnock[s] = a.bulletKnock;
    }
}

// Each handle is set to -1 after freeing, so the set counts as unloaded until the next load fills
// it.
void freeSetPictures(int slot) {
    for (int32_t& handle : EnemyImages[slot]) {
        platform::freeImage(handle);
        handle = -1;
    }
}

}  // namespace

// Leaves life, flying, passesWalls, width, height and drawSet as they were. forcedSlot -1 lets
// chooseSlot draw slots by chance, and slotChance of 100 makes slot 0 win every draw of 0..99.
// volleys of 0 keep every attack off until a kind stores its own.
void resetEnemyTemplate(EnemyRecord& t) {
    for (int k = 0; k < kEnemyImageCells; ++k) t.animCells[k] = t.animDurations[k] = 0;
    t.bodyLeft = t.bodyTop = t.bodyRight = t.bodyBottom = 0;
    t.muzzleX = t.muzzleY = 0;
    t.stepCounter = t.waitFrames = 0;
    t.animTick = t.animFrame = 0;
    for (int s = 0; s < kAttackSlots; ++s) {
        t.volleyGap[s] = 8;
        t.slotChance[s] = 100;
        t.aimMode[s] = 0;
        t.spreadCount[s] = 0;
        t.volleys[s] = 0;
        t.spreadDivisor[s] = 10;
        t.bulletSpeed[s] = 0.0;
        t.bulletColour[s] = 0;
        t.bulletDesign[s] = 0;
        t.bulletDamage[s] = 0;
        t.bulletKnock[s] = 0;
    }
    t.pattern = 0;
    t.attackTimer = 0;
    t.attackWait = 0;
    t.burstInterval = 100;
    t.volleyIndex = 0;
    t.forcedSlot = -1;
    t.contactDamage = t.contactKnock = 0;
    t.speed = t.verticalSpeed = 0.0;
    t.shotImmunity = 0;
    t.scale = 1;
    t.stunTimer = 0;
    t.pushResistance = 0;
    t.bossId = -1;
    t.actsWhileStunned = 0;
    t.ledgeRule = 0;
    t.pushX = t.pushY = 0.0;
    for (double& f : t.damageFactor) f = 1.0;
    t.alpha = 0;
}

void defineEnemyKind(const char* kindName, int variant, int slot) {
    // Only the set slots 0..7 can be defined by kind; fixed templates come from
    // loadFixedEnemyTemplates.
    if (slot < 0 || slot >= kFirstFixedTemplate || !kindName) return;
    EnemyRecord& t = EnemyTemplates[slot];
    // The template draws with the pictures loaded below into EnemyImages[slot].
    t.drawSet = slot;
    int row = -1, first = -1;
    // The loop stops once the variant's row is found. By then first is set, because the first
    // matching row comes no later than it.
    for (int r = 0; r < kKindRows && row < 0; ++r) {
        if (std::strcmp(kKindLooks[r].kind, kindName) != 0) continue;
        if (first < 0) first = r;
        if (kKindLooks[r].variant == variant) row = r;
    }
    // Nothing of the template is touched past drawSet, and no pictures are loaded.
    if (first < 0) return;   // no such kind: the template stays cleared, no picture

    // For a listed variant the path becomes the data folder plus the row's file name. For an
    // unlisted variant no file name is appended and storeVariant is skipped.
    DynString path = dataPath("/data/");
    if (row >= 0) {
        path.append(kKindLooks[row].file);
        storeVariant(t, kKindLooks[row], kKindNumbers[row]);
    }
    // The shape always comes from the kind's first row, so every variant is cut into the same
    // cells whichever file it uses.
    const KindLook& shape = kKindLooks[first];
    storeShape(t, shape);
    // Cuts one row of shape.cells cells of the unscaled cell size into EnemyImages[slot].
    platform::loadImageCells(path.c_str(), shape.cells, shape.cells, 1, shape.cellWidth,
                             shape.cellHeight, EnemyImages[slot]);
}

// Order matters: live enemies are freed first, so none keeps drawing with pictures that are about
// to be freed. Slots 0..7 are then emptied and reset, the set's kinds are defined, and the sizes
// are scaled last.
void loadEnemySet(int set) {
    for (EnemyRecord& e : EnemyPool) e.life = 0;
    for (int slot = 0; slot < kFirstFixedTemplate; ++slot) {
        freeSetPictures(slot);
        resetEnemyTemplate(EnemyTemplates[slot]);
    }
    liveEnemyCount = 0;
    // A set outside 1..9 leaves slots 0..7 reset and without pictures.
    if (set >= 1 && set <= kEnemySetCount)
        for (int slot = 0; slot < 8; ++slot) {
            const SetSlot& s = kEnemySets[set - 1][slot];
            if (s.kind) defineEnemyKind(s.kind, s.variant, slot);
        }
    // The scale pass, over the set's slots and the first three fixed templates.
    for (int k = 0; k <= 10; ++k) {
        EnemyRecord& t = EnemyTemplates[k];
        // enemyAttack counts attackTimer up to attackWait, so a spawned copy fires its first
        // volley one whole burst interval after it starts. For example, a burstInterval of 160
        // gives 160 attack steps of waiting.
        t.attackWait = t.burstInterval;
        // Multiplying is right only once per load. The set slots were reset and refilled just
        // above, and fixed templates 8..10 have scale 1, so repeated loads do not grow any size.
        if (t.scale != 1) {
            t.width *= t.scale;
            t.height *= t.scale;
            t.bodyLeft *= t.scale;
            t.bodyTop *= t.scale;
            t.bodyRight *= t.scale;
            t.bodyBottom *= t.scale;
        }
        // maxLife holds the full life as stored, before any copy takes damage. For templates 8..10
        // it is 64 again.
        t.maxLife = t.life;
    }
}

// Loads the pictures of draw sets 8..18 as 32 x 32 cells, builds templates 8..28 from zero, then
// arms the six firing templates. Templates 8..10 are later also passed through loadEnemySet's
// scale pass; the firing ones are not.
void loadFixedEnemyTemplates() {
    for (int k = 0; k < kEnemyImageSets - kFirstFixedDrawSet; ++k) {
        // Any pictures already held by the set are freed first, so calling this again reloads
        // rather than keeping old handles.
        freeSetPictures(kFirstFixedDrawSet + k);
        int32_t* handles = EnemyImages[kFirstFixedDrawSet + k];
        DynString path = dataPath(kFixedPictures[k].path);
        platform::loadImageCells(path.c_str(), kFixedPictures[k].cells, kFixedPictures[k].cells, 1,
                                 32, 32, handles);
    }
    for (int k = 0; k < kTemplateSlots - kFirstFixedTemplate; ++k) {
        const FixedTemplate& f = kFixedTemplates[k];
        EnemyRecord& t = EnemyTemplates[kFirstFixedTemplate + k];
        // Starts from an all-zero record so that fields the reset leaves alone, such as flying and
        // airborne, begin at zero before the reset sets its defaults.
        t = EnemyRecord{};
        resetEnemyTemplate(t);
        t.width = t.height = 32;
        // Every fixed template starts with 64 life and sets maxLife itself, since most of these
        // slots are outside loadEnemySet's scale pass.
        t.life = t.maxLife = 64;
        t.contactDamage = 24;
        t.passesWalls = 0;
        // Cells 0..15 in order, of which the look's animation then overwrites its first frames.
        // With six cell animations, cells 6..15 stay from this line.
        for (int c = 0; c < kEnemyImageCells; ++c) t.animCells[c] = c;
        t.drawSet = f.drawSet;
        t.pattern = f.pattern;
        t.speed = f.speed;
        t.verticalSpeed = f.verticalSpeed;
        const FixedLook& look = *f.look;
        t.bodyLeft = look.body[0];
        t.bodyTop = look.body[1];
        t.bodyRight = look.body[2];
        t.bodyBottom = look.body[3];
        t.muzzleX = look.muzzleX;
        t.muzzleY = look.muzzleY;
        fillAnimation(t, look.animation);
        t.flying = look.flying;
        t.shotImmunity = look.shotImmunity;
        for (int s = 0; s < 3; ++s) t.damageFactor[s] = look.damageFactor[s];
        t.alpha = look.alpha;
    }
    // attackWait stays 0 from the reset, and these templates are outside the scale pass. So
    // enemyAttack's first step (attackTimer 1 against attackWait 0) fires at once, and later
    // volleys come burstInterval apart.
    for (const FixedAttack& a : kFixedAttacks) {
        EnemyRecord& t = EnemyTemplates[a.templateIndex];
        t.burstInterval = a.burstInterval;
        t.slotChance[0] = 100;
        // A non-zero volleys[0] lets enemyAttack run at all. With a single volley it sets
        // attackWait to burstInterval after each shot.
        t.volleys[0] = 1;
        // spreadOf turns a count below 2 into one bullet with no step.
        t.spreadCount[0] = 0;
        // designOf uses the colour row only for designs 0..3 and 18, so here it colours the red
        // ones of designs 0 and 1. Designs 9 and 10 have fixed cells.
        t.bulletColour[0] = 1;
        t.aimMode[0] = a.aimMode;
        t.bulletSpeed[0] = a.bulletSpeed;
        t.bulletDesign[0] = a.bulletDesign;
        t.bulletDamage[0] = a.bulletDamage;
        t.bulletKnock[0] = a.bulletKnock;
    }
}
