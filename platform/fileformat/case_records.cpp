// How lines make cases; see case_records.h.
#include "platform/fileformat/case_records.h"

#include <algorithm>

#include "platform/fileformat/dictionary_cards.h"
#include "platform/fileformat/text_lines.h"

namespace korva::fileformat {

void assemble_case(std::span<const std::string_view> record_lines, int32_t record_length, CaseText& out) {
    const std::size_t reclen = static_cast<std::size_t>(std::max(record_length, 0));
    // Blank-filling the whole case first means a short line needs only its own characters copied:
    // the blanks left over are its padding, and nothing of an earlier case survives in a reused
    // out.
    out.text.assign(record_lines.size() * reclen, ' ');
    out.ends.record_length = record_length;
    out.ends.lengths.clear();
    out.first_long_record = 0;
    bool padded = false;
    for (std::size_t r = 0; r < record_lines.size(); ++r) {
        const std::string_view line = record_lines[r];
        if (line.size() > reclen && out.first_long_record == 0) out.first_long_record = r + 1;
        const std::size_t held = std::min(line.size(), reclen);
        out.text.replace(r * reclen, held, line.substr(0, held));
        padded = padded || held < reclen;
    }
    // Lengths stay empty when every line fills its record, which is what padded() tests. One short
    // line makes them needed for all the records, with long lines capped: lines of 3, 12 and 10
    // characters at record length 10 give 3, 10, 10.
    if (!padded) return;
    for (std::string_view line : record_lines)
        out.ends.lengths.push_back(static_cast<int32_t>(std::min(line.size(), reclen)));
}

int32_t open_record_length(int64_t longest_line, int32_t records_per_case) {
    // Clamped before the narrowing cast, so a line length of 2^40 gives INT32_MAX and not a
    // wrapped value.
    const int64_t longest = std::clamp<int64_t>(longest_line, 0, INT32_MAX);
    return static_cast<int32_t>(records_per_case > 1 ? std::max<int64_t>(longest, kRecordColumns) : longest);
}

int32_t open_record_length(std::span<const std::string_view> lines, int32_t records_per_case) {
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, widened_length(line));
    return open_record_length(static_cast<int64_t>(std::min<std::size_t>(longest, INT64_MAX)), records_per_case);
}

CaseCount count_cases(int64_t lines, int32_t records_per_case) {
    // At least 1, so the division below is defined for a count of 0 or less: 7 lines at 0 records
    // per case are 7 cases with none left over.
    const int64_t per = std::max(records_per_case, 1);
    const int64_t held = std::max<int64_t>(lines, 0);
    return {held / per, held % per};
}

}  // namespace korva::fileformat
