// The configuration on the input unit: the search for the matrix that DSEQ names (the matrices
// before it skipped as the matrix file lays them out), the size check, the label cards and the
// coordinates, each row read by the file's own format.
#include <algorithm>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/config/config_print.h"
#include "engine/programs/scaling/config/config_run.h"
#include "platform/platform.h"

namespace korva::config {

namespace {

// A skipped matrix is read whole: these bound what it may make the reader hold.
constexpr matrix::MatrixLimits kSkipLimits{9999, 4'000'000};

bool next_card(std::string& card) {
    return PLATFORM.units.read_record(kInputUnit, card) == IoResult::Ok;
}

// The cards of the unit, the two already read first.
matrix::CardSource after(const std::string& descriptor, const std::string& format) {
    return [descriptor, format, given = 0](std::string& card) mutable {
        if (given < 2) {
            card = given++ == 0 ? descriptor : format;
            return true;
        }
        return next_card(card);
    };
}

bool read_labels(ConfigRun& run) {
    Configuration& c = run.c;
    if (run.p.no_labels) {
        for (int32_t i = 1; i <= c.n; ++i) {
            c.numbers[size_t(i - 1)] = i;
            c.names[size_t(i - 1)] = std::string(size_t(kNameWidth), ' ');
        }
        return true;
    }
    section(msg::kCfgLabelsSection);
    heading(msg::kCfgLabelsHeading);
    program::show(program::Printing::Layout, msg::kCfgLabelsColumns);
    for (int32_t i = 1; i <= c.n; ++i) {
        std::string card;
        std::optional<matrix::LabelCard> label;
        if (next_card(card)) label = matrix::parse_label(card);
        if (!label) {
            fail(run, msg::kCfgLabelsCut);
            return false;
        }
        c.numbers[size_t(i - 1)] = label->code;
        c.names[size_t(i - 1)] = label->name.substr(0, size_t(kNameWidth));
        program::print_layout("(1X,I5,5X,A24,2X,I4)",
                              std::initializer_list<FormatValue>{
                                  c.numbers[size_t(i - 1)],
                                  std::string_view(c.names[size_t(i - 1)]), i});
    }
    return true;
}

// The configuration taken: its size, its further format cards and its labels.
bool take(ConfigRun& run, const std::string& descriptor, const std::string& format) {
    const auto kind = matrix::card_integer(descriptor, 1, 4);
    if (kind != matrix::kRectangular) {
        fail(run, msg::kCfgNotConfiguration);
        fail(run, msg::kCfgLabelsCut);
        return false;
    }
    const int32_t n = matrix::card_integer(descriptor, 5, 4).value_or(0);
    const int32_t m = matrix::card_integer(descriptor, 9, 4).value_or(0);
    program::show(program::Printing::Layout, msg::kCfgSize, {n, m});
    if (n < 1 || n > kMaxPoints || m < 1 || m > kMaxDimensions) {
        fail(run, msg::kCfgTooLarge, {n, m});
        return false;
    }
    Configuration& c = run.c;
    c.n = n;
    c.m = m;
    c.format = format.substr(2);
    // Further format cards of the matrix describe nothing CONFIG reads.
    const int32_t formats = matrix::card_integer(descriptor, 13, 4).value_or(1);
    for (int32_t f = 2; f <= formats; ++f) {
        std::string card;
        if (!next_card(card)) {
            fail(run, msg::kCfgLabelsCut);
            return false;
        }
    }
    return read_labels(run);
}

}  // namespace

bool find_configuration(ConfigRun& run) {
    PLATFORM.units.rewind(kInputUnit);
    for (int32_t k = 1;; ++k) {
        std::string descriptor, format;
        if (!next_card(descriptor) || !next_card(format)) break;
        descriptor = matrix::card_image(descriptor);
        format = matrix::card_image(format);
        const auto kind = matrix::card_integer(descriptor, 1, 4);
        if (k == run.p.sequence || (kind != matrix::kSquare && kind != matrix::kRectangular))
            return take(run, descriptor, format);
        matrix::Matrix skipped;
        if (matrix::read_matrix(after(descriptor, format), kSkipLimits, skipped) != matrix::kRead)
            break;
    }
    fail(run, msg::kCfgNoSuchMatrix);
    return false;
}

bool read_coordinates(ConfigRun& run) {
    Configuration& c = run.c;
    const int32_t per_card = matrix::MXNPR(c.format, matrix::kFormatWidth);
    const matrix::CardSource cards = [](std::string& card) { return next_card(card); };
    std::array<float, kMaxDimensions> row{};
    for (int32_t i = 1; i <= c.n; ++i) {
        if (!matrix::read_row(cards, c.format, per_card, std::span<float>(row.data(), size_t(c.m)))) {
            fail(run, msg::kCfgCoordinatesCut);
            return false;
        }
        for (int32_t j = 1; j <= c.m; ++j) c.x(i, j) = double(row[size_t(j - 1)]);
    }
    return true;
}

}  // namespace korva::config
