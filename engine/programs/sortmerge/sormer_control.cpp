// SORMER's control statement: "SORT" or "MERGE", then FIELDS=(position,length,order,...)
// and FORMAT=CH, continued from column 16 of a new line with S in column 72 when it passes
// column 70. It replaces the step's statements on unit 1.
#include <string>

#include "engine/core/print_service.h"
#include "engine/files/fixed_text.h"
#include "engine/files/logical_units.h"
#include "engine/programs/sortmerge/sormer_request.h"

namespace korva::sormer {

namespace {

constexpr int32_t kLineWidth = 80;
constexpr int32_t kFieldsColumn = 8;
constexpr int32_t kItemColumn = 16;
constexpr int32_t kLastItemColumn = 71;
constexpr int32_t kContinuationColumn = 72;
constexpr int32_t kStatementUnit = 1;
constexpr int32_t kListingUnit = 6;
constexpr std::string_view kFormat = "FORMAT=CH";

class ControlLine {
public:
    explicit ControlLine(const SormerRequest& r) {
        line_.ref().sub(2, 5).assign(
            std::string_view(r.operation == kOperationSort ? "SORT" : "MERGE"));
        place(kFieldsColumn, "FIELDS=(");
    }
    // Places item (and the comma after it), first ending the line when it would reach
    // column 71.
    void item(const std::string& text) {
        if (column_ + int32_t(text.size()) + 1 >= kLastItemColumn) finish(true);
        place(column_, text + ",");
    }
    void close() {
        line_.set(column_ - 1, ')');
        place(column_, ",");
        if (column_ + int32_t(kFormat.size()) > kLastItemColumn) finish(false);
        place(column_, kFormat);
        UWRITL(kStatementUnit, line_.str());
    }

private:
    void place(int32_t at, std::string_view text) {
        line_.ref().sub(at, int32_t(text.size())).assign(text);
        column_ = at + int32_t(text.size());
    }
    // Ends a line that the statement continues after; shown in the listing too when listed.
    void finish(bool listed) {
        line_.set(kContinuationColumn, 'S');
        UWRITL(kStatementUnit, line_.str());
        if (listed) write_unit_record(kListingUnit, "0" + std::string(line_.str()));
        line_.ref().fill(' ');
        column_ = kItemColumn;
    }

    FixedText<kLineWidth> line_;
    int32_t column_ = kItemColumn;
};

}  // namespace

void write_control_statement(const SormerRequest& r) {
    ControlLine line(r);
    const std::string order = r.descending ? "D" : "A";
    for (int32_t k = 0; k < r.nkeys; ++k) {
        line.item(std::to_string(r.positions[size_t(k)]));
        line.item(std::to_string(r.lengths[size_t(k)]));
        line.item(order);
    }
    line.close();
}

}  // namespace korva::sormer
