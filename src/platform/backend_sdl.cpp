// SDL2 window backend: the game window scaled to any size or full screen, presenting the
// frame, keyboard and joypads, the clock and frame pacing.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/display_fit.h"
#include "platform/internal.h"
#include "platform/pacer.h"
#include "platform/pads.h"
#include "platform/platform.h"

namespace platform {
namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
// Without a GPU the picture goes straight into the window's own surface, scaled here; the
// renderer and its texture are then never made.
bool g_onSurface = false;
SDL_Surface* g_surfaceShown = nullptr;     // the window surface the bars were cleared on
int g_surfaceW = 0, g_surfaceH = 0;
std::vector<uint32_t> g_lastShown;         // the picture last put on the window surface
bool g_showAgain = true;                   // the window needs the picture even if unchanged
bool g_closed = false;
int g_refreshHz = -1;                      // the display the pace was planned for
uint64_t g_perfStart = 0;
uint64_t g_perfFrequency = 1;

// The room a window manager's frame and title bar take, at most.
constexpr int kGuessedFrameW = 16;
constexpr int kGuessedFrameH = 64;

uint64_t nowMicros() {
    const uint64_t ticks = SDL_GetPerformanceCounter() - g_perfStart;
    return ticks / g_perfFrequency * 1000000 + ticks % g_perfFrequency * 1000000 / g_perfFrequency;
}

void sleepMicros(uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

FramePacer g_pacer(nowMicros, sleepMicros);

// The game's icon ("milteq.png" in the game folder, the same picture as the menu entry's), or
// a small built-in one: a violet star on a dark tile.
void setWindowIcon() {
    std::vector<uint8_t> bytes;
    if (detail::readWholeFile((detail::baseFolder() + "/milteq.png").c_str(), bytes) && !bytes.empty()) {
        SDL_Surface* picture = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (picture) {
            SDL_SetWindowIcon(g_window, picture);
            SDL_FreeSurface(picture);
            return;
        }
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    auto* px = static_cast<uint32_t*>(icon->pixels);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = x - 16, dy = y - 16;
            int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            bool star = ax + ay < 8 || (ax < 2 && ay < 14) || (ay < 2 && ax < 14);
            bool edge = x == 0 || y == 0 || x == 31 || y == 31;
            uint32_t c = star ? 0xffd8b0ff : edge ? 0xff201838 : 0xff3a2a66;
            px[y * (icon->pitch / 4) + x] = c;
        }
    SDL_SetWindowIcon(g_window, icon);
    SDL_FreeSurface(icon);
}

int windowDisplay() {
    const int display = g_window ? SDL_GetWindowDisplayIndex(g_window) : 0;
    return display < 0 ? 0 : display;
}

int refreshRate() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(windowDisplay(), &mode) != 0) return 0;
    return mode.refresh_rate;
}

// The largest whole multiple of the picture that fits the desktop with a window frame around
// it (the frame's real size is known only once the window is up).
int fittingWindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(windowDisplay(), &usable) != 0) return 1;
    return windowScale(usable.w, usable.h, kGuessedFrameW, kGuessedFrameH);
}

