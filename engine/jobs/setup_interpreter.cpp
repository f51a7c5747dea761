// RDSETP: one step of the setup, from its $RUN line to the next step's: the step heading, the
// search for $RUN, and the sections ($SETUP, $DICT, $DATA, $MATRIX, $RECODE, $FILES, $DOC,
// $END) written to their work units; the step's end decides whether it is faulty.
#include "engine/jobs/setup_interpreter.h"

#include <string>
#include <string_view>

#include "engine/core/job_state.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/core/unit_table.h"
#include "engine/files/logical_units.h"
#include "engine/jobs/setup_listing.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace korva {

using namespace std::string_view_literals;

namespace {

enum : int32_t {
    kMsgSetupEmpty = 21,
    kMsgCommandBeforeRun = 22,
    kMsgStatementWithoutRun = 23,
    kMsgRunHeading = 24,
    kMsgDictTooLong = 25,
    kMsgDataTooLong = 26,
    kMsgSetupWithoutStatement = 27,
    kMsgFilterWithoutTitle = 28,
    kMsgStepSetupMissing = 32,
    kMsgSetupExhausted = 34,
    kMsgDocWordCut = 42,
};

constexpr int kInlineRecord = 80;  // inline dictionary, data and matrix records
constexpr int kSetupRecordMax = kSetupLineMax;
constexpr int kSetupKind = 3;  // variable-length records
constexpr int32_t kInput = 1;
constexpr int kMarkupWidth = 120;
constexpr int kInfoWidth = 132;
// Inline matrix lines have no catalogue message of their own.
constexpr std::string_view kMatrixTooLong =
    "***W* SYS004 --- $MATRIX record length > 80; truncated";

// Per-call state of the interpreter.
struct Step {
    TextRef name;
    bool no_setup = false;      // no $SETUP section seen yet
    bool second_setup = false;  // a second $SETUP section, or an unknown command
    bool faulty = false;        // a $FILES line that cannot be honoured
    int32_t kind = 0;           // kind of the pending line
};

std::string_view token_text() { return TextView(TOKCOM.text.data(), kTokenTextSize).until_nul(); }

bool leads(std::string_view word, std::string_view command, size_t n) {
    return word.size() >= n && word.substr(0, n) == command.substr(0, n);
}

std::string_view line_text(const SetupLine& line) {
    const std::string_view all = line.view().until_nul();
    return all.substr(0, all.find('\n'));
}

// The word of a pending command line, found without reporting its characters again.
std::string command_word(const SetupLine& line) {
    StatementText st{};
    const std::string_view text = line_text(line);
    text.copy(st.data(), std::min(text.size(), size_t(kStatementMax)));
    st[std::min(text.size(), size_t(kStatementMax))] = '\n';
    TokenText word{};
    int32_t column = 2;
    TOKDFA(word, st, column);
    return std::string(TextView(word.data(), kTokenTextSize).until_nul());
}

void empty_unit(int32_t unit) {
    UOPEN(unit, 'W', 'S');
    UCLOSE(unit, 'K');
}

// Re-scans the pending line from column 1 and returns its second token: the command word of a
// command line, or what judges a statement line met where a section is expected.
std::string section_word(const SetupLine& line) {
    place_statement(line_text(line));
    TOKCOM.code = GETTOK();
    TOKCOM.code = GETTOK();
    return std::string(token_text());
}

void heading_block_copied(int32_t number) {
    FixedText<kMarkupWidth> markup;
    HBGLIN(2, markup);
    setup::print_copied(markup.view().sub(1, markup.view().trimmed_size()));
    setup::print_copied(message_text(number));
    HENLIN(markup);
    setup::print_copied(markup.view().sub(1, markup.view().trimmed_size()));
    SPACE(1);
    setup::copy_line(" "sv);
}

// Inline records: the lines of the section cut or padded to 80 characters on unit; a cut line
// is reported by report().
template <class Report>
void inline_records(Step& s, DdfcbRecord& block, SetupLine& line, int32_t unit, Report report) {
    SETCOM.print_flag = false;
    UOPEN(unit, 'W', 'S');
    while ((s.kind = NXTSET(block, line)) == 0) {
        std::string record(line_text(line));
        if (record.size() > size_t(kInlineRecord)) {
            record.resize(kInlineRecord);
            report();
        }
        record.resize(kInlineRecord, ' ');
        UWRITL(unit, record);
    }
    UCLOSE(unit, 'K');
}

// $DICT or $DATA: the records, then DICTIN or DATAIN bound to their file's full name.
int32_t inline_dataset(Step& s, DdfcbRecord& block, SetupLine& line, bool dict) {
    const int32_t unit = dict ? kInlineDictUnit : kInlineDataUnit;
    const int32_t message = dict ? kMsgDictTooLong : kMsgDataTooLong;
    inline_records(s, block, line, unit, [&] { setup::error_block_line(1, message); });
    UOPEN(unit, 'R', 'F');
    const std::string full = PLATFORM.units.full_name(unit);
    UCLOSE(unit, 'K');
    FileName file;
    file.ref().assign(full);
    if (full.size() < size_t(file.size())) file.set(int(full.size()) + 1, '\0');
    int32_t reclen = kInlineRecord;
    int32_t ierr = 0;
    DEFDD(dict ? "DICTIN"sv : "DATAIN"sv, file, reclen, 1, ierr);
    // A full name the table cannot hold is refused, never cut.
    if (ierr != 0 || full.size() > size_t(kFileNameMax)) return setup::definition_failure(file);
    (dict ? UNITAB.dicflg : UNITAB.datflg) = false;
    return 0;
}

int32_t inline_matrix(Step& s, DdfcbRecord& block, SetupLine& line) {
    int32_t ierr = 0;
    DEFUNT(kInlineMatrixUnit, "FT09"sv, UNITAB.matnam, kInlineRecord, 1, ierr);
    if (ierr != 0) return setup::definition_failure(UNITAB.matnam);
    UNITAB.matflg = false;
    inline_records(s, block, line, kInlineMatrixUnit, [] {
        EBEGIN(1);
        setup::print_copied(kMatrixTooLong);
        EEND();
    });
    return 0;
}

void recode_section(Step& s, DdfcbRecord& block, SetupLine& line, int32_t recunit) {
    s.kind = NXTSET(block, line);
    if (s.kind != 0) return;
    UOPEN(recunit, 'W', 'S');
    for (; s.kind == 0; s.kind = NXTSET(block, line)) UWRITL(recunit, line_text(line));
    UCLOSE(recunit, 'K');
}

void doc_section(Step& s, DdfcbRecord& block, SetupLine& line) {
    // The run log has two fields of 20 characters: a longer word, or a third, is left out, and
    // said once.
    bool cut = false;
    for (auto* word : {&SETCOM.doc_word1, &SETCOM.doc_word2}) {
        TOKCOM.code = GETTOK();
        if (TOKCOM.code == kTokEnd) break;
        const std::string_view text = token_text();
        cut = cut || text.size() > size_t(word->size());
        word->ref().assign(text);
    }
    if (TOKCOM.code != kTokEnd) {
        TOKCOM.code = GETTOK();
        cut = cut || TOKCOM.code != kTokEnd;
    }
    if (cut) setup::error_block_line(1, kMsgDocWordCut);
    s.kind = NXTSET(block, line);
}

bool holds_filter_word(std::string_view text) {
    for (size_t p = 0; p + 7 < text.size(); ++p) {
        const std::string_view w = text.substr(p, 7);
        if (w == "INCLUDE" || w == "EXCLUDE") return true;
    }
    return false;
}

// $SETUP: the statements on unit 1 and the run title. False when the step became faulty.
bool setup_section(Step& s, DdfcbRecord& block, SetupLine& line) {
    UOPEN(kStatementUnit, 'W', 'S');
    while ((s.kind = NXTSET(block, line)) == 0) UWRITL(kStatementUnit, line_text(line));
    UCLOSE(kStatementUnit, 'K');
    if (!s.no_setup) s.second_setup = true;
    s.no_setup = false;
    UOPEN(kStatementUnit, 'R', 'S');
    STMCOM.echo = 0;
    int32_t length = 0;
    int32_t status = 0;
    int32_t message = 0;
    if (!RDSTMT(kStatementUnit, length, status)) {
        message = kMsgSetupWithoutStatement;
    } else if (holds_filter_word(std::string_view(STMCOM.text.data(), size_t(length))) &&
               !RDSTMT(kStatementUnit, length, status)) {
        message = kMsgFilterWithoutTitle;
    }
    if (message == 0) {
        const std::string_view text(STMCOM.text.data(), kStatementSize);
        SETCOM.setup_title.ref().assign(text.substr(0, text.find('\n')));
    }
    UCLOSE(kStatementUnit, 'K');
    if (message == 0) return true;
    setup::error_block_line(2, message);
    SETCOM.threshold = kFaultyStep;
    return false;
}

int32_t files_section(Step& s, DdfcbRecord& block, SetupLine& line, TextRef work,
                      TextView defname) {
    TOKCOM.code = GETTOK();
    if (TOKCOM.code == kTokWord && token_text() == "RESET") FILINI(defname, 1);
    while ((s.kind = NXTSET(block, line)) == 0) {
        if (setup::files_line(work, s.faulty) != 0) return 1;
    }
    return 0;
}

// Step end: a step with errors, or without exactly one $SETUP, does not run.
int32_t step_end(Step& s, int32_t& threshold) {
    if (TOKCOM.error_count != 0 || s.faulty) SETCOM.threshold = kFaultyStep;
    const std::string_view name = s.name.view().sub(1, s.name.view().trimmed_size()).str();
    if (SETCOM.threshold == 0 && (s.no_setup || s.second_setup) && name != "SORT" &&
        name != "IEFBR14") {
        setup::error_block_line(2, kMsgStepSetupMissing);
        SETCOM.threshold = kFaultyStep;
        empty_unit(kStatementUnit);
    }
    threshold = SETCOM.threshold;
    return 0;
}

int32_t setup_exhausted(Step& s, DdfcbRecord& block) {
    setup::print_format_copied(kMsgSetupExhausted);
    if (block.state == '1') DDCLOSE(block);
    s.name.fill(' ');
    return 0;
}

// Moves to the step's $RUN line. False when the setup ends first.
bool find_run(Step& s, bool first_call, DdfcbRecord& block, SetupLine& line) {
    for (;;) {
        if (s.kind == 2) return false;
        if (s.kind == 0) {
            setup::error_block_line(1, kMsgStatementWithoutRun);
            s.kind = NXTSET(block, line);
            continue;
        }
        if (leads(command_word(line), "RUN", 3)) return true;
        if (first_call) {
            SETCOM.threshold = kFaultyStep;
            setup::error_block_format(2, kMsgCommandBeforeRun);
            s.name.assign("IEFBR14"sv);
        }
        // Later calls find the command a short step left pending and skip it silently.
        do {
            s.kind = NXTSET(block, line);
        } while (s.kind != 2 && !(s.kind == 1 && leads(command_word(line), "RUN", 3)));
        if (s.kind == 2) return false;
        if (first_call) SETCOM.threshold = 0;
        return true;
    }
}

void run_line(Step& s, SetupLine& line) {
    SETCOM.line_counter = 1;
    heading_block_copied(kMsgRunHeading);
    setup::echo_line(line);
    place_statement(line_text(line));
    STMCOM.column = 2;
    TOKCOM.code = GETTOK();
    TOKCOM.code = GETTOK();
    s.name.fill(' ');
    if (TOKCOM.code != kTokEnd) s.name.assign(token_text());
    s.no_setup = true;
    s.second_setup = false;
    int32_t tag = 0;
    TAGNUM(tag);
    FixedText<kInfoWidth> info;
    int32_t length = 0;
    const std::string description =
        std::string(s.name.view().sub(1, s.name.view().trimmed_size()).str()) + ":";
    INFLIN(tag, SETCOM.setup_tag, description, info, length);
    setup::record_copied(info.view().sub(1, length));
}

}  // namespace

