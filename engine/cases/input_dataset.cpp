// Input dataset open, layout and close. The loader reads the whole dictionary and reports every
// dictionary error before the open fails; messages 82-85 end it at once. ISR09 is emptied
// whenever the loader restarts its record counter, so the record numbers it stores always name
// the records this run wrote.

#include "engine/cases/input_dataset.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/run_flags.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/recode/compiled_program.h"
#include "platform/fileformat/dictionary_cards.h"

namespace korva {

namespace {

constexpr std::string_view kLabelFile = "09";

// Allocates a block of at least nbytes (at least one word); the stop when there is no room.
int32_t allocate(int32_t nbytes) {
    int32_t n = std::max(nbytes, 4);
    return WSGET(n, 1);
}

void trim(int32_t index, int32_t nbytes) {
    if (index > 0) WSTRIM(index, std::max(nbytes, 4));
}

void free_block(int32_t index) {
    if (index > 0) WSFREE(index);
}

void load_filter(int32_t index, const Workspace& W) {
    if (index == 0) {
        FLTCOM.set_term_count(0);
        return;
    }
    std::memcpy(FLTCOM.bytes.data(), W.bytes(index, kFilterBytes), kFilterBytes);
}

// Message 83 (dictionary variable) or 84 (recode variable) for variable number; the load fails.
void report_undefined(int32_t number) {
    FixedText<5> id;
    VARID(number, id, 5, 2, 1);
    EBEGIN(2);
    print_message(number < 0 ? msg::kRecodeVariableNotDefined : msg::kVariableNotDefined,
                  {id.str()});
    EEND();
    DSFAIL();
}

// After the whole dictionary was read: a warning when its variable records (described of them,
// numbered lowest to highest) do not reach from the descriptor's first variable number to its
// last. Numbers may leave gaps (an output dataset keeps the numbers of the variables it copies);
// a descriptor whose numbers could not be read or are reversed was reported already.
void check_variable_range(int32_t described, int32_t lowest, int32_t highest) {
    if (DICCOM.first < 1 || DICCOM.last < DICCOM.first || described == 0) return;
    if (lowest == DICCOM.first && highest == DICCOM.last) return;
    EBEGIN(1);
    print_message(msg::kDicVariableCount,
                  {DICCOM.last - DICCOM.first + 1, DICCOM.first, DICCOM.last, described, lowest, highest});
    EEND();
}

// A variable of the dictionary with a field in the case, for the overlap warning.
struct DescribedField {
    int32_t number = 0;
    std::string name;  // trailing blanks left out
};

// After the whole dictionary was read: a warning for each field that shares columns with
// another (the file format finds them). Fields may share columns on purpose (a date and its
// year), so nothing is refused.
void warn_overlapping_fields(const std::vector<DescribedField>& described,
                             const std::vector<fileformat::FieldSpan>& spans) {
    const std::vector<fileformat::FieldOverlap> overlaps = fileformat::find_overlaps(spans);
    if (overlaps.empty()) return;
    EBEGIN(1);
    for (const fileformat::FieldOverlap& o : overlaps) {
        const DescribedField& a = described[o.earlier];
        const DescribedField& b = described[o.later];
        print_message(msg::kDicFieldsOverlap,
                      {b.number, std::string_view(b.name), a.number, std::string_view(a.name)});
    }
    EEND();
}

// One warning line per variable named.
void warn_each(int32_t message, const std::vector<DescribedField>& variables) {
    if (variables.empty()) return;
    EBEGIN(1);
    for (const DescribedField& v : variables) print_message(message, {v.number, std::string_view(v.name)});
    EEND();
}

// After the whole dictionary was read: a warning naming each variable whose width was left blank
// or 0, which reads as one column (a mark of 80 would read as 8).
void warn_widths_read_as_one(const std::vector<DescribedField>& variables) {
    warn_each(msg::kDicWidthReadAsOne, variables);
}

void report_line(int32_t number) {
    EBEGIN(2);
    print_message_line(number);
    EEND();
    DSFAIL();
}

// Every per-entry column, in the order they are freed.
constexpr DsdescWord kColumns[] = {LOCCOL, WIDCOL, DECCOL, MD1COL, MD2COL, TYPCOL,
                                   VARCOL, REFCOL, CFCOL,  CNCOL,  TKCOL};
constexpr DsdescWord kWorkColumns[] = {WLOCOL, WWICOL, WDECOL, WTYPCOL};

int32_t column_bytes(DsdescWord col, int32_t n) {
    switch (col) {
        case TYPCOL:
        case WTYPCOL:
            return n;
        case MD1COL:
        case MD2COL:
        case REFCOL:
        case TKCOL:
            return 4 * n;
        default:
            return 2 * n;
    }
}

void fill_entry(const Dataset& D, int32_t k, const DictVariable& v, bool names) {
    D.set_i16(LOCCOL, k, v.location);
    D.set_i16(WIDCOL, k, v.width);
    D.set_i16(DECCOL, k, v.decimals);
    D.set_chr(TYPCOL, k, v.type);
    D.set_i32(MD1COL, k, v.md1);
    D.set_i32(MD2COL, k, v.md2);
    D.word_text(REFCOL, k).assign(v.reference.view());
    if (names) D.name(k).assign(v.name.view());
}

void list_variable(TextView record, int32_t listing) {
    if (listing == 0) return;
    DictRecord image(record);
    int32_t status = 0;
    TRCPRS(image, DICCOM.format, DICCOM.dict_type, status);
    // The listing shows the width that is read: a blank or 0 width of a location-and-width
    // record is one column.
    if (status == 0 && DICCOM.format == '1' && load_i16(image.data() + 32) == 0)
        store_i16(image.data() + 32, 1);
    if (status == 0) {
        DICLST(image);
    } else {
        DICLSB(record);
    }
}

// The names and missing-data codes that the step's NAME and MDCODES statements give, from the
// loaded recode program (empty when the step has none).
struct RecodeOverrides {
    std::vector<NameOverride> names;
    std::vector<MdOverride> md;
    VariableOverrides view() const { return {names, md, RCLCOM.NMD1}; }
};

RecodeOverrides recode_overrides(const Workspace& W) {
    RecodeOverrides o;
    for (int32_t i = 0; i < RCLCOM.NNAME; ++i) {
        const int32_t w = RCLCOM.names + i * (kNameEntryBytes / Workspace::kWordBytes);
        o.names.push_back({W.i32(w), FixedText<kNameWidth>(W.text(w + 1, kNameWidth))});
    }
    for (int32_t i = 0; i < RCLCOM.NMD1 + RCLCOM.NMD2; ++i) {
        const int32_t w = RCLCOM.mdcodes + i * (kMdEntryBytes / Workspace::kWordBytes);
        o.md.push_back({W.i32(w), W.f32(w + 1)});
    }
    return o;
}

// Entry k of the recode program's variable list RCVLST.
int16_t recode_variable(const Workspace& W, int32_t k) { return W.i16(RCLCOM.variables, k); }

void copy_entry(const Dataset& D, int32_t from, int32_t to) {
    Workspace& W = D.workspace();
    for (DsdescWord col : kColumns) {
        const int32_t size = column_bytes(col, 1);
        unsigned char* base = W.bytes(D.get(col), size * std::max(from, to));
        std::memmove(base + size * (to - 1), base + size * (from - 1), static_cast<size_t>(size));
    }
}

// The recode program's value array and constant table as byte blocks of the workspace.
std::span<unsigned char> recode_values(Workspace& W) {
    const int32_t n = 4 * std::max<int32_t>(RCLCOM.NVAR, 0);
    return {W.bytes(RCLCOM.values, n), static_cast<size_t>(n)};
}
std::span<unsigned char> recode_constants(Workspace& W) {
    const int32_t n = 4 * std::max<int32_t>(RCLCOM.NCONS, 0);
    return {W.bytes(RCLCOM.constants, n), static_cast<size_t>(n)};
}

// Frees the loaded program's blocks once; RCLCOM then holds no program.
void free_recode_program() {
    const struct {
        int32_t count, block;
    } blocks[] = {{RCLCOM.NATAB, RCLCOM.atable},   {RCLCOM.NLTAB, RCLCOM.ltable},
                  {RCLCOM.NNAME, RCLCOM.names},    {RCLCOM.NMD1 + RCLCOM.NMD2, RCLCOM.mdcodes},
                  {RCLCOM.NRSET, RCLCOM.reset},    {RCLCOM.NCONS, RCLCOM.constants},
                  {RCLCOM.NVAR, RCLCOM.variables}, {RCLCOM.NVAR, RCLCOM.slots_a},
                  {RCLCOM.NVAR, RCLCOM.slots_b},   {RCLCOM.NVAR, RCLCOM.values}};
    for (const auto& b : blocks)
        if (b.count > 0) free_block(b.block);
    reset_rclcom();
}

constexpr std::string_view kBuiltName = "Recoded Variable";
constexpr int32_t kBuiltIdColumn = 18;  // the "R" identifier in the built name
constexpr int32_t kBuiltTypeCode = 3;   // floating point
constexpr int32_t kBuiltWidth = 4;
constexpr int32_t kBuiltDecimals = 2;
constexpr std::string_view kBuiltStudy = "REC";

// Gives every entry of recode variable number (negative) that the dictionary did not define
// the built "Recoded Variable" record; it goes to ISR09 when option 3 asks for it.
void build_recode_entry(const Dataset& D, int32_t number, int32_t slots, int32_t listing,
                        TextView options, const VariableOverrides& overrides) {
    FixedText<kNameWidth> name(kBuiltName);
    VARID(number, name.ref(), 6, 3, kBuiltIdColumn);
    DictRecord record;
    int32_t location = 0;
    TRCBLD(record, static_cast<int16_t>(number), name, kBuiltTypeCode, location, kBuiltWidth,
           kBuiltDecimals, kMd1Absent, kMd2Absent, 0, FixedText<4>(), kBuiltStudy);
    DictVariable v;
    VARCHK(record, v, overrides);
    int32_t isr = 0;
    if (options(3) == '1') {
        ISRWRT(kLabelFile, DICCOM.isr09_records, record, kDictRecordWidth);
        isr = DICCOM.isr09_records;
    }
    for (int32_t k = 1; k <= slots; ++k) {
        if (D.i16(VARCOL, k) != number || D.chr(TYPCOL, k) != '*') continue;
        fill_entry(D, k, v, options(2) == '1');
        D.set_i32(TKCOL, k, isr);
    }
    list_variable(record, listing);
}

// The recode range: entries first..first+nrec-1 hold the variables of RCVLST in order; the
// ones the dictionary lacks are built, and the codes become reals as the executor reads them.
// slots: the entries in use. False after a message that ends the load.
bool join_recode_range(const Dataset& D, int32_t first, int32_t slots, int32_t listing,
                       TextView options, const VariableOverrides& overrides) {
    const Workspace& W = D.workspace();
    const int32_t nrec = D.get(NRCVAR);
    for (int32_t k = 1; k <= slots; ++k) {
        const int32_t number = D.i16(VARCOL, k);
        if (number >= 0 || D.chr(TYPCOL, k) != '*') continue;
        bool defined = false;
        for (int32_t j = 1; j <= nrec && !defined; ++j) defined = recode_variable(W, j) == number;
        if (defined) build_recode_entry(D, number, slots, listing, options, overrides);
    }
    for (int32_t k = first; k < first + nrec; ++k) {
        if (D.chr(TYPCOL, k) == '*') {
            report_undefined(D.i16(VARCOL, k));
            return false;
        }
        if (D.chr(TYPCOL, k) == 'A') continue;  // alphabetic codes stay characters
        const struct {
            DsdescWord col;
            int32_t absent;
            float absent_real;
        } codes[] = {{MD1COL, kMd1Absent, kMd1AbsentReal}, {MD2COL, kMd2Absent, kMd2AbsentReal}};
        for (const auto& c : codes) {
            const int32_t code = D.i32(c.col, k);
            float real = c.absent_real;
            if (code != c.absent) {
                char src[4], dst[4];
                store_i32(src, code);
                int32_t status = 0;
                CNVFLD(TextView(src, 4), 1, 4, D.i16(DECCOL, k), 'I', TextRef(dst, 4), 1, 4, 0, 'F',
                       TextView(), status);
                if (status == 0) real = load_f32(dst);
            }
            D.set_i32(c.col, k, std::bit_cast<int32_t>(real));
        }
    }
    return true;
}

// Fills the case reader's two arrays of the recode program: per RCVLST entry, its dataset
// entry (dictionary variables only) and its position among the nv requested entries. A recode
// variable requested twice could not receive its one result: message 82.
bool link_recode_variables(const Dataset& D, int32_t nv) {
    Workspace& W = D.workspace();
    const int32_t first = D.get(RCSLOT);
    for (int32_t k = 1; k <= D.get(NRCVAR); ++k) {
        const int16_t number = recode_variable(W, k);
        int32_t position = 0;
        for (int32_t i = 1; i <= nv; ++i) {
            if (D.i16(VARCOL, i) != number) continue;
            if (position != 0) {
                report_line(msg::kRecodeVariableTwice);
                return false;
            }
            position = i;
        }
        W.set_i16(RCLCOM.slots_a, k, static_cast<int16_t>(number > 0 ? first + k - 1 : 0));
        W.set_i16(RCLCOM.slots_b, k, static_cast<int16_t>(position));
    }
    RCLCOM.first_slot = first;
    return true;
}

// The loader: reads the dictionary into the columns. nv IN as given to OPNDIC; OUT the count of
// requested entries. Failures are in DICCOM.
void LODDIC(const Dataset& D, int32_t& nv, std::span<int16_t> vars, int32_t listing,
            TextView options, DdfcbRecord& fcb) {
    if (!DICCOM.owns_isr09) {
        DICCOM.owns_isr09 = true;
        DICCOM.isr09_records = 0;
        ISRDEL(kLabelFile);
    }
    DICCOM.failed = DICCOM.failed2 = false;
    const bool names = options(2) == '1';
    const int32_t nterm = D.get(NFTERM);
    const int32_t nrec = D.get(NRCVAR);
    const int32_t capacity = D.get(NENTRY);
    const int32_t all = nv < 0 ? -nv : 0;
    const Workspace& W = D.workspace();
    const RecodeOverrides overrides = recode_overrides(W);
    int32_t entries = 0;   // requested and filter entries
    int32_t matching = 0;  // entries that may match a variable record
    if (nv > 0) {
        for (int32_t k = 1; k <= nv; ++k) D.set_i16(VARCOL, k, vars[static_cast<size_t>(k - 1)]);
        for (int32_t t = 1; t <= nterm; ++t) D.set_i16(VARCOL, nv + t, FLTCOM.variable(t));
        for (int32_t k = 1; k <= nrec; ++k)
            D.set_i16(VARCOL, nv + nterm + k, recode_variable(W, k));
        entries = nv + nterm;
        matching = entries + nrec;
    }
    for (int32_t k = 1; k <= capacity; ++k) {
        D.set_chr(TYPCOL, k, '*');
        D.set_i16(CFCOL, k, 0);
        D.set_i16(CNCOL, k, 0);
        D.set_i32(TKCOL, k, 0);
    }

    FixedText<kDictReadMax> line;
    int32_t length = 0, end = 0;
    fcb.tab_read = false;
    DDREAD(fcb, line, length, end);
    DictRecord record(line.view());
    DICCOM.record_number = 1;
    DICCOM.record_tab = fcb.tab_read;
    DESCHK(record);
    if (listing != 0 && options(6) == '1') LSTTTL(0, message_text(msg::kInputDictionaryTitle));

    std::vector<int32_t> filled;  // entries the last stored variable record filled
    int32_t stored_number = 0, first_label = 0, labels = 0, found = 0;
    int32_t described = 0, lowest = 0, highest = 0;  // the variable records and their numbers
    auto credit = [&] {
        for (int32_t k : filled) {
            D.set_i16(CFCOL, k, labels > 0 ? first_label : 0);
            D.set_i16(CNCOL, k, labels);
        }
        labels = 0;
        first_label = 0;
    };
    std::vector<DescribedField> fields;  // the variables with a field, in card order
    std::vector<fileformat::FieldSpan> spans;
    std::vector<DescribedField> widths_read_as_one;
    std::vector<DescribedField> numbered_below_one;
    bool ended_early = false;
    while (true) {
        fcb.tab_read = false;
        DDREAD(fcb, line, length, end);
        if (end != 0) break;
        record = DictRecord(line.view());
        ++DICCOM.record_number;
        DICCOM.record_tab = fcb.tab_read;
        if (record(1) == 'T') {
            credit();
            filled.clear();
            DictVariable v;
            VARCHK(record, v, overrides.view());
            lowest = described++ == 0 ? v.number : std::min(lowest, v.number);
            highest = std::max(highest, v.number);
            const TextView name = v.name.view();
            const DescribedField named{v.number, std::string(name.sub(1, name.trimmed_size()).str())};
            if (!fileformat::takes_no_value(v.number)) {
                fields.push_back(named);
                spans.push_back({v.location, v.width});
                if (v.width_read_as_one) widths_read_as_one.push_back(named);
            } else {
                numbered_below_one.push_back(named);
            }
            // Every variable of the file counts, requested or not: its bytes are in each record.
            if (v.type == 'I' || v.type == 'F') D.set(BINREC, 1);
            if (nv > 0) {
                for (int32_t k = 1; k <= matching; ++k)
                    if (D.i16(VARCOL, k) == v.number) filled.push_back(k);
            } else if (found == all) {
                report_line(msg::kVariableListFull);
                ended_early = true;
                break;
            } else {
                ++found;
                D.set_i16(VARCOL, found, v.number);
                filled.push_back(found);
            }
            if (filled.empty()) continue;
            ISRWRT(kLabelFile, DICCOM.isr09_records, record, kDictRecordWidth);
            for (int32_t k : filled) {
                fill_entry(D, k, v, names);
                D.set_i32(TKCOL, k, DICCOM.isr09_records);
            }
            stored_number = v.number;
            list_variable(record, listing);
        } else if (record(1) == 'C' && !filled.empty()) {
            int32_t number = stored_number, code = 0;
            CCHK(record, number, code);
            ISRWRT(kLabelFile, DICCOM.isr09_records, record, kDictRecordWidth);
            if (labels++ == 0) first_label = DICCOM.isr09_records;
            if (listing > 1 || listing < -1) DICLST(record);
        }
    }
    if (!ended_early) credit();
    DDCLOSE(fcb);
    DICCOM.record_tab = false;
    if (ended_early) return;
    check_variable_range(described, lowest, highest);
    warn_overlapping_fields(fields, spans);
    warn_widths_read_as_one(widths_read_as_one);
    // A number below 1 is a recoded variable's: its columns are never read, so it lists blank.
    warn_each(msg::kDicNumberBelowOne, numbered_below_one);
    int32_t first = nv + nterm + 1;  // the first entry of the recode range
    if (nv < 0) {
        if (found + nrec > all) {
            report_line(msg::kVariableListFull);
            return;
        }
        first = found + 1;
        for (int32_t k = 1; k <= nrec; ++k) {
            const int16_t number = recode_variable(W, k);
            D.set_i16(VARCOL, found + k, number);
            for (int32_t j = 1; j <= found && number > 0; ++j) {
                if (D.i16(VARCOL, j) != number) continue;
                copy_entry(D, j, found + k);
                break;
            }
        }
        nv = found;
        for (int32_t k = 1; k <= found; ++k) vars[static_cast<size_t>(k - 1)] = D.i16(VARCOL, k);
        entries = found;
        matching = found + nrec;
    }
    D.set(RCSLOT, first);
    if (!join_recode_range(D, first, matching, listing, options, overrides.view())) return;
    for (int32_t t = 1; t <= nterm; ++t) {
        int32_t k = 1;
        while (k <= entries && D.i16(VARCOL, k) != FLTCOM.variable(t)) ++k;
        if (k > entries || D.chr(TYPCOL, k) == '*') {
            report_undefined(FLTCOM.variable(t));
            return;
        }
        FLTCOM.set_var_index(t, static_cast<int16_t>(k));
        if (D.chr(TYPCOL, k) == 'A' && FLTCOM.term_has_number(t)) {
            FixedText<5> id;
            VARID(FLTCOM.variable(t), id, 5, 2, 1);
            EBEGIN(1);
            print_message(msg::kFilterNumberOnText, {id.str()});
            EEND();
        }
    }
    if (D.get(RECFLG) != 0 && !link_recode_variables(D, nv)) return;
    for (int32_t k = 1; k <= nv; ++k) {
        if (D.chr(TYPCOL, k) == '*') {
            report_undefined(D.i16(VARCOL, k));
            return;
        }
    }
}

}  // namespace

int32_t dataset_suffix(TextView suffix) {
    FixedText<4> text(suffix.sub(1, 4));
    return load_i32(text.data());
}

void DSFAIL() { DICCOM.failed = DICCOM.failed2 = true; }

void check_copied_numbers(int32_t dataset, Workspace& W) {
    if (dataset > 0) Dataset(W, dataset).set(CPYCHK, 1);
}

void OPNDIC(int32_t& dataset, TextView options, int32_t listing, int32_t& length, int32_t& nv,
            std::span<int16_t> vars, char conv, int32_t& badmode, int32_t mdsub,
            int32_t filter_index, int32_t& recflag, Workspace& W) {
    recflag = RUNFLG.recode_active;
    if (recflag == 0) {
        reset_rclcom();
    } else {
        RCLOAD(W);
    }
    DICCOM.start_record = 1;
    DICCOM.parse_start_record = 1;
    char suffix_chars[4];
    store_i32(suffix_chars, dataset);
    const FixedText<4> suffix(TextView(suffix_chars, 4));
    DdName dictname;
    dictname.ref().sub(1, 4).assign(std::string_view("DICT"));
    dictname.ref().sub(5, 4).assign(suffix.view());

    const int32_t block = allocate((kDescriptorWords + 1) * Workspace::kWordBytes);
    const int32_t d = block + 1;
    for (int32_t w = block; w <= d + kDescriptorWords - 1; ++w) W.set_i32(w, 0);
    const Dataset D(W, d);
    W.text(d + SUFFIX, 4).assign(suffix.view());

    DdfcbRecord fcb;
    int32_t maximum = kDictReadMax, reclen = 0;
    DDOPEN(dictname, fcb, maximum, reclen, 1, 1);

    load_filter(filter_index, W);
    const int32_t nterm = FLTCOM.term_count();
    const int32_t nrec = RCLCOM.NVAR;
    const int32_t n = nterm + nrec + std::abs(nv) + 1;
    const bool names = options(2) == '1';
    D.set(NAMCOL, allocate(names ? 24 * n : 24));
    for (DsdescWord col : kColumns) D.set(col, allocate(column_bytes(col, n)));
    D.set(CONV, static_cast<unsigned char>(conv));
    D.set(MDSUB, mdsub);
    badmode %= 10;
    D.set(BADMODE, badmode);
    D.set(FILTIX, filter_index);
    D.set(RECFLG, recflag);
    D.set(NFTERM, nterm);
    D.set(NRCVAR, nrec);
    D.set(NENTRY, n);

    if (RUNFLG.first_open != 0) {
        DICCOM.owns_isr09 = false;
        RUNFLG.first_open = 0;
    }
    LODDIC(D, nv, vars, listing, options, fcb);
    if (DICCOM.failed || DICCOM.failed2) {
        dataset = -1;
        if (DICCOM.owns_isr09) {
            ISRDEL(kLabelFile);
            DICCOM.owns_isr09 = false;
        }
        return;
    }
    if (filter_index != 0)
        std::memcpy(W.bytes(filter_index, kFilterBytes), FLTCOM.bytes.data(), kFilterBytes);
    D.set(NV, nv);
    D.set(NRECS, DICCOM.records_per_case);
    const int32_t used = nterm + nv + nrec + 1;
    if (names) {
        trim(D.get(NAMCOL), 24 * std::max(nv, 1));
    } else {
        free_block(D.get(NAMCOL));
        D.set(NAMCOL, 0);
    }
    for (DsdescWord col : kColumns) trim(D.get(col), column_bytes(col, used));
    for (DsdescWord col : kWorkColumns) D.set(col, allocate(column_bytes(col, used)));
    D.set(NENTRY, used);
    WRKLAY(conv, length, D.get(WIDCOL), D.get(TYPCOL), D.get(DECCOL), D.get(WLOCOL), D.get(WWICOL),
           D.get(WTYPCOL), D.get(WDECOL), used, W);
    D.set(STATE, -1);
    dataset = d;
}

void WRKLAY(char conv, int32_t& length, int32_t widcol, int32_t typcol, int32_t deccol,
            int32_t wlocol, int32_t wwicol, int32_t wtypcol, int32_t wdecol, int32_t count,
            Workspace& W) {
    int32_t location = 1;
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t width = W.i16(widcol, k);
        const int32_t decimals = W.i16(deccol, k);
        const char type = static_cast<char>(W.byte(typcol, k));
        char wtype = type;
        int32_t wwidth = width, wdec = decimals;
        if (conv != 'O' && conv != 'A') {
            wtype = type == 'A' ? 'A' : conv;
            wwidth = 4;
            wdec = 0;
            if (conv == 'C' || conv == 'D') {
                wwidth = type == 'F' ? 10 : type == 'I' ? 2 * width + 2 : width;
                if (conv == 'D' && decimals > 0) ++wwidth;
                wdec = decimals;
            }
        }
        W.set_i16(wlocol, k, static_cast<int16_t>(location));
        W.set_i16(wwicol, k, static_cast<int16_t>(wwidth));
        W.set_i16(wdecol, k, static_cast<int16_t>(wdec));
        W.set_byte(wtypcol, k, static_cast<unsigned char>(wtype));
        location += wwidth;
    }
    length = location - 1;
}

