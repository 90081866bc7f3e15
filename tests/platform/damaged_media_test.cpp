// Damaged pictures and sounds: a file that cannot be decoded gives no handle (-1), and no
// damage at all, however it falls, can crash the loader or give an impossible picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// A small picture as the given format writes it: "png" or "bmp".
std::string pictureBytes(const char* format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff3080c0);
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's file, and the file is removed as soon as its bytes have been read.
    auto path = fs::temp_directory_path() / ("milteq-picture-" + std::to_string(::getpid()) + "." + format);
    // Any format other than "png" is written as BMP.
    if (std::string(format) == "png") IMG_SavePNG(s, path.c_str());
    else SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

// Writes v into the four bytes from at, most significant first when bigEndian, so 0x01020304 gives
// 01 02 03 04, or 04 03 02 01 otherwise; nothing checks that at + 4 fits inside b.
void putU32(std::string& b, size_t at, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

// A PNG whose header claims w x h, with the header's checksum put right so only the size is wrong.
std::string pngClaiming(std::string png, uint32_t w, uint32_t h) {
    // In a PNG the IHDR chunk's type sits at byte 12, after the 8-byte signature and the 4-byte
    // length, and its width and height follow big-endian at 16 and 20.
    putU32(png, 16, w, true);
    putU32(png, 20, h, true);
    // The chunk's CRC covers its type and 13 data bytes, 17 in all from byte 12, and is stored
    // right after them at 29; without it a decoder could reject the file for its checksum rather
    // than for its size.
    putU32(png, 29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)), true);
    return png;
}

// Each byte is the low 8 bits of one draw, so a given seed always gives the same bytes and a
// failure repeats.
std::string randomBytes(std::mt19937& rng, size_t n) {
    std::string b(n, '\0');
    for (char& c : b) c = static_cast<char>(rng());
    return b;
}

// Each test gets a fresh base folder, set before initialise and removed after shutdown, and every
// image is freed before shutdown.
class DamagedMedia : public ::testing::Test {
protected:
    void SetUp() override {
        base = testfiles::makeBase("media");
        platform::headless::configure({});
        platform::setBaseFolder(base.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
    }
    void TearDown() override {
        platform::freeAllImages();
        platform::shutdown();
        fs::remove_all(base);
    }
    // Writes the bytes under data/ and loads them, returning the loader's handle, which is -1 on
    // failure.
    int image(const std::string& name, const std::string& bytes) {
        testfiles::writeBytes(base / "data" / name, bytes);
        return platform::loadImage((base / "data" / name).c_str());
    }
    // The load mode is set for this one load only and put back to SoundDecode afterwards, so a
    // streamed case cannot carry over into the next load.
    int sound(const std::string& name, const std::string& bytes, int mode) {
        testfiles::writeBytes(base / "sound" / name, bytes);
        platform::setSoundLoadMode(mode);
        const int handle = platform::loadSound((base / "sound" / name).c_str());
        platform::setSoundLoadMode(platform::SoundDecode);
        return handle;
    }
    fs::path base;
};

// The undamaged files must load first, so each -1 below comes from the damage and not from a
// loader that fails on everything.
TEST_F(DamagedMedia, PicturesThatCannotBeDecodedGiveNoHandle) {
    const std::string png = pictureBytes("png"), bmp = pictureBytes("bmp");
    ASSERT_GE(image("good.png", png), 0);
    ASSERT_GE(image("good.bmp", bmp), 0);
    std::mt19937 rng(3);
    std::string hugeBmp = bmp;
    // A BMP keeps its width and height little-endian at bytes 18 and 22.
    putU32(hugeBmp, 18, 200000, false);
    putU32(hugeBmp, 22, 200000, false);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"an empty file", ""},
        {"random bytes", randomBytes(rng, 3000)},
        {"only the PNG signature", png.substr(0, 8)},
        {"a PNG cut in half", png.substr(0, png.size() / 2)},
        {"a PNG of 0 x 0", pngClaiming(png, 0, 0)},
        {"a PNG of 2^31 - 1 square", pngClaiming(png, 0x7fffffff, 0x7fffffff)},
        {"a PNG of 100000 x 100000", pngClaiming(png, 100000, 100000)},
        {"a BMP cut after its header", bmp.substr(0, 60)},
        {"a BMP of 200000 x 200000", hugeBmp},
    };
    // Every case, the BMP ones included, is written as bad.png over the previous case's file.
    for (const auto& c : cases) EXPECT_EQ(image("bad.png", c.bytes), -1) << c.what;
}

