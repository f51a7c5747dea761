// CDictionary's file format: reading dictionary cards (descriptor, T and C records) by the file
// format's one rule (platform/fileformat) and writing them back. The writer reads every card it
// makes as the reader would, so it never writes a file the reader refuses or reads otherwise.
// What is the library's own: its messages, and the few rules its dictionaries keep (the card
// kinds in either case, code labels as text, a descriptor's variable range only warned about).
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "libs/korvac/dictionary.h"
#include "libs/korvac/field_text.h"
#include "libs/korvac/file_io.h"
#include "libs/korvac/messages.h"
#include "platform/fileformat/dictionary_cards.h"
#include "platform/fileformat/numeric_field.h"
#include "platform/fileformat/text_lines.h"

namespace korvac {

namespace {

namespace ff = korva::fileformat;

constexpr std::size_t kCardWidth = ff::kCardWidth;
// Foreign lines accepted before the first variable record.
constexpr int kMaxForeignLines = 10;
// The descriptor type of a dictionary.
constexpr std::int32_t kDictionaryType = 3;
// Significant digits that show a single-precision code as it is stored.
constexpr int kFloatDigits = 9;

std::string columns(const std::string& card, const CardField& f) {
    return card.substr(f.start, f.width);
}

// Places text into its field of card (a text too long for it fills the field with '*').
void place(std::string_view text, std::string& card, const CardField& f) {
    StrToField(text, card, static_cast<int>(f.start), static_cast<int>(f.width), f.just);
}

char digit_from_type(char t) {
    switch (t) {
        case 'A':
            return '1';
        case 'I':
            return '2';
        case 'F':
            return '3';
        default:
            return ' ';
    }
}

// The record's type from the rule's: 'A', 'I' and 'F' as they are, a number in characters 'N'.
char type_of(char ruleType) {
    return ruleType == 'A' || ruleType == 'I' || ruleType == 'F' ? ruleType : 'N';
}

// A card line's kind. The library takes 't' and 'c' as T and C records, as it always has; the
// rule's other kinds (the engine's recode records among them) are foreign lines here.
enum class Kind { kVariable, kLabel, kForeign };
Kind kind_of(const std::string& card) {
    if (card[0] == 't' || card[0] == 'c') return card[0] == 't' ? Kind::kVariable : Kind::kLabel;
    switch (ff::card_kind(card)) {
        case ff::CardKind::kVariable:
            return Kind::kVariable;
        case ff::CardKind::kCodeLabel:
            return Kind::kLabel;
        default:
            return Kind::kForeign;
    }
}

// Why a card is refused, said the library's way: a column that cannot be read, a number below
// 1, or another fault in words.
struct CardFault {
    enum Kind { kUnreadable, kBelowOne, kOther } kind;
    const char* field;  // the field, or for kOther the fault
};

struct ReasonText {
    ff::CardReason reason;
    CardFault fault;
};
constexpr ReasonText kReasonTexts[] = {
    {ff::CardReason::kNumberUnreadable, {CardFault::kUnreadable, "variable number"}},
    {ff::CardReason::kStartRecordUnreadable, {CardFault::kUnreadable, "starting record"}},
    {ff::CardReason::kColumnUnreadable, {CardFault::kUnreadable, "starting column"}},
    {ff::CardReason::kEndRecordUnreadable, {CardFault::kUnreadable, "ending record"}},
    {ff::CardReason::kEndColumnUnreadable, {CardFault::kUnreadable, "ending column"}},
    {ff::CardReason::kLocationUnreadable, {CardFault::kUnreadable, "location"}},
    {ff::CardReason::kWidthUnreadable, {CardFault::kUnreadable, "width"}},
    {ff::CardReason::kDecimalsUnreadable, {CardFault::kUnreadable, "number of decimals"}},
    {ff::CardReason::kTypeUnreadable, {CardFault::kUnreadable, "type"}},
    {ff::CardReason::kMd1Unreadable, {CardFault::kUnreadable, "first missing-data code"}},
    {ff::CardReason::kMd2Unreadable, {CardFault::kUnreadable, "second missing-data code"}},
    {ff::CardReason::kStartRecordBelowOne, {CardFault::kBelowOne, "starting record"}},
    {ff::CardReason::kEndRecordBelowOne, {CardFault::kBelowOne, "ending record"}},
    {ff::CardReason::kLocationBelowOne, {CardFault::kBelowOne, "location"}},
    {ff::CardReason::kWidthBelowOne, {CardFault::kBelowOne, "width"}},
    {ff::CardReason::kStartRecordPastCase,
     {CardFault::kOther, "the starting record is past the records of a case"}},
    {ff::CardReason::kEndRecordPastCase,
     {CardFault::kOther, "the ending record is past the records of a case"}},
    {ff::CardReason::kColumnOutOfRange, {CardFault::kOther, "the starting column is not 1 to 99"}},
    {ff::CardReason::kEndColumnOutOfRange, {CardFault::kOther, "the ending column is not 1 to 99"}},
    {ff::CardReason::kTypeUnknown, {CardFault::kOther, "the type column is not blank, 1, 2 or 3"}},
    {ff::CardReason::kWidthBelowDecimals,
     {CardFault::kOther, "the width is below the number of decimals"}},
};

CardFault fault_of(ff::CardReason r) {
    for (const ReasonText& t : kReasonTexts) {
        if (t.reason == r) return t.fault;
    }
    return {CardFault::kOther, "the card cannot be read"};
}

// The descriptor's faults that refuse it, in words; the variable numbers it announces are not
// among them (a blank or faulty one reads as 0, and a range that is not the one described is
// warned about).
const char* descriptor_fault(const ff::DescriptorCard& d) {
    for (ff::CardReason r : d.problems) {
        switch (r) {
            case ff::CardReason::kRecordsPerCaseUnreadable:
                return "the number of records per case cannot be read";
            case ff::CardReason::kRecordsPerCaseNegative:
                return "the number of records per case is below 0";
            case ff::CardReason::kRecordsPerCaseTooMany:
                return "the number of records per case is above 50";
            case ff::CardReason::kFormatColumn:
                return "column 20 is neither 1 nor blank";
            default:
                break;
        }
    }
    return nullptr;
}

// The descriptor card read by the rule: type 3 or 0, and tformat 1 (location and width) or 0
// (record and column).
CDRecord to_descriptor(const ff::DescriptorCard& d) {
    CDRecord out;
    out.type = d.problems.contains(ff::CardReason::kDictionaryType) ? 0 : kDictionaryType;
    out.first = d.first;
    out.last = d.last;
    out.nrec = d.records_per_case;
    out.tformat = d.format == ff::CardFormat::kLocationWidth ? 1 : 0;
    return out;
}

ff::VariableContext context_of(const CDRecord& d) {
    ff::VariableContext c;
    c.format = d.tformat == 1 ? ff::CardFormat::kLocationWidth : ff::CardFormat::kRecordColumn;
    c.records_per_case = std::max(d.nrec, 1);
    return c;
}

// A code in units of the last decimal as the single-precision value the record keeps.
float code_as_value(std::int32_t code, int decimals) {
    return ToFloat(ff::code_value(code, decimals));
}

// Reads a variable card into r by the rule, the start record carried in context; the first
// refusing fault, or nothing. widthReadAsOne (OUT): the width was blank or 0, read as 1.
std::optional<CardFault> parse_variable(const std::string& card, ff::VariableContext& context,
                                        CTRecord& r, bool& widthReadAsOne) {
    const ff::VariableCard v = ff::parse_variable(card, context);
    widthReadAsOne = v.width_read_as_one;
    for (ff::CardReason reason : v.problems) {
        if (ff::refuses(reason)) return fault_of(reason);
    }
    // A field that starts before the case's first column is refused whatever the variable's
    // number (the rule lets a variable numbered 0 have one).
    if (v.location < 1) return fault_of(ff::CardReason::kLocationBelowOne);
    context.start_record = v.start_record;
    r.number = v.number;
    r.name = v.name;
    r.loc = v.location;
    r.width = v.width;
    r.dec = static_cast<std::uint8_t>(v.decimals);
    r.type = type_of(v.type);
    r.refno = v.reference;
    r.stid = v.study;
    if (context.format == ff::CardFormat::kRecordColumn) {
        const ff::RecordColumnPlace place =
            ff::record_column_place(v.start_record, v.location, v.width);
        r.startRec = place.start_record;
        r.startCol = place.start_column;
        r.endRec = place.end_record;
        r.endCol = place.end_column;
    }
    // An alphabetic variable's codes are its field's characters to the rule; the library keeps
    // codes as numbers, so it reads them as a number's are read.
    std::int32_t md1 = v.md1, md2 = v.md2;
    bool has1 = v.has_md1, has2 = v.has_md2;
    if (v.type == 'A') {
        const std::string_view text(card);
        has1 = !TrimBlanks(text.substr(kVarMd1.start, kVarMd1.width)).empty();
        has2 = !TrimBlanks(text.substr(kVarMd2.start, kVarMd2.width)).empty();
        if (has1 && !ff::read_card_integer(card, kVarMd1.start + 1, kVarMd1.width, md1))
            return fault_of(ff::CardReason::kMd1Unreadable);
        if (has2 && !ff::read_card_integer(card, kVarMd2.start + 1, kVarMd2.width, md2))
            return fault_of(ff::CardReason::kMd2Unreadable);
    }
    r.md1 = has1 ? code_as_value(md1, r.dec) : kAbsentMd1;
    r.md2 = has2 ? code_as_value(md2, r.dec) : kAbsentMd2;
    return std::nullopt;
}

CCRecord* parse_label(const std::string& card) {
    auto* c = new CCRecord();
    c->code = columns(card, kLabelCode);
    c->label = columns(card, kLabelText);
    return c;
}

// A missing-data code as a whole number of units of the last decimal in its 7 columns, the form
// every reader reads alike; nothing when no such number reads back as the code the record keeps
// (too many digits, a fraction of a unit, decimals beyond their column).
std::optional<std::string> md_text(float md, int decimals) {
    std::int32_t code = 0;
    if (!ff::code_of_value(md, decimals, code)) return std::nullopt;
    return std::to_string(code);
}

// The missing-data code of r that has no 7-column form, or null when both are written as they
// are: which code, and the code itself.
const char* md_unwritable(const CTRecord& r, float& code) {
    if (r.md1 != kAbsentMd1 && !md_text(r.md1, r.dec)) {
        code = r.md1;
        return "first missing-data code";
    }
    if (r.md2 != kAbsentMd2 && !md_text(r.md2, r.dec)) {
        code = r.md2;
        return "second missing-data code";
    }
    return nullptr;
}

std::string descriptor_card(const CDRecord& d) {
    std::string card(kCardWidth, ' ');
    if (d.type != 0) place(std::to_string(kDictionaryType), card, kDescType);
    place(std::to_string(d.first), card, kDescFirst);
    place(std::to_string(d.last), card, kDescLast);
    place(std::to_string(d.nrec), card, kDescNrec);
    place("1", card, kDescTformat);
    return card;
}

// Locations are always written as location and width: the card's descriptor says so, and the
// record-and-column fields were turned into loc and width when read.
std::string variable_card(const CTRecord& r) {
    std::string card(kCardWidth, ' ');
    card[0] = 'T';
    place(std::to_string(r.number), card, kVarNumber);
    place(r.name, card, kVarName);
    place(std::to_string(r.loc), card, kVarLoc);
    // A width of 0 reads as 1 (with a warning): the card says the 1 that is read.
    place(std::to_string(r.width == 0 ? 1 : r.width), card, kVarWidth);
    place(std::to_string(r.dec), card, kVarDec);
    card[kVarType.start] = digit_from_type(r.type);
    if (r.md1 != kAbsentMd1) place(md_text(r.md1, r.dec).value_or(""), card, kVarMd1);
    if (r.md2 != kAbsentMd2) place(md_text(r.md2, r.dec).value_or(""), card, kVarMd2);
    place(r.refno, card, kVarRefno);
    place(r.stid, card, kVarStid);
    return card;
}

std::string label_card(const CTRecord& r, const CCRecord& c) {
    std::string card(kCardWidth, ' ');
    card[0] = 'C';
    place(std::to_string(r.number), card, kLabelNumber);
    place(c.code, card, kLabelCode);
    place(c.label, card, kLabelText);
    place(r.stid, card, kLabelStid);
    return card;
}

// The text of r (or of one of its labels) that holds a tab, a line end, the end mark or a byte no
// text holds: the reader would widen, split, end or refuse it, and read every column after it
// elsewhere. Null when there is none.
const char* text_broken_by_reader(const CTRecord& r) {
    auto broken = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b == '\t' || b == '\r' || b == '\n' || c == ff::kEndMark ||
                   ff::is_foreign_byte(b);
        });
    };
    if (broken(r.name)) return "name";
    if (broken(r.refno)) return "reference number";
    if (broken(r.stid)) return "study identifier";
    for (int k = 0; k < r.labels.Count(); ++k) {
        if (broken(r.labels.At(k)->code) || broken(r.labels.At(k)->label)) return "code label";
    }
    return nullptr;
}

