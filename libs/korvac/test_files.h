// Test aid: a fresh directory per test, and dictionary cards built from (column, text) pieces.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace korvac::testing {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("korvac_test_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string str() const { return path_.string(); }
    // Number of entries in the directory.
    int Entries() const {
        int n = 0;
        for (auto it = std::filesystem::directory_iterator(path_);
             it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A card with each text placed from its 1-based column, blanks elsewhere, cut to 80 columns when
// full is set (else trailing blanks removed).
inline std::string Card(std::initializer_list<std::pair<int, std::string>> pieces,
                        bool full = true) {
    std::string card(80, ' ');
    for (const auto& [column, text] : pieces)
        card.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    card.resize(80);
    if (!full) card.erase(card.find_last_not_of(' ') + 1);
    return card;
}

// Lines joined with the line end eol after each.
inline std::string Lines(std::initializer_list<std::string> lines, const std::string& eol = "\n") {
    std::string out;
    for (const std::string& l : lines) out += l + eol;
    return out;
}

}  // namespace korvac::testing
