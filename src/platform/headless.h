// Controls of the headless backend: scripted input, frame limit, screenshots, sound log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::headless {

// One input sample: the pad bits held and whether the Escape key is down.
struct InputSample {
    int padBits = 0;
    bool escape = false;
};

// Parses an input script ("N KEYS" per line, KEYS "-" or keys joined by '+'; '#' comments).
// False with a message naming the line when the script is malformed.
bool parseInputScript(const std::string& text, std::vector<InputSample>& samples,
                      std::string& error);

struct Options {
    std::vector<InputSample> input;
    long frameLimit = 100000;                       // stop after this many presented frames
    uint64_t seed = 1;
    std::vector<std::pair<long, std::string>> shots;  // presented frame (1-based) -> PNG path
    bool drawing = true;                            // false: play the game without drawing it
    bool logSounds = true;                          // false: soundLog stays empty (long runs)
    bool frameCosts = false;                        // true: frameCostTable() is kept
    // When set, asked once for every input sample instead of the script (route finding).
    std::function<InputSample()> inputSource;
};

void configure(const Options& options);

// Thrown by presentFrame once the frame limit is reached; the runner catches it.
struct FrameLimitReached {};

long framesPresented();
// Input samples consumed so far.
long samplesRead();

// Sounds started so far: presented-frame number and file name.
struct SoundPlay {
    long frame;
    std::string name;
};
const std::vector<SoundPlay>& soundLog();

// With Options::frameCosts, one line per presented frame, tab-separated: the frame number, its
// processor time in ms, the part of it in drawing calls, the rest (game logic, loading), the
// number of data files it read and the first of them ("-" for none). Frame 1 includes start-up.
std::string frameCostTable();

// Writes the current back buffer as a PNG. False on failure.
bool writeScreenshot(const std::string& path);

}  // namespace platform::headless
