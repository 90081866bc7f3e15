// Data files (folders, archives, lines) and the sound store on the headless platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

using testfiles::makeBase;
using testfiles::wavBytes;
using testfiles::writeBytes;

// Each test gets a fresh base folder and the headless platform, and everything is removed at the
// end.
class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        base = makeBase("files");
        platform::headless::configure({});
        platform::setBaseFolder(base.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
    }
    void TearDown() override {
        platform::shutdown();
        fs::remove_all(base);
    }
    // An absolute path under the base folder, the form every open below uses.
    std::string path(const std::string& relative) { return (base / relative).string(); }
    fs::path base;
};

TEST_F(PlatformFiles, ReadsLinesWithoutTheirEnds) {
    writeBytes(base / "text/a.txt", "first\r\nsecond\n\nlast");
    platform::setBaseFolder(base.c_str());
    // A handle above 0 means success and 0 means the file could not be opened, as the next test
    // shows.
    int f = platform::openDataFile(path("text/a.txt").c_str());
    ASSERT_GT(f, 0);
    // Eight bytes hold at most 7 characters plus the terminating zero.
    char line[8];
    std::vector<std::string> lines;
    while (!platform::atEndOfFile(f) && platform::readDataLine(line, sizeof line, f) >= 0)
        lines.push_back(line);
    platform::closeDataFile(f);
    // Both CRLF and LF ends are taken off, the empty line still counts as a line, and the last
    // line counts without a newline.
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));

    // A line longer than the buffer is cut and the rest of it skipped.
    writeBytes(base / "text/b.txt", "abcdefghijkl\nnext\n");
    f = platform::openDataFile(path("text/b.txt").c_str());
    ASSERT_GT(f, 0);
    // The return value is the number of characters kept: 7 of the 12.
    ASSERT_EQ(platform::readDataLine(line, sizeof line, f), 7);
    EXPECT_STREQ(line, "abcdefg");
    platform::readDataLine(line, sizeof line, f);
    EXPECT_STREQ(line, "next");
    // Reading "next\n" used up the last byte, so the end is reported at once, with no empty line
    // after it.
    EXPECT_EQ(platform::atEndOfFile(f), 1);
    platform::closeDataFile(f);
}

TEST_F(PlatformFiles, BackslashPathsAndMissingOrOutsideFiles) {
    writeBytes(base / "data/x.bin", "12345");
    // Backslashes are accepted as path separators.
    int f = platform::openDataFile((base.string() + "\\data\\x.bin").c_str());
    ASSERT_GT(f, 0);
    char buf[16];
    EXPECT_EQ(platform::readDataBytes(buf, sizeof buf, f), 5);
    platform::closeDataFile(f);
    EXPECT_EQ(platform::openDataFile(path("data/none.bin").c_str()), 0);
    EXPECT_EQ(platform::openDataFile(path("data").c_str()), 0);            // a folder
    // Refused even though the path leads back inside the base.
    EXPECT_EQ(platform::openDataFile(path("data/../data/x.bin").c_str()), 0);
    EXPECT_EQ(platform::openDataFile("/etc/hostname"), 0);                  // outside the base
    // Handle 0 reads nothing and an unknown handle gives -1; closing -1 must be harmless.
    EXPECT_EQ(platform::readDataBytes(buf, 4, 0), 0);
    EXPECT_EQ(platform::readDataLine(buf, 4, 99), -1);
    platform::closeDataFile(-1);
}

TEST_F(PlatformFiles, AnArchiveStandsInForAMissingFolder) {
    // The zip is built in a sibling folder that is then removed, so map/001.map exists only inside
    // base/map.pkz, stored without its folder name.
    fs::path work = base.parent_path() / (base.filename().string() + "-zip");
    writeBytes(work / "map/001.map", "packed");
    std::string cmd = "cd '" + work.string() + "' && /usr/bin/python3 -c \"import zipfile; "
                      "z = zipfile.ZipFile('" + (base / "map.pkz").string() +
                      "', 'w'); z.write('map/001.map', '001.map'); z.close()\"";
    // Needs /usr/bin/python3; without it the test fails rather than skips.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::remove_all(work);
    platform::setBaseFolder(base.c_str());
    int f = platform::openDataFile(path("map/001.map").c_str());
    ASSERT_GT(f, 0);
    char buf[16] = {};
    EXPECT_EQ(platform::readDataBytes(buf, sizeof buf, f), 6);
    EXPECT_STREQ(buf, "packed");
    platform::closeDataFile(f);
}

TEST_F(PlatformFiles, SoundsKeepTheirTimingOnTheVirtualClock) {
    writeBytes(base / "sound/beep.wav", wavBytes(200));
    writeBytes(base / "sound/broken.wav", "RIFF\x10\0\0\0WAVEjunk");
    platform::setSoundLoadMode(platform::SoundDecode);
    int beep = platform::loadSound(path("sound/beep.wav").c_str());
    ASSERT_GE(beep, 0);
    EXPECT_EQ(platform::loadSound(path("sound/broken.wav").c_str()), -1);
    EXPECT_EQ(platform::loadSound(path("sound/missing.wav").c_str()), -1);

    // The test WAV plays for 200 ms of virtual time: still playing after 199 ms and finished at
    // 200.
    EXPECT_EQ(platform::soundPlaying(beep), 0);
    platform::playSound(beep, platform::PlayBackground);
    EXPECT_EQ(platform::soundPlaying(beep), 1);
    platform::waitMs(199);
    EXPECT_EQ(platform::soundPlaying(beep), 1);
    platform::waitMs(1);
    EXPECT_EQ(platform::soundPlaying(beep), 0);

    uint32_t t0 = platform::clockMs();
    platform::playSound(beep, platform::PlayWait);   // blocks for the whole sound
    EXPECT_EQ(platform::clockMs() - t0, 200u);

    // A looping sound stays playing far past its length until it is stopped.
    platform::playSound(beep, platform::PlayLoop);
    platform::waitMs(5000);
    EXPECT_EQ(platform::soundPlaying(beep), 1);
    platform::stopSound(beep);
    EXPECT_EQ(platform::soundPlaying(beep), 0);

    // One log entry for each playSound on a live handle: background, wait and loop.
    auto log = platform::headless::soundLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].name, "beep.wav");

    platform::freeSound(beep);
    EXPECT_EQ(platform::soundPlaying(beep), 0);   // a freed handle is dead
    // Every call on -1 or on the freed handle is ignored and adds nothing to the log.
    for (int h : {-1, beep}) {
        platform::playSound(h, platform::PlayBackground);
        platform::setSoundVolume(h, 100);
        platform::stopSound(h);
        platform::freeSound(h);
    }
    EXPECT_EQ(platform::headless::soundLog().size(), 3u);
}

TEST(PlatformRandom, SeededAndWithinBothEnds) {
    platform::seedRandom(7);
    std::vector<int> first;
    bool sawZero = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        // randomInt(n) covers 0 to n inclusive, and 2000 draws from 0 to 9 must hit both ends.
        int r = platform::randomInt(9);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 9);
        sawZero = sawZero || r == 0;
        sawTop = sawTop || r == 9;
        if (i < 20) first.push_back(r);
    }
    EXPECT_TRUE(sawZero && sawTop);
    // Seeding again with the same value replays the same sequence.
    platform::seedRandom(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(platform::randomInt(9), first[i]);
    // A bound of 0 or below gives 0.
    EXPECT_EQ(platform::randomInt(0), 0);
    EXPECT_EQ(platform::randomInt(-3), 0);
}

}  // namespace
