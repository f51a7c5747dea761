// CORRECT's keyword table and parameter listing, the opening of its input dataset with the
// copy of the dictionary, and the table of identification variables.
#include <array>
#include <string>

#include "engine/cases/input_dataset.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/correct/correct_state.h"

namespace korva::correct {

namespace {

using program::Printing;

// Turns the step's keywords into Options, opens the input dictionary and locates the
// identification variables in it. The three entry points build on each other: CRRPAR fills the
// options, CRROPN uses their suffixes and filter to obtain the dataset and its variable list, and
// find_identifiers looks the requested numbers up in that list. The matching pass later relies on
// the widths and locations stored here to build and compare identifiers. The keyword table also
// yields the indexes by which CRRPAR reads the parsed values.
constexpr auto kTable = program::keyword_table(
    program::integer_keyword("IDVA", kMaxIdentifiers, 0),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::output_buffer_keyword(),
    program::case_limit_keyword(),
    program::choice_keyword("CKSO", {{"YES", 0}, {"NO", 1}}),
    program::word_set_keyword("PRIN", {"DELE", "CORR", "DICT", "CDIC"}));
constexpr int32_t kEntries = kTable.entry_count();
constexpr int32_t kValueWords = 14;
// Room for two four-character suffixes: INFI's in the first half, OUTF's in the second.
constexpr int32_t kStringChars = 8;
constexpr int vIdva = kTable.value("IDVA"), vInfi = kTable.value("INFI"),
              vOutf = kTable.value("OUTF"), vMaxb = kTable.value("MAXB"),
              vMaxc = kTable.value("MAXC"), vCkso = kTable.value("CKSO"),
              vPrin = kTable.value("PRIN");
// Offsets within PRIN's own words, so they must be added to vPrin before indexing the values.
constexpr int pDele = kTable.offset("PRIN", "DELE"), pCorr = kTable.offset("PRIN", "CORR"),
              pDict = kTable.offset("PRIN", "DICT"), pCdic = kTable.offset("PRIN", "CDIC");

// Keep names, list the dictionary under its own title.
constexpr std::string_view kOpenOptions = "101011";
constexpr int32_t kIdTextWidth = 6;

// An error line made of a fixed lead and a catalogue text, in an error block.
void lead_error(std::string_view lead, int32_t text) {
    EBEGIN(2);
    PRTLIN(std::string(lead) + message_text(text));
    EEND();
}

// Copies record by record until the read reports the end. Records are written kDictRecordWidth
// wide whatever length was read.
void copy_dictionary(const Options& o) {
    DdfcbRecord in, out;
    int32_t in_maximum = kDictReadMax, out_maximum = kDictRecordWidth, reclen = 0;
    DDOPEN(program::dataset_ddname("DICT", o.in_suffix), in, in_maximum, reclen, 1, 1);
    DDOPEN(program::dataset_ddname("DICT", o.out_suffix), out, out_maximum, reclen, 1, 0);
    FixedText<kDictReadMax> record;
    for (;;) {
        int32_t length = 0, end = 0;
        DDREAD(in, record, length, end);
        if (end != 0) break;
        DDWRITE(out, record, kDictRecordWidth);
    }
    DDCLOSE(in);
    DDCLOSE(out);
}

// Gives the variable's 1-based place in the dictionary, the index that VARTYP, VARWID and their
// like are called with. 0 means the number is not there.
int32_t position_of(const CorrectState& s, int32_t number) {
    for (int32_t k = 1; k <= s.variable_count; ++k)
        if (s.variables[size_t(k - 1)] == number) return k;
    return 0;
}

// The identifier text of a variable, as the messages show it.
std::string variable_text(int32_t number) {
    FixedText<kIdTextWidth> text;
    VARID(number, text, kIdTextWidth, 3, 1);
    return std::string(text.str());
}

void fail_with_variable(int32_t message, int32_t number) {
    program::fail(Printing::Paged, message, {std::string_view(variable_text(number))});
}

}  // namespace

int32_t CRRPAR(Options& o) {
    print_message(msg::kCrrParameters);
    SPACE(1);
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> v{};
    std::array<char, kStringChars> strings{};
    // Result 1 ends the step with no further message from here, while 2 gets the CRR101 line
    // first.
    const int32_t result = program::read_parameters(kTable.words(), slots, v, strings);
    if (result == 1) return 1;
    if (result == 2) {
        lead_error("0***E* CRR101 --- ", msg::kCrrNoParameters);
        return 1;
    }
    o.id_count = 0;
    // The list ends at the first zero, so values 3, 7, 0, 9, 0 give two identifiers and the 9 is
    // ignored. Their order here is the order in which identifiers are laid out and compared.
    while (o.id_count < kMaxIdentifiers && v[size_t(vIdva + o.id_count)] != 0) {
        o.ids[size_t(o.id_count)].number = static_cast<int16_t>(v[size_t(vIdva + o.id_count)]);
        ++o.id_count;
    }
    o.in_suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data(), 4)
                                          : TextView(std::string_view("IN")));
    // OUTF's text always starts at the fifth character, even when INFI was left out.
    o.out_suffix.ref().assign(v[vOutf] > 0 ? TextView(strings.data() + 4, 4)
                                           : TextView(std::string_view("OUT")));
    o.block_size = v[vMaxb];
    o.max_cases = v[vMaxc];
    // YES is coded 0 in the keyword table, so zero turns the order check on.
    o.check_order = v[vCkso] == 0;
    o.print_deleted = v[vPrin + pDele] != 0;
    o.print_corrected = v[vPrin + pCorr] != 0;
    // CDIC wins when both words are given: the result is 2, not 1.
    o.dictionary_print = v[vPrin + pCdic] != 0 ? 2 : v[vPrin + pDict] != 0 ? 1 : 0;

    print_message(msg::kCrrOptions, {o.in_suffix.str(), o.out_suffix.str(), o.block_size});
    OPTRUN(o.dictionary_print, 0, o.max_cases, 0, 0);
    // Tested only after the options are printed, so the listing shows them even when the step is
    // refused.
    if (o.id_count == 0) {
        program::fail(Printing::Paged, msg::kCrrNoIdentifiers);
        return 1;
    }
    SPACE(1);
    print_message(msg::kCrrIdVariables);
    std::array<int16_t, kMaxIdentifiers> numbers{};
    for (int32_t k = 0; k < o.id_count; ++k) numbers[size_t(k)] = o.ids[size_t(k)].number;
    PRTVLS(numbers, 1, o.id_count);
    if (o.check_order) print_message(msg::kCrrOrderChecked);
    if (o.print_deleted) print_message(msg::kCrrPrintDeleted);
    if (o.print_corrected) print_message(msg::kCrrPrintCorrected);
    return 0;
}

