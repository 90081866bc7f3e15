// Compiling floor sources to map data and back, and checking floors.
#include "floor_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

namespace floorsrc {
namespace {

const std::vector<std::string> kTemplateNames = {
    "slot0", "slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot7",
    "needle", "needle-sideways", "needle-updown", "needle-sideways-fast", "needle-updown-fast",
    "laser-left", "laser-right", "laser-down", "laser-up", "laser-left-updown",
    "laser-right-updown", "laser-down-sideways", "laser-up-sideways", "shooter-red",
    "shooter-blue", "shooter-green", "magicball-red", "magicball-blue", "magicball-green",
    "needle-crawl-cw", "needle-crawl-ccw"};
// Pickup values 0 to 3, which are also the values floor_render turns into item cells.
const std::vector<std::string> kPickupNames = {"small-magic", "large-magic", "infinity-star", "time"};
// Lift values 0 to 7. floor_render draws values below 4 differently from the rest.
const std::vector<std::string> kLiftNames = {"left", "right", "up", "down",
                                             "blink0", "blink1", "blink2", "blink3"};
const char* const kItemNames[] = {
    "Coin", "MagicUp", "BlazeShot", "GravityShot", "MagicalShot", "HoverDash", "JumpUp",
    "BreakPower", "BlastPower", "BlastGuard", "ImpactPower", "ChainRing", "CreatePower",
    "TrueEye", "EternalCandle", "Hourglass", "StabilityPendant", "FireRubyReplica",
    "AquaSapphireReplica", "WindEmeraldReplica", "EarthDiamondReplica", "AirDash", "Empty",
    "CheckFlag"};   // kinds 6..29
// The position in this list is the attribute index. An "attributes" line sets the value at that
// index to 1.
const char* const kAttributeNames[8] = {"weak-jump", "darkness", "attribute2",
                                        "horizontal-background", "low-traction", "attribute5",
                                        "attribute6", "attribute7"};

// Splits on any whitespace, so runs of spaces collapse, and an empty or blank line gives no words.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole string must be a decimal number, so "12x" fails. Values beyond int32_t fail as well;
// this includes strtoll's clamped results on overflow.
bool parseInt(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// A name or a number from a list of names.
bool parseNamed(const std::string& s, const std::vector<std::string>& names, int32_t& out) {
    // Names are tried first. The number fallback is not range-checked here, so callers compare it
    // with the list's size.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) {
            out = static_cast<int32_t>(i);
            return true;
        }
    return parseInt(s, out);
}

// Legend lines are split on whitespace, and a leading '#' makes a line a comment. For that reason
// the space and '#' keys are written as words, and keyFromWord turns them back.
std::string keyWord(const std::string& key) {
    if (key == " ") return "space";
    if (key == "#") return "hash";
    return key;
}

std::string keyFromWord(const std::string& word) {
    if (word == "space") return " ";
    if (word == "hash") return "#";
    return word;
}

// Quoted byte strings: printable ASCII as is, everything else (and '"', '\') as \xHH.
std::string quote(const std::string& bytes) {
    // For example, the bytes a, zero and '"' become "a\x00\x22".
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out + "\"";
}

// This is the inverse of quote. Every backslash must be followed by 'x' and two hex digits that
// come before the closing quote. Any other character, including an inner '"', is copied unchanged.
bool unquote(const std::string& text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        char hex[3] = {text[i + 2], text[i + 3], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (*end != 0) return false;
        out += static_cast<char>(v);
        i += 3;
    }
    return true;
}

// Writes two lowercase hex digits per byte, so the output is always of even length. parseHex reads
// it back.
std::string hexBytes(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// An odd length, or any pair that is not fully hex (such as "0g"), rejects the whole text.
bool parseHex(const std::string& text, std::string& out) {
    if (text.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        char hex[3] = {text[i], text[i + 1], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (*end != 0) return false;
        out += static_cast<char>(v);
    }
    return true;
}

// Words 0, 1 and 2 are the key, the tile and the code. The remaining words are joined with single
// spaces to form the name, so spacing inside a name is not kept.
bool parseLegendLine(const std::vector<std::string>& w, LegendEntry& e) {
    if (w.size() < 3) return false;
    e.key = keyFromWord(w[0]);
    if (!parseInt(w[1], e.tile) || !parseInt(w[2], e.code)) return false;
    e.name.clear();
    for (size_t i = 3; i < w.size(); ++i) e.name += (i > 3 ? " " : "") + w[i];
    return true;
}

// The rest of a line after its first word (for names with spaces), trimmed.
std::string restAfterFirstWord(const std::string& line) {
    // File names are quoted and may hold spaces, which splitWords would break apart. This function
    // keeps everything from the second word to the last non-blank character, with a trailing '\r'
    // also dropped; for example, tiles  "a b.png" gives "a b.png" with its quotes.
    size_t a = line.find_first_not_of(" \t");
    size_t b = line.find_first_of(" \t", a);
    if (b == std::string::npos) return "";
    size_t c = line.find_first_not_of(" \t", b);
    if (c == std::string::npos) return "";
    size_t d = line.find_last_not_of(" \t\r");
    return line.substr(c, d - c + 1);
}

// Codes above 50 count as solid in checkFloor's placement checks.
bool solid(int32_t code) { return code > 50; }

// A legend tile of -1 means that shapeWalls picks the tile for that cell.
constexpr int32_t kShapedWall = -1;

// Picks the wall piece of every shaped-wall cell from its neighbours: edges where air is,
// corners, one-cell runs and columns. Outside the map counts as wall.
void shapeWalls(const std::vector<bool>& shaped, std::vector<int32_t>& tiles) {
    // Cells outside the map count as wall, so shaped walls that touch the border get no edge piece
    // on that side.
    auto wall = [&](int col, int row) {
        if (col < 0 || col >= kMapFileColumns || row < 0 || row >= kMapFileRows) return true;
        return static_cast<bool>(shaped[kMapFileRows * col + row]);
    };
    for (int col = 0; col < kMapFileColumns; ++col)
        for (int row = 0; row < kMapFileRows; ++row) {
            if (!shaped[kMapFileRows * col + row]) continue;
            bool u = wall(col, row - 1), d = wall(col, row + 1), l = wall(col - 1, row),
                 r = wall(col + 1, row);
            int32_t t;
            // The choice depends first on whether air lies above and below, then on the sides. For
            // example, air above with walls below, left and right gives 9. A cell walled on all
            // four sides checks its diagonals for inner corners (19, 20, 27, 31), and otherwise
            // becomes 17.
            if (!u && !d) t = !l && !r ? 29 : !l ? 11 : !r ? 13 : 12;
            else if (!u) t = !l && !r ? 14 : !l ? 8 : !r ? 10 : 9;
            else if (!d) t = !l && !r ? 32 : !l ? 24 : !r ? 26 : 25;
            else if (!l && !r) t = 21;
            else if (!l) t = 16;
            else if (!r) t = 18;
            else if (!wall(col - 1, row - 1)) t = 19;
            else if (!wall(col + 1, row - 1)) t = 20;
            else if (!wall(col - 1, row + 1)) t = 27;
            else if (!wall(col + 1, row + 1)) t = 31;
            else t = 17;
            tiles[kMapFileRows * col + row] = t;
        }
}

}  // namespace

// This is a linear search in which the first entry with the key wins.
const LegendEntry* Legend::find(const std::string& key) const {
    for (const LegendEntry& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

const LegendEntry* Legend::find(int32_t tile, int32_t code) const {
    for (const LegendEntry& e : entries)
        if (e.tile == tile && e.code == code) return &e;
    return nullptr;
}

const std::vector<std::string>& templateNames() { return kTemplateNames; }
const std::vector<std::string>& pickupNames() { return kPickupNames; }
const std::vector<std::string>& liftNames() { return kLiftNames; }

// Kinds outside 6 to 29 come out as plain numbers, which itemByName accepts back.
std::string itemName(int32_t kind) {
    if (kind >= 6 && kind <= 29) return kItemNames[kind - 6];
    return std::to_string(kind);
}

// -1 marks failure, so any negative number given as a kind is rejected by the box line in
// compileFloor.
int32_t itemByName(const std::string& name) {
    for (int k = 6; k <= 29; ++k)
        if (name == kItemNames[k - 6]) return k;
    int32_t v;
    if (parseInt(name, v)) return v;
    return -1;
}

// Entries are appended to whatever legend already holds, and a key that is already present counts
// as a repeat. Blank and '#' lines are skipped. Keys must be one character after keyFromWord, so
// "space" is allowed. The first bad line stops reading, and lines are counted from 1.
bool readLegend(const std::string& text, Legend& legend, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto w = splitWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        LegendEntry e;
        if (!parseLegendLine(w, e) || e.key.size() != 1) {
            error = "legend line " + std::to_string(n) + ": expected 'KEY TILE CODE [name]'";
            return false;
        }
        if (legend.find(e.key)) {
            error = "legend line " + std::to_string(n) + ": key '" + e.key + "' used twice";
            return false;
        }
        legend.entries.push_back(e);
    }
    return true;
}

// Fields are separated by tabs: tile, name and attribute. A line whose first field is not a number
// is treated as a header and skipped. A later line for the same tile replaces an earlier one.
bool readTileTable(const std::string& text, TileTable& table, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::string field;
        std::istringstream cols(line);
        while (std::getline(cols, field, '\t')) f.push_back(field);
        int32_t tile, attr;
        if (f.size() < 3 || !parseInt(f[0], tile)) continue;   // a header line
        if (tile < 0 || tile > 255 || !parseInt(f[2], attr)) {
            error = "tile table line " + std::to_string(n) + ": bad tile or attribute";
            return false;
        }
        table.attr[tile] = attr;
        table.name[tile] = f[1];
    }
    return true;
}

// Every fault is collected rather than stopping at the first one, and the result is false if
// problems holds any entry, including ones the caller passed in. out is only assigned on success.
// Attributes start from the tile table, and the legend starts from defaults.
bool compileFloor(const std::string& source, const Legend& defaults, const TileTable& tiles,
                  MapData& out, std::vector<Problem>& problems) {
    MapData m;
    std::copy(std::begin(tiles.attr), std::end(tiles.attr), std::begin(m.tileAttr));
    Legend legend = defaults;
    std::vector<std::string> lines;
    {
        std::istringstream in(source);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    auto fail = [&](int line, int column, const std::string& message) {
        problems.push_back({line, column, message});
    };
    bool sawGrid = false;
    // A repeated object is reported, but the later line still replaces the earlier one.
    bool sawObject[kMapFloorObjects] = {};
    std::vector<bool> shaped(kMapFileColumns * kMapFileRows, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int ln = static_cast<int>(i) + 1;
        auto w = splitWords(lines[i]);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& kw = w[0];
        // The word count must be exact: "time 5 6" fails just as "time" alone does.
        auto needArgs = [&](size_t n) {
            if (w.size() == n + 1) return true;
            fail(ln, 1, "'" + kw + "' takes " + std::to_string(n) + " value(s)");
            return false;
        };
        auto number = [&](size_t k, int32_t& v) {
            if (parseInt(w[k], v)) return true;
            fail(ln, 1, "'" + w[k] + "' is not a number");
            return false;
        };
        if (kw == "tiles" || kw == "background" || kw == "music" || kw == "tiles-bytes" ||
            kw == "background-bytes" || kw == "music-bytes") {
            // "tiles NAME" stores the name and its terminating zero; "tiles-bytes BYTES" stores
            // exactly the bytes given (for files whose names carry more than that).
            bool raw = kw.size() > 6 && kw.compare(kw.size() - 6, 6, "-bytes") == 0;
            std::string text;
            if (!unquote(restAfterFirstWord(lines[i]), text)) {
                fail(ln, 1, "'" + kw + "' takes a quoted file name");
                continue;
            }
            std::string stored = raw ? text : text + std::string(1, '\0');
            if (stored.empty() || stored.size() > static_cast<size_t>(kMaxMapNameLength) + 1 ||
                !isSafeDataName(storedName(stored))) {
                fail(ln, 1, "file name \"" + storedName(stored) + "\" is too long or leaves its folder");
                continue;
            }
            // The first letter of the keyword is enough to pick the field: t, b or m.
            char first = kw[0];
            (first == 't' ? m.tileSheet : first == 'b' ? m.background : m.music) = stored;
        } else if (kw == "enemy-set") {
            if (needArgs(1)) number(1, m.enemySet);
        } else if (kw == "time") {
            if (needArgs(1)) number(1, m.timeLimit);
        } else if (kw == "header") {
            if (needArgs(1)) number(1, m.header);
        } else if (kw == "attributes") {
            // Only the named attributes are set to 1, and the others keep their values. Each
            // unknown name is reported separately.
            for (size_t k = 1; k < w.size(); ++k) {
                int found = -1;
                for (int a = 0; a < 8; ++a)
                    if (w[k] == kAttributeNames[a]) found = a;
                if (found < 0) fail(ln, 1, "unknown floor attribute '" + w[k] + "'");
                else m.attributes[found] = 1;
            }
        } else if (kw == "attribute-values") {
            // All eight values are needed, and they may be any numbers, unlike the 0 or 1 that
            // "attributes" writes.
            if (needArgs(8))
                for (int a = 0; a < 8; ++a) number(a + 1, m.attributes[a]);
        } else if (kw == "door") {
            // The target floor is not checked here; checkFloorSet checks it against the other
            // floors.
            int32_t d, f, e;
            if (!needArgs(3) || !number(1, d) || !number(2, f) || !number(3, e)) continue;
            if (d < 0 || d > 3) fail(ln, 1, "door number " + w[1] + " is outside 0..3");
            else if (e < 0 || e > 4) fail(ln, 1, "entry point " + w[3] + " is outside 0..4");
            else {
                m.doorFloor[d] = f;
                m.doorEntry[d] = e;
            }
        } else if (kw == "tile-attribute") {
            int32_t t, v;
            if (!needArgs(2) || !number(1, t) || !number(2, v)) continue;
            if (t < 0 || t > 255) fail(ln, 1, "tile " + w[1] + " is outside 0..255");
            else m.tileAttr[t] = v;
        } else if (kw == "legend") {
            // The block runs to a line whose first word is "end", or to the end of the source. Its
            // entries only affect grids that come after it, because each grid looks keys up when
            // it is read.
            for (++i; i < lines.size(); ++i) {
                auto lw = splitWords(lines[i]);
                if (lw.empty() || lw[0][0] == '#') continue;
                if (lw[0] == "end") break;
                LegendEntry e;
                if (!parseLegendLine(lw, e)) {
                    fail(static_cast<int>(i) + 1, 1, "expected 'KEY TILE CODE [name]'");
                    continue;
                }
                // A local entry replaces a default one with the same key.
                auto it = std::find_if(legend.entries.begin(), legend.entries.end(),
                                       [&](const LegendEntry& x) { return x.key == e.key; });
                if (it != legend.entries.end()) *it = e;
                else legend.entries.push_back(e);
            }
        } else if (kw == "grid") {
            // The cell width is the number of characters per cell, from 1 to 4. A bad width is
            // reported and then treated as 1, so the grid is still read.
            int32_t width = 1;
            if (w.size() > 1 && (!number(1, width) || width < 1 || width > 4)) {
                fail(ln, 1, "grid cell width must be 1..4");
                width = 1;
            }
            sawGrid = true;
            int row = 0;
            // Rows are used unsplit, so spaces count as characters. The block ends only at a line
            // that is exactly "end".
            for (++i; i < lines.size(); ++i) {
                const std::string& g = lines[i];
                if (g == "end") break;
                const int gl = static_cast<int>(i) + 1;
                // Extra rows are reported and otherwise ignored, so they never write past the map.
                if (row >= kMapFileRows) {
                    fail(gl, 1, "more than 48 grid rows");
                    continue;
                }
                // A row of the wrong length is reported but still read as far as it goes.
                if (static_cast<int>(g.size()) != kMapFileColumns * width) {
                    fail(gl, 1, "a grid row has " + std::to_string(kMapFileColumns * width) +
                                    " characters, this one " + std::to_string(g.size()));
                }
                for (int col = 0; col < kMapFileColumns; ++col) {
                    size_t at = static_cast<size_t>(col * width);
                    if (at >= g.size()) break;
                    std::string key = g.substr(at, static_cast<size_t>(width));
                    while (key.size() > 1 && key.back() == ' ') key.pop_back();
                    const LegendEntry* e = legend.find(key);
                    if (!e) {
                        fail(gl, static_cast<int>(at) + 1, "unknown cell '" + key + "'");
                        continue;
                    }
                    // The tile stays at -1 for now; shapeWalls replaces it once every grid line
                    // has been read. The cell's code still comes from the legend.
                    if (e->tile == kShapedWall) {
                        shaped[kMapFileRows * col + row] = true;
                    } else if (e->tile < 0 || e->tile >= kTileCount) {
                        fail(gl, static_cast<int>(at) + 1, "tile " + std::to_string(e->tile) + " is outside 0..223");
                        continue;
                    }
                    m.tiles[kMapFileRows * col + row] = e->tile;
                    m.codes[kMapFileRows * col + row] = e->code;
                }
                ++row;
            }
            // A missing-rows problem is reported at the grid keyword's line.
            if (row != kMapFileRows) fail(ln, 1, "the grid has " + std::to_string(row) + " rows, not 48");
        } else if (kw == "enemy" || kw == "pickup" || kw == "lift") {
            int32_t col, row, v;
            // The form is COLUMN ROW NAME-or-number, and each list has its own size limit.
            if (!needArgs(3) || !number(1, col) || !number(2, row)) continue;
            const auto& names = kw == "enemy" ? kTemplateNames : kw == "pickup" ? kPickupNames : kLiftNames;
            if (!parseNamed(w[3], names, v) || v < 0 || v >= static_cast<int32_t>(names.size())) {
                fail(ln, 1, "unknown " + kw + " '" + w[3] + "'");
                continue;
            }
            if (col < 0 || col >= kMapFileColumns || row < 0 || row >= kMapFileRows) {
                fail(ln, 1, kw + " at " + w[1] + ", " + w[2] + " lies outside the map");
                continue;
            }
            auto& list = kw == "enemy" ? m.enemies : kw == "pickup" ? m.pickups : m.lifts;
            size_t limit = kw == "enemy" ? kMaxMapEnemies : kw == "pickup" ? kMaxMapPickups : kMaxMapLifts;
            if (list.size() >= limit) {
                fail(ln, 1, "more than " + std::to_string(limit) + " " + kw + "s");
                continue;
            }
            list.push_back({col, row, v});
        } else if (kw == "switch" || kw == "key" || kw == "box") {
            // Switch, key and box own slots 0, 1 and 2. The switch has kind 4 and the key kind 5,
            // while the box takes an item name or number as its third value.
            int slot = kw == "switch" ? 0 : kw == "key" ? 1 : 2;
            int32_t col, row, kind = slot == 0 ? 4 : 5;
            if (!needArgs(slot == 2 ? 3 : 2) || !number(1, col) || !number(2, row)) continue;
            if (slot == 2 && (kind = itemByName(w[3])) < 0) {
                fail(ln, 1, "unknown item '" + w[3] + "'");
                continue;
            }
            if (col < 0 || col >= kMapFileColumns || row < 0 || row >= kMapFileRows) {
                fail(ln, 1, kw + " lies outside the map");
                continue;
            }
            if (sawObject[slot]) fail(ln, 1, "a second " + kw);
            sawObject[slot] = true;
            m.objects[slot] = {1, col, row, kind};
        } else if (kw == "object") {
            // This is the raw form for any slot. present, column, row and kind are stored without
            // range checks.
            int32_t slot, p, col, row, kind;
            if (!needArgs(5) || !number(1, slot) || !number(2, p) || !number(3, col) ||
                !number(4, row) || !number(5, kind))
                continue;
            if (slot < 0 || slot >= kMapFloorObjects) {
                fail(ln, 1, "object slot " + w[1] + " is outside 0..4");
                continue;
            }
            if (sawObject[slot]) fail(ln, 1, "object slot " + w[1] + " given twice");
            sawObject[slot] = true;
            m.objects[slot] = {p, col, row, kind};
        } else if (kw == "trailing") {
            if (needArgs(1) && !parseHex(w[1], m.trailing)) fail(ln, 1, "'trailing' takes hex bytes");
        } else {
            fail(ln, 1, "unknown line '" + kw + "'");
        }
    }
    if (!sawGrid) fail(0, 0, "the floor has no grid");
    // Walls are shaped only after all lines are read, so each cell sees its final neighbours. This
    // also happens when problems were found.
    shapeWalls(shaped, m.tiles);
    if (!problems.empty()) return false;
    // Whatever compiles must also load: the game's own reader is the final judge.
    std::vector<uint8_t> bytes = writeMap(m);
    MapData check;
    std::string error;
    if (!parseMap(bytes.data(), bytes.size(), check, error)) {
        fail(0, 0, error);
        return false;
    }
    out = std::move(m);
    return true;
}

// Produces source that compileFloor reads back. A name stored with exactly one terminating zero is
// written plainly, and any other name uses the -bytes form. Doors are always written, while tile
// attributes are only written where they differ from the table.
std::string decompileFloor(const MapData& m, const Legend& defaults, const TileTable& tiles) {
    std::ostringstream out;
    out << "# floor source (decompiled)\n";
    auto name = [&](const char* keyword, const std::string& stored) {
        if (stored.size() == storedName(stored).size() + 1)
            out << keyword << " " << quote(storedName(stored)) << "\n";
        else
            out << keyword << "-bytes " << quote(stored) << "\n";
    };
    name("tiles", m.tileSheet);
    name("background", m.background);
    name("music", m.music);
    out << "enemy-set " << m.enemySet << "\n";
    out << "time " << m.timeLimit << "\n";
    if (m.header != 0) out << "header " << m.header << "\n";
    bool plainAttributes = true;
    for (int32_t a : m.attributes) plainAttributes = plainAttributes && (a == 0 || a == 1);
    // The "attributes" line can only express 0 and 1, so any other value switches to the full
    // "attribute-values" line.
    if (plainAttributes) {
        std::string names;
        for (int a = 0; a < 8; ++a)
            if (m.attributes[a] == 1) names += std::string(" ") + kAttributeNames[a];
        if (!names.empty()) out << "attributes" << names << "\n";
    } else {
        out << "attribute-values";
        for (int32_t a : m.attributes) out << " " << a;
        out << "\n";
    }
    for (int d = 0; d < 4; ++d) out << "door " << d << " " << m.doorFloor[d] << " " << m.doorEntry[d] << "\n";
    for (int t = 0; t < 256; ++t)
        if (m.tileAttr[t] != tiles.attr[t]) out << "tile-attribute " << t << " " << m.tileAttr[t] << "\n";

    // Keys for every pair the grid uses: the default legend first, then new ones.
    Legend legend = defaults;
    std::vector<LegendEntry> added;
    std::set<std::string> usedKeys;
    for (const LegendEntry& e : defaults.entries) usedKeys.insert(e.key);
    std::vector<std::string> freeKeys;
    // Free keys are the printable characters from '!' to '~' not taken by the defaults. Space is
    // never used, but '#' may be, written as "hash".
    for (char c = 33; c < 127; ++c) {
        std::string k(1, c);
        if (!usedKeys.count(k)) freeKeys.push_back(k);
    }
    std::vector<std::pair<int32_t, int32_t>> missing;
    std::set<std::pair<int32_t, int32_t>> seen;
    // Each pair is counted once, in the order in which it first appears when the cells are walked
    // column by column.
    for (int i = 0; i < kMapFileColumns * kMapFileRows; ++i) {
        std::pair<int32_t, int32_t> pr{m.tiles[i], m.codes[i]};
        if (seen.insert(pr).second && !defaults.find(pr.first, pr.second)) missing.push_back(pr);
    }
    // For example, with 80 default keys there are 14 free single characters. A 15th new pair
    // switches to two-character keys, of which there are 62 x 62 = 3844.
    int width = missing.size() <= freeKeys.size() ? 1 : 2;
    if (width == 2) {
        freeKeys.clear();
        const std::string alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (char a : alphabet)
            for (char b : alphabet) freeKeys.push_back(std::string(1, a) + b);
        // Two-character keys must not be taken for a default key and a pad.
    }
    for (size_t k = 0; k < missing.size(); ++k) {
        LegendEntry e{freeKeys[k], missing[k].first, missing[k].second, ""};
        // The tile is masked to 0..255 to stay inside the table.
        const std::string& tileName = tiles.name[missing[k].first & 255];
        e.name = tileName.empty() ? "" : tileName;
        added.push_back(e);
        legend.entries.push_back(e);
    }
    if (!added.empty()) {
        out << "\nlegend\n";
        for (const LegendEntry& e : added)
            out << keyWord(e.key) << " " << e.tile << " " << e.code << (e.name.empty() ? "" : " " + e.name) << "\n";
        out << "end\n";
    }
    out << "\ngrid" << (width > 1 ? " " + std::to_string(width) : "") << "\n";
    std::map<std::pair<int32_t, int32_t>, std::string> keyOf;
    // The entries are walked backwards so that earlier entries overwrite later ones in the map.
    // Every pair has a key, since any pair missing from the defaults was added above.
    for (auto e = legend.entries.rbegin(); e != legend.entries.rend(); ++e)
        keyOf[{e->tile, e->code}] = e->key;   // the first entry for a pair wins
    for (int row = 0; row < kMapFileRows; ++row) {
        std::string line;
        for (int col = 0; col < kMapFileColumns; ++col) {
            int i = kMapFileRows * col + row;
            std::string key = keyOf[{m.tiles[i], m.codes[i]}];
            while (static_cast<int>(key.size()) < width) key += ' ';
            line += key;
        }
        out << line << "\n";
    }
    out << "end\n\n";
    for (const MapPlacement& p : m.enemies)
        out << "enemy " << p.column << " " << p.row << " " << kTemplateNames[p.value] << "\n";
    for (const MapPlacement& p : m.pickups)
        out << "pickup " << p.column << " " << p.row << " " << kPickupNames[p.value] << "\n";
    for (int s = 0; s < kMapFloorObjects; ++s) {
        const MapObject& o = m.objects[s];
        // A slot whose four values are all zero is not written.
        if (o.present == 0 && o.column == 0 && o.row == 0 && o.kind == 0) continue;
        // "Plain" means the form that a switch, key or box line would produce. Anything else falls
        // back to the raw object line.
        bool plain = o.present == 1 && ((s == 0 && o.kind == 4) || (s == 1 && o.kind == 5) ||
                                        (s == 2 && o.kind >= 6 && o.kind <= 29));
        if (plain && s == 0) out << "switch " << o.column << " " << o.row << "\n";
        else if (plain && s == 1) out << "key " << o.column << " " << o.row << "\n";
        else if (plain) out << "box " << o.column << " " << o.row << " " << itemName(o.kind) << "\n";
        else out << "object " << s << " " << o.present << " " << o.column << " " << o.row << " " << o.kind << "\n";
    }
    for (const MapPlacement& p : m.lifts)
        out << "lift " << p.column << " " << p.row << " " << kLiftNames[p.value] << "\n";
    if (!m.trailing.empty()) out << "trailing " << hexBytes(m.trailing) << "\n";
    return out.str();
}

void checkFloor(const MapData& m, std::vector<Problem>& problems) {
    auto code = [&](int col, int row) { return m.codes[kMapFileRows * col + row]; };
    const char* objectNames[3] = {"the switch", "the key", "the box"};
    for (int s = 0; s < 3; ++s) {
        const MapObject& o = m.objects[s];
        if (o.present == 1 && solid(code(o.column, o.row)))
            problems.push_back({0, 0, std::string(objectNames[s]) + " at " + std::to_string(o.column) +
                                          ", " + std::to_string(o.row) + " is inside a solid cell"});
    }
    for (const MapPlacement& p : m.pickups)
        if (solid(code(p.column, p.row)))
            problems.push_back({0, 0, "the pickup at " + std::to_string(p.column) + ", " +
                                          std::to_string(p.row) + " is inside a solid cell"});
    int cubes = 0;
    for (int32_t c : m.codes) cubes += c == 2 || c == 31;
    if (cubes > 4) problems.push_back({0, 0, std::to_string(cubes) + " cubes: a floor holds at most four"});
}

// Only doors whose code (4 + d) appears in the grid are checked. The target floor must exist,
// unless it is 101, and it must contain the start marker for the entry: entry 4 maps to code 31
// and the others to 27 + entry, so entry 2 needs code 29. Problems are filed under the floor that
// holds the door.
void checkFloorSet(const std::map<int, MapData>& floors, std::map<int, std::vector<Problem>>& problems) {
    for (const auto& [number, m] : floors) {
        for (int d = 0; d < 4; ++d) {
            bool present = std::find(m.codes.begin(), m.codes.end(), 4 + d) != m.codes.end();
            if (!present) continue;
            int target = m.doorFloor[d], entry = m.doorEntry[d];
            std::string door = "door " + std::to_string(d);
            if (target == 101) continue;   // the ending
            auto it = floors.find(target);
            if (it == floors.end()) {
                problems[number].push_back({0, 0, door + " leads to floor " + std::to_string(target) +
                                                      ", which does not exist"});
                continue;
            }
            int marker = entry == 4 ? 31 : 27 + entry;
            const auto& codes = it->second.codes;
            if (std::find(codes.begin(), codes.end(), marker) == codes.end())
                problems[number].push_back({0, 0, door + " leads to entry point " + std::to_string(entry) +
                                                      " of floor " + std::to_string(target) +
                                                      ", which has no start marker for it"});
        }
    }
}

}  // namespace floorsrc
