// The cards of a dictionary file, for every reader of them: the descriptor, the variable ("T",
// and the engine's recode "R") and the code-label ("C") records of 80 columns, what each column
// means and what a blank gives. Each parse returns the values and every problem found, in the
// order the columns are read; a caller maps each reason to its own message and decides what a
// problem does to its open. Columns past a card's end read as blanks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::fileformat {

inline constexpr int kCardWidth = 80;          // columns of every dictionary card
inline constexpr int kMaxRecordsPerCase = 50;  // records per case a dictionary may give
inline constexpr int kRecordColumns = 80;      // columns of a record in record-and-column form
inline constexpr int kVariableNameWidth = 24;  // columns 7-30

// Why a card's column is refused (or, for kRecordsPerCaseZero, only warned about).
enum class CardReason : uint8_t {
    kNone = 0,
    // descriptor
    kDictionaryType,       // column 4 is not 3
    kFirstLastUnreadable,  // columns 5-8 or 9-12 hold no integer
    kLastBeforeFirst,      // the last variable number is below the first
    kRecordsPerCaseUnreadable,
    kRecordsPerCaseZero,      // columns 13-16 blank or 0: 1 record, a warning
    kRecordsPerCaseNegative,  // taken as 1
    kRecordsPerCaseTooMany,   // above 50
    kFormatColumn,            // column 20 neither 1 nor blank (taken as 1)
    // variable card
    kNumberUnreadable,  // columns 2-5
    kStartRecordUnreadable,
    kStartRecordBelowOne,
    kStartRecordPastCase,
    kColumnUnreadable,
    kEndRecordUnreadable,
    kEndRecordPastCase,
    kEndRecordBelowOne,
    kEndColumnUnreadable,
    kColumnOutOfRange,     // the first column is not 1-99
    kEndColumnOutOfRange,  // the last column is not 1-99
    kWidthUnreadable,      // columns 36-39
    kLocationUnreadable,   // columns 32-35
    kDecimalsUnreadable,   // column 40
    kTypeUnreadable,       // column 41
    kTypeUnknown,          // column 41 not blank nor 0-3
    kMd1Unreadable,        // columns 45-51
    kMd2Unreadable,        // columns 52-58
    kWidthBelowOne,
    kLocationBelowOne,
    kWidthBelowDecimals,
    // code-label card
    kLabelNumberUnreadable,  // columns 2-5
    kLabelNumberMismatch,    // not the number of the variable card before it
    kLabelCodeUnreadable,    // columns 15-19
    kLabelBeforeVariable,    // the card before it is the descriptor
};

// The reason's name as written here without its k ("DictionaryType"), for tests and tables.
std::string_view card_reason_name(CardReason r);

