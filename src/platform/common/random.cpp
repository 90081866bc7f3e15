// The one random generator (PCG32), seedable so a headless run is repeatable.
#include <cstdint>

#include "platform/platform.h"

namespace platform {
namespace {

uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

uint32_t next32() {
    uint64_t old = g_state;
    g_state = old * 6364136223846793005ULL + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

}  // namespace

void seedRandom(uint64_t seed) {
    g_state = 0;
    next32();
    g_state += seed;
    next32();
}

int randomInt(int n) {
    if (n <= 0) return 0;
    // Unbiased: reject the top sliver that would favour small results.
    uint64_t range = static_cast<uint64_t>(n) + 1;
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % range);
    uint64_t r;
    do r = next32();
    while (r >= limit);
    return static_cast<int>(r % range);
}

}  // namespace platform
