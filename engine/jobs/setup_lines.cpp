// Setup lines: NXTSET (reading, upper-casing, the anywhere-commands $CHECK, $COMMENT and
// $PRINT), SKPBL, the echo printer WRAPLN, and the dictionary-listing reset LSTINI.
#include <algorithm>
#include <string_view>

#include "engine/core/job_state.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/text_chars.h"
#include "engine/core/token_scanner.h"
#include "engine/jobs/setup_interpreter.h"
#include "engine/jobs/setup_listing.h"

namespace korva {

using namespace std::string_view_literals;

namespace {

// Delivers setup lines to the interpreter and prints their echo. NXTSET reads on until it has a
// line its caller must handle, leaving the text in STMCOM, the command word in TOKCOM and the line
// kind in SETCOM. Echoes go through setup::echo_line, which numbers the line and hands it to
// WRAPLN for cutting. A $RUN line comes back without an echo, because the step reader prints it
// under its own heading after restarting the counter.
constexpr char kLineFeed = '\n';

// WRAPLN: the printed line, its fixed columns and the width of a continued piece.
constexpr int kWrapWidth = 133;
// The nine columns of number and blanks plus the first character of the line.
constexpr int kWrapLead = 10;
constexpr int kWrapPiece = 120;

// Compares only the leading characters: with 5, CHECKS passes for CHECK but CHEC does not.
bool word_is(std::string_view word, std::string_view command, size_t leading) {
    return word.substr(0, leading) == command.substr(0, leading) && word.size() >= leading;
}

std::string_view token_text() { return TextView(TOKCOM.text.data(), kTokenTextSize).until_nul(); }

}  // namespace

bool SKPBL(TextView line) {
    for (int p = 1; p <= line.size(); ++p) {
        if (line(p) == kLineFeed) return true;
        if (line(p) != ' ') return false;
    }
    // Without an LF, a line of blanks or an empty one counts as blank.
    return true;
}

int32_t NXTSET(DdfcbRecord& block, SetupLine& line) {
    for (;;) {
        SetupLine raw;
        int32_t length = 0;
        int32_t end = 0;
        DDREAD(block, raw.ref().sub(1, kSetupLineMax), length, end);
        if (end != 0) {
            SETCOM.line_kind = 2;
            return 2;
        }
        // At most 255, so the LF and NUL land at 256 and 257, the last two places of the buffer.
        length = std::clamp(length, 0, kSetupLineMax);
        raw.set(length + 1, kLineFeed);
        raw.set(length + 2, '\0');
        // Blank lines are counted before they are skipped, so echoed numbers match positions in
        // the setup.
        ++SETCOM.line_counter;
        if (SKPBL(raw)) continue;
        // The upper-cased copy keeps the whole buffer, so even a 255-character line keeps
        // its LF and NUL.
        UPCASE(raw, line);
        SETCOM.line_kind = 0;
        place_statement(line.view().sub(1, length).str());
        if (line(1) != '$') {
            if (SETCOM.print_flag) setup::echo_line(line);
            return 0;
        }
        SETCOM.line_kind = 1;
        STMCOM.column = 2;
        TOKCOM.code = GETTOK();
        const std::string_view word = token_text();
        if (word_is(word, "RUN", 3)) return 1;
        bool echoed = false;
        // The echo comes before the command acts, so a $PRINT that turns printing off is still
        // shown; the one that turns it on is echoed in its own branch.
        if (SETCOM.print_flag) {
            setup::echo_line(line);
            echoed = true;
        }
        if (word_is(word, "CHECK", 5)) {
            // Holds when no integer follows: $CHECK alone gives 1, $CHECK 4 gives 4.
            SETCOM.threshold = 1;
            if ((TOKCOM.code = GETTOK()) == kTokInteger) SETCOM.threshold = TOKCOM.value;
        } else if (word_is(word, "COMMENT", 7)) {
        } else if (word_is(word, "PRINT", 5)) {
            if (!echoed) setup::echo_line(line);
            SETCOM.print_flag = !SETCOM.print_flag;
        } else {
            return 1;
        }
    }
}

void WRAPLN(TextView text) {
    const std::string_view all = text.str();
    const size_t pair = all.find(std::string_view("\n\0", 2));
    FixedText<kWrapWidth> out;
    out.ref().sub(1, kWrapLead).assign(text.sub(1, kWrapLead));
    if (pair == std::string_view::npos || pair <= size_t(kWrapLead)) {
        PRTLIN(out.view().sub(1, kWrapLead));
        return;
    }
    std::string_view rest = all.substr(kWrapLead, pair - kWrapLead);
    for (;;) {
        if (rest.size() <= size_t(kWrapPiece)) {
            out.ref().sub(kWrapLead + 1, kWrapWidth - kWrapLead).assign(rest);
            out.set(kWrapLead + 1 + int(rest.size()), '\0');
            PRTLIN(out);
            return;
        }
        const size_t blank = rest.substr(0, kWrapPiece).rfind(' ');
        // The blank stays with the piece, so the next one starts at a word. A piece has at least
        // one character, which guarantees that the loop ends.
        const size_t piece = blank == std::string_view::npos ? kWrapPiece : blank + 1;
        out.ref().sub(kWrapLead + 1, kWrapWidth - kWrapLead).assign(rest.substr(0, piece));
        PRTLIN(out);
        rest.remove_prefix(piece);
        out.ref().sub(1, kWrapLead).fill(' ');
    }
}

void LSTINI() { LSTCOM = LstcomRecord{}; }

}  // namespace korva
