// Reading one matrix from card images: the descriptor, the format cards, the label cards and
// the value cards, with the size checks that keep the caller's arrays within their limits.
#include "engine/programs/common/matrix_cards.h"

#include <algorithm>

#include "engine/files/format_text.h"

namespace korva::matrix {

namespace {

// Here first counts from 1 and must lie within the card; the callers pass full card images, so
// short records do not matter.
std::string columns(std::string_view card, int32_t first, int32_t width) {
    return std::string(card.substr(size_t(first - 1), size_t(width)));
}

// Reads the next card as an image; false at the end of the file.
bool next_card(const CardSource& next, std::string& card) {
    std::string record;
    if (!next(record)) return false;
    card = card_image(record);
    return true;
}

bool is_format_card(std::string_view card) { return card.substr(0, 2) == "#F"; }

// Reads count label cards into codes and names from position first (0-based); tags are the
// tags allowed. kRead, kBadLabel or kBadValues.
int32_t read_labels(const CardSource& next, std::string_view tags, int32_t count, size_t first,
                    Matrix& out, const CardSeen& seen) {
    // Fills entries first to first + count - 1, which the caller must have sized beforehand.
    // Running out of cards here gives kBadValues, since kEndOfFile is kept for a missing
    // descriptor.
    for (int32_t i = 0; i < count; ++i) {
        std::string card;
        if (!next_card(next, card)) return kBadValues;
        // The card is shown before its tag is tested, so a caller that supplies seen also gets the
        // card that was refused.
        if (seen) seen(CardRole::Label, card);
        const std::string tag = card.substr(0, 2);
        bool allowed = false;
        // The allowed tags stand end to end, two characters each: "#R#T" is compared as "#R", then
        // "#T".
        for (size_t t = 0; t + 1 < tags.size(); t += 2) allowed |= tags.substr(t, 2) == tag;
        if (!allowed) return kBadLabel;
        auto label = parse_label(card);
        if (!label) return kBadValues;
        out.codes[first + size_t(i)] = label->code;
        out.names[first + size_t(i)] = label->name;
    }
    return kRead;
}

// Codes restart at 1 for each group, so an unlabelled 2 by 3 matrix gets 1, 2, 1, 2, 3, with blank
// names.
void default_labels(int32_t count, size_t first, Matrix& out) {
    for (int32_t i = 0; i < count; ++i) {
        out.codes[first + size_t(i)] = int16_t(i + 1);
        out.names[first + size_t(i)] = std::string(size_t(kNameWidth), ' ');
    }
}

// Reads a format card; kRead, kNoFormatCard or kBadValues.
int32_t read_format(const CardSource& next, std::string& format, const CardSeen& seen) {
    std::string card;
    if (!next_card(next, card)) return kBadValues;
    if (seen) seen(CardRole::Format, card);
    if (!is_format_card(card)) return kNoFormatCard;
    // The blanks up to the card's end stay in the format; MXNPR searches for the parenthesis, so
    // its starting column is free.
    format = card.substr(2);
    return kRead;
}

// Takes the cards in file order: value format, statistics format, labels, the triangle row by row,
// then means and deviations. Any failure returns at once, leaving in out what was read so far.
int32_t read_square(const CardSource& next, const MatrixLimits& limits, int32_t order,
                    Matrix& out, const CardSeen& seen) {
    // Order 1 is a matrix too (one variable's mean and deviation, no correlations), unless
    // the caller asks for more.
    if (order > limits.max_order || order < std::max(limits.min_order, 1)) return kBadSize;
    // Only the values off the diagonal on one side are stored: order 4 has 6, order 1 none. The
    // product is formed in 64 bits so that a large order cannot overflow before the limit test.
    const int64_t triangle = int64_t(order) * (order - 1) / 2;
    if (triangle > limits.max_values) return kTooManyValues;
    out.rows = out.columns = order;
    for (std::string* format : {&out.value_format, &out.statistics_format}) {
        if (const int32_t status = read_format(next, *format, seen); status != kRead)
            return status;
    }
    out.codes.assign(size_t(order), 0);
    out.names.assign(size_t(order), std::string());
    if (const int32_t status = read_labels(next, "#R#T", order, 0, out, seen); status != kRead)
        return status;
    out.values.assign(size_t(triangle), 0.0f);
    const int32_t per_card = MXNPR(out.value_format, kFormatWidth);
    size_t at = 0;
    // Row i holds order - i values, so order 4 gives rows of 3, 2 and 1, packed one after another.
    // Each row starts on a new card, and order 1 skips the loop.
    for (int32_t i = 1; i < order; ++i) {
        std::span<float> row(out.values.data() + at, size_t(order - i));
        if (!read_row(next, out.value_format, per_card, row, seen)) return kBadValues;
        at += row.size();
    }
    const int32_t per_statistics_card = MXNPR(out.statistics_format, kFormatWidth);
    for (std::vector<float>* group : {&out.means, &out.sds}) {
        group->assign(size_t(order), 0.0f);
        if (!read_row(next, out.statistics_format, per_statistics_card, *group, seen))
            return kBadValues;
    }
    return kRead;
}

int32_t read_rectangular(const CardSource& next, const MatrixLimits& limits,
                         const std::string& descriptor, Matrix& out, const CardSeen& seen) {
    std::optional<int32_t> fields[4];
    for (int32_t f = 0; f < 4; ++f) {
        // The four fields start in columns 5, 9, 13 and 17. A blank one reads as 0, so blank rows
        // or columns fail the size test below.
        fields[f] = card_integer(descriptor, 5 + 4 * f, 4);
        if (!fields[f]) return kBadValues;
    }
    const int32_t rows = *fields[0], cols = *fields[1];
    int32_t formats = *fields[2];
    const int32_t mode = *fields[3];
    // Rows and columns share one list of codes and names, so the limit applies to their sum: a 3
    // by 4 matrix takes 7 places.
    if (int64_t(rows) + cols > limits.max_order || rows < 1 || cols < 1) return kBadSize;
    if (int64_t(rows) * cols > limits.max_values) return kTooManyValues;
    // A descriptor that leaves the count blank still has one format card after it.
    if (formats <= 0) formats = 1;
    if (mode < kRowLabels || mode > kNoLabels) return kBadLabel;
    out.rows = rows;
    out.columns = cols;
    for (int32_t t = 0; t < 3; ++t) out.titles[size_t(t)] = columns(descriptor, 21 + 20 * t, 20);

    if (const int32_t status = read_format(next, out.value_format, seen); status != kRead)
        return status;
    // The first format card alone governs the values. The others are read past, their tags
    // untested, to bring the source to the label cards.
    for (int32_t f = 1; f < formats; ++f) {
        std::string card;
        if (!next_card(next, card)) return kBadValues;
        if (seen) seen(CardRole::Format, card);
    }
    out.codes.assign(size_t(rows + cols), 0);
    out.names.assign(size_t(rows + cols), std::string());
    int32_t status = kRead;
    // Row labels come before column labels, both on the cards and in the arrays, where the columns
    // start at index rows.
    if (mode == kRowLabels || mode == kBothLabels)
        status = read_labels(next, "#R#T", rows, 0, out, seen);
    else
        default_labels(rows, 0, out);
    if (status != kRead) return status;
    if (mode == kColumnLabels || mode == kBothLabels)
        status = read_labels(next, "#C", cols, size_t(rows), out, seen);
    else
        default_labels(cols, size_t(rows), out);
    if (status != kRead) return status;

    out.values.assign(size_t(rows) * size_t(cols), 0.0f);
    const int32_t per_card = MXNPR(out.value_format, kFormatWidth);
    for (int32_t i = 0; i < rows; ++i) {
        // Values lie row by row, so row i, column j (from 0) is at i * cols + j; each row begins a
        // new card.
        std::span<float> row(out.values.data() + size_t(i) * size_t(cols), size_t(cols));
        if (!read_row(next, out.value_format, per_card, row, seen)) return kBadValues;
    }
    return kRead;
}

}  // namespace

std::string card_image(std::string_view record) {
    std::string card(record.substr(0, size_t(kCardWidth)));
    card.resize(size_t(kCardWidth), ' ');
    return card;
}

// Blanks are dropped wherever they stand, so "1 2 " reads as 12, and a blank field is 0. An empty
// result means a character that is no digit, or a sign alone.
std::optional<int32_t> card_integer(std::string_view card, int32_t first, int32_t width) {
    std::string digits;
    for (char c : card.substr(size_t(first - 1), size_t(width)))
        if (c != ' ') digits += c;
    if (digits.empty()) return 0;
    size_t i = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    if (i == digits.size()) return std::nullopt;
    int32_t value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
        // The field must be narrow enough for int32_t; the four columns read in this file give at
        // most 9999.
        value = value * 10 + (digits[i] - '0');
    }
    return digits[0] == '-' ? -value : value;
}