namespace {

// The missing-data codes in working form, and the check that missing-data substitution without
// a binary conversion letter finds one working type throughout.
void convert_missing_codes(const Dataset& D, int32_t nv) {
    for (int32_t k = 1; k <= nv; ++k) {
        const char wtype = D.chr(WTYPCOL, k);
        if (wtype == 'A') continue;
        const bool real = wtype == 'F';
        const char target = real ? 'F' : 'I';
        const int32_t tdec = real ? 0 : D.i16(WDECOL, k);
        const struct {
            DsdescWord col;
            int32_t absent;
        } codes[] = {{MD1COL, kMd1Absent}, {MD2COL, kMd2Absent}};
        for (const auto& c : codes) {
            char src[4], dst[4];
            const int32_t code = D.i32(c.col, k);
            store_i32(src, code);
            const bool absent = code == c.absent;
            int32_t status = 0;
            CNVFLD(TextView(src, 4), 1, 4, absent ? 0 : D.i16(DECCOL, k), 'I', TextRef(dst, 4), 1,
                   4, absent ? 0 : tdec, target, TextView(), status);
            if (status != 0) {
                store_i32(src, c.absent);
                CNVFLD(TextView(src, 4), 1, 4, 0, 'I', TextRef(dst, 4), 1, 4, 0, target, TextView(),
                       status);
            }
            D.set_i32(c.col, k, load_i32(dst));
        }
    }
    const char conv = static_cast<char>(D.get(CONV));
    if (D.get(MDSUB) != 0 && conv != 'F' && conv != 'I' && nv > 0) {
        const char letter = D.chr(WTYPCOL, 1);
        bool same = letter == 'F' || letter == 'I';
        for (int32_t k = 2; k <= nv && same; ++k) same = D.chr(WTYPCOL, k) == letter;
        if (!same) {
            print_message_line(msg::kSubstitutionNeedsBinary);
            DSFAIL();
        }
    }
}

}  // namespace

