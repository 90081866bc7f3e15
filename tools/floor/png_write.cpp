// PNG writing with zlib.
#include "png_write.h"

#include <zlib.h>

#include <cstdio>

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Most significant byte first, as PNG needs for chunk lengths, CRCs and the header's width and
    // height.
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Chunk layout: the length counts only the data; then come type and data, and the CRC covers those
// two, from `start`, which excludes the length.
void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    put32(file, static_cast<uint32_t>(data.size()));
    size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    uLong crc = crc32(0, file.data() + start, static_cast<uInt>(file.size() - start));
    put32(file, static_cast<uint32_t>(crc));
}

}  // namespace

bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
    std::vector<uint8_t> raw;
    // Each row is one filter byte followed by 3 bytes per pixel, so a 2×1 image gives 7 raw bytes.
    // `pixels` must hold width*height entries.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        // Filter type 0 stores each row unfiltered.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<uint8_t>(c >> 16));
            raw.push_back(static_cast<uint8_t>(c >> 8));
            raw.push_back(static_cast<uint8_t>(c));
        }
    }
    // `compressBound` gives the worst-case deflate size; after compressing, the buffer is cut to
    // the size actually used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 2 (truecolour RGB), deflate compression, standard filtering, no
    // interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // `fclose` is checked as well, because buffered bytes are only flushed when the file closes.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
