#include "gui/shared/dictionary.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "gui/shared/reader_ui.h"
#include "platform/line_ends.h"

namespace korva::gui {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Columns(std::string_view line, int first, int last) {
    const size_t begin = static_cast<size_t>(first - 1);
    if (begin >= line.size()) return {};
    return line.substr(begin, static_cast<size_t>(last - first + 1));
}

std::string PaddedColumns(std::string_view line, int first, int last) {
    std::string text(Columns(line, first, last));
    text.resize(static_cast<size_t>(last - first + 1), ' ');
    return text;
}

bool AllBlank(std::string_view text) {
    for (char c : text)
        if (!IsBlank(c)) return false;
    return true;
}

// A "%Nd" field of a dictionary record: 0 when its text starts with '*', false when it is no number.
bool ParseRecordInt(std::string_view field, int& value) {
    if (ParseIntField(field, value)) return true;
    const size_t first = field.find_first_not_of(" \t");
    if (first != std::string_view::npos && field[first] == '*') {
        value = 0;
        return true;
    }
    return false;
}

bool ContainsFrom(std::string_view line, size_t from, std::string_view marker) {
    return line.size() > from && line.substr(from).find(marker) != std::string_view::npos;
}

void SetLocation(DictVar& var, const Dictionary& dict, int startRec, int startCol, int endRec, int endCol) {
    if (dict.locationForm == '0') {
        const long long first = static_cast<long long>(startRec - 1) * 80 + startCol;
        const long long last = static_cast<long long>(endRec - 1) * 80 + endCol;
        var.location = startRec < 1 || startCol < 1 ? 0 : static_cast<int>(first);
        var.width = last >= first ? static_cast<int>(last - first + 1) : 0;
    } else {
        var.location = startRec;  // the location in this form
        var.width = startCol;
    }
}

bool ParseTRecord(std::string_view line, Dictionary& dict, DictVar& var) {
    if (!ParseRecordInt(Columns(line, 2, 5), var.number)) return false;
    var.name = PaddedColumns(line, 7, 30);
    int a = 0, b = 0, c = 0, d = 0;
    if (dict.locationForm == '0') {
        if (!ParseRecordInt(Columns(line, 32, 33), a) || !ParseRecordInt(Columns(line, 34, 35), b) ||
            !ParseRecordInt(Columns(line, 36, 37), c) || !ParseRecordInt(Columns(line, 38, 39), d))
            return false;
    } else if (!ParseRecordInt(Columns(line, 32, 35), a) || !ParseRecordInt(Columns(line, 36, 39), b)) {
        return false;
    }
    SetLocation(var, dict, a, b, c, d);
    if (var.location < 0) var.location = 0;
    if (var.width < 0) var.width = 0;
    const std::string_view decimals = Columns(line, 40, 40);
    var.decimals = 0;
    if (!AllBlank(decimals) && !ParseRecordInt(decimals, var.decimals)) return false;
    const std::string_view type = Columns(line, 41, 41);
    var.type = type.empty() ? ' ' : type.front();
    var.md1 = ConvertMissingCode(Columns(line, 45, 51), var.decimals, kNoMd1);
    var.md2 = ConvertMissingCode(Columns(line, 52, 58), var.decimals, kNoMd2);
    var.reference = PaddedColumns(line, 59, 62);
    var.study = PaddedColumns(line, 73, 75);
    var.tail = PaddedColumns(line, 76, 80);
    return true;
}

bool ParseCRecord(std::string_view line, CodeLabel& label) {
    if (!ParseRecordInt(Columns(line, 2, 5), label.variable)) return false;
    label.text4 = PaddedColumns(line, 6, 9);
    if (!ParseRecordInt(Columns(line, 15, 19), label.code)) return false;
    label.label = PaddedColumns(line, 22, 72);
    label.study = PaddedColumns(line, 73, 75);
    label.tail = PaddedColumns(line, 76, 80);
    return true;
}

}  // namespace

bool ParseIntField(std::string_view field, int& value) {
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long v = 0;
    const size_t digits = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9' && v < 10000000000LL) v = v * 10 + (field[i++] - '0');
    if (i == digits || v > 2147483647LL) return false;
    value = static_cast<int>(negative ? -v : v);
    return true;
}

bool ParseNumber(std::string_view text, double& value, bool* hasExponent) {
    size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
    }
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    // Digits or a point first: the conversion would also take "inf" and "nan", which no
    // number field of these files holds.
    if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.')) return false;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    if (ptr == begin || std::isnan(v)) return false;
    if (ec == std::errc::result_out_of_range) v = std::isinf(v) || std::fabs(v) > 1 ? HUGE_VAL : 0.0;
    value = negative ? -v : v;
    if (hasExponent) *hasExponent = std::string_view(begin, static_cast<size_t>(ptr - begin)).find_first_of("Ee") != std::string_view::npos;
    return true;
}

float ConvertMissingCode(std::string_view text, int decimals, float fallback) {
    double v = 0;
    if (!ParseNumber(text, v)) return fallback;
    return static_cast<float>(WrittenValue(text, v, decimals));
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent after its letter: blanks, an optional sign (not last), blanks, digits to the end,
// summed in 32 bits as the engine sums them (more than nine digits wrap).
bool ReadExponent(std::string_view text, long long& exponent) {
    double ignored = 0;
    bool blank = false;
    if (!ReadImpliedInteger(text, ignored, blank)) return false;
    size_t i = text.find_first_not_of(" +-");
    uint32_t v = 0;
    for (; i < text.size(); ++i) v = v * 10u + static_cast<uint32_t>(text[i] - '0');
    const bool negative = text.find('-') != std::string_view::npos;
    exponent = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}

}  // namespace