bool layout_open(int32_t dataset, Workspace& W) { return Dataset(W, dataset).get(STATE) == -1; }

void complete_layout(int32_t dataset, WorkingPositions positions, int32_t& reclen, Workspace& W) {
    const Dataset D(W, dataset);
    const int32_t nv = D.get(NV);
    if (positions == WorkingPositions::Consecutive) {
        int32_t location = 1;
        for (int32_t k = 1; k <= nv; ++k) {
            D.set_i16(WLOCOL, k, location);
            location += D.i16(WWICOL, k);
        }
        reclen = location - 1;
    } else {
        // A location set further on than the end of the variable before it stays: the gap
        // stays in the record.
        int32_t length = 1;
        for (int32_t k = 1; k < nv; ++k) {
            const int32_t end = D.i16(WLOCOL, k) + D.i16(WWICOL, k);
            D.set_i16(WLOCOL, k + 1, std::max(end, int32_t(D.i16(WLOCOL, k + 1))));
            length = std::max(length, end);
        }
        if (nv > 0) length = std::max(length, D.i16(WLOCOL, nv) + D.i16(WWICOL, nv));
        reclen = length - 1;
    }
    convert_missing_codes(D, nv);
    D.set(STATE, 0);
    D.set(RECLEN, reclen);
}

