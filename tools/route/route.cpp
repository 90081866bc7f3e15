// milteq-route: turns a route (a list of goals such as "hold right until x >= 800") into an
// input script for milteq-headless, by playing the game and choosing each frame's keys from
// the game state. It also replays a finished script and reports where it got to.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/scene.h"
#include "enemies/enemies.h"
#include "game/play.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/floor.h"
#include "world/player.h"
#include "world/progress.h"

namespace fs = std::filesystem;
using platform::headless::InputSample;

namespace {

// `var` must be a name `stateValue` knows; `op` is one of ">=", "<=", "!=", ">", "<" or "=".
struct Condition {
    std::string var;
    std::string op;
    long value = 0;
};

// A goal holds `keys` on each sample until it ends: after `forSamples` samples, or once every
// `until` condition holds. An "if" goal also keeps its conditions in `until` but sends no keys.
struct Goal {
    int line = 0;
    std::string keysText;
    InputSample keys;
    long forSamples = -1;            // "for N"; otherwise "until"
    std::vector<Condition> until;
    // Caps only "until" goals; going past it fails the route.
    long maxSamples = 3600;
    bool allowDeath = false;
    bool mash = false;               // press and release the keys by turns
    // Set to 0 while its "if" is open; the matching "end" sets it to the number of goals in
    // between.
    long skipIfFalse = -1;           // "if COND...": goals to skip when the conditions fail
};

struct Route {
    std::string startFloor;          // empty: start at the title
    int startEntry = 0;
    std::vector<std::string> playerData;
    std::vector<Goal> goals;
    // Number of empty samples recorded after the last goal before the run stops.
    long tail = 60;
    uint64_t seed = 1;
};

// Thrown from inside the input callback to unwind out of `runProgram`; `RouteDone` does the same
// on success.
struct RouteFailed {
    std::string message;
};
struct RouteDone {};

bool parseKeys(const std::string& text, InputSample& out, std::string& error) {
    std::vector<InputSample> samples;
    // Builds a one-line script "1 KEYS" so that key syntax is exactly what milteq-headless scripts
    // accept.
    if (!platform::headless::parseInputScript("1 " + text + "\n", samples, error)) return false;
    out = samples.at(0);
    return true;
}

// The live boss on the floor, or null.
const EnemyRecord* liveBoss() {
    // The first match in pool order wins when several bosses are alive.
    for (const EnemyRecord& e : EnemyPool)
        if (e.life > 0 && e.bossId >= 0) return &e;
    return nullptr;
}

// The play frame count when the goals of the current floor started.
long floorStartFrame = 0;

// Sets `known` to false and returns 0 for any name it doesn't know. "col" is (px+32)/32, so px=800
// gives 26. "vx" and "vy" are scaled by 100 so that 1.5 compares as 150. The boss values are -1
// when no boss is alive.
long stateValue(const std::string& var, bool& known) {
    known = true;
    if (var == "x") return player.px;
    if (var == "y") return player.py;
    if (var == "col") return (player.px + 32) / 32;
    if (var == "row") return (player.py + 16) / 32;
    if (var == "vx") return static_cast<long>(player.vx * 100);
    if (var == "vy") return static_cast<long>(player.vy * 100);
    if (var == "air") return player.inAir;
    if (var == "landed") return player.inAir == 0 ? 1 : 0;
    if (var == "dead") return player.dead;
    if (var == "floor") return floorIndex + 1;
    if (var == "scene") return scene;
    if (var == "mp") return progress.mp;
    if (var == "keys") return progress.keyCount;
    if (var == "coins") return progress.coinCount;
    if (var == "shot") return progress.selectedShot;
    if (var == "enemies") return liveEnemyCount;
    if (var == "time") return timeLeft;
    if (var == "lift") return player.ridingLift;
    if (var == "dash") return player.dashState;
    if (var == "frames") return playFrameCount - floorStartFrame;
    if (var == "bossx" || var == "bossy" || var == "bosslife") {
        const EnemyRecord* b = liveBoss();
        if (!b) return -1;
        return var == "bossx" ? b->x : var == "bossy" ? b->y : b->life;
    }
    // "boss0" to "boss6" read `bossDefeated` at that digit.
    if (var.size() == 5 && var.compare(0, 4, "boss") == 0 && var[4] >= '0' && var[4] <= '6')
        return bossDefeated[var[4] - '0'];
    // ecolN, erowN: the cell of the centre of enemy slot N (the floor's Nth enemy line), -1 once gone
    for (const char* name : {"ecol", "erow"}) {
        const size_t n = std::char_traits<char>::length(name);
        if (var.size() > n && var.compare(0, n, name) == 0 &&
            var.find_first_not_of("0123456789", n) == std::string::npos) {
            // For "ecol3" the slot is 3. A slot at or past `kEnemyCapacity` leaves the loop and
            // falls through to an unknown name.
            const int slot = std::stoi(var.substr(n));
            if (slot >= kEnemyCapacity) break;
            const EnemyRecord& e = EnemyPool[slot];
            if (e.life <= 0) return -1;
            // The second letter tells "ecol" from "erow"; the cell is the enemy box's centre
            // divided by the 32-pixel cell size.
            return name[1] == 'c' ? (e.x + e.width / 2) / 32 : (e.y + e.height / 2) / 32;
        }
    }
    known = false;
    return 0;
}

// Unknown names would read as 0, but `parseCondition` rejects them, so only known names get here.
// "=" is the fall-through case, meaning equality.
bool holds(const Condition& c) {
    bool known = false;
    long v = stateValue(c.var, known);
    if (c.op == ">=") return v >= c.value;
    if (c.op == "<=") return v <= c.value;
    if (c.op == ">") return v > c.value;
    if (c.op == "<") return v < c.value;
    if (c.op == "!=") return v != c.value;
    return v == c.value;
}

bool parseCondition(const std::string& word, Condition& c) {
    // Two-character operators are tried first, so "x>=800" splits at ">=" and not at ">".
    static const char* ops[] = {">=", "<=", "!=", ">", "<", "="};
    for (const char* op : ops) {
        size_t at = word.find(op);
        // An operator at position 0 is skipped, so a word such as ">=5" ends as a bare flag name
        // and fails as unknown.
        if (at == std::string::npos || at == 0) continue;
        c.var = word.substr(0, at);
        c.op = op;
        char* end = nullptr;
        std::string number = word.substr(at + std::string(op).size());
        c.value = std::strtol(number.c_str(), &end, 10);
        bool known = false;
        stateValue(c.var, known);
        // The number must use up the rest of the word: "x>=8a" stops `strtol` at 'a' and fails,
        // and so does "x>=" with nothing after it.
        return !number.empty() && *end == 0 && known;
    }
    // A bare flag name means "is not zero".
    bool known = false;
    stateValue(word, known);
    c.var = word;
    c.op = "!=";
    c.value = 0;
    return known;
}

// `depth` counts nested includes, and an include found below depth 4 is rejected.
bool parseRoute(const std::string& path, Route& route, std::string& error, int depth = 0) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    std::vector<size_t> openIfs;     // goal indices of the "if"s still waiting for their "end"
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string first;
        // Blank lines and lines whose first word starts with '#' are skipped.
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (first == "start") {
            // FLOOR is a map file name that goes into debug.ini; ENTRY picks the start point
            // there.
            if (!(words >> route.startFloor >> route.startEntry)) return fail("start FLOOR ENTRY");
            continue;
        }
        if (first == "player") {
            std::string rest;
            // The rest of a "player" line is kept word for word, without its leading spaces, as
            // one line of the [PlayerData] section.
            std::getline(words, rest);
            rest.erase(0, rest.find_first_not_of(' '));
            route.playerData.push_back(rest);
            continue;
        }
        if (first == "tail") {
            if (!(words >> route.tail)) return fail("tail N");
            continue;
        }
        if (first == "seed") {
            if (!(words >> route.seed)) return fail("seed N");
            continue;
        }
        if (first == "include") {
            // Another route's goals (its start and player lines are left out).
            std::string name;
            if (!(words >> name) || depth > 4) return fail("include FILE");
            Route inner;
            // The include path is resolved against the including file's directory. Only the inner
            // goals are copied; its start, player, tail and seed lines are dropped.
            fs::path target = fs::path(path).parent_path() / name;
            if (!parseRoute(target.string(), inner, error, depth + 1)) return false;
            route.goals.insert(route.goals.end(), inner.goals.begin(), inner.goals.end());
            continue;
        }
        if (first == "if") {
            // "if COND..." ... "end": the goals between run only when the conditions hold
            Goal branch;
            branch.line = lineNo;
            branch.keysText = "if";
            std::string word;
            while (words >> word) {
                Condition c;
                if (!parseCondition(word, c)) return fail("unknown condition '" + word + "'");
                branch.until.push_back(c);
            }
            if (branch.until.empty()) return fail("if needs a condition");
            // 0 marks this goal as an open branch until "end" gives the real count.
            branch.skipIfFalse = 0;
            openIfs.push_back(route.goals.size());
            route.goals.push_back(branch);
            continue;
        }
        if (first == "end") {
            if (openIfs.empty()) return fail("end without if");
            Goal& branch = route.goals[openIfs.back()];
            // Counts the goals pushed since the "if". With the "if" at index 4 and goals 5 and 6,
            // size 7 gives 7-4-1=2, and a failing condition jumps 1+2=3 goals, to index 7.
            branch.skipIfFalse = static_cast<long>(route.goals.size() - openIfs.back() - 1);
            openIfs.pop_back();
            continue;
        }
        Goal goal;
        goal.line = lineNo;
        std::string keys = first;
        if (first == "tap") {
            // One frame down, one frame up.
            if (!(words >> keys)) return fail("tap KEYS");
            Goal down;
            down.line = lineNo;
            down.keysText = keys;
            down.forSamples = 1;
            if (!parseKeys(keys, down.keys, error)) return fail(error);
            route.goals.push_back(down);
            // The release goal keeps `keys` at its default, an `InputSample` with nothing pressed,
            // written "-".
            goal.keysText = "-";
            goal.forSamples = 1;
            route.goals.push_back(goal);
            continue;
        }
        if (first == "mash") {
            // "mash KEYS until ...": pressed every other sample, for menus and pictures.
            if (!(words >> keys)) return fail("mash KEYS until COND...");
            // `chooseInput` releases the keys on every even-numbered sample of the goal.
            goal.mash = true;
        }
        goal.keysText = keys;
        if (!parseKeys(keys, goal.keys, error)) return fail(error);
        std::string word;
        if (!(words >> word)) return fail("KEYS for N | KEYS until COND...");
        if (word == "for") {
            // "for 0" is accepted and ends at once without taking a sample.
            if (!(words >> goal.forSamples) || goal.forSamples < 0) return fail("for N");
        } else if (word == "until") {
            while (words >> word) {
                // "max N" and "dying" may be mixed in among the conditions after "until".
                if (word == "max") {
                    if (!(words >> goal.maxSamples)) return fail("max N");
                    continue;
                }
                if (word == "dying") {
                    goal.allowDeath = true;
                    continue;
                }
                Condition c;
                if (!parseCondition(word, c)) return fail("unknown condition '" + word + "'");
                goal.until.push_back(c);
            }
            if (goal.until.empty()) return fail("until needs a condition");
        } else {
            return fail("expected 'for' or 'until' after the keys");
        }
        // After "until" the loop above has read every word, so in practice only "for N" can have a
        // trailing "dying" here.
        while (words >> word) {
            if (word == "dying") goal.allowDeath = true;
            else return fail("unexpected '" + word + "'");
        }
        route.goals.push_back(goal);
    }
    // Names the line of the innermost "if" still open.
    if (!openIfs.empty()) {
        error = path + ": if without end (line " + std::to_string(route.goals[openIfs.back()].line) + ")";
        return false;
    }
    return true;
}

