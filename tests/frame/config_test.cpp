// The settings file: Shift-JIS profile format, key defaults and writing back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/assets.h"
#include "core/config.h"
#include "core/dynstring.h"
#include "core/input.h"
#include "core/profile_file.h"
#include "core/scene.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// The settings file is stored in CP932, so test text written in UTF-8 is converted before it is
// written.
std::string sjis(const std::string& utf8) { return platform::utf8ToCp932(utf8); }

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConfigFile : public ::testing::Test {
protected:
    // Each test works in its own temporary folder named by process id, emptied first, with
    // built-in bindings and fixed values for the three settings, so every expectation starts from
    // known state.
    void SetUp() override {
        base = fs::temp_directory_path() / ("milteq-config-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "save");
        baseDir.assign(base.c_str());
        platform::setBaseFolder(base.c_str());
        setBuiltInBindings();
        windowMode = 1;
        volumePercent = 0;
        noHardwareAcceleration = 0;
    }
    void TearDown() override { fs::remove_all(base); }
    // The stream is binary so the \r\n line ends reach the file unchanged.
    void writeConfig(const std::string& utf8Text) {
        std::ofstream(base / "save/config.ini", std::ios::binary) << sjis(utf8Text);
    }
    std::vector<int> boundButtons() {
        return std::vector<int>(bindings.button, bindings.button + LogicalButtonCount);
    }
    fs::path base;
};

// Only volume and jump are given; the other bindings take each key's own default, giving 1, 2, 5,
// 3, 0, 4, 8 with the jump slot read as 5.
TEST_F(ConfigFile, MissingKeysTakeTheirOwnDefaults) {
    writeConfig("[Config]\r\nBGMボリューム=55\r\nジャンプ=5\r\n");
    readConfigFile();
    EXPECT_EQ(volumePercent, 55);
    EXPECT_EQ(windowMode, 1);
    EXPECT_EQ(boundButtons(), (std::vector<int>{1, 2, 5, 3, 0, 4, 8}));
    EXPECT_EQ(noHardwareAcceleration, 0);
}

// The section name matches whatever its case, and the value is trimmed; only "1" gives full screen
// (windowMode 0), while 0, 2 and "x" leave windowMode at 1.
TEST_F(ConfigFile, ScreenModeOneMeansFullScreen) {
    struct Case {
        const char* value;
        int windowMode;
    } cases[] = {{"1", 0}, {"0", 1}, {"2", 1}, {"x", 1}, {" 1 ", 0}};
    for (const Case& c : cases) {
        windowMode = 1;
        writeConfig(std::string("[config]\nスクリーンモード=") + c.value + "\n");
        readConfigFile();
        EXPECT_EQ(windowMode, c.windowMode) << c.value;
    }
}

TEST_F(ConfigFile, AFileWithNoSettingIsLikeNoFile) {
    // Nothing of the settings in it: the fresh-install defaults, not each key's own default
    // (which would put Menu on the button the keyboard sends as Escape).
    const std::string noSettings[] = {
        "",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe garbage", 24),
        sjis("[Other]\r\nBGMボリューム=55\r\n"),
        sjis("[Config]\r\nメモ=残す\r\n"),
    };
    // An empty file, binary junk, a known key in another section and an unknown key in [Config]
    // all hold no setting, so volume stays 0 and the built-in bindings 0, 1, 0, 1, 2, 3, 4 stay in
    // place.
    for (const std::string& text : noSettings) {
        setBuiltInBindings();
        volumePercent = 0;
        std::ofstream(base / "save/config.ini", std::ios::binary) << text;
        readConfigFile();
        EXPECT_EQ(volumePercent, 0) << text;
        EXPECT_EQ(windowMode, 1) << text;
        EXPECT_EQ(boundButtons(), (std::vector<int>{0, 1, 0, 1, 2, 3, 4})) << text;
    }
    // One setting is enough to make it a settings file: the rest take their own defaults.
    writeConfig("[Config]\r\n3Dアクセラレータを使用しない=0\r\n");
    readConfigFile();
    EXPECT_EQ(volumePercent, 80);
    EXPECT_EQ(boundButtons(), (std::vector<int>{1, 2, 2, 3, 0, 4, 8}));
}

// Writing replaces the volume line in place and adds the missing keys after it in a fixed order;
// the comment, the other sections, the unknown key, the blank line and the [Tail] line without a
// final newline stay as they were.
TEST_F(ConfigFile, WritingKeepsOtherSectionsAndKeys) {
    writeConfig("; written by hand\r\n[Other]\r\nBGMボリューム=3\r\n[Config]\r\nメモ=残す\r\n"
                "BGMボリューム=10\r\n\r\n[Tail]\r\nx=1");
    windowMode = 0;
    volumePercent = 65;
    bindings.button[Menu] = 9;
    ASSERT_TRUE(writeConfigFile());
    std::string text = platform::cp932ToUtf8(readBytes(base / "save/config.ini"));
    EXPECT_EQ(text,
              "; written by hand\r\n[Other]\r\nBGMボリューム=3\r\n[Config]\r\nメモ=残す\r\n"
              "BGMボリューム=65\r\nスクリーンモード=1\r\n決定=0\r\nキャンセル=1\r\nジャンプ=0\r\n"
              "ショット=1\r\nショットチェンジ=2\r\nダッシュ=3\r\nメニュー表示=9\r\n"
              "3Dアクセラレータを使用しない=0\r\n\r\n[Tail]\r\nx=1");
    // And it reads back as written.
    setBuiltInBindings();
    volumePercent = 0;
    windowMode = 1;
    readConfigFile();
    EXPECT_EQ(volumePercent, 65);
    EXPECT_EQ(windowMode, 0);
    EXPECT_EQ(bindings.button[Menu], 9);
}

// With the save folder gone, writing creates it again; windowMode 1 is written as スクリーンモード=0, and
// no .tmp file is left behind.
TEST_F(ConfigFile, WritingCreatesTheFileAndItsFolder) {
    fs::remove_all(base / "save");
    volumePercent = 40;
    ASSERT_TRUE(writeConfigFile());
    std::string text = platform::cp932ToUtf8(readBytes(base / "save/config.ini"));
    EXPECT_EQ(text.rfind("[Config]\r\nスクリーンモード=0\r\nBGMボリューム=40\r\n", 0), 0u) << text;
    EXPECT_FALSE(fs::exists(base / "save/config.ini.tmp"));
}

// A path under an existing file cannot be written, and a folder at the .tmp path keeps the
// temporary file from being made; both writes fail and the old bytes stay as they were.
TEST_F(ConfigFile, AFailedWriteLeavesTheOldFile) {
    writeConfig("[Config]\r\nBGMボリューム=10\r\n");
    std::string before = readBytes(base / "save/config.ini");
    EXPECT_FALSE(writeFileReplacing((base / "save/config.ini/inside").string(), "x"));
    fs::create_directory(base / "save/config.ini.tmp");   // the temporary file cannot be made
    volumePercent = 99;
    EXPECT_FALSE(writeConfigFile());
    EXPECT_EQ(readBytes(base / "save/config.ini"), before);
}

// Sections and keys match whatever their case, and the first of two duplicate keys wins; values
// are trimmed of spaces and tabs, lose their quotes, fall back to the default when missing, and
// are cut to 255 bytes.
TEST(ProfileFile, ValuesAreTrimmedUnquotedAndCut) {
    std::string text = sjis("[A]\nk = \"quoted value\" \nK2=first\nk2=second\n[b]\n key =\t7\t\n"
                            "long=" + std::string(300, 'x') + "\nkana=" + std::string(200, 'x') +
                            "ああ\n");
    struct Case {
        const char* section;
        const char* key;
        std::string want;
    } cases[] = {
        {"A", "k", "quoted value"}, {"a", "k2", "first"},        {"B", "KEY", "7"},
        {"A", "key", "none"},       {"C", "k", "none"},          {"b", "long", std::string(255, 'x')},
        {"b", "kana", std::string(200, 'x') + "ああ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profileValue(text, c.section, c.key, "none"), c.want) << c.section << c.key;
    // 254 x's and a two-byte あ make 256 bytes; cutting at 255 would split the character, so the
    // whole character is dropped and 254 bytes remain.
    std::string cut = sjis("[s]\nv=" + std::string(254, 'x') + "あ\n");
    EXPECT_EQ(profileValue(cut, "s", "v", ""), std::string(254, 'x'));   // no half character
}

// Kanji and full-width kana take 2 bytes each and ASCII and half-width kana 1 each: 4 + 6 + 1 + 3
// + 1 + 2 bytes.
TEST(TextEncoding, Cp932RoundTripAndBadBytes) {
    std::string utf8 = "決定ボタン ABC ｶﾅ";
    std::string sj = platform::utf8ToCp932(utf8);
    EXPECT_EQ(sj.size(), 4u + 6u + 1u + 3u + 1u + 2u);
    EXPECT_EQ(platform::cp932ToUtf8(sj), utf8);
    // A lead byte with nothing after it and the byte 0xff each turn into '?', and a character the
    // code page lacks becomes '?' in the other direction.
    EXPECT_EQ(platform::cp932ToUtf8(std::string("A\x81") ), "A?");          // cut lead byte
    EXPECT_EQ(platform::cp932ToUtf8(std::string("\xff" "B")), "?B");
    EXPECT_EQ(platform::utf8ToCp932("a\xf0\x9f\x98\x80" "b"), "a?b");       // not in the code page
}

}  // namespace
