// The one writer of matrix files: descriptor cards, "#F" format cards, "#T"/"#R"/"#C" label
// cards, value cards laid out by the file's format (with an optional identification in columns
// 73-80) and blank cards, handed card by card to the caller's sink. Each writing program
// composes its own form of the file from these cards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/programs/common/matrix_cards.h"

namespace korva::matrix {

// Receives each card, without line end.
using CardSink = std::function<void(const std::string& card)>;

// Whether cards end after their last written column or are filled with blanks to column 80.
enum class CardPadding { None, ToCardWidth };

// Columns 73-80 of a card: text from column 73, then number right-justified up to column 80;
// counted numbers go up by one on every card written with it.
struct CardTail {
    std::string text;
    int32_t number = 0;
    bool counted = true;
};

// Titles of a rectangular matrix, 20 characters each (longer ones are cut).
struct MatrixTitles {
    std::string_view rows, columns, matrix;
};

class MatrixCardWriter {
public:
    explicit MatrixCardWriter(CardSink sink, CardPadding padding = CardPadding::None);

    // "   2" and the order in columns 5-8; a tail puts an identification in columns 73-80.
    void square_descriptor(int32_t order, CardTail* tail = nullptr);
    // "   3", rows and columns in columns 1-12, nothing after.
    void rectangular_descriptor(int32_t rows, int32_t columns);
    // The full rectangular descriptor: also the format card count, the label mode and the
    // three titles (columns 21-80).
    void rectangular_descriptor(int32_t rows, int32_t columns, int32_t formats, int32_t mode,
                                const MatrixTitles& titles);
    // "#F" and the format text starting in column column (3 or later).
    void format_card(std::string_view format, int32_t column);
    // tag ("#T", "#R" or "#C"), the code in columns 3-6, a blank, and the name filled or cut to
    // name_width characters.
    void label_card(std::string_view tag, int32_t code, std::string_view name,
                    int32_t name_width = kNameWidth);
    // The values laid out by format on as many cards as it takes (the format's repeat count per
    // card), the tail in columns 73-80 of each. False when the format is not a format text.
    bool value_cards(std::string_view format, std::span<const float> values,
                     CardTail* tail = nullptr);
    void blank_card();

private:
    void emit(std::string card);
    void put_tail(std::string& card, CardTail& tail);

    CardSink sink_;
    CardPadding padding_;
};

}  // namespace korva::matrix