// The undamaged WAV must load, so each -1 below is caused by its damage.
TEST_F(DamagedMedia, SoundsThatCannotBeDecodedGiveNoHandle) {
    const std::string wav = testfiles::wavBytes(200);
    ASSERT_GE(sound("good.wav", wav, platform::SoundDecode), 0);
    std::mt19937 rng(4);
    std::string noChannels = wav, noRate = wav;
    // In a plain RIFF/WAVE header the channel count is the 16-bit value at 22 and the sample rate
    // the 32-bit little-endian value at 24.
    noChannels[22] = noChannels[23] = 0;
    putU32(noRate, 24, 0, false);
    const struct {
        const char* what;
        std::string bytes;
        int mode;
    } cases[] = {
        {"an empty WAV", "", platform::SoundDecode},
        {"only RIFF", "RIFF", platform::SoundDecode},
        {"a WAV cut inside its header", wav.substr(0, 30), platform::SoundDecode},
        {"a WAV of no channels", noChannels, platform::SoundDecode},
        {"a WAV of rate 0", noRate, platform::SoundDecode},
        {"random bytes as a WAV", randomBytes(rng, 4000), platform::SoundDecode},
        {"random bytes as streamed MP3", randomBytes(rng, 4000), platform::SoundStream},
        {"an ID3 tag and nothing else", std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0'),
         platform::SoundStream},
    };
    // All cases share the name bad.mp3 whatever their content; each case's mode decides how it is
    // loaded.
    for (const auto& c : cases) EXPECT_EQ(sound("bad.mp3", c.bytes, c.mode), -1) << c.what;
}

// Bytes changed, cut or added anywhere: each load either fails or gives a picture or sound that
// plays by the rules.
TEST_F(DamagedMedia, RandomDamageNeverBreaksTheLoaders) {
    // Three undamaged sources, indexed by kind: PNG, BMP, WAV.
    const std::string good[] = {pictureBytes("png"), pictureBytes("bmp"), testfiles::wavBytes(100)};
    std::mt19937 rng(11);
    for (int round = 0; round < 600; ++round) {
        // Rounds cycle through the kinds, so each kind gets 200 of the 600 rounds.
        const int kind = round % 3;
        std::string b = good[kind];
        // One kind of damage per round: cut to a shorter prefix, possibly empty; overwrite bytes
        // at random places; or insert 1 to 64 random bytes before a random position.
        switch (rng() % 3) {
        case 0: b.resize(rng() % b.size()); break;
        case 1: for (int k = 0; k < 1 + static_cast<int>(rng() % 8); ++k) b[rng() % b.size()] = static_cast<char>(rng()); break;
        default: b.insert(rng() % b.size(), randomBytes(rng, 1 + rng() % 64)); break;
        }
        if (kind < 2) {
            const int handle = image(kind == 0 ? "x.png" : "x.bmp", b);
            int w = 0, h = 0;
            // A picture that does load must report its size and survive being drawn and freed.
            if (handle >= 0) {
                ASSERT_EQ(platform::imageSize(handle, &w, &h), 0);
                // Zero, negative or oversized dimensions count as an impossible picture, even if
                // the load succeeded.
                EXPECT_TRUE(w > 0 && h > 0 && w <= 16384 && h <= 16384) << w << " x " << h;
                platform::drawImage(0, 0, handle, true);
                platform::freeImage(handle);
            }
        } else {
            const int handle = sound("x.wav", b, platform::SoundDecode);
            // The handle may be -1 here, and playing and freeing it must then do nothing.
            platform::playSound(handle, platform::PlayBackground);
            platform::freeSound(handle);
        }
    }
}

}  // namespace
