// The software compositor: the image store, the blend modes and every draw into the back buffer.
//
// Everything is exact integer arithmetic with one rounding rule (div255, round to nearest), so a
// frame is the same picture on every machine. The inner loops work on whole row spans: each draw
// first clips, then hands rows of source pixels (straight from the picture, or gathered into a
// row buffer for mirrored, scaled, rotated and text draws) to one row blender chosen per draw.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace detail {
// Draws a glyph mask (nonzero = ink) in one colour through the current blend mode (text.cpp).
void drawMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t colour);
}  // namespace detail

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;

// Pictures bigger than this are refused rather than eating the machine's memory.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;

// A handle is slot index (low 16 bits) plus the slot's generation (1..32767) above it, so every
// handle is positive and a handle kept after its image was freed never reaches the slot's next
// image.
constexpr int kMaxImages = 1 << 16;
constexpr int kMaxGeneration = 0x7fff;

constexpr uint32_t kOpaque = 0xff000000u;
constexpr uint32_t kRgb = 0x00ffffffu;
constexpr uint32_t kKeyGreen = 0x0000ff00u;

alignas(64) uint32_t g_screen[kW * kH];
// Scratch rows for draws that cannot blend straight from the picture.
alignas(64) uint32_t g_row[kW];
int g_columns[kW];

int g_blendMode = BlendNone;
uint32_t g_blendValue = 255;
bool g_drawing = true;

// One decoded or created picture, ARGB. Cells of a sheet share one picture.
struct Picture {
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    int users = 0;           // live image handles cut from it; 0 = free
    bool softAlpha = false;  // some alpha strictly between 0 and 255
    uint32_t version = 0;    // changes whenever its pixels do
};

// A rectangle within an image, right and bottom exclusive; empty when x0 >= x1 or y0 >= y1.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Which pixels of an image can change the screen: a transparent draw skips alpha 0, an adding or
// subtracting draw skips black, and a transparent adding or subtracting draw skips both.
enum Visible { VisibleAll = -1, VisibleInked = 0, VisibleLit = 1, VisibleInkedAndLit = 2 };

// An image: a rectangle of a picture.
struct ImageSlot {
    int picture = -1;  // -1 = free
    int x = 0, y = 0, w = 0, h = 0;
    int generation = 1;
    // The smallest boxes holding the pixels each Visible rule keeps, and the squared reach of
    // those pixels from the turning pivot (w / 2, h / 2), a pixel more each way so mirroring
    // cannot move a pixel beyond it; for picture version boxesOf (boxesKnown false: not worked
    // out yet).
    Box visible[3];
    int64_t reach2[3] = {};
    uint32_t boxesOf = 0;
    bool boxesKnown = false;
};

std::vector<Picture> g_pictures;
std::vector<int> g_freePictures;
std::vector<ImageSlot> g_slots;
std::vector<int> g_freeSlots;

// ---- the image store ----------------------------------------------------------------------------

bool sizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
           w * h <= kMaxPicturePixels;
}

int newPicture(int w, int h, uint32_t fill) {
    int index;
    if (!g_freePictures.empty()) {
        index = g_freePictures.back();
        g_freePictures.pop_back();
    } else {
        index = static_cast<int>(g_pictures.size());
        g_pictures.emplace_back();
    }
    Picture& p = g_pictures[index];
    p.pixels.assign(static_cast<size_t>(w) * h, fill);
    p.w = w;
    p.h = h;
    p.users = 0;
    p.softAlpha = false;
    ++p.version;
    return index;
}

void releasePictureIfUnused(int index) {
    Picture& p = g_pictures[index];
    if (p.users > 0) return;
    std::vector<uint32_t>().swap(p.pixels);
    p.w = p.h = 0;
    p.softAlpha = false;
    g_freePictures.push_back(index);
}