int32_t RDSETP(TextRef name, int32_t& recflag, int32_t& first, int32_t& threshold, int32_t recunit,
               TextRef setupname, TextView defname, DdfcbRecord& block, SetupLine& line) {
    const bool first_call = first == 1;
    Step s{name};
    SETCOM.results_unit = 6;
    SETCOM.threshold = 0;
    SETCOM.line_counter = 0;
    recflag = 0;
    name.fill(' ');
    SETCOM.print_flag = true;
    TOKCOM.error_count = 0;
    int16_t hour = 0, minute = 0, second = 0, hundredths = 0;
    TIMDAY(hour, minute, second, hundredths);
    empty_unit(kStatementUnit);

    s.kind = SETCOM.line_kind;
    if (s.kind != 2) setup::step_heading(first_call, hour, minute, second);
    if (first_call) {
        int32_t maximum = kSetupRecordMax;
        int32_t reclen = 0;
        DDOPEN("SETUP"sv, block, maximum, reclen, kSetupKind, kInput);
        RUNHDR();
        s.kind = NXTSET(block, line);
        if (s.kind == 2) {
            setup::error_block_line(2, kMsgSetupEmpty);
            SETCOM.threshold = kFaultyStep;
            return step_end(s, threshold);
        }
        first = 0;
    }
    SETCOM.doc_word1.ref().fill(' ');
    SETCOM.doc_word2.ref().fill(' ');

    if (!find_run(s, first_call, block, line)) return setup_exhausted(s, block);
    run_line(s, line);

    s.kind = NXTSET(block, line);
    while (s.kind != 2) {
        const std::string word = section_word(line);
        if (leads(word, "DICT", 4) || leads(word, "DATA", 4)) {
            if (inline_dataset(s, block, line, leads(word, "DICT", 4)) != 0) return 1;
        } else if (leads(word, "MATR", 4)) {
            if (inline_matrix(s, block, line) != 0) return 1;
        } else if (leads(word, "RECO", 4)) {
            recflag = 2;
            recode_section(s, block, line, recunit);
        } else if (leads(word, "END", 3) || leads(word, "RUN", 3)) {
            break;
        } else if (leads(word, "DOC", 3)) {
            doc_section(s, block, line);
        } else if (leads(word, "SETU", 4)) {
            if (!setup_section(s, block, line)) break;
        } else if (leads(word, "FILE", 4)) {
            if (files_section(s, block, line, setupname, defname) != 0) return 1;
        } else {
            s.second_setup = true;
            while ((s.kind = NXTSET(block, line)) == 0) {
            }
        }
    }
    return step_end(s, threshold);
}

}  // namespace korva
