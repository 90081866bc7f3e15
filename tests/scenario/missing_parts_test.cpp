// A game folder without its folders, and a machine without a sound device or joypad: the game
// starts and runs with what is missing left out, and says once what is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "scenario/world.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(MissingParts, AnEmptyGameFolderIsNamedOnceAndPlayGoesOn) {
    auto base = tempDir("missing");
    auto errors = base.parent_path() / (base.filename().string() + "-errors.txt");
    auto run = runHeadless(base, "", "--frames 400 2>'" + errors.string() + "'");
    const std::string said = readFile(errors);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(field(run.dump, "frames"), 400);
    EXPECT_EQ(occurrences(said, "has no data, no sound, no map, no text"), 1u) << said;
    EXPECT_EQ(occurrences(said, "milteq:"), 1u) << said;   // one line, nothing more

    // Folders that are there but empty, and pictures and sounds missing from folders that are
    // there: one line each, naming how many and the first of them.
    for (const char* folder : {"data", "sound", "map", "text"}) fs::create_directories(base / folder);
    fs::copy_file(fs::path(MILTEQ_GAME_DIR) / "data/st_cursor1.png", base / "data/st_cursor1.png");
    fs::copy_file(fs::path(MILTEQ_GAME_DIR) / "sound/se_ok.wav", base / "sound/se_ok.wav");
    run = runHeadless(base, "", "--frames 10 2>'" + errors.string() + "'");
    const std::string saidAgain = readFile(errors);
    EXPECT_EQ(occurrences(saidAgain, "has an empty map, an empty text;"), 1u) << saidAgain;
    EXPECT_EQ(occurrences(saidAgain, "90 pictures and sounds are missing"), 1u) << saidAgain;
    EXPECT_EQ(occurrences(saidAgain, "(data/pat_player_RGB.png, data/pat_player_RGB_squats.png,"), 1u)
        << saidAgain;
    EXPECT_EQ(occurrences(saidAgain, "milteq:"), 2u) << saidAgain;

    // The built game folder, its folders linked elsewhere, is complete: nothing is said.
    auto world = tempDir("complete");
    fs::create_directories(world / "save");
    for (const char* folder : {"data", "sound", "font", "map", "text"})
        fs::create_directory_symlink(fs::path(MILTEQ_GAME_DIR) / folder, world / folder);
    run = runHeadless(world, "", "--frames 10 2>'" + errors.string() + "'");
    EXPECT_EQ(readFile(errors).find("milteq: the game folder"), std::string::npos) << readFile(errors);
    EXPECT_EQ(readFile(errors).find("are missing from"), std::string::npos) << readFile(errors);
    fs::remove_all(base);
    fs::remove_all(world);
    fs::remove(errors);
}

// The window game on SDL's dummy video driver, asked for a sound driver that does not exist
// and with no joypad: it says so once each and keeps running until it is stopped.
TEST(MissingParts, TheWindowGameRunsWithoutSoundDeviceOrJoypad) {
    const fs::path game = fs::path(MILTEQ_HEADLESS_EXE).parent_path() / "milteq";
    if (!fs::exists(game)) GTEST_SKIP() << "the window game is not built";
    auto base = tempDir("nodevice");
    auto errors = base.parent_path() / (base.filename().string() + "-errors.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
        ::setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
        if (::chdir(base.c_str()) != 0) ::_exit(126);
        if (!std::freopen(errors.c_str(), "w", stderr)) ::_exit(126);
        ::execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait (as long as it takes) until it has said what it misses, then a little longer.
    std::string said;
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1200 && occurrences(said, "no joypad") == 0 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        said = readFile(errors);
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    if (!ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    EXPECT_FALSE(ended) << "the game stopped by itself: " << readFile(errors);
    if (!ended) {
        ::kill(child, SIGTERM);
        ::waitpid(child, &status, 0);
    }
    said = readFile(errors);
    EXPECT_EQ(occurrences(said, "no sound device"), 1u) << said;
    EXPECT_EQ(occurrences(said, "no joypad"), 1u) << said;
    fs::remove_all(base);
    fs::remove(errors);
}

}  // namespace