// Reports a refused variable card, when read (naming the line) and when about to be written
// (naming the record and its variable).
void report_read_fault(const std::string& path, int line, const CardFault& f) {
    const Msg m = f.kind == CardFault::kUnreadable ? Msg::DictColumnUnreadable
                  : f.kind == CardFault::kBelowOne ? Msg::DictBelowOne
                                                   : Msg::DictCardRefused;
    Report(m, {path, line, f.field});
}
void report_store_fault(const std::string& path, int record, std::int32_t number,
                        const CardFault& f) {
    const Msg m = f.kind == CardFault::kUnreadable ? Msg::DictStoreColumns
                  : f.kind == CardFault::kBelowOne ? Msg::DictStoreBelowOne
                                                   : Msg::DictStoreCardRefused;
    Report(m, {path, record, number, f.field});
}

// The descriptor's number that its 4 columns cannot hold (the card would show '*' and the reader
// take 0) or that reads back as another, or null when each reads back as it is.
const char* descriptor_number_cut(const CDRecord& d, const CDRecord& readBack) {
    if (readBack.first != d.first) return "first variable number";
    if (readBack.last != d.last) return "last variable number";
    if (readBack.nrec != d.nrec) return "number of records per case";
    return nullptr;
}

// The whole dictionary as the text of its file, each card read back as the reader takes it;
// nullopt, with a message naming the record, for a card the reader would refuse or read as
// another.
std::optional<std::string> dictionary_text(const std::string& path, const CDRecord& descriptor,
                                           const OwnedList<CTRecord>& records) {
    const std::string head = descriptor_card(descriptor);
    const ff::DescriptorCard readCard = ff::parse_descriptor(head);
    const CDRecord readBack = to_descriptor(readCard);
    if (readBack.type != kDictionaryType) {
        Report(Msg::DictStoreNotDictionary, {path, descriptor.type});
        return std::nullopt;
    }
    if (const char* field = descriptor_number_cut(descriptor, readBack)) {
        Report(Msg::DictStoreDescriptorColumns, {path, field});
        return std::nullopt;
    }
    if (readCard.problems.contains(ff::CardReason::kRecordsPerCaseTooMany)) {
        Report(Msg::DictStoreTooManyRecords, {path, descriptor.nrec, ff::kMaxRecordsPerCase});
        return std::nullopt;
    }
    std::string text = head + kLineEnd;
    ff::VariableContext context = context_of(readBack);
    for (int i = 0; i < records.Count(); ++i) {
        const CTRecord& r = *records.At(i);
        if (const char* field = text_broken_by_reader(r)) {
            Report(Msg::DictStoreLineBreak, {path, i, r.number, field});
            return std::nullopt;
        }
        const std::string card = variable_card(r);
        CTRecord check;
        bool widthReadAsOne = false;
        if (auto fault = parse_variable(card, context, check, widthReadAsOne)) {
            report_store_fault(path, i, r.number, *fault);
            return std::nullopt;
        }
        float code = 0.0f;
        if (const char* which = md_unwritable(r, code)) {
            Report(Msg::DictStoreMdCode,
                   {path, i, r.number, which, GeneralText(code, kFloatDigits), int{r.dec}});
            return std::nullopt;
        }
        text += card + kLineEnd;
        for (int k = 0; k < r.labels.Count(); ++k)
            text += label_card(r, *r.labels.At(k)) + kLineEnd;
    }
    return text;
}

