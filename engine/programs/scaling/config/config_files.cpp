// The files of WRIT on the output unit: the configuration as a rectangular matrix and the
// interpoint distances as a square one (upper triangle, then two vectors of zeros), value cards
// identified by "CFG" and a card number. Every value is checked against its F7.3 field first,
// so that no file holds a field of asterisks.
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/config/config_print.h"
#include "engine/programs/scaling/config/config_run.h"
#include "engine/programs/scaling/config/config_stats.h"

namespace korva::config {

namespace {

constexpr std::string_view kValueFormat = "(10F7.3)";
constexpr int32_t kConfigurationFormatColumn = 6;
constexpr int32_t kDistanceFormatColumn = 4;

matrix::CardTail card_numbers() { return matrix::CardTail{"CFG", 1, true}; }

void labels(matrix::MatrixCardWriter& w, const ConfigRun& run) {
    if (run.p.no_labels) return;
    for (int32_t i = 1; i <= run.c.n; ++i)
        w.label_card("#T", run.c.numbers[size_t(i - 1)], run.c.names[size_t(i - 1)], kNameWidth);
}

void write_configuration(matrix::MatrixCardWriter& w, const ConfigRun& run) {
    const Configuration& c = run.c;
    w.rectangular_descriptor(c.n, c.m);
    w.format_card(kValueFormat, kConfigurationFormatColumn);
    labels(w, run);
    matrix::CardTail tail = card_numbers();
    for (int32_t i = 1; i <= c.n; ++i) {
        std::vector<float> row;
        for (int32_t j = 1; j <= c.m; ++j) row.push_back(float(c.x(i, j)));
        w.value_cards(kValueFormat, row, &tail);
    }
    program::show(program::Printing::Layout, msg::kCfgConfigurationWritten);
}

void write_distances(matrix::MatrixCardWriter& w, const ConfigRun& run) {
    const int32_t n = run.c.n;
    w.square_descriptor(n);
    w.format_card(kValueFormat, kDistanceFormatColumn);
    w.format_card(kValueFormat, kDistanceFormatColumn);
    labels(w, run);
    matrix::CardTail tail = card_numbers();
    for (int32_t r = 1; r < n; ++r) {
        std::vector<float> row;
        for (int32_t c = r + 1; c <= n; ++c) row.push_back(float(run.pm(c, r)));
        w.value_cards(kValueFormat, row, &tail);
    }
    // The means and standard deviations a square matrix carries.
    const std::vector<float> zeros(size_t(n), 0.0f);
    w.value_cards(kValueFormat, zeros, &tail);
    w.value_cards(kValueFormat, zeros, &tail);
    program::show(program::Printing::Layout, msg::kCfgDistancesWritten);
}

bool files_fit(const ConfigRun& run) {
    const Configuration& c = run.c;
    if (run.p.write_configuration)
        for (int32_t j = 1; j <= c.m; ++j)
            for (int32_t i = 1; i <= c.n; ++i)
                if (!fits_file_field(c.x(i, j))) return false;
    if (run.p.write_distances)
        for (int32_t r = 1; r <= c.n; ++r)
            for (int32_t k = 1; k < r; ++k)
                if (!fits_file_field(run.pm(r, k))) return false;
    return true;
}

}  // namespace

void write_files(ConfigRun& run) {
    if (!run.p.write_configuration && !run.p.write_distances) return;
    if (!files_fit(run)) {
        fail(run, msg::kCfgValueTooWide);
        return;
    }
    matrix::MatrixCardWriter w([](const std::string& card) { write_unit_record(kOutputUnit, card); });
    if (run.p.write_configuration) write_configuration(w, run);
    if (run.p.write_distances) write_distances(w, run);
}

}  // namespace korva::config
