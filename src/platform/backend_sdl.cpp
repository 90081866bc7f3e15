// SDL2 window backend: the game window, presenting the frame, keyboard and joypads, the clock
// and frame pacing.
#include <SDL.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
SDL_GameController* g_controller = nullptr;
SDL_Joystick* g_joystick = nullptr;        // a pad SDL has no mapping for
bool g_closed = false;
bool g_vsyncPaced = false;                 // presenting waits for a 60 Hz display
uint64_t g_perfStart = 0;
uint64_t g_perfFrequency = 1;
uint64_t g_nextDeadline = 0;               // in performance-counter ticks

constexpr int kStickDeadZone = 12000;
// The pacer sleeps until this close to a frame deadline and spins the rest.
constexpr uint64_t kSpinMicroseconds = 400;

uint64_t perfNow() { return SDL_GetPerformanceCounter() - g_perfStart; }

void closePads() {
    if (g_controller) SDL_GameControllerClose(g_controller);
    if (g_joystick) SDL_JoystickClose(g_joystick);
    g_controller = nullptr;
    g_joystick = nullptr;
}

// The first pad found; SDL's controller mapping when it knows the pad, else a plain joystick.
void openFirstPad() {
    closePads();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            g_controller = SDL_GameControllerOpen(i);
            if (g_controller) return;
        }
    }
    if (SDL_NumJoysticks() > 0) g_joystick = SDL_JoystickOpen(0);
}

// A small built-in window icon: a violet star on a dark tile.
void setWindowIcon() {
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

}  // namespace

int initialise(const WindowSettings& settings) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
    }
    Uint32 flags = settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth, kScreenHeight, flags);
    if (!g_window) {
        SDL_Quit();
        return -1;
    }
    setWindowIcon();

    // Trust vsync only on a 60 Hz display; elsewhere the frame clock alone sets the pace.
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(g_window);
    bool sixtyHz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
                   mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    Uint32 rendererFlags = settings.noHardwareAcceleration ? SDL_RENDERER_SOFTWARE : 0;
    if (sixtyHz) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    g_renderer = SDL_CreateRenderer(g_window, -1, rendererFlags);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) {
        SDL_DestroyWindow(g_window);
        SDL_Quit();
        return -1;
    }
    SDL_RendererInfo info;
    g_vsyncPaced = sixtyHz && SDL_GetRendererInfo(g_renderer, &info) == 0 &&
                   (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_RenderSetLogicalSize(g_renderer, kScreenWidth, kScreenHeight);
    g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
    if (!g_texture) {
        SDL_DestroyRenderer(g_renderer);
        SDL_DestroyWindow(g_window);
        SDL_Quit();
        return -1;
    }
    g_perfFrequency = SDL_GetPerformanceFrequency();
    g_perfStart = SDL_GetPerformanceCounter();
    seedRandom(static_cast<uint64_t>(std::time(nullptr)) ^ SDL_GetPerformanceCounter());

    detail::initCompositor();
    detail::initText(detail::baseFolder().c_str());
    detail::initSound(detail::SoundOutput::Device);
    openFirstPad();
    return 0;
}

void shutdown() {
    detail::shutdownSound();
    detail::shutdownText();
    detail::shutdownCompositor();
    closePads();
    if (g_texture) SDL_DestroyTexture(g_texture);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
    SDL_Quit();
}

int pumpMessages() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            g_closed = true;
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_JOYDEVICEADDED:
            if (!g_controller && !g_joystick) openFirstPad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEREMOVED:
            if ((g_controller && !SDL_GameControllerGetAttached(g_controller)) ||
                (g_joystick && !SDL_JoystickGetAttached(g_joystick)))
                openFirstPad();
            break;
        default:
            break;
        }
    }
    return g_closed ? 1 : 0;
}

uint32_t clockMs() { return static_cast<uint32_t>(perfNow() * 1000 / g_perfFrequency); }

void waitMs(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void waitForNextFrame(uint32_t frameMark) {
    const uint64_t f = g_perfFrequency;
    uint64_t now = perfNow();
    // At least 16 ms from the last frame mark ...
    uint64_t deadline = (static_cast<uint64_t>(frameMark) + 16) * f / 1000;
    // ... and, unless a 60 Hz vsync paces presenting, one frame every 1/60 s on average.
    if (!g_vsyncPaced) {
        uint64_t paced = g_nextDeadline;
        if (now > paced + f / 20) paced = now;   // far behind (a stall): start afresh
        if (paced > deadline) deadline = paced;
    }
    // Sleep until just before the deadline, then spin the last fraction of a millisecond.
    for (;;) {
        now = perfNow();
        if (now >= deadline) break;
        uint64_t leftUs = (deadline - now) * 1000000 / f;
        if (leftUs > kSpinMicroseconds)
            std::this_thread::sleep_for(std::chrono::microseconds(leftUs - kSpinMicroseconds));
    }
    while (clockMs() - frameMark < 16) {
    }
    g_nextDeadline = deadline + f / 60;
}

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

    if (g_controller) {
        SDL_GameController* c = g_controller;
        int ax = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        int ay = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > kStickDeadZone) bits |= 0x1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -kStickDeadZone) bits |= 0x2;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > kStickDeadZone) bits |= 0x4;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -kStickDeadZone) bits |= 0x8;
        // Pad buttons in the usual order: south, east, west, north, shoulders, back, start,
        // stick clicks. Pad button 8 shares its bit with the Escape key's, but only the key
        // itself ever leaves a scene.
        static constexpr SDL_GameControllerButton kPadButtons[10] = {
            SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
            SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
            SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        for (int n = 0; n < 10; ++n)
            if (SDL_GameControllerGetButton(c, kPadButtons[n])) bits |= 0x10 << n;
    } else if (g_joystick) {
        SDL_Joystick* j = g_joystick;
        int ax = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
        int ay = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
        Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
        if ((hat & SDL_HAT_DOWN) || ay > kStickDeadZone) bits |= 0x1;
        if ((hat & SDL_HAT_LEFT) || ax < -kStickDeadZone) bits |= 0x2;
        if ((hat & SDL_HAT_RIGHT) || ax > kStickDeadZone) bits |= 0x4;
        if ((hat & SDL_HAT_UP) || ay < -kStickDeadZone) bits |= 0x8;
        int buttons = SDL_JoystickNumButtons(j);
        for (int n = 0; n < 10 && n < buttons; ++n)
            if (SDL_JoystickGetButton(j, n)) bits |= 0x10 << n;
    }
    return bits;
}

bool escapeKeyDown() { return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0; }

void presentFrame() {
    SDL_UpdateTexture(g_texture, nullptr, screenPixels(), kScreenWidth * 4);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, nullptr);
    SDL_RenderPresent(g_renderer);
}

}  // namespace platform
