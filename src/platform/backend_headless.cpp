// Headless backend: no window and no sound device; a virtual clock, scripted input and
// screenshots, for tests, replays and benchmarks.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <sstream>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

headless::Options g_options;
// The virtual clock in milliseconds; only waitMs and waitForNextFrame move it, so clockMs stands
// still within a frame.
uint32_t g_clock = 0;
long g_frames = 0;
long g_samples = 0;
std::vector<headless::SoundPlay> g_soundLog;

void recordSound(const char* name) {
    // Each sound is stamped with the number of frames presented so far, so sounds before the first
    // present carry frame 0.
    if (g_options.logSounds) g_soundLog.push_back({g_frames, name});
}

headless::InputSample g_asked;
long g_askedFor = -1;

// With a callback source, it is asked once per sample index and cached, so escapeKeyDown and
// readPadBits in the same step see one sample. With a script, past its end there is no sample and
// no key is down.
const headless::InputSample* nextSample() {
    if (g_options.inputSource) {
        if (g_askedFor != g_samples) {
            g_asked = g_options.inputSource();
            g_askedFor = g_samples;
        }
        return &g_asked;
    }
    if (g_samples < static_cast<long>(g_options.input.size())) return &g_options.input[g_samples];
    return nullptr;
}

struct KeyName {
    const char* name;
    int bits;
    bool escape;
};
// The bits follow the same layout as the window backend's readPadBits; only esc sets escape.
constexpr KeyName kKeys[] = {
    {"down", 0x1, false},  {"left", 0x2, false},   {"right", 0x4, false}, {"up", 0x8, false},
    {"z", 0x10, false},    {"x", 0x20, false},     {"c", 0x40, false},    {"a", 0x80, false},
    {"s", 0x100, false},   {"d", 0x200, false},    {"q", 0x400, false},   {"w", 0x800, false},
    {"esc", 0x1000, true}, {"space", 0x2000, false},
};

}  // namespace

namespace headless {

// Each line is "N KEYS" and adds N copies of one sample, e.g. "30 right+z" adds 30 samples with
// bits 0x14; "-" means no key, and blank or # lines are skipped. On failure, samples keeps the
// lines read before the bad one.
bool parseInputScript(const std::string& text, std::vector<InputSample>& samples,
                      std::string& error) {
    samples.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        long count = -1;
        std::string keys, extra;
        // Missing fields, a negative count or a third field fail; a count of 0 is accepted and
        // adds nothing.
        if (!(fields >> count >> keys) || count < 0 || (fields >> extra)) {
            error = "line " + std::to_string(lineNo) + ": expected 'N KEYS'";
            return false;
        }
        // The cap bounds the memory one line can make insert allocate.
        if (count > 10000000) {
            error = "line " + std::to_string(lineNo) + ": count too large";
            return false;
        }
        InputSample sample;
        if (keys != "-") {
            std::istringstream parts(keys);
            std::string key;
            while (std::getline(parts, key, '+')) {
                bool known = false;
                for (const KeyName& k : kKeys)
                    if (key == k.name) {
                        sample.padBits |= k.bits;
                        sample.escape = sample.escape || k.escape;
                        known = true;
                    }
                if (!known) {
                    error = "line " + std::to_string(lineNo) + ": unknown key '" + key + "'";
                    return false;
                }
            }
        }
        samples.insert(samples.end(), static_cast<size_t>(count), sample);
    }
    return true;
}

// Every counter, the clock, the sound log and the random seed start afresh, so two runs with the
// same options repeat each other.
void configure(const Options& options) {
    g_options = options;
    g_frames = 0;
    g_samples = 0;
    g_askedFor = -1;
    g_clock = 0;
    g_soundLog.clear();
    seedRandom(options.seed);
    detail::setDrawing(options.drawing);
    detail::keepFrameCosts(options.frameCosts);
}

long framesPresented() { return g_frames; }
long samplesRead() { return g_samples; }
const std::vector<SoundPlay>& soundLog() { return g_soundLog; }

std::string frameCostTable() {
    std::string table = "# frame\tcpu_ms\tdraw_ms\tlogic_ms\tfiles_read\tfirst_file\n";
    char line[128];
    long frame = 0;
    for (const detail::FrameCost& c : detail::frameCosts()) {
        // The logic column is CPU time minus draw time; nanoseconds become milliseconds by
        // dividing by 1e6.
        std::snprintf(line, sizeof line, "%ld\t%.4f\t%.4f\t%.4f\t%d\t", ++frame, c.cpuNs / 1e6,
                      c.drawNs / 1e6, (c.cpuNs - c.drawNs) / 1e6, c.filesRead);
        table += line;
        table += c.firstFile.empty() ? "-" : c.firstFile;
        table += '\n';
    }
    return table;
}

bool writeScreenshot(const std::string& path) {
    // The surface wraps the screen pixels in place and is freed before returning, whether the save
    // worked or not.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(screenPixels()), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4,
        SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace headless

int initialise(const WindowSettings&) {
    detail::initCompositor();
    detail::initText(detail::baseFolder().c_str());
    detail::initSound(detail::SoundOutput::Silent);
    detail::setSoundPlayedHook(recordSound);
    return 0;
}

void shutdown() {
    detail::shutdownSound();
    detail::shutdownText();
    detail::shutdownCompositor();
}

int pumpMessages() { return 0; }

uint32_t clockMs() { return g_clock; }

void waitMs(int ms) {
    if (ms > 0) g_clock += static_cast<uint32_t>(ms);
}

void waitForNextFrame(uint32_t frameMark) {
    // Unsigned subtraction, so a mark ahead of the clock gives a large elapsed value and the clock
    // is left alone.
    uint32_t elapsed = g_clock - frameMark;
    // For example, mark 100 and clock 105 set the clock to 116; a frame that already took 16 ms or
    // more is not padded.
    if (elapsed < 16) g_clock = frameMark + 16;
}

int readPadBits() {
    const headless::InputSample* s = nextSample();
    // Every call consumes one sample, even past the script's end.
    ++g_samples;
    return s ? s->padBits : 0;
}

bool escapeKeyDown() {
    // Does not advance g_samples, so it reads the sample the next readPadBits will consume.
    const headless::InputSample* s = nextSample();
    return s && s->escape;
}

void presentFrame() {
    detail::endFrameCost();
    ++g_frames;
    // Frame numbers for shots are 1-based, counted after this frame's increment.
    for (const auto& [frame, path] : g_options.shots)
        if (frame == g_frames && !headless::writeScreenshot(path))
            std::fprintf(stderr, "milteq-headless: cannot write %s\n", path.c_str());
    // The screenshot for the last frame is written before the throw ends the run.
    if (g_frames >= g_options.frameLimit) throw headless::FrameLimitReached{};
}

}  // namespace platform

