// Capital names in the comments of the sources (routine, record and keyword names, 4 to 8
// letters and digits) must lead somewhere: to an identifier or a text of the code, a word of the
// message catalogue, the manual or a fixture, or a gloss on a declaration's line. A name found
// only in comments sends a reader searching for a routine that does not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KORVA_SOURCE_DIR;
// The folders of sources whose comments are checked.
const char* const kSourceFolders[] = {"platform", "engine", "libs", "gui", "tools", "tests"};
// Folders whose words count as names used: the manual and the sample job.
const char* const kTextFolders[] = {"docs", "examples"};
// Names from outside the system that no file of it defines.
const std::set<std::string> kOutsideNames = {"JPEG", "SSE2"};

bool is_source(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".h" || e == ".cpp" || e == ".c" || e == ".inc";
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void add_identifiers(const std::string& text, std::set<std::string>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalpha(c) || c == '_') {
            size_t j = i;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            out.insert(text.substr(i, j - i));
            i = j;
        } else {
            ++i;
        }
    }
}

struct Comment {
    int line;
    std::string text;
    bool gloss;  // after code on its line: it glosses the declaration there
};

// Splits a source into its code (texts and characters kept) and its comments.
void split(const std::string& t, std::string& code, std::vector<Comment>& comments) {
    int line = 1;
    size_t line_start = 0;
    auto advance = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if (t[k] == '\n') ++line, line_start = k + 1;
    };
    for (size_t i = 0; i < t.size();) {
        if (t.compare(i, 2, "//") == 0) {
            size_t j = t.find('\n', i);
            if (j == std::string::npos) j = t.size();
            const std::string before = t.substr(line_start, i - line_start);
            const bool gloss = before.find_first_not_of(" \t") != std::string::npos;
            comments.push_back({line, t.substr(i, j - i), gloss});
            i = j;
        } else if (t.compare(i, 2, "/*") == 0) {
            size_t j = t.find("*/", i + 2);
            j = j == std::string::npos ? t.size() : j + 2;
            comments.push_back({line, t.substr(i, j - i), false});
            advance(i, j);
            i = j;
        } else if (t[i] == '"' || t[i] == '\'') {
            size_t j = i + 1;
            if (t[i] == '"' && i > 0 && t[i - 1] == 'R') {
                const size_t open = t.find('(', i);
                const std::string end = ")" + t.substr(i + 1, open - i - 1) + "\"";
                const size_t close = t.find(end, open);
                j = close == std::string::npos ? t.size() : close + end.size();
            } else {
                while (j < t.size() && t[j] != t[i] && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
                j = std::min(t.size(), j + 1);
            }
            code.append(t, i, j - i);
            advance(i, j);
            i = j;
        } else {
            if (t[i] == '\n') ++line, line_start = i + 1;
            code += t[i++];
        }
    }
}

struct Tree {
    std::set<std::string> known;
    std::map<std::string, std::vector<std::string>> in_comments;  // name -> where
};

Tree read_tree() {
    Tree tree;
    std::vector<std::pair<std::string, std::vector<Comment>>> commented;
    const std::regex name(R"((^|[^A-Za-z0-9_])([A-Z][A-Z0-9]{3,7})(?=$|[^A-Za-z0-9_]))");
    auto names_in = [&](const std::string& text, auto&& each) {
        for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) each((*it)[2].str());
    };
    for (const char* folder : kSourceFolders) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / folder)) {
            if (!e.is_regular_file()) continue;
            const std::string text = read_file(e.path());
            if (!is_source(e.path())) {
                add_identifiers(text, tree.known);  // fixtures, catalogue sources, scripts
                continue;
            }
            std::string code;
            std::vector<Comment> comments;
            split(text, code, comments);
            add_identifiers(code, tree.known);
            for (const Comment& c : comments)
                if (c.gloss) names_in(c.text, [&](const std::string& n) { tree.known.insert(n); });
            commented.emplace_back(fs::relative(e.path(), kSource).string(), std::move(comments));
        }
    }
    for (const char* folder : kTextFolders)
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / folder))
            if (e.is_regular_file()) add_identifiers(read_file(e.path()), tree.known);
    std::set<std::string> lowered;
    for (const std::string& k : tree.known) lowered.insert(lower(k));
    const std::regex variable_number("[VR][0-9]+");
    for (const auto& [file, comments] : commented) {
        for (const Comment& c : comments) {
            names_in(c.text, [&](const std::string& n) {
                const std::string record = n.substr(0, 1) + lower(n.substr(1)) + "Record";
                if (tree.known.count(n) || lowered.count(lower(n)) || tree.known.count(record) ||
                    kOutsideNames.count(n) || std::regex_match(n, variable_number))
                    return;
                tree.in_comments[n].push_back(file + ":" + std::to_string(c.line));
            });
        }
    }
    return tree;
}

TEST(CommentNames, EveryCapitalNameLeadsSomewhere) {
    const Tree tree = read_tree();
    std::string report;
    for (const auto& [n, where] : tree.in_comments) {
        report += n + ":";
        for (const std::string& w : where) report += " " + w;
        report += "\n";
    }
    EXPECT_TRUE(tree.in_comments.empty()) << "names found only in comments:\n" << report;
}

}  // namespace
