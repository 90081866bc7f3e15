// milteq-floor: compiles, decompiles, checks and renders floors.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "floor_render.h"
#include "floor_source.h"
#include "world/map_file.h"

namespace {

// Default legend path under the build's source directory; a `--legend` option replaces it before
// `loadTables` reads it, and a legend that can't be read stops every command.
std::string g_legendPath = MILTEQ_SOURCE_DIR "/content/floors/legend.txt";
// The tile table is optional: if this file can't be read, `loadTables` goes on with a `TileTable`
// whose attributes are all 0 and whose names are all empty.
std::string g_tilesPath = MILTEQ_SOURCE_DIR "/content/tiles/tiles.tsv";
// Stays empty unless `--game` sets it, and then `main` fills it with the executable's directory;
// only the render command passes it on.
std::string g_gameDir;

// Returns 2, which `main` returns for a bad command line, so callers can tell that case from exit
// code 1 for work that failed.
int usage() {
    std::fprintf(stderr,
                 "usage: milteq-floor [--legend FILE] [--tiles FILE] [--game DIR] COMMAND ...\n"
                 "  compile SRC OUT.map      floor source to map file\n"
                 "  decompile IN.map OUT     map file to floor source\n"
                 "  check SRC...             compile and check floors (doors across them too)\n"
                 "  render SRC|MAP OUT.png   the whole floor as a picture\n");
    return 2;
}

// Reads the whole file in binary mode so the map bytes arrive unchanged; it fails only when the
// file can't be opened.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Truncates or creates the file; the result is the stream's state after the write.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// Loaded once per run, before the command is looked at, and passed to every command that reads a
// floor.
struct Tables {
    floorsrc::Legend legend;
    floorsrc::TileTable tiles;
};

bool loadTables(Tables& t) {
    std::string text, error;
    // An unreadable legend file leaves `error` empty, so the generic message is printed; a parse
    // failure prints `readLegend`'s own message.
    if (!readFile(g_legendPath, text) || !floorsrc::readLegend(text, t.legend, error)) {
        std::fprintf(stderr, "milteq-floor: %s: %s\n", g_legendPath.c_str(),
                     error.empty() ? "cannot read the legend" : error.c_str());
        return false;
    }
    // `text` is reused here. A missing tile file is skipped, but a tile file that is present and
    // malformed is fatal.
    if (readFile(g_tilesPath, text) && !floorsrc::readTileTable(text, t.tiles, error)) {
        std::fprintf(stderr, "milteq-floor: %s: %s\n", g_tilesPath.c_str(), error.c_str());
        return false;
    }
    return true;
}

void report(const std::string& file, const std::vector<floorsrc::Problem>& problems) {
    for (const auto& p : problems) {
        // A line of 0 means the problem is about the whole file, so it is printed without the
        // `:line:column` position.
        if (p.line > 0)
            std::fprintf(stderr, "%s:%d:%d: %s\n", file.c_str(), p.line, p.column, p.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", file.c_str(), p.message.c_str());
    }
}

bool isMapFile(const std::string& path) {
    // Only the suffix decides the format: "a.map" is read as a map, while ".map" alone (size 4) is
    // compiled as floor source.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".map") == 0;
}

// Reads a floor from a source or a map file.
bool loadAny(const std::string& path, const Tables& t, MapData& map) {
    std::string bytes, error;
    if (!readFile(path, bytes)) {
        std::fprintf(stderr, "milteq-floor: cannot read %s\n", path.c_str());
        return false;
    }
    // A `.map` input is parsed as it is; any other name is compiled as floor source, so `compile`
    // given a map still runs it through `checkFloor` and `writeMap`.
    if (isMapFile(path)) {
        if (parseMap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), map, error)) return true;
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::vector<floorsrc::Problem> problems;
    if (floorsrc::compileFloor(bytes, t.legend, t.tiles, map, problems)) return true;
    report(path, problems);
    return false;
}

// The floor number of a file named like "012.flr" or "012.map"; 0 when it has none.
int floorNumberOf(const std::string& path) {
    // Only the base name counts, so digits in directory names are ignored. For "floors/012.flr",
    // digits=3 and n=12. "12.flr" or "0123.flr" gives 0, and so does "000.flr".
    size_t slash = path.find_last_of('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    int n = 0, digits = 0;
    while (digits < static_cast<int>(base.size()) && base[digits] >= '0' && base[digits] <= '9')
        n = n * 10 + (base[digits++] - '0');
    return digits == 3 ? n : 0;
}

std::string executableDir() {
    char buf[PATH_MAX];
    // `readlink` doesn't add a terminating NUL, so the string is built from the returned length.
    // On failure the current directory is used.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    // Options are read in pairs only while at least two arguments remain, and the first word that
    // isn't an option is the command. For "--tiles t.tsv check a.flr", i=0 sets the tiles path and
    // i=2 stops at "check".
    for (; i + 1 < args.size(); i += 2) {
        if (args[i] == "--legend") g_legendPath = args[i + 1];
        else if (args[i] == "--tiles") g_tilesPath = args[i + 1];
        else if (args[i] == "--game") g_gameDir = args[i + 1];
        else break;
    }
    if (i >= args.size()) return usage();
    if (g_gameDir.empty()) g_gameDir = executableDir();
    const std::string command = args[i];
    std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    Tables tables;
    // The tables load before the command is checked, so an unreadable legend fails with 1 even
    // when the command itself is wrong.
    if (!loadTables(tables)) return 1;

    if (command == "compile" && rest.size() == 2) {
        MapData map;
        if (!loadAny(rest[0], tables, map)) return 1;
        std::vector<floorsrc::Problem> problems;
        floorsrc::checkFloor(map, problems);
        report(rest[0], problems);
        // Any problem from `checkFloor` stops the command before the output file is opened, so no
        // map file is written.
        if (!problems.empty()) return 1;
        std::vector<uint8_t> bytes = writeMap(map);
        if (!writeFile(rest[1], std::string(bytes.begin(), bytes.end()))) {
            std::fprintf(stderr, "milteq-floor: cannot write %s\n", rest[1].c_str());
            return 1;
        }
        return 0;
    }
    if (command == "decompile" && rest.size() == 2) {
        MapData map;
        if (!loadAny(rest[0], tables, map)) return 1;
        if (!writeFile(rest[1], floorsrc::decompileFloor(map, tables.legend, tables.tiles))) {
            std::fprintf(stderr, "milteq-floor: cannot write %s\n", rest[1].c_str());
            return 1;
        }
        return 0;
    }
    if (command == "check" && !rest.empty()) {
        bool ok = true;
        std::map<int, MapData> floors;
        std::map<int, std::string> files;
        for (const std::string& path : rest) {
            MapData map;
            // A file that fails to load marks the run failed, but the loop goes on, so every
            // file's problems are reported in one run.
            if (!loadAny(path, tables, map)) {
                ok = false;
                continue;
            }
            std::vector<floorsrc::Problem> problems;
            floorsrc::checkFloor(map, problems);
            report(path, problems);
            ok = ok && problems.empty();
            // Only files with a three-digit floor number join the cross-floor door check. When two
            // files share a number, the later one replaces the earlier in both maps.
            if (int n = floorNumberOf(path)) {
                floors[n] = map;
                files[n] = path;
            }
        }
        std::map<int, std::vector<floorsrc::Problem>> problems;
        floorsrc::checkFloorSet(floors, problems);
        for (const auto& [n, list] : problems) {
            // Problems come back keyed by floor number and are reported under the path that floor
            // was loaded from.
            report(files[n], list);
            ok = ok && list.empty();
        }
        return ok ? 0 : 1;
    }
    if (command == "render" && rest.size() == 2) {
        MapData map;
        if (!loadAny(rest[0], tables, map)) return 1;
        if (!renderFloor(map, g_gameDir, rest[1])) {
            std::fprintf(stderr, "milteq-floor: cannot render %s\n", rest[1].c_str());
            return 1;
        }
        return 0;
    }
    // Reached for an unknown command or for a known command with the wrong number of arguments.
    return usage();
}
