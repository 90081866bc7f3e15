// Joypads on SDL's virtual pads: plugging in and out, the button order, plain joysticks and
// the players' own layout files.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/pads.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

class Pads : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        folder = testfiles::makeBase("pads");
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        platform::pads::prepare();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real pad is plugged in";
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        platform::pads::close();
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        fs::remove_all(folder);
    }
    // Delivers the pending device events the way the window backend does.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) platform::pads::handleEvent(e);
    }
    int plug(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (joystick) SDL_JoystickClose(joystick);
        joystick = SDL_JoystickOpen(index);
        pump();
        return index;
    }
    // The pad bits while one virtual button is held (the rest released).
    int bitsWithButton(int button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        SDL_JoystickUpdate();
        const int bits = platform::pads::readBits();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        SDL_JoystickUpdate();
        return bits;
    }
    int bitsWithAxis(int axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
        SDL_JoystickUpdate();
        const int bits = platform::pads::readBits();
        SDL_JoystickSetVirtualAxis(joystick, axis, 0);
        SDL_JoystickUpdate();
        return bits;
    }
    // The pad's id as layout files write it, without the checksum of its name.
    std::string guidOf(int index) {
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof text);
        std::string guid = text;
        guid.replace(4, 4, "0000");
        return guid;
    }
    fs::path folder;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(Pads, AControllerPluggedInPlaysByPositionAndLeavesWhenPulledOut) {
    platform::pads::open(folder.string());
    EXPECT_EQ(platform::pads::activeName(), "");
    EXPECT_EQ(platform::pads::readBits(), 0);

    const int index = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    EXPECT_EQ(platform::pads::activeName(), "Virtual Controller");
    // The virtual controller's buttons in SDL's order: A B X Y back guide start, stick clicks,
    // shoulders, d-pad up down left right.
    const int expected[15] = {0x10,  0x20,  0x40, 0x80, 0x400, 0,   0x800, 0x1000,
                              0x2000, 0x100, 0x200, 0x8, 0x1,  0x2, 0x4};
    for (int b = 0; b < 15; ++b) EXPECT_EQ(bitsWithButton(b), expected[b]) << "button " << b;
    EXPECT_EQ(bitsWithAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), 0x2);
    EXPECT_EQ(bitsWithAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), 0x4);
    EXPECT_EQ(bitsWithAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767), 0x1);
    EXPECT_EQ(bitsWithAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), 0x8);
    EXPECT_EQ(bitsWithAxis(SDL_CONTROLLER_AXIS_LEFTX, 8000), 0);   // inside the dead zone
    EXPECT_EQ(bitsWithAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32768), 0);

    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(platform::pads::activeName(), "");
    EXPECT_EQ(platform::pads::readBits(), 0);
}

TEST_F(Pads, APadWithoutALayoutIsAPlainJoystickUntilAControllerComes) {
    platform::pads::open(folder.string());
    plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    EXPECT_EQ(platform::pads::activeName(), "Virtual Joystick");
    for (int b = 0; b < 10; ++b) EXPECT_EQ(bitsWithButton(b), 0x10 << b) << "button " << b;
    EXPECT_EQ(bitsWithButton(10), 0);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFTUP);
    SDL_JoystickUpdate();
    EXPECT_EQ(platform::pads::readBits(), 0x2 | 0x8);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_CENTERED);
    EXPECT_EQ(bitsWithAxis(0, 32767), 0x4);

    // A pad with a controller layout takes over.
    plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    EXPECT_EQ(platform::pads::activeName(), "Virtual Controller");
    EXPECT_EQ(bitsWithButton(0), 0x10);
}

TEST_F(Pads, LayoutFilesAndTheEnvironmentGiveAPadItsButtons) {
    // A plain pad whose south button is wired as its button 5, as a layout line says.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);
    ASSERT_GE(index, 0);
    const std::string guid = guidOf(index);
    SDL_JoystickDetachVirtual(index);
    auto layout = [&](int south) {
        return guid + ",Wired Pad,a:b" + std::to_string(south) + ",b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
    };
    struct Stage {
        const char* what;
        fs::path file;   // a layout file written before the pad is opened
        int south;       // the wired button the layout names
        bool environment;
    };
    const Stage stages[] = {
        {"the game folder's file", folder / "gamecontrollerdb.txt", 5, false},
        {"the player's file over the game's", folder / "config/milteq/gamecontrollerdb.txt", 7, false},
        {"the environment over both", fs::path(), 9, true},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        if (!s.file.empty()) testfiles::writeBytes(s.file, "# pads\n" + layout(s.south));
        if (s.environment) setenv("SDL_GAMECONTROLLERCONFIG", layout(s.south).c_str(), 1);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
        plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);
        platform::pads::open(folder.string());
        EXPECT_EQ(platform::pads::activeName(), "Wired Pad");
        EXPECT_EQ(bitsWithButton(s.south), 0x10);
        EXPECT_EQ(bitsWithButton(1), 0x20);
        platform::pads::close();
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(0);
        pump();
    }
}

}  // namespace

