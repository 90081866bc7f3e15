// Finding the game folder and the save folder for a portable or an installed game.
#include "core/game_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string clean(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : c).string();
}

}  // namespace

bool holdsGame(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(folder) / "data", ec) ||
           fs::is_regular_file(fs::path(folder) / "data.pkz", ec);
}

std::string userSaveFolder(const std::string& xdgDataHome, const std::string& home) {
    if (!xdgDataHome.empty() && xdgDataHome[0] == '/') return clean(fs::path(xdgDataHome) / "milteq");
    if (!home.empty()) return clean(fs::path(home) / ".local/share/milteq");
    return "";
}

bool saveFolderUsable(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    // A file made, written, read back and removed again.
    const std::string probe = folder + "/.milteq-probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    char byte = 'm', back = 0;
    const bool ok = ::write(fd, &byte, 1) == 1 && ::pread(fd, &back, 1, 0) == 1 && back == byte;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

GameFolders findGameFolders(const FolderSearch& s) {
    GameFolders f;
    bool portable = true;   // a game folder of its own, which may keep the saves
    if (!s.base.empty()) {
        f.base = s.base;
    } else if (holdsGame(s.programDir)) {
        f.base = clean(s.programDir);
    } else if (!s.programDir.empty() && holdsGame((fs::path(s.programDir) / s.dataFromProgram).string())) {
        f.base = clean(fs::path(s.programDir) / s.dataFromProgram);
        f.installed = true;
    } else if (holdsGame(s.workingDir)) {
        f.base = clean(s.workingDir);
    } else {
        f.base = clean(s.programDir.empty() ? s.workingDir : s.programDir);
        portable = false;   // no game anywhere: nothing to keep beside the program
    }

    const std::string own = (fs::path(f.base) / "save").string();
    if (portable && !f.installed && saveFolderUsable(own)) {
        f.save = own;
        return f;
    }
    f.save = userSaveFolder(s.xdgDataHome, s.home);
    if (f.save.empty()) f.save = own;   // nowhere else to go
    saveFolderUsable(f.save);           // made now, so it can be read from the start
    return f;
}

FolderSearch thisProcessSearch() {
    FolderSearch s;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) s.programDir = exe.parent_path().string();
    fs::path cwd = fs::current_path(ec);
    if (!ec) s.workingDir = cwd.string();
    if (const char* v = std::getenv("XDG_DATA_HOME")) s.xdgDataHome = v;
    if (const char* v = std::getenv("HOME")) s.home = v;
    return s;
}
