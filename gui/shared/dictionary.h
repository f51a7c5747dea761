// The dictionary of a data file as the windowed programs read it: the descriptor, one entry per
// T record with its code labels, and the three special variables named by markers in the T
// records. Fields are cut from fixed columns; numbers are read in the C locale.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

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

// Parses a dictionary text (CR LF or LF). Warnings (boxes that only correct a value) go to
// warnings; a record that does not parse gives false with its error.
bool ParseDictionary(std::string_view text, Dictionary& dict, std::vector<std::string>& warnings,
                     DictionaryError& error);

// The rules every variable of a usable dictionary meets: location and width at least 1, the
// field inside a record of recordLength columns, decimals within the width. Fields may share
// columns. False with the first variable that breaks one.
bool CheckDictionaryLayout(const Dictionary& dict, int recordLength, DictionaryError& error);

// The number of a "%d"-style field: leading blanks, an optional sign and digits. False when it
// holds no number.
bool ParseIntField(std::string_view field, int& value);

// A missing-data code text: default when blank; read as a field's number is (WrittenValue).
float ConvertMissingCode(std::string_view text, int decimals, float fallback);

// Outcome of reading one numeric field. Cut: the end of its line falls inside the field after
// some of its characters.
enum class FieldState { Value, Missing, Blank, Bad, Cut };
struct FieldValue {
    double value = -2e36;
    FieldState state = FieldState::Missing;
    bool hasExponent = false;
};

// The field as a whole number carrying its implied decimals: blanks, an optional sign (not in
// the last column), blanks, then digits through the last column. True with the digits' signed
// value; false for any other text, and then blank tells whether it held blanks only. The digits
// are summed in double precision as the engine sums them, so wide fields round alike.
inline bool ReadImpliedInteger(std::string_view text, double& value, bool& blank) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && *p == ' ') ++p;
    blank = p == end;
    if (blank) return false;
    bool negative = false;
    if ((*p == '-' || *p == '+') && end - p > 1) {
        negative = *p++ == '-';
        while (end - p > 1 && *p == ' ') ++p;
    }
    double v = 0;
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (d > 9) return false;
        v = v * 10 + d;
    }
    // A field of fewer than 10 columns is an exact integer, whose zero has no sign.
    value = negative && (v != 0 || text.size() >= 10) ? -v : v;
    return true;
}

// 10^n, exact from the table where it reaches.
inline double PowerOfTen(long long n) {
    constexpr double kTens[10] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return n >= 0 && n <= 9 ? kTens[n] : std::pow(10.0, static_cast<double>(n));
}

// v / 10^decimals: the value of a field's digits with its implied decimals.
inline double ImpliedDecimals(double v, int decimals) { return decimals <= 0 ? v : v / PowerOfTen(decimals); }

// The value of a number v read from text by ParseNumber: at face value when the text has a
// decimal point, else with the implied decimals.
inline double WrittenValue(std::string_view text, double v, int decimals) {
    return text.find('.') != std::string_view::npos ? v : ImpliedDecimals(v, decimals);
}

// A field's number v as its value, or missing when it meets MD1 (|v - md1| <= |md1| x 1e-7) or
// MD2, or is no finite number below 1e36.
inline FieldValue FieldValueOf(double v, float md1, float md2) {
    const double m1 = md1, m2 = md2;
    const bool missing = std::fabs(v - m1) <= std::fabs(m1) * 1e-7 || (m2 < 0 && v <= m2) || (m2 >= 0 && v >= m2) ||
                         !(std::fabs(v) < 1e36);
    FieldValue out;
    if (missing) return out;
    out.value = v;
    out.state = FieldState::Value;
    return out;
}

// A number written in full, taken at face value: blanks, an optional sign directly before the
// digits, digits with at most one point (beside a digit), an optional exponent (E, e, D or d,
// then blanks, a sign, blanks and digits), then blanks. False for any other text: a blank
// between digits, a sign after them, a second sign, a letter.
bool ReadFullNumber(std::string_view text, double& value, bool& hasExponent);

// ConvertField of a field that is no whole number with implied decimals (blank: it holds
// blanks only).
FieldValue ConvertOtherField(std::string_view text, float md1, float md2, bool blank);

// One numeric field read as the engine reads it, with the variable's implied decimals and
// missing-data codes: a whole number carries the implied decimals (`125` with 1 decimal is
// 12.5, `  5` is 0.5); a number with a point, with an exponent or with blanks after it is
// written in full and taken at face value (`12 ` is 12). A blank field and a value that meets
// MD1 or MD2 are missing; text that is no number is bad. Missing and bad fields give -2e36.
// The whole numbers of most fields are read here, in the caller's loop.
inline FieldValue ConvertField(std::string_view text, int decimals, float md1, float md2) {
    double v = 0;
    bool blank = false;
    if (ReadImpliedInteger(text, v, blank)) return FieldValueOf(ImpliedDecimals(v, decimals), md1, md2);
    return ConvertOtherField(text, md1, md2, blank);
}
// The number in text ("%lg"): false when there is none.
bool ParseNumber(std::string_view text, double& value, bool* hasExponent = nullptr);

// The text of columns [first, first + width) (1-based) of a line; short lines read as blanks
// past their end, location 0 as blank.
inline std::string_view FieldOf(std::string_view line, int location, int width) {
    if (location < 1 || width < 1) return {};
    const size_t begin = static_cast<size_t>(location - 1);
    if (begin >= line.size()) return {};
    return line.substr(begin, static_cast<size_t>(width));
}

// A numeric field that takes columns its line lacks: those are missing, not blanks of a number.
// The field is blank (missing) when what its line holds of it is blank, else Cut, -2e36, never
// the digits it holds.
inline FieldValue ConvertShortField(std::string_view text, bool lacksColumns, int decimals, float md1, float md2) {
    if (lacksColumns && text.find_first_not_of(' ') != std::string_view::npos) {
        FieldValue cut;
        cut.state = FieldState::Cut;
        return cut;
    }
    return ConvertField(text, decimals, md1, md2);
}

// The numeric field at (location, width) of a line, which may end before the field does.
inline FieldValue ConvertLineField(std::string_view line, int location, int width, int decimals, float md1,
                                   float md2) {
    const std::string_view text = FieldOf(line, location, width);
    return ConvertShortField(text, text.size() < static_cast<size_t>(std::max(width, 0)), decimals, md1, md2);
}

}  // namespace korva::gui