// Returns the new handle, or -1 when every slot is taken.
int newImage(int picture, int x, int y, int w, int h) {
    int index;
    if (!g_freeSlots.empty()) {
        index = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else if (g_slots.size() < static_cast<size_t>(kMaxImages)) {
        index = static_cast<int>(g_slots.size());
        g_slots.emplace_back();
    } else {
        return -1;
    }
    ImageSlot& s = g_slots[index];
    s.picture = picture;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.boxesKnown = false;
    ++g_pictures[picture].users;
    return (s.generation << 16) | index;
}

ImageSlot* slotOf(int handle) {
    if (handle <= 0) return nullptr;
    const size_t index = static_cast<size_t>(handle & 0xffff);
    if (index >= g_slots.size()) return nullptr;
    ImageSlot& s = g_slots[index];
    if (s.picture < 0 || s.generation != (handle >> 16)) return nullptr;
    return &s;
}

// The visible boxes of an image, worked out again after its picture changed.
const Box* visibleBoxes(ImageSlot& s) {
    const Picture& p = g_pictures[s.picture];
    if (s.boxesKnown && s.boxesOf == p.version) return s.visible;
    Box b[3];
    int64_t reach2[3] = {};
    for (Box& box : b) box = {s.w, s.h, 0, 0};
    const int64_t pw = s.w / 2, ph = s.h / 2;
    for (int y = 0; y < s.h; ++y) {
        const uint32_t* row = p.pixels.data() + static_cast<size_t>(s.y + y) * p.w + s.x;
        const int64_t dy = std::max(std::abs(y - ph), std::abs(y + 1 - ph)) + 1;
        for (int x = 0; x < s.w; ++x) {
            const bool inked = (row[x] >> 24) != 0, lit = (row[x] & kRgb) != 0;
            const int64_t dx = std::max(std::abs(x - pw), std::abs(x + 1 - pw)) + 1;
            for (int k = 0; k < 3; ++k) {
                if (!(k == VisibleInked ? inked : k == VisibleLit ? lit : inked && lit)) continue;
                b[k].x0 = std::min(b[k].x0, x);
                b[k].y0 = std::min(b[k].y0, y);
                b[k].x1 = std::max(b[k].x1, x + 1);
                b[k].y1 = std::max(b[k].y1, y + 1);
                reach2[k] = std::max(reach2[k], dx * dx + dy * dy);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        s.visible[k] = b[k];
        s.reach2[k] = reach2[k];
    }
    s.boxesOf = p.version;
    s.boxesKnown = true;
    return s.visible;
}

void releaseSlot(int index) {
    ImageSlot& s = g_slots[index];
    const int picture = s.picture;
    s.picture = -1;
    s.generation = s.generation >= kMaxGeneration ? 1 : s.generation + 1;
    g_freeSlots.push_back(index);
    --g_pictures[picture].users;
    releasePictureIfUnused(picture);
}

// "PNG" or "BMP" for a file of that kind whose header declares a size a picture may have;
// nullptr for anything else, so no decoder is ever asked for a picture too large to hold.
const char* pictureType(const std::vector<uint8_t>& b) {
    auto be32 = [&](size_t at) {
        return int64_t{b[at]} << 24 | int64_t{b[at + 1]} << 16 | int64_t{b[at + 2]} << 8 | b[at + 3];
    };
    auto le16 = [&](size_t at) { return int64_t{b[at]} | int64_t{b[at + 1]} << 8; };
    auto le32 = [&](size_t at) {
        return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(le16(at) | le16(at + 2) << 16)));
    };
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), kPngSignature, 8) == 0 && std::memcmp(&b[12], "IHDR", 4) == 0)
        return sizeAllowed(be32(16), be32(20)) ? "PNG" : nullptr;
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        const bool core = le32(14) == 12;   // the oldest header keeps 16-bit sizes
        const int64_t w = core ? le16(18) : le32(18);
        const int64_t h = core ? le16(20) : le32(22);
        return sizeAllowed(w, h < 0 ? -h : h) ? "BMP" : nullptr;   // negative: rows top-down
    }
    return nullptr;
}

// Decodes a PNG or BMP into a new picture at least minW x minH big (the margin is transparent
// black). Pure green becomes transparent. Returns the picture index or -1.
int decodePicture(const char* path, int64_t minW, int64_t minH) {
    std::vector<uint8_t> bytes;
    if (!path || !detail::readWholeFile(path, bytes) || bytes.empty()) return -1;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return -1;
    const char* type = pictureType(bytes);
    if (!type) return -1;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return -1;
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, type);
    if (!raw) return -1;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!surface) return -1;

    const int64_t w = std::max<int64_t>(surface->w, minW);
    const int64_t h = std::max<int64_t>(surface->h, minH);
    int index = -1;
    if (sizeAllowed(w, h) && SDL_LockSurface(surface) == 0) {
        index = newPicture(static_cast<int>(w), static_cast<int>(h), 0);
        Picture& p = g_pictures[index];
        bool soft = false;
        for (int y = 0; y < surface->h; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
            uint32_t* to = p.pixels.data() + static_cast<size_t>(y) * p.w;
            for (int x = 0; x < surface->w; ++x) {
                uint32_t px = from[x];
                if ((px & kRgb) == kKeyGreen) px &= kRgb;
                const uint32_t a = px >> 24;
                soft |= a != 0 && a != 255;
                to[x] = px;
            }
        }
        p.softAlpha = soft;
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return index;
}

