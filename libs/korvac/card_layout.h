// Where each value stands on a dictionary card. The reader takes its columns from here, the writer
// places values here, and the exports pad the texts they return to these widths, so a value reads
// the same from the record, from the card and from the file written back.
#pragma once

#include <cstddef>

namespace korvac {

// One field of an 80-column card.
struct CardField {
    std::size_t start;  // first column, from 0
    std::size_t width;  // columns
    char just;          // 'L' placed from the first column, 'R' ending at the last
};

// Descriptor card.
inline constexpr CardField kDescType{3, 1, 'R'};
inline constexpr CardField kDescFirst{4, 4, 'R'};
inline constexpr CardField kDescLast{8, 4, 'R'};
inline constexpr CardField kDescNrec{12, 4, 'R'};
inline constexpr CardField kDescTformat{19, 1, 'R'};

// Variable (T) card. Record-and-column form shares columns 32-39 with location and width.
inline constexpr CardField kVarNumber{1, 4, 'R'};
inline constexpr CardField kVarName{6, 24, 'L'};
inline constexpr CardField kVarLoc{31, 4, 'R'};
inline constexpr CardField kVarWidth{35, 4, 'R'};
inline constexpr CardField kVarStartRec{31, 2, 'R'};
inline constexpr CardField kVarStartCol{33, 2, 'R'};
inline constexpr CardField kVarEndRec{35, 2, 'R'};
inline constexpr CardField kVarEndCol{37, 2, 'R'};
inline constexpr CardField kVarDec{39, 1, 'R'};
// The card holds the type as a digit; the record's type character is one column wide too.
inline constexpr CardField kVarType{40, 1, 'L'};
inline constexpr CardField kVarMd1{44, 7, 'R'};
inline constexpr CardField kVarMd2{51, 7, 'R'};
inline constexpr CardField kVarRefno{58, 4, 'R'};
inline constexpr CardField kVarStid{72, 3, 'L'};

// Code-label (C) card; the variable's number and study identifier stand as on its T card.
inline constexpr CardField kLabelNumber = kVarNumber;
inline constexpr CardField kLabelCode{14, 5, 'L'};
inline constexpr CardField kLabelText{21, 51, 'L'};
inline constexpr CardField kLabelStid = kVarStid;

}  // namespace korvac
