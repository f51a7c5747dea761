// Fixed-length, blank-padded texts addressed by 1-based positions: the engine's one way of
// passing character fields. TextView reads a field, TextRef writes one, FixedText<N> owns N
// characters. Reads outside a field see a blank and writes outside it are dropped, so no
// routine built on them can run past its field.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace korva {

inline constexpr char kBlank = ' ';
inline constexpr char kNul = '\0';

// A read-only field of size() characters, positions 1..size().
class TextView {
public:
    constexpr TextView() = default;
    constexpr TextView(const char* data, int size) : data_(data), size_(size > 0 ? size : 0) {}
    constexpr TextView(std::string_view s)  // NOLINT: implicit on purpose
        : data_(s.data()), size_(static_cast<int>(std::min<size_t>(s.size(), kMaxSize))) {}
    template <class S>
    requires std::is_same_v<S, std::string> TextView(const S& s)
        : TextView(std::string_view(s)) {}  // NOLINT
    // A record's character array is a field of its full length, NULs and all.
    template <size_t N>
    constexpr TextView(char (&a)[N]) : TextView(a, static_cast<int>(N)) {}  // NOLINT

    constexpr int size() const { return size_; }
    constexpr const char* data() const { return data_; }
    constexpr bool contains(int p) const { return p >= 1 && p <= size_; }

    // Character at position p; a blank outside the field.
    constexpr char operator()(int p) const { return contains(p) ? data_[p - 1] : kBlank; }
    // Code 0-255 of the character at p; a blank's code outside the field.
    constexpr int code(int p) const { return static_cast<unsigned char>((*this)(p)); }

    // The part p..p+n-1 that lies inside the field (empty when none does).
    constexpr TextView sub(int p, int n) const {
        const int lo = std::max(p, 1);
        const int hi = std::min(p + std::max(n, 0) - 1, size_);
        return hi < lo ? TextView() : TextView(data_ + lo - 1, hi - lo + 1);
    }
    constexpr std::string_view str() const {
        return std::string_view(data_, static_cast<size_t>(size_));
    }
    // The text up to (not including) its first NUL, or the whole field.
    std::string_view until_nul() const {
        const void* nul =
            size_ > 0 ? std::memchr(data_, kNul, static_cast<size_t>(size_)) : nullptr;
        return nul ? std::string_view(data_, static_cast<const char*>(nul) - data_) : str();
    }
    // Position of the last non-blank character, 0 when all are blank.
    constexpr int trimmed_size() const {
        int n = size_;
        while (n > 0 && data_[n - 1] == kBlank) --n;
        return n;
    }

    static constexpr size_t kMaxSize = 0x7fffffff;  // positions are 32-bit

private:
    const char* data_ = nullptr;
    int size_ = 0;
};

// A writable field of size() characters, positions 1..size().
class TextRef {
public:
    constexpr TextRef() = default;
    constexpr TextRef(char* data, int size) : data_(data), size_(size > 0 ? size : 0) {}
    TextRef(std::string& s) : TextRef(s.data(), static_cast<int>(s.size())) {}  // NOLINT
    template <size_t N>
    constexpr TextRef(char (&a)[N]) : TextRef(a, static_cast<int>(N)) {}  // NOLINT

    constexpr int size() const { return size_; }
    constexpr char* data() const { return data_; }
    constexpr bool contains(int p) const { return p >= 1 && p <= size_; }
    constexpr operator TextView() const { return TextView(data_, size_); }  // NOLINT
    constexpr TextView view() const { return TextView(data_, size_); }

    constexpr char operator()(int p) const { return view()(p); }
    constexpr int code(int p) const { return view().code(p); }
    // text(p) := c; nothing outside the field.
    constexpr void set(int p, char c) const {
        if (contains(p)) data_[p - 1] = c;
    }
    constexpr TextRef sub(int p, int n) const {
        const int lo = std::max(p, 1);
        const int hi = std::min(p + std::max(n, 0) - 1, size_);
        return hi < lo ? TextRef() : TextRef(data_ + lo - 1, hi - lo + 1);
    }
    // Every position := c.
    void fill(char c) const {
        if (size_ > 0) std::memset(data_, c, static_cast<size_t>(size_));
    }
    // The field := src, cut to the field's size or blank-padded to it. src may overlap.
    void assign(TextView src) const {
        // Neither size is ever negative; the bound at 0 lets the compiler see that too.
        const int n = std::max(0, std::min(size_, src.size()));
        if (n > 0) std::memmove(data_, src.data(), static_cast<size_t>(n));
        if (size_ > n) std::memset(data_ + n, kBlank, static_cast<size_t>(size_ - n));
    }
    std::string_view str() const { return view().str(); }

private:
    char* data_ = nullptr;
    int size_ = 0;
};

// N characters owned by value, blank when constructed.
template <int N>
class FixedText {
    static_assert(N > 0);

public:
    FixedText() { chars_.fill(kBlank); }
    explicit FixedText(TextView src) : FixedText() { ref().assign(src); }

    static constexpr int size() { return N; }
    char* data() { return chars_.data(); }
    const char* data() const { return chars_.data(); }
    TextRef ref() { return TextRef(chars_.data(), N); }
    TextView view() const { return TextView(chars_.data(), N); }
    operator TextRef() { return ref(); }          // NOLINT
    operator TextView() const { return view(); }  // NOLINT
    char operator()(int p) const { return view()(p); }
    void set(int p, char c) { ref().set(p, c); }
    std::string_view str() const { return view().str(); }
    bool operator==(const FixedText&) const = default;

private:
    std::array<char, N> chars_;
};

}  // namespace korva