// ---- row blenders -------------------------------------------------------------------------------
//
// With a the source pixel's alpha (255 for an opaque draw) and v the blend value:
//   none      d = lerp(d, s, a)
//   alpha v   d = lerp(d, s, div255(a * v))
//   add v     d = min(255, d + div255(s * div255(a * v)))
//   subtract  d = max(0, d - div255(s * div255(a * v)))
// where lerp(d, s, e) = div255(s * e + d * (255 - e)), per colour channel.

// Round-to-nearest x / 255 for 0 <= x <= 255 * 255 (255 is odd, so there are no ties).
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

enum AlphaKind { Opaque, Keyed, Soft };  // alpha ignored; alpha only 0 or 255; any alpha
enum BlendOp { OpLerp, OpAdd, OpSubtract };

// The row loops are built for plain x86-64 and again for AVX2; the wider build is picked when the
// game starts on a processor that has it.
// clang (the fuzz build) cannot clone the row templates; it gets the plain rows.
#if defined(__x86_64__) && !defined(__clang__)
#define WIDE_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_ROWS
#endif

using RowBlender = void (*)(uint32_t* __restrict dst, const uint32_t* __restrict src, int n,
                            uint32_t v);

// The common case: an opaque copy.
WIDE_ROWS void copyRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t) {
    for (int i = 0; i < n; ++i) dst[i] = src[i] & kRgb;
}

// Colour-keyed copy: alpha 255 replaces, alpha 0 keeps.
WIDE_ROWS void keyedRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t keep = static_cast<uint32_t>(static_cast<int32_t>(s) >> 31);
        dst[i] = (s & keep & kRgb) | (dst[i] & ~keep);
    }
}

template <int Op, int Kind>
WIDE_ROWS void blendRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t v) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t d = dst[i];
        uint32_t e;
        if constexpr (Kind == Opaque)
            e = v;
        else if constexpr (Kind == Keyed)
            e = static_cast<uint32_t>(static_cast<int32_t>(s) >> 31) & v;
        else
            e = div255((s >> 24) * v);
        const uint32_t sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
        const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
        uint32_t r, g, b;
        if constexpr (Op == OpLerp) {
            const uint32_t f = 255 - e;
            r = div255(sr * e + dr * f);
            g = div255(sg * e + dg * f);
            b = div255(sb * e + db * f);
        } else if constexpr (Op == OpAdd) {
            r = std::min<uint32_t>(255, dr + div255(sr * e));
            g = std::min<uint32_t>(255, dg + div255(sg * e));
            b = std::min<uint32_t>(255, db + div255(sb * e));
        } else {
            r = dr - std::min(dr, div255(sr * e));
            g = dg - std::min(dg, div255(sg * e));
            b = db - std::min(db, div255(sb * e));
        }
        dst[i] = (r << 16) | (g << 8) | b;
    }
}

// Full-strength adding and subtracting: div255(s * 255) is s, so each channel is a plain
// saturating add or subtract, done for the three channels of a pixel at once.
constexpr uint32_t kHigh = 0x808080u, kLow7 = 0x7f7f7fu;

inline uint32_t addSaturated(uint32_t d, uint32_t t) {
    const uint32_t low = (d & kLow7) + (t & kLow7);
    const uint32_t sum = low ^ ((d ^ t) & kHigh);
    const uint32_t carry = ((d & t) | ((d ^ t) & low)) & kHigh;
    return sum | ((carry >> 7) * 0xffu);
}

inline uint32_t subtractSaturated(uint32_t d, uint32_t t) {
    const uint32_t low = (d | kHigh) - (t & kLow7);
    const uint32_t diff = low ^ ((d ^ ~t) & kHigh);
    const uint32_t borrow = ((~d & t) | (~(d ^ t) & ~low)) & kHigh;
    return diff & ~((borrow >> 7) * 0xffu);
}

template <int Op, int Kind>
WIDE_ROWS void fullRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t) {
    for (int i = 0; i < n; ++i) {
        uint32_t t = src[i] & kRgb;
        if constexpr (Kind == Keyed) t &= static_cast<uint32_t>(static_cast<int32_t>(src[i]) >> 31);
        dst[i] = Op == OpAdd ? addSaturated(dst[i], t) : subtractSaturated(dst[i], t);
    }
}

template <int Op>
RowBlender blenderFor(AlphaKind kind, uint32_t v) {
    if constexpr (Op != OpLerp)
        if (v == 255 && kind != Soft) return kind == Opaque ? fullRow<Op, Opaque> : fullRow<Op, Keyed>;
    switch (kind) {
    case Opaque: return blendRow<Op, Opaque>;
    case Keyed: return blendRow<Op, Keyed>;
    default: return blendRow<Op, Soft>;
    }
}