void SETDIC(int32_t dataset, int32_t& reclen, Workspace& W) {
    const Dataset D(W, dataset);
    if (D.get(STATE) != -1) {
        print_message_line(msg::kLayoutAlreadySet);
        DSFAIL();
        reclen = D.get(RECLEN);
        return;
    }
    complete_layout(dataset, WorkingPositions::Consecutive, reclen, W);
}

int32_t CLSDS(int32_t dataset, int32_t mode, Workspace& W) {
    if (dataset < 1) return 0;
    const Dataset D(W, dataset);
    const int32_t bad = D.get(NBADC);
    if (D.get(STATE) > 0) {
        say_pass_counts(dataset, W);
        DDCLOSE(D.fcb());
        D.set(STATE, 0);
        free_block(D.case_buffer());  // the case plan with it
        D.set_case_buffer(0);
        D.set(PLANIX, 0);
    }
    const bool recode = D.get(RECFLG) != 0;
    if (mode == 0) {
        // A second pass starts like the first: no values left from the last case, and the
        // random generators back at their seeds.
        if (recode) {
            RVZERO(RCLCOM.NVAR, recode_values(W));
            if (RCLCOM.NCONS > 0) RVINIT(recode_constants(W));
        }
        return bad;
    }
    free_block(D.get(NAMCOL));
    for (DsdescWord col : kColumns) free_block(D.get(col));
    for (DsdescWord col : kWorkColumns) free_block(D.get(col));
    if (recode) free_recode_program();
    free_block(dataset - 1);
    if (mode > 0 && DICCOM.owns_isr09) {
        ISRDEL(kLabelFile);
        DICCOM.owns_isr09 = false;
    }
    return bad;
}