// The tag is returned unjudged, for read_labels to test. Column 7 is passed over, and a
// four-column code fits int16_t.
std::optional<LabelCard> parse_label(std::string_view record) {
    const std::string card = card_image(record);
    auto code = card_integer(card, 3, 4);
    if (!code) return std::nullopt;
    return LabelCard{card.substr(0, 2), int16_t(*code), columns(card, 8, kNameWidth)};
}

// Takes the repeat count between the first parenthesis and the first D, I, F or E: "(10F8.3)"
// gives 10 and "(1P6E12.4)" gives 6. Without a plain positive count the result is 0, as for
// "(F8.3)" or "(2X,5F8.3)", which read_row treats as a failure.
int16_t MXNPR(std::string_view format, int32_t length) {
    std::string_view text = format.substr(0, std::min(format.size(), size_t(std::max(length, 0))));
    const size_t open = text.find('(');
    if (open == std::string_view::npos) return 0;
    std::string_view after = text.substr(open + 1);
    std::string_view count = after.substr(0, std::min(after.find_first_of("DIFEdife"), after.size()));
    // A scale factor before the count (as in "1P6E12.4") is passed over.
    if (const size_t p = count.find_first_of("Pp"); p != std::string_view::npos)
        count = count.substr(p + 1);
    if (count.size() > 4) return 0;
    std::string field(count);
    field.resize(4, ' ');
    auto value = card_integer(field, 1, 4);
    return value && *value > 0 ? int16_t(*value) : int16_t(0);
}

