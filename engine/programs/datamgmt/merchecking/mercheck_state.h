// State of one MERCHECK step: the options of its parameter statement, the record-type table,
// the identification layout, and the case being checked with its record slots and counters.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/dd_files.h"
#include "engine/files/fixed_text.h"

namespace korva::mercheck {

inline constexpr int32_t kMaxTypes = 50;
inline constexpr int32_t kMaxFields = 5;
inline constexpr int32_t kRecordMax = 128;
inline constexpr int32_t kKeyMax = 40;
inline constexpr int32_t kSlotWidth = kRecordMax + kKeyMax;  // the record, then its key area
inline constexpr int32_t kMaxSlots = 60;
inline constexpr int32_t kIdWidth = 5;
inline constexpr int32_t kConstantMax = 10;

// A record with its key area, and how long its line was: a record is written as long as its
// line, so that a number a short line cuts stays cut in the checked file (the blanks a short
// line is padded with are no data). Padding records are whole.
struct Slot : FixedText<kSlotWidth> {
    int32_t line_length = -1;  // the characters its line held; -1 the whole record
};
using Key = FixedText<kKeyMax>;
using Identifier = FixedText<kIdWidth>;

enum TypeStatus : int16_t {
    kAbsent = 0,
    kPresent = 1,
    kRepeatedShort = 2,  // repeated without reaching its kept occurrence
    kPadded = 3,
    kMissingDeleted = 4,
};

enum Deletion : int32_t { kNever = 0, kAllMissing = 1, kAnyMissing = 2 };

struct RecordType {
    Identifier id;
    int32_t id_length = 0;
    int32_t column = 0;
    Slot pad;           // padding template, record-length characters
    int32_t chars = 0;  // non-blank identifier characters and their columns
    std::array<char, kIdWidth> char_text{};
    std::array<int32_t, kIdWidth> char_column{};
};

struct Options {
    int32_t types = 2;
    FixedText<4> in_suffix;
    FixedText<4> out_suffix;
    int32_t max_cases = 0;
    int32_t const_first = 0;
    int32_t const_last = 0;
    FixedText<12> constant;
    bool has_constant = false;
    Key start;           // BEGI, blank when not given
    int32_t fields = 0;  // identification fields in IDLO order
    std::array<int32_t, kMaxFields> field_first{};
    std::array<int32_t, kMaxFields> field_last{};
    bool print_errors = true;
    bool print_bad = false;
    bool print_good = false;
    bool print_low = false;
    bool print_no_constant = true;
    bool print_sort = true;
    int32_t extra_threshold = 0;
    int32_t repeat_threshold = 0;
    int32_t pad_threshold = 0;
    int32_t max_bad = 10;
    int32_t max_no_constant = 0;
    int32_t max_sort_errors = 0;
    int32_t keep_occurrence = 1;
    int32_t deletion = kNever;
    bool write_bad = false;
    char pad_char = ' ';
};

// Identification layout: fields by first column, the order map from IDLO order, the key.
struct Layout {
    std::array<int32_t, kMaxFields> sorted_first{};
    std::array<int32_t, kMaxFields> sorted_last{};
    std::array<int32_t, kMaxFields> sorted_number{};  // IDLO number of each sorted field
    std::array<int32_t, kMaxFields> order{};          // column-order position of IDLO field i
    int32_t key_length = 0;
    int32_t record_length = 0;
};

struct Counters {
    int32_t records = 0;
    int32_t no_constant = 0;
    int32_t skipped = 0;
    int32_t cases = 0;
    int32_t written = 0;
    int32_t deleted = 0;
    int32_t bad = 0;
    int32_t sort_errors = 0;
    int32_t missing = 0;
    int32_t unidentified = 0;
    int32_t repeats = 0;
};

enum PassState : int32_t { kLooking = 1, kGrouping = 2, kEnded = 3 };

struct CaseState {
    std::array<int16_t, kMaxTypes + 1> status{};
    std::array<int16_t, kMaxTypes + 1> occurrences{};
    int32_t unidentified = 0;
    int32_t repeats = 0;
    int32_t missing = 0;
    int32_t slots = 0;
    bool bad = false;
    int32_t disposition = 0;  // 0 write, 1 short repeats, 2 all missing, 3 any missing
    Key key;
};

struct MercheckState {
    Options options;
    Layout layout;
    std::array<RecordType, kMaxTypes + 1> types;  // 1..types
    std::array<Slot, kMaxSlots + 1> slots;        // 0 the record read, 1..types, then extras
    CaseState current;
    Counters counts;
    Key key;
    Key previous;
    int32_t state = kLooking;
    bool in_case = false;
    DdfcbRecord in;
    DdfcbRecord out;
};

// Result codes of the layout and case routines.
enum : int32_t { kContinue = 1, kStop = 2, kEnd = 3 };
inline constexpr int32_t kLayoutOk = 1;
inline constexpr int32_t kLayoutError = 2;

// Reads the title, the parameter and record-type statements and checks them; 0 to go on with
// the pass, -1 when the run ends after the checks (rc 0); the step ends after a failure.
int32_t set_up(MercheckState& s);

// Derives the identifier characters and identification pieces of every type; kLayoutOk or
// kLayoutError after its report.
void MRCLAY(MercheckState& s, int32_t& result);
// Builds the order map of the identification fields; result 0.
void MRCORD(MercheckState& s, int32_t& result);
// Heap sort of the IDLO numbers by the fields' column order (MRCSFT sifts one entry down).
void MRCHSR(std::array<int32_t, kMaxFields>& numbers, int32_t n, const Layout& layout);
void MRCSFT(std::array<int32_t, kMaxFields>& numbers, int32_t root, int32_t n,
            const Layout& layout);

// Runs the checking pass; the step ends when it stopped.
void check_records(MercheckState& s);

// Takes the record in slot 0 into the case structure; kContinue, kStop or kEnd.
void MRCCAS(MercheckState& s, int32_t& result);
// Copies the identification fields of slot 0, in IDLO order, into its key area.
void MRCKEY(MercheckState& s);
// Copies the key area of slot into its identification fields.
void MRCPUT(MercheckState& s, int32_t slot);
// Prints a record line: three blanks, an apostrophe, the record's 128 characters.
void MRCPRT(TextView record, int32_t length);
// Writes the record's length characters to the bad-record file.
void MRCBAD(TextView record, int32_t length);

}  // namespace korva::mercheck
