// The text of one case of the open data file (its line, or its records laid end to end) and its
// numeric fields read by the file format's rules. Each field is planned once for the file: what
// its place in the case and its missing-data codes decide for every case is not asked again
// per case. The reader's passes over the cases (identifiers, values) read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/shared/data_file_lines.h"
#include "gui/shared/dictionary.h"
#include "platform/fileformat/case_records.h"
#include "platform/fileformat/numeric_field.h"

namespace korva::gui {

// A numeric field with what holds for it in every case of one file.
struct FieldPlan {
    int location = 0;
    int width = 0;
    int decimals = 0;
    float md1 = kNoMd1;
    float md2 = kNoMd2;
    bool pastRecords = false;      // a column lies past the case's records: every case reads Past
    bool noValue = false;          // a variable that takes no value: no column read, every case Missing
    bool integerScan = false;      // decimals 0-9: the strict integer scan is tried first
    bool codesOutOfReach = false;  // no integer the columns hold meets MD1, MD2 or 1e36
    // A field of 1-8 columns in a case of one line of the full record length: the 8 bytes of
    // the line read from windowAt (-1: none), moved up by windowShift bits and kept under
    // windowKeep, hold the field in their top bytes; the bytes below it are made blanks.
    int32_t windowAt = -1;
    int windowShift = 0;
    uint64_t windowKeep = 0;
};

// A field read through its window alone in every full line of the file, into a value no
// missing-data code can meet: an integer without decimals.
struct PlainField {
    int32_t windowAt;
    int windowShift;
    uint64_t windowKeep;
    size_t column;  // of the row its value takes
};
// Whether the plan reads the field so, and its plain form.
inline bool IsPlain(const FieldPlan& f) {
    return !f.pastRecords && !f.noValue && f.integerScan && f.windowAt >= 0 && f.decimals == 0 && f.codesOutOfReach;
}
inline PlainField PlainFieldOf(const FieldPlan& f, size_t column) {
    return {f.windowAt, f.windowShift, f.windowKeep, column};
}

// Whether an integer of width columns (the strict scan's: at most width digits, or a sign and
// width - 1 of them) with decimals implied can meet the codes md1 or md2, or be no finite
// number below 1e36, as FieldValueOf compares them. True when it cannot be ruled out.
bool CodesInReach(int width, int decimals, float md1, float md2);

class CaseText {
public:
    CaseText(const FileLines& lines, int recordsPerCase, int32_t recordLength)
        : lines_(lines), records_(recordsPerCase), recordLength_(recordLength) {}

    // The plan of a numeric field (location, width, decimals, codes) in the cases of this file;
    // a variable that takes no value from the data (the file format's rule) has no columns read.
    FieldPlan Plan(const DictVar& v) const;

    std::string_view Get(size_t c) {
        if (records_ == 1) {
            // One record per case: the line itself, only its length noted.
            text_ = lines_.line(c);
            fullLine_ = text_.size() == static_cast<size_t>(recordLength_);
            case_.ends.record_length = recordLength_;
            case_.ends.lengths.clear();
            if (text_.size() < static_cast<size_t>(recordLength_))
                case_.ends.lengths.push_back(static_cast<int32_t>(text_.size()));
            return text_;
        }
        fullLine_ = false;
        return GetRecords(c);
    }
    std::string_view Text() const { return text_; }
    // The plain fields of the case last got into row, each the value Number gives it, and
    // their integers into numbers (one per field): true where its line is full and every field
    // holds an integer; else the case is to be read field by field (row may be partly written).
    bool PlainNumbers(const std::vector<PlainField>& fields, float* row, int32_t* numbers) const {
        if (!fullLine_) return false;
        // Two fields at a time where both hold blanks and digits only, the usual fields.
        size_t i = 0;
        for (; i + 2 <= fields.size(); i += 2) {
            const PlainField &p = fields[i], &q = fields[i + 1];
            uint32_t a = 0, b = 0;
            if (fileformat::scan_unsigned_window_pair(Window(p), Window(q), a, b)) {
                numbers[i] = static_cast<int32_t>(a);
                numbers[i + 1] = static_cast<int32_t>(b);
                row[p.column] = static_cast<float>(numbers[i]);
                row[q.column] = static_cast<float>(numbers[i + 1]);
            } else if (!PlainNumber(p, row, numbers[i]) || !PlainNumber(q, row, numbers[i + 1])) {
                return false;
            }
        }
        return i == fields.size() || PlainNumber(fields[i], row, numbers[i]);
    }
    // Whether a text field of the case last got lies past the end of its line: it takes columns
    // past the line and those the line holds are blank, so it reads as blanks.
    bool TextPast(const FieldPlan& f) const;

    // The numeric field of the case last got. A field wholly inside the case's records is read
    // at once when no line of the case is short; else a short line may cut it or leave it past.
    [[gnu::always_inline]] FieldValue Number(const FieldPlan& f) const {
        // One test settles the fields that every case reads alike.
        if (f.pastRecords | f.noValue) return FieldValue{-2e36, f.noValue ? FieldState::Missing : FieldState::Past};
        if (case_.ends.padded() && case_.ends.takes_padding(f.location, f.width)) return PaddedNumber(f);
        int32_t k = 0;
        if (f.integerScan && (fullLine_ && f.windowAt >= 0 ? ScanWindow(f, k) : fileformat::scan_integer_field(text_, f.location, f.width, k))) {
            // Without decimals the division is by 1 (k is exact in a double): spared.
            const double v = f.decimals == 0 ? k : fileformat::FieldNumber{true, k, f.decimals}.as_real();
            return f.codesOutOfReach ? FieldValue{v, FieldState::Value} : FieldValueOf(v, f.md1, f.md2);
        }
        return ConvertField(text_.substr(static_cast<size_t>(f.location - 1), static_cast<size_t>(f.width)), f.decimals,
                            f.md1, f.md2);
    }

private:
    uint64_t Window(const PlainField& p) const {
        return fileformat::placed_window(text_.data(), p.windowAt, static_cast<unsigned>(p.windowShift), p.windowKeep);
    }
    // One plain field of the case into row and its integer; false when it holds none.
    bool PlainNumber(const PlainField& p, float* row, int32_t& number) const {
        uint32_t value = 0;
        bool negative = false;
        if (!fileformat::scan_window(Window(p), value, negative)) return false;
        number = static_cast<int32_t>(negative ? 0u - value : value);
        row[p.column] = static_cast<float>(number);
        return true;
    }
    // The strict integer scan of a field through its window in a full line.
    bool ScanWindow(const FieldPlan& f, int32_t& k) const {
        uint32_t value = 0;
        bool negative = false;
        if (!fileformat::scan_placed_window(text_.data(), f.windowAt, static_cast<unsigned>(f.windowShift),
                                            f.windowKeep, value, negative))
            return false;
        k = static_cast<int32_t>(negative ? 0u - value : value);
        return true;
    }
    std::string_view GetRecords(size_t c);
    // A field that takes a padded column: cut when its line ends inside it after some of its
    // characters that are not blank, else past its line.
    FieldValue PaddedNumber(const FieldPlan& f) const;

    const FileLines& lines_;
    int records_;
    int32_t recordLength_;
    std::vector<std::string_view> records_text_;
    fileformat::CaseText case_;
    std::string_view text_;
    bool fullLine_ = false;  // one record, whose line has the record length
};

}  // namespace korva::gui
