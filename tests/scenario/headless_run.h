// Runs milteq-headless in a child process and reads its JSON state dump.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_files.h"

namespace scenario {

struct Run {
    int exitCode = -1;
    std::string dump;     // the JSON state
    std::string sounds;   // the sound log
};

inline std::filesystem::path tempDir(const std::string& name) { return testfiles::makeBase(name); }

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the headless game on base with the input script text and extra arguments.
inline Run runHeadless(const std::filesystem::path& base, const std::string& script,
                       const std::string& args) {
    auto work = tempDir("run");
    std::ofstream(work / "input.txt") << script;
    std::string cmd = std::string("'") + MILTEQ_HEADLESS_EXE + "' --base '" + base.string() +
                      "' --input '" + (work / "input.txt").string() + "' --dump '" +
                      (work / "dump.json").string() + "' --sounds '" +
                      (work / "sounds.txt").string() + "' " + args;
    Run run;
    int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.dump = readFile(work / "dump.json");
    run.sounds = readFile(work / "sounds.txt");
    std::filesystem::remove_all(work);
    return run;
}

// The first number stored under "key" in the dump (top-level keys are unique).
inline long long field(const std::string& dump, const std::string& key) {
    size_t at = dump.find("\"" + key + "\":");
    if (at == std::string::npos) return -999999;
    return std::strtoll(dump.c_str() + at + key.size() + 3, nullptr, 10);
}

}  // namespace scenario