// Plans the pace for the display the window is on: vsync where it helps, and trusted to hold
// 60 frames per second only on a 60 Hz display where presenting really waits for it.
void planPace() {
    const int hz = refreshRate();
    if (hz == g_refreshHz) return;
    g_refreshHz = hz;
    const PacingPlan plan = planPacing(hz);
    SDL_RendererInfo info;
    bool vsyncOn = false;   // the window surface never waits for the display
    if (g_renderer) {
        SDL_RenderSetVSync(g_renderer, plan.requestVsync ? 1 : 0);
        vsyncOn = SDL_GetRendererInfo(g_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    }
    g_pacer.trustVsync(plan.trustVsync && vsyncOn);
}

bool fullScreen() { return (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Alt+Enter (or F11): the window and the whole screen in turn, while the game runs; the window
// comes back at its last size. The settings file keeps its own choice for the next start.
void toggleFullScreen() {
    const bool full = fullScreen();
    if (SDL_SetWindowFullscreen(g_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void destroyWindow() {
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
    g_surfaceShown = nullptr;
    std::vector<uint32_t>().swap(g_lastShown);
}

// The window, hidden until the game is ready to show it, at the largest whole multiple of the
// picture that fits the desktop; in full screen that is the size it comes back to.
bool openWindow(const WindowSettings& settings) {
    const int scale = fittingWindowScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    g_window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * scale, kScreenHeight * scale, flags);
    if (!g_window) return false;
    setWindowIcon();
    SDL_SetWindowMinimumSize(g_window, kScreenWidth / 2, kScreenHeight / 2);
    if (!settings.windowed && SDL_SetWindowFullscreen(g_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        SDL_ShowCursor(SDL_DISABLE);
    return true;
}

// True when OpenGL would be served by a software rasteriser (Mesa's llvmpipe or softpipe, as on
// a machine without a GPU or under a virtual X server): such a renderer costs a texture upload,
// a scaled copy and the rasteriser's threads every frame, where the window surface needs one
// copy. Asked in a child process before the game's own SDL starts: once loaded, the rasteriser
// stays in the process with its threads and some 50 MB, even after its window is gone.
struct GlProbe {
    pid_t child = -1;
    int answer = -1;
};
pid_t g_probeChild = -1;   // reaped at shutdown, long after it has gone

// Started before the game's own SDL, so the child shares nothing with it; answered while the
// game opens its window.
GlProbe startGlProbe() {
    int answer[2];
    if (pipe(answer) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        char verdict = '?';
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            SDL_GLContext context = probe ? SDL_GL_CreateContext(probe) : nullptr;
            using GetString = const unsigned char* (*)(unsigned);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            constexpr unsigned kGlRenderer = 0x1F01;
            const auto* name = context && getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
            if (name)
                verdict = SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") ||
                                  SDL_strstr(name, "Software Rasterizer") || SDL_strstr(name, "SWR")
                              ? 's'
                              : 'h';
        }
        if (write(answer[1], &verdict, 1) != 1) _exit(1);
        _exit(0);
    }
    close(answer[1]);
    if (child < 0) {
        close(answer[0]);
        return {};
    }
    return {child, answer[0]};
}

// A probe that does not answer within two seconds counts as a GPU (the game's usual way).
bool openGlIsSoftware(const GlProbe& probe) {
    if (probe.child < 0) return false;
    char verdict = '?';
    pollfd wait{probe.answer, POLLIN, 0};
    if (poll(&wait, 1, 2000) == 1 && read(probe.answer, &verdict, 1) != 1) verdict = '?';
    close(probe.answer);
    kill(probe.child, SIGKILL);
    if (waitpid(probe.child, nullptr, WNOHANG) == 0) g_probeChild = probe.child;
    return verdict == 's';
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0;
}

// The picture into a 32-bit window surface (XRGB), a whole multiple k of it at (x, y): each
// row is widened once and copied k - 1 times more. Bars are cleared only when the surface is new.
void scaleWhole(const uint32_t* from, uint8_t* to, int pitch, int x, int y, int k) {
    for (int sy = 0; sy < kScreenHeight; ++sy) {
        const uint32_t* src = from + sy * kScreenWidth;
        auto* first = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(y + sy * k) * pitch) + x;
        if (k == 1) {
            std::memcpy(first, src, kScreenWidth * 4);
            continue;
        }
        if (k == 2) {
            for (int sx = 0; sx < kScreenWidth; ++sx) first[2 * sx] = first[2 * sx + 1] = src[sx];
        } else {
            for (int sx = 0; sx < kScreenWidth; ++sx)
                for (int j = 0; j < k; ++j) first[sx * k + j] = src[sx];
        }
        for (int j = 1; j < k; ++j)
            std::memcpy(to + static_cast<size_t>(y + sy * k + j) * pitch + x * 4, first,
                        static_cast<size_t>(kScreenWidth) * k * 4);
    }
}

// Any other size (a window smaller than the picture): nearest pixel by pixel centres.
void scaleNearest(const uint32_t* from, uint8_t* to, int pitch, const ScreenRect& r) {
    static std::vector<int> columns;
    columns.resize(static_cast<size_t>(r.w));
    for (int x = 0; x < r.w; ++x) columns[x] = static_cast<int>((2 * int64_t(x) + 1) * kScreenWidth / (2 * int64_t(r.w)));
    for (int y = 0; y < r.h; ++y) {
        const uint32_t* src = from + static_cast<int>((2 * int64_t(y) + 1) * kScreenHeight / (2 * int64_t(r.h))) * kScreenWidth;
        auto* dst = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(r.y + y) * pitch) + r.x;
        for (int x = 0; x < r.w; ++x) dst[x] = src[columns[x]];
    }
}

void presentOnSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(g_window);
    if (!surface) return;
    const bool fresh = surface != g_surfaceShown || surface->w != g_surfaceW || surface->h != g_surfaceH;
    const uint32_t* pixels = screenPixels();
    const size_t bytes = size_t(kScreenWidth) * kScreenHeight * 4;
    // A picture already on the window is not put there again (the title and menus hold still
    // for most of their frames), unless the window lost it.
    if (!fresh && !g_showAgain && g_lastShown.size() == size_t(kScreenWidth) * kScreenHeight &&
        std::memcmp(g_lastShown.data(), pixels, bytes) == 0)
        return;
    const uint32_t format = surface->format->format;
    const bool xrgb = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const ScreenRect r = letterbox(surface->w, surface->h);
    if (fresh) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (xrgb && r.w >= kScreenWidth && r.w % kScreenWidth == 0) {
        scaleWhole(pixels, static_cast<uint8_t*>(surface->pixels), surface->pitch, r.x, r.y, r.w / kScreenWidth);
    } else if (xrgb) {
        scaleNearest(pixels, static_cast<uint8_t*>(surface->pixels), surface->pitch, r);
    } else {
        // An unusual window format: SDL converts and scales.
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels),
            kScreenWidth, kScreenHeight, 32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
        SDL_Rect target{r.x, r.y, r.w, r.h};
        if (picture) SDL_BlitScaled(picture, nullptr, surface, &target);
        SDL_FreeSurface(picture);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (fresh) {
        SDL_UpdateWindowSurface(g_window);
    } else {
        const SDL_Rect picture{r.x, r.y, r.w, r.h};
        SDL_UpdateWindowSurfaceRects(g_window, &picture, 1);
    }
    g_surfaceShown = surface;
    g_surfaceW = surface->w;
    g_surfaceH = surface->h;
    g_showAgain = false;
    g_lastShown.assign(pixels, pixels + size_t(kScreenWidth) * kScreenHeight);
}

}  // namespace

int initialise(const WindowSettings& settings) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL's software renderer, asked for or forced by a software OpenGL, presents through the
    // window surface anyway: the picture goes there straight, with no renderer at all.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    g_onSurface = settings.noHardwareAcceleration || (asked && SDL_strcasecmp(asked, "software") == 0);
    const GlProbe probe = g_onSurface ? GlProbe{} : startGlProbe();
    pads::prepare();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
    }
    const bool opened = openWindow(settings);
    g_onSurface = openGlIsSoftware(probe) || g_onSurface;
    if (!opened) {
        SDL_Quit();
        return -1;
    }
    if (!g_onSurface) {
        Uint32 rendererFlags = 0;
        if (planPacing(refreshRate()).requestVsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        g_renderer = SDL_CreateRenderer(g_window, -1, rendererFlags);
        if (g_renderer && !isSoftwareRenderer(g_renderer))
            g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          kScreenWidth, kScreenHeight);
        if (!g_texture) {
            // No renderer that draws on a GPU: the window is made again without one (an OpenGL
            // window keeps its GL library), and shows its surface.
            destroyWindow();
            if (!openWindow(settings)) {
                SDL_Quit();
                return -1;
            }
            g_onSurface = true;
        }
    }
    if (g_onSurface) {
        // SDL would otherwise show the window surface through OpenGL too.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(g_window)) {
            destroyWindow();
            SDL_Quit();
            return -1;
        }
        g_showAgain = true;
    }
    g_perfFrequency = SDL_GetPerformanceFrequency();
    g_perfStart = SDL_GetPerformanceCounter();
    g_refreshHz = -1;
    planPace();
    SDL_ShowWindow(g_window);
    seedRandom(static_cast<uint64_t>(std::time(nullptr)) ^ SDL_GetPerformanceCounter());

    detail::initCompositor();
    detail::initText(detail::baseFolder().c_str());
    detail::initSound(detail::SoundOutput::Device);
    pads::open(detail::baseFolder());
    if (pads::activeName().empty()) std::fprintf(stderr, "milteq: no joypad; the keyboard plays\n");
    return 0;
}