// The row blender for the current blend mode; row == nullptr when the draw shows nothing.
struct Blend {
    RowBlender row = nullptr;
    uint32_t v = 255;
};

Blend currentBlend(AlphaKind kind) {
    int mode = g_blendMode;
    uint32_t v = g_blendValue;
    if (mode == BlendNone) {
        mode = BlendAlpha;
        v = 255;
    }
    if (v == 0) return {};
    switch (mode) {
    case BlendAdd: return {blenderFor<OpAdd>(kind, v), v};
    case BlendSubtract: return {blenderFor<OpSubtract>(kind, v), v};
    default:
        if (v == 255 && kind == Opaque) return {copyRow, v};
        if (v == 255 && kind == Keyed) return {keyedRow, v};
        return {blenderFor<OpLerp>(kind, v), v};
    }
}

// The source of a draw: the image's rectangle within its picture, and how its alpha counts.
struct Source {
    const uint32_t* origin = nullptr;  // the image's top-left pixel
    int stride = 0;
    int w = 0, h = 0;
    Box box;  // the part of the image that can change the screen in this draw
    double reach = INFINITY;  // and how far from the turning pivot its pixels reach at most
    Blend blend;
};

// False when the handle is not loaded or the draw would show nothing.
bool sourceOf(int image, bool transparent, Source& out) {
    ImageSlot* s = slotOf(image);
    if (!s) return false;
    const Picture& p = g_pictures[s->picture];
    out.origin = p.pixels.data() + static_cast<size_t>(s->y) * p.w + s->x;
    out.stride = p.w;
    out.w = s->w;
    out.h = s->h;
    out.blend = currentBlend(!transparent ? Opaque : p.softAlpha ? Soft : Keyed);
    const bool adds = g_blendMode == BlendAdd || g_blendMode == BlendSubtract;
    const int rule = transparent ? (adds ? VisibleInkedAndLit : VisibleInked) : adds ? VisibleLit : VisibleAll;
    if (rule == VisibleAll) {
        out.box = Box{0, 0, s->w, s->h};
    } else {
        out.box = visibleBoxes(*s)[rule];
        out.reach = std::sqrt(static_cast<double>(s->reach2[rule]));
    }
    return out.blend.row != nullptr && !out.box.empty();
}

const uint32_t* sourceRow(const Source& src, int64_t v) {
    return src.origin + static_cast<size_t>(v) * src.stride;
}

uint32_t* screenRow(int64_t y) { return g_screen + static_cast<size_t>(y) * kW; }

// The region (sx, sy, w, h) of the image with its top-left at (dx, dy), mirrored or not. Each
// pixel keeps its place when the region runs off the image or the screen.
void drawRegion(int64_t dx, int64_t dy, int64_t sx, int64_t sy, int64_t w, int64_t h, int image,
                bool transparent, bool mirrored) {
    Source src;
    if (!g_drawing || w <= 0 || h <= 0 || !sourceOf(image, transparent, src)) return;
    // Column i of the region shows source column sx + i, or sx + w - 1 - i when mirrored; only
    // the columns and rows of the visible box are drawn.
    const Box& box = src.box;
    int64_t i0, i1;
    if (!mirrored) {
        i0 = std::max<int64_t>(0, box.x0 - sx);
        i1 = std::min<int64_t>(w, box.x1 - sx);
    } else {
        i0 = std::max<int64_t>(0, sx + w - box.x1);
        i1 = std::min<int64_t>(w, sx + w - box.x0);
    }
    i0 = std::max(i0, -dx);
    i1 = std::min(i1, kW - dx);
    const int64_t j0 = std::max({int64_t(0), box.y0 - sy, -dy});
    const int64_t j1 = std::min({h, box.y1 - sy, kH - dy});
    if (i0 >= i1 || j0 >= j1) return;
    const int n = static_cast<int>(i1 - i0);
    for (int64_t j = j0; j < j1; ++j) {
        uint32_t* to = screenRow(dy + j) + dx + i0;
        const uint32_t* row = sourceRow(src, sy + j);
        if (!mirrored) {
            src.blend.row(to, row + sx + i0, n, src.blend.v);
        } else {
            const uint32_t* from = row + (sx + w - 1 - i0);
            for (int k = 0; k < n; ++k) g_row[k] = from[-k];
            src.blend.row(to, g_row, n, src.blend.v);
        }
    }
}

