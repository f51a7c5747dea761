// REGRESSN's matrix input: a correlation matrix file with means and standard deviations read
// from unit 9 by its own format cards, its variables matched to the master list by number (a
// number taken by successive master entries, as the dummies of one variable are).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/common/sweep_operator.h"
#include "engine/programs/regression/regressn/regressn_state.h"
#include "platform/platform.h"

namespace korva::regressn {

namespace {

// The format text of a format card: columns 3-74, up to its last closing parenthesis.
std::string format_of(const std::string& card) {
    std::string text = matrix::card_image(card).substr(2, 72);
    const size_t close = text.rfind(')');
    // Text after the last ')' goes first, then whatever stands before the first '(': "R (10F7.4)
    // X" becomes "(10F7.4)". Without parentheses the 72 columns come back unchanged.
    if (close != std::string::npos) text.resize(close + 1);
    const size_t open = text.find('(');
    return open == std::string::npos ? text : text.substr(open);
}

// Cards and formatted values share one reader, so every read moves the same record sequence of
// unit 9 forward.
class MatrixInput {
public:
    bool next(std::string& record) {
        return PLATFORM.units.read_record(kMatrixInUnit, record) == IoResult::Ok;
    }
    // Reads values by format, continuing over records as the format asks.
    bool values(const std::string& format, std::vector<float>& out) {
        // One target per element, so the caller sizes the vector first and its size sets how many
        // values are asked for.
        std::vector<FormatTarget> targets;
        for (float& v : out) targets.emplace_back(v);
        const RecordSource source = [this](std::string& r) { return next(r); };
        return format_read(format, targets, source) == FormatStatus::Ok;
    }
};

// It never returns, so callers may dereference an optional straight after testing it.
[[noreturn]] void unreadable() { program::fail_step(program::Printing::Direct, msg::kImpMatrixRead); }

// The reads follow the file's fixed order: the count card, two format cards, one card per
// variable, the correlation rows, the means and the standard deviations.
void read_file(RegressnRun& s) {
    MatrixInput in;
    std::string card;
    if (!in.next(card)) unreadable();
    const std::optional<int32_t> nv = matrix::card_integer(matrix::card_image(card), 5, 4);
    if (!nv || *nv < 1) unreadable();
    if (*nv > kMaxFileVariables) program::fail_step(program::Printing::Direct, msg::kRegFileTooLarge);
    std::string formats[2];
    for (std::string& f : formats) {
        if (!in.next(card)) unreadable();
        f = format_of(card);
    }
    const int32_t m = s.master_count();
    // An entry still at -1 after matching marks a file variable the run does not use; its values
    // are read and dropped.
    std::vector<int32_t> index(size_t(*nv), -1);  // master index of each file variable
    std::vector<bool> matched(size_t(m), false);
    s.names.assign(size_t(m), VariableName());
    for (int32_t k = 0; k < *nv; ++k) {
        if (!in.next(card)) unreadable();
        const std::string image = matrix::card_image(card);
        const std::optional<int32_t> number = matrix::card_integer(image, 3, 4);
        if (!number) unreadable();
        // Each card takes the first free master entry with its number. With three dummies of
        // variable 12, three cards numbered 12 fill them in file order; a fourth finds none free
        // and stays at -1.
        for (int32_t i = 0; i < m; ++i) {
            if (!matched[size_t(i)] && s.master[size_t(i)] == *number) {
                matched[size_t(i)] = true;
                index[size_t(k)] = i;
                s.names[size_t(i)].ref().assign(TextView(std::string_view(image).substr(7, kNameWidth)));
                break;
            }
        }
    }
    for (int32_t i = 0; i < m; ++i)
        if (!matched[size_t(i)])
            program::fail_step(program::Printing::Direct, msg::kRegFileVariableMissing,
                               {int32_t(s.master[size_t(i)])});
    s.correlations.assign(size_t(m) * size_t(m + 1) / 2, 0.0);
    std::vector<float> row;
    // Row r holds the correlations with the later variables only: four variables give rows of 3, 2
    // and 1 values, and the last has no row.
    for (int32_t r = 0; r + 1 < *nv; ++r) {
        row.assign(size_t(*nv - r - 1), 0.0f);
        if (!in.values(formats[0], row)) unreadable();
        // The skip comes after the read, since an unused row must still be passed over in the
        // file.
        if (index[size_t(r)] < 0) continue;
        for (int32_t c = r + 1; c < *nv; ++c)
            if (index[size_t(c)] >= 0)
                s.correlations[size_t(program::packed_index(index[size_t(r)], index[size_t(c)]))] =
                    row[size_t(c - r - 1)];
    }
    const size_t count = static_cast<size_t>(*nv);
    std::vector<float> means(count), sds(count);
    if (!in.values(formats[1], means) || !in.values(formats[1], sds)) unreadable();
    s.means.assign(size_t(m), 0.0);
    s.sds.assign(size_t(m), 0.0);
    for (int32_t k = 0; k < *nv; ++k) {
        if (index[size_t(k)] < 0) continue;
        s.means[size_t(index[size_t(k)])] = means[size_t(k)];
        s.sds[size_t(index[size_t(k)])] = sds[size_t(k)];
    }
    // The file's rows leave out the diagonal, so it is set here.
    for (int32_t i = 0; i < m; ++i) s.correlations[size_t(program::packed_index(i, i))] = 1.0;
    // The case count comes from the CASE parameter, as the file gives none.
    s.n = double(s.case_count);
}

}  // namespace

void read_matrix_input(RegressnRun& s) {
    UOPEN(kMatrixInUnit, 'R', 'F');
    // read_file can leave through fail_step without returning, so a close written after the call
    // would be missed; it is passed in as its own step.
    program::run_then_close([&] { read_file(s); }, [] { UCLOSE(kMatrixInUnit, 'K'); });
}

}  // namespace korva::regressn
