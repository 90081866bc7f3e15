// Scenario worlds: a temporary game folder over the test floors, a debug start, input scripts.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scenario/headless_run.h"

namespace scenario {

// A game folder sharing the test world's pictures, sounds and floors, with its own save/.
// debugIni (UTF-8, written in Shift-JIS) starts play directly when not empty.
inline std::filesystem::path makeWorld(const std::string& name, const std::string& debugIni) {
    namespace fs = std::filesystem;
    fs::path base = tempDir(name);
    fs::create_directories(base / "save");
    for (const char* folder : {"data", "sound", "font", "map", "text"})
        fs::create_directory_symlink(fs::path(MILTEQ_TEST_WORLD) / folder, base / folder);
    if (!debugIni.empty())
        std::ofstream(base / "debug.ini", std::ios::binary) << platform::utf8ToCp932(debugIni);
    return base;
}

// A debug start on a floor and entry point; extra lines go to [PlayerData].
inline std::string debugStart(const std::string& floor, int entry, const std::string& playerData = "") {
    return "[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\nマップファイル=" + floor +
           "\r\nスタート地点番号=" + std::to_string(entry) + "\r\n[PlayerData]\r\nライフポイント=1\r\n" +
           "マジックポイント=16\r\nブレイズショットLV=1\r\n" + playerData;
}

// Input for a debug start counted in play frames. Start-up reads 99 samples; the first play
// frame reads one more and its fade-in 17, which hold the first frame's keys; every later
// play frame reads one.
class PlayScript {
public:
    PlayScript() { text_ = "99 -\n"; }
    PlayScript& play(int frames, const std::string& keys) {
        if (frames <= 0) return *this;
        if (first_) {
            text_ += "18 " + keys + "\n";
            first_ = false;
            --frames;
        }
        if (frames > 0) text_ += std::to_string(frames) + " " + keys + "\n";
        played_ += frames;
        return *this;
    }
    PlayScript& raw(const std::string& lines) {
        text_ += lines;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool first_ = true;
    int played_ = 0;
};

// Presented frames after P play frames of a debug start.
constexpr long framesAfterPlay(int p) { return 116 + p; }

// Numbers stored under "key" (an array), in order.
inline std::vector<long long> numbers(const std::string& dump, const std::string& key) {
    std::vector<long long> out;
    size_t at = dump.find("\"" + key + "\":");
    if (at == std::string::npos) return out;
    at += key.size() + 3;
    int depth = 0;
    for (size_t i = at; i < dump.size(); ++i) {
        char c = dump[i];
        if (c == '[') ++depth;
        else if (c == ']') {
            if (--depth == 0) break;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            out.push_back(std::strtoll(dump.c_str() + i, &end, 10));
            i = static_cast<size_t>(end - dump.c_str()) - 1;
        }
    }
    return out;
}

// The first real number stored under "key".
inline double real(const std::string& dump, const std::string& key) {
    size_t at = dump.find("\"" + key + "\":");
    if (at == std::string::npos) return -999999;
    return std::strtod(dump.c_str() + at + key.size() + 3, nullptr);
}

}  // namespace scenario