// Blends the clipped rectangle [x1, x2) x [y1, y2) from g_row, which holds one colour.
void blendColourSpan(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Blend& blend) {
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, kW);
    y2 = std::min<int64_t>(y2, kH);
    if (x1 >= x2 || y1 >= y2) return;
    for (int64_t y = y1; y < y2; ++y)
        blend.row(screenRow(y) + x1, g_row, static_cast<int>(x2 - x1), blend.v);
}

// floor(a / b) and ceil(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Narrows [lo, hi] to the k where 0 <= start + k * step < limit.
void keepInside(int64_t start, int64_t step, int64_t limit, int64_t& lo, int64_t& hi) {
    if (step == 0) {
        if (start < 0 || start >= limit) hi = lo - 1;
        return;
    }
    if (step > 0) {
        lo = std::max(lo, ceilDiv(-start, step));
        hi = std::min(hi, floorDiv(limit - 1 - start, step));
    } else {
        lo = std::max(lo, ceilDiv(start - limit + 1, -step));
        hi = std::min(hi, floorDiv(start, -step));
    }
}

// ---- fetching a turned row ----------------------------------------------------------------------
//
// out[k] is the picture pixel at row (v + k * dv) >> 32 and column (u + k * du) >> 32, counted from
// the right (column last - ...) when last >= 0 (a mirrored draw). Every position is inside the
// picture. The AVX2 version walks the same 32.32 positions exactly, eight at a time.
using TurnedFetch = void (*)(uint32_t* __restrict out, const uint32_t* __restrict origin, int64_t stride,
                             int64_t last, int64_t u, int64_t v, int64_t du, int64_t dv, int n);

void fetchTurnedPlain(uint32_t* __restrict out, const uint32_t* __restrict origin, int64_t stride,
                      int64_t last, int64_t u, int64_t v, int64_t du, int64_t dv, int n) {
    if (last < 0) {
        for (int k = 0; k < n; ++k, u += du, v += dv) out[k] = origin[(v >> 32) * stride + (u >> 32)];
    } else {
        for (int k = 0; k < n; ++k, u += du, v += dv) out[k] = origin[(v >> 32) * stride + last - (u >> 32)];
    }
}

#if defined(__x86_64__)
// A 32.32 position in eight lanes, as whole and fraction halves; the fraction's carry goes into
// the whole half, so every lane stays equal to the 64-bit sum.
struct Lanes {
    __m256i whole, frac, stepWhole, stepFrac;
};

__attribute__((target("avx2"))) inline Lanes startLanes(int64_t p, int64_t d) {
    alignas(32) int32_t whole[8];
    alignas(32) uint32_t frac[8];
    for (int j = 0; j < 8; ++j) {
        const int64_t pj = p + j * d;
        whole[j] = static_cast<int32_t>(pj >> 32);
        frac[j] = static_cast<uint32_t>(pj);
    }
    const int64_t d8 = 8 * d;
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(whole)),
            _mm256_load_si256(reinterpret_cast<const __m256i*>(frac)),
            _mm256_set1_epi32(static_cast<int32_t>(d8 >> 32)),
            _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(d8)))};
}

__attribute__((target("avx2"))) inline void stepLanes(Lanes& l) {
    const __m256i bias = _mm256_set1_epi32(INT32_MIN);
    const __m256i frac = _mm256_add_epi32(l.frac, l.stepFrac);
    // -1 where the fraction wrapped round: the new fraction is below the old one, unsigned.
    const __m256i carry = _mm256_cmpgt_epi32(_mm256_xor_si256(l.frac, bias), _mm256_xor_si256(frac, bias));
    l.whole = _mm256_sub_epi32(_mm256_add_epi32(l.whole, l.stepWhole), carry);
    l.frac = frac;
}

__attribute__((target("avx2")))
void fetchTurnedAvx2(uint32_t* __restrict out, const uint32_t* __restrict origin, int64_t stride,
                     int64_t last, int64_t u, int64_t v, int64_t du, int64_t dv, int n) {
    int k = 0;
    if (n >= 8) {
        Lanes lu = startLanes(u, du), lv = startLanes(v, dv);
        const __m256i rowStep = _mm256_set1_epi32(static_cast<int32_t>(stride));
        const __m256i right = _mm256_set1_epi32(static_cast<int32_t>(last));
        const auto* base = reinterpret_cast<const int*>(origin);
        for (; k + 8 <= n; k += 8) {
            const __m256i column = last < 0 ? lu.whole : _mm256_sub_epi32(right, lu.whole);
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(lv.whole, rowStep), column);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_i32gather_epi32(base, at, 4));
            stepLanes(lu);
            stepLanes(lv);
        }
    }
    fetchTurnedPlain(out + k, origin, stride, last, u + k * du, v + k * dv, du, dv, n - k);
}
#endif

