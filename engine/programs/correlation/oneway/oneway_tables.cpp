// ONEWAY's expansion of the analysis statements into tables: every control and dependent
// pair in statement order, its table definition line, the checks that drop a pair, and the
// requested-variable list, which may hold at most 200 variables.
#include <algorithm>
#include <string>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/oneway/oneway_state.h"

namespace korva::oneway {

namespace {

constexpr int32_t kLinesPerPage = 40;

void table_definition_line(const Table& t, const Analysis& a, int32_t control, int32_t dependent) {
    constexpr std::string_view kRange = "'(',G10.4,',',G10.4,')'";
    const std::string head = "(I9,I13,I15,I14";
    if (a.f1.variable != 0 && a.f2.variable != 0) {
        put(head + ",I15,6X," + std::string(kRange) + ",6X,I4,4X," + std::string(kRange) + ")",
            {t.number, control, dependent, a.weight, a.f1.variable, a.f1.low, a.f1.high,
             a.f2.variable, a.f2.low, a.f2.high});
    } else if (a.f1.variable != 0) {
        put(head + ",I15,6X," + std::string(kRange) + ")",
            {t.number, control, dependent, a.weight, a.f1.variable, a.f1.low, a.f1.high});
    } else if (a.f2.variable != 0) {
        put(head + ",I15,35X,I4,4X," + std::string(kRange) + ")",
            {t.number, control, dependent, a.weight, 0, a.f2.variable, a.f2.low, a.f2.high});
    } else {
        put(head + ")", {t.number, control, dependent, a.weight});
    }
}

// The first failed check of a pair: its message, 0 when the pair makes a table.
int32_t pair_error(const Analysis& a, int32_t control, int32_t dependent) {
    if (control == 0) return msg::kOneNoControlVariable;
    if (control == dependent) return msg::kOneControlIsDependent;
    if (a.weight != 0 && a.weight == control) return msg::kOneWeightIsControl;
    if (a.weight != 0 && a.weight == dependent) return msg::kOneWeightIsDependent;
    return 0;
}

int32_t position_of(const std::vector<int16_t>& list, int32_t v) {
    if (v == 0) return 0;
    return int32_t(std::find(list.begin(), list.end(), int16_t(v)) - list.begin()) + 1;
}

enum class Listed { Room, Full, Over };

// Enters the table's variables into the list unless they would take it past its limit.
Listed enter_variables(OnewayRun& s, std::initializer_list<int32_t> variables) {
    std::vector<int16_t> added;
    for (int32_t v : variables) {
        if (v == 0) continue;
        const int16_t n = int16_t(v);
        if (std::find(s.requested.begin(), s.requested.end(), n) == s.requested.end() &&
            std::find(added.begin(), added.end(), n) == added.end())
            added.push_back(n);
    }
    const size_t total = s.requested.size() + added.size();
    if (total > size_t(kMaxRequested)) return Listed::Over;
    s.requested.insert(s.requested.end(), added.begin(), added.end());
    return total == size_t(kMaxRequested) ? Listed::Full : Listed::Room;
}

}  // namespace

void ONEPRE(OnewayRun& s) {
    int32_t numbered = 0;
    int32_t lines = kLinesPerPage;
    for (const Analysis& a : s.analyses) {
        for (int32_t control : a.controls) {
            for (int32_t dependent : a.dependents) {
                // The same variable as control and dependent makes no table. The first pair of
                // the run keeps table number 1 and is reported with it; a later one takes no
                // number, so the numbers of the other tables stay as they are.
                if (control == dependent && numbered != 0) {
                    const std::string id = program::variable_identifier(control);
                    program::show_error(2, msg::kOneSameVariablePair, {std::string_view(id)});
                    s.tables_dropped = true;
                    ++lines;
                    continue;
                }
                Table t;
                t.number = ++numbered;
                if (lines >= kLinesPerPage) {
                    program::show(program::Printing::Direct, msg::kOneTableList, {s.title.str()});
                    lines = 1;
                }
                table_definition_line(t, a, control, dependent);
                ++lines;
                if (const int32_t error = pair_error(a, control, dependent)) {
                    program::show_error(2, error, {t.number});
                    s.tables_dropped = true;
                    ++lines;
                    continue;
                }
                const Listed listed =
                    enter_variables(s, {control, dependent, a.weight, a.f1.variable, a.f2.variable});
                if (listed == Listed::Over) {
                    program::show_error(2, msg::kOneListOverflow, {t.number});
                    s.tables_dropped = true;
                    if (s.tables.empty()) end_step();
                    return;
                }
                t.control = position_of(s.requested, control);
                t.dependent = position_of(s.requested, dependent);
                t.weight = position_of(s.requested, a.weight);
                t.f1 = position_of(s.requested, a.f1.variable);
                t.f2 = position_of(s.requested, a.f2.variable);
                t.filter1 = a.f1;
                t.filter2 = a.f2;
                t.keep_missing_controls = a.keep_missing_controls;
                t.missing = a.missing;
                s.tables.push_back(t);
                if (listed == Listed::Full) {
                    program::show_error(2, msg::kOneListFull, {t.number});
                    s.tables_dropped = true;
                    return;
                }
            }
        }
    }
    if (s.tables.empty()) end_step();
}

}  // namespace korva::oneway
