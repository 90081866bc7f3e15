// Floor sources: compiling, decompiling back to the same bytes, and the floor checks.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "floor_source.h"
#include "world/map_file.h"

namespace {

// Reads the whole file in binary mode, so line endings reach the parsers unchanged.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FloorTools : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(floorsrc::readLegend(readText(MILTEQ_SOURCE_DIR "/content/floors/legend.txt"), legend, error)) << error;
        ASSERT_TRUE(floorsrc::readTileTable(readText(MILTEQ_SOURCE_DIR "/content/tiles/tiles.tsv"), tiles, error)) << error;
    }
    // Binds the fixture's legend and tile table; the result says whether the source compiled, and
    // problems carries what went wrong.
    bool compile(const std::string& source, MapData& map, std::vector<floorsrc::Problem>& problems) {
        return floorsrc::compileFloor(source, legend, tiles, map, problems);
    }
    // A small floor: a grid of dots with the given rows written in from the top.
    std::string floor(const std::vector<std::string>& topRows, const std::string& extra = "") {
        std::string src = "tiles \"chip_tower1.png\"\ntime 100\n" + extra + "grid\n";
        for (int r = 0; r < 48; ++r) {
            std::string row = r < static_cast<int>(topRows.size()) ? topRows[r] : "";
            // Short rows are padded with dots to the full 78 columns; longer ones are cut to 78.
            row.resize(78, '.');
            src += row + "\n";
        }
        return src + "end\n";
    }
    floorsrc::Legend legend;
    floorsrc::TileTable tiles;
};

TEST_F(FloorTools, TestFloorsRoundTripToTheSameBytes) {
    for (const char* name : {"001.flr", "002.flr"}) {
        MapData first, second;
        std::vector<floorsrc::Problem> problems;
        ASSERT_TRUE(compile(readText(std::string(MILTEQ_SOURCE_DIR "/tests/floors/") + name), first, problems))
            << name << ": " << (problems.empty() ? "" : problems[0].message);
        std::string source = floorsrc::decompileFloor(first, legend, tiles);
        ASSERT_TRUE(compile(source, second, problems)) << problems[0].line << ": " << problems[0].message;
        EXPECT_EQ(writeMap(first), writeMap(second)) << name;
    }
}

TEST_F(FloorTools, AnyValidMapDecompilesToTheSameBytes) {
    std::mt19937 rng(7);
    // Codes run from -3 up to variety - 4, so both passes include negative codes, and the second
    // makes far more distinct tile and code pairs.
    for (int variety : {20, 400}) {   // few pairs fit one-character cells, many need two
        MapData m;
        for (size_t i = 0; i < m.tiles.size(); ++i) {
            m.tiles[i] = static_cast<int32_t>(rng() % 224);
            m.codes[i] = static_cast<int32_t>(rng() % variety) - 3;
        }
        // The 18 bytes include the literal's own closing zero, so the name holds an embedded zero,
        // trailing junk and a final zero that must all survive.
        m.tileSheet = std::string("odd name.png\0junk", 18);
        m.background = std::string(1, '\0');
        // A quote, a backslash and a zero byte in one name test the source format's escaping.
        m.music = "m\"\\.mp3" + std::string(1, '\0');
        m.header = -5;
        m.tileAttr[7] = 1234;
        m.enemies = {{1, 2, 28}, {77, 47, 0}};
        m.pickups = {{3, 3, 2}};
        m.objects[0] = {1, 4, 5, 4};
        m.objects[2] = {1, 6, 7, 29};
        m.objects[3] = {9, 1, 2, 31};
        m.lifts = {{8, 9, 7}};
        m.attributes[2] = 5;
        m.doorFloor[1] = 101;
        m.doorEntry[1] = 4;
        m.timeLimit = -1;
        m.trailing = std::string("\x01\x02", 2);
        std::vector<uint8_t> bytes = writeMap(m);
        MapData parsed, again;
        std::string error;
        ASSERT_TRUE(parseMap(bytes.data(), bytes.size(), parsed, error)) << error;
        std::vector<floorsrc::Problem> problems;
        std::string source = floorsrc::decompileFloor(parsed, legend, tiles);
        ASSERT_TRUE(compile(source, again, problems)) << problems[0].line << ": " << problems[0].message;
        EXPECT_EQ(writeMap(again), bytes) << variety;
    }
}

