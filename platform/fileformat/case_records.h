// How lines make cases, for every reader of data files: one case is as many consecutive lines
// as the dictionary's records per case, each line one record, read whole and never split; the
// record length is the one a definition gives, else (left open) the longest line's, and with
// several records per case at least the 80 columns a record-and-column dictionary counts a
// record. A file holds as many cases as it has whole groups of lines: the lines after the last
// whole case are an incomplete case, which every reader leaves out and says so. A line
// shorter than its record is padded with blanks, which are missing columns: a number whose
// field takes any of them is cut (bad data), a character field reads them as blanks. A field
// past the case's records holds nothing of the case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::fileformat {

// Where a field lies in its case.
enum class FieldPlace : uint8_t {
    kInside,       // every column is in the records, and none in a short line's padding
    kCut,          // some column is padding after the end of its line
    kPastRecords,  // some column lies past the case's records
};

// Where the lines of a case's records ended: the record length and, per record, the characters
// its line held; the columns after them up to the record length are padding.
struct CaseLineEnds {
    int32_t record_length = 0;
    std::vector<int32_t> lengths;  // per record; empty unless some line is short

    // Whether some record of the case is padded.
    bool padded() const { return !lengths.empty(); }
    // Whether columns location..location+width-1 of the case take a padded column; a case of
    // full lines answers at once, since every field of it asks.
    bool takes_padding(int32_t location, int32_t width) const {
        return any_short_line(location, width, [&](int32_t line_end) {
            return location + width - 1 > line_end;
        });
    }
    // Whether a line of the case ends inside columns location..location+width-1: the field
    // holds some columns of its line and some of the padding after it.
    bool ends_inside(int32_t location, int32_t width) const {
        return any_short_line(location, width, [&](int32_t line_end) {
            return location <= line_end && location + width - 1 > line_end;
        });
    }

    // Columns location..location+width-1 now hold text of the case (a value set there): each
    // line they lie in reaches at least the last of them in its record.
    void reach(int32_t location, int32_t width) {
        if (record_length <= 0 || width <= 0 || location < 1) return;
        const int64_t first = int64_t{location} - 1, last = first + width;
        for (size_t r = 0; r < lengths.size(); ++r) {
            const int64_t start = static_cast<int64_t>(r) * record_length;
            if (first >= start + record_length || last <= start) continue;
            const int64_t end = (last < start + record_length ? last : start + record_length) - start;
            if (end > lengths[r]) lengths[r] = static_cast<int32_t>(end);
        }
    }

private:
    // Whether test(line end) holds for a short line of a record that the columns touch; the
    // line end is the case's column of the line's last character.
    template <class Test>
    bool any_short_line(int32_t location, int32_t width, Test test) const {
        if (lengths.empty() || record_length <= 0 || width <= 0 || location < 1) return false;
        const int32_t last = location + width - 1;
        const int32_t records = static_cast<int32_t>(lengths.size());
        for (int32_t r = (location - 1) / record_length;
             r <= (last - 1) / record_length && r < records; ++r) {
            const int32_t line_end = r * record_length + lengths[static_cast<size_t>(r)];
            if (line_end < (r + 1) * record_length && test(line_end)) return true;
        }
        return false;
    }
};

// Whether columns location..location+width-1 reach past the first case_length columns.
inline bool past_records(int32_t case_length, int32_t location, int32_t width) {
    return location + width - 1 > case_length;
}

// Where columns location..location+width-1 lie in a case of case_length columns whose lines
// ended as ends says. A field with a column before the case's first (location < 1) or no
// column lies past its records.
inline FieldPlace place_of_field(const CaseLineEnds& ends, int32_t case_length, int32_t location,
                                 int32_t width) {
    if (location < 1 || width < 1 || past_records(case_length, location, width))
        return FieldPlace::kPastRecords;
    return ends.takes_padding(location, width) ? FieldPlace::kCut : FieldPlace::kInside;
}

// One case assembled from its lines (tabs already widened).
struct CaseText {
    std::string text;   // records_per_case records of record_length columns, padded with blanks
    CaseLineEnds ends;
    std::size_t first_long_record = 0;  // from 1: the first line longer than the record length
};
// The case of the given record lines, each padded to record_length; a longer line is kept
// whole only as far as the record length, and told (a reader refuses such a file, or cuts it
// with a message: never reads its rest as another record).
void assemble_case(std::span<const std::string_view> record_lines, int32_t record_length, CaseText& out);

// The record length of a file whose definition leaves it open, from its longest line's length
// (tabs widened): that length with one record per case; with several, at least the 80 columns
// a record-and-column dictionary counts a record, so that a file of trimmed lines keeps every
// later record's fields where the dictionary puts them.
int32_t open_record_length(int64_t longest_line, int32_t records_per_case);
// The same from the file's lines.
int32_t open_record_length(std::span<const std::string_view> lines, int32_t records_per_case = 1);

// How a file's lines make cases: the whole cases, and the lines after the last of them, an
// incomplete case that is left out (a reader says so).
struct CaseCount {
    int64_t whole = 0;
    int64_t leftover_lines = 0;  // 0 to records per case - 1
};
CaseCount count_cases(int64_t lines, int32_t records_per_case);

}  // namespace korva::fileformat