// The problems of one card, in the order found (no allocation).
class CardProblems {
public:
    void add(CardReason r) {
        if (count_ < items_.size()) items_[count_++] = r;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const CardReason* begin() const { return items_.data(); }
    const CardReason* end() const { return items_.data() + count_; }
    bool contains(CardReason r) const {
        for (CardReason x : *this)
            if (x == r) return true;
        return false;
    }

private:
    std::array<CardReason, 16> items_{};
    std::size_t count_ = 0;
};

// Whether a problem refuses the card (all but the warning of a records-per-case left blank).
inline bool refuses(CardReason r) { return r != CardReason::kNone && r != CardReason::kRecordsPerCaseZero; }

// How the variable cards give their fields.
enum class CardFormat : char {
    kLocationWidth = '1',  // columns 32-35 location, 36-39 width (column 20 is 1)
    kRecordColumn = '0',   // columns 32-33 record, 34-35 column, 36-37 end record, 38-39 end column
};

struct DescriptorCard {
    int32_t first = 0;             // columns 5-8
    int32_t last = 0;              // columns 9-12
    int32_t records_per_case = 1;  // columns 13-16 (blank, 0, negative or unreadable: 1)
    CardFormat format = CardFormat::kLocationWidth;  // column 20
    CardProblems problems;
};
DescriptorCard parse_descriptor(std::string_view card);

// What a variable card needs from the cards before it.
struct VariableContext {
    CardFormat format = CardFormat::kLocationWidth;
    int32_t records_per_case = 1;
    int32_t start_record = 1;  // record-and-column form: the starting record of the last variable
};

struct VariableCard {
    bool recode = false;  // an "R" card: number negated
    int32_t number = 0;   // columns 2-5
    std::string name;       // columns 7-30 as they stand
    int32_t location = 0;   // first column of the field in the case, from 1
    int32_t width = 0;      // columns; blank or 0 in location-and-width form reads as 1
    bool width_read_as_one = false;  // columns 36-39 blank or 0 and read as 1: a reader warns
    int32_t decimals = 0;   // column 40, blank 0
    char type_column = ' ';  // column 41 as it stands
    // 'C' (blank or 0: a number in characters), 'A' (1), 'I' (2), 'F' (3); any other column as
    // it stands (reported as kTypeUnknown).
    char type = 'C';
    // Missing-data codes: of a number, integers in units of the last decimal (absent when
    // blank); of an alphabetic variable, the last min(width, 4) characters of the code columns.
    bool has_md1 = false, has_md2 = false;
    int32_t md1 = 0, md2 = 0;
    std::string md1_text, md2_text;
    std::string reference;  // columns 59-62
    std::string study;      // columns 73-75
    int32_t start_record = 1;    // the context's start record for the next card
    CardProblems problems;
};
// card: a "T" or "R" card (column 1 is not checked here).
VariableCard parse_variable(std::string_view card, const VariableContext& context);

// A field of a record-and-column dictionary as its card's columns give it: the record it starts
// in (the card's, or the one carried from the card before) and the column there, and the record
// and column of its last byte, counted by records of 80 columns.
struct RecordColumnPlace {
    int32_t start_record = 1;
    int32_t start_column = 1;
    int32_t end_record = 1;
    int32_t end_column = 1;
};
// The place of a field of the case at location with width columns that starts in start_record.
inline RecordColumnPlace record_column_place(int32_t start_record, int32_t location, int32_t width) {
    const int32_t end = location + width - 1;
    RecordColumnPlace p;
    p.start_record = start_record;
    p.start_column = location - (start_record - 1) * kRecordColumns;
    p.end_record = (end - 1) / kRecordColumns + 1;
    p.end_column = end - (p.end_record - 1) * kRecordColumns;
    return p;
}

struct CodeLabelCard {
    int32_t number = 0;      // columns 2-5
    int32_t code = 0;        // columns 15-19 (the field ends at its last non-blank, from 16)
    std::string label;  // columns 22-72
    CardProblems problems;
};
// preceding_number: of the variable card the label follows; card_number: the card's place in
// the file, from 1 (the descriptor's is 1).
CodeLabelCard parse_code_label(std::string_view card, int32_t preceding_number, int32_t card_number);

// Whether a line of a dictionary file holds more than one card's columns: a character other than
// a blank past column 80. Such a line is one card read whole, never two; a caller refuses it
// or says what it leaves out.
inline bool card_overflows(std::string_view line) {
    return line.size() > static_cast<std::size_t>(kCardWidth) &&
           line.find_first_not_of(' ', static_cast<std::size_t>(kCardWidth)) != std::string_view::npos;
}

// A card of the file: what column 1 makes of it. Only upper-case letters name a kind.
enum class CardKind { kVariable, kRecode, kCodeLabel, kOther };
inline CardKind card_kind(std::string_view card) {
    if (card.empty()) return CardKind::kOther;
    switch (card[0]) {
        case 'T': return CardKind::kVariable;
        case 'R': return CardKind::kRecode;
        case 'C': return CardKind::kCodeLabel;
        default: return CardKind::kOther;
    }
}

// Whether a variable of this number takes no value from the data: one numbered below 1 is a
// recoded variable's record, not a field, so no reader reads its columns, whatever its location
// and width, and it has no value in any case.
inline bool takes_no_value(int32_t number) { return number < 1; }

// The field of a variable: its location and width in the case.
struct FieldSpan {
    int32_t location = 0;
    int32_t width = 0;
};
// Two variables whose fields share a column, by their indexes in the list given.
struct FieldOverlap {
    std::size_t earlier = 0;  // the one of the two listed first
    std::size_t later = 0;
};
// The overlaps among fields, each field that shares a column with another named once, with the
// field that reaches farthest among those starting at or before it; ordered by `later`. Fields
// may share columns on purpose (a date and its year), so a caller warns rather than refuses.
std::vector<FieldOverlap> find_overlaps(std::span<const FieldSpan> fields);
// The overlaps among fields as every reader's warning names them: "variable <later> with
// variable <earlier>" for each, joined by "; ", numbers[i] being the number of fields[i]; empty
// when no field shares a column. A variable that takes no value has no field to share.
std::string overlap_pairs(std::span<const FieldSpan> fields, std::span<const int32_t> numbers);

}  // namespace korva::fileformat
