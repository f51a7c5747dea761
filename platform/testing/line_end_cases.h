// The line ends every text reader of the system must agree on, as one table that the tests of
// each reader run through it: the bytes of a file and the lines (their text) it holds. Each
// case is also read after a first line that puts its bytes across a block boundary of the
// reader, at every place.
#pragma once

#include <string>
#include <vector>

namespace korva::testing {

struct LineEndCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
};

inline const std::vector<LineEndCase>& line_end_cases() {
    static const std::vector<LineEndCase> cases = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF alone", "ab\ncd\n", {"ab", "cd"}},
        {"a CR alone", "ab\rcd\r", {"ab", "cd"}},
        {"ends mixed in one file", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
        {"a last line without line end", "ab\ncd", {"ab", "cd"}},
        {"a last line without line end after CR LF", "ab\r\nc", {"ab", "c"}},
        {"CR CR LF is an empty line between", "ab\r\r\ncd\n", {"ab", "", "cd"}},
        {"LF LF is an empty line", "ab\n\ncd\n", {"ab", "", "cd"}},
        {"LF CR is two line ends", "ab\n\rcd\n", {"ab", "", "cd"}},
        {"CR LF then an LF alone", "ab\r\n\ncd\r\n", {"ab", "", "cd"}},
        {"empty lines only", "\n\r\n\r", {"", "", ""}},
        {"a line end alone", "\r\n", {""}},
        {"an empty file", "", {}},
        {"a byte-order mark before CR LF lines", "\xEF\xBB\xBF" "ab\r\ncd\r\n", {"ab", "cd"}},
        {"a byte-order mark before LF lines", "\xEF\xBB\xBF" "ab\ncd\n", {"ab", "cd"}},
        {"a byte-order mark before an empty line", "\xEF\xBB\xBF\r\nab\n", {"", "ab"}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"a byte-order mark later is text", "ab\n\xEF\xBB\xBF" "cd\n", {"ab", "\xEF\xBB\xBF" "cd"}},
        {"a mark begun but not completed is text", "\xEF\xBB" "ab\n", {"\xEF\xBB" "ab"}},
    };
    return cases;
}

// The case's bytes after a first line of first_length bytes, its line end included (LF), and
// the lines then read: where the reader's blocks hold block bytes, first_length = block - shift
// puts the case's first shift bytes at the end of the first block. A byte-order mark that
// opened the case no longer opens the file: it is text of the case's first line.
inline LineEndCase after_first_line(const LineEndCase& c, std::size_t first_length) {
    const std::string first(first_length - 1, 'x');
    LineEndCase shifted{c.label, first + "\n" + c.bytes, {first}};
    shifted.lines.insert(shifted.lines.end(), c.lines.begin(), c.lines.end());
    const std::string mark = "\xEF\xBB\xBF";
    if (c.bytes.starts_with(mark)) {
        if (c.lines.empty()) shifted.lines.push_back("");
        shifted.lines[1] = mark + shifted.lines[1];
    }
    return shifted;
}

// Shifts that put each of a case's first bytes last in a block.
inline constexpr std::size_t kBlockShifts = 5;

}  // namespace korva::testing
