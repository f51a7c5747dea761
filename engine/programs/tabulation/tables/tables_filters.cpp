// TABFLT: the labelled filter statements that come before the statement beginning with TABLES;
// each is compiled and kept in the workspace under its label.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/core/token_scanner.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// The current token's text, upper-cased, up to its NUL.
std::string token_upper() {
    std::string t(TOKCOM.text.data(), strnlen(TOKCOM.text.data(), TOKCOM.text.size()));
    for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

int32_t failed(int32_t number) {
    EBEGIN(2);
    PRTLIN(TextView(format_message(number)));
    EEND();
    return 1;
}

}  // namespace

int32_t TABFLT(TablesState& s, Workspace& W) {
    s.filters.clear();
    for (;;) {
        STMCOM.echo = 0;
        int32_t length = 0, status = 0;
        if (!RDSTMT(kInputUnit, length, status)) {
            EBEGIN(1);
            print_message_line(msg::kTabNoTablesStatement);
            EEND();
            return 1;
        }
        PRTTXT();
        STMCOM.column = 1;
        TOKCOM.code = GETTOK();
        const std::string first = token_upper();
        if (first.rfind("TABLES", 0) == 0) {
            if (!s.filters.empty()) SPACE(1);
            return 0;
        }
        if (int32_t(s.filters.size()) == kMaxFilters) return failed(msg::kTabTooManyFilters);
        LabelledFilter f;
        const std::string_view given(TOKCOM.text.data(),
                                     strnlen(TOKCOM.text.data(), TOKCOM.text.size()));
        f.name.ref().assign(TextView(given.substr(0, 8)));
        // A request finds a filter by its first 8 characters: a second filter of that name
        // could never be told from the first.
        for (std::size_t k = 0; k < s.filters.size(); ++k) {
            if (!(s.filters[k].name.str() == f.name.str())) continue;
            EBEGIN(2);
            PRTLIN(TextView(format_message(msg::kTabFilterNameTaken,
                                           {given, f.name.str(), int32_t(k + 1)})));
            EEND();
            return 1;
        }
        TOKCOM.code = GETTOK();
        // A keyword and its '=' is a table request: the statement TABLES is missing before it.
        if (TOKCOM.code == kTokEquals) return failed(msg::kTabRequestBeforeTables);
        const std::string keyword = token_upper().substr(0, 7);
        if (keyword != "INCLUDE" && keyword != "EXCLUDE") return failed(msg::kTabNotAFilter);
        TOKCOM.error_count = 0;
        FLTCOM.set_term_count(0);
        FLTCMP();
        if (TOKCOM.error_count > 0) return 1;
        int32_t bytes = kFilterBytes;
        f.location = WSGET(bytes, 1);
        std::memcpy(W.bytes(f.location, kFilterBytes), FLTCOM.bytes.data(), kFilterBytes);
        s.filters.push_back(f);
        PRTLIN(TextView(format_message(msg::kTabFilterFound, {f.name.str()})));
        PRTLIN(TextView(std::string_view("0")));
    }
}

}  // namespace korva::tables
