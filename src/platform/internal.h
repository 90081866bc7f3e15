// Pieces shared by the two platform backends: compositor, text, sound store and data files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// ---- compositor (common/compositor.cpp) ----
void initCompositor();
void shutdownCompositor();
// The back buffer: 640 x 480, 0x00RRGGBB.
uint32_t* screenBuffer();
// Off: every draw, clear and capture does nothing (a headless run that only plays the game).
void setDrawing(bool on);
bool drawingOn();
// Off: turned draws fetch their pixels one at a time even on a processor with AVX2 (the tests
// check that both ways draw the same picture).
void allowWideFetch(bool on);

// ---- frame costs (common/frame_costs.cpp) ----
// While kept, every presented frame's processor time is recorded with the part of it spent in
// drawing calls and the data files it read.
struct FrameCost {
    int64_t cpuNs = 0;
    int64_t drawNs = 0;
    int filesRead = 0;
    std::string firstFile;
};
void keepFrameCosts(bool on);
// Called by the backend as it presents a frame.
void endFrameCost();
void frameCostFileRead(const char* path);
const std::vector<FrameCost>& frameCosts();
int64_t monotonicNs();
extern bool g_keepFrameCosts;
extern int g_drawDepth;
extern int64_t g_drawNs;
// Times the outermost drawing call it is put in, while frame costs are kept.
class DrawTimer {
public:
    DrawTimer() : outer_(g_keepFrameCosts && g_drawDepth == 0), start_(outer_ ? monotonicNs() : 0) {
        ++g_drawDepth;
    }
    ~DrawTimer() {
        --g_drawDepth;
        if (outer_) g_drawNs += monotonicNs() - start_;
    }
    DrawTimer(const DrawTimer&) = delete;
    DrawTimer& operator=(const DrawTimer&) = delete;

private:
    bool outer_;
    int64_t start_;
};

// ---- text (common/text.cpp) ----
// Opens the game font: baseDir/font/ipag.ttf, then the system's IPAGothic. False when none.
bool initText(const char* baseDir);
void shutdownText();

// ---- sound store (common/sound.cpp) ----
enum class SoundOutput { Device, Silent };
// Silent: files are still decoded (a damaged file gives -1) but nothing is played; a sound
// played once counts as playing for its length on the platform clock.
bool initSound(SoundOutput output);
void shutdownSound();
// Called with the file name (no folder) of every sound started.
using SoundPlayedHook = void (*)(const char* fileName);
void setSoundPlayedHook(SoundPlayedHook hook);

// ---- data files (common/files.cpp) ----
void initFiles(const char* argv0);
void shutdownFiles();
// Reads a whole data file (archives included). False when it cannot be read.
bool readWholeFile(const char* path, std::vector<uint8_t>& out);
// The base folder given to setBaseFolder, normalised with '/'.
const std::string& baseFolder();
// The file name after the last '/' or '\'.
std::string fileNameOf(const char* path);

}  // namespace platform::detail