// What a successful read leaves to say: lines skipped, numbers used twice, and a descriptor whose
// variable range is not the one described (the engine's reader warns of the same).
struct ReadNotes {
    int foreignLines = 0;  // non-blank lines neither T nor C, skipped
    int firstForeign = 0;  // line number of the first of them
    int orphanLabels = 0;  // code-label records before any variable record, skipped
    int firstOrphan = 0;   // line number of the first of them
    int described = 0;     // variable records read
    std::int32_t lowest = 0, highest = 0;
    std::unordered_set<std::int32_t> numbers;

    // Notes variable r read from line; warns when its number was met before.
    void Variable(const std::string& path, int line, const CTRecord& r) {
        if (!numbers.insert(r.number).second)
            Report(Msg::DictDuplicateNumber, {path, line, r.number});
        lowest = described == 0 ? r.number : std::min(lowest, r.number);
        highest = described == 0 ? r.number : std::max(highest, r.number);
        ++described;
    }
    void Foreign(const std::string& card, int line) {
        if (card.find_first_not_of(' ') == std::string::npos) return;
        if (foreignLines++ == 0) firstForeign = line;
    }
    void OrphanLabel(int line) {
        if (orphanLabels++ == 0) firstOrphan = line;
    }
    void Finish(const std::string& path, const CDRecord& d,
                const OwnedList<CTRecord>& records) const {
        if (orphanLabels > 0) Report(Msg::DictOrphanLabels, {path, orphanLabels, firstOrphan});
        if (foreignLines > 0) Report(Msg::DictForeignLines, {path, foreignLines, firstForeign});
        Overlaps(path, records);
        if (d.first < 1 || d.last < d.first || described == 0) return;
        if (lowest == d.first && highest == d.last) return;
        Report(Msg::DictVariableRange,
               {path, d.last - d.first + 1, d.first, d.last, described, lowest, highest});
    }
    // Fields that share columns: said once for the dictionary, each such field named with the
    // one it meets, as every reader names them (fields may share columns on purpose, a date and
    // its year, so the dictionary opens).
    static void Overlaps(const std::string& path, const OwnedList<CTRecord>& records) {
        std::vector<ff::FieldSpan> spans;
        std::vector<std::int32_t> numbers;
        for (int i = 0; i < records.Count(); ++i) {
            spans.push_back({records.At(i)->loc, records.At(i)->width});
            numbers.push_back(records.At(i)->number);
        }
        const std::string pairs = ff::overlap_pairs(spans, numbers);
        if (!pairs.empty()) Report(Msg::DictFieldsOverlap, {path, pairs});
    }
};

