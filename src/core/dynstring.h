// DynString: the heap string used for every path and text, and the data-path helpers.
#pragma once

#include <cstddef>

// Owns one zero-terminated heap buffer. A default string owns 256 zero bytes; buffers grow but
// never shrink; a null buffer (after a failed allocation) reads as the empty string.
class DynString {
public:
    DynString();
    // length 0: the whole text up to its terminator; negative: the empty string; otherwise up to
    // that many bytes, stopping early at a terminator. A null text gives the default string.
    DynString(const char* text, int length = 0);
    DynString(const DynString& other);
    DynString(DynString&& other) noexcept;
    DynString& operator=(const DynString& other);
    DynString& operator=(DynString&& other) noexcept;
    ~DynString();

    const char* c_str() const { return buffer_ ? buffer_ : ""; }
    const char* data() const { return buffer_; }
    size_t capacity() const { return buffer_ ? capacity_ : 0; }
    int length() const;
    bool empty() const { return length() == 0; }

    // Grows (or first allocates) the buffer to n bytes; existing bytes stay. False when the
    // buffer is null afterwards.
    bool reserve(size_t n);
    void assign(const char* text, int length = 0);
    void append(const char* text, int length = 0);

    // The text from start, up to count bytes (see the rules in dynstring.cpp).
    DynString substring(int start, int count) const;

    bool operator==(const DynString& other) const;
    bool operator!=(const DynString& other) const { return !(*this == other); }

private:
    struct Exact {};
    DynString(Exact, const char* text, size_t length);   // buffer of exactly length + 1 bytes
    void setFrom(const char* text, int length);

    char* buffer_ = nullptr;
    size_t capacity_ = 0;

    friend DynString concat(const char* left, const char* right);
    friend DynString fromIntPadded(int value, int width);
};

// Left's text followed by right's, in a buffer of exactly the joined length + 1.
DynString concat(const char* left, const char* right);
inline DynString concat(const DynString& left, const char* right) { return concat(left.c_str(), right); }
inline DynString concat(const char* left, const DynString& right) { return concat(left, right.c_str()); }
inline DynString concat(const DynString& left, const DynString& right) {
    return concat(left.c_str(), right.c_str());
}

// Decimal text of value with "0" put in front while shorter than width (-5 at width 3: "0-5").
DynString fromIntPadded(int value, int width);
// atoi rules: optional sign, leading digits, 0 when there are none.
int toInt(const DynString& text);

// The folder the game runs from; every data path starts with it.
extern DynString baseDir;
// Where the save slots and config.ini live when not in baseDir's save/ (an installed game
// keeps them in the user's folder); empty: baseDir + "/save".
extern DynString saveDir;

// baseDir followed by a path below it, such as "/data/st_cursor1.png"; a path below "/save/"
// starts with saveDir instead when that is set.
DynString dataPath(const char* relative);
DynString dataPath(const char* folder, const DynString& name);
// 1 when the data-file reader can open the path (archives included), else 0.
int fileExists(const DynString& path);
