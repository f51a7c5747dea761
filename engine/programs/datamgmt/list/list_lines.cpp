// LIST's line form: each case as one continuous text of its values, every value followed by
// the first SPAC characters of FILL, broken into lines of the line width; the sequence number
// and the identification values go on lines of their own before it.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

namespace {

using program::Printing;

// The identification line's capacity.
constexpr int32_t kIdLineWidth = 100;
constexpr int32_t kNoPageLimit = 100000;
// Carriage control and the longest line of text.
constexpr int32_t kPrintedWidth = 1 + 127;

// Appends the value of list entry j and its separator to text at p; gives the next place.
int32_t append_value(const ListState& s, Workspace& W, TextRef text, int32_t p, int32_t j,
                     bool identification = false) {
    const int32_t w = WRKWID(s.dataset, W, j);
    if (identification)
        identification_value(s, W, j, text.sub(p, w));
    else
        text.sub(p, w).assign(s.record.view().sub(WRKLOC(s.dataset, W, j), w));
    text.sub(p + w, s.spacing).assign(s.fill.view().sub(1, s.spacing));
    return p + w + s.spacing;
}

}  // namespace

int32_t LSTLIN(ListState& s, Workspace& W) {
    const int32_t page_lines = s.page_lines - 1;
    const int32_t gap = s.spacing;
    const int32_t length = (s.variable_count - 1) * gap + s.record_length;
    if (length > kRecordLimit) {
        program::fail(Printing::Paged, msg::kLstCaseTextTooLong, {length, kRecordLimit});
        return 1;
    }
    const int32_t id_width = s.id_width + gap * s.id_count;
    if (id_width > kIdLineWidth) {
        program::fail(Printing::Paged, msg::kLstIdLineTooLong, {id_width, kIdLineWidth});
        return 1;
    }
    const int32_t start = s.selection == kGivenVariables ? id_width + 1 : 1;
    const int32_t width = s.line_width;
    int32_t lines_per_case = std::max(length - id_width + width - 1, 0) / width;
    if (s.double_spacing) lines_per_case *= 2;
    if (s.id_count > 0) ++lines_per_case;
    int32_t cases_per_page = page_lines / (lines_per_case + 2);
    if (cases_per_page == 0) cases_per_page = kNoPageLimit;

    // The text of a case runs past its length by the last separator.
    FixedText<kRecordLimit + kMaxSpacing> text;
    FixedText<kIdLineWidth> id_line;
    bool first_page = true;
    int32_t on_page = cases_per_page;
    int32_t status = 0;
    while ((status = next_case(s, W)) == 0) {
        if (on_page >= cases_per_page) {
            open_page(s, msg::kLstLinesFirstPage, first_page);
            HEND();
            on_page = 0;
        }
        int32_t p = 1;
        for (int32_t j = 1; j <= s.variable_count; ++j) p = append_value(s, W, text, p, j);
        if (s.sequence) program::show(Printing::Paged, msg::kLstLinesSequence, {s.cases_read});
        if (s.id_count > 0) {
            p = 1;
            for (int32_t k = 0; k < s.id_count; ++k)
                p = append_value(s, W, id_line, p, s.id_positions[size_t(k)], true);
            std::string line = format_message(msg::kLstLinesIdentification,
                                              {id_line.view().sub(1, id_width).str()});
            // After a sequence line the identification line follows without a blank line.
            if (s.sequence && !line.empty()) line[0] = kBlank;
            PRTLIN(line);
        }
        const int32_t lines = (length - start + width) / width;
        for (int32_t k = 0, at = start; k < lines; ++k, at += width) {
            const int32_t n = k == lines - 1 ? length - at + 1 : width;
            FixedText<kPrintedWidth> line;
            line.set(1, s.carriage);
            line.ref().sub(2, n).assign(text.view().sub(at, n));
            print_full(line.view().sub(1, n + 1));
        }
        ++s.cases_listed;
        ++on_page;
        if (s.end_flag || limit_reached(s)) break;
    }
    if (status != 0 || s.end_flag) {
        SPACE(1);
        if (status == 2) return 1;
        if (s.cases_read == 0) {
            write_message(kResultsUnit, msg::kLstLinesNoCase);
            return 0;
        }
        program::show(Printing::Paged, msg::kLstLinesEnd);
    }
    program::show(Printing::Paged, msg::kLstLinesSummary);
    program::show(Printing::Paged, msg::kLstLinesCasesRead, {s.cases_read});
    program::show(Printing::Paged, msg::kLstLinesCasesListed, {s.cases_listed});
    return 0;
}

}  // namespace korva::list