// Writes the game's debug.ini with CRLF line ends and converts the text from UTF-8 to code page
// 932.
std::string shiftJisIni(const Route& route) {
    std::string ini = "[DebugUse]\r\ndebug.iniを使用するか=1\r\n[MapData]\r\nマップファイル=" +
                      route.startFloor + "\r\nスタート地点番号=" + std::to_string(route.startEntry) +
                      "\r\n[PlayerData]\r\n";
    for (const std::string& line : route.playerData) ini += line + "\r\n";
    return platform::utf8ToCp932(ini);
}

fs::path makeBase(const fs::path& game, const Route& route) {
    // A new temporary folder for each run, with its own save folder and symlinks to whichever
    // asset folders the game directory has.
    char pattern[] = "/tmp/milteq-route-XXXXXX";
    fs::path base = mkdtemp(pattern);
    fs::create_directories(base / "save");
    for (const char* folder : {"data", "sound", "font", "map", "text"})
        if (fs::exists(game / folder)) fs::create_directory_symlink(fs::absolute(game / folder), base / folder);
    // Without a start floor no debug.ini is written.
    if (!route.startFloor.empty())
        std::ofstream(base / "debug.ini", std::ios::binary) << shiftJisIni(route);
    return base;
}

std::string keysOf(const InputSample& s) {
    // `names[i]` is the key at bit i of `padBits`, so bit 2 alone prints "right"; with no keys
    // pressed the result is "-", the same word script lines use.
    static const char* names[] = {"down", "left", "right", "up", "z", "x", "c", "a", "s", "d", "q", "w"};
    std::string out;
    for (int i = 0; i < 12; ++i)
        if (s.padBits & (1 << i)) out += (out.empty() ? "" : "+") + std::string(names[i]);
    if (s.escape) out += (out.empty() ? "" : "+") + std::string("esc");
    return out.empty() ? "-" : out;
}

