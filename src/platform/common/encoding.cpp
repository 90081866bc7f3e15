// Conversions between the Shift-JIS (code page 932) data files and the game's UTF-8 text.
#include <iconv.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {
namespace {

// Converts with iconv, putting '?' for every sequence that cannot be converted and skipping
// the bytes of it (a broken lead byte costs one byte, an unconvertible character its length).
std::string convert(iconv_t cd, std::string_view text, int badWidth) {
    std::string out;
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);   // a fresh start
    out.reserve(text.size() * 3 / 2 + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace the offending bytes.
        out.push_back('?');
        size_t skip = 1;
        if (badWidth == 0) {   // UTF-8 input: skip the whole character
            unsigned char c = static_cast<unsigned char>(*in);
            skip = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        }
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// Each direction opens its converter once and keeps it for the whole run.
iconv_t toUtf8() {
    static const iconv_t cd = iconv_open("UTF-8", "CP932");
    return cd;
}

iconv_t toCp932() {
    static const iconv_t cd = iconv_open("CP932", "UTF-8");
    return cd;
}

}  // namespace

std::string cp932ToUtf8(std::string_view text) { return convert(toUtf8(), text, 1); }

std::string utf8ToCp932(std::string_view text) { return convert(toCp932(), text, 0); }

}  // namespace platform