void shutdown() {
    detail::shutdownSound();
    detail::shutdownText();
    detail::shutdownCompositor();
    pads::close();
    destroyWindow();
    SDL_Quit();
    if (g_probeChild > 0) waitpid(g_probeChild, nullptr, 0);
    g_probeChild = -1;
}

int pumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pads::handleEvent(e)) continue;
        switch (e.type) {
        case SDL_QUIT:
            g_closed = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            if (!e.key.repeat && ((enter && (e.key.keysym.mod & KMOD_ALT)) || key == SDLK_F11))
                toggleFullScreen();
            break;
        }
        case SDL_WINDOWEVENT:
            // Another display may have another rate; a window shown again may find a vsync
            // that did not wait while it was hidden waiting again.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                g_refreshHz = -1;
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || g_refreshHz < 0) planPace();
            // The window surface shows the picture again after the window was covered or moved.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                g_showAgain = true;
            break;
        default:
            break;
        }
    }
    return g_closed ? 1 : 0;
}

uint32_t clockMs() { return g_pacer.clockMs(); }

void waitMs(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void waitForNextFrame(uint32_t frameMark) { g_pacer.waitForNextFrame(frameMark); }

int readPadBits() {
    SDL_PumpEvents();
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    int bits = 0;
    if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_KP_2]) bits |= 0x1;
    if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_KP_4]) bits |= 0x2;
    if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_KP_6]) bits |= 0x4;
    if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_KP_8]) bits |= 0x8;
    static constexpr SDL_Scancode kButtonKeys[10] = {
        SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_A,      SDL_SCANCODE_S,
        SDL_SCANCODE_D, SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE};
    for (int n = 0; n < 10; ++n)
        if (keys[kButtonKeys[n]]) bits |= 0x10 << n;
    // The pad's buttons share bits with the keys, but only the key itself leaves a scene
    // (escapeKeyDown), so no pad button ever works as Escape.
    return bits | pads::readBits();
}

bool escapeKeyDown() { return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0; }

void presentFrame() {
    if (g_onSurface) {
        presentOnSurface();
        return;
    }
    SDL_UpdateTexture(g_texture, nullptr, screenPixels(), kScreenWidth * 4);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(g_renderer, &w, &h) != 0) SDL_GetWindowSize(g_window, &w, &h);
    const ScreenRect r = letterbox(w, h);
    const SDL_Rect target{r.x, r.y, r.w, r.h};
    SDL_RenderSetViewport(g_renderer, nullptr);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, &target);
    SDL_RenderPresent(g_renderer);
}

}  // namespace platform
