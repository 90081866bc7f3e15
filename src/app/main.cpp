// The game: finds its folder, run from its own folder or installed, and where its saves go.
#include "app/program.h"
#include "core/game_folders.h"

int main(int, char**) {
    FolderSearch search = thisProcessSearch();
#ifdef MILTEQ_DATA_FROM_PROGRAM
    search.dataFromProgram = MILTEQ_DATA_FROM_PROGRAM;
#endif
    const GameFolders folders = findGameFolders(search);
    return runProgram(folders.base.c_str(), folders.save.c_str());
}