// The card of a dictionary line: its first 80 columns, tabs widened, padded with blanks. A line
// is refused (with a message naming it) when it holds more than one card's columns or a byte no
// text holds.
std::optional<std::string> card_of_line(const std::string& path, const LineReader& reader,
                                        const std::string& line) {
    const LineFacts& facts = reader.Facts();
    const int number = static_cast<int>(reader.LineNumber());
    if (facts.foreign) {
        Report(Msg::DictForeignByte,
               {path, number, static_cast<int>(facts.foreignColumn), int{facts.foreignByte}});
        return std::nullopt;
    }
    if (facts.overflow) {
        Report(Msg::DictLineTooLong, {path, number});
        return std::nullopt;
    }
    std::string card = line;
    card.resize(kCardWidth, ' ');
    return card;
}

}  // namespace

int CDictionary::Read(const std::string& path) {
    File file = OpenForReading(path);
    if (file == nullptr) {
        Report(Msg::DictOpenRead, {path, FileCause(errno)});
        return 0;
    }
    LineReader reader(file.get());
    std::string line;
    // Each line is read whole: past its 80 columns only blanks may stand.
    const bool any = reader.Next(line, kCardWidth);
    if (reader.Failed()) line.clear();
    std::optional<std::string> card =
        any ? card_of_line(path, reader, line) : std::string(kCardWidth, ' ');
    if (!card) return 0;
    const ff::DescriptorCard head = ff::parse_descriptor(*card);
    descriptor_ = to_descriptor(head);
    if (descriptor_.type != kDictionaryType) {
        Report(Msg::NotTypeThree, {path});
        return 0;
    }
    if (const char* fault = descriptor_fault(head)) {
        Report(Msg::DictDescriptorRefused, {path, fault});
        return 0;
    }
    ff::VariableContext context = context_of(descriptor_);
    ReadNotes notes;
    CTRecord* last = nullptr;
    int foreign = 0;
    while (reader.Next(line, kCardWidth)) {
        const int lineNumber = static_cast<int>(reader.LineNumber());
        card = card_of_line(path, reader, line);
        if (!card) return 0;
        const Kind kind = kind_of(*card);
        if (kind == Kind::kVariable) {
            auto record = std::make_unique<CTRecord>();
            bool widthReadAsOne = false;
            if (auto fault = parse_variable(*card, context, *record, widthReadAsOne)) {
                report_read_fault(path, lineNumber, *fault);
                return 0;
            }
            notes.Variable(path, lineNumber, *record);
            // A blank or 0 width reads as one column: a mark of 80 would read as 8.
            if (widthReadAsOne)
                Report(Msg::DictWidthReadAsOne,
                       {path, lineNumber, record->number, std::string(TrimBlanks(record->name))});
            // A number below 1 is a recoded variable's: its columns are never read.
            if (ff::takes_no_value(record->number))
                Report(Msg::DictNumberBelowOne,
                       {path, lineNumber, record->number, std::string(TrimBlanks(record->name))});
            last = record.release();
            records_.Append(last);
        } else if (kind == Kind::kLabel) {
            // A label before any variable has nothing to belong to: skipped, never a reason to
            // refuse the file.
            if (last != nullptr) {
                last->labels.Append(parse_label(*card));
            } else {
                notes.OrphanLabel(lineNumber);
            }
        } else {
            notes.Foreign(*card, lineNumber);
            if (last == nullptr && ++foreign > kMaxForeignLines) {
                Report(Msg::ProbablyNot, {path});
                return 0;
            }
        }
    }
    if (reader.Failed()) {
        Report(Msg::DictRead, {path, reader.Cause()});
        return 0;
    }
    if (reader.EndMark() && reader.LinesAfterMark() > 0)
        Report(Msg::DictAfterEndMark, {path, static_cast<int>(reader.LineNumber()),
                                       static_cast<long>(reader.LinesAfterMark())});
    notes.Finish(path, descriptor_, records_);
    return 1;
}

std::optional<std::string> CDictionary::StoreText(const std::string& path) {
    CopyBack();
    return dictionary_text(path, descriptor_, records_);
}

int CDictionary::Store(const std::string& path) {
    // Checked and formatted whole before the file is made, so a refused store leaves it as it was.
    const std::optional<std::string> text = StoreText(path);
    if (!text) return 0;
    ReplacingFile out(path);
    if (!out.Open()) {
        Report(Msg::DictStoreOpen, {out.Cause()});
        return 0;
    }
    out.Write(*text);
    if (!out.Commit()) {
        Report(Msg::DictStoreWrite, {path, out.Cause()});
        return 0;
    }
    return 1;
}

}  // namespace korvac
