// Where the game finds its files and keeps its saves: run from its own folder (portable) or
// installed, whichever way it is started.
#pragma once

#include <string>

// What the search looks at. Empty strings are not looked at.
struct FolderSearch {
    std::string base;          // a game folder given outright (the headless runner's --base)
    std::string programDir;    // the folder holding the executable
    std::string dataFromProgram = "../share/milteq";   // the installed data, from programDir
    std::string workingDir;
    std::string xdgDataHome;   // $XDG_DATA_HOME
    std::string home;          // $HOME
};

struct GameFolders {
    std::string base;          // holds data/, sound/, map/, text/, font/
    std::string save;          // save slots and config.ini
    bool installed = false;
};

// True when the folder holds the game's pictures: a data/ folder or a data.pkz archive.
bool holdsGame(const std::string& folder);

// The user's own folder for the game's saves: $XDG_DATA_HOME/milteq when that is an absolute
// path, else ~/.local/share/milteq; empty when neither is known.
std::string userSaveFolder(const std::string& xdgDataHome, const std::string& home);

// True when saves can be written to and read back from the folder (made when missing).
bool saveFolderUsable(const std::string& folder);

// The game folder: the one given, else the executable's own folder when it holds the game
// (portable), else the installed data beside the executable (installed), else the working
// folder when it holds the game, else the executable's folder anyway. Saves go to save/ in a
// portable game folder while that can be written; installed, found nowhere, or when save/
// cannot be written, they go to the user's folder.
GameFolders findGameFolders(const FolderSearch& search);

// The search for this process: its executable, working folder and environment.
FolderSearch thisProcessSearch();
