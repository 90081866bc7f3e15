// The thin platform layer: window, drawing, text, sound, input, clock and data files.
//
// Game code includes this header only; it never sees SDL. Two backends implement it and are
// chosen at link time: the SDL window backend (milteq) and the headless backend
// (milteq-headless, tests). Both share the same software compositor, so a headless
// screenshot is exactly the picture a player sees.
//
// Handles are ints; -1 means "not loaded". Drawing, playing or freeing -1 does nothing, so a
// missing file never stops the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// ---- lifetime -------------------------------------------------------------------------------

struct WindowSettings {
    const char* title = "";
    int windowed = 1;           // 1 windowed, 0 full screen
    int noHardwareAcceleration = 0;
};

// Settings are applied before initialising. Returns 0, or -1 when the platform cannot start.
int initialise(const WindowSettings& settings);
void shutdown();

// Handles window events. Returns nonzero once the window was closed or the game must end.
int pumpMessages();

// ---- clock, pacing and randomness -----------------------------------------------------------

// Milliseconds since an arbitrary start; wraps like any 32-bit tick count.
uint32_t clockMs();
// Blocks for the given milliseconds (the headless clock jumps ahead at once).
void waitMs(int ms);
// Returns once at least 16 ms have passed since frameMark, keeping the display's pace at 60
// frames per second without spinning a core for the whole wait.
void waitForNextFrame(uint32_t frameMark);

void seedRandom(uint64_t seed);
// Uniform random integer 0..n, both ends included (0 when n <= 0).
int randomInt(int n);

// ---- input ----------------------------------------------------------------------------------

// The pad bit pattern: Down 0x1, Left 0x2, Right 0x4, Up 0x8, buttons 0..9 at 0x10 << n, read
// from the first joypad and the keyboard together.
int readPadBits();
// The keyboard's Escape key, read directly.
bool escapeKeyDown();

// ---- images and drawing -----------------------------------------------------------------------

enum BlendMode { BlendNone = 0, BlendAlpha = 1, BlendAdd = 2, BlendSubtract = 3 };

// PNG or BMP. Pure green (0, 255, 0) and the PNG alpha channel are the picture's transparency.
int loadImage(const char* path);
// Cuts the picture row by row into `total` cells of w x h (cols x rows grid); handles[] gets
// one handle per cell. Returns 0, or -1 with every handle -1 when the file cannot be read.
int loadImageCells(const char* path, int total, int cols, int rows, int w, int h, int* handles);
void freeImage(int image);
void freeAllImages();
// Returns 0 and the size, or -1 for a handle that is not loaded.
int imageSize(int image, int* w, int* h);
// A blank (black) offscreen image.
int createImage(int w, int h);
// Copies the screen rectangle (x1, y1)-(x2, y2) (right and bottom exclusive) into the image.
void captureScreen(int x1, int y1, int x2, int y2, int image);

void clearScreen();
void presentFrame();

void setBlendMode(int mode, int value);
void drawImage(int x, int y, int image, bool transparent);
void drawMirroredImage(int x, int y, int image, bool transparent);
void drawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int image, bool transparent,
                     bool mirrored);
// Stretched to fill (x1, y1)-(x2, y2), right and bottom exclusive.
void drawScaledImage(int x1, int y1, int x2, int y2, int image, bool transparent);
void drawRotatedImage(double cx, double cy, double scale, double angle, int image,
                      bool transparent, bool mirrored);
// Loads a picture file, draws it once and frees it again.
void drawImageFile(int x, int y, const char* path, bool transparent);

uint32_t makeColour(int r, int g, int b);
// Right and bottom exclusive, like the original kit's boxes.
void drawRect(int x1, int y1, int x2, int y2, uint32_t colour, bool filled);

// The game's one font (a plain 18-pixel Japanese gothic face, no smoothing). Text is UTF-8.
void drawText(int x, int y, const char* text, uint32_t colour);
// Pixel width of the first `length` bytes of the text (length < 0: the whole text).
int measureText(const char* text, int length);

// The frame being built, 640 x 480, 0x00RRGGBB per pixel (for tests and screenshots).
const uint32_t* screenPixels();

// ---- sound ----------------------------------------------------------------------------------

enum SoundLoadMode { SoundDecode = 0, SoundStream = 3 };
enum PlayMode { PlayWait = 0, PlayBackground = 1, PlayLoop = 3 };

void setSoundLoadMode(int mode);
// WAV or MP3; effects get three playback buffers so one sound can overlap itself three times.
int loadSound(const char* path);
void freeSound(int sound);
// PlayWait blocks until the sound has played to its end.
void playSound(int sound, int mode);
void stopSound(int sound);
int soundPlaying(int sound);
void setSoundVolume(int sound, int volume);   // 0..255

// ---- data files -----------------------------------------------------------------------------

// Paths are full paths under the base folder, '/' or '\' separated. A folder "X" below the base
// folder may be replaced by an archive "X.pkz" (zip) read transparently.
void setBaseFolder(const char* baseDir);
// The save slots and settings may live outside the base folder: files under saveDir are read
// as the base folder's "save" folder. Empty: the base folder's own save/.
void setSaveFolder(const char* saveDir);
// Returns a handle > 0, or 0 when the file cannot be opened.
int openDataFile(const char* path);
// True when the folder (or an archive standing in for it) is there.
bool folderExists(const char* path);
// True when the folder (or its archive) holds at least one file or folder.
bool folderHasFiles(const char* path);
// Returns the bytes read.
int readDataBytes(void* buffer, int size, int file);
// Reads one line without its line end into buffer (always terminated); -1 at end of file.
int readDataLine(char* buffer, int size, int file);
int atEndOfFile(int file);
void closeDataFile(int file);

// ---- text encodings ----------------------------------------------------------------------

// The settings, message and shop files are Shift-JIS (code page 932); the game works in UTF-8.
// Bytes that do not decode become '?'.
std::string cp932ToUtf8(std::string_view text);
// Characters code page 932 cannot hold become '?'.
std::string utf8ToCp932(std::string_view text);

}  // namespace platform