int32_t DSNBAD(int32_t dataset, Workspace& W) {
    if (dataset <= 0) stop_with_message_line(msg::kDatasetNotOpen);
    return Dataset(W, dataset).get(NFBAD);
}

int32_t DSNRD(int32_t dataset, Workspace& W) {
    if (dataset <= 0) stop_with_message_line(msg::kDatasetNotOpen);
    return Dataset(W, dataset).get(NREAD);
}

void DSCOLS(int32_t dataset, DatasetColumns& out, Workspace& W) {
    const Dataset D(W, dataset);
    out = DatasetColumns{D.get(WLOCOL), D.get(WWICOL), D.get(WDECOL), D.get(WTYPCOL),
                         D.get(MD1COL), D.get(MD2COL), D.get(NAMCOL)};
}

void RVZERO(int16_t count, std::span<unsigned char> array) {
    const size_t n = std::min(array.size(), 4 * static_cast<size_t>(std::max<int16_t>(count, 0)));
    std::fill_n(array.begin(), n, 0);
}

void RVINIT(std::span<unsigned char> array) {
    for (int32_t i = 0; i < std::min(RCINIT.count, kMaxInitialValues); ++i) {
        const int32_t cell = RCINIT.cell[static_cast<size_t>(i)];
        if (cell < 1 || 4 * static_cast<size_t>(cell) > array.size()) continue;
        store_le(array.data() + 4 * (cell - 1), RCINIT.value[static_cast<size_t>(i)], 4);
    }
}

