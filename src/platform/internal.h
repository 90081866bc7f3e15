// Pieces shared by the two platform backends: compositor, text, sound store and data files.
#pragma once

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
