// Statement reader: the five-state scan of RDSTMT (continuation, comments, quotes, blank
// squeezing, trailing "*"), the listing echo ECHLIN, RDLINE and place_statement.
// Lines come from the unit layer (UREADL); messages 256-260 are printed in error blocks.
#include "engine/core/statement_reader.h"

#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/logical_units.h"
#include "platform/console.h"

namespace korva {

// Assembles statements from input lines in this shared record. RDSTMT hands read_statement a line
// source over its unit; each line is ended by end_line and passed to echo before it is scanned,
// and Builder stores the kept characters straight into STMCOM.text. A statement that was read is
// closed with LF and NUL. place_statement fills the same record without reading, so either route
// overwrites the statement before it, while RDLINE leaves the record's text alone.
StmcomRecord STMCOM;

namespace {

constexpr char kLineFeed = '\n';

enum : int32_t {
    kMsgEmptyStatement = 256,
    kMsgEndInContinuation = 257,
    kMsgEndInQuote = 258,
    kMsgStatementTooLong = 260,
};

void report(int32_t number) {
    EBEGIN(2);
    PRTLIN(message_text(number));
    EEND();
}

// Gives a line read from the unit its LF and NUL: a last line without line end gets them where
// its text ends, so the scan never runs past the line.
void end_line(InputLine& line) {
    // Both searches stop two places short of the array's end, so the LF and NUL fit: 255
    // characters without a NUL put the LF at index 255 and the NUL at 256, the last place.
    const auto nul = std::find(line.begin(), line.end() - 2, '\0');
    const auto lf = std::find(line.begin(), nul, kLineFeed);
    auto end = lf;
    if (lf == nul) end = std::min(nul, line.end() - 2);
    end[0] = kLineFeed;
    end[1] = '\0';
}

void echo(const InputLine& line) {
    if (STMCOM.echo == 0) return;
    // ECHLIN's pieces begin with a carriage control character; the added blank takes that role, so
    // the line's own first character is not used up by it.
    std::string text(" ");
    text.append(line.data(), kInputLineMax);
    ECHLIN(text);
}

// One statement being assembled into STMCOM; too_long is set instead of storing character 1023.
struct Builder {
    int32_t filled = 0;  // characters stored
    bool too_long = false;

