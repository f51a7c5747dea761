// State of one CORRECT step: its options, the identification variables, the input dataset and
// its raw case reader, the statement and case identifiers of the matching pass, and the
// phases that share them: parameters and open, statements, reader, pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dd_files.h"
#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/common_keywords.h"

namespace korva::correct {

inline constexpr int32_t kMaxIdentifiers = 5;
inline constexpr int32_t kIdentifierMax = 100;   // characters of an identifier
inline constexpr int32_t kMaxVariables = 1000;   // dictionary variables the dataset holds
inline constexpr int32_t kCheckOnlyCase = 4096;  // least length of the empty case of MAXC=0

using Identifier = FixedText<kIdentifierMax>;

struct IdVariable {
    int16_t number = 0;
    int16_t type = 0;  // 0 character number, 1 alphabetic
    int16_t width = 0;
    int16_t decimals = 0;
    int16_t location = 0;
};

struct Options {
    std::array<IdVariable, kMaxIdentifiers> ids{};
    int32_t id_count = 0;
    int32_t block_size = 3520;      // MAXB, shown only
    int32_t max_cases = program::kEveryCase;    // MAXC: negative all, 0 check the statements only
    bool print_deleted = false;     // PRIN=DELE
    bool print_corrected = false;   // PRIN=CORR
    bool check_order = true;        // CKSO=YES
    int32_t dictionary_print = 0;   // 0 none, 1 DICT, 2 CDIC
    FixedText<4> in_suffix;
    FixedText<4> out_suffix;
    int32_t filter = 0;             // workspace location of the compiled filter, 0 none
};

// The case being matched: its text in the reader's buffer (or the empty case of MAXC=0).
struct CaseText {
    char* data = nullptr;
    int32_t length = 0;
    TextRef ref() const { return TextRef(data, length); }
};

struct CorrectState {
    Options options;
    int32_t dataset = 0;          // descriptor identifier once open
    int32_t variable_count = 0;   // variables of the dictionary, in its order
    std::array<int16_t, kMaxVariables> variables{};
    int32_t id_length = 0;        // sum of the identification widths
    bool error = false;           // any error makes the step fail
    Identifier statement_id;
    CaseText current;
    std::vector<int32_t> line_lengths;  // per record of the current case: the characters its
                                        // line held, before the blanks a short line is padded with
    std::string empty_case;       // the case the statements are checked against with MAXC=0
    DdfcbRecord output;           // DATAOUT, opened at the first read
    bool output_open = false;
    int32_t record_length = 0;    // input data record length, also the output's
    int32_t written = 0;          // Wn
};

// Reads and prints the parameters; 0 ok, 1 error.
int32_t CRRPAR(Options& o);
// Opens the input dataset and copies its dictionary unless MAXC is 0; 0 ok, 1 error.
int32_t CRROPN(CorrectState& s, Workspace& W);
// Places the identification variables in the dataset; false after the fault (dataset closed).
bool find_identifiers(CorrectState& s, Workspace& W);

// Squeezes the statement and reads its identifier into statement_id; 0, or 1 when rejected
// (reported, error flag set). position OUT: the first character after the last identifier.
int32_t CRRIDS(CorrectState& s, std::string& text, int32_t& length, int32_t& position);
// Applies the action of the statement to the current case and writes the case unless deleted;
// 0 done, 1 the run stops (a variable beyond the case).
int32_t CRRAPL(CorrectState& s, Workspace& W, const std::string& text, int32_t length,
               int32_t position);
// -1, 0 or 1 as identifier a sorts before, with or after b, field by field as text.
int32_t CRRCMP(const Options& o, const Identifier& a, const Identifier& b);
// Writes the current case as its records when cases are written (MAXC not 0).
void write_case(CorrectState& s);

// Reads the next case into the reader's buffer: 0 a case (current set), 1 end of data, 2 the
// data ended inside a case.
int32_t CRRCAS(CorrectState& s, Workspace& W);
// The identifier of the current case.
void CRRKEY(const CorrectState& s, Identifier& id);

// The matching pass and the end of the run; the step ends when it failed.
void run_pass(CorrectState& s, Workspace& W);

}  // namespace korva::correct