TurnedFetch pickTurnedFetch() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return fetchTurnedAvx2;
#endif
    return fetchTurnedPlain;
}

TurnedFetch fetchTurned = pickTurnedFetch();

// std::llround without the library call: below 2^51 adding a half is exact, so truncating the sum
// rounds half away from zero exactly as llround does.
inline int64_t roundHalfAway(double x) {
    if (!(std::fabs(x) < 0x1p51)) return std::llround(x);
    return x >= 0 ? static_cast<int64_t>(x + 0.5) : -static_cast<int64_t>(-x + 0.5);
}

int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // also NaN
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

}  // namespace

// ---- images -------------------------------------------------------------------------------------

int loadImage(const char* path) {
    const int picture = decodePicture(path, 0, 0);
    if (picture < 0) return -1;
    const Picture& p = g_pictures[picture];
    const int handle = newImage(picture, 0, 0, p.w, p.h);
    if (handle < 0) releasePictureIfUnused(picture);
    return handle;
}

// Cells run row by row, left to right, `total` of them; the grid's row count adds nothing to
// that. Cells past the picture's edge are blank (transparent black), never outside memory.
int loadImageCells(const char* path, int total, int cols, int rows, int w, int h, int* handles) {
    (void)rows;
    if (!handles || total <= 0) return -1;
    std::fill(handles, handles + total, -1);
    if (cols <= 0 || w <= 0 || h <= 0) return -1;
    const int64_t usedCols = std::min(total, cols);
    const int64_t usedRows = (int64_t(total) + cols - 1) / cols;
    if (!sizeAllowed(usedCols * w, usedRows * h)) return -1;
    const int picture = decodePicture(path, usedCols * w, usedRows * h);
    if (picture < 0) return -1;
    for (int i = 0; i < total; ++i) {
        handles[i] = newImage(picture, (i % cols) * w, (i / cols) * h, w, h);
        if (handles[i] < 0) {
            for (int k = 0; k < i; ++k) freeImage(handles[k]);
            std::fill(handles, handles + total, -1);
            releasePictureIfUnused(picture);
            return -1;
        }
    }
    return 0;
}

void freeImage(int image) {
    if (slotOf(image)) releaseSlot(image & 0xffff);
}

void freeAllImages() {
    for (size_t i = 0; i < g_slots.size(); ++i)
        if (g_slots[i].picture >= 0) releaseSlot(static_cast<int>(i));
}

int imageSize(int image, int* w, int* h) {
    const ImageSlot* s = slotOf(image);
    if (!s) return -1;
    if (w) *w = s->w;
    if (h) *h = s->h;
    return 0;
}

int createImage(int w, int h) {
    if (!sizeAllowed(w, h)) return -1;
    const int picture = newPicture(w, h, kOpaque);
    const int handle = newImage(picture, 0, 0, w, h);
    if (handle < 0) releasePictureIfUnused(picture);
    return handle;
}

// Screen pixel (x1 + i, y1 + j) lands on image pixel (i, j). Pure green is captured as
// transparent, so a capture keys like a loaded picture.
void captureScreen(int x1, int y1, int x2, int y2, int image) {
    detail::DrawTimer timer;
    const ImageSlot* s = slotOf(image);
    if (!s || !g_drawing) return;
    Picture& p = g_pictures[s->picture];
    const int64_t xa = std::max<int64_t>(x1, 0);
    const int64_t ya = std::max<int64_t>(y1, 0);
    const int64_t xb = std::min<int64_t>({x2, kW, int64_t(x1) + s->w});
    const int64_t yb = std::min<int64_t>({y2, kH, int64_t(y1) + s->h});
    for (int64_t y = ya; y < yb; ++y) {
        const uint32_t* from = screenRow(y);
        uint32_t* to = p.pixels.data() + static_cast<size_t>(s->y + (y - y1)) * p.w + s->x;
        for (int64_t x = xa; x < xb; ++x) {
            const uint32_t px = from[x];
            to[x - x1] = px == kKeyGreen ? px : px | kOpaque;
        }
    }
    ++p.version;
}

// ---- drawing ------------------------------------------------------------------------------------

void clearScreen() {
    detail::DrawTimer timer;
    if (g_drawing) std::memset(g_screen, 0, sizeof g_screen);
}

void setBlendMode(int mode, int value) {
    g_blendMode = mode >= BlendNone && mode <= BlendSubtract ? mode : BlendNone;
    g_blendValue = static_cast<uint32_t>(std::clamp(value, 0, 255));
}

