/*
 * Builds a Dictionary from the lines of a dictionary file and converts single data fields to
 * numbers. The first line is the descriptor, whose record count and format steer the reading of
 * the variable cards; each code label card then joins the variable card before it. The fileformat
 * parsers list a card's problems, and this code decides which become warnings and which end the
 * parse with a DictionaryError. CheckDictionaryLayout is a separate step on a parsed dictionary,
 * because it needs the case length of the data.
 */
#include "gui/shared/dictionary.h"

#include <cmath>

#include "gui/shared/reader_ui.h"
#include "platform/fileformat/dictionary_cards.h"
#include "platform/fileformat/numeric_field.h"

namespace korva::gui {

namespace ff = korva::fileformat;

namespace {

// Columns count from 1 and both ends are included. The result has exactly last - first + 1
// characters: columns 7 to 30 of a 20-character line give 14 characters and 10 blanks. The test of
// begin is needed because substr throws when it starts past the end.
std::string PaddedColumns(std::string_view line, int first, int last) {
    const size_t begin = static_cast<size_t>(first - 1);
    std::string text(begin < line.size() ? line.substr(begin, static_cast<size_t>(last - first + 1)) : std::string_view());
    text.resize(static_cast<size_t>(last - first + 1), ' ');
    return text;
}

// Here from is an offset from 0, so 6 means column 7, where the variable's name begins.
bool ContainsFrom(std::string_view line, size_t from, std::string_view marker) {
    return line.size() > from && line.substr(from).find(marker) != std::string_view::npos;
}

// The reader's text for why the card rule refuses a card.
int ReasonText(ff::CardReason r) {
    using R = ff::CardReason;
    // Several reasons share one text, so the text alone does not tell which rule a card broke;
    // unlisted reasons read as unreadable.
    switch (r) {
    case R::kLocationBelowOne: return string_ids::kDictLocation;
    case R::kWidthBelowOne: return string_ids::kDictWidth;
    case R::kWidthBelowDecimals: return string_ids::kDictDecimals;
    case R::kLastBeforeFirst:
    case R::kStartRecordBelowOne:
    case R::kStartRecordPastCase:
    case R::kEndRecordPastCase:
    case R::kEndRecordBelowOne:
    case R::kColumnOutOfRange:
    case R::kEndColumnOutOfRange:
    case R::kTypeUnknown:
    case R::kLabelNumberMismatch: return string_ids::kDictValueOutOfRange;
    default: return string_ids::kDictUnreadable;
    }
}

// The first problem of a card that refuses it, or kNone.
ff::CardReason FirstRefusal(const ff::CardProblems& problems) {
    // Problems that do not refuse the card are passed over, even when they come first.
    for (ff::CardReason r : problems)
        if (ff::refuses(r)) return r;
    return ff::CardReason::kNone;
}

// The descriptor's problems the windows only warn about, with the value they take instead: the
// records per case are taken as 1, the form of the variable cards as location and width.
bool WarnedOnly(ff::CardReason r) {
    using R = ff::CardReason;
    return r == R::kRecordsPerCaseZero || r == R::kRecordsPerCaseNegative || r == R::kRecordsPerCaseTooMany ||
           r == R::kRecordsPerCaseUnreadable || r == R::kFormatColumn;
}

void FillVariable(const ff::VariableCard& card, std::string_view line, DictVar& var) {
    var.number = card.number;
    var.name = PaddedColumns(line, 7, 30);
    var.location = card.location;
    var.width = card.width;
    var.widthReadAsOne = card.width_read_as_one;
    var.decimals = card.decimals;
    var.type = card.type_column;
    // An alphabetic variable keeps the defaults kNoMd1 and kNoMd2, whatever its card holds in
    // those columns.
    if (!var.IsAlphabetic()) {
        if (card.has_md1) var.md1 = static_cast<float>(ff::code_value(card.md1, card.decimals));
        if (card.has_md2) var.md2 = static_cast<float>(ff::code_value(card.md2, card.decimals));
    }
    var.reference = PaddedColumns(line, 59, 62);
    var.study = PaddedColumns(line, 73, 75);
    var.tail = PaddedColumns(line, 76, 80);
}

}  // namespace

FieldValue ConvertField(std::string_view text, int decimals, float md1, float md2) {
    const ff::NumberRead read = ff::read_number(text, decimals);
    FieldValue out;
    // Blank is told apart before the general failure, so that an empty field is not reported as
    // bad text.
    if (read.refusal == ff::NumberRefusal::kBlank) {
        out.state = FieldState::Blank;
        return out;
    }
    if (!read.ok()) {
        out.state = FieldState::Bad;
        return out;
    }
    // The number may still come out as Missing. With md1 = 9, anything within 0.0000009 of 9 does.
    out = FieldValueOf(read.value, md1, md2);
    // Set after the assignment above, which replaces the whole of out. D counts as an exponent
    // letter beside E, as in Fortran, and the flag is also set for a missing value.
    out.hasExponent = text.find_first_of("EeDd") != std::string_view::npos;
    return out;
}

bool ParseDictionary(std::string_view text, Dictionary& dict, std::vector<std::string>& warnings,
                     DictionaryError& error) {
    return ParseDictionary(FileLines(std::string(text)), dict, warnings, error);
}

bool ParseDictionary(const FileLines& file, Dictionary& dict, std::vector<std::string>& warnings,
                     DictionaryError& error) {
    // The dictionary starts afresh, but warnings are added to what the caller's list already
    // holds. After a refusal dict keeps the part read so far, so it is usable only when the result
    // is true.
    dict = Dictionary{};
    const std::vector<std::string_view>& lines = file.lines();
    if (lines.empty()) {
        error = DictionaryError{string_ids::kDictUnreadable, 1, {}};
        return false;
    }
    // Returns false so that a caller can set the error and leave in one statement. Names arrive
    // padded and are trimmed for the message.
    auto refuse = [&error](ff::CardReason reason, int record, std::string name = {}) {
        while (!name.empty() && name.back() == ' ') name.pop_back();
        error = DictionaryError{ReasonText(reason), record, std::move(name)};
        return false;
    };
    auto refuseLong = [&error](int record) {
        error = DictionaryError{string_ids::kDictLongCard, record, {}};
        return false;
    };
    // The length is tested before parsing, here and for the later cards, so an overlong card is
    // reported as such and not by some other problem.
    if (ff::card_overflows(lines.front())) return refuseLong(1);
    const ff::DescriptorCard descriptor = ff::parse_descriptor(lines.front());
    for (ff::CardReason r : descriptor.problems)
        if (ff::refuses(r) && !WarnedOnly(r)) return refuse(r, 1);
    dict.firstVar = descriptor.first;
    dict.lastVar = descriptor.last;
    dict.recordsPerCase = descriptor.records_per_case;
    // A blank count in columns 13 to 16 also reads as zero but is no mistake: it gives no warning,
    // while a written 0 does and is replaced by 1.
    const std::string perCase = PaddedColumns(lines.front(), 13, 16);
    const bool perCaseBlank = perCase.find_first_not_of(' ') == std::string::npos;
    if ((descriptor.problems.contains(ff::CardReason::kRecordsPerCaseZero) && !perCaseBlank) ||
        descriptor.problems.contains(ff::CardReason::kRecordsPerCaseNegative) ||
        descriptor.problems.contains(ff::CardReason::kRecordsPerCaseTooMany) ||
        descriptor.problems.contains(ff::CardReason::kRecordsPerCaseUnreadable)) {
        warnings.push_back(" Not supported: Must be 1 record per case ");
        dict.recordsPerCase = 1;
    }
    if (descriptor.problems.contains(ff::CardReason::kFormatColumn))
        warnings.push_back(" Not supported: T-records type must be 1");
    dict.locationForm = static_cast<char>(descriptor.format);

    // Start record 1 applies to the first variable card; each card then passes its own start
    // record on to the next.
    ff::VariableContext context{descriptor.format, dict.recordsPerCase, 1};
    DictVar* current = nullptr;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Records count from 1 and include skipped lines, so lines[1] is record 2 and messages
        // match the file.
        const int record = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        const ff::CardKind kind = ff::card_kind(line);
        if (kind != ff::CardKind::kVariable && kind != ff::CardKind::kCodeLabel) continue;
        if (ff::card_overflows(line)) return refuseLong(record);
        if (kind == ff::CardKind::kVariable) {
            const ff::VariableCard card = ff::parse_variable(line, context);
            context.start_record = card.start_record;
            if (const ff::CardReason r = FirstRefusal(card.problems); r != ff::CardReason::kNone)
                return refuse(r, record, card.name);
            DictVar var;
            FillVariable(card, line, var);
            var.record = record;
            // Taken before push_back, so it is the place the variable is about to get. When a
            // marker occurs twice, the later card wins.
            const int index = static_cast<int>(dict.vars.size());
            if (ContainsFrom(line, 6, "@OBJECT ID@")) dict.idVar = index;
            if (ContainsFrom(line, 6, "@OBJECT NUMBERS@")) dict.objectVar = index;
            if (ContainsFrom(line, 6, "@MARKER CODE@")) dict.markerVar = index;
            dict.vars.push_back(std::move(var));
            // Taken anew after each push_back, which may move the vector's elements and leave an
            // older pointer dangling.
            current = &dict.vars.back();
            continue;
        }
        // Code labels before the first variable belong to none: passed over.
        if (!current) continue;
        // The current variable's number goes along so that a label bearing another number can be
        // refused.
        const ff::CodeLabelCard card = ff::parse_code_label(line, current->number, record);
        if (const ff::CardReason r = FirstRefusal(card.problems); r != ff::CardReason::kNone)
            return refuse(r, record, current->name);
        CodeLabel label;
        label.variable = card.number;
        label.text4 = PaddedColumns(line, 6, 9);
        label.code = card.code;
        label.label = PaddedColumns(line, 22, 72);
        label.study = PaddedColumns(line, 73, 75);
        label.tail = PaddedColumns(line, 76, 80);
        current->codes.push_back(std::move(label));
    }
    // A second pass is needed because a later card can still change the special indexes. Only
    // alphabetic variables are tested against idVar, so a numeric identifier is included in
    // numericAnalysisCount.
    for (int i = 0; i < static_cast<int>(dict.vars.size()); ++i) {
        const DictVar& v = dict.vars[static_cast<size_t>(i)];
        if (v.IsAlphabetic()) {
            if (i != dict.idVar) dict.alphabetic.push_back(i);
        } else if (i != dict.objectVar && i != dict.markerVar) {
            ++dict.numericAnalysisCount;
        }
    }
    return true;
}

bool CheckDictionaryLayout(const Dictionary& dict, long long caseLength, DictionaryError& error) {
    for (const DictVar& v : dict.vars) {
        // The sum is made in long long so that large values cannot overflow. For a case of 80
        // columns, location 78 with width 3 ends at column 80 and fits; location 79 ends at 81 and
        // is refused.
        if (static_cast<long long>(v.location) + v.width - 1 <= caseLength) continue;
        std::string name = v.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        error = DictionaryError{string_ids::kDictPastRecord, v.record, std::move(name)};
        return false;
    }
    return true;
}

}  // namespace korva::gui