int32_t INSSRT(std::span<int16_t> list, int16_t& count, int16_t value) {
    if (count < 0) count = 0;
    auto first = list.begin();
    auto last = first + std::min<ptrdiff_t>(count, static_cast<ptrdiff_t>(list.size()));
    auto at = std::lower_bound(first, last, value);
    const auto position = static_cast<int32_t>(at - first) + 1;
    if (at != last && *at == value) return position;
    // A full list cannot take the value: the caller's list is its limit.
    if (last == list.end()) return 0;
    std::copy_backward(at, last, last + 1);
    *at = value;
    ++count;
    return position;
}

void VARLST(std::span<unsigned char> filter, std::span<int16_t> list, int16_t& count) {
    FltcomRecord f;
    std::memcpy(f.bytes.data(), filter.data(), std::min<size_t>(filter.size(), kFilterBytes));
    if (count < 0) count = 0;
    for (int t = 1; t <= f.term_count(); ++t) {
        int32_t k = 1;
        while (k <= count && list[static_cast<size_t>(k - 1)] != f.variable(t)) ++k;
        if (k > count) {
            if (static_cast<size_t>(count) >= list.size()) continue;
            list[static_cast<size_t>(count)] = f.variable(t);
            ++count;
        }
        f.set_var_index(t, static_cast<int16_t>(k));
    }
    std::memcpy(filter.data(), f.bytes.data(), std::min<size_t>(filter.size(), kFilterBytes));
}

}  // namespace korva
