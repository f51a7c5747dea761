// IMPEX's shared records: the parameter area IXPAR and the output variable area IXVARS (written
// by IXPARM, read by the operations), the text input IXINP (written by the line source and
// the item readers) and the matrix working storage IXMAT (written by MXREAD's caller and the
// matrix import). The routines of each phase are declared here too.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"
#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/common_keywords.h"

namespace korva {

namespace impex {

// Most output variables of OUTV and of a variable statement (a list of the job language).
inline constexpr int32_t kMaxOutputVariables = 1000;
// Room of the matrix working storage: names and codes, values.
inline constexpr int32_t kMatrixNames = 100;
inline constexpr int32_t kMatrixValues = 1000;
// Largest square order whose triangle fits the values.
inline constexpr int32_t kMaxSquareOrder = 45;
// Matrix decimals the export's value field of 14 columns can be built with.
inline constexpr int32_t kMaxMatrixDecimals = 99;
// Quote character value meaning no quoting.
inline constexpr char kNoQuote = char(255);

enum Direction : int16_t { kExport = 1, kImport = 2 };
enum Form : int16_t { kDelimited = 1, kDif = 2 };
enum Object : int16_t { kData = 1, kMatrix = 2 };
enum Shape : int16_t { kRectangularShape = 1, kSquareShape = 2 };
// Name/code lines: 1 for NAME plus 2 for CODE.
inline constexpr int16_t kNameLine = 1;
inline constexpr int16_t kCodeLine = 2;

}  // namespace impex

// Parameter area of an IMPEX run. Written by IXPARM; read by the operations and the text input.
struct IxparRecord {
    FixedText<8> output_data{};        // "DATA" + the OUTF suffix
    FixedText<8> output_dictionary{};  // "DICT" + the OUTF suffix
    int32_t first_output = 0;          // VSTA
    int32_t recode_width = 9;          // width of recode variables in a data export
    int32_t block_size = 3520;         // MAXB, without effect on any file
    int32_t error_limit = 0;           // MAXE
    int32_t case_listing = 0;          // 1 when PRIN names DATA
    int32_t case_limit = program::kEveryCase;      // MAXC: 0 none, negative all
    int32_t dictionary_listing = 1;    // 0 NODI, 2 CDIC, else 1
    int32_t line_counter = 0;          // lines used on the listing page
    bool page_headings = true;         // IXPAGE starts pages with headings
    bool cases_section = false;        // the case-listing section has been opened
    program::RunTitle title{};         // the run title
    FixedText<8> input_data{};         // "DATA" + the INFI suffix
    char delimiter = ' ';              // from WITH / DELC
    char decimal_mark = '.';           // from DECI
    char quote = '\'';                 // from STRI: 39, 34 or impex::kNoQuote
    int16_t direction = 0;             // impex::Direction
    int16_t form = impex::kDelimited;  // impex::Form
    int16_t object = impex::kData;     // impex::Object
    int16_t shape = impex::kSquareShape;  // impex::Shape
    int16_t name_code = 0;             // 0-3: impex::kNameLine + impex::kCodeLine
    int16_t matrix_decimals = 2;       // NDEC
    std::array<int16_t, 2> matrix_size{};  // MATS after the shape rule: rows, columns
};

// Output variables of a run. Written by IXPARM.
struct IxvarsRecord {
    int32_t count = 0;
    std::array<int16_t, impex::kMaxOutputVariables> numbers{};
};

// Text input of one exchange file. Written by IXOPEN, IXNEXT, IXLINE and the item readers.
// Lines are held whole, however long.
struct IxinpRecord {
    std::string look_ahead;    // the record after the current line, already read
    bool at_end = true;        // the read of the look-ahead record met the end of the file
    std::string current;       // the line being scanned
    int32_t line_length = 0;   // position of its last non-blank character (0 for a blank line)
    int32_t scan_column = 1;   // where the next item's scan begins; above line_length: next line
};

// Matrix working storage: one matrix at a time. Written by MXEXPT (through MXREAD) and MXIMPT.
struct IxmatRecord {
    matrix::Matrix matrix;
};

extern IxparRecord IXPAR;
extern IxvarsRecord IXVARS;
extern IxinpRecord IXINP;
extern IxmatRecord IXMAT;

// Reads and checks the statements of a run; for a data operation opens the input dataset
// (dataset OUT) and fixes its working layout (caselen OUT). outv OUT: the output variables.
// errflag OUT: -1 when the run must fail, else 0. badd OUT: the bad-data option.
void IXPARM(int32_t& dataset, Workspace& W, std::span<int16_t> outv, int32_t maxv,
            int32_t& caselen, int32_t& errflag, int32_t& badd);
// The name, code and case-listing option lines.
void IXOPTS(int32_t names, int32_t codes, int32_t case_listing);
// Working width, decimals and type of the k-th requested variable var.
void IXATTR(int32_t dataset, Workspace& W, int32_t var, char type, int32_t width, int32_t dec,
            int32_t k);

// Exports every matrix of the matrix file on inunit as delimited text on outunit; 0 done,
// 1 failed (both units then closed and freed). outname: the output definition name.
int32_t MXEXPT(int32_t inunit, int32_t outunit, TextView outname);
// Imports one matrix from the text on inunit (look-ahead started) as a matrix file on outunit;
// 0 done, 1 failed (both units then closed and freed, the output empty).
int32_t MXIMPT(int32_t inunit, int32_t outunit, TextView outname);

// Closes a unit of a matrix operation keeping its file, and frees it.
void close_matrix_unit(int32_t unit);
// The unit of a definition name, allocated with mode (0 writing, 1 reading) and connected to
// its file.
int32_t open_exchange_unit(TextView name, int32_t mode);

// Page control of the listing: n lines are about to be printed.
void IXPAGE(int32_t n);
// Lists the case in record, led by label ("CASE" or "OUT:").
void IXCASE(std::string_view label, int32_t case_number, TextView record, int32_t dataset,
            Workspace& W, int32_t count);

// Exports the cases of the open dataset as delimited text or DIF; 0, or 1 when the run fails.
int32_t IXEXPD(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t caselen);
// Imports the exchange file on unit (look-ahead started) into a data file of the dataset's
// working layout; 0, or 1 when the run fails (the unit is then closed and freed).
int32_t IXIMPD(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t caselen,
               int32_t unit);
// Writes the output dictionary of an import; false when a code-label record was missing.
bool IXDICT(int32_t dataset, Workspace& W, std::span<const int16_t> outv);

// Position (from 1) of the first non-blank character of text; 1 for a blank text.
int32_t IXFNB(std::string_view text);
// The number text with its first point replaced by the decimal mark.
std::string IXDECM(char decimal_mark, std::string_view text);

}  // namespace korva
