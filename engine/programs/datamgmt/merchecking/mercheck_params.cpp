// MERCHECK's set-up: the title, the parameter statement, the identification fields, the record
// length of the input and the record-type statements with their padding templates.
#include <string_view>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/merchecking/mercheck_state.h"

namespace korva::mercheck {

namespace {

using program::Printing;

constexpr auto kTable = program::keyword_table(
    program::integer_keyword("RECO", 1, 2),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::case_limit_keyword(-99999999),
    program::integer_keyword("CLOC", 2, 0),
    program::text_keyword("CONS", 12),
    program::text_keyword("BEGI", 40),
    program::integer_keyword("IDLO", 10, 0),
    program::word_set_keyword("PRIN", {"ERRO", "NOER", "BADR", "GOOD", "LOWI", "CONS", "NOCO",
        "SORT", "NOSO"}),
    program::integer_keyword("EXTR", 1, 0),
    program::integer_keyword("DUPS", 1, 0),
    program::integer_keyword("PADS", 1, 0),
    program::integer_keyword("MAXE", 1, 10),
    program::integer_keyword("MAXN", 1, 0),
    program::integer_keyword("NOSO", 1, 0),
    program::integer_keyword("DUPK", 1, 1),
    program::choice_keyword("DELE", {{"NEVE", kNever}, {"ALLM", kAllMissing},
        {"ANYM", kAnyMissing}}),
    program::integer_keyword("MAXB", 1, -1),
    program::word_set_keyword("WRIT", {"BADR"}),
    program::text_keyword("PADC", 1));
// The three sizes below must follow the table, as RDPARM is handed arrays dimensioned by them.
constexpr int kEntries = 20;
// CLOC takes 2 words, IDLO 10 and PRIN 9, and the other 17 keywords one each: 38 in all.
constexpr int kValueWords = 38;
// One term for each text, in table order: the two suffixes, CONS, BEGI and PADC.
constexpr int kStringWords = 4 + 4 + 12 + 40 + 1;
// Positions are looked up by keyword, so moving an entry in the table needs no change to the code
// that reads the values.
constexpr int vReco = kTable.value("RECO"), vInfi = kTable.value("INFI"),
              vOutf = kTable.value("OUTF"), vMaxc = kTable.value("MAXC"),
              vCloc = kTable.value("CLOC"), vCons = kTable.value("CONS"),
              vBegi = kTable.value("BEGI");
constexpr int vIdlo = kTable.value("IDLO"), vPrin = kTable.value("PRIN"),
              vExtr = kTable.value("EXTR"), vDups = kTable.value("DUPS"),
              vPads = kTable.value("PADS"), vMaxe = kTable.value("MAXE"),
              vMaxn = kTable.value("MAXN");
constexpr int vNoso = kTable.value("NOSO"), vDupk = kTable.value("DUPK"),
              vDele = kTable.value("DELE"), vWrit = kTable.value("WRIT"),
              vPadc = kTable.value("PADC");
// Words of PRIN after its first.
constexpr int pNoer = kTable.offset("PRIN", "NOER"), pBadr = kTable.offset("PRIN", "BADR"),
              pGood = kTable.offset("PRIN", "GOOD"), pLowi = kTable.offset("PRIN", "LOWI"),
              pNoco = kTable.offset("PRIN", "NOCO"), pNoso = kTable.offset("PRIN", "NOSO");

// The order of the two texts matters: read_type takes the identifier from the start of the string
// area and the padding text from just after its kIdWidth characters.
constexpr auto kTypeTable = program::keyword_table(
    program::text_keyword("RECI", kIdWidth),
    program::integer_keyword("RIDL", 1, -1),
    program::text_keyword("PAD", kRecordMax));
constexpr int kTypeEntries = 3;

// A text parameter from the string area: its value word holds its start, 0 when not given.
TextView given_text(const std::array<char, kStringWords>& strings, int32_t start, int width) {
    // Starts count from 1, hence the subtraction. A text not given comes back as an empty view,
    // which store_options tests by its size to choose a default suffix.
    return start > 0 ? TextView(strings.data() + start - 1, width) : TextView();
}

void store_options(Options& o, const std::array<int32_t, kValueWords>& v,
                   const std::array<char, kStringWords>& strings) {
    o.types = v[vReco];
    const TextView in = given_text(strings, v[vInfi], 4);
    const TextView out = given_text(strings, v[vOutf], 4);
    o.in_suffix.ref().assign(in.size() > 0 ? in : TextView(std::string_view("IN")));
    o.out_suffix.ref().assign(out.size() > 0 ? out : TextView(std::string_view("OUT")));
    o.max_cases = v[vMaxc];
    o.const_first = v[vCloc];
    o.const_last = v[vCloc + 1];
    o.has_constant = v[vCons] != 0;
    o.constant.ref().assign(given_text(strings, v[vCons], 12));
    o.start.ref().assign(given_text(strings, v[vBegi], kKeyMax));
    // The ten IDLO numbers are five pairs of first and last column; field i = 1 takes the third
    // and fourth of them.
    for (int i = 0; i < kMaxFields; ++i) {
        o.field_first[i] = v[vIdlo + 2 * i];
        o.field_last[i] = v[vIdlo + 2 * i + 1];
    }
    // Options that are on by default are switched off by their negative word (NOER, NOCO, NOSO);
    // the others are off until their word is given.
    o.print_errors = v[vPrin + pNoer] == 0;
    o.print_bad = v[vPrin + pBadr] != 0;
    o.print_good = v[vPrin + pGood] != 0;
    o.print_low = v[vPrin + pLowi] != 0;
    o.print_no_constant = v[vPrin + pNoco] == 0;
    o.print_sort = v[vPrin + pNoso] == 0;
    o.extra_threshold = v[vExtr];
    o.repeat_threshold = v[vDups];
    o.pad_threshold = v[vPads];
    o.max_bad = v[vMaxe];
    o.max_no_constant = v[vMaxn];
    o.max_sort_errors = v[vNoso];
    // An explicit 0 is taken as 1, the first occurrence.
    o.keep_occurrence = v[vDupk] == 0 ? 1 : v[vDupk];
    o.deletion = v[vDele];
    o.write_bad = v[vWrit] != 0;
    o.pad_char = v[vPadc] != 0 ? strings[size_t(v[vPadc] - 1)] : ' ';
}

bool inside(int32_t column, int32_t first, int32_t last) {
    return column >= first && column <= last;
}

// The constant's columns, and the identification fields in IDLO order.
void check_fields(Options& o, Layout& l) {
    if (o.has_constant) {
        // The order is checked before the length is taken: the columns may be any integers.
        if (o.const_first < 1 || o.const_last < o.const_first ||
            o.const_last - o.const_first >= kConstantMax)
            program::fail_step(Printing::Direct, msg::kMrcBadConstant);
    } else if (o.const_first != 0 || o.const_last != 0) {
        // Columns without a constant are only reported, then cleared, and the step goes on.
        EBEGIN(1);
        program::show(Printing::Direct, msg::kMrcConstantIgnored);
        EEND();
        o.const_first = o.const_last = 0;
    }
    if (o.field_first[0] <= 0) program::fail_step(Printing::Direct, msg::kMrcNoIdentification);
    o.fields = 0;
    l.key_length = 0;
    // The list ends at the first pair whose first column is zero, and pairs after it are ignored:
    // 1, 3, 0, 0, 7, 9 gives one field.
    for (int i = 0; i < kMaxFields && o.field_first[i] != 0; ++i) {
        const int32_t first = o.field_first[i];
        const int32_t last = o.field_last[i];
        if (first < 0 || last < first)
            program::fail_step(Printing::Direct, msg::kMrcBadField, {i + 1});
        // Compared with the room left, so that no field's length is ever added past it.
        if (last - first >= kKeyMax - l.key_length)
            program::fail_step(Printing::Direct, msg::kMrcKeyTooLong);
        l.key_length += last - first + 1;
        // Three tests cover every overlap: the constant starts in the field, ends in it, or
        // encloses it.
        if (o.has_constant &&
            (inside(o.const_first, first, last) || inside(o.const_last, first, last) ||
             inside(first, o.const_first, o.const_last)))
            program::fail_step(Printing::Direct, msg::kMrcConstantInField, {i + 1});
        o.fields = i + 1;
    }
    for (int i = 0; i < o.fields; ++i) {
        for (int j = i + 1; j < o.fields; ++j) {
            // Both ends are inclusive, so 1-3 and 3-5 overlap while 1-3 and 4-6 do not.
            if (o.field_first[i] <= o.field_last[j] && o.field_first[j] <= o.field_last[i])
                program::fail_step(Printing::Direct, msg::kMrcFieldsOverlap);
        }
    }
}

// Fields by first column (an exchange sort), then the order map.
void sort_fields(const Options& o, Layout& l) {
    // The options keep the IDLO order, in which keys are built; only these copies are sorted.
    // Fields cannot share a first column, as check_fields has refused overlaps, so the order has
    // no ties.
    for (int i = 0; i < o.fields; ++i) {
        l.sorted_first[i] = o.field_first[i];
        l.sorted_last[i] = o.field_last[i];
        l.sorted_number[i] = i + 1;
    }
    for (int i = 0; i < o.fields; ++i) {
        for (int j = i + 1; j < o.fields; ++j) {
            if (l.sorted_first[j] < l.sorted_first[i]) {
                // First column, last column and IDLO number describe one field and must be swapped
                // together.
                std::swap(l.sorted_first[i], l.sorted_first[j]);
                std::swap(l.sorted_last[i], l.sorted_last[j]);
                std::swap(l.sorted_number[i], l.sorted_number[j]);
            }
        }
    }
}

// The input's record length from its definition or its longest line.
int32_t measure_input(MercheckState& s) {
    // The suffix holds at most four characters, so the name fits in eight.
    const FixedText<8> name(TextView(std::string("DATA") + std::string(s.options.in_suffix.str())));
    int32_t maximum = kRecordMax;
    int32_t reclen = 0;
    DDOPEN(name, s.in, maximum, reclen, 1, 1);
    // Replaces the length DDOPEN returned. The file is then closed, and open_files opens it again
    // for the pass.
    reclen = fix_longest_line_length(s.in, 1);
    DDCLOSE(s.in);
    return reclen;
}

// True when two inclusive column ranges share at least one column, as 3-5 and 5-8 do.
bool overlaps(int32_t first, int32_t last, int32_t from, int32_t to) {
    return first <= to && from <= last;
}

// One record-type statement into type t; 0, or 1 for a statement in error (the step goes on
// with the next); the step ends after a failure.
int32_t read_type(MercheckState& s, int32_t t, int32_t& previous_column) {
    std::array<int32_t, kTypeEntries> slots{};
    std::array<int32_t, 3> v{};
    std::array<char, kIdWidth + kRecordMax> strings{};
    RecordType& type = s.types[size_t(t)];
    const Options& o = s.options;
    const int32_t reclen = s.layout.record_length;
    // Blanks the whole slot, key area included, before any text goes in.
    type.pad.ref().fill(kBlank);
    PRMRST();
    const int32_t result = RDPARM(kTypeTable.words(), slots, kTypeEntries, 0, v, strings);
    // Returns before the type or previous_column is changed, so the next statement still inherits
    // the last good column.
    if (result == 1) return 1;
    if (result == 2) program::fail_step(Printing::Direct, msg::kMrcTypesMissing);
    type.id.ref().assign(v[0] > 0 ? TextView(strings.data(), kIdWidth) : TextView());
    // Trailing blanks do not count as identifier, and the overlap tests below use this shorter
    // length: A1 in column 10 occupies columns 10 to 11.
    type.id_length = type.id.view().trimmed_size();
    if (type.id_length == 0) program::fail_step(Printing::Direct, msg::kMrcNoIdentifier, {t});
    // A type without RIDL takes the column of the type before it. The first type starts from 0, so
    // leaving it out there fails the column test below.
    type.column = v[1] > 0 ? v[1] : previous_column;
    previous_column = type.column;
    if (type.column <= 0 || type.column > reclen)
        program::fail_step(Printing::Direct, msg::kMrcBadIdColumn, {t});
    const int32_t last = type.column + type.id_length - 1;
    if (o.has_constant && overlaps(type.column, last, o.const_first, o.const_last))
        program::fail_step(Printing::Direct, msg::kMrcIdInConstant, {t});
    for (int i = 0; i < o.fields; ++i) {
        if (overlaps(type.column, last, o.field_first[i], o.field_last[i]))
            program::fail_step(Printing::Direct, msg::kMrcIdInField, {t});
    }
    // Limits the template to the record, leaving the key area blank.
    TextRef pad = type.pad.ref().sub(1, reclen);
    if (v[2] > 0) pad.assign(TextView(strings.data() + kIdWidth, reclen));
    if (o.pad_char != kBlank) {
        // Runs from the right and stops at the first non-blank, so blanks inside the given text
        // stay. With a record length of 8, the text AB C and the padding character 9, the template
        // becomes AB C9999. Without a text the whole record is filled.
        for (int32_t p = reclen; p >= 1 && pad(p) == kBlank; --p) pad.set(p, o.pad_char);
    }
    // Done last, so that the identifier replaces whatever the template or the padding character
    // left in its columns.
    pad.sub(type.column, type.id_length).assign(type.id.view().sub(1, type.id_length));
    return 0;
}

// ERRO is word 0 of PRIN, so BADR is 2 and NOSO is 8. Inserting or moving a word ahead of either
// one stops the build here.
static_assert(pBadr == 2 && pNoso == 8);  // CHECK-REWRITE
}  // namespace

// The order of the steps matters: the fields are checked before they are sorted, the suffix must
// be stored before the input is measured, and the record types need the record length and the
// checked fields.
int32_t set_up(MercheckState& s) {
    Options& o = s.options;
    Layout& l = s.layout;
    program::open_program(Printing::Direct, msg::kMrcHeading, msg::kMrcBanner);
    program::RunTitle title;
    if (!program::read_title(title)) program::fail_step(Printing::Direct, msg::kMrcNoTitle);
    INFOUT(title);
    program::show(Printing::Direct, msg::kMrcTitle, {title.str()});

    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringWords> strings{};
    PARUNT(1, 6);
    PRMRST();
    program::show(Printing::Direct, msg::kMrcParameters);
    const int32_t result = RDPARM(kTable.words(), slots, kEntries, 0, values, strings);
    // Result 1 ends the step with no further message from here; result 2 has its own message.
    if (result == 1) end_step();
    if (result == 2) program::fail_step(Printing::Direct, msg::kMrcNoParameters);
    // A step without record types could never place a record.
    if (values[vReco] > kMaxTypes || values[vReco] < 1)
        program::fail_step(Printing::Direct, msg::kMrcBadTypeCount);
    store_options(o, values, strings);
    check_fields(o, l);
    sort_fields(o, l);
    if (o.fields > 1) {
        int32_t ignored = 0;
        MRCORD(s, ignored);
    } else {
        // A single field is first in column order, so no sort is needed.
        l.order[0] = 1;
    }

    l.record_length = measure_input(s);
    program::show(Printing::Direct, msg::kMrcInputFile);
    program::show(Printing::Direct, msg::kMrcRecordLength, {l.record_length});
    if (l.record_length > kRecordMax)
        program::fail_step(Printing::Direct, msg::kMrcRecordTooLong);
    // Keys are cut from the record: a field past its end would read beyond it.
    for (int i = 0; i < o.fields; ++i) {
        if (o.field_last[i] > l.record_length)
            program::fail_step(Printing::Direct, msg::kMrcFieldPastRecord,
                               {i + 1, l.record_length});
    }

    // An error in one statement does not stop the loop, so the remaining statements are read and
    // checked before the step ends.
    bool statement_error = false;
    int32_t previous_column = 0;
    for (int32_t t = 1; t <= o.types; ++t) {
        if (read_type(s, t, previous_column) == 1) statement_error = true;
    }
    if (statement_error) end_step();
    int32_t layout = 0;
    MRCLAY(s, layout);
    if (layout > kLayoutOk) end_step();
    // In a slot the key area follows the record, so a constant reaching past the record would be
    // compared with key characters.
    if (o.has_constant && o.const_last > l.record_length)
        program::fail_step(Printing::Direct, msg::kMrcBadConstant);
    // With a case limit of 0 only the checks are made: MERCHECK returns on -1 without starting the
    // pass, and rc stays 0.
    if (o.max_cases == 0) {
        program::show(Printing::Direct, msg::kMrcParametersOnly);
        return -1;
    }
    return 0;
}

}  // namespace korva::mercheck
