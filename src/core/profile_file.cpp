// Reading and writing settings-style profile files.
#include "core/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"

namespace {

// The ending is kept apart from the text so a rewritten file keeps each line's own ending.
struct Line {
    std::string raw;     // the line's bytes without its end
    std::string ending;  // "\r\n", "\n" or "" for a last line without one
};

// Empty text gives no lines, and a final newline adds no empty last line. For example, "a\r\nb"
// gives {"a","\r\n"} and {"b",""}.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        size_t end = nl;
        std::string ending = "\n";
        if (end > start && text[end - 1] == '\r') {
            --end;
            ending = "\r\n";
        }
        lines.push_back({text.substr(start, end - start), ending});
        start = nl + 1;
    }
    return lines;
}

// Only spaces and tabs are trimmed.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Case is folded for ASCII letters only; all other bytes must match exactly.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A decoded line: a section header, a key line, or anything else.
struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    std::string name;   // section or key name (UTF-8)
    std::string value;  // key value (UTF-8), trimmed
};

// The bytes are converted from CP932 first. A section name runs to the first ']', or to the end
// when there is none. Otherwise the first '=' splits the line, so "a = b=c" gives key "a" and
// value "b=c".
Parsed parse(const std::string& raw) {
    std::string text = platform::cp932ToUtf8(raw);
    Parsed p;
    std::string t = trim(text);
    if (!t.empty() && t[0] == '[') {
        size_t close = t.find(']');
        p.kind = Parsed::Section;
        p.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return p;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos) return p;
    p.kind = Parsed::Key;
    p.name = trim(text.substr(0, eq));
    p.value = trim(text.substr(eq + 1));
    return p;
}

// Shift-JIS byte length of one UTF-8 character starting at s[i]; sets len to its UTF-8 length.
int sjisWidth(const std::string& s, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte alone; a stray continuation byte counts as one byte of
    // each.
    len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    if (len == 1) return 1;
    // Half-width katakana U+FF61..U+FF9F take one byte.
    if (len == 3 && i + 2 < s.size()) {
        unsigned cp = ((c & 0x0fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3fu) << 6) |
                      (static_cast<unsigned char>(s[i + 2]) & 0x3fu);
        if (cp >= 0xff61 && cp <= 0xff9f) return 1;
    }
    return 2;
}

// Characters are kept while their CP932 width still fits. For example, 200 kana at limit 255 keep
// 127 characters (254 bytes).
std::string cutToSjisBytes(const std::string& s, int limit) {
    int bytes = 0;
    size_t i = 0;
    while (i < s.size()) {
        size_t len;
        int w = sjisWidth(s, i, len);
        if (bytes + w > limit) break;
        bytes += w;
        i += len;
    }
    return s.substr(0, i);
}

// One pair of matching quotes is stripped, single or double; an unmatched quote is kept.
std::string unquote(const std::string& v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

std::string readDiskFile(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    std::stringstream text;
    if (exists) text << in.rdbuf();
    return text.str();
}

}  // namespace

// The section flag follows the latest header, so a section repeated later is searched again, and
// the first matching key wins. Only a found value is unquoted and cut to 255 CP932 bytes; the
// fallback is returned as given.
std::string profileValue(const std::string& fileText, const std::string& section,
                         const std::string& key, const std::string& fallback) {
    bool inSection = false;
    for (const Line& line : splitLines(fileText)) {
        Parsed p = parse(line.raw);
        if (p.kind == Parsed::Section) inSection = sameName(p.name, section);
        else if (p.kind == Parsed::Key && inSection && sameName(p.name, key))
            return cutToSjisBytes(unquote(p.value), 255);
    }
    return fallback;
}

// Reads through the platform data-file reader in 4096-byte blocks. A file that cannot be opened
// gives empty text, so every lookup falls back.
std::string readDataFileText(const DynString& path) {
    std::string text;
    int file = platform::openDataFile(path.c_str());
    if (file) {
        char buffer[4096];
        int n;
        while ((n = platform::readDataBytes(buffer, sizeof buffer, file)) > 0) text.append(buffer, n);
        platform::closeDataFile(file);
    }
    return text;
}

