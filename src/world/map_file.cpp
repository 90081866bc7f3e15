// Map file reading and writing.
#include "world/map_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads a byte buffer from front to back. Each read first checks how many bytes are left, and a
// failed read leaves the position unchanged, so the caller can report which part of the file ended
// early.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : p_(bytes), left_(size) {}
    // Builds the value from four little-endian bytes whatever the host byte order, then copies the
    // bits into the signed type, so a set top bit gives a negative number. Example: bytes FF FF FF
    // FF give -1.
    bool i32(int32_t& v) {
        if (left_ < 4) return false;
        uint32_t u = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 |
                     uint32_t(p_[3]) << 24;
        std::memcpy(&v, &u, 4);
        p_ += 4;
        left_ -= 4;
        return true;
    }
    // Copies exactly n bytes, zero bytes included, so a stored name keeps its terminator and
    // anything after it.
    bool bytes(size_t n, std::string& out) {
        if (left_ < n) return false;
        out.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        left_ -= n;
        return true;
    }
    size_t left() const { return left_; }

private:
    const uint8_t* p_;
    size_t left_;
};

// Writes the value as four little-endian bytes, the reverse of Reader::i32.
void put(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

bool inGrid(int32_t column, int32_t row) {
    return column >= 0 && column < kMapFileColumns && row >= 0 && row < kMapFileRows;
}

}  // namespace

// Multiplies in 64 bits so a huge cell cannot overflow before the clamp. Example: cell 3 gives 96,
// cell 5000 gives 160000 and is held to 65536, and cell -5000 gives -65536.
int32_t enemyPlacementPixel(int32_t cell) {
    const int64_t pixel = 32 * static_cast<int64_t>(cell);
    return static_cast<int32_t>(std::clamp<int64_t>(pixel, -kEnemyFarOut, kEnemyFarOut));
}

// strnlen stops at raw.size(), so a string with no zero byte comes back whole.
std::string storedName(const std::string& raw) { return raw.substr(0, strnlen(raw.c_str(), raw.size())); }

