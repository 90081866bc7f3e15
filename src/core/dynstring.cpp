// DynString operations, number conversions and data paths.
#include "core/dynstring.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/platform.h"

namespace {

// Size of the zero-filled buffer that a default or short string gets, so that small appends need
// no new allocation.
constexpr size_t kDefaultCapacity = 256;

// Returns the length of text up to its first zero byte, looking at no more than limit bytes.
// Without a zero byte it returns limit itself, so even a buffer with no terminator gives a bounded
// length.
size_t boundedLength(const char* text, size_t limit) {
    const void* end = std::memchr(text, 0, limit);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - text) : limit;
}

}  // namespace

DynString::DynString() {
    buffer_ = static_cast<char*>(std::calloc(kDefaultCapacity, 1));
    capacity_ = buffer_ ? kDefaultCapacity : 0;
}

DynString::DynString(const char* text, int length) {
    if (!text) {
        buffer_ = static_cast<char*>(std::calloc(kDefaultCapacity, 1));
        capacity_ = buffer_ ? kDefaultCapacity : 0;
        return;
    }
    setFrom(text, length);
}

// Copies exactly length bytes without looking for a terminator in them. If malloc fails, the
// string stays null with capacity 0.
DynString::DynString(Exact, const char* text, size_t length) {
    buffer_ = static_cast<char*>(std::malloc(length + 1));
    if (!buffer_) return;
    capacity_ = length + 1;
    std::memcpy(buffer_, text, length);
    buffer_[length] = 0;
}

// Only constructors call this, so buffer_ is still null here. A negative length leaves n at 0. The
// buffer is at least 256 bytes: a 300-byte text gets 301 bytes. The calloc zero fill supplies the
// terminator.
void DynString::setFrom(const char* text, int length) {
    size_t n = 0;
    if (length == 0) n = std::strlen(text);
    else if (length > 0) n = boundedLength(text, static_cast<size_t>(length));
    size_t cap = n + 1 > kDefaultCapacity ? n + 1 : kDefaultCapacity;
    buffer_ = static_cast<char*>(std::calloc(cap, 1));
    if (!buffer_) return;
    capacity_ = cap;
    std::memcpy(buffer_, text, n);
}

DynString::DynString(const DynString& other) {
    if (!other.buffer_) return;   // a null string copies as null (the empty string)
    setFrom(other.buffer_, 0);
}

