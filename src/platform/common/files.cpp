// Data files: read through PhysicsFS so a folder "X" may be replaced by an archive "X.pkz".
#include <physfs.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

std::string g_argv0 = "milteq";
std::string g_base;               // normalised base folder, no trailing '/'
std::string g_save;               // normalised save folder read as "save", or empty
std::vector<std::string> g_mounted;
bool g_physfsReady = false;

constexpr int kMaxOpenFiles = 64;
PHYSFS_File* g_files[kMaxOpenFiles + 1] = {};

std::string normalise(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool ensurePhysfs() {
    if (g_physfsReady) return true;
    if (!PHYSFS_init(g_argv0.c_str())) return false;
    // The game folder may link its folders elsewhere (a shared install, a test world). Names
    // read from data files are kept inside their folder by the game itself.
    PHYSFS_permitSymbolicLinks(1);
    g_physfsReady = true;
    return true;
}

void unmountAll() {
    for (const std::string& m : g_mounted) PHYSFS_unmount(m.c_str());
    g_mounted.clear();
}

// Searched before anything else under "save", so saves are read back from where they are written.
void mountSaveFolder() {
    if (!g_save.empty() && PHYSFS_mount(g_save.c_str(), "/save", 0)) g_mounted.push_back(g_save);
}

// The path below the base folder ("data/x.png"), or "" when it lies elsewhere.
std::string virtualPath(const char* path) {
    std::string p = normalise(path);
    if (!g_save.empty() && p.size() > g_save.size() + 1 && p.compare(0, g_save.size(), g_save) == 0 &&
        p[g_save.size()] == '/')
        return "save/" + p.substr(g_save.size() + 1);
    if (g_base.empty() || p.size() <= g_base.size() + 1) return "";
    if (p.compare(0, g_base.size(), g_base) != 0 || p[g_base.size()] != '/') return "";
    return p.substr(g_base.size() + 1);
}

PHYSFS_File* file(int handle) {
    if (handle <= 0 || handle > kMaxOpenFiles) return nullptr;
    return g_files[handle];
}

}  // namespace

void setBaseFolder(const char* baseDir) {
    if (!ensurePhysfs()) return;
    unmountAll();
    g_base = normalise(baseDir);
    mountSaveFolder();
    if (g_base.empty()) return;
    if (PHYSFS_mount(g_base.c_str(), "/", 1)) g_mounted.push_back(g_base);
    // Archives stand in for folders; a real folder of the same name is searched first.
    char** list = PHYSFS_enumerateFiles("/");
    if (!list) return;
    for (char** item = list; *item; ++item) {
        std::string name = *item;
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".pkz") != 0) continue;
        std::string archive = g_base + "/" + name;
        std::string mountPoint = "/" + name.substr(0, name.size() - 4);
        if (PHYSFS_mount(archive.c_str(), mountPoint.c_str(), 1)) g_mounted.push_back(archive);
    }
    PHYSFS_freeList(list);
}

void setSaveFolder(const char* saveDir) {
    if (!ensurePhysfs()) return;
    if (!g_save.empty()) {
        PHYSFS_unmount(g_save.c_str());
        std::erase(g_mounted, g_save);
    }
    g_save = normalise(saveDir);
    mountSaveFolder();
}

int openDataFile(const char* path) {
    if (!ensurePhysfs()) return 0;
    std::string v = virtualPath(path);
    if (v.empty()) return 0;
    PHYSFS_Stat st;
    if (!PHYSFS_stat(v.c_str(), &st) || st.filetype != PHYSFS_FILETYPE_REGULAR) return 0;
    for (int h = 1; h <= kMaxOpenFiles; ++h) {
        if (g_files[h]) continue;
        PHYSFS_File* f = PHYSFS_openRead(v.c_str());
        if (!f) return 0;
        PHYSFS_setBuffer(f, 8192);
        g_files[h] = f;
        detail::frameCostFileRead(v.c_str());
        return h;
    }
    return 0;
}

bool folderExists(const char* path) {
    if (!ensurePhysfs()) return false;
    std::string v = virtualPath(path);
    PHYSFS_Stat st;
    // A linked folder (the game folder may link its folders elsewhere) counts as there.
    return !v.empty() && PHYSFS_stat(v.c_str(), &st) &&
           (st.filetype == PHYSFS_FILETYPE_DIRECTORY || st.filetype == PHYSFS_FILETYPE_SYMLINK);
}

bool folderHasFiles(const char* path) {
    if (!folderExists(path)) return false;
    const std::string v = virtualPath(path);
    PHYSFS_Stat st;
    if (PHYSFS_stat(v.c_str(), &st) && st.filetype == PHYSFS_FILETYPE_SYMLINK) {
        // The file reader does not list a linked folder: look at where the link leads.
        const char* realDir = PHYSFS_getRealDir(v.c_str());
        std::error_code error;
        return realDir && !std::filesystem::is_empty(std::string(realDir) + "/" + v, error) && !error;
    }
    char** list = PHYSFS_enumerateFiles(v.c_str());
    if (!list) return false;
    const bool any = list[0] != nullptr;
    PHYSFS_freeList(list);
    return any;
}

int readDataBytes(void* buffer, int size, int handle) {
    PHYSFS_File* f = file(handle);
    if (!f || !buffer || size <= 0) return 0;
    PHYSFS_sint64 n = PHYSFS_readBytes(f, buffer, static_cast<PHYSFS_uint64>(size));
    return n < 0 ? 0 : static_cast<int>(n);
}

int readDataLine(char* buffer, int size, int handle) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = 0;
    PHYSFS_File* f = file(handle);
    if (!f || PHYSFS_eof(f)) return -1;
    int n = 0;
    char c;
    // A line longer than the buffer is cut; the rest of it is skipped.
    while (PHYSFS_readBytes(f, &c, 1) == 1) {
        if (c == '\n') break;
        if (n < size - 1) buffer[n++] = c;
    }
    if (n > 0 && buffer[n - 1] == '\r') --n;
    buffer[n] = 0;
    return n;
}

int atEndOfFile(int handle) {
    PHYSFS_File* f = file(handle);
    return !f || PHYSFS_eof(f) ? 1 : 0;
}

void closeDataFile(int handle) {
    PHYSFS_File* f = file(handle);
    if (!f) return;
    PHYSFS_close(f);
    g_files[handle] = nullptr;
}

namespace detail {

void initFiles(const char* argv0) {
    if (argv0 && *argv0) g_argv0 = argv0;
    ensurePhysfs();
}

void shutdownFiles() {
    if (!g_physfsReady) return;
    for (int h = 1; h <= kMaxOpenFiles; ++h) closeDataFile(h);
    unmountAll();
    PHYSFS_deinit();
    g_physfsReady = false;
}

bool readWholeFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    int h = openDataFile(path);
    if (!h) return false;
    PHYSFS_sint64 len = PHYSFS_fileLength(g_files[h]);
    bool ok = len >= 0 && len < (PHYSFS_sint64(1) << 31);
    if (ok) {
        out.resize(static_cast<size_t>(len));
        ok = len == 0 || readDataBytes(out.data(), static_cast<int>(len), h) == static_cast<int>(len);
    }
    closeDataFile(h);
    if (!ok) out.clear();
    return ok;
}

const std::string& baseFolder() { return g_base; }

std::string fileNameOf(const char* path) {
    std::string p = path ? path : "";
    size_t cut = p.find_last_of("/\\");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

}  // namespace detail
}  // namespace platform
