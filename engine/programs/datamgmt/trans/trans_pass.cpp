// TRNDAT: the data pass of TRANS. Each case comes in the working layout of the output
// variables; its character-number fields are normalised (or replaced by nines and counted) and
// the case is written as one record of the output data file.
#include <string>
#include <string_view>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/dd_files.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/trans/trans_state.h"

namespace korva::trans {

namespace {

constexpr int32_t kTextRecords = 1;  // DDOPEN kind of a text file of fixed-length records
constexpr int32_t kOutput = 0;

bool character_number(char type) { return type == 'C' || type == 'D'; }

// The fields of the case: the first dictionary variable whose bad value BADD=MD1 or MD2 found
// no code for (the reader leaves its field blank), else 0 with the fields normalised.
int32_t check_fields(TransState& s, Workspace& W) {
    s.replaced.start_case();
    const bool codes_replace = s.bad_data == kBadDataMd1 || s.bad_data == kBadDataMd2;
    for (int32_t k = 1; k <= s.count; ++k) {
        if (!character_number(char(WRKTYP(s.dataset, W, k)))) continue;
        char* field = s.record.ref().data() + WRKLOC(s.dataset, W, k) - 1;
        const std::string_view text(field, size_t(WRKWID(s.dataset, W, k)));
        const int32_t variable = s.outv[size_t(k - 1)];
        // Nines there would be a value that no code of the output dictionary makes missing.
        if (codes_replace && variable > 0 && text.find_first_not_of(' ') == std::string_view::npos)
            return variable;
        if (!program::normalise_number_field({field, text.size()})) s.replaced.add(variable);
    }
    return 0;
}

void fill_output_numbers(TransState& s) {
    for (int32_t k = 1; k <= s.count; ++k)
        s.numbers[size_t(k - 1)] =
            int16_t(s.first_number > 0 ? s.first_number + k - 1 : s.outv[size_t(k - 1)]);
}

}  // namespace

int32_t TRNDAT(TransState& s, Workspace& W) {
    s.line_counter = 9999;
    const DdName name = program::dataset_ddname("DATA", s.output_suffix.view());
    DdfcbRecord file;
    int32_t maximum = s.working_length, length = 0;
    DDOPEN(name.view(), file, maximum, length, kTextRecords, kOutput);
    if (s.data_listing) {
        fill_output_numbers(s);
        program::open_section(msg::kTrnDataSection);
    }
    const TextView output = s.record.view().sub(1, s.working_length);
    bool stop = false;
    while (!stop) {
        int32_t status = 0;
        RDCASE(s.dataset, s.record.ref(), status, W);
        if (status == 1) break;
        if (status == 2) {
            DDCLOSE(file);
            return 1;
        }
        if (const int32_t without_code = check_fields(s, W); without_code != 0) {
            const char* code = s.bad_data == kBadDataMd1 ? "MD1" : "MD2";
            const std::string id = program::variable_identifier(without_code);
            EBEGIN(2);
            print_message(msg::kTrnBadDataWithoutCode,
                          {std::string_view(id), DSNRD(s.dataset, W), code, code});
            EEND();
            DDCLOSE(file);
            return 1;
        }
        ++s.cases_written;
        if (s.replaced.in_case > 0) {
            print_message(msg::kTrnBadFields, {s.cases_written});
            PRTVLS(s.replaced.variables, 1, s.replaced.kept());
        }
        if (s.replaced.in_run > s.error_limit) {
            print_message(msg::kTrnTooManyBad, {s.error_limit});
            stop = true;
        }
        if (s.data_listing) TRNLST(s, W, s.cases_written);
        DDWRITE(file, output, s.working_length);
        if (s.cases_written == s.case_limit) {
            SPACE(2);
            print_message(msg::kTrnCaseLimit, {s.cases_written});
            stop = true;
        }
    }
    DDCLOSE(file);
    SPACE(2);
    print_message(msg::kTrnCasesWritten, {s.cases_written, name.str(), s.working_length});
    if (s.replaced.in_run > 0) {
        print_message(msg::kTrnBadFieldCount, {s.replaced.in_run});
        print_message(msg::kTrnBadFieldNote);
    }
    return s.replaced.in_run > s.error_limit ? 1 : 0;
}

}  // namespace korva::trans