int32_t CRROPN(CorrectState& s, Workspace& W) {
    const Options& o = s.options;
    int32_t dataset = dataset_suffix(o.in_suffix);
    // Passed in as the negative of the array's capacity, -1000. After the open it is used as the
    // number of variables found, which bounds the search in position_of.
    s.variable_count = -kMaxVariables;
    if (o.dictionary_print != 0) {
        program::open_section(msg::kCrrDictionarySection);
    }
    DICCOM.failed = DICCOM.failed2 = false;
    int32_t length = 0, bad_data = 1, recode = 0;
    OPNDIC(dataset, kOpenOptions, o.dictionary_print, length, s.variable_count, s.variables, 'C',
           bad_data, 0, o.filter, recode, W);
    // A failed open returns before s.dataset is set, and CORRECT then ends the step without
    // closing a dataset.
    if (dataset == -1) return 1;
    s.dataset = dataset;
    int32_t reclen = 0;
    SETDIC(s.dataset, reclen, W);
    // With MAXC=0 the statements are only checked and no cases are written, so no output
    // dictionary is made either.
    if (o.max_cases != 0) copy_dictionary(o);
    return 0;
}

// Stops at the first identifier that fails. The dataset is left open here on failure, and CORRECT
// closes it.
bool find_identifiers(CorrectState& s, Workspace& W) {
    s.id_length = 0;
    for (int32_t i = 0; i < s.options.id_count; ++i) {
        IdVariable& id = s.options.ids[size_t(i)];
        const int32_t k = position_of(s, id.number);
        if (k == 0) {
            fail_with_variable(msg::kCrrIdNotFound, id.number);
            return false;
        }
        const int32_t type = VARTYP(s.dataset, W, k);
        // Types 0 and 1 are held as characters, which the later comparison needs because it works
        // on the raw bytes of the fields.
        if (type > 1) {
            fail_with_variable(msg::kCrrIdType, id.number);
            return false;
        }
        id.type = static_cast<int16_t>(type);
        id.width = static_cast<int16_t>(VARWID(s.dataset, W, k));
        id.decimals = static_cast<int16_t>(VARDEC(s.dataset, W, k));
        id.location = static_cast<int16_t>(VARLOC(s.dataset, W, k));
        // The sum is the length of the joined identifier: widths 4, 2 and 3 give 9, with the
        // second field starting at character 5.
        s.id_length += id.width;
    }
    // CRRKEY and CRRIDS place the fields end to end in a buffer of kIdentifierMax characters. Five
    // fields of width 20 just fit at 100, and one more character is refused.
    if (s.id_length > kIdentifierMax) {
        lead_error("0***E* CRR105 --- ", msg::kCrrIdTooLong);
        SPACE(1);
        return false;
    }
    return true;
}

}  // namespace korva::correct
