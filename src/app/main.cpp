// The game: runs from the folder that holds data/, sound/, map/, text/ and save/.
#include <unistd.h>

#include <climits>
#include <string>

#include "frame/program.h"

int main(int, char**) {
    // The game's folder is the working directory, like any program started from its folder.
    char cwd[PATH_MAX];
    std::string base = getcwd(cwd, sizeof cwd) ? cwd : ".";
    return runProgram(base.c_str());
}
