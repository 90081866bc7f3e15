// Sound store over SDL_mixer: effects decoded into memory with three playback buffers, music
// streamed; in silent mode (headless) sounds are decoded but only their timing is kept.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr int kBuffersPerSound = 3;
constexpr int kMixChannels = 128;
constexpr int kMaxSounds = 4096;
// A handle keeps the slot index in its low 12 bits and the slot's generation above them. 1 << 12
// is 4096, so every index below kMaxSounds fits.
constexpr int kIndexBits = 12;

struct Sound {
    bool used = false;
    // Raised by each load into this slot and kept by freeSound, so a handle from an earlier load
    // of the slot no longer matches in lookup.
    uint16_t generation = 0;
    bool streamed = false;
    std::string name;
    std::vector<uint8_t> bytes;     // a streamed file's bytes, read while it plays
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    uint32_t lengthMs = 0;          // 0 when unknown
    int volume = 255;
    // Playback buffers: the mixer channel of each, and (silent mode) when each started.
    int channel[kBuffersPerSound] = {-1, -1, -1};
    uint32_t startedMs[kBuffersPerSound] = {};
    // Set when a buffer starts and cleared later, by bufferPlaying or stopAll, once the buffer is
    // found finished.
    bool bufferBusy[kBuffersPerSound] = {};
    // The buffer after the one started last. Starting buffers 0, 1 and 2 leaves it at 0, which is
    // the one that started longest ago.
    int nextBuffer = 0;
    // Held per sound, not per buffer. In silent mode, while it is set, every busy buffer counts as
    // playing.
    bool looping = false;
};

detail::SoundOutput g_output = detail::SoundOutput::Silent;
bool g_mixerOpen = false;
int g_loadMode = SoundDecode;
std::vector<Sound> g_sounds;
int g_musicOwner = -1;              // index of the sound that owns the one music stream
detail::SoundPlayedHook g_hook = nullptr;

// Example: generation 3 in slot 5 gives (3 << 12) | 5 = 12293.
int handleOf(int index) { return (g_sounds[index].generation << kIndexBits) | index; }

// Splits the handle back apart: 12293 gives index 5 and generation 3. Returns null for a negative
// handle, an index past the store, a free slot or a generation that does not match.
Sound* lookup(int handle, int* indexOut = nullptr) {
    if (handle < 0) return nullptr;
    int index = handle & ((1 << kIndexBits) - 1);
    if (index >= static_cast<int>(g_sounds.size())) return nullptr;
    Sound& s = g_sounds[index];
    if (!s.used || (handle >> kIndexBits) != s.generation) return nullptr;
    if (indexOut) *indexOut = index;
    return &s;
}

bool devicePlays() { return g_output == detail::SoundOutput::Device && g_mixerOpen; }

// Maps 0..255 onto 0..MIX_MAX_VOLUME. With MIX_MAX_VOLUME at 128, 255 gives 128 and 128 gives 64.
int mixVolume(int volume) {
    if (volume < 0) volume = 0;
    if (volume > 255) volume = 255;
    return volume * MIX_MAX_VOLUME / 255;
}

// On a device, a buffer plays only while its channel still holds this chunk, since a finished
// channel may already carry another sound. In silent mode it plays until lengthMs has passed. The
// unsigned subtraction survives the clock wrapping, and a length of 0 never counts as playing.
bool bufferPlaying(Sound& s, int b) {
    if (!s.bufferBusy[b]) return false;
    if (devicePlays()) {
        if (s.streamed) return false;
        int ch = s.channel[b];
        bool on = ch >= 0 && Mix_Playing(ch) && Mix_GetChunk(ch) == s.chunk;
        if (!on) s.bufferBusy[b] = false;
        return on;
    }
    if (s.looping) return true;
    bool on = clockMs() - s.startedMs[b] < s.lengthMs;
    if (!on) s.bufferBusy[b] = false;
    return on;
}

bool musicPlaying(int index) {
    if (g_musicOwner != index) return false;
    Sound& s = g_sounds[index];
    if (devicePlays()) return Mix_PlayingMusic() != 0;
    return s.looping || clockMs() - s.startedMs[0] < s.lengthMs;
}

