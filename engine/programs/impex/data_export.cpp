// IXEXPD: the cases of a dataset written as delimited text or DIF. Each case is built in one
// line buffer, reused; a DIF file's body goes to the scratch unit first, as the count of its
// tuples heads the file.
#include <memory>
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/output_fields.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/impex/exchange_text.h"
#include "engine/programs/impex/impex_state.h"
#include "platform/platform.h"

namespace korva {

namespace {

using impex::append_quoted;
using impex::trimmed_value;

constexpr int32_t kScratchUnit = 3;
constexpr int32_t kCodesPerLine = 100;
constexpr int32_t kCaseBuffer = 4096;
constexpr std::string_view kDifTitle = "\"EXPORTED KORVA DATASET\"";
constexpr std::string_view kEmptyString = "\"\"";

// Writers share one path for both forms: put sends a line to the scratch unit for DIF and straight
// to the output otherwise. run drives the steps, and an object serves one run, as the counts are
// never reset.
class Export {
public:
    // W and outv are held by reference and view, so both must outlive the object. The reserve is a
    // starting size, not a limit on the line.
    Export(int32_t dataset, Workspace& W, std::span<const int16_t> outv)
        : dataset_(dataset), W_(W), outv_(outv),
          dif_(IXPAR.form == impex::kDif) {
        line_.reserve(size_t(kCaseBuffer) * 2);
    }

    int32_t run();

private:
    int32_t count() const { return int32_t(outv_.size()); }
    // The unit the lines of the body go to.
    int32_t body() const { return dif_ ? kScratchUnit : out_; }
    void put(std::string_view line) { PLATFORM.units.write_record(body(), line); }
    void put_line() { put(line_); }

    void write_names();
    void write_codes();
    bool prepare_case();
    void write_case();
    void report_replaced();
    void finish_dif();
    void close_output();

