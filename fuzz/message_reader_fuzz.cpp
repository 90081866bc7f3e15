// Fuzz target: the sign (message) file reader. At most six lines of at most 255 Shift-JIS
// bytes come back, as valid UTF-8 the font can measure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "events/messages.h"
#include "fuzz_world.h"

namespace {

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::start();
    const std::string path = fuzzworld::put("text/[MSG] 001 01-00.txt", data, size);
    DynString lines[kMessageLines];
    const int n = readMessageLines(DynString(path.c_str()), lines);
    if (n < 0 || n > kMessageLines || (size > 0 && n == 0)) std::abort();
    for (int i = 0; i < n; ++i) {
        // A Shift-JIS byte becomes at most three bytes of UTF-8.
        if (!validUtf8(lines[i].c_str()) || lines[i].length() > 3 * 255) std::abort();
        platform::measureText(lines[i].c_str(), -1);
    }
    return 0;
}