// Halts only channels that still hold this chunk, so a sound that has since taken over the channel
// keeps playing.
void stopAll(Sound& s, int index) {
    if (s.streamed) {
        if (g_musicOwner == index) {
            if (devicePlays()) Mix_HaltMusic();
            g_musicOwner = -1;
        }
    } else {
        for (int b = 0; b < kBuffersPerSound; ++b) {
            if (devicePlays() && s.bufferBusy[b] && s.channel[b] >= 0 &&
                Mix_GetChunk(s.channel[b]) == s.chunk)
                Mix_HaltChannel(s.channel[b]);
            s.bufferBusy[b] = false;
        }
    }
    s.looping = false;
}

}  // namespace

void setSoundLoadMode(int mode) { g_loadMode = mode == SoundStream ? SoundStream : SoundDecode; }

// Needs an open mixer. A streamed file's bytes are moved into the Sound, because the music reads
// them while it plays.
int loadSound(const char* path) {
    if (!g_mixerOpen) return -1;
    std::vector<uint8_t> bytes;
    if (!detail::readWholeFile(path, bytes) || bytes.empty()) return -1;
    Sound s;
    s.name = detail::fileNameOf(path);
    s.streamed = g_loadMode == SoundStream;
    if (s.streamed) {
        s.bytes = std::move(bytes);
        SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
        s.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!s.music) return -1;
        double seconds = Mix_MusicDuration(s.music);
        // A duration of zero or less is kept as 0 (unknown).
        s.lengthMs = seconds > 0 ? static_cast<uint32_t>(seconds * 1000.0) : 0;
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        s.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!s.chunk) return -1;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
            int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
            // The chunk holds samples in the mixer's format. Example: 44100 Hz, 16-bit, 2 channels
            // and alen 176400 give 44100 frames, which is 1000 ms.
            uint64_t frames = s.chunk->alen / static_cast<uint64_t>(bytesPerSample * channels);
            s.lengthMs = static_cast<uint32_t>(frames * 1000 / static_cast<uint64_t>(freq));
        }
    }
    s.used = true;
    int index = -1;
    // A free slot is reused before the store grows.
    for (int i = 0; i < static_cast<int>(g_sounds.size()); ++i)
        if (!g_sounds[i].used) {
            index = i;
            break;
        }
    if (index < 0) {
        // Stopping at kMaxSounds keeps every index within 12 bits. On failure, the data just
        // decoded is freed.
        if (static_cast<int>(g_sounds.size()) >= kMaxSounds) {
            if (s.chunk) Mix_FreeChunk(s.chunk);
            if (s.music) Mix_FreeMusic(s.music);
            return -1;
        }
        g_sounds.emplace_back();
        index = static_cast<int>(g_sounds.size()) - 1;
    }
    // The generation wraps within 14 bits and skips 0. A new slot goes from 0 to 1, and 0x3fff
    // wraps to 0 and then becomes 1.
    s.generation = static_cast<uint16_t>((g_sounds[index].generation + 1) & 0x3fff);
    if (s.generation == 0) s.generation = 1;
    g_sounds[index] = std::move(s);
    return handleOf(index);
}

void freeSound(int handle) {
    int index;
    Sound* s = lookup(handle, &index);
    if (!s) return;
    stopAll(*s, index);
    if (s->chunk) Mix_FreeChunk(s->chunk);
    if (s->music) Mix_FreeMusic(s->music);
    // The slot is emptied but keeps its generation, so the freed handle stays stale.
    uint16_t generation = s->generation;
    *s = Sound();
    s->generation = generation;
}