TEST_F(FloorTools, ShapedWallsPickTheirPieces) {
    MapData m;
    std::vector<floorsrc::Problem> problems;
    // The rows draw a 3 by 3 block at columns 1 to 3, rows 1 to 3, a lone block at column 5, row
    // 2, and a two-cell column at column 2, rows 5 and 6.
    ASSERT_TRUE(compile(floor({".......", ".###...", ".###.#.", ".###...", ".......", "..#....", "..#...."}), m, problems));
    // Cells are stored column by column, 48 to a column, so column 2, row 2 is index 48 * 2 + 2 =
    // 98.
    auto tile = [&](int col, int row) { return m.tiles[48 * col + row]; };
    EXPECT_EQ(tile(1, 1), 8);    // top left
    EXPECT_EQ(tile(2, 1), 9);    // top
    EXPECT_EQ(tile(3, 2), 18);   // right edge
    EXPECT_EQ(tile(2, 2), 17);   // inside
    EXPECT_EQ(tile(2, 3), 25);   // bottom
    EXPECT_EQ(tile(5, 2), 29);   // a lone block
    EXPECT_EQ(tile(2, 5), 14);   // column top
    EXPECT_EQ(tile(2, 6), 32);   // column bottom
    EXPECT_EQ(m.codes[48 * 2 + 2], 51);
}

TEST_F(FloorTools, ProblemsNameTheirPlace) {
    struct Case {
        std::string source;
        int line, column;
        std::string says;
    } cases[] = {
        {floor({"..Z"}), 4, 3, "unknown cell 'Z'"},
        {floor({"...."}, "door 7 2 0\n"), 3, 1, "door number"},
        {floor({}, "enemy 3 4 dragon\n"), 3, 1, "unknown enemy"},
        {floor({}, "box 3 4 Sword\n"), 3, 1, "unknown item"},
        {floor({}, "tiles \"../x.png\"\n"), 3, 1, "leaves its folder"},
        {"time 5\n", 0, 0, "no grid"},
    };
    for (const Case& c : cases) {
        MapData m;
        std::vector<floorsrc::Problem> problems;
        EXPECT_FALSE(compile(c.source, m, problems)) << c.says;
        ASSERT_FALSE(problems.empty()) << c.says;
        EXPECT_EQ(problems[0].line, c.line) << c.says;
        EXPECT_EQ(problems[0].column, c.column) << c.says;
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    }
    MapData m;
    std::vector<floorsrc::Problem> problems;
    std::string over = floor({});
    for (int i = 0; i < 17; ++i) over += "pickup 1 1 time\n";
    EXPECT_FALSE(compile(over, m, problems));
    EXPECT_NE(problems[0].message.find("more than 16 pickups"), std::string::npos);
}

TEST_F(FloorTools, FloorChecksFindObjectsInWallsAndTooManyCubes) {
    MapData m;
    std::vector<floorsrc::Problem> problems;
    // This compiles cleanly; the key at 0, 0 over the H cell and the five R cubes are only caught
    // by checkFloor afterwards.
    ASSERT_TRUE(compile(floor({"HRRRRR"}, "key 0 0\npickup 1 0 time\n"), m, problems));
    floorsrc::checkFloor(m, problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].message.find("the key at 0, 0 is inside a solid cell"), std::string::npos);
    EXPECT_NE(problems[1].message.find("5 cubes"), std::string::npos);
}

TEST_F(FloorTools, DoorsAreCheckedAcrossFloors) {
    MapData one, two;
    std::vector<floorsrc::Problem> problems;
    // Floor 1's doors lead to floor 2 entry 1, to floor 9 and to floor 101; floor 2 holds only
    // marker 0 and the set has no floor 9, giving floor 1's two problems.
    ASSERT_TRUE(compile(floor({"0DE.F"}, "door 0 2 1\ndoor 1 9 0\ndoor 2 101 0\n"), one, problems));
    ASSERT_TRUE(compile(floor({"0.D"}, "door 0 1 0\n"), two, problems));
    // Keys are floor numbers, and checkFloorSet reports each floor's problems under the same key.
    std::map<int, MapData> floors = {{1, one}, {2, two}};
    std::map<int, std::vector<floorsrc::Problem>> found;
    floorsrc::checkFloorSet(floors, found);
    ASSERT_EQ(found[1].size(), 2u);
    EXPECT_NE(found[1][0].message.find("entry point 1 of floor 2, which has no start marker"), std::string::npos);
    EXPECT_NE(found[1][1].message.find("floor 9, which does not exist"), std::string::npos);
    EXPECT_TRUE(found[2].empty());
}

}  // namespace