// Splits the name at every slash or backslash and rejects any part that is empty, "." or "..". The
// loop runs while start <= size, so a trailing separator yields one last empty part. Example:
// "a/", "a//b" and "../x" fail, while "sub/file.png" passes.
bool isSafeDataName(const std::string& name) {
    if (name.empty()) return true;   // "none"
    if (name[0] == '/' || name[0] == '\\') return false;
    // Rejects a drive prefix such as "C:x".
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The whole file is read into the local m, which is moved into out only at the end, so out stays
// unchanged after any failure.
bool parseMap(const uint8_t* bytes, size_t size, MapData& out, std::string& error) {
    Reader r(bytes, size);
    MapData m;
    auto early = [&](const char* what) {
        error = std::string("the file ends early (in ") + what + ")";
        return false;
    };
    if (!r.i32(m.header)) return early("the header");
    std::string* names[3] = {&m.tileSheet, &m.background, &m.music};
    const char* nameWhat[3] = {"tile sheet name", "background name", "music name"};
    for (int i = 0; i < 3; ++i) {
        int32_t length;
        if (!r.i32(length)) return early(nameWhat[i]);
        if (length < 0 || length > kMaxMapNameLength) {
            error = std::string(nameWhat[i]) + " length " + std::to_string(length) +
                    " is outside 0..255";
            return false;
        }
        // Reads length + 1 bytes, which are the name and normally its terminating zero. The length
        // is already held to 0..255, so adding 1 cannot overflow.
        if (!r.bytes(static_cast<size_t>(length) + 1, *names[i])) return early(nameWhat[i]);
        // Only the bytes before the first zero are checked, because that is the part of the name
        // that gets used.
        if (!isSafeDataName(storedName(*names[i]))) {
            error = std::string(nameWhat[i]) + " \"" + storedName(*names[i]) + "\" leaves its folder";
            return false;
        }
    }
    // The file lists cells row by row, but they are stored column-major.
    for (int row = 0; row < kMapFileRows; ++row)
        for (int col = 0; col < kMapFileColumns; ++col) {
            int32_t tile, code;
            if (!r.i32(tile) || !r.i32(code)) return early("the cells");
            if (tile < 0 || tile >= kTileCount) {
                error = "tile " + std::to_string(tile) + " at column " + std::to_string(col) +
                        ", row " + std::to_string(row) + " is outside 0..223";
                return false;
            }
            // Example: column 2, row 3 with 48 rows lands at element 48 * 2 + 3 = 99.
            m.tiles[kMapFileRows * col + row] = tile;
            m.codes[kMapFileRows * col + row] = code;
        }
    for (int32_t& a : m.tileAttr)
        if (!r.i32(a)) return early("the tile attributes");

    // Pickups and lifts are written into the floor's tables by their cell, so they must lie in
    // the grid; an enemy only stands at its cell's pixels and may be placed anywhere.
    auto placements = [&](std::vector<MapPlacement>& list, int limit, const char* what,
                          int lowValue, int highValue, const char* valueName, bool inGridOnly) {
        int32_t n;
        if (!r.i32(n)) return early(what);
        // The count is checked before any element is read, so a huge count fails at once.
        if (n < 0 || n > limit) {
            error = std::string(what) + " count " + std::to_string(n) + " is outside 0.." +
                    std::to_string(limit);
            return false;
        }
        for (int i = 0; i < n; ++i) {
            MapPlacement p;
            if (!r.i32(p.column) || !r.i32(p.row) || !r.i32(p.value)) return early(what);
            // Enemies pass inGridOnly as false, so their cells may hold any value.
            if (inGridOnly && !inGrid(p.column, p.row)) {
                error = std::string(what) + " " + std::to_string(i) + " lies outside the map";
                return false;
            }
            if (p.value < lowValue || p.value > highValue) {
                error = std::string(what) + " " + std::to_string(i) + ": " + valueName + " " +
                        std::to_string(p.value) + " is outside " + std::to_string(lowValue) +
                        ".." + std::to_string(highValue);
                return false;
            }
            list.push_back(p);
        }
        return true;
    };
    // The order of these reads is the file layout, and writeMap must keep the same order.
    if (!placements(m.enemies, kMaxMapEnemies, "enemy", 0, kTemplateCount - 1, "template", false))
        return false;
    if (!r.i32(m.enemySet)) return early("the enemy set");
    if (!placements(m.pickups, kMaxMapPickups, "pickup", 0, 3, "kind", true)) return false;
    for (int i = 0; i < kMapFloorObjects; ++i) {
        MapObject& o = m.objects[i];
        if (!r.i32(o.present) || !r.i32(o.column) || !r.i32(o.row) || !r.i32(o.kind))
            return early("the floor objects");
        // The grid check applies only when present is exactly 1, but the kind must be in 0..31 for
        // every slot.
        if (o.present == 1 && !inGrid(o.column, o.row)) {
            error = "floor object " + std::to_string(i) + " lies outside the map";
            return false;
        }
        if (o.kind < 0 || o.kind > 31) {
            error = "floor object " + std::to_string(i) + ": kind " + std::to_string(o.kind) +
                    " is outside 0..31";
            return false;
        }
    }
    if (!placements(m.lifts, kMaxMapLifts, "lift", 0, 7, "kind", true)) return false;
    for (int32_t& a : m.attributes)
        if (!r.i32(a)) return early("the floor attributes");
    for (int d = 0; d < 4; ++d) {
        if (!r.i32(m.doorFloor[d]) || !r.i32(m.doorEntry[d])) return early("the doors");
        // Each of the four doors needs an entry point in 0..4.
        if (m.doorEntry[d] < 0 || m.doorEntry[d] > 4) {
            error = "door " + std::to_string(d) + ": entry point " +
                    std::to_string(m.doorEntry[d]) + " is outside 0..4";
            return false;
        }
    }
    if (!r.i32(m.timeLimit)) return early("the time limit");
    // Whatever follows the time limit is kept whole so that writeMap can write it back. Reading
    // exactly left() bytes cannot fail.
    r.bytes(r.left(), m.trailing);
    out = std::move(m);
    return true;
}

// Writes the fields in the same order parseMap reads them. A map read by parseMap therefore writes
// back byte for byte, names and trailing bytes included.
std::vector<uint8_t> writeMap(const MapData& m) {
    std::vector<uint8_t> out;
    // Sets an initial capacity: a fixed part plus 12 bytes (three int32 values) for each
    // placement.
    out.reserve(31200 + 12 * (m.enemies.size() + m.pickups.size() + m.lifts.size()));
    put(out, m.header);
    for (const std::string* name : {&m.tileSheet, &m.background, &m.music}) {
        // The stored length leaves out the terminator byte. Example: "ab\0" is written with length
        // 2, and an empty name is written as a single zero with length 0.
        std::string raw = name->empty() ? std::string(1, '\0') : *name;
        put(out, static_cast<int32_t>(raw.size() - 1));
        out.insert(out.end(), raw.begin(), raw.end());
    }
    for (int row = 0; row < kMapFileRows; ++row)
        for (int col = 0; col < kMapFileColumns; ++col) {
            put(out, m.tiles[kMapFileRows * col + row]);
            put(out, m.codes[kMapFileRows * col + row]);
        }
    for (int32_t a : m.tileAttr) put(out, a);
    auto placements = [&](const std::vector<MapPlacement>& list) {
        put(out, static_cast<int32_t>(list.size()));
        for (const MapPlacement& p : list) {
            put(out, p.column);
            put(out, p.row);
            put(out, p.value);
        }
    };
    placements(m.enemies);
    put(out, m.enemySet);
    placements(m.pickups);
    for (const MapObject& o : m.objects) {
        put(out, o.present);
        put(out, o.column);
        put(out, o.row);
        put(out, o.kind);
    }
    placements(m.lifts);
    for (int32_t a : m.attributes) put(out, a);
    for (int d = 0; d < 4; ++d) {
        put(out, m.doorFloor[d]);
        put(out, m.doorEntry[d]);
    }
    put(out, m.timeLimit);
    out.insert(out.end(), m.trailing.begin(), m.trailing.end());
    return out;
}
