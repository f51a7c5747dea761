// $FILES lines of the setup: definition name, file name and record length read from the
// statement, the completed name shown, and the unit table updated; a new listing replays the
// step. Also DDDIR and the definition failure that ends the job.
#include <string>

#include "engine/core/job_state.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/number_text.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/core/unit_table.h"
#include "engine/files/formatted_io.h"
#include "engine/files/logical_units.h"
#include "engine/jobs/setup_interpreter.h"
#include "engine/jobs/setup_listing.h"
#include "platform/console.h"
#include "platform/path_adapter.h"
#include "platform/platform.h"

namespace korva {

using namespace std::string_view_literals;

namespace {

enum : int32_t {
    kMsgFilesEqualsMissing = 20,
    kMsgFilesBadItem = 29,
    kMsgFilesNameTooLong = 30,
    kMsgListingSection = 31,
    kMsgDefinitionRefused = 33,
};

// The largest record length of a $FILES line, and the most digits it has.
constexpr int32_t kReclenMax = 32767;
constexpr size_t kReclenDigits = 5;
// Pieces of the completed name shown under a $FILES line, and their lead.
constexpr int kShownPiece = 100;
constexpr std::string_view kShownFirst = "           >>>>> ";
constexpr std::string_view kShownNext = "                 ";
// Pieces of a refused file name in the listing, and the lead of its continuation lines.
constexpr int kRefusedFirst = 55;
constexpr int kRefusedPiece = 100;
constexpr std::string_view kRefusedLead = "                  ";

std::string_view token_text() { return TextView(TOKCOM.text.data(), kTokenTextSize).until_nul(); }

std::string_view until_nul_trimmed(TextView t) {
    const TextView v(t.until_nul());
    return v.sub(1, v.trimmed_size()).str();
}

void next_token() { TOKCOM.code = GETTOK(); }

// Message 29 as a parameter error: counted, so the step becomes faulty.
void report_bad_item() {
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(kMsgFilesBadItem), {});
    PARMSG(PRTBUF);
}

// Whether the token after the current one is '=': a look at the statement, without reading it.
bool equals_follows() {
    int32_t c = STMCOM.column;
    while (c <= kStatementSize && (STMCOM.text[size_t(c - 1)] == ' ' || STMCOM.text[size_t(c - 1)] == '\t'))
        ++c;
    return c <= kStatementSize && STMCOM.text[size_t(c - 1)] == '=';
}

bool starts(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The engine empties and deletes these units and the setup by number and name, so a user file
// bound there would be destroyed.
bool is_work_unit(int32_t unit) { return unit == 1 || (unit >= 46 && unit <= 50); }

// Completes file for name as DDDIR does; refused (OUT) when the joined name would be too long.
bool complete_name(TextView name, TextRef file, bool& refused) {
    refused = false;
    const std::string_view n = name.str();
    const std::string_view f = file.str();
    if (ABSPTH(file)) return false;
    for (std::string_view dev : {"LPT1", "LPT2", "LPT3"}) {
        if (starts(f, dev) && (f.size() > 4 && (f[4] == ':' || f[4] == ' '))) return false;
    }
    if (starts(f, "NUL ") || starts(f, "CON ") || starts(f, "CON:")) return false;
    TextView dir;
    if (starts(n, "PRINT") || starts(n, "FT06")) {
        dir = SETCOM.work_path;
    } else if (starts(n, "SORT") || starts(n, "FT") || starts(n, "DATA") || starts(n, "DICT")) {
        const std::string_view written = until_nul_trimmed(file);
        const bool inline_file = (!until_nul_trimmed(UNITAB.dicnam).empty() &&
                                  written == until_nul_trimmed(UNITAB.dicnam)) ||
                                 (!until_nul_trimmed(UNITAB.datnam).empty() &&
                                  written == until_nul_trimmed(UNITAB.datnam));
        dir = inline_file ? SETCOM.temp_path.view() : SETCOM.data_path.view();
    } else {
        return false;
    }
    refused = !JOINPT(file, dir);
    return true;
}

void show_completed(TextView file) {
    const std::string shown = host_spelling(until_nul_trimmed(file), *PLATFORM.files);
    const std::string_view name = shown;
    for (size_t p = 0; p < name.size(); p += kShownPiece) {
        std::string line(p == 0 ? kShownFirst : kShownNext);
        line += name.substr(p, kShownPiece);
        setup::print_copied(line);
    }
}

// The step's listing so far, replayed into a new listing on unit 6.
void new_listing(TextView name, TextView file, int32_t reclen, bool& refused) {
    UCLOSE(kResultsUnit, 'K');
    int32_t ierr = 0;
    DEFUNT(kResultsUnit, name, file, reclen, 1, ierr);
    refused = ierr != 0;
    if (refused) return;
    UOPEN(kResultsUnit, 'W', 'F');
    UCLOSE(kCopyUnit, 'K');
    SETLIN(1);
    SECOUT(1, 1, 0, message_text(kMsgListingSection), 2, 6);
    UOPEN(kCopyUnit, 'R', 'S');
    FixedText<kSetupLineBuffer + 16> line;
    while (UREADL(kCopyUnit, std::span<char>(line.data(), line.size()), line.size())) {
        WRAPLN(line);
    }
    SETCOM.copy_flag = false;
}

}  // namespace

bool DDDIR(TextView name, TextRef file) {
    bool refused = false;
    return complete_name(name, file, refused);
}

namespace setup {

int32_t definition_failure(TextView file) {
    const std::string shown = host_spelling(file.str(), *PLATFORM.files);
    const TextView name(shown);
    const int l = name.trimmed_size();
    print_message(kMsgDefinitionRefused, {FormatValue(name.sub(1, kRefusedFirst).str())});
    for (int p = kRefusedFirst + 1; p <= l; p += kRefusedPiece) {
        std::string line(kRefusedLead);
        line += name.sub(p, std::min(kRefusedPiece, l - p + 1)).str();
        PRTLIN(line);
    }
    write_console(message_format(kMsgDefinitionRefused), {FormatValue(name.sub(1, l).str())});
    return 1;
}

int32_t files_line(TextRef file, bool& faulty) {
    STMCOM.column = 1;
    next_token();
    DdName name;
    bool name_ok = false;
    if (TOKCOM.code == kTokWord && token_text().size() <= size_t(DdName::size())) {
        name.ref().assign(token_text());
        name_ok = true;
        next_token();
    } else if (TOKCOM.code == kTokWord && !equals_follows()) {
        // No $FILES line at all: the message for the missing '=' below is the one to give.
        next_token();
    } else {
        // A longer word is never cut to a name that may be another one.
        report_bad_item();
        if (TOKCOM.code == kTokWord) next_token();
    }
    // A line without its '=' is mostly a program statement (the run title first) read as a
    // $FILES line because the $SETUP line before it is missing: the message says so.
    if (TOKCOM.code == kTokEquals)
        next_token();
    else
        report_parameter_message(kMsgFilesEqualsMissing);

    std::string assembled;
    while (TOKCOM.code != kTokEnd && !starts(token_text().substr(0, 4), "RECL")) {
        assembled += token_text();
        next_token();
    }
    int32_t reclen = 0;
    if (TOKCOM.code != kTokEnd) {
        next_token();
        EXPECT(kTokEquals);
        // Record lengths are 16-bit in the unit table: a longer number is refused, not cut.
        if (TOKCOM.code == kTokInteger && token_text().size() <= kReclenDigits &&
            TOKCOM.value <= kReclenMax) {
            reclen = TOKCOM.value;
        } else {
            report_bad_item();
        }
    }
    if (assembled.size() > size_t(kFileNameWidth)) {
        EBEGIN(2);
        print_message(kMsgFilesNameTooLong, {FormatValue(kFileNameWidth)});
        EEND();
        // A name cut to the field could be another file; the line defines nothing.
        faulty = true;
        return 0;
    }
    file.fill(' ');
    file.assign(assembled);
    if (int(assembled.size()) < file.size()) file.set(int(assembled.size()) + 1, '\0');
    if (!name_ok) return 0;

    const std::string_view n = name.str();
    int32_t unit = 0;
    if (starts(n, "FT")) {
        int32_t status = 0;
        unit = PRSINT(name, 3, 2, status);
        if (status != 0) return definition_failure(file);
    } else if (starts(n, "PRINT")) {
        unit = kResultsUnit;
    }
    if (is_work_unit(unit) || n == "SETUP   ") {
        report_bad_item();
        return 0;
    }
    bool refused = false;
    if (complete_name(name, file, refused)) {
        if (refused) return definition_failure(file);
        show_completed(file);
    }
    int32_t ierr = 0;
    if (unit == 0) {
        DEFDD(name, file, reclen, 1, ierr);
        if (ierr != 0) return definition_failure(file);
        if (n == "DICTIN  ") UNITAB.dicflg = true;
        if (n == "DATAIN  ") UNITAB.datflg = true;
    } else if (unit == kResultsUnit) {
        new_listing(name, file, reclen, refused);
        if (refused) return definition_failure(file);
        return 0;
    } else {
        DEFUNT(unit, name, file, reclen, 1, ierr);
        if (ierr != 0) return definition_failure(file);
        if (unit == kInlineMatrixUnit) UNITAB.matflg = true;
    }
    // A mistyped name defines a file no program reads: the end of the step names it.
    note_step_name(name);
    return 0;
}

}  // namespace setup

}  // namespace korva
