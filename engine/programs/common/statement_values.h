// The values of one parameter statement as RDPARM left them: an entry's values through its
// slot, read as integers, reals or word flags, its list up to the first end value, and a text
// entry's characters in the string area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/keyword_reader.h"

namespace korva::program {

class StatementValues {
public:
    StatementValues(std::span<const int32_t> slots, std::span<const int32_t> values,
                    std::span<const char> strings = {})
        : slots_(slots), values_(values), strings_(strings) {}

    // Value k (from 0) of entry (from 1).
    int32_t value(int32_t entry, int32_t k = 0) const {
        return values_[std::size_t(slots_[std::size_t(entry - 1)] - 1 + k)];
    }
    // A real entry's value (its word holds the float's bits).
    float real(int32_t entry) const { return word_real(value(entry)); }
    // Whether word k of a set-of-words entry was given.
    bool word(int32_t entry, int32_t k) const { return value(entry, k) != 0; }
    // A text entry's length characters from at in the string area; false when not given.
    bool text(int32_t entry, std::size_t at, std::size_t length, std::string_view& out) const {
        if (value(entry) <= 0) return false;
        out = std::string_view(strings_.data() + at, length);
        return true;
    }
    // The same, or fallback when the entry was not given.
    std::string_view text_or(int32_t entry, std::size_t at, std::size_t length,
                             std::string_view fallback) const {
        std::string_view out;
        return text(entry, at, length, out) ? out : fallback;
    }
    // The entry's first count values up to the first 0; false when a value other than 0
    // follows a 0 (the list has a gap).
    bool list(int32_t entry, int32_t count, std::vector<int32_t>& out) const {
        out.clear();
        int32_t k = 0;
        for (; k < count && value(entry, k) != 0; ++k) out.push_back(value(entry, k));
        for (; k < count; ++k)
            if (value(entry, k) != 0) return false;
        return true;
    }
    // The entry's values before the first end value, at most count, as Value.
    template <typename Value = int32_t>
    std::vector<Value> leading(int32_t entry, int32_t count, int32_t end = 0) const {
        std::vector<Value> out;
        for (int32_t k = 0; k < count && value(entry, k) != end; ++k)
            out.push_back(Value(value(entry, k)));
        return out;
    }

private:
    std::span<const int32_t> slots_, values_;
    std::span<const char> strings_;
};

}  // namespace korva::program