bool ReadFullNumber(std::string_view text, double& value, bool& hasExponent) {
    hasExponent = false;
    size_t last = text.size();
    while (last > 0 && text[last - 1] == ' ') --last;
    size_t p = 0;
    while (p < last && text[p] == ' ') ++p;
    if (p == last) return false;
    bool negative = false;
    if (text[p] == '+' || text[p] == '-') {
        if (p + 1 == last) return false;
        negative = text[p++] == '-';
    }
    double v = 0;
    int digits = 0, afterPoint = 0;
    bool point = false;
    long long exponent = 0;
    for (; p < last; ++p) {
        const char c = text[p];
        if (IsDigit(c)) {
            v = v * 10 + (c - '0');
            ++digits;
            if (point) ++afterPoint;
        } else if (c == '.' && !point) {
            if (p + 1 == last && digits == 0) return false;  // a point needs a digit beside it
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && p + 1 < last && digits > 0) {
            if (!ReadExponent(text.substr(p + 1, last - p - 1), exponent)) return false;
            hasExponent = true;
            break;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    v = v / PowerOfTen(afterPoint) * PowerOfTen(exponent);
    value = negative ? -v : v;
    return true;
}

FieldValue ConvertOtherField(std::string_view text, float md1, float md2, bool blank) {
    FieldValue out;
    double v = 0;
    bool hasExponent = false;
    if (blank || AllBlank(text)) {
        out.state = FieldState::Blank;
        return out;
    }
    if (!ReadFullNumber(text, v, hasExponent)) {
        out.state = FieldState::Bad;
        return out;
    }
    out = FieldValueOf(v, md1, md2);
    out.hasExponent = hasExponent;
    return out;
}

bool ParseDictionary(std::string_view text, Dictionary& dict, std::vector<std::string>& warnings,
                     DictionaryError& error) {
    dict = Dictionary{};
    bool first = true;
    int record = 0;
    DictVar* current = nullptr;
    auto unreadable = [&error, &record] {
        error = DictionaryError{string_ids::kDictUnreadable, record, {}};
        return false;
    };
    // The records split by the system's one line rule, which also passes over a byte-order mark.
    for (const std::string& recordText : korva::split_lines(text)) {
        ++record;
        const std::string_view line = recordText;
        if (first) {
            first = false;
            int n = 0;
            if (ParseIntField(Columns(line, 5, 8), n)) dict.firstVar = n;
            if (ParseIntField(Columns(line, 9, 12), n)) dict.lastVar = n;
            if (ParseIntField(Columns(line, 13, 16), n)) dict.recordsPerCase = n;
            if (dict.recordsPerCase < 1) {
                warnings.push_back(" Not supported: Must be 1 record per case ");
                dict.recordsPerCase = 1;
            }
            const std::string_view form = Columns(line, 20, 20);
            dict.locationForm = form.empty() ? ' ' : form.front();
            if (dict.locationForm != '1' && dict.locationForm != '0') {
                warnings.push_back(" Not supported: T-records type must be 1");
                dict.locationForm = '1';
            }
            continue;
        }
        if (line.empty()) continue;
        const char kind = line.front();
        if (kind == 'T' || kind == 't') {
            DictVar var;
            if (!ParseTRecord(line, dict, var)) return unreadable();
            var.record = record;
            const int index = static_cast<int>(dict.vars.size());
            if (ContainsFrom(line, 6, "@OBJECT ID@")) dict.idVar = index;
            if (ContainsFrom(line, 6, "@OBJECT NUMBERS@")) dict.objectVar = index;
            if (ContainsFrom(line, 6, "@MARKER CODE@")) dict.markerVar = index;
            dict.vars.push_back(std::move(var));
            current = &dict.vars.back();
        } else if (kind == 'C' || kind == 'c') {
            CodeLabel label;
            if (!ParseCRecord(line, label)) return unreadable();
            if (current) current->codes.push_back(std::move(label));
        }
    }
    if (first) {
        record = 1;
        return unreadable();
    }
    for (int i = 0; i < static_cast<int>(dict.vars.size()); ++i) {
        const DictVar& v = dict.vars[static_cast<size_t>(i)];
        if (v.IsAlphabetic()) {
            if (i != dict.idVar) dict.alphabetic.push_back(i);
        } else if (i != dict.objectVar && i != dict.markerVar) {
            ++dict.numericAnalysisCount;
        }
    }
    return true;
}

bool CheckDictionaryLayout(const Dictionary& dict, int recordLength, DictionaryError& error) {
    for (const DictVar& v : dict.vars) {
        int reason = 0;
        if (v.location < 1) reason = string_ids::kDictLocation;
        else if (v.width < 1) reason = string_ids::kDictWidth;
        else if (static_cast<long long>(v.location) + v.width - 1 > recordLength) reason = string_ids::kDictPastRecord;
        else if (v.decimals > v.width) reason = string_ids::kDictDecimals;
        if (reason != 0) {
            std::string name = v.name;
            while (!name.empty() && name.back() == ' ') name.pop_back();
            error = DictionaryError{reason, v.record, std::move(name)};
            return false;
        }
    }
    return true;
}

}  // namespace korva::gui