void drawImage(int x, int y, int image, bool transparent) {
    detail::DrawTimer timer;
    drawRegion(x, y, 0, 0, INT32_MAX, INT32_MAX, image, transparent, false);
}

void drawMirroredImage(int x, int y, int image, bool transparent) {
    detail::DrawTimer timer;
    int w = 0, h = 0;
    if (imageSize(image, &w, &h) != 0) return;
    drawRegion(x, y, 0, 0, w, h, image, transparent, true);
}

void drawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int image, bool transparent,
                     bool mirrored) {
    detail::DrawTimer timer;
    drawRegion(dx, dy, sx, sy, w, h, image, transparent, mirrored);
}

// Nearest neighbour by pixel centres: destination pixel X samples source column
// ((2 * (X - x1) + 1) * srcW) / (2 * (x2 - x1)), and the same for rows. A draw at the image's
// own size is a plain copy; doubling repeats every pixel exactly twice.
void drawScaledImage(int x1, int y1, int x2, int y2, int image, bool transparent) {
    detail::DrawTimer timer;
    const int64_t dw = int64_t(x2) - x1;
    const int64_t dh = int64_t(y2) - y1;
    Source src;
    if (!g_drawing || dw <= 0 || dh <= 0 || !sourceOf(image, transparent, src)) return;
    const int64_t xa = std::max<int64_t>(x1, 0), xb = std::min<int64_t>(x2, kW);
    const int64_t ya = std::max<int64_t>(y1, 0), yb = std::min<int64_t>(y2, kH);
    if (xa >= xb || ya >= yb) return;
    const int n = static_cast<int>(xb - xa);
    for (int k = 0; k < n; ++k)
        g_columns[k] = static_cast<int>(((2 * (xa + k - x1) + 1) * src.w) / (2 * dw));
    for (int64_t y = ya; y < yb; ++y) {
        const uint32_t* row = sourceRow(src, ((2 * (y - y1) + 1) * src.h) / (2 * dh));
        for (int k = 0; k < n; ++k) g_row[k] = row[g_columns[k]];
        src.blend.row(screenRow(y) + xa, g_row, n, src.blend.v);
    }
}

// The image turns about its pivot (w / 2, h / 2), which lands on (cx, cy); a positive angle turns
// it clockwise on screen. Each destination pixel centre is mapped back into the image in 32.32
// fixed point, so a row is a straight walk; the span of the row that falls inside the image is
// solved exactly first, then fetched in one plain loop.
void drawRotatedImage(double cx, double cy, double scale, double angle, int image,
                      bool transparent, bool mirrored) {
    detail::DrawTimer timer;
    if (!g_drawing || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle) ||
        !std::isfinite(scale) || scale < 1.0 / (1 << 20))
        return;
    Source src;
    if (!sourceOf(image, transparent, src)) return;
    const double c = std::cos(angle), s = std::sin(angle);
    const int pw = src.w / 2, ph = src.h / 2;
    // Only the visible box is fetched; u runs along the picture's columns before mirroring.
    const int ux0 = mirrored ? src.w - src.box.x1 : src.box.x0;
    const int ux1 = mirrored ? src.w - src.box.x0 : src.box.x1;
    const int vy0 = src.box.y0, vy1 = src.box.y1;

    // The destination bounding box of the visible box's four corners, with a pixel of margin.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        const double lx = (corner & 1 ? ux1 : ux0) - pw;
        const double ly = (corner & 2 ? vy1 : vy0) - ph;
        const double X = cx + scale * (c * lx - s * ly);
        const double Y = cy + scale * (s * lx + c * ly);
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    const int xa = clampToInt(std::floor(minX) - 1, 0, kW);
    const int xb = clampToInt(std::ceil(maxX) + 1, 0, kW);
    const int ya = clampToInt(std::floor(minY) - 1, 0, kH);
    const int yb = clampToInt(std::ceil(maxY) + 1, 0, kH);
    if (xa >= xb || ya >= yb) return;

    // Source step per destination pixel to the right: (a, -b); per row down: (b, a).
    constexpr double kOne = 4294967296.0;  // 1 << 32
    const double a = c / scale, b = s / scale;
    const int64_t stepU = std::llround(a * kOne);
    const int64_t stepV = -std::llround(b * kOne);
    const int64_t baseU = int64_t(ux0) << 32, limitU = int64_t(ux1 - ux0) << 32;
    const int64_t baseV = int64_t(vy0) << 32, limitV = int64_t(vy1 - vy0) << 32;
    const double px = xa + 0.5 - cx;
    // Every visible pixel lands within the turned reach of the centre; two pixels more than that
    // leave room for any rounding, so the rows are cut to that circle without losing a pixel.
    const double reach = src.reach * scale + 2.0;
    for (int y = ya; y < yb; ++y) {
        const double py = y + 0.5 - cy;
        int64_t lo = 0, hi = xb - xa - 1;
        if (std::isfinite(reach)) {
            if (std::fabs(py) > reach) continue;
            const double half = std::sqrt(reach * reach - py * py);
            const double left = std::floor(cx - half - xa), right = std::ceil(cx + half - xa);
            if (left > lo) lo = static_cast<int64_t>(left);   // compared first: no cast overflows
            if (right < hi) hi = static_cast<int64_t>(right);
            if (lo > hi) continue;
        }
        const int64_t u0 = roundHalfAway((a * px + b * py + pw) * kOne);
        const int64_t v0 = roundHalfAway((a * py - b * px + ph) * kOne);
        keepInside(u0 - baseU, stepU, limitU, lo, hi);
        keepInside(v0 - baseV, stepV, limitV, lo, hi);
        if (lo > hi) continue;
        const int n = static_cast<int>(hi - lo + 1);
        int64_t u = u0 + lo * stepU, v = v0 + lo * stepV;
        fetchTurned(g_row, src.origin, src.stride, mirrored ? src.w - 1 : -1, u, v, stepU, stepV, n);
        src.blend.row(screenRow(y) + xa + lo, g_row, n, src.blend.v);
    }
}

