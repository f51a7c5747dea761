// MERCHECK's set-up: the title, the parameter statement, the identification fields, the record
// length of the input and the record-type statements with their padding templates.
#include <string_view>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/merchecking/mercheck_state.h"

namespace korva::mercheck {

namespace {

using program::Printing;

// Value words: RECO 1, INFI 2, OUTF 3, MAXC 4, CLOC 5-6, CONS 7, BEGI 8, IDLO 9-18,
// PRIN 19-27, EXTR 28, DUPS 29, PADS 30, MAXE 31, MAXN 32, NOSO 33, DUPK 34, DELE 35, MAXB 36,
// WRIT 37, PADC 38.
constexpr int32_t kTable[] = {
    kKwInts,
    key_word("RECO"),
    1,
    2,
    kKwText,
    key_word("INFI"),
    4,
    kKwText,
    key_word("OUTF"),
    4,
    kKwInts,
    key_word("MAXC"),
    1,
    -99999999,
    kKwInts,
    key_word("CLOC"),
    2,
    0,
    kKwText,
    key_word("CONS"),
    12,
    kKwText,
    key_word("BEGI"),
    40,
    kKwInts,
    key_word("IDLO"),
    10,
    0,
    kKwSet,
    key_word("PRIN"),
    9,
    key_word("ERRO"),
    key_word("NOER"),
    key_word("BADR"),
    key_word("GOOD"),
    key_word("LOWI"),
    key_word("CONS"),
    key_word("NOCO"),
    key_word("SORT"),
    key_word("NOSO"),
    kKwInts,
    key_word("EXTR"),
    1,
    0,
    kKwInts,
    key_word("DUPS"),
    1,
    0,
    kKwInts,
    key_word("PADS"),
    1,
    0,
    kKwInts,
    key_word("MAXE"),
    1,
    10,
    kKwInts,
    key_word("MAXN"),
    1,
    0,
    kKwInts,
    key_word("NOSO"),
    1,
    0,
    kKwInts,
    key_word("DUPK"),
    1,
    1,
    kKwChoice,
    key_word("DELE"),
    3,
    key_word("NEVE"),
    kNever,
    key_word("ALLM"),
    kAllMissing,
    key_word("ANYM"),
    kAnyMissing,
    kKwInts,
    key_word("MAXB"),
    1,
    -1,
    kKwSet,
    key_word("WRIT"),
    1,
    key_word("BADR"),
    kKwText,
    key_word("PADC"),
    1,
};
constexpr int kEntries = 20;
constexpr int kValueWords = 38;
constexpr int kStringWords = 4 + 4 + 12 + 40 + 1;
constexpr int vReco = 0, vInfi = 1, vOutf = 2, vMaxc = 3, vCloc = 4, vCons = 6, vBegi = 7;
constexpr int vIdlo = 8, vPrin = 18, vExtr = 27, vDups = 28, vPads = 29, vMaxe = 30, vMaxn = 31;
constexpr int vNoso = 32, vDupk = 33, vDele = 34, vWrit = 36, vPadc = 37;
// Words of PRIN after its first.
constexpr int pNoer = 1, pBadr = 2, pGood = 3, pLowi = 4, pNoco = 6, pNoso = 8;

// Value words: RECI 1, RIDL 2, PAD 3; strings RECI 1-5, PAD 6-133.
constexpr int32_t kTypeTable[] = {
    kKwText, key_word("RECI"), kIdWidth,        kKwInts,    key_word("RIDL"), 1,
    -1,      kKwText,          key_word("PAD"), kRecordMax,
};
constexpr int kTypeEntries = 3;

// A text parameter from the string area: its value word holds its start, 0 when not given.
TextView given_text(const std::array<char, kStringWords>& strings, int32_t start, int width) {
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
    for (int i = 0; i < kMaxFields; ++i) {
        o.field_first[i] = v[vIdlo + 2 * i];
        o.field_last[i] = v[vIdlo + 2 * i + 1];
    }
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
    o.keep_occurrence = v[vDupk] == 0 ? 1 : v[vDupk];
    o.deletion = v[vDele];
    o.write_bad = v[vWrit] != 0;
    o.pad_char = v[vPadc] != 0 ? strings[size_t(v[vPadc] - 1)] : ' ';
}

bool inside(int32_t column, int32_t first, int32_t last) {
    return column >= first && column <= last;
}

// The constant's columns, and the identification fields in IDLO order.
int32_t check_fields(Options& o, Layout& l) {
    if (o.has_constant) {
        // The order is checked before the length is taken: the columns may be any integers.
        if (o.const_first < 1 || o.const_last < o.const_first ||
            o.const_last - o.const_first >= kConstantMax)
            return program::fail(Printing::Direct, msg::kMrcBadConstant);
    } else if (o.const_first != 0 || o.const_last != 0) {
        EBEGIN(1);
        program::show(Printing::Direct, msg::kMrcConstantIgnored);
        EEND();
        o.const_first = o.const_last = 0;
    }
    if (o.field_first[0] <= 0) return program::fail(Printing::Direct, msg::kMrcNoIdentification);
    o.fields = 0;
    l.key_length = 0;
    for (int i = 0; i < kMaxFields && o.field_first[i] != 0; ++i) {
        const int32_t first = o.field_first[i];
        const int32_t last = o.field_last[i];
        if (first < 0 || last < first)
            return program::fail(Printing::Direct, msg::kMrcBadField, {i + 1});
        // Compared with the room left, so that no field's length is ever added past it.
        if (last - first >= kKeyMax - l.key_length)
            return program::fail(Printing::Direct, msg::kMrcKeyTooLong);
        l.key_length += last - first + 1;
        if (o.has_constant &&
            (inside(o.const_first, first, last) || inside(o.const_last, first, last) ||
             inside(first, o.const_first, o.const_last)))
            return program::fail(Printing::Direct, msg::kMrcConstantInField, {i + 1});
        o.fields = i + 1;
    }
    for (int i = 0; i < o.fields; ++i) {
        for (int j = i + 1; j < o.fields; ++j) {
            if (o.field_first[i] <= o.field_last[j] && o.field_first[j] <= o.field_last[i])
                return program::fail(Printing::Direct, msg::kMrcFieldsOverlap);
        }
    }
    return 0;
}

// Fields by first column (an exchange sort), then the order map.
void sort_fields(const Options& o, Layout& l) {
    for (int i = 0; i < o.fields; ++i) {
        l.sorted_first[i] = o.field_first[i];
        l.sorted_last[i] = o.field_last[i];
        l.sorted_number[i] = i + 1;
    }
    for (int i = 0; i < o.fields; ++i) {
        for (int j = i + 1; j < o.fields; ++j) {
            if (l.sorted_first[j] < l.sorted_first[i]) {
                std::swap(l.sorted_first[i], l.sorted_first[j]);
                std::swap(l.sorted_last[i], l.sorted_last[j]);
                std::swap(l.sorted_number[i], l.sorted_number[j]);
            }
        }
    }
}

// The input's record length from its definition or its longest line.
int32_t measure_input(MercheckState& s) {
    const FixedText<8> name(TextView(std::string("DATA") + std::string(s.options.in_suffix.str())));
    int32_t maximum = kRecordMax;
    int32_t reclen = 0;
    DDOPEN(name, s.in, maximum, reclen, 1, 1);
    reclen = fix_longest_line_length(s.in, 1);
    DDCLOSE(s.in);
    return reclen;
}

bool overlaps(int32_t first, int32_t last, int32_t from, int32_t to) {
    return first <= to && from <= last;
}

// One record-type statement into type t; 0, 1 for a statement in error, or a failed rc.
int32_t read_type(MercheckState& s, int32_t t, int32_t& previous_column) {
    std::array<int32_t, kTypeEntries> slots{};
    std::array<int32_t, 3> v{};
    std::array<char, kIdWidth + kRecordMax> strings{};
    RecordType& type = s.types[size_t(t)];
    const Options& o = s.options;
    const int32_t reclen = s.layout.record_length;
    type.pad.ref().fill(kBlank);
    PRMRST();
    const int32_t result = RDPARM(kTypeTable, slots, kTypeEntries, 0, v, strings);
    if (result == 1) return 1;
    if (result == 2) return program::fail(Printing::Direct, msg::kMrcTypesMissing);
    type.id.ref().assign(v[0] > 0 ? TextView(strings.data(), kIdWidth) : TextView());
    type.id_length = type.id.view().trimmed_size();
    if (type.id_length == 0) return program::fail(Printing::Direct, msg::kMrcNoIdentifier, {t});
    type.column = v[1] > 0 ? v[1] : previous_column;
    previous_column = type.column;
    if (type.column <= 0 || type.column > reclen)
        return program::fail(Printing::Direct, msg::kMrcBadIdColumn, {t});
    const int32_t last = type.column + type.id_length - 1;
    if (o.has_constant && overlaps(type.column, last, o.const_first, o.const_last))
        return program::fail(Printing::Direct, msg::kMrcIdInConstant, {t});
    for (int i = 0; i < o.fields; ++i) {
        if (overlaps(type.column, last, o.field_first[i], o.field_last[i]))
            return program::fail(Printing::Direct, msg::kMrcIdInField, {t});
    }
    TextRef pad = type.pad.ref().sub(1, reclen);
    if (v[2] > 0) pad.assign(TextView(strings.data() + kIdWidth, reclen));
    if (o.pad_char != kBlank) {
        for (int32_t p = reclen; p >= 1 && pad(p) == kBlank; --p) pad.set(p, o.pad_char);
    }
    pad.sub(type.column, type.id_length).assign(type.id.view().sub(1, type.id_length));
    return 0;
}

}  // namespace

int32_t set_up(MercheckState& s) {
    Options& o = s.options;
    Layout& l = s.layout;
    program::open_program(Printing::Direct, msg::kMrcHeading, msg::kMrcBanner);
    program::RunTitle title;
    if (!program::read_title(title)) return program::fail(Printing::Direct, msg::kMrcNoTitle);
    INFOUT(title);
    program::show(Printing::Direct, msg::kMrcTitle, {title.str()});

    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringWords> strings{};
    PARUNT(1, 6);
    PRMRST();
    program::show(Printing::Direct, msg::kMrcParameters);
    const int32_t result = RDPARM(kTable, slots, kEntries, 0, values, strings);
    if (result == 1) return kStepFailed;
    if (result == 2) return program::fail(Printing::Direct, msg::kMrcNoParameters);
    // A step without record types could never place a record.
    if (values[vReco] > kMaxTypes || values[vReco] < 1)
        return program::fail(Printing::Direct, msg::kMrcBadTypeCount);
    store_options(o, values, strings);
    if (const int32_t rc = check_fields(o, l); rc != 0) return rc;
    sort_fields(o, l);
    if (o.fields > 1) {
        int32_t ignored = 0;
        MRCORD(s, ignored);
    } else {
        l.order[0] = 1;
    }

    l.record_length = measure_input(s);
    program::show(Printing::Direct, msg::kMrcInputFile);
    program::show(Printing::Direct, msg::kMrcRecordLength, {l.record_length});
    if (l.record_length > kRecordMax)
        return program::fail(Printing::Direct, msg::kMrcRecordTooLong);
    // Keys are cut from the record: a field past its end would read beyond it.
    for (int i = 0; i < o.fields; ++i) {
        if (o.field_last[i] > l.record_length)
            return program::fail(Printing::Direct, msg::kMrcFieldPastRecord,
                                 {i + 1, l.record_length});
    }

    bool statement_error = false;
    int32_t previous_column = 0;
    for (int32_t t = 1; t <= o.types; ++t) {
        const int32_t rc = read_type(s, t, previous_column);
        if (rc == 1) statement_error = true;
        if (rc > 1) return rc;
    }
    if (statement_error) return kStepFailed;
    int32_t layout = 0;
    MRCLAY(s, layout);
    if (layout > kLayoutOk) return kStepFailed;
    if (o.has_constant && o.const_last > l.record_length)
        return program::fail(Printing::Direct, msg::kMrcBadConstant);
    if (o.max_cases == 0) {
        program::show(Printing::Direct, msg::kMrcParametersOnly);
        return -1;
    }
    return 0;
}

}  // namespace korva::mercheck
