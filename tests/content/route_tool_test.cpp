// The route tool's if blocks: goals inside a block whose conditions fail are skipped, nested blocks
// run only when every enclosing condition holds, and an unmatched if or end is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/headless_run.h"

namespace fs = std::filesystem;

namespace {

int runRoute(const fs::path& dir, const std::string& goals) {
    std::ofstream(dir / "t.route") << "start 001 0\nplayer ライフポイント=1\n" << goals;
    std::string cmd = std::string("'") + MILTEQ_ROUTE_EXE + "' --game '" + MILTEQ_GAME_DIR + "' --route '" +
                      (dir / "t.route").string() + "' --out '" + (dir / "t.input").string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RouteTool, IfBlocksRunOnlyWhenTheirConditionsHold) {
    fs::path dir = scenario::tempDir("route-if");
    ASSERT_EQ(runRoute(dir,
                       "if x>=99999\nright for 40\nend\n"            // never true: skipped
                       "if floor=1\nif x>=99999\nz for 9\nend\nleft for 3\nend\n"   // outer runs, inner not
                       "- for 2\n"),
              0);
    const std::string script = scenario::readFile(dir / "t.input");
    EXPECT_NE(script.find("\n3 left\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("right"), std::string::npos) << script;
    EXPECT_EQ(script.find(" z"), std::string::npos) << script;

    for (const char* broken : {"if floor=1\nleft for 3\n", "left for 3\nend\n", "if\nend\n"})
        EXPECT_EQ(runRoute(dir, broken), 2) << broken;
    fs::remove_all(dir);
}

}  // namespace