std::string describeState() {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "floor %d scene %d x %d y %d col %d row %d air %d mp %d time %d enemies %d play frames %d",
                  floorIndex + 1, scene, player.px, player.py, (player.px + 32) / 32,
                  (player.py + 16) / 32, player.inAir, progress.mp, timeLeft, liveEnemyCount, playFrameCount);
    // The boss part is appended after what is already in the same 256-byte buffer.
    if (const EnemyRecord* b = liveBoss()) {
        const size_t used = std::strlen(buf);
        std::snprintf(buf + used, sizeof buf - used, " boss %d,%d life %d", b->x, b->y, b->life);
    }
    return buf;
}

// Everything the route run remembers.
struct Recorder {
    const Route* route = nullptr;
    // Index into `route->goals` of the goal being played.
    size_t goal = 0;
    // Samples spent so far on the current goal; reset whenever the goal changes.
    long goalSamples = 0;
    long samples = 0;
    // -1 while goals remain; after that, the empty samples still to record before `RouteDone`.
    long tailLeft = -1;
    std::vector<InputSample> recorded;
    int lastFloor = -1;
    long floorLimit = 0;             // the time shown when the floor was entered
    long lastTime = 0;
    long lastFrame = 0;              // the last presented frame seen on that floor
    std::vector<std::string> floorLog;    // "# floor A -> B frame F time T of L"
    int syncedFloor = -1;            // the floor the goals are playing on
    long syncMark = -1;              // play frame count when a new floor came up
    std::string failure;
    fs::path failShot;
};
// Global because the headless input callback takes no arguments.
Recorder rec;

