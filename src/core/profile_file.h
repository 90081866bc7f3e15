// Settings-style text files: "[section]" headers and "key=value" lines, stored in Shift-JIS
// like the classic Windows profile files, read and written in UTF-8 by the game.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/dynstring.h"

// The value of key in section (names compared without regard to ASCII case), trimmed, with
// one pair of surrounding quotes removed and cut to 255 bytes of Shift-JIS; fallback when the
// file, the section or the key is missing. fileText is the file's raw (Shift-JIS) bytes.
std::string profileValue(const std::string& fileText, const std::string& section,
                         const std::string& key, const std::string& fallback);

// The raw bytes of a file read through the data-file reader; empty when it cannot be opened.
std::string readDataFileText(const DynString& path);

// The same, reading the file through the data-file reader.
DynString readProfileString(const DynString& path, const char* section, const char* key,
                            const char* fallback);

// Returns the file's raw bytes with each key set to its value: an existing key line is
// replaced, a missing key is added after the last entry of its section, a missing section is
// added at the end. Every other line is kept byte for byte.
std::string withProfileValues(const std::string& fileText, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& values);

// Sets the keys in the file on disk (created with its folder when missing). The new file
// replaces the old one only once it is completely written. False when it cannot be written.
bool writeProfileStrings(const DynString& path, const char* section,
                         const std::vector<std::pair<std::string, std::string>>& values);

// Writes bytes to path through a temporary file that is flushed and then renamed over the
// old file, creating the folder when it is missing. False (and the old file untouched) on
// any failure, with errno saying why.
bool writeFileReplacing(const std::string& path, const std::string& bytes);

// The steps of writeFileReplacing, in order. The bytes go out in blocks of at most 4096, one
// Write step each, so a failure can land halfway through the file.
enum class WriteStep { Open, Write, Sync, Close, Rename };
// For tests: called before every step; a nonzero result (an errno value such as ENOSPC) makes
// that step fail as if the system had refused it. nullptr (the default) lets every step run.
using WriteFaultHook = int (*)(WriteStep step);
void setWriteFaultHook(WriteFaultHook hook);
