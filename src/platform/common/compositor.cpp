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

// One decoded or created picture, ARGB. Cells of a sheet share one picture.
struct Picture {
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    int users = 0;           // live image handles cut from it; 0 = free
    bool softAlpha = false;  // some alpha strictly between 0 and 255
};

// An image: a rectangle of a picture.
struct ImageSlot {
    int picture = -1;  // -1 = free
    int x = 0, y = 0, w = 0, h = 0;
    int generation = 1;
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

void releaseSlot(int index) {
    ImageSlot& s = g_slots[index];
    const int picture = s.picture;
    s.picture = -1;
    s.generation = s.generation >= kMaxGeneration ? 1 : s.generation + 1;
    g_freeSlots.push_back(index);
    --g_pictures[picture].users;
    releasePictureIfUnused(picture);
}

// Decodes a PNG or BMP into a new picture at least minW x minH big (the margin is transparent
// black). Pure green becomes transparent. Returns the picture index or -1.
int decodePicture(const char* path, int64_t minW, int64_t minH) {
    std::vector<uint8_t> bytes;
    if (!path || !detail::readWholeFile(path, bytes) || bytes.empty()) return -1;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return -1;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return -1;
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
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

using RowBlender = void (*)(uint32_t* __restrict dst, const uint32_t* __restrict src, int n,
                            uint32_t v);

// The common case: an opaque copy.
void copyRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t) {
    for (int i = 0; i < n; ++i) dst[i] = src[i] & kRgb;
}

// Colour-keyed copy: alpha 255 replaces, alpha 0 keeps.
void keyedRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t keep = static_cast<uint32_t>(static_cast<int32_t>(s) >> 31);
        dst[i] = (s & keep & kRgb) | (dst[i] & ~keep);
    }
}

template <int Op, int Kind>
void blendRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, uint32_t v) {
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

template <int Op>
RowBlender blenderFor(AlphaKind kind) {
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
    case BlendAdd: return {blenderFor<OpAdd>(kind), v};
    case BlendSubtract: return {blenderFor<OpSubtract>(kind), v};
    default:
        if (v == 255 && kind == Opaque) return {copyRow, v};
        if (v == 255 && kind == Keyed) return {keyedRow, v};
        return {blenderFor<OpLerp>(kind), v};
    }
}

// The source of a draw: the image's rectangle within its picture, and how its alpha counts.
struct Source {
    const uint32_t* origin = nullptr;  // the image's top-left pixel
    int stride = 0;
    int w = 0, h = 0;
    Blend blend;
};

// False when the handle is not loaded or the draw would show nothing.
bool sourceOf(int image, bool transparent, Source& out) {
    const ImageSlot* s = slotOf(image);
    if (!s) return false;
    const Picture& p = g_pictures[s->picture];
    out.origin = p.pixels.data() + static_cast<size_t>(s->y) * p.w + s->x;
    out.stride = p.w;
    out.w = s->w;
    out.h = s->h;
    out.blend = currentBlend(!transparent ? Opaque : p.softAlpha ? Soft : Keyed);
    return out.blend.row != nullptr;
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
    if (w <= 0 || h <= 0 || !sourceOf(image, transparent, src)) return;
    // Column i of the region shows source column sx + i, or sx + w - 1 - i when mirrored.
    int64_t i0, i1;
    if (!mirrored) {
        i0 = std::max<int64_t>(0, -sx);
        i1 = std::min<int64_t>(w, src.w - sx);
    } else {
        i0 = std::max<int64_t>(0, sx + w - src.w);
        i1 = std::min<int64_t>(w, sx + w);
    }
    i0 = std::max(i0, -dx);
    i1 = std::min(i1, kW - dx);
    const int64_t j0 = std::max({int64_t(0), -sy, -dy});
    const int64_t j1 = std::min({h, src.h - sy, kH - dy});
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
    const ImageSlot* s = slotOf(image);
    if (!s) return;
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
}

// ---- drawing ------------------------------------------------------------------------------------

void clearScreen() { std::memset(g_screen, 0, sizeof g_screen); }

void setBlendMode(int mode, int value) {
    g_blendMode = mode >= BlendNone && mode <= BlendSubtract ? mode : BlendNone;
    g_blendValue = static_cast<uint32_t>(std::clamp(value, 0, 255));
}

void drawImage(int x, int y, int image, bool transparent) {
    drawRegion(x, y, 0, 0, INT32_MAX, INT32_MAX, image, transparent, false);
}

void drawMirroredImage(int x, int y, int image, bool transparent) {
    int w = 0, h = 0;
    if (imageSize(image, &w, &h) != 0) return;
    drawRegion(x, y, 0, 0, w, h, image, transparent, true);
}

void drawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int image, bool transparent,
                     bool mirrored) {
    drawRegion(dx, dy, sx, sy, w, h, image, transparent, mirrored);
}

// Nearest neighbour by pixel centres: destination pixel X samples source column
// ((2 * (X - x1) + 1) * srcW) / (2 * (x2 - x1)), and the same for rows. A draw at the image's
// own size is a plain copy; doubling repeats every pixel exactly twice.
void drawScaledImage(int x1, int y1, int x2, int y2, int image, bool transparent) {
    const int64_t dw = int64_t(x2) - x1;
    const int64_t dh = int64_t(y2) - y1;
    Source src;
    if (dw <= 0 || dh <= 0 || !sourceOf(image, transparent, src)) return;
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
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle) ||
        !std::isfinite(scale) || scale < 1.0 / (1 << 20))
        return;
    Source src;
    if (!sourceOf(image, transparent, src)) return;
    const double c = std::cos(angle), s = std::sin(angle);
    const int pw = src.w / 2, ph = src.h / 2;

    // The destination bounding box of the four corners, with a pixel of margin.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        const double lx = (corner & 1 ? src.w : 0) - pw;
        const double ly = (corner & 2 ? src.h : 0) - ph;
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
    const int64_t limitU = int64_t(src.w) << 32, limitV = int64_t(src.h) << 32;
    const double px = xa + 0.5 - cx;
    for (int y = ya; y < yb; ++y) {
        const double py = y + 0.5 - cy;
        const int64_t u0 = std::llround((a * px + b * py + pw) * kOne);
        const int64_t v0 = std::llround((a * py - b * px + ph) * kOne);
        int64_t lo = 0, hi = xb - xa - 1;
        keepInside(u0, stepU, limitU, lo, hi);
        keepInside(v0, stepV, limitV, lo, hi);
        if (lo > hi) continue;
        const int n = static_cast<int>(hi - lo + 1);
        int64_t u = u0 + lo * stepU, v = v0 + lo * stepV;
        const uint32_t* origin = src.origin;
        const int64_t stride = src.stride;
        if (!mirrored) {
            for (int k = 0; k < n; ++k, u += stepU, v += stepV)
                g_row[k] = origin[(v >> 32) * stride + (u >> 32)];
        } else {
            const int64_t last = src.w - 1;
            for (int k = 0; k < n; ++k, u += stepU, v += stepV)
                g_row[k] = origin[(v >> 32) * stride + last - (u >> 32)];
        }
        src.blend.row(screenRow(y) + xa + lo, g_row, n, src.blend.v);
    }
}

void drawImageFile(int x, int y, const char* path, bool transparent) {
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
    if (x2 <= x1 || y2 <= y1) return;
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
    if (!mask || w <= 0 || h <= 0) return;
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

}  // namespace detail
}  // namespace platform