void playSound(int handle, int mode) {
    int index;
    Sound* s = lookup(handle, &index);
    if (!s) return;
    bool loop = mode == PlayLoop;
    // The hook runs for every start, with or without a device.
    if (g_hook) g_hook(s->name.c_str());
    if (s->streamed) {
        // There is only one music stream, so starting another streamed sound stops the one that
        // owned it.
        if (g_musicOwner >= 0 && g_musicOwner != index) stopAll(g_sounds[g_musicOwner], g_musicOwner);
        g_musicOwner = index;
        s->looping = loop;
        // musicPlaying uses this start time in silent mode.
        s->startedMs[0] = clockMs();
        if (devicePlays()) {
            Mix_VolumeMusic(mixVolume(s->volume));
            Mix_PlayMusic(s->music, loop ? -1 : 0);
        }
        if (mode == PlayWait) {
            if (devicePlays()) {
                while (Mix_PlayingMusic()) SDL_Delay(5);
            } else {
                // In silent mode the clock is moved on by the sound's length.
                waitMs(static_cast<int>(s->lengthMs));
            }
        }
        return;
    }
    // Take a free buffer, or restart the one that started longest ago.
    int b = -1;
    // This scan also clears the busy flags of buffers that have finished.
    for (int i = 0; i < kBuffersPerSound; ++i)
        if (!bufferPlaying(*s, i)) {
            b = i;
            break;
        }
    if (b < 0) {
        b = s->nextBuffer;
        // All three buffers are busy, so the oldest one is cut off, but only if its channel still
        // carries this chunk.
        if (devicePlays() && s->channel[b] >= 0 && Mix_GetChunk(s->channel[b]) == s->chunk)
            Mix_HaltChannel(s->channel[b]);
    }
    s->nextBuffer = (b + 1) % kBuffersPerSound;
    s->bufferBusy[b] = true;
    s->startedMs[b] = clockMs();
    s->looping = loop;
    if (devicePlays()) {
        Mix_VolumeChunk(s->chunk, mixVolume(s->volume));
        // Channel -1 lets the mixer pick any free channel out of kMixChannels. A result below 0
        // means none was free.
        s->channel[b] = Mix_PlayChannel(-1, s->chunk, loop ? -1 : 0);
        if (s->channel[b] < 0) s->bufferBusy[b] = false;
        if (mode == PlayWait && s->channel[b] >= 0) {
            while (Mix_Playing(s->channel[b]) && Mix_GetChunk(s->channel[b]) == s->chunk) SDL_Delay(5);
        }
    } else if (mode == PlayWait) {
        waitMs(static_cast<int>(s->lengthMs));
    }
}

void stopSound(int handle) {
    int index;
    Sound* s = lookup(handle, &index);
    if (s) stopAll(*s, index);
}

int soundPlaying(int handle) {
    int index;
    Sound* s = lookup(handle, &index);
    if (!s) return 0;
    if (s->streamed) return musicPlaying(index) ? 1 : 0;
    for (int b = 0; b < kBuffersPerSound; ++b)
        if (bufferPlaying(*s, b)) return 1;
    return 0;
}

void setSoundVolume(int handle, int volume) {
    int index;
    Sound* s = lookup(handle, &index);
    if (!s) return;
    // The clamped value is always stored. Chunk volume covers all three buffers at once. Music
    // volume is applied only while this sound owns the stream, and otherwise at its next play.
    s->volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    if (!devicePlays()) return;
    if (s->streamed) {
        if (g_musicOwner == index) Mix_VolumeMusic(mixVolume(s->volume));
    } else {
        Mix_VolumeChunk(s->chunk, mixVolume(s->volume));
    }
}

namespace detail {

namespace {

// 44.1 kHz, signed 16-bit native order, stereo, 1024-sample buffer. On failure, the mixer and
// audio subsystem are shut again so the caller can retry with another driver.
bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

// If the device fails, the game falls back to silent output on the dummy driver. Only if that also
// fails does it return false, which leaves g_mixerOpen false so loadSound returns -1.
bool initSound(SoundOutput output) {
    g_output = output;
    // The silent output always uses SDL's dummy driver, whatever the environment asks for.
    if (output == SoundOutput::Silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openMixer()) {
        if (output == SoundOutput::Silent) return false;
        // No sound device: keep going in silence, with the same timing rules.
        std::fprintf(stderr, "milteq: no sound device (%s); playing without sound\n", SDL_GetError());
        g_output = SoundOutput::Silent;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openMixer()) return false;
    }
    g_mixerOpen = true;
    // 128 channels, so three buffers for each of many effects can play at once.
    Mix_AllocateChannels(kMixChannels);
    return true;
}

void shutdownSound() {
    if (!g_mixerOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (int i = 0; i < static_cast<int>(g_sounds.size()); ++i)
        if (g_sounds[i].used) freeSound(handleOf(i));
    g_sounds.clear();
    g_musicOwner = -1;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerOpen = false;
}

void setSoundPlayedHook(SoundPlayedHook hook) { g_hook = hook; }

}  // namespace detail
}  // namespace platform
