// String resources by number, one table per program build, with %1 and %2 filled in.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace korva::ui {

class StringTable {
public:
    StringTable() = default;
    explicit StringTable(std::map<int, std::string> texts) : texts_(std::move(texts)) {}

    void set(int id, std::string text) { texts_[id] = std::move(text); }
    // "" when the table has no such string.
    const std::string& load(int id) const;
    // The string with %1 and %2 replaced ("%%" stays one '%').
    std::string format(int id, std::string_view first, std::string_view second = {}) const;

private:
    std::map<int, std::string> texts_;
};

std::string format_string2(std::string_view pattern, std::string_view first,
                           std::string_view second);

}  // namespace korva::ui
