// Music switching and the volume rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/assets.h"
#include "core/dynstring.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"

namespace {

// Both tracks hold WAV bytes under .mp3 names. bgmHandle -1 means no track is loaded, and the
// floor track name starts empty so each test chooses its own.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        base = testfiles::makeBase("music");
        // Tracks are WAV data under music names; the mixer recognises the contents.
        testfiles::writeBytes(base / "sound/BGM_F001.mp3", testfiles::wavBytes(300));
        testfiles::writeBytes(base / "sound/BGM_Shop.mp3", testfiles::wavBytes(300));
        platform::headless::configure({});
        baseDir.assign(base.c_str());
        platform::setBaseFolder(base.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
        bgmHandle = -1;
        floorBgmName.assign("");
    }
    // The current track is freed before shutdown, while the mixer still owns it.
    void TearDown() override {
        platform::freeSound(bgmHandle);
        platform::shutdown();
        std::filesystem::remove_all(base);
    }
    // Returns the names of the sounds started so far, in the order the headless log recorded them.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const auto& p : platform::headless::soundLog()) names.push_back(p.name);
        return names;
    }
    std::filesystem::path base;
};

// Mode 0 plays the given file and falls back to BGM_F001.mp3 when that file is missing. Mode 1
// ignores its argument and plays floorBgmName. Mode 2 stops the music and clears the floor name,
// so a later mode 1 starts nothing. Three starts are logged in total.
TEST_F(Music, ModesPlayFallBackAndStop) {
    playBgm(DynString("BGM_Shop.mp3"), 0);
    EXPECT_EQ(platform::soundPlaying(bgmHandle), 1);
    playBgm(DynString("BGM_Title.mp3"), 0);   // missing: the first floor theme instead
    floorBgmName.assign("BGM_Shop.mp3");
    playBgm(DynString("ignored.mp3"), 1);     // the floor's music
    int previous = bgmHandle;
    playBgm(DynString(""), 2);
    EXPECT_EQ(platform::soundPlaying(previous), 0);
    EXPECT_TRUE(floorBgmName.empty());
    playBgm(DynString("x"), 1);               // no floor music: silence
    EXPECT_EQ(platform::soundPlaying(bgmHandle), 0);
    EXPECT_EQ(played(), (std::vector<std::string>{"BGM_Shop.mp3", "BGM_F001.mp3", "BGM_Shop.mp3"}));
    EXPECT_EQ(platform::soundPlaying(bgmHandle), 0);
}

// The volume is percent × 255 / 100, truncated and not clamped: 80 gives 204, 50 gives 127, 1
// gives 2, and 120 gives 306.
TEST(Volume, PercentToPlatformVolume) {
    struct Case {
        int percent, volume;
    } cases[] = {{0, 0}, {80, 204}, {100, 255}, {1, 2}, {50, 127}, {120, 306}};
    for (const Case& c : cases) EXPECT_EQ(volumeFromPercent(c.percent), c.volume) << c.percent;
}

}  // namespace
