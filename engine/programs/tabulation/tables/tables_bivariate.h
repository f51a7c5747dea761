// The compacted bivariate table as the statistics see it: the kept cells with their weighted
// frequencies, the runs of cells of one row, and the column list with its weighted totals.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/files/format_text.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

struct CrossCell {
    int16_t row = 0, col = 0;
    double f = 0;  // weighted frequency, in the weight's scaled units
};

struct CrossRow {
    int16_t code = 0;
    int32_t begin = 0, end = 0;  // its cells [begin, end)
    double total = 0;
};

struct CrossColumn {
    int16_t code = 0;
    double total = 0;  // weighted total of the column list
};

struct CrossView {
    std::vector<CrossCell> cells;
    std::vector<CrossRow> rows;
    std::vector<CrossColumn> cols;
    double n = 0;  // sum of the cells' frequencies

    explicit CrossView(const CurrentTable& t);
    // Index in cols of column code, or -1.
    int32_t column_of(int16_t code) const;
};

// The statistics that TABBST calls on the compacted table.
void TABCHI(TablesState& s, const CrossView& v);
void TABORD(TablesState& s, const CrossView& v);
void TABRNK(TablesState& s, Workspace& W, const CrossView& v);
void TABWIL(TablesState& s, const CrossView& v);
void TABTTS(TablesState& s, Workspace& W, const CrossView& v);


// A statistics line through the overprint buffer; a new statistics page first when the line
// counter exceeds limit.
void page_beyond(TablesState& s, int32_t limit);
// The text of a message as a line of its own in an error block.
void error_text(TablesState& s, int32_t number);

}  // namespace korva::tables
