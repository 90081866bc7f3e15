// Text: the game's one font at 18 points, rendered unsmoothed and drawn as a one-colour mask.
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace detail {
// Draws a glyph mask (nonzero = ink) in one colour through the current blend mode (compositor.cpp).
void drawMask(int x, int y, const uint8_t* mask, int w, int h, uint32_t colour);
}  // namespace detail

namespace {

constexpr int kPointSize = 18;
constexpr const char* kSystemFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// The cache starts over once it holds this many strings; a screen of text uses far fewer.
constexpr size_t kMaxCachedTexts = 512;

TTF_Font* g_font = nullptr;
bool g_startedTtf = false;

// A rendered string: one byte per pixel, 1 = ink.
struct Mask {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> bits;
};

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

std::unordered_map<std::string, Mask, TextHash, std::equal_to<>> g_masks;

const Mask& maskOf(std::string_view text) {
    auto found = g_masks.find(text);
    if (found != g_masks.end()) return found->second;
    if (g_masks.size() >= kMaxCachedTexts) g_masks.clear();

    std::string key(text);
    Mask mask;
    // Solid rendering is FreeType's monochrome mode: palette index 0 is paper, anything else ink.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(g_font, key.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface && SDL_LockSurface(surface) == 0) {
        mask.w = surface->w;
        mask.h = surface->h;
        mask.bits.resize(static_cast<size_t>(mask.w) * mask.h);
        for (int y = 0; y < mask.h; ++y) {
            const uint8_t* from = static_cast<const uint8_t*>(surface->pixels) +
                                  static_cast<size_t>(y) * surface->pitch;
            uint8_t* to = mask.bits.data() + static_cast<size_t>(y) * mask.w;
            for (int x = 0; x < mask.w; ++x) to[x] = from[x] != 0;
        }
        SDL_UnlockSurface(surface);
    }
    if (surface) SDL_FreeSurface(surface);
    // A string that fails to render is kept as an empty mask, so it is not retried every frame.
    return g_masks.emplace(std::move(key), std::move(mask)).first->second;
}

// Drops a character cut off at the end, so a prefix never measures half a character.
size_t wholeCharacters(const char* text, size_t n) {
    if (n == 0) return 0;
    size_t start = n - 1;
    while (start > 0 && (static_cast<uint8_t>(text[start]) & 0xc0) == 0x80) --start;
    const uint8_t lead = static_cast<uint8_t>(text[start]);
    const size_t needed = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3
                        : (lead & 0xf8) == 0xf0 ? 4 : 1;
    return n - start < needed ? start : n;
}

}  // namespace

void drawText(int x, int y, const char* text, uint32_t colour) {
    detail::DrawTimer timer;
    if (!g_font || !text || !*text || !detail::drawingOn()) return;
    const Mask& mask = maskOf(text);
    detail::drawMask(x, y, mask.bits.data(), mask.w, mask.h, colour);
}

int measureText(const char* text, int length) {
    if (!g_font || !text) return 0;
    size_t n = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    n = wholeCharacters(text, n);
    if (n == 0) return 0;
    const std::string prefix(text, n);
    int w = 0;
    if (TTF_SizeUTF8(g_font, prefix.c_str(), &w, nullptr) != 0) return 0;
    return w;
}

namespace detail {

bool initText(const char* baseDir) {
    shutdownText();
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) return false;
        g_startedTtf = true;
    }
    std::string own = baseDir && *baseDir ? std::string(baseDir) + "/font/ipag.ttf" : "font/ipag.ttf";
    g_font = TTF_OpenFont(own.c_str(), kPointSize);
    if (!g_font) g_font = TTF_OpenFont(kSystemFont, kPointSize);
    if (!g_font)
        std::fprintf(stderr, "milteq: no font (neither %s nor %s); text is not drawn\n", own.c_str(),
                     kSystemFont);
    return g_font != nullptr;
}

void shutdownText() {
    g_masks.clear();
    if (g_font) TTF_CloseFont(g_font);
    g_font = nullptr;
    if (g_startedTtf) TTF_Quit();
    g_startedTtf = false;
}

}  // namespace detail
}  // namespace platform
