// How lines make cases; see case_records.h.
#include "platform/fileformat/case_records.h"

#include <algorithm>

#include "platform/fileformat/text_lines.h"

namespace korva::fileformat {

void assemble_case(std::span<const std::string_view> record_lines, int32_t record_length, CaseText& out) {
    const std::size_t reclen = static_cast<std::size_t>(std::max(record_length, 0));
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
    if (!padded) return;
    for (std::string_view line : record_lines)
        out.ends.lengths.push_back(static_cast<int32_t>(std::min(line.size(), reclen)));
}

int32_t open_record_length(std::span<const std::string_view> lines) {
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, widened_length(line));
    return static_cast<int32_t>(std::min<std::size_t>(longest, INT32_MAX));
}

}  // namespace korva::fileformat
