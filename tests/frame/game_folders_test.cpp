// Finding the game folder and the save folder: portable, installed, and saves that cannot go
// where they would be lost; a save made in the user's folder is read back from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_folders.h"
#include "scenario/world.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

class GameFolderSearch : public ::testing::Test {
protected:
    void SetUp() override { root = fs::canonical(testfiles::makeBase("folders")); }
    void TearDown() override { fs::remove_all(root); }
    // A folder holding the game's data/ (or only its archive).
    fs::path game(const std::string& at, bool archive = false) {
        fs::path dir = root / at;
        if (archive) testfiles::writeBytes(dir / "data.pkz", "PK");
        else fs::create_directories(dir / "data");
        return dir;
    }
    FolderSearch search(const fs::path& program, const fs::path& working = {}) {
        FolderSearch s;
        s.programDir = program.string();
        s.workingDir = working.string();
        s.xdgDataHome = (root / "xdg").string();
        s.home = (root / "home").string();
        return s;
    }
    fs::path root;
};

TEST_F(GameFolderSearch, PortableAndInstalledGamesFindTheirFiles) {
    struct Case {
        const char* what;
        const char* gameAt;        // where data/ is made ("" for nowhere)
        const char* programAt;
        const char* workingAt;
        const char* base;          // expected, below root
        const char* save;
        bool installed;
    };
    const Case cases[] = {
        {"portable", "p", "p", "elsewhere", "p", "p/save", false},
        {"installed", "usr/share/milteq", "usr/bin", "elsewhere", "usr/share/milteq", "xdg/milteq", true},
        {"installed among games", "usr/share/milteq", "usr/games", "", "usr/share/milteq", "xdg/milteq", true},
        {"started from its folder", "w", "bin", "w", "w", "w/save", false},
        {"nowhere", "", "bin", "elsewhere", "bin", "xdg/milteq", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root);
        if (*c.gameAt) game(c.gameAt);
        fs::create_directories(root / c.programAt);
        if (*c.workingAt) fs::create_directories(root / c.workingAt);
        const GameFolders f = findGameFolders(search(root / c.programAt, *c.workingAt ? root / c.workingAt : fs::path()));
        EXPECT_EQ(f.base, (root / c.base).string());
        EXPECT_EQ(f.save, (root / c.save).string());
        EXPECT_EQ(f.installed, c.installed);
        EXPECT_TRUE(fs::is_directory(f.save));   // made at once, so saves can be read back
    }
}

TEST_F(GameFolderSearch, SavesGoToTheUserFolderWhenTheGameFolderCannotTakeThem) {
    // A file where save/ should be: nothing can be written there.
    fs::path portable = game("p", true);
    testfiles::writeBytes(portable / "save", "not a folder");
    FolderSearch s = search(portable);
    GameFolders f = findGameFolders(s);
    EXPECT_EQ(f.base, portable.string());
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.save, (root / "xdg/milteq").string());

    // $XDG_DATA_HOME must be absolute; otherwise the data folder in the home folder.
    s.xdgDataHome = "relative/xdg";
    EXPECT_EQ(findGameFolders(s).save, (root / "home/.local/share/milteq").string());
    s.xdgDataHome.clear();
    EXPECT_EQ(findGameFolders(s).save, (root / "home/.local/share/milteq").string());

    // A game folder given outright is used as it is, its save/ when it can be written.
    s = search(root / "bin");
    s.base = game("given").string();
    f = findGameFolders(s);
    EXPECT_EQ(f.base, s.base);
    EXPECT_EQ(f.save, (root / "given/save").string());

    EXPECT_TRUE(saveFolderUsable((root / "new/deep/save").string()));
    EXPECT_FALSE(saveFolderUsable((portable / "save").string()));
    EXPECT_FALSE(saveFolderUsable(""));
    EXPECT_EQ(fs::directory_iterator(root / "new/deep/save"), fs::directory_iterator());   // no probe left
}

// The headless game on a folder whose save/ cannot be written: the settings go to the user's
// folder and the next start reads them back from there.
TEST(GameFolderSaves, SettingsSavedInTheUserFolderAreReadBack) {
    fs::path base = scenario::makeWorld("user-saves", "");
    fs::remove_all(base / "save");
    testfiles::writeBytes(base / "save", "not a folder");
    fs::path xdg = base.string() + "-xdg";
    fs::remove_all(xdg);
    // Title, "設定", the volume row raised once, "設定保存".
    const std::string script = "150 -\n1 down\n9 -\n1 down\n9 -\n1 down\n9 -\n1 z\n30 -\n"
                               "1 down\n9 -\n1 z\n2 -\n1 up\n9 -\n1 up\n9 -\n100 -\n1 z\n60 -\n";
    auto run = [&](const std::string& input, long frames) {
        fs::path work = testfiles::makeBase("user-saves-run");
        std::ofstream(work / "input.txt") << input;
        const std::string cmd = "XDG_DATA_HOME='" + xdg.string() + "' '" + MILTEQ_HEADLESS_EXE +
                                "' --base '" + base.string() + "' --input '" + (work / "input.txt").string() +
                                "' --frames " + std::to_string(frames) + " --dump '" + (work / "dump.json").string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::string dump = scenario::readFile(work / "dump.json");
        fs::remove_all(work);
        return dump;
    };
    EXPECT_EQ(scenario::field(run(script, 600), "volumePercent"), 1);
    EXPECT_TRUE(fs::is_regular_file(xdg / "milteq/config.ini"));
    EXPECT_EQ(scenario::field(run("", 150), "volumePercent"), 1);
    fs::remove_all(base);
    fs::remove_all(xdg);
}

}  // namespace