void noteFloorChange() {
    int now = floorIndex;
    // Reaching the ending after a floor counts as floor 101 (index 100); every other non-play
    // scene is ignored.
    if (scene == Ending && rec.lastFloor >= 0 && rec.lastFloor != 100) now = 100;   // out of the tower
    else if (scene != Play) return;   // only play frames count
    if (now == rec.lastFloor) {
        rec.lastTime = timeLeft;
        // Keeps the highest time seen on this floor as its limit.
        if (timeLeft > rec.floorLimit) rec.floorLimit = timeLeft;   // set once the floor is loaded
        rec.lastFrame = platform::headless::framesPresented();
        return;
    }
    if (rec.lastFloor >= 0) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "# floor %d -> %d frame %ld time %ld of %ld", rec.lastFloor + 1,
                      now + 1, rec.lastFrame, rec.lastTime, rec.floorLimit);
        rec.floorLog.push_back(buf);
        // Fails when less than a quarter of the time is left: with a limit of 300, 74 left gives
        // 296 < 300 and fails, while 75 passes.
        if (rec.lastTime * 4 < rec.floorLimit)
            throw RouteFailed{"floor " + std::to_string(rec.lastFloor + 1) +
                              " left with less than a quarter of its time"};
    }
    rec.lastFloor = now;
    rec.floorLimit = rec.lastTime = timeLeft;
}