void drawImageFile(int x, int y, const char* path, bool transparent) {
    detail::DrawTimer timer;
    const int image = loadImage(path);
    drawImage(x, y, image, transparent);
    freeImage(image);
}

uint32_t makeColour(int r, int g, int b) {
    return (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
           static_cast<uint32_t>(std::clamp(b, 0, 255));
}

// An empty or inverted rectangle draws nothing. The outline covers each border pixel once, so a
// blended outline is even all round.
void drawRect(int x1, int y1, int x2, int y2, uint32_t colour, bool filled) {
    detail::DrawTimer timer;
    if (!g_drawing || x2 <= x1 || y2 <= y1) return;
    const Blend blend = currentBlend(Opaque);
    if (!blend.row) return;
    std::fill(g_row, g_row + kW, colour & kRgb);
    if (filled || y2 - y1 <= 2 || x2 - x1 <= 2) {
        blendColourSpan(x1, y1, x2, y2, blend);
        return;
    }
    blendColourSpan(x1, y1, x2, int64_t(y1) + 1, blend);
    blendColourSpan(x1, int64_t(y2) - 1, x2, y2, blend);
    blendColourSpan(x1, int64_t(y1) + 1, int64_t(x1) + 1, int64_t(y2) - 1, blend);
    blendColourSpan(int64_t(x2) - 1, int64_t(y1) + 1, x2, int64_t(y2) - 1, blend);
}

const uint32_t* screenPixels() { return g_screen; }

namespace detail {

void drawMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t colour) {
    if (!g_drawing || !mask || w <= 0 || h <= 0) return;
    const Blend blend = currentBlend(Keyed);
    if (!blend.row) return;
    const int64_t i0 = std::max<int64_t>(0, -int64_t(x));
    const int64_t i1 = std::min<int64_t>(w, int64_t(kW) - x);
    const int64_t j0 = std::max<int64_t>(0, -int64_t(y));
    const int64_t j1 = std::min<int64_t>(h, int64_t(kH) - y);
    if (i0 >= i1 || j0 >= j1) return;
    const int n = static_cast<int>(i1 - i0);
    const uint32_t ink = colour & kRgb;
    for (int64_t j = j0; j < j1; ++j) {
        const uint8_t* bits = mask + j * w + i0;
        for (int k = 0; k < n; ++k) g_row[k] = ink | (bits[k] ? kOpaque : 0);
        blend.row(screenRow(y + j) + x + i0, g_row, n, blend.v);
    }
}

void initCompositor() {
    freeAllImages();
    clearScreen();
    g_blendMode = BlendNone;
    g_blendValue = 255;
}

void shutdownCompositor() {
    freeAllImages();
    // Slots stay, so handles kept from before still find their slot freed.
    std::vector<Picture>().swap(g_pictures);
    std::vector<int>().swap(g_freePictures);
}

uint32_t* screenBuffer() { return g_screen; }

void setDrawing(bool on) { g_drawing = on; }
void allowWideFetch(bool on) { fetchTurned = on ? pickTurnedFetch() : fetchTurnedPlain; }
bool drawingOn() { return g_drawing; }

}  // namespace detail
}  // namespace platform
