// milteq-headless: the game without window or sound device, driven by an input script.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "app/state_dump.h"
#include "core/game_folders.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: milteq-headless [--base DIR] [--input FILE] [--frames N] [--seed N]\n"
                 "                       [--dump FILE|-] [--shot N:FILE]... [--sounds FILE] [--no-draw]\n"
                 "                       [--frame-times FILE]\n");
}

// Base 10 only, and the whole text must be used: "12x", "0x10" and "" are all refused.
bool parseLong(const std::string& text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0) return false;
    out = v;
    return true;
}

// "-" means standard output; otherwise success is the stream's state after writing.
bool writeText(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::cout << text << std::flush;
        return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string base, inputPath, dumpPath, soundsPath, frameTimesPath;
    platform::headless::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            // A flag with no value after it prints usage and exits with 2.
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (arg == "--base") base = next();
        else if (arg == "--input") inputPath = next();
        else if (arg == "--dump") dumpPath = next();
        else if (arg == "--sounds") soundsPath = next();
        else if (arg == "--no-draw") options.drawing = false;
        else if (arg == "--frame-times") {
            frameTimesPath = next();
            // Per-frame costs are only gathered when their table will be written.
            options.frameCosts = true;
        }
        else if (arg == "--frames") {
            // Negative counts are refused; 0 is accepted, and then the game never runs but the
            // dump and logs are still written.
            if (!parseLong(next(), n) || n < 0) return usage(), 2;
            options.frameLimit = n;
        } else if (arg == "--seed") {
            if (!parseLong(next(), n)) return usage(), 2;
            // A negative seed wraps to a large unsigned value, so -1 becomes 2^64 − 1.
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--shot") {
            std::string shotArg = next();
            size_t colon = shotArg.find(':');
            // Splits at the first colon, so "30:a.png" is frame 30 into a.png; the file name may
            // itself contain colons; frame numbers start at 1.
            if (colon == std::string::npos || !parseLong(shotArg.substr(0, colon), n) || n < 1)
                return usage(), 2;
            options.shots.emplace_back(n, shotArg.substr(colon + 1));
        } else {
            usage();
            return 2;
        }
    }
    // The game folder: the one given, else the current folder when it holds the game, else
    // found like the game's (beside the program, or installed).
    FolderSearch search = thisProcessSearch();
#ifdef MILTEQ_DATA_FROM_PROGRAM
    search.dataFromProgram = MILTEQ_DATA_FROM_PROGRAM;
#endif
    // Only a run that writes the sound log keeps one, so an hour of play holds no growing list.
    options.logSounds = !soundsPath.empty();
    // With no base, the current folder is used only if it holds the game; otherwise base stays
    // empty for findGameFolders to search. A relative base is made absolute, or left as given if
    // getcwd fails.
    if (base.empty()) {
        if (holdsGame(search.workingDir)) base = search.workingDir;
    } else if (base[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) base = std::string(cwd) + "/" + base;
    }
    if (!inputPath.empty()) {
        std::ifstream in(inputPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "milteq-headless: cannot read %s\n", inputPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // A script that fails to parse stops the run with 2 before anything starts.
        if (!platform::headless::parseInputScript(text.str(), options.input, error)) {
            std::fprintf(stderr, "milteq-headless: %s: %s\n", inputPath.c_str(), error.c_str());
            return 2;
        }
    }
    // Configured before runProgram, which starts the platform with these options.
    platform::headless::configure(options);

    int result = 0;
    bool stoppedEarly = false;
    if (options.frameLimit > 0) {
        try {
            search.base = base;
            const GameFolders folders = findGameFolders(search);
            result = runProgram(folders.base.c_str(), folders.save.c_str());
        } catch (const platform::headless::FrameLimitReached&) {
            stoppedEarly = true;
        }
    }

    bool ok = true;
    // Each write happens even after an earlier one fails, because writeText is evaluated before
    // ok.
    if (!dumpPath.empty()) ok = writeText(dumpPath, dumpGameState() + "\n") && ok;
    if (!frameTimesPath.empty()) ok = writeText(frameTimesPath, platform::headless::frameCostTable()) && ok;
    if (!soundsPath.empty()) {
        std::string log;
        for (const auto& play : platform::headless::soundLog())
            log += std::to_string(play.frame) + " " + play.name + "\n";
        ok = writeText(soundsPath, log) && ok;
    }
    if (stoppedEarly) platform::shutdown();   // frees the pictures, sounds and music too
    if (!ok) return 1;
    // Any nonzero result from the game is reported as 1.
    return result == 0 ? 0 : 1;
}
