// The matrix file as card images: what one matrix holds once read, the reader's statuses and
// limits, and the parts every matrix reader is built from (the 80-column card source, the label
// card parser, a row of values read by the file's own format over as many cards as it takes).
// Free of engine state: cards come in through a source, sizes, labels, values and status go out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::matrix {

// Columns of a card: longer records are read as their first 80 columns, shorter ones as if
// padded with blanks.
inline constexpr int32_t kCardWidth = 80;
// Widths the file format gives: label names (columns 8-58), titles (20 columns each) and the
// format text after "#F" (columns 3-80).
inline constexpr int32_t kNameWidth = 51;
inline constexpr int32_t kTitleWidth = 20;
inline constexpr int32_t kFormatWidth = 78;

// Matrix kinds of the descriptor.
inline constexpr int32_t kSquare = 2;
inline constexpr int32_t kRectangular = 3;

// Rectangular label modes: which label cards follow the format cards.
inline constexpr int32_t kRowLabels = 0;
inline constexpr int32_t kColumnLabels = 1;
inline constexpr int32_t kBothLabels = 2;
inline constexpr int32_t kNoLabels = 3;

// Reader statuses.
inline constexpr int32_t kRead = 0;
inline constexpr int32_t kEndOfFile = 1;      // end of file where a descriptor is expected
inline constexpr int32_t kBadKind = 121;      // kind neither 2 nor 3
inline constexpr int32_t kNoFormatCard = 122; // a format card without "#F"
inline constexpr int32_t kBadSize = 123;      // order or rows + columns out of range
inline constexpr int32_t kTooManyValues = 124;
inline constexpr int32_t kBadLabel = 125;     // label mode outside 0-3 or a wrong tag
inline constexpr int32_t kBadValues = 126;    // a card that cannot be read, or the end inside

// Supplies the next card; false at the end of the file.
using CardSource = std::function<bool(std::string& card)>;

// What the reader passed, for callers that echo it.
enum class CardRole { Descriptor, Format, Label, Value };
using CardSeen = std::function<void(CardRole role, const std::string& card)>;

struct MatrixLimits {
    int32_t max_order = 100;    // largest order N, and largest rows + columns
    int32_t max_values = 1000;  // values array capacity
    int32_t min_order = 1;      // smallest order N of a square matrix
};

// One matrix as read.
struct Matrix {
    int32_t kind = 0;
    int32_t rows = 0;     // N (square) or NR
    int32_t columns = 0;  // N (square) or NC
    std::vector<int16_t> codes;      // of the N variables, or the NR rows then the NC columns
    std::vector<std::string> names;  // in the order of codes, kNameWidth characters each
    std::vector<float> values;       // square: the upper triangle row by row; else row by row
    std::vector<float> means;        // square only
    std::vector<float> sds;          // square only
    std::array<std::string, 3> titles;  // row, column, matrix title (kTitleWidth each)
    std::string value_format;        // columns 3-80 of the first format card
    std::string statistics_format;   // square: columns 3-80 of the second format card
};

// The card as the reader sees it: exactly kCardWidth columns.
std::string card_image(std::string_view record);

// Integer in columns first..first+width-1 (from 1) of a card image; blanks count as nothing,
// a blank field is 0; nullopt when the field is not an integer.
std::optional<int32_t> card_integer(std::string_view card, int32_t first, int32_t width);

// A label card: tag (columns 1-2), code (3-6), name (8-58).
struct LabelCard {
    std::string tag;
    int16_t code = 0;
    std::string name;
};
// nullopt when the code is not a 16-bit integer.
std::optional<LabelCard> parse_label(std::string_view card);

// Values per card of an edit format text: the characters after its first "(" (and after a
// scale factor ending in "P") up to the first of D, I, F or E, read as an integer in 4 columns;
// 0 when there is no repeat count.
int16_t MXNPR(std::string_view format, int32_t length);

// Reads values (its size) from cards of the source by format, per_card values on each card;
// false when a card is missing or does not match. per_card 0 reads the source to its end
// and fails.
bool read_row(const CardSource& next, std::string_view format, int32_t per_card,
              std::span<float> values, const CardSeen& seen = {});

// Reads one matrix; its status (kRead, kEndOfFile or a refusal). After a refusal the source
// position is undefined.
int32_t read_matrix(const CardSource& next, const MatrixLimits& limits, Matrix& out,
                    const CardSeen& seen = {});

}  // namespace korva::matrix