// Declared ahead because `nextInput` calls it and it also calls itself.
InputSample chooseInput();

// Every sample's choice, with the state it was chosen in, when MILTEQ_ROUTE_TRACE is set.
InputSample nextInput() {
    // The environment is read only once, on the first sample.
    static const bool trace = std::getenv("MILTEQ_ROUTE_TRACE") != nullptr;
    InputSample s = chooseInput();
    if (trace)
        std::fprintf(stderr, "sample %ld frame %ld goal %zu keys %s: %s\n", rec.samples,
                     platform::headless::framesPresented(), rec.goal, keysOf(s).c_str(),
                     describeState().c_str());
    return s;
}

InputSample chooseInput() {
    noteFloorChange();
    ++rec.samples;
    // A new floor: let go of everything until its play frames are running, so a floor's goals
    // start the same way after a door as after a debug start.
    const bool waitingForStart = !rec.route->startFloor.empty() && rec.syncedFloor < 0;
    // While the route waits for a floor's play frames, it records empty samples so the script
    // stays aligned sample for sample. It waits until `playFrameCount` is at least two past the
    // mark. With a start floor it also waits for the first play frames.
    if ((scene == Play && floorIndex != rec.syncedFloor) || waitingForStart) {
        if (scene != Play) {
            rec.recorded.push_back({});
            return {};
        }
        if (rec.syncMark < 0) rec.syncMark = playFrameCount;
        if (playFrameCount < rec.syncMark + 2) {
            rec.recorded.push_back({});
            return {};
        }
        rec.syncedFloor = floorIndex;
        rec.syncMark = -1;
        floorStartFrame = playFrameCount;
    }
    if (rec.tailLeft >= 0) {
        // With a tail of 60, this records 60 empty samples and throws `RouteDone` on the next
        // call.
        if (rec.tailLeft-- == 0) throw RouteDone{};
        rec.recorded.push_back({});
        return {};
    }
    const auto& goals = rec.route->goals;
    while (rec.goal < goals.size()) {
        const Goal& g = goals[rec.goal];
        // Death is checked only while goals remain and only during play.
        if (player.dead && !g.allowDeath && scene == Play)
            throw RouteFailed{"the player died during goal on line " + std::to_string(g.line)};
        // An "if" goal takes no sample: it checks its conditions and moves on within the same
        // call.
        if (g.skipIfFalse >= 0) {
            bool holdsAll = true;
            for (const Condition& c : g.until) holdsAll = holdsAll && holds(c);
            rec.goal += holdsAll ? 1 : 1 + g.skipIfFalse;
            rec.goalSamples = 0;
            continue;
        }
        bool done;
        // An "until" goal is checked before any keys are sent, so a goal that is already met takes
        // no samples.
        if (g.forSamples >= 0) done = rec.goalSamples >= g.forSamples;
        else {
            done = true;
            for (const Condition& c : g.until) done = done && holds(c);
        }
        if (!done) {
            if (g.forSamples < 0 && rec.goalSamples >= g.maxSamples)
                throw RouteFailed{"goal on line " + std::to_string(g.line) + " (" + g.keysText +
                                  ") not reached in " + std::to_string(g.maxSamples) + " samples"};
            ++rec.goalSamples;
            // With mash, goalSamples 1, 3, … press the keys and 2, 4, … send nothing.
            InputSample keys = g.mash && rec.goalSamples % 2 == 0 ? InputSample{} : g.keys;
            rec.recorded.push_back(keys);
            return keys;
        }
        ++rec.goal;
        rec.goalSamples = 0;
    }
    // After the last goal the tail starts, and calling again records the first tail sample.
    rec.tailLeft = rec.route->tail;
    return chooseInput();
}

