// Keyword tables built from named entries. A program lists its keywords once, by name; the
// builder lays out the words RDPARM reads and works out, at compile time, where each keyword's
// values and each set word's flag lie in the value array and where each text lies in the string
// area. A name the table does not hold is a compile error where a position is asked for, so no
// value index is counted by hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/core/keyword_reader.h"

namespace korva::program {

// A word of a choice or bare entry and the value it stores.
struct KeywordOption {
    std::string_view word;
    int32_t value;
};

// One entry of a keyword table: its words as RDPARM reads them, and what the builder needs to
// find its values by name.
struct KeywordEntry {
    static constexpr std::size_t kMaxWords = 96;
    static constexpr std::size_t kMaxMembers = 40;

    std::array<int32_t, kMaxWords> words{};
    int32_t length = 0;       // words used
    int32_t value_count = 0;  // values RDPARM keeps for it
    int32_t text_length = 0;  // string-area characters (text entries)
    std::string_view name;    // empty for a bare entry
    // Set words (a flag each) or bare words (one value for all), in their table order.
    std::array<std::string_view, kMaxMembers> members{};
    int32_t member_count = 0;

    constexpr void put(int32_t word) {
        if (std::size_t(length) >= kMaxWords) throw "keyword entry longer than kMaxWords";
        words[std::size_t(length++)] = word;
    }
    constexpr void add_member(std::string_view word) {
        if (std::size_t(member_count) >= kMaxMembers) throw "keyword entry with too many words";
        members[std::size_t(member_count++)] = word;
    }
};

// A text of at most max_length characters (kind 1).
constexpr KeywordEntry text_keyword(std::string_view name, int32_t max_length) {
    KeywordEntry e;
    e.name = name;
    e.put(kKwText), e.put(key_word(name)), e.put(max_length);
    e.value_count = 1;
    e.text_length = max_length;
    return e;
}

// One of the options' words; the first option's value is the default (kind 3).
constexpr KeywordEntry choice_keyword(std::string_view name,
                                      std::initializer_list<KeywordOption> options) {
    KeywordEntry e;
    e.name = name;
    e.put(kKwChoice), e.put(key_word(name)), e.put(int32_t(options.size()));
    for (const KeywordOption& o : options) e.put(key_word(o.word)), e.put(o.value);
    e.value_count = 1;
    return e;
}

// count integers, each defaulting to default_value (kind 4).
constexpr KeywordEntry integer_keyword(std::string_view name, int32_t count,
                                       int32_t default_value) {
    KeywordEntry e;
    e.name = name;
    e.put(kKwInts), e.put(key_word(name)), e.put(count), e.put(default_value);
    e.value_count = count;
    return e;
}

// count reals, each defaulting to default_value (kind 5).
constexpr KeywordEntry real_keyword(std::string_view name, int32_t count, float default_value) {
    KeywordEntry e;
    e.name = name;
    e.put(kKwReals), e.put(key_word(name)), e.put(count), e.put(real_word(default_value));
    e.value_count = count;
    return e;
}

// A set of words, a flag each, none given by default (kind 6).
constexpr KeywordEntry word_set_keyword(std::string_view name,
                                        std::initializer_list<std::string_view> words) {
    KeywordEntry e;
    e.name = name;
    e.put(kKwSet), e.put(key_word(name)), e.put(int32_t(words.size()));
    for (std::string_view w : words) e.put(key_word(w)), e.add_member(w);
    e.value_count = int32_t(words.size());
    return e;
}

// Words that stand alone and share one value; the first option's value is the default
// (kind 2). The entry is found by any of its words.
constexpr KeywordEntry bare_keyword(std::initializer_list<KeywordOption> options) {
    KeywordEntry e;
    e.put(kKwBare), e.put(int32_t(options.size()));
    for (const KeywordOption& o : options) {
        e.put(key_word(o.word)), e.put(o.value);
        e.add_member(o.word);
    }
    e.value_count = 1;
    return e;
}

template <std::size_t Entries>
class KeywordTableOf {
public:
    constexpr explicit KeywordTableOf(const std::array<KeywordEntry, Entries>& entries)
        : entries_(entries) {
        for (const KeywordEntry& e : entries_) {
            for (int32_t w = 0; w < e.length; ++w)
                words_[std::size_t(length_++)] = e.words[std::size_t(w)];
            value_count_ += e.value_count;
            text_length_ += e.text_length;
        }
    }

    // The words RDPARM reads.
    constexpr KeywordTable words() const { return {words_.data(), std::size_t(length_)}; }
    static constexpr int32_t entry_count() { return int32_t(Entries); }
    // Values RDPARM keeps, and the string area's length.
    constexpr int32_t value_count() const { return value_count_; }
    constexpr int32_t text_length() const { return text_length_; }

    // Where the named keyword's first value lies in the value array (from 0).
    constexpr int32_t value(std::string_view name) const {
        int32_t at = 0;
        for (const KeywordEntry& e : entries_) {
            if (!e.name.empty() && e.name == name) return at;
            at += e.value_count;
        }
        throw "no keyword of that name";
    }
    // Where the flag of word member of the named set lies in the value array (from 0).
    constexpr int32_t value(std::string_view name, std::string_view member) const {
        const int32_t first = value(name);
        const KeywordEntry& e = entry(name);
        for (int32_t k = 0; k < e.member_count; ++k)
            if (e.members[std::size_t(k)] == member) return first + k;
        throw "no such word in that set";
    }
    // How far the flag of word member lies from the named set's first flag.
    constexpr int32_t offset(std::string_view name, std::string_view member) const {
        return value(name, member) - value(name);
    }
    // Where the value of the bare entry holding word lies in the value array (from 0).
    constexpr int32_t bare_value(std::string_view word) const {
        int32_t at = 0;
        for (const KeywordEntry& e : entries_) {
            if (e.name.empty())
                for (int32_t k = 0; k < e.member_count; ++k)
                    if (e.members[std::size_t(k)] == word) return at;
            at += e.value_count;
        }
        throw "no bare entry holding that word";
    }
    // Where the named text keyword's characters start in the string area (from 0).
    constexpr int32_t text_start(std::string_view name) const {
        int32_t at = 0;
        for (const KeywordEntry& e : entries_) {
            if (!e.name.empty() && e.name == name) {
                if (e.text_length == 0) throw "not a text keyword";
                return at;
            }
            at += e.text_length;
        }
        throw "no keyword of that name";
    }
    // The named keyword's entry number, from 1 (StatementValues' numbering).
    constexpr int32_t entry_number(std::string_view name) const {
        for (std::size_t k = 0; k < Entries; ++k)
            if (!entries_[k].name.empty() && entries_[k].name == name) return int32_t(k + 1);
        throw "no keyword of that name";
    }

private:
    constexpr const KeywordEntry& entry(std::string_view name) const {
        for (const KeywordEntry& e : entries_)
            if (!e.name.empty() && e.name == name) return e;
        throw "no keyword of that name";
    }

    std::array<KeywordEntry, Entries> entries_;
    std::array<int32_t, Entries * KeywordEntry::kMaxWords> words_{};
    int32_t length_ = 0;
    int32_t value_count_ = 0;
    int32_t text_length_ = 0;
};

// A table of the given entries, in the order RDPARM looks them up.
template <typename... Entry>
constexpr auto keyword_table(const Entry&... entries) {
    return KeywordTableOf<sizeof...(Entry)>(std::array<KeywordEntry, sizeof...(Entry)>{entries...});
}

}  // namespace korva::program