DynString readProfileString(const DynString& path, const char* section, const char* key,
                            const char* fallback) {
    return DynString(profileValue(readDataFileText(path), section, key, fallback).c_str());
}

std::string withProfileValues(const std::string& fileText, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Line> lines = splitLines(fileText);
    // Each pair rescans the lines, because an earlier insert shifts the indexes. Only the first
    // matching section is edited: the scan stops at the next header.
    for (const auto& [key, value] : values) {
        std::string newLine = platform::utf8ToCp932(key + "=" + value);
        int sectionAt = -1, keyAt = -1, lastEntry = -1;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            Parsed p = parse(lines[i].raw);
            if (p.kind == Parsed::Section) {
                if (sectionAt >= 0) break;   // the section ended
                if (sameName(p.name, section)) sectionAt = lastEntry = i;
            } else if (sectionAt >= 0 && p.kind == Parsed::Key) {
                lastEntry = i;
                if (keyAt < 0 && sameName(p.name, key)) keyAt = i;
            }
        }
        if (keyAt >= 0) {
            // Only the text is replaced, so the key keeps its line ending.
            lines[keyAt].raw = newLine;
            continue;
        }
        // A new key goes after the section's last key, or after its header, so other lines below
        // it stay below. For example, "[A]\r\nx=1\r\n" plus y=2 inserts at index 2.
        size_t at = sectionAt < 0 ? lines.size() : static_cast<size_t>(lastEntry) + 1;
        if (at == lines.size() && !lines.empty() && lines.back().ending.empty())
            lines.back().ending = "\r\n";   // the file's last line gets its end back
        // A missing section is added at the end with its key, both ending in CRLF.
        if (sectionAt < 0) {
            lines.push_back({platform::utf8ToCp932("[" + section + "]"), "\r\n"});
            lines.push_back({newLine, "\r\n"});
        } else {
            lines.insert(lines.begin() + static_cast<long>(at), Line{newLine, "\r\n"});
        }
    }
    std::string out;
    for (const Line& line : lines) out += line.raw + line.ending;
    return out;
}

namespace {

WriteFaultHook g_writeFault = nullptr;

// False, with errno set, when a test has made this step fail.
bool stepAllowed(WriteStep step) {
    // The hook returns the errno value that the step should fail with; 0 lets the step run.
    const int fault = g_writeFault ? g_writeFault(step) : 0;
    if (fault == 0) return true;
    errno = fault;
    return false;
}

// The folder entry of a renamed file reaches the disk only once its folder is flushed.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void setWriteFaultHook(WriteFaultHook hook) { g_writeFault = hook; }

// Writes to path + ".tmp" and renames it over path only after write, fsync and close succeed, so
// path keeps its old contents on failure. Then the temporary file is removed and errno keeps the
// first failing step's error.
bool writeFileReplacing(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    const int fd = stepAllowed(WriteStep::Open) ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    if (fd < 0) return false;
    constexpr size_t kBlock = 4096;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = -1;
        if (stepAllowed(WriteStep::Write))
            n = ::write(fd, bytes.data() + done, std::min(kBlock, bytes.size() - done));
        // Interrupted writes are retried. A zero-byte write counts as EIO so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    ok = ok && stepAllowed(WriteStep::Sync) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close still runs when the hook fails that step, so the descriptor is never left open.
    const bool closed = stepAllowed(WriteStep::Close) ? ::close(fd) == 0 : (::close(fd), false);
    if (ok && !closed) savedErrno = errno;
    ok = ok && closed;
    if (ok) {
        ok = stepAllowed(WriteStep::Rename) && std::rename(temp.c_str(), path.c_str()) == 0;
        savedErrno = errno;
    }
    if (!ok) {
        std::remove(temp.c_str());
        errno = savedErrno;
        return false;
    }
    // The folder is flushed only after a successful rename.
    syncFolder(target.parent_path());
    return true;
}

bool writeProfileStrings(const DynString& path, const char* section,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    bool exists = false;
    // Reads straight from disk, not through the data-file reader. A missing file gives empty text,
    // so the result is a new file holding just the section and its keys.
    std::string text = readDiskFile(path.c_str(), exists);
    return writeFileReplacing(path.c_str(), withProfileValues(text, section, values));
}
