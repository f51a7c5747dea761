// IXIMPD: an exchange file, delimited text or DIF, read item by item into the fixed-format
// records of the input dictionary's variables, which stand one after another from column 1.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/output_fields.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/impex/impex_state.h"
#include "engine/programs/impex/impex_text_input.h"

namespace korva {

namespace {

// Turns an exchange file into a fixed-format data set. run() first consumes what stands before the
// cases (DIF header, name line, code line), then opens the output and repeats read_case() and
// DDWRITE until the data end, a limit is reached or a case fails. read_case() takes one item per
// variable, from dif_item() for DIF and from the delimited readers otherwise, and puts it into its
// columns of record_, the one buffer that listing and output share. The readers only move forward
// through one unit, so the order of the calls is the order of the file.
constexpr int32_t kCaseBuffer = 4096;
constexpr int32_t kLongItem = 4096;  // room for any text item of a line
constexpr int32_t kTextRecords = 1;  // DDOPEN kind of a text file of fixed-length records
constexpr int32_t kOutput = 0;
// Values of BADMODE. bad_value() treats a mode other than these three as MD2.
constexpr int32_t kStop = 1, kSkip = 2, kMd1 = 3;

bool starts_with(const std::string& s, std::string_view prefix) {
    // An s shorter than prefix compares unequal, so a short or empty item simply does not match.
    return s.compare(0, prefix.size(), prefix) == 0;
}

// One value item of the data: a number's text, a string, or the end of the data.
struct Item {
    // kFailed is the starting kind, so a reader can return the item untouched when a read fails.
    // kBad means the item was read whole but is no valid number, and the import may go on.
    enum Kind { kNumber, kString, kEnd, kFailed, kBad } kind = kFailed;
    // dif_item() fills this for numbers too, because an alphabetic variable may meet a number
    // cell.
    std::string text;
    double value = 0;
};

class Import {
public:
    Import(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t caselen,
           int32_t unit)
        : dataset_(dataset), W_(W), outv_(outv), caselen_(caselen), unit_(unit),
          dif_(IXPAR.form == impex::kDif), D_(W, dataset) {
        // The string readers are asked for one string at a time and the result is taken from
        // strings_[0], so that element has to exist before the first read.
        strings_.resize(1);
    }

    int32_t run();

private:
    int32_t count() const { return int32_t(outv_.size()); }
    int32_t echo_dictionary() const { return IXPAR.dictionary_listing != 0 ? 1 : 0; }
    bool dif_header();
    bool names();
    bool codes();
    Item dif_item();
    // kEnd is an end met before the first item of a case. kSkipped leaves the rest of the case
    // unread, for skip_case() to pass over.
    enum class Case { kWritten, kEnd, kSkipped, kFailed };
    Case read_case();
    bool bad_value(double& value);
    bool skip_case();
    void store_number(TextRef field, int32_t k, double value, bool code);
    int32_t fail();

