// The dictionary's records: descriptor (CDRecord), variable (CTRecord) and code label (CCRecord).
// A CTRecord owns its labels; copying it copies them. A record or label is owned by at most one
// list (owned_list.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "libs/korvac/card_layout.h"
#include "libs/korvac/owned_list.h"

namespace korvac {

// Lengths of the texts kept by the records (the columns they fill on a dictionary card).
inline constexpr std::size_t kNameLength = kVarName.width;
inline constexpr std::size_t kRefnoLength = kVarRefno.width;
inline constexpr std::size_t kStidLength = kVarStid.width;
inline constexpr std::size_t kCodeLength = kLabelCode.width;
inline constexpr std::size_t kLabelLength = kLabelText.width;

// Markers of absent missing-data codes, compared exactly with the stored floats.
inline constexpr float kAbsentMd1 = 1.5e9f;
inline constexpr float kAbsentMd2 = 1.6e9f;

// The first n characters of text (or all of it).
inline std::string Cut(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, n));
}

struct CDRecord {
    std::int32_t type = 3;     // record type of the dictionary
    std::int32_t nrec = 1;     // records per case of the data file
    std::int32_t tformat = 1;  // 1 location and width, other values record and column
    std::int32_t first = 1;    // number of the first variable
    std::int32_t last = 9999;  // number of the last variable
};

class CCRecord : public Ownable {
public:
    static constexpr const char* kKind = "code label";
    static constexpr const char* kCopyExport = "CRecCopyConstruct";
    virtual ~CCRecord() = default;
    std::string code;   // at most kCodeLength characters
    std::string label;  // at most kLabelLength characters
};

class CTRecord : public Ownable {
public:
    static constexpr const char* kKind = "variable record";
    static constexpr const char* kCopyExport = "TRecCopyConstruct";
    virtual ~CTRecord() = default;
    // Back to the new-record state: numbers 0, no missing-data codes, type 'N', empty texts, no
    // labels.
    void Clear() { *this = CTRecord(); }

    std::int32_t number = 0;  // variable number
    std::string name;         // at most kNameLength characters
    std::int32_t loc = 0;     // first column in the case, from 1
    std::int32_t width = 0;   // columns
    std::uint8_t dec = 0;     // implied decimals
    // A new variable has no missing-data codes: a code of 0 would make 0 missing wherever the
    // record is stored.
    float md1 = kAbsentMd1;  // first missing-data code; kAbsentMd1 absent
    float md2 = kAbsentMd2;  // second missing-data code; kAbsentMd2 absent
    char type = 'N';         // 'N' numeric, 'A' alphabetic, 'I' integer, 'F' floating
    std::string refno;       // at most kRefnoLength characters
    std::string stid;        // at most kStidLength characters
    std::int32_t startRec = 0, startCol = 0, endRec = 0, endCol = 0;  // record-and-column form
    OwnedList<CCRecord> labels;                                       // code labels in file order
};

}  // namespace korvac
