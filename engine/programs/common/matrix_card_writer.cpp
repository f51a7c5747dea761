// Cards of a matrix file as the writing programs lay them out.
#include "engine/programs/common/matrix_card_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/files/format_text.h"

namespace korva::matrix {

namespace {

// Columns 73-80 carry the identification of a card.
constexpr size_t kTailColumn = 72;
constexpr size_t kTailWidth = 8;

// The width in %4d is a minimum, so 12345 comes out five wide and is turned into four asterisks,
// while -999 just fits.
std::string four_columns(int32_t value) {
    char field[16];
    std::snprintf(field, sizeof field, "%4d", value);
    std::string text = field;
    // Four columns are all the file has: a wider number is refused as the format would.
    return text.size() > 4 ? std::string(4, '*') : text;
}

std::string fitted(std::string_view text, size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

}  // namespace

MatrixCardWriter::MatrixCardWriter(CardSink sink, CardPadding padding)
    : sink_(std::move(sink)), padding_(padding) {}

// Padding only lengthens a card; one already wider than the card width reaches the sink uncut.
void MatrixCardWriter::emit(std::string card) {
    if (padding_ == CardPadding::ToCardWidth && card.size() < size_t(kCardWidth))
        card.resize(size_t(kCardWidth), ' ');
    sink_(card);
}

void MatrixCardWriter::put_tail(std::string& card, CardTail& tail) {
    // The first resize fills a short card and the second cuts a long one, so the tail starts in
    // column 73 either way and anything written beyond column 72 is dropped.
    card.resize(std::max(card.size(), kTailColumn), ' ');
    card.resize(kTailColumn);
    std::string number = std::to_string(tail.number);
    // The text takes its columns first and the number gets the rest: "ABC" leaves 5, so 12 gives
    // "ABC   12". A text of 8 or more characters leaves no room and the number does not appear.
    const size_t room = kTailWidth - std::min(kTailWidth, tail.text.size());
    std::string field = fitted(tail.text, kTailWidth - room);
    field += number.size() > room ? std::string(room, '*')
                                  : std::string(room - number.size(), ' ') + number;
    card += field;
    // The tail belongs to the caller, so numbering runs on over later calls given the same one.
    if (tail.counted) ++tail.number;
}

void MatrixCardWriter::square_descriptor(int32_t order, CardTail* tail) {
    std::string card = four_columns(kSquare) + four_columns(order);
    if (tail) put_tail(card, *tail);
    emit(std::move(card));
}

void MatrixCardWriter::rectangular_descriptor(int32_t rows, int32_t columns) {
    emit(four_columns(kRectangular) + four_columns(rows) + four_columns(columns));
}

void MatrixCardWriter::rectangular_descriptor(int32_t rows, int32_t columns, int32_t formats,
                                              int32_t mode, const MatrixTitles& titles) {
    const size_t w = size_t(kTitleWidth);
    // Five fields of four columns fill 1-20; fitting each title to its full width keeps the next
    // one in its place.
    emit(four_columns(kRectangular) + four_columns(rows) + four_columns(columns) +
         four_columns(formats) + four_columns(mode) + fitted(titles.rows, w) +
         fitted(titles.columns, w) + fitted(titles.matrix, w));
}

void MatrixCardWriter::format_card(std::string_view format, int32_t column) {
    std::string card = "#F";
    // Columns count from 1, so a column of 5 leaves four characters before the format. The lower
    // bound of 3 keeps "#F" whole.
    card.resize(size_t(std::max(column, 3) - 1), ' ');
    card += format;
    emit(card.substr(0, size_t(kCardWidth)));
}

void MatrixCardWriter::label_card(std::string_view tag, int32_t code, std::string_view name,
                                  int32_t name_width) {
    emit(fitted(tag, 2) + four_columns(code) + " " + fitted(name, size_t(name_width)));
}

bool MatrixCardWriter::value_cards(std::string_view format, std::span<const float> values,
                                   CardTail* tail) {
    std::vector<FormatValue> items(values.begin(), values.end());
    std::vector<std::string> cards;
    // All cards are laid out before the first is emitted, so a refused format sends nothing to the
    // sink and leaves the tail's number as it was.
    if (format_write(format, items, cards) != FormatStatus::Ok) return false;
    for (std::string& card : cards) {
        if (tail) put_tail(card, *tail);
        emit(std::move(card));
    }
    return true;
}

void MatrixCardWriter::blank_card() { emit(std::string()); }

}  // namespace korva::matrix