DynString::DynString(DynString&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

// Goes through assign, so the existing buffer is reused whenever the other text fits in it.
DynString& DynString::operator=(const DynString& other) {
    if (this != &other) assign(other.c_str());
    return *this;
}

DynString& DynString::operator=(DynString&& other) noexcept {
    if (this != &other) {
        std::free(buffer_);
        buffer_ = std::exchange(other.buffer_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

DynString::~DynString() { std::free(buffer_); }

// The scan is bounded by capacity_, so the length never reaches past the buffer.
int DynString::length() const {
    return buffer_ ? static_cast<int>(boundedLength(buffer_, capacity_)) : 0;
}

// Returns true at once when the buffer is already big enough. If realloc fails, the old buffer is
// freed as well, so the string reads as empty afterwards.
bool DynString::reserve(size_t n) {
    if (buffer_ && n <= capacity_) return true;
    char* grown = static_cast<char*>(std::realloc(buffer_, n));
    if (!grown) {
        std::free(buffer_);
        buffer_ = nullptr;
        capacity_ = 0;
        return false;
    }
    // A buffer that realloc creates from null holds undefined bytes, so its first byte is zeroed
    // to make it read as empty.
    if (!buffer_ && n > 0) grown[0] = 0;
    buffer_ = grown;
    capacity_ = n;
    return true;
}

void DynString::assign(const char* text, int length) {
    if (!text) text = "";
    // Copy first: the text may live in this very buffer.
    size_t n = length == 0 ? std::strlen(text)
                           : length < 0 ? 0 : boundedLength(text, static_cast<size_t>(length));
    if (buffer_ && (text >= buffer_ && text < buffer_ + capacity_)) {
        DynString copy(Exact{}, text, n);
        assign(copy.c_str(), 0);
        return;
    }
    // The old buffer is kept when it already holds n + 1 bytes: a 10-byte text assigned into a
    // 256-byte buffer reuses it. Otherwise it is replaced by a buffer of exactly n + 1 bytes.
    if (!buffer_ || capacity_ < n + 1) {
        std::free(buffer_);
        buffer_ = static_cast<char*>(std::malloc(n + 1));
        capacity_ = buffer_ ? n + 1 : 0;
        if (!buffer_) return;
    }
    // The whole buffer is zeroed, not just one terminator byte, so everything after the copied
    // text is zero.
    std::memset(buffer_, 0, capacity_);
    std::memcpy(buffer_, text, n);
}

void DynString::append(const char* text, int length) {
    if (!text) return;
    size_t n = length == 0 ? std::strlen(text)
                           : length < 0 ? 0 : boundedLength(text, static_cast<size_t>(length));
    // A null text, a negative length or an empty text leaves the string unchanged.
    if (n == 0) return;
    size_t current = static_cast<size_t>(this->length());
    // Text that points into this buffer could move when reserve reallocates, so it is appended
    // from an exact-size copy instead.
    if (buffer_ && text >= buffer_ && text < buffer_ + capacity_) {
        DynString copy(Exact{}, text, n);
        append(copy.c_str(), 0);
        return;
    }
    // Grows to exactly the joined length + 1: appending 10 bytes to 250 in a 256-byte buffer
    // reserves 261. If reserve fails, the string is left null and the text is dropped.
    if (!buffer_ || capacity_ < current + n + 1) {
        if (!reserve(current + n + 1)) return;
    }
    std::memcpy(buffer_ + current, text, n);
    buffer_[current + n] = 0;
}

DynString DynString::substring(int start, int count) const {
    // A negative start eats into count: "hello" with start -2 and count 4 becomes start 0, count
    // 2, giving "he".
    if (start < 0) {
        count += start;
        start = 0;
    }
    int len = length();
    if (len == 0 || count <= 0 || start >= len) return DynString(Exact{}, "", 0);
    int n = len - start < count ? len - start : count;
    DynString result(Exact{}, "", 0);
    // The buffer is sized from count, not from the bytes actually copied, and the gap is
    // zero-filled. "hello" from 3 for 10 copies "lo" into an 11-byte buffer.
    if (!result.reserve(static_cast<size_t>(count) + 1)) return result;
    std::memcpy(result.buffer_, buffer_ + start, static_cast<size_t>(n));
    std::memset(result.buffer_ + n, 0, static_cast<size_t>(count - n) + 1);
    return result;
}

// A null buffer compares as "" through c_str().
bool DynString::operator==(const DynString& other) const {
    return std::strcmp(c_str(), other.c_str()) == 0;
}

// Null sides act as empty. The left text goes into an exact buffer that reserve then grows to a +
// b + 1. Either allocation failing gives a default string.
DynString concat(const char* left, const char* right) {
    if (!left) left = "";
    if (!right) right = "";
    size_t a = std::strlen(left), b = std::strlen(right);
    DynString result(DynString::Exact{}, left, a);
    if (!result.buffer_) return DynString();
    if (!result.reserve(a + b + 1)) return DynString();
    std::memcpy(result.buffer_ + a, right, b);
    result.buffer_[a + b] = 0;
    return result;
}

// Digits are collected in reverse, then written in order after any '-'. Widening to long long
// keeps the negation of the smallest int in range. For example, 42 at width 5 gets pad 3, giving
// "00042".
DynString fromIntPadded(int value, int width) {
    char digits[16];
    int n = 0;
    long long v = value;
    bool negative = v < 0;
    if (negative) v = -v;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    char text[64];
    int len = 0;
    if (negative) text[len++] = '-';
    while (n > 0) text[len++] = digits[--n];
    text[len] = 0;
    int pad = width > len ? width - len : 0;
    DynString result(DynString::Exact{}, "", 0);
    if (!result.reserve(static_cast<size_t>(pad + len) + 1)) return DynString();
    std::memset(result.buffer_, '0', static_cast<size_t>(pad));
    // Copies len + 1 bytes so the terminator of text comes along.
    std::memcpy(result.buffer_ + pad, text, static_cast<size_t>(len) + 1);
    return result;
}

int toInt(const DynString& text) {
    // atoi's rules, with out-of-range values held at the int limits instead of undefined.
    long v = std::strtol(text.c_str(), nullptr, 10);
    // These clamps can only take effect where long is wider than 32 bits.
    if (v > 2147483647L) return 2147483647;
    if (v < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

DynString baseDir;
DynString saveDir;

namespace {

// sizeof counts the terminator, so rootOf compares 6 characters and skips 5.
constexpr char kSaveFolder[] = "/save/";

// The folder a relative path starts from, and the part of the path that stays.
const DynString& rootOf(const char*& relative) {
    // With saveDir set, "/save/config.ini" leaves relative as "/config.ini" and yields saveDir +
    // "/config.ini". With saveDir empty, every path starts from baseDir.
    if (!saveDir.empty() && relative && std::strncmp(relative, kSaveFolder, sizeof kSaveFolder - 1) == 0) {
        relative += sizeof kSaveFolder - 2;   // keep the '/' after "save"
        return saveDir;
    }
    return baseDir;
}

}  // namespace

DynString dataPath(const char* relative) {
    const DynString& root = rootOf(relative);
    return concat(root, relative);
}

DynString dataPath(const char* folder, const DynString& name) {
    const DynString& root = rootOf(folder);
    return concat(concat(root, folder), name);
}

// The file is opened only to test it and is closed right away.
int fileExists(const DynString& path) {
    int file = platform::openDataFile(path.c_str());
    if (file == 0) return 0;
    platform::closeDataFile(file);
    return 1;
}