    int32_t dataset_;
    Workspace& W_;
    std::span<const int16_t> outv_;
    bool dif_;
    int32_t out_ = 0;
    // Shared by the writers, so each clears it before building a line.
    std::string line_;
    // RDCASE fills it, prepare_case edits it in place, and the listing and write_case then read
    // the edited fields.
    FixedText<kCaseBuffer> record_;
    program::ReplacedFields replaced_;
    int32_t cases_ = 0;
};

void Export::write_names() {
    line_.clear();
    for (int32_t k = 1; k <= count(); ++k) {
        FixedText<kNameWidth> name;
        VARNAM(dataset_, W_, k, name.ref());
        const std::string_view text = trimmed_value(name.str());
        // A name that trims to a single blank is written as an empty quoted string.
        const std::string_view shown = text == " " ? std::string_view() : text;
        if (dif_) {
            put("LABEL");
            put(std::to_string(k) + ",0");
            std::string quoted;
            append_quoted(quoted, shown, '"');
            put(quoted);
        } else {
            append_quoted(line_, shown, IXPAR.quote);
            // Every item is followed by a delimiter, the last one too; the code lines and the
            // cases do the same, so the columns agree.
            line_ += IXPAR.delimiter;
        }
    }
    if (!dif_) put_line();
}

void Export::write_codes() {
    // In DIF the variable numbers form a tuple of their own ahead of the cases, which finish_dif
    // has to count.
    if (dif_) {
        put("-1,0");
        put("BOT");
        for (const int16_t var : outv_) {
            put("0," + std::to_string(var));
            put("V");
        }
        return;
    }
    // Long lists are split: 250 variables give lines of 100, 100 and 50 numbers.
    for (int32_t first = 0; first < count(); first += kCodesPerLine) {
        line_.clear();
        for (int32_t k = first; k < count() && k < first + kCodesPerLine; ++k) {
            const std::string number = std::to_string(outv_[size_t(k)]);
            // Pads on the left to six columns, so 42 gets four blanks. Six hold any 16-bit number,
            // sign included.
            line_.append(number.size() < 6 ? 6 - number.size() : 0, ' ');
            line_ += number;
            line_ += IXPAR.delimiter;
        }
        put_line();
    }
}

// Normalises the character-number fields; true when the case reader delivered a case.
bool Export::prepare_case() {
    replaced_.start_case();
    for (int32_t k = 1; k <= count(); ++k) {
        if (char(WRKTYP(dataset_, W_, k)) != 'C') continue;
        // WRKLOC counts from 1, hence the - 1. In the same way k counts from 1 while outv_ counts
        // from 0.
        char* field = record_.ref().data() + WRKLOC(dataset_, W_, k) - 1;
        if (!program::normalise_number_field({field, size_t(WRKWID(dataset_, W_, k))}))
            replaced_.add(outv_[size_t(k - 1)]);
    }
    return true;
}

void Export::write_case() {
    if (dif_) {
        put("-1,0");
        put("BOT");
    }
    line_.clear();
    for (int32_t k = 1; k <= count(); ++k) {
        const char type = char(WRKTYP(dataset_, W_, k));
        const std::string_view field(record_.ref().data() + WRKLOC(dataset_, W_, k) - 1,
                                     size_t(WRKWID(dataset_, W_, k)));
        const int32_t d = WRKDEC(dataset_, W_, k);
        // DIF numbers always carry a point: spreadsheets read no other mark there.
        const char mark = dif_ ? '.' : IXPAR.decimal_mark;
        // A DIF value has its own pair of lines, so the buffer starts anew for each field; in
        // delimited text it gathers the whole case.
        if (dif_) line_.clear();
        const bool number = type == 'C' || type == 'I' || type == 'F';
        if (dif_) line_ += number ? "0," : "";
        if (type == 'C')
            impex::append_number_text(line_, field, d, mark);
        else if (type == 'I' || type == 'F')
            impex::append_binary_text(line_, field, type, d, mark);
        if (dif_) {
            // A number is "0,value" followed by "V"; a text is "1,0" followed by the quoted
            // string.
            if (number) {
                put_line();
                put("V");
            } else {
                put("1,0");
                append_quoted(line_, trimmed_value(field), '"');
                put_line();
            }
            continue;
        }
        if (!number) append_quoted(line_, trimmed_value(field), IXPAR.quote);
        line_ += IXPAR.delimiter;
    }
    if (!dif_) put_line();
}

void Export::report_replaced() {
    IXPAGE(5);
    print_message(msg::kImpExportReplaced, {replaced_.in_case, cases_});
    PRTVLS(replaced_.variables, 1, replaced_.kept());
    SPACE(1);
}

// The DIF file: its header with the count of tuples, then the body from the scratch unit.
void Export::finish_dif() {
    // The end mark belongs to the body, so it must reach the scratch unit before the rewind. From
    // there on the lines go to out_ directly, as put would still write to the scratch unit.
    put("-1,0");
    put("EOD");
    PLATFORM.units.rewind(kScratchUnit);
    // 20 cases with a code line make 21 tuples.
    const int32_t tuples = cases_ + ((IXPAR.name_code & impex::kCodeLine) ? 1 : 0);
    for (const std::string_view line :
         {std::string_view("TABLE"), std::string_view("0,1"), kDifTitle, std::string_view("VECTORS")})
        PLATFORM.units.write_record(out_, line);
    PLATFORM.units.write_record(out_, "0," + std::to_string(tuples));
    PLATFORM.units.write_record(out_, kEmptyString);
    for (std::string scratch; PLATFORM.units.read_record(kScratchUnit, scratch) == IoResult::Ok;)
        PLATFORM.units.write_record(out_, scratch);
    UCLOSE(kScratchUnit, 'D');
}

void Export::close_output() {
    PLATFORM.units.close(out_, false);
    FREUNT(out_);
}

int32_t Export::run() {
    IXPAR.line_counter = 9999;
    // Must come before any put, because body() returns out_ for delimited text; the scratch unit
    // likewise has to be open before the first DIF line.
    out_ = open_exchange_unit(IXPAR.output_data, 0);
    PLATFORM.units.gather_writes(out_);
    if (dif_) {
        UOPEN(kScratchUnit, 'W', 'F');
        PLATFORM.units.gather_writes(kScratchUnit);
    }
    if (IXPAR.case_listing != 0) {
        IXVARS.count = count();
        // The listing shows new numbers when first_output is set: from 101, the third variable is
        // 103. With 0 it keeps the numbers of outv_.
        for (int32_t k = 1; k <= count(); ++k)
            IXVARS.numbers[size_t(k - 1)] =
                int16_t(IXPAR.first_output != 0 ? IXPAR.first_output + k - 1 : outv_[size_t(k - 1)]);
    }
    // These lines open the scratch body but end up behind the header that finish_dif writes.
    // Labels must come before DATA and the code tuple after it.
    if (dif_) {
        put("TUPLES");
        put("0," + std::to_string(count()));
        put(kEmptyString);
    }
    if (IXPAR.name_code & impex::kNameLine) write_names();
    if (dif_) {
        put("DATA");
        put("0,0");
        put(kEmptyString);
    }
    if (IXPAR.name_code & impex::kCodeLine) write_codes();
    bool stop = false;
    while (!stop) {
        int32_t status = 0;
        RDCASE(dataset_, record_.ref(), status, W_);
        if (status == 1) break;
        // A failed read gives up at once: the DIF output gets neither header nor body, while
        // delimited text keeps the lines already written.
        if (status == 2) {
            if (dif_) UCLOSE(kScratchUnit, 'D');
            close_output();
            return 1;
        }
        prepare_case();
        ++cases_;
        if (replaced_.in_case > 0) report_replaced();
        // Reaching the limit is still accepted; only passing it stops the run. With a limit of 10,
        // the case that brings the 11th replacement is still listed and written, and the file is
        // completed before run returns 1.
        if (replaced_.in_run > IXPAR.error_limit) {
            IXPAGE(2);
            print_message(msg::kImpExportTooMany, {IXPAR.error_limit});
            SPACE(1);
            stop = true;
        }
        if (IXPAR.case_listing != 0)
            IXCASE("CASE", cases_, record_.view(), dataset_, W_, count());
        write_case();
        // Tested after the case is counted, so cases_ is at least 1 and a limit of 0 means no
        // limit.
        if (cases_ == IXPAR.case_limit) {
            SPACE(2);
            print_message(msg::kImpExportCaseLimit, {cases_});
            stop = true;
        }
    }
    // Needs out_ still open, as it copies the scratch body there.
    if (dif_) finish_dif();
    close_output();
    SPACE(2);
    print_message(msg::kImpExported, {count(), cases_, IXPAR.output_data.str()});
    if (replaced_.in_run > 0) {
        print_message(msg::kImpExportReplacedCount, {replaced_.in_run});
        print_message(msg::kImpExportReplacedNote);
    }
    if (replaced_.in_run > IXPAR.error_limit) return 1;
    // The output has been completed by now, so an empty dataset still leaves a file, though the
    // result is 1.
    if (cases_ == 0) {
        program::no_case(program::Printing::Paged, DSNRD(dataset_, W_));
        return 1;
    }
    return 0;
}

}  // namespace

// The last argument is not used.
int32_t IXEXPD(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t) {
    // The case record is 4 kilobytes: kept off the stack.
    auto e = std::make_unique<Export>(dataset, W, outv);
    return e->run();
}

}  // namespace korva