    // Refusing at 1022 stored characters leaves indexes 1022 and 1023 free for the LF and NUL.
    bool store(char c) {
        if (filled >= kStatementMax) {
            too_long = true;
            return false;
        }
        STMCOM.text[filled++] = c;
        return true;
    }
    char last() const { return filled > 0 ? STMCOM.text[filled - 1] : '\0'; }
};

// In the two dash states a "-" has been met but not stored, since what follows it decides whether
// it continues the line or is text. Their position is kept in dash, so that the scan can go back
// to it.
enum class Scan { kOutside, kAfterDash, kQuoted, kQuotedDash, kQuotedLineStart };

}  // namespace

bool read_statement(const LineSource& next_line, int32_t& length, int32_t& status) {
    status = 0;
    InputLine line{};
    auto read = [&]() {
        if (!next_line(line)) return false;
        end_line(line);
        echo(line);
        return true;
    };
    int32_t p = 0;  // 0-based scan position in line
    for (;;) {
        if (!read()) return false;
        p = 0;
        while (line[p] == ' ') ++p;
        if (line[p] != '!') break;
    }
    // A blank line counts as an empty statement: length and column keep their earlier values and
    // status stays 0.
    if (line[p] == kLineFeed) {
        STMCOM.text[0] = kLineFeed;
        STMCOM.text[1] = '\0';
        return true;
    }

    Builder b;
    Scan state = Scan::kOutside;
    int32_t dash = 0;  // position of the pending "-"
    // The scan starts again at the line's first character, so leading blanks leave one blank in
    // the statement.
    p = 0;
    bool done = false;
    while (!done && !b.too_long) {
        const char c = line[p];
        switch (state) {
            case Scan::kOutside:
                if (c == kLineFeed || c == '!') {
                    done = true;
                } else if (c == '-') {
                    dash = p++;
                    state = Scan::kAfterDash;
                } else {
                    if (c == '\'') state = Scan::kQuoted;
                    // Blanks are squeezed against the last stored character, not the last scanned
                    // one, so this also works across a joined line.
                    if (c != ' ' || b.filled == 0 || b.last() != ' ') b.store(c);
                    ++p;
                }
                break;
            case Scan::kAfterDash:
                if (c == ' ') {
                    ++p;
                } else if (c == kLineFeed || c == '!') {
                    // Stored without the squeeze test: "ABC -" followed by "  DEF" has its own
                    // blank and this one, and the next line's blanks are then dropped, giving "ABC
                    // DEF".
                    b.store(' ');
                    if (b.too_long) break;
                    // On this failure STMCOM holds the part stored so far, without LF and NUL, and
                    // length is not set.
                    if (!read()) {
                        report(kMsgEndInContinuation);
                        status = 1;
                        return false;
                    }
                    // Comment lines are not skipped here: a continuation line that is empty or
                    // starts with "!" ends the statement.
                    p = 0;
                    state = Scan::kOutside;
                } else {
                    b.store('-');
                    // Going back to just after the dash scans the skipped blanks again under the
                    // normal rules, so "5 - 3" keeps its blanks.
                    p = dash + 1;
                    state = Scan::kOutside;
                }
                break;
            case Scan::kQuoted:
                if (c == kLineFeed) {
                    state = Scan::kOutside;  // the quote stays open; the LF ends the statement
                } else if (c == '-') {
                    dash = p++;
                    state = Scan::kQuotedDash;
                } else {
                    if (c == '\'') state = Scan::kOutside;
                    b.store(c);
                    ++p;
                }
                break;
            case Scan::kQuotedDash:
                if (c == ' ') {
                    ++p;
                } else if (c == kLineFeed) {
                    // Unlike outside quotes, no blank replaces the dash, and blanks after it are
                    // dropped: "'AB-" and "CD'" join to "'ABCD'". A "!" here is ordinary text.
                    if (!read()) {
                        report(kMsgEndInQuote);
                        status = 1;
                        return false;
                    }
                    p = 0;
                    state = Scan::kQuotedLineStart;
                } else {
                    // The dash and blanks were ordinary characters of the quoted text; a
                    // further dash is held back as the new pending one.
                    for (int32_t q = dash; q < p && !b.too_long; ++q) b.store(line[q]);
                    // For "A--B" the loop above has just stored the first dash; the second becomes
                    // pending and is stored when B arrives.
                    if (c == '-') {
                        dash = p++;
                    } else {
                        b.store(c);
                        ++p;
                        state = c == '\'' ? Scan::kOutside : Scan::kQuoted;
                    }
                }
                break;
            case Scan::kQuotedLineStart:
                if (c == ' ') {
                    b.store(c);
                    ++p;
                } else {
                    // An empty continuation line ends the statement with the quote open.
                    state = Scan::kQuoted;
                }
                break;
        }
    }

    // The rest of the current line is dropped, and the next call begins with a new line.
    if (b.too_long) {
        report(kMsgStatementTooLong);
        STMCOM.text[kStatementMax] = kLineFeed;
        STMCOM.text[kStatementMax + 1] = '\0';
        STMCOM.column = kStatementMax + 1;
        length = kStatementMax;
        status = 2;
        return true;
    }
    int32_t n = b.filled;
    while (n > 0 && STMCOM.text[n - 1] == ' ') --n;
    // Reached when a continuation yields nothing but blanks, as with "-" followed by an empty
    // line; a blank first line has already returned above.
    if (n == 0) {
        const std::string text = message_text(kMsgEmptyStatement);
        report(kMsgEmptyStatement);
        console_line(text);
        ABEND();
    }
    // One star is removed and blanks before it stay: "TITLE *" gives "TITLE " with length 6. A
    // lone "*" gives length 0.
    if (STMCOM.text[n - 1] == '*') --n;
    STMCOM.text[n] = kLineFeed;
    STMCOM.text[n + 1] = '\0';
    // Column is left on the LF, not at the start of the text.
    STMCOM.column = n + 1;
    length = n;
    return true;
}

bool RDSTMT(int32_t unit, int32_t& length, int32_t& status) {
    return read_statement(
        [unit](InputLine& line) {
            return UREADL(unit, line, int32_t(line.size()));
        },
        length, status);
}

void ECHLIN(TextView echo_text) {
    const std::string_view text = echo_text.str();
    size_t s = 0;
    // The explicit length 2 keeps the NUL in the search text; a lone LF does not end the echo.
    const size_t pair = text.find(std::string_view("\n\0", 2));
    const size_t end = pair == std::string_view::npos ? text.size() : pair;
    for (;;) {
        const size_t k = end - s;
        // True for an empty text alone, since a cut piece is shorter than the rest it is taken
        // from.
        if (k == 0) {
            PRTLIN(std::string(kEchoPiece, ' '));
            return;
        }
        size_t piece = k;
        if (k > size_t(kEchoPiece)) {
            // The blank stays with the piece it ends: with 200 characters left and the last blank
            // of the first 130 at index 101, the piece has 102 characters and 98 remain.
            const size_t blank = text.substr(s, kEchoPiece).rfind(' ');
            piece = blank == std::string_view::npos ? kEchoPiece : blank + 1;
        }
        std::string out(text.substr(s, piece));
        out.resize(kEchoPiece, ' ');
        PRTLIN(out);
        s += piece;
        if (k <= size_t(kEchoPiece)) return;
    }
}

bool RDLINE(int32_t unit, TextRef text) {
    InputLine line{};
    do {
        if (!UREADL(unit, line, int32_t(line.size()))) return false;
        end_line(line);
    } while (line[0] == kLineFeed);
    const auto lf = std::find(line.begin(), line.end(), kLineFeed);
    text.assign(TextView(line.data(), int(lf - line.begin())));
    return true;
}

void place_statement(std::string_view text) {
    // A longer text is cut here without a message or status.
    const size_t n = std::min(text.size(), size_t(kStatementMax));
    std::copy_n(text.begin(), n, STMCOM.text.begin());
    STMCOM.text[n] = kLineFeed;
    STMCOM.text[n + 1] = '\0';
    STMCOM.column = 1;
}

}  // namespace korva
