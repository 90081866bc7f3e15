// Joypads: one pad in use at a time, chosen again whenever pads come and go; a pad with a
// controller layout reads by position, any other as a plain joystick.
#include "platform/pads.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace platform::pads {
namespace {

// At most one of these two holds an open pad, because every switch goes through closeAll first.
SDL_GameController* g_controller = nullptr;
SDL_Joystick* g_joystick = nullptr;   // a pad without a controller layout

// On SDL's axis range of -32768..32767, this is roughly 37% of the stick's travel in either
// direction.
constexpr int kStickDeadZone = 12000;

// Buttons 0..9 by position: south, east, west, north, shoulders, back, start, stick clicks.
constexpr SDL_GameControllerButton kPadButtons[10] = {
    SDL_CONTROLLER_BUTTON_A,            SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,            SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,         SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK};

// Closes whichever handles are open and always clears both, so a detached pad's handle is released
// too.
void closeAll() {
    if (g_controller) SDL_GameControllerClose(g_controller);
    if (g_joystick) SDL_JoystickClose(g_joystick);
    g_controller = nullptr;
    g_joystick = nullptr;
}

// Keeps the pad in use while it is plugged in, except that a pad with a controller layout
// takes over from a plain joystick.
void choosePad() {
    if (g_controller && SDL_GameControllerGetAttached(g_controller)) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The new controller is opened before the old pad is closed, so a failed open leaves the
        // current pad in place.
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        closeAll();
        g_controller = c;
        return;
    }
    // No controller could be opened. An attached joystick is kept; otherwise any stale handle is
    // closed and the first joystick that opens is taken.
    if (g_joystick && SDL_JoystickGetAttached(g_joystick)) return;
    closeAll();
    for (int i = 0; i < count && !g_joystick; ++i) g_joystick = SDL_JoystickOpen(i);
}

// The layouts in the environment variable, one per line, applied again over the files.
void addEnvironmentLayouts() {
    const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG");
    if (!env) return;
    std::string all = env;
    size_t start = 0;
    // Stepping to end + 1 passes the newline, and the loop ends once the last line has been read;
    // blank lines and lines starting with '#' are skipped.
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') SDL_GameControllerAddMapping(line.c_str());
        start = end + 1;
    }
}

}  // namespace

// The game folder's file comes first, then the user's. XDG_CONFIG_HOME is used only when it is an
// absolute path, otherwise HOME/.config; with neither set, only the game folder is searched.
std::vector<std::string> layoutFiles(const std::string& gameFolder) {
    std::vector<std::string> files;
    if (!gameFolder.empty()) files.push_back(gameFolder + "/gamecontrollerdb.txt");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && config[0] == '/') files.push_back(std::string(config) + "/milteq/gamecontrollerdb.txt");
    else if (home && *home) files.push_back(std::string(home) + "/.config/milteq/gamecontrollerdb.txt");
    return files;
}

// This hint makes SDL report buttons by position rather than by printed label, which is what
// kPadButtons assumes. It needs to be set before open().
void prepare() { SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0"); }

// Does nothing unless the game controller subsystem is running. Missing files are skipped, and SDL
// frees each stream because 1 is passed. The environment layouts are added last so that they
// replace any file layout for the same pad.
void open(const std::string& gameFolder) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (const std::string& file : layoutFiles(gameFolder)) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) SDL_GameControllerAddMappingsFromRW(rw, 1);
    }
    addEnvironmentLayouts();
    choosePad();
}

void close() { closeAll(); }

// Device events are reported as handled even when the subsystem is down, in which case no pad is
// chosen.
bool handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) choosePad();
        return true;
    default:
        return false;
    }
}

// Bits 0x1 to 0x8 are down, left, right and up, with a stick past the dead zone counting like the
// d-pad (SDL's y axis grows downward). Buttons 0 to 9 take 0x10 to 0x2000. A plain joystick uses
// axes 0 and 1, hat 0 and its first ten buttons, reading anything it lacks as centred or released.
// With no pad the result is 0.
int readBits() {
    int bits = 0;
    if (g_controller) {
        SDL_GameController* c = g_controller;
        const int ax = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        const int ay = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > kStickDeadZone) bits |= 0x1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -kStickDeadZone) bits |= 0x2;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > kStickDeadZone) bits |= 0x4;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -kStickDeadZone) bits |= 0x8;
        for (int n = 0; n < 10; ++n)
            if (SDL_GameControllerGetButton(c, kPadButtons[n])) bits |= 0x10 << n;
    } else if (g_joystick) {
        SDL_Joystick* j = g_joystick;
        const int ax = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
        const int ay = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
        const Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
        if ((hat & SDL_HAT_DOWN) || ay > kStickDeadZone) bits |= 0x1;
        if ((hat & SDL_HAT_LEFT) || ax < -kStickDeadZone) bits |= 0x2;
        if ((hat & SDL_HAT_RIGHT) || ax > kStickDeadZone) bits |= 0x4;
        if ((hat & SDL_HAT_UP) || ay < -kStickDeadZone) bits |= 0x8;
        const int buttons = SDL_JoystickNumButtons(j);
        for (int n = 0; n < 10 && n < buttons; ++n)
            if (SDL_JoystickGetButton(j, n)) bits |= 0x10 << n;
    }
    return bits;
}

// Returns an empty string when no pad is open or SDL reports no name.
std::string activeName() {
    const char* name = g_controller ? SDL_GameControllerName(g_controller)
                       : g_joystick ? SDL_JoystickName(g_joystick)
                                    : nullptr;
    return name ? name : "";
}

}  // namespace platform::pads
