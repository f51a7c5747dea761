// The dictionary of a data file as the windowed programs read it: the descriptor, one entry per
// T record with its code labels, and the three special variables named by markers in the T
// records. The cards and the numeric fields are read by the file format's rules
// (platform/fileformat); what a refusal says and does is the windows' own.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "gui/shared/data_file_lines.h"

namespace korva::gui {

inline constexpr float kNoMd1 = 1.5e9f;
inline constexpr float kNoMd2 = 1.6e9f;

struct CodeLabel {
    int variable = 0;
    std::string text4;
    int code = 0;
    std::string label;  // columns 22-72
    std::string study;
    std::string tail;
};

struct DictVar {
    int number = 0;
    std::string name;  // columns 7-30, 24 characters with their trailing blanks
    int location = 0;  // first column of the field in the case, from 1 (0: no field)
    int width = 0;
    int decimals = 0;
    char type = ' ';   // '1' alphabetic, anything else numeric
    float md1 = kNoMd1;
    float md2 = kNoMd2;
    std::string reference;
    std::string study;
    std::string tail;
    std::vector<CodeLabel> codes;
    int record = 0;  // line of its T record in the dictionary, from 1
    bool widthReadAsOne = false;  // the width was blank or 0, read as one column

    bool IsAlphabetic() const { return type == '1'; }
};

struct Dictionary {
    int firstVar = 0, lastVar = 0;
    int recordsPerCase = 1;
    char locationForm = '1';  // '1' location and width, '0' record and column
    std::vector<DictVar> vars;
    // Indexes in T-record order, -1 when absent.
    int idVar = -1;
    int objectVar = -1;
    int markerVar = -1;
    std::vector<int> alphabetic;  // alphabetic variables other than the identifier
    int numericAnalysisCount = 0;  // numeric variables other than object number and marker
};

// Why a dictionary cannot be used: the reason (a string id of the reader), the record (line of
// the dictionary, from 1) and the variable's name when the reason concerns one.
struct DictionaryError {
    int reason = 0;
    int record = 0;
    std::string name;
};

// Parses a dictionary's lines (split and with their tabs widened by the file format's line rule)
// by its card rule. Warnings (boxes that only correct a value) go to warnings; a card the rule
// refuses gives false with its error.
bool ParseDictionary(const FileLines& lines, Dictionary& dict, std::vector<std::string>& warnings,
                     DictionaryError& error);
// The same of a whole dictionary text.
bool ParseDictionary(std::string_view text, Dictionary& dict, std::vector<std::string>& warnings,
                     DictionaryError& error);

// The reader's bound on every variable of a usable dictionary: the field inside a case of
// caseLength columns (the longest lines the reader takes). Fields may share columns. False with
// the first variable that passes it.
bool CheckDictionaryLayout(const Dictionary& dict, long long caseLength, DictionaryError& error);

// Outcome of reading one numeric field. Cut: the end of its line falls inside the field after
// some of its characters; Past: the field lies past the end of its line (or of the case's
// records).
enum class FieldState { Value, Missing, Blank, Bad, Cut, Past };
struct FieldValue {
    double value = -2e36;
    FieldState state = FieldState::Missing;
    bool hasExponent = false;
};

// A field's number v as its value, or missing when it meets MD1 (|v - md1| <= |md1| x 1e-7) or
// MD2 (compared as a float, as the codes are held), or is no finite number below 1e36.
inline FieldValue FieldValueOf(double v, float md1, float md2) {
    const double m1 = md1;
    const float single = static_cast<float>(v);
    const bool missing = std::fabs(v - m1) <= std::fabs(m1) * 1e-7 || (md2 < 0 && single <= md2) ||
                         (md2 >= 0 && single >= md2) || !(std::fabs(v) < 1e36);
    FieldValue out;
    if (missing) return out;
    out.value = v;
    out.state = FieldState::Value;
    return out;
}

// One numeric field's own columns read by the file format's numeric rule, with the variable's
// implied decimals and missing-data codes. A blank field is missing (Blank); text that is no
// number is Bad; both give -2e36, as does a value that meets MD1 or MD2.
FieldValue ConvertField(std::string_view text, int decimals, float md1, float md2);

// The text of columns [first, first + width) (1-based) of a line; short lines read as blanks
// past their end, location 0 as blank.
inline std::string_view FieldOf(std::string_view line, int location, int width) {
    if (location < 1 || width < 1) return {};
    const size_t begin = static_cast<size_t>(location - 1);
    if (begin >= line.size()) return {};
    return line.substr(begin, static_cast<size_t>(width));
}

}  // namespace korva::gui