    int32_t dataset_;
    Workspace& W_;
    // A view of the caller's list, in record order: variable k, counted from 1, has its number at
    // outv_[k - 1].
    std::span<const int16_t> outv_;
    int32_t caselen_;
    int32_t unit_;
    bool dif_;
    Dataset D_;
    DdfcbRecord out_;
    // Tells fail() whether there is an output to close: false before DDOPEN and again after the
    // normal DDCLOSE, so a failure found after the loop does not close it twice.
    bool out_open_ = false;
    FixedText<kCaseBuffer> record_;
    std::vector<std::string> strings_;
    program::ReplacedFields replaced_;
    int32_t cases_ = 0;
    int32_t read_ = 0;  // cases read from the text, those skipped included
};

// Closes what is open and gives the step's failure code, so that run() can end with return fail().
// It prints nothing; the message has to come first.
int32_t Import::fail() {
    if (out_open_) DDCLOSE(out_);
    out_open_ = false;
    close_matrix_unit(unit_);
    return 1;
}

// The next value of a DIF tuple, BOT items passed over.
Item Import::dif_item() {
    Item item;
    for (;;) {
        std::array<int16_t, 1> indicator{};
        const int32_t r = IXINT(unit_, 1, indicator, 1, 0);
        if (r != kItemsRead) return item;
        std::array<int16_t, 1> second{};
        // A special item: a second number and a word follow. BOT carries no value, so the loop
        // goes on to the next item; a word other than BOT or EOD drops to the failure below the
        // branches.
        if (indicator[0] == -1) {
            if (IXINT(unit_, 1, second, 1, 0) != kItemsRead ||
                IXSTRU(unit_, 1, strings_, 255, 1, 0) != kItemsRead)
                return item;
            if (starts_with(strings_[0], "BOT")) continue;
            if (starts_with(strings_[0], "EOD")) {
                item.kind = Item::kEnd;
                return item;
            }
        } else if (indicator[0] == 0) {
            // The number is read as text first and converted afterwards, since the text is wanted
            // for alphabetic variables and for the message about a bad number.
            if (IXRTXT(unit_, 1, item.text, 0) != kItemsRead ||
                IXSTRU(unit_, 1, strings_, 255, 1, 0) != kItemsRead)
                return item;
            // Only a value indicator that begins with V gives a value; another one ends in the
            // item failure below.
            if (starts_with(strings_[0], "V")) {
                const size_t last = item.text.find_last_not_of(' ');
                item.text.resize(last == std::string::npos ? 0 : last + 1);
                item.kind = IXRVAL(item.text, item.value) ? Item::kNumber : Item::kBad;
                if (item.kind == Item::kBad) {
                    EBEGIN(2);
                    PRTLIN(TextView(message_text(msg::kImpBadReal) + " " + item.text));
                    EEND();
                }
                return item;
            }
        } else if (indicator[0] == 1) {
            // The second number is read only to reach the string. Trailing blanks are cut, so a
            // cell of blanks becomes empty and counts as missing for a numeric variable.
            if (IXINT(unit_, 1, second, 1, 0) != kItemsRead ||
                IXSTR(unit_, 1, strings_, kLongItem, 1, 0) != kItemsRead)
                return item;
            item.kind = Item::kString;
            item.text = strings_[0];
            const size_t last = item.text.find_last_not_of(' ');
            item.text.resize(last == std::string::npos ? 0 : last + 1);
            return item;
        }
        program::fail(program::Printing::Paged, msg::kImpDifItem);
        return item;
    }
}

bool Import::dif_header() {
    // DIF fixes its own punctuation, so the delimiter and quote derived from the statements are
    // replaced before the first item is read.
    IXPAR.delimiter = ',';
    IXPAR.quote = '"';
    if (IXSTRU(unit_, 1, strings_, 10, 1, 0) != kItemsRead) return false;
    if (strings_[0].substr(0, 5) != "TABLE") {
        program::fail(program::Printing::Paged, msg::kImpNotDif);
        return false;
    }
    std::array<int16_t, 2> pair{};
    if (IXINT(unit_, 1, pair, 2, 0) != kItemsRead ||
        IXSTR(unit_, 1, strings_, 80, 1, 0) != kItemsRead)
        return false;
    print_message(msg::kImpDifTitle);
    SPACE(1);
    const size_t last = strings_[0].find_last_not_of(' ');
    PRTLIN(TextView(" " + strings_[0].substr(0, last == std::string::npos ? 0 : last + 1)));
    SPACE(1);
    // A count whose item never appears stays -1 and so cannot equal count().
    int32_t vectors = -1, tuples = -1;
    bool labels = false;
    for (;;) {
        if (IXSTRU(unit_, 1, strings_, 10, 1, 0) != kItemsRead) return false;
        const std::string name = strings_[0];
        const bool vectors_item = starts_with(name, "VECTORS"), tuples_item = starts_with(name, "TUPLES");
        const bool label = starts_with(name, "LABEL"), data = starts_with(name, "DATA");
        // The numbers and string of an item not listed here are not read as such: they come back
        // as names in the next rounds and are passed over the same way.
        if (!vectors_item && !tuples_item && !label && !data) continue;
        // labels makes the heading appear once, before the first label, however many follow.
        if (label && IXPAR.case_listing != 0 && !labels) {
            SPACE(1);
            print_message(msg::kImpNamesRead);
        }
        labels = labels || label;
        if (IXINT(unit_, 1, pair, 2, 0) != kItemsRead) return false;
        // The vector number indexes the dictionary below, so it is checked against 1 to count()
        // before use.
        if (label && (pair[0] < 1 || pair[0] > count())) {
            program::fail(program::Printing::Paged, msg::kImpDifLabel, {int32_t(pair[0])});
            return false;
        }
        if (IXSTR(unit_, 1, strings_, label ? 24 : 255, 1, 0) != kItemsRead) return false;
        // The count is the second number of the pair: 0,5 under VECTORS gives 5 variables.
        if (vectors_item) vectors = pair[1];
        if (tuples_item) tuples = pair[1];
        if (label) D_.name(pair[0]).assign(TextView(strings_[0]));
        if (data) break;
    }
    // Either count may give the variables: spreadsheets write columns after VECTORS.
    if (vectors != count() && tuples != count()) {
        program::fail(program::Printing::Paged, msg::kImpTupleCount, {vectors, tuples, count()});
        return false;
    }
    return true;
}

bool Import::names() {
    if (IXPAR.case_listing != 0) {
        SPACE(1);
        print_message(msg::kImpNamesRead);
    }
    // Names are matched by position alone: the k-th name on the line replaces the name of variable
    // k. Too few names fail the import.
    for (int32_t k = 1; k <= count(); ++k) {
        if (IXSTR(unit_, 1, strings_, 24, 1, echo_dictionary()) != kItemsRead) return false;
        D_.name(k).assign(TextView(strings_[0]));
    }
    return true;
}

bool Import::codes() {
    std::array<int16_t, 2> pair{};
    if (dif_) {
        // The pair and word that open the code tuple are read here; dif_item() then gives the
        // codes one by one, and the BOT of the first case is passed over by the first dif_item()
        // call of read_case().
        if (IXINT(unit_, 1, pair, 2, 0) != kItemsRead ||
            IXSTRU(unit_, 1, strings_, 10, 1, 0) != kItemsRead)
            return false;
    } else if (IXPAR.dictionary_listing != 0) {
        if ((IXPAR.name_code & impex::kNameLine) == 0)
            PAGBRK();
        else
            SPACE(1);
        print_message(msg::kImpCodesRead);
    }
    for (int32_t k = 1; k <= count(); ++k) {
        int32_t code = 0;
        if (dif_) {
            const Item item = dif_item();
            if (item.kind != Item::kNumber) return false;
            code = int32_t(item.value);
        } else {
            std::array<int16_t, 1> one{};
            if (IXINT(unit_, 1, one, 1, echo_dictionary()) != kItemsRead) return false;
            code = one[0];
        }
        // A differing code is reported but does not stop the import: values go to variables by
        // position, not by code.
        if (code != outv_[size_t(k - 1)]) {
            EBEGIN(1);
            print_message(msg::kImpCodeDiffers, {int32_t(outv_[size_t(k - 1)]), code});
            EEND();
        }
    }
    return true;
}

// A bad value: counted, then STOP fails the import, SKIP drops the case, MD1 or MD2 gives
// that code (value OUT holds which). False when the case does not go on.
bool Import::bad_value(double& value) {
    // Counted before the mode is looked at, so values that stop the import or drop a case are in
    // NBADC too.
    D_.add(NBADC, 1);
    const int32_t option = D_.get(BADMODE);
    if (option == kStop || option == kSkip) return false;
    value = option == kMd1 ? 1 : 2;
    return true;
}

// Writes value (a code in units of the decimals when code) into field k.
void Import::store_number(TextRef field, int32_t k, double value, bool code) {
    const int32_t d = WRKDEC(dataset_, W_, k);
    const int32_t w = field.size();
    int32_t status = 0;
    if (code) {
        char src[4];
        // A missing-data code is already scaled by the decimals, so it goes in as an integer with
        // the same d as the field: 999 with d = 1 stands for 99.9 and keeps the digits 999. A
        // value from the file is a plain real, hence 0 source decimals in the other branch.
        store_i32(src, int32_t(value));
        CNVFLD(TextView(src, 4), 1, 4, d, 'I', field, 1, w, d, 'C', TextView(), status);
    } else {
        char src[8];
        store_f64(src, value);
        CNVFLD(TextView(src, 8), 1, 8, 0, 'F', field, 1, w, d, 'C', TextView(), status);
    }
    if (status != 0) {
        // A value that cannot be converted leaves a field of stars, never a part of the digits or
        // the last case's content.
        field.fill('*');
    }
    // When this returns false the variable is recorded in replaced_, which run() reports for the
    // case and holds against the error limit.
    if (!program::normalise_number_field({field.data(), size_t(w)})) replaced_.add(outv_[size_t(k - 1)]);
}

// Reads items until the case restarts (true) or the data end (false).
bool Import::skip_case() {
    if (!dif_) {
        // The rest of the line goes; the case restarts on the next line.
        bool at_end = false;
        IXEOFQ(at_end);
        if (at_end) return false;
        IXFRESH();
        return true;
    }
    for (;;) {
        std::array<int16_t, 1> indicator{}, second{};
        std::string text;
        if (IXINT(unit_, 1, indicator, 1, 0) != kItemsRead) return false;
        const int32_t r = indicator[0] == 0 ? IXRTXT(unit_, 1, text, 0)
                                            : IXINT(unit_, 1, second, 1, 0);
        if (r != kItemsRead) return false;
        // A string cell is passed over before the word tests, so a cell whose text is BOT or EOD
        // is not taken for the marker.
        if (indicator[0] == 1) {
            if (IXSTR(unit_, 1, strings_, kLongItem, 1, 0) != kItemsRead) return false;
            continue;
        }
        if (IXSTRU(unit_, 1, strings_, 255, 1, 0) != kItemsRead) return false;
        // The marker is consumed here, so the next read_case() begins at the first value of the
        // new tuple.
        if (starts_with(strings_[0], "BOT")) return true;
        if (starts_with(strings_[0], "EOD")) return false;
    }
}

Import::Case Import::read_case() {
    replaced_.start_case();
    for (int32_t k = 1; k <= count(); ++k) {
        const int32_t location = WRKLOC(dataset_, W_, k), width = WRKWID(dataset_, W_, k);
        const TextRef field = record_.ref().sub(location, width);
        const bool alphabetic = char(WRKTYP(dataset_, W_, k)) == 'A';
        Item item;
        if (dif_) {
            item = dif_item();
            // For DIF an end inside a tuple also ends the data; the partly filled record is not
            // written.
            if (item.kind == Item::kEnd) return Case::kEnd;
            if (item.kind == Item::kFailed) return Case::kFailed;
        } else if (alphabetic) {
            const int32_t r = IXSTRE(unit_, k > 1 ? 1 : 0, strings_, width, 1, 0);
            // The end of the file is normal only before the first variable. Later in the case it
            // means too few items, and the import fails.
            if (r == kItemsEnded) return k == 1 ? Case::kEnd : Case::kFailed;
            if (r != kItemsRead) return Case::kFailed;
            item.kind = Item::kString;
            item.text = strings_[0];
        } else {
            std::array<double, 1> value{};
            // The reader hands this back for an empty item. NaN cannot be confused with a number
            // from the text, while 0 could.
            const double empty = std::numeric_limits<double>::quiet_NaN();
            const int32_t r = IXREAE(unit_, k > 1 ? 1 : 0, value, 1, empty, 0);
            if (r == kItemsEnded) return k == 1 ? Case::kEnd : Case::kFailed;
            item.kind = r == kItemBad ? Item::kBad : Item::kNumber;
            item.value = value[0];
            // An empty number is turned into an empty string, so that delimited text and DIF share
            // the missing-data path below.
            if (r == kItemsRead && std::isnan(value[0])) item.kind = Item::kString;
        }
        if (alphabetic) {
            field.fill(' ');
            // Text longer than the field is cut on the right and shorter text is padded with the
            // blanks just filled in. With width 4, ABCDEF gives ABCD.
            field.assign(TextView(item.text).sub(1, std::min(int32_t(item.text.size()), width)));
            continue;
        }
        // An empty item, a DIF empty cell included, gives the first missing-data code.
        if (item.kind == Item::kString && !item.text.empty()) {
            program::fail(program::Printing::Paged, msg::kImpTextForNumber,
                          {int32_t(outv_[size_t(k - 1)])});
            return Case::kFailed;
        }
        if (item.kind == Item::kString) {
            store_number(field, k, VARMD1(dataset_, W_, k), true);
            continue;
        }
        if (item.kind == Item::kBad) {
            double which = 0;
            if (!bad_value(which)) return D_.get(BADMODE) == kSkip ? Case::kSkipped : Case::kFailed;
            store_number(field, k, which == 1 ? VARMD1(dataset_, W_, k) : VARMD2(dataset_, W_, k),
                         true);
            continue;
        }
        store_number(field, k, item.value, false);
    }
    return Case::kWritten;
}

int32_t Import::run() {
    // Headings stay off while the names and codes are read, so that IXPAGE starts no case page
    // yet.
    IXPAR.page_headings = false;
    if (IXPAR.case_listing != 0) {
        // IXPAGE prints these numbers at the top of each case page. With a first output number of
        // 101 the third variable shows as 103; with 0 it keeps its own number.
        IXVARS.count = count();
        for (int32_t k = 1; k <= count(); ++k)
            IXVARS.numbers[size_t(k - 1)] =
                int16_t(IXPAR.first_output != 0 ? IXPAR.first_output + k - 1 : outv_[size_t(k - 1)]);
    }
    IXFRESH();
    // The header, names and codes precede the cases, so they must be consumed in this order. They
    // are read before DDOPEN: a fault in them leaves the output unopened.
    if (dif_ && !dif_header()) return fail();
    if (!dif_ && (IXPAR.name_code & impex::kNameLine) && !names()) return fail();
    if ((IXPAR.name_code & impex::kCodeLine) && !codes()) return fail();
    D_.set(NBADC, 0);
    int32_t maximum = caselen_, length = 0;
    DDOPEN(IXPAR.output_data, out_, maximum, length, kTextRecords, kOutput);
    out_open_ = true;
    // Higher than a page can hold, so the first IXPAGE call of a case listing starts a page with
    // headings.
    IXPAR.line_counter = 9999;
    if (IXPAR.case_listing == 0) PAGBRK();
    IXPAR.page_headings = true;
    IXFRESH();
    // The view is made once and follows record_, which read_case() refills in place. caselen_ must
    // not exceed kCaseBuffer.
    const TextView output = record_.view().sub(1, caselen_);
    for (bool stop = false; !stop;) {
        const Case c = read_case();
        if (c == Case::kEnd) break;
        if (c == Case::kFailed) return fail();
        // Skipped cases count here but not in cases_, so the message for an empty result can tell
        // how many were read.
        ++read_;
        if (c == Case::kSkipped) {
            if (!skip_case()) break;
            continue;
        }
        ++cases_;
        if (replaced_.in_case > 0) {
            IXPAGE(5);
            print_message(msg::kImpImportReplaced, {replaced_.in_case, cases_});
            PRTVLS(replaced_.variables, 1, replaced_.kept());
            SPACE(1);
        }
        // Passing the limit ends the loop only after this case has been listed and written; the
        // step fails further down, once the totals are printed.
        if (replaced_.in_run > IXPAR.error_limit) {
            IXPAGE(2);
            print_message(msg::kImpImportTooMany, {IXPAR.error_limit});
            SPACE(1);
            stop = true;
        }
        if (IXPAR.case_listing != 0) IXCASE("OUT:", cases_, record_.view(), dataset_, W_, count());
        DDWRITE(out_, output, caselen_);
        // cases_ is at least 1 here, so a limit of 0 never matches and means no limit.
        if (cases_ == IXPAR.case_limit) {
            SPACE(2);
            print_message(msg::kImpImportCaseLimit, {cases_});
            stop = true;
        }
    }
    DDCLOSE(out_);
    out_open_ = false;
    SPACE(2);
    print_message(msg::kImpImported, {count(), cases_, IXPAR.output_data.str()});
    if (replaced_.in_run > 0) {
        print_message(msg::kImpImportReplacedCount, {replaced_.in_run});
        print_message(msg::kImpImportReplacedNote);
    }
    if (replaced_.in_run > IXPAR.error_limit) return fail();
    if (cases_ == 0) {
        program::no_case(program::Printing::Paged, read_);
        return fail();
    }
    return 0;
}

}  // namespace

// Returns 0 when at least one case was written within the error limit, otherwise 1. W and the
// storage behind outv are used until run() returns.
int32_t IXIMPD(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t caselen,
               int32_t unit) {
    // The case record is 4 kilobytes: kept off the stack.
    auto i = std::make_unique<Import>(dataset, W, outv, caselen, unit);
    return i->run();
}

}  // namespace korva