bool read_row(const CardSource& next, std::string_view format, int32_t per_card,
              std::span<float> values, const CardSeen& seen) {
    // A count of 0 would keep the loop below from advancing. The remaining cards are read and
    // shown instead, which leaves the source at its end.
    if (per_card <= 0) {
        std::string card;
        while (next(card)) {
            if (seen) seen(CardRole::Value, card_image(card));
        }
        return false;
    }
    for (size_t at = 0; at < values.size(); at += size_t(per_card)) {
        std::string card;
        if (!next_card(next, card)) return false;
        if (seen) seen(CardRole::Value, card);
        // The last card may be partly used: 10 values at 4 per card are read as 4, 4 and 2.
        const size_t n = std::min(size_t(per_card), values.size() - at);
        std::vector<FormatTarget> targets;
        targets.reserve(n);
        for (size_t k = 0; k < n; ++k) targets.emplace_back(values[at + k]);
        bool supplied = false;
        // One card per call: a format with fewer fields than the count ends the row there.
        RecordSource one_card = [&](std::string& record) {
            if (supplied) return false;
            supplied = true;
            record = card;
            return true;
        };
        if (format_read(format, targets, one_card) != FormatStatus::Ok) return false;
    }
    return true;
}

int32_t read_matrix(const CardSource& next, const MatrixLimits& limits, Matrix& out,
                    const CardSeen& seen) {
    // Clearing out first keeps an earlier matrix from showing through when this read stops early.
    // Repeated calls on one source read successive matrices until kEndOfFile.
    out = Matrix{};
    std::string descriptor;
    if (!next_card(next, descriptor)) return kEndOfFile;
    if (seen) seen(CardRole::Descriptor, descriptor);
    auto kind = card_integer(descriptor, 1, 4);
    // A kind field that is no number is as foreign as a kind other than 2 or 3.
    if (!kind) return kBadKind;
    // The kind is stored before it is judged, so the caller can still see a foreign number after
    // kBadKind.
    out.kind = *kind;
    if (*kind == kSquare) {
        auto order = card_integer(descriptor, 5, 4);
        if (!order) return kBadValues;
        return read_square(next, limits, *order, out, seen);
    }
    if (*kind == kRectangular) return read_rectangular(next, limits, descriptor, out, seen);
    return kBadKind;
}

}  // namespace korva::matrix