std::string scriptText(const std::vector<InputSample>& samples) {
    std::string out;
    size_t i = 0;
    // Run-length encodes the samples: three "right" samples and then one empty one give "3 right"
    // and "1 -".
    while (i < samples.size()) {
        size_t j = i;
        while (j < samples.size() && samples[j].padBits == samples[i].padBits &&
               samples[j].escape == samples[i].escape)
            ++j;
        out += std::to_string(j - i) + " " + keysOf(samples[i]) + "\n";
        i = j;
    }
    return out;
}

int usage() {
    std::fprintf(stderr,
                 "usage: milteq-route --game DIR --route FILE --out FILE [--fail-shot PNG]\n"
                 "       milteq-route --route FILE --write-debug FILE\n"
                 "  plays the route's goals and writes the input script that reaches them;\n"
                 "  or writes the debug.ini of the route's start\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game, routePath, outPath, failShot, debugOut;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so a word left with nothing after it is a usage error.
        if (i + 1 >= argc) return usage();
        if (arg == "--game") game = argv[++i];
        else if (arg == "--route") routePath = argv[++i];
        else if (arg == "--out") outPath = argv[++i];
        else if (arg == "--fail-shot") failShot = argv[++i];
        else if (arg == "--write-debug") debugOut = argv[++i];
        else return usage();
    }
    Route route;
    std::string error;
    if (routePath.empty()) return usage();
    if (!parseRoute(routePath, route, error)) {
        std::fprintf(stderr, "milteq-route: %s\n", error.c_str());
        return 2;
    }
    if (!debugOut.empty()) {
        // Only the debug file of the route's start, for replaying its script.
        if (route.startFloor.empty()) return 0;
        std::ofstream out(debugOut, std::ios::binary);
        out << shiftJisIni(route);
        return out ? 0 : 1;
    }
    if (game.empty() || outPath.empty()) return usage();
    fs::path base = makeBase(game, route);
    rec.route = &route;

    platform::headless::Options options;
    // The route's seed goes to the headless run so that replaying the script with the same seed
    // repeats it.
    options.seed = route.seed;
    options.frameLimit = 10000000;
    // The headless platform asks this callback for each input sample.
    options.inputSource = nextInput;
    platform::headless::configure(options);

    int status = 0;
    bool stoppedEarly = true;   // left the game from inside a frame: nothing of it was shut down
    try {
        runProgram(base.c_str());
        error = "the game ended before the route was done";
        status = 1;
        stoppedEarly = false;
    } catch (const RouteDone&) {
    } catch (const RouteFailed& f) {
        error = f.message;
        status = 1;
    } catch (const platform::headless::FrameLimitReached&) {
        error = "frame limit";
        status = 1;
    }
    // The frame count and state are read before the screenshot and shutdown below.
    const long frames = platform::headless::framesPresented();
    const std::string state = describeState();
    // The screenshot is taken only when the route failed, and before `shutdown`.
    if (!failShot.empty() && status != 0) platform::headless::writeScreenshot(failShot);
    if (stoppedEarly) platform::shutdown();   // frees the pictures, sounds and music too
    if (status != 0) {
        std::fprintf(stderr, "milteq-route: %s: %s\n  at frame %ld: %s\n", routePath.c_str(),
                     error.c_str(), frames, state.c_str());
        // The temporary game folder is removed on failure as well as on success.
        fs::remove_all(base);
        return 1;
    }
    std::ofstream out(outPath, std::ios::binary);
    out << "# Input for milteq-headless, written by milteq-route from " << fs::path(routePath).filename().string() << "\n";
    out << "# frames " << frames << "\n";
    out << "# seed " << route.seed << "\n";
    for (const std::string& line : rec.floorLog) out << line << "\n";
    out << scriptText(rec.recorded);
    std::printf("%s: %ld frames; %s\n", fs::path(routePath).filename().string().c_str(), frames,
                state.c_str());
    // The +2 skips the "# " at the start of each log line.
    for (const std::string& line : rec.floorLog) std::printf("  %s\n", line.c_str() + 2);
    fs::remove_all(base);
    return out ? 0 : 1;
}
