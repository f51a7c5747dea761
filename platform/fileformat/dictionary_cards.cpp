// The dictionary cards; see dictionary_cards.h. Numbers of a card are read either as integers
// that may stand anywhere in their columns with a point rounded (read_card_integer) or as
// right-justified integer fields (read_right_integer), as each column asks.
#include "platform/fileformat/dictionary_cards.h"

#include <algorithm>
#include <numeric>

#include "platform/fileformat/numeric_field.h"

namespace korva::fileformat {

namespace {

// Columns column..column+width-1 of card, past its end blanks.
std::string columns(std::string_view card, int column, int width) {
    // Starting from blanks gives exactly width characters even when the card ends before or inside
    // the columns. The column counts from 1, and width must not be negative, since it becomes the
    // string's size.
    std::string out(static_cast<std::size_t>(width), kFieldBlank);
    for (int i = 0; i < width; ++i) {
        const std::size_t at = static_cast<std::size_t>(column - 1 + i);
        if (at < card.size()) out[static_cast<std::size_t>(i)] = card[at];
    }
    return out;
}

char column(std::string_view card, int at) {
    return static_cast<std::size_t>(at - 1) < card.size() ? card[static_cast<std::size_t>(at - 1)] : kFieldBlank;
}

bool all_blank(std::string_view card, int at, int width) {
    return columns(card, at, width).find_first_not_of(kFieldBlank) == std::string::npos;
}

// A card integer; 0 and the reason added on failure.
int32_t card_integer(std::string_view card, int at, int width, CardProblems& problems, CardReason why) {
    // The caller gets a usable 0 on failure and can tell it from a 0 on the card only by the
    // reason in problems.
    int32_t v = 0;
    if (!read_card_integer(card, at, width, v)) {
        problems.add(why);
        return 0;
    }
    return v;
}

// A right-justified integer; false (and the reason added) on failure.
bool right_integer(std::string_view card, int at, int width, int32_t& v, CardProblems& problems,
                   CardReason why) {
    if (read_right_integer(card, at, width, v)) return true;
    problems.add(why);
    return false;
}

// The record-and-column form of a variable's field.
void record_column_field(std::string_view card, const VariableContext& context, VariableCard& out) {
    CardProblems& p = out.problems;
    // A starting record that is refused falls back to the one carried from the card before, so the
    // field still gets a place and the later columns are still checked.
    const int32_t previous = context.start_record;
    int32_t start = 0;
    if (!right_integer(card, 32, 2, start, p, CardReason::kStartRecordUnreadable)) {
        start = previous;
    } else if (start < 1 && !all_blank(card, 32, 2)) {
        // Blank columns are exempt from this refusal: a 0 that comes from them goes on to the last
        // branch, which carries the previous record without noting a problem. A 0 written on the
        // card is refused.
        p.add(CardReason::kStartRecordBelowOne);
        start = previous;
    } else if (start > context.records_per_case) {
        p.add(CardReason::kStartRecordPastCase);
        start = previous;
    } else if (start == 0) {
        start = previous;
    }
    out.start_record = start;
    int32_t first_column = 0;
    if (!read_card_integer(card, 34, 2, first_column)) {
        p.add(CardReason::kColumnUnreadable);
        first_column = 1;
    }
    int32_t end_record = 0;
    // The end record is held to the same limits as the starting record but falls back to start,
    // not to the previous card's record, so a field with no usable end record ends in the record
    // it starts in.
    if (!right_integer(card, 36, 2, end_record, p, CardReason::kEndRecordUnreadable)) {
        end_record = start;
    } else if (end_record > context.records_per_case) {
        p.add(CardReason::kEndRecordPastCase);
        end_record = start;
    } else if (end_record < 1 && !all_blank(card, 36, 2)) {
        p.add(CardReason::kEndRecordBelowOne);
        end_record = start;
    } else if (end_record == 0) {
        end_record = start;
    }
    int32_t end_column = 0;
    if (!right_integer(card, 38, 2, end_column, p, CardReason::kEndColumnUnreadable)) {
        end_column = first_column;
    } else if (end_column == 0) {
        // With both records the same, an end column of 0 makes a field of one column.
        end_column = first_column;
    }
    if (first_column < 1 || first_column > 99) p.add(CardReason::kColumnOutOfRange);
    if (end_column < 1 || end_column > 99) p.add(CardReason::kEndColumnOutOfRange);
    // Both ends become columns of the whole case, 80 to a record: record 2 column 5 to record 2
    // column 9 gives location 85 and width 80 + 9 - 85 + 1 = 5. A column from 81 to 99 counts on
    // into the next record, so record 1 column 85 is location 85 too.
    out.location = (start - 1) * kRecordColumns + first_column;
    // An end before the start shows only as a width below 1, as columns 9 to 5 of one record give
    // -3; parse_variable then reports kWidthBelowOne.
    out.width = (end_record - 1) * kRecordColumns + end_column - out.location + 1;
}

}  // namespace

std::string_view card_reason_name(CardReason r) {
    // Indexed by the enum's value, so the names must stand in the order of CardReason; a reason
    // added in the middle of one needs its place in the other. A value past the table reads as
    // "Unknown".
    static constexpr std::string_view kNames[] = {
        "None",
        "DictionaryType",
        "FirstLastUnreadable",
        "LastBeforeFirst",
        "RecordsPerCaseUnreadable",
        "RecordsPerCaseZero",
        "RecordsPerCaseNegative",
        "RecordsPerCaseTooMany",
        "FormatColumn",
        "NumberUnreadable",
        "StartRecordUnreadable",
        "StartRecordBelowOne",
        "StartRecordPastCase",
        "ColumnUnreadable",
        "EndRecordUnreadable",
        "EndRecordPastCase",
        "EndRecordBelowOne",
        "EndColumnUnreadable",
        "ColumnOutOfRange",
        "EndColumnOutOfRange",
        "WidthUnreadable",
        "LocationUnreadable",
        "DecimalsUnreadable",
        "TypeUnreadable",
        "TypeUnknown",
        "Md1Unreadable",
        "Md2Unreadable",
        "WidthBelowOne",
        "LocationBelowOne",
        "WidthBelowDecimals",
        "LabelNumberUnreadable",
        "LabelNumberMismatch",
        "LabelCodeUnreadable",
        "LabelBeforeVariable",
    };
    const auto i = static_cast<std::size_t>(r);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

// Notes each problem and goes on, so one call reports everything wrong with the card and the
// result still has a format and at least 1 record per case.
DescriptorCard parse_descriptor(std::string_view card) {
    DescriptorCard d;
    CardProblems& p = d.problems;
    if (column(card, 4) != '3') p.add(CardReason::kDictionaryType);
    d.first = card_integer(card, 5, 4, p, CardReason::kFirstLastUnreadable);
    d.last = card_integer(card, 9, 4, p, CardReason::kFirstLastUnreadable);
    if (d.last < d.first) p.add(CardReason::kLastBeforeFirst);
    int32_t per_case = 0;
    if (!right_integer(card, 13, 4, per_case, p, CardReason::kRecordsPerCaseUnreadable)) {
        per_case = 1;
    } else if (per_case == 0) {
        p.add(CardReason::kRecordsPerCaseZero);
        per_case = 1;
    } else if (per_case < 0) {
        p.add(CardReason::kRecordsPerCaseNegative);
        per_case = 1;
    } else if (per_case > kMaxRecordsPerCase) {
        // Unlike the branches above, this one keeps the count as read: a card giving 51 returns 51
        // with the problem beside it.
        p.add(CardReason::kRecordsPerCaseTooMany);
    }
    d.records_per_case = per_case;
    const char form = column(card, 20);
    if (form == '1') {
        d.format = CardFormat::kLocationWidth;
    } else if (form == kFieldBlank) {
        d.format = CardFormat::kRecordColumn;
    } else {
        p.add(CardReason::kFormatColumn);
        d.format = CardFormat::kLocationWidth;
    }
    return d;
}

// The order of the steps matters: the field comes first because an alphabetic missing-data code is
// cut to the field's width, and column 41 is read before the codes because it decides whether they
// are numbers or characters.
VariableCard parse_variable(std::string_view card, const VariableContext& context) {
    VariableCard v;
    CardProblems& p = v.problems;
    v.start_record = context.start_record;
    v.recode = column(card, 1) == 'R';
    v.number = card_integer(card, 2, 4, p, CardReason::kNumberUnreadable);
    if (v.recode) v.number = -v.number;
    v.name = columns(card, 7, kVariableNameWidth);
    // An R card has its number negated above, so it takes the other branch, as does a number that
    // is 0 or unreadable. Such a card leaves start_record as the context gave it, and the next
    // variable's carried record is undisturbed.
    if (v.number > 0 && context.format == CardFormat::kRecordColumn) {
        record_column_field(card, context, v);
    } else {
        right_integer(card, 36, 4, v.width, p, CardReason::kWidthUnreadable);
        // A width left blank (or 0) is one column.
        if (v.width == 0 && context.format != CardFormat::kRecordColumn) {
            v.width = 1;
            // An unreadable width has its own problem already, so the flag marks only a width that
            // was truly blank or 0.
            v.width_read_as_one = !p.contains(CardReason::kWidthUnreadable);
        }
        v.location = card_integer(card, 32, 4, p, CardReason::kLocationUnreadable);
    }
    right_integer(card, 40, 1, v.decimals, p, CardReason::kDecimalsUnreadable);
    int32_t type_digit = 0;
    // The empty branch keeps an unreadable column 41 to one reason: its digit is not range-checked
    // as well.
    if (!right_integer(card, 41, 1, type_digit, p, CardReason::kTypeUnreadable)) {
    } else if (type_digit < 0 || type_digit > 3) {
        p.add(CardReason::kTypeUnknown);
    }
    v.type_column = column(card, 41);
    if (v.type_column != '1') {
        v.has_md1 = !all_blank(card, 45, kCodeColumns);
        if (v.has_md1) v.md1 = card_integer(card, 45, kCodeColumns, p, CardReason::kMd1Unreadable);
        // A code that cannot be read counts as absent, so the 0 that card_integer returned is not
        // taken for a missing-data value. Each code has a reason of its own, so a bad first code
        // leaves the second in force.
        if (v.has_md1 && p.contains(CardReason::kMd1Unreadable)) v.has_md1 = false;
        v.has_md2 = !all_blank(card, 52, kCodeColumns);
        if (v.has_md2) v.md2 = card_integer(card, 52, kCodeColumns, p, CardReason::kMd2Unreadable);
        if (v.has_md2 && p.contains(CardReason::kMd2Unreadable)) v.has_md2 = false;
    } else {
        // An alphabetic code is the field's own characters: the last min(width, 4) columns.
        for (int which = 0; which < 2; ++which) {
            const int at = which == 0 ? 45 : 52;
            std::string text(4, kFieldBlank);
            if (v.width < 4 && v.width > 0) {
                // The code is right-justified in its 7 columns and is moved to the left of a
                // 4-character text: for width 2 the first code comes from columns 50-51 and is
                // followed by two blanks. Widths of 4 or more, and those below 1, take columns
                // 48-51.
                text.replace(0, static_cast<std::size_t>(v.width), columns(card, at + 7 - v.width, v.width));
            } else {
                text = columns(card, at + 3, 4);
            }
            (which == 0 ? v.md1_text : v.md2_text) = text;
            (which == 0 ? v.has_md1 : v.has_md2) = text.find_first_not_of(kFieldBlank) != std::string::npos;
        }
    }
    v.reference = columns(card, 59, 4);
    v.study = columns(card, 73, 3);
    if (v.width < 1) p.add(CardReason::kWidthBelowOne);
    // Only a variable numbered from 1 has a field to place, so a recode's location is not held to
    // this.
    if (v.location < 1 && v.number > 0) p.add(CardReason::kLocationBelowOne);
    if (v.width < v.decimals) p.add(CardReason::kWidthBelowDecimals);
    switch (v.type_column) {
        // A 0 is the number in characters that a blank is: the type some writers give it.
        case ' ':
        case '0': v.type = 'C'; break;
        case '1': v.type = 'A'; break;
        case '2': v.type = 'I'; break;
        case '3': v.type = 'F'; break;
        // An unknown type keeps its own character, so a caller can show what the card holds.
        default: v.type = v.type_column; break;
    }
    return v;
}

// An unreadable number is reported once, as unreadable, and not also as a mismatch with the
// variable card before it.
CodeLabelCard parse_code_label(std::string_view card, int32_t preceding_number, int32_t card_number) {
    CodeLabelCard c;
    CardProblems& p = c.problems;
    int32_t read = 0;
    if (!read_card_integer(card, 2, 4, read)) {
        p.add(CardReason::kLabelNumberUnreadable);
        read = 0;
    } else if (read != preceding_number) {
        p.add(CardReason::kLabelNumberMismatch);
    }
    c.number = read;
    // Trailing blanks are dropped before the code is read, stopping at column 15 so that at least
    // one column is left: a 5 in column 17 with blanks after it is read from columns 15-17.
    int last = 19;
    while (last > 15 && column(card, last) == kFieldBlank) --last;
    c.code = card_integer(card, 15, last - 14, p, CardReason::kLabelCodeUnreadable);
    // Card 1 is the descriptor, so a label on card 2 has no variable card before it.
    if (card_number <= 2) p.add(CardReason::kLabelBeforeVariable);
    c.label = columns(card, 22, 51);
    return c;
}

std::vector<FieldOverlap> find_overlaps(std::span<const FieldSpan> fields) {
    std::vector<std::size_t> order(fields.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Summed in 64 bits, since a location and width near the top of int32_t would overflow.
    auto end_of = [&](std::size_t i) { return int64_t{fields[i].location} + fields[i].width - 1; };
    // The sort is stable, so fields starting in the same column keep the order they were listed
    // in. It moves indexes and not fields, because the result names places in the caller's list.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fields[a].location < fields[b].location;
    });
    std::vector<FieldOverlap> found;
    bool any = false;
    std::size_t farthest = 0;  // of the fields so far in location order, the one reaching farthest
    for (std::size_t i : order) {
        if (fields[i].width < 1) continue;
        // Comparing with the field that reaches farthest, and not with the neighbour in the order,
        // finds overlaps across a short field: of columns 1-10, 3-4 and 8-12, the third misses the
        // second but shares 8-10 with the first.
        if (any && fields[i].location <= end_of(farthest))
            found.push_back({std::min(i, farthest), std::max(i, farthest)});
        if (!any || end_of(i) > end_of(farthest)) farthest = i;
        any = true;
    }
    // The pairs were found by location; this puts them in the order of the caller's list.
    std::sort(found.begin(), found.end(), [](const FieldOverlap& a, const FieldOverlap& b) {
        return a.later != b.later ? a.later < b.later : a.earlier < b.earlier;
    });
    return found;
}

// Needs a number for every field. Fields that take no value are left out before the search and not
// after it, since a wide one could otherwise be the farthest-reaching field and hide an overlap
// between two real ones.
std::string overlap_pairs(std::span<const FieldSpan> fields, std::span<const int32_t> numbers) {
    std::vector<FieldSpan> read;
    std::vector<int32_t> readNumbers;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!takes_no_value(numbers[i])) {
            // Kept in step with readNumbers, because find_overlaps returns indexes into this
            // shortened list and not into fields.
            read.push_back(fields[i]);
            readNumbers.push_back(numbers[i]);
        }
    std::string pairs;
    for (const FieldOverlap& o : find_overlaps(read)) {
        if (!pairs.empty()) pairs += "; ";
        pairs += "variable " + std::to_string(readNumbers[o.later]) + " with variable " +
                 std::to_string(readNumbers[o.earlier]);
    }
    return pairs;
}

}  // namespace korva::fileformat
