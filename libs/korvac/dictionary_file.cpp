// CDictionary's file format: reading dictionary cards (descriptor, T and C records) and writing
// them back. The writer reads every card it makes as the reader would, so it never writes a file
// the reader refuses. The columns are those of card_layout.h.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "libs/korvac/cvt.h"
#include "libs/korvac/dictionary.h"
#include "libs/korvac/field_text.h"
#include "libs/korvac/file_io.h"
#include "libs/korvac/messages.h"

namespace korvac {

namespace {

constexpr std::size_t kCardWidth = 80;
// Longest line that holds one card (the engine's dictionary reader takes as many); columns past
// the card's 80 are not read. A longer line is refused rather than cut or read as two cards.
constexpr std::size_t kCardLineMax = 82;
// Decimals a missing-data code may carry: the one column of the decimals.
constexpr int kMaxCodeDecimals = 9;
// Significant digits that show a single-precision code as it is stored.
constexpr int kFloatDigits = 9;
// Foreign lines accepted before the first variable record.
constexpr int kMaxForeignLines = 10;
// The descriptor type of a dictionary.
constexpr std::int32_t kDictionaryType = 3;
// Columns of the card holding a record's location in record-and-column form.
constexpr int kCardColumns = 80;

std::string to_card(const std::string& line) {
    std::string card;
    ExpandTabsBounded(line, card, kCardWidth + 1);
    card.resize(kCardWidth, ' ');
    return card;
}

std::string columns(const std::string& card, const CardField& f) {
    return card.substr(f.start, f.width);
}

// Places text into its field of card (a text too long for it fills the field with '*').
void place(std::string_view text, std::string& card, const CardField& f) {
    StrToField(text, card, static_cast<int>(f.start), static_cast<int>(f.width), f.just);
}

char type_from_digit(char c) {
    switch (c) {
        case '1':
            return 'A';
        case '2':
            return 'I';
        case '3':
            return 'F';
        default:
            return 'N';
    }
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

// A number column as the engine's dictionary reader takes it: a column left blank reads as 0, a
// number with blanks on either side reads as written, and anything else cannot be read.
bool integer_column(const std::string& card, const CardField& f, std::int32_t& out) {
    const std::string_view number = TrimBlanks(std::string_view(card).substr(f.start, f.width));
    if (number.empty()) {
        out = 0;
        return true;
    }
    out = CVT::FtoLong(number, 0, static_cast<int>(number.size()));
    return CVT::LastStatus() == CVT::kConverted;
}

// 10 to the power n, for n of 0 to kMaxCodeDecimals.
double power_of_ten(int n) {
    double p = 1.0;
    for (int k = 0; k < n; ++k) p *= 10.0;
    return p;
}

// Whether text is a whole number: an optional sign and digits only.
bool is_whole_number(std::string_view text) {
    const std::size_t from = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return from < text.size() &&
           text.find_first_not_of("0123456789", from) == std::string_view::npos;
}

// A missing-data code: blanks are an absent code; a whole number is a count of units of the
// last decimal, as the engine reads codes (99 with 1 decimal is 9.9); a number with a point or
// an exponent is read at face value; anything else cannot be read.
bool md_column(const std::string& card, const CardField& f, int decimals, float absent,
               float& out) {
    const std::string_view number = TrimBlanks(std::string_view(card).substr(f.start, f.width));
    if (number.empty()) {
        out = absent;
        return true;
    }
    const double value = CVT::FtoDouble(number, 0, static_cast<int>(number.size()));
    if (CVT::LastStatus() != CVT::kConverted) return false;
    const bool units = is_whole_number(number) && decimals <= kMaxCodeDecimals;
    out = ToFloat(units ? value / power_of_ten(decimals) : value);
    return true;
}

// The descriptor card; a blank or faulty column reads as 0.
CDRecord parse_descriptor(const std::string& card) {
    auto value = [&](const CardField& f) {
        return CVT::FtoShort(card, static_cast<int>(f.start), static_cast<int>(f.width));
    };
    CDRecord d;
    d.type = value(kDescType);
    d.first = value(kDescFirst);
    d.last = value(kDescLast);
    d.nrec = value(kDescNrec);
    d.tformat = value(kDescTformat);
    return d;
}

// Remembers the start record of the record-and-column form across the variable records of one
// file (a blank start record repeats the last one).
struct RecordColumnState {
    std::int32_t lastStartRec = 1;
};

// Why a variable card makes its dictionary unreadable, and the field it names.
struct CardFault {
    enum Kind { kUnreadable, kBelowOne } kind;
    const char* field;
};

// Reads a variable card into r; a fault for a column that cannot be read or a location or width
// below 1 (a field that starts before the case would be cut from the case's first column).
std::optional<CardFault> parse_variable(const std::string& card, const CDRecord& descriptor,
                                        RecordColumnState& state, CTRecord& r) {
    struct Column {
        const CardField& at;
        std::int32_t& out;
        const char* field;
    };
    auto read = [&](std::initializer_list<Column> columns) -> std::optional<CardFault> {
        for (const Column& c : columns) {
            if (!integer_column(card, c.at, c.out))
                return CardFault{CardFault::kUnreadable, c.field};
        }
        return std::nullopt;
    };
    std::int32_t dec = 0;
    if (auto fault = read({{kVarNumber, r.number, "variable number"}})) return fault;
    r.name = columns(card, kVarName);
    r.refno = columns(card, kVarRefno);
    r.stid = columns(card, kVarStid);
    if (descriptor.tformat == 1) {
        if (auto fault = read({{kVarLoc, r.loc, "location"}, {kVarWidth, r.width, "width"}}))
            return fault;
        if (r.width == 0) r.width = 1;
    } else {
        if (auto fault = read({{kVarStartRec, r.startRec, "starting record"},
                               {kVarStartCol, r.startCol, "starting column"},
                               {kVarEndRec, r.endRec, "ending record"},
                               {kVarEndCol, r.endCol, "ending column"}}))
            return fault;
        if (r.startRec == 0) {
            r.startRec = state.lastStartRec;
        } else {
            state.lastStartRec = r.startRec;
        }
        if (r.startCol == 0) r.startCol = 1;
        if (r.endRec == 0) r.endRec = r.startRec;
        if (r.endCol == 0) r.endCol = r.startCol;
        r.loc = (r.startRec - 1) * kCardColumns + r.startCol;
        r.width = (r.endRec - 1) * kCardColumns + r.endCol - r.loc + 1;
    }
    if (auto fault = read({{kVarDec, dec, "number of decimals"}})) return fault;
    r.dec = static_cast<std::uint8_t>(dec);
    r.type = type_from_digit(card[kVarType.start]);
    if (!md_column(card, kVarMd1, r.dec, kAbsentMd1, r.md1))
        return CardFault{CardFault::kUnreadable, "first missing-data code"};
    if (!md_column(card, kVarMd2, r.dec, kAbsentMd2, r.md2))
        return CardFault{CardFault::kUnreadable, "second missing-data code"};
    if (r.loc < 1) return CardFault{CardFault::kBelowOne, "location"};
    if (r.width < 1) return CardFault{CardFault::kBelowOne, "width"};
    return std::nullopt;
}

CCRecord* parse_label(const std::string& card) {
    auto* c = new CCRecord();
    c->code = columns(card, kLabelCode);
    c->label = columns(card, kLabelText);
    return c;
}

// A missing-data code as a whole number of units of the last decimal in its 7 columns, the form
// every reader of the system reads alike; nothing when no such number reads back as the code
// (too many digits, a fraction of a unit, or decimals beyond their column).
std::optional<std::string> md_text(float md, int decimals) {
    if (decimals > kMaxCodeDecimals) return std::nullopt;
    const double scale = power_of_ten(decimals);
    const double units = std::nearbyint(static_cast<double>(md) * scale);
    constexpr double kLowest = -999999.0, kHighest = 9999999.0;  // 7 columns
    if (!(units >= kLowest && units <= kHighest)) return std::nullopt;
    if (ToFloat(units / scale) != md) return std::nullopt;
    return std::to_string(static_cast<long long>(units));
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
    place(std::to_string(r.width), card, kVarWidth);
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

// The text of r (or of one of its labels) that holds a tab or a line end: the reader would expand
// or split it and read every column after it elsewhere. Null when there is none.
const char* text_broken_by_reader(const CTRecord& r) {
    auto broken = [](const std::string& text) {
        return text.find_first_of("\t\r\n") != std::string::npos;
    };
    if (broken(r.name)) return "name";
    if (broken(r.refno)) return "reference number";
    if (broken(r.stid)) return "study identifier";
    for (int k = 0; k < r.labels.Count(); ++k) {
        if (broken(r.labels.At(k)->code) || broken(r.labels.At(k)->label)) return "code label";
    }
    return nullptr;
}

// The messages of a refused variable card, when read and when about to be written.
Msg read_message(CardFault::Kind kind) {
    return kind == CardFault::kUnreadable ? Msg::DictColumnUnreadable : Msg::DictBelowOne;
}
Msg store_message(CardFault::Kind kind) {
    return kind == CardFault::kUnreadable ? Msg::DictStoreColumns : Msg::DictStoreBelowOne;
}

// The descriptor's number that its 4 columns cannot hold (the card would show '*' and the reader
// take 0), or null when each reads back as it is.
const char* descriptor_number_cut(const CDRecord& d, const CDRecord& readBack) {
    if (readBack.first != d.first) return "first variable number";
    if (readBack.last != d.last) return "last variable number";
    if (readBack.nrec != d.nrec) return "number of records per case";
    return nullptr;
}

// The whole dictionary as the text of its file, each card read back as the reader takes it;
// nullopt, with a message naming the record, for a card the reader would refuse.
std::optional<std::string> dictionary_text(const std::string& path, const CDRecord& descriptor,
                                           const OwnedList<CTRecord>& records) {
    const std::string head = descriptor_card(descriptor);
    const CDRecord readBack = parse_descriptor(head);
    if (readBack.type != kDictionaryType) {
        Report(Msg::DictStoreNotDictionary, {path, descriptor.type});
        return std::nullopt;
    }
    if (const char* field = descriptor_number_cut(descriptor, readBack)) {
        Report(Msg::DictStoreDescriptorColumns, {path, field});
        return std::nullopt;
    }
    std::string text = head + kLineEnd;
    RecordColumnState state;
    for (int i = 0; i < records.Count(); ++i) {
        const CTRecord& r = *records.At(i);
        if (const char* field = text_broken_by_reader(r)) {
            Report(Msg::DictStoreLineBreak, {path, i, r.number, field});
            return std::nullopt;
        }
        const std::string card = variable_card(r);
        CTRecord check;
        if (auto fault = parse_variable(to_card(card), readBack, state, check)) {
            Report(store_message(fault->kind), {path, i, r.number, fault->field});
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
    void Finish(const std::string& path, const CDRecord& d) const {
        if (orphanLabels > 0) Report(Msg::DictOrphanLabels, {path, orphanLabels, firstOrphan});
        if (foreignLines > 0) Report(Msg::DictForeignLines, {path, foreignLines, firstForeign});
        if (d.first < 1 || d.last < d.first || described == 0) return;
        if (lowest == d.first && highest == d.last) return;
        Report(Msg::DictVariableRange,
               {path, d.last - d.first + 1, d.first, d.last, described, lowest, highest});
    }
};

}  // namespace

int CDictionary::Read(const std::string& path) {
    File file = OpenForReading(path);
    if (file == nullptr) {
        Report(Msg::DictOpenRead, {path, FileCause(errno)});
        return 0;
    }
    bool refused = false;
    LineReader reader(file.get());
    std::string line;
    int lineNumber = 1;
    // Each line is read whole: a line that holds no card (too long, or with a byte no text
    // holds) refuses the file, naming the line.
    auto next_card = [&](std::string& card) {
        if (!reader.Next(line, kCardLineMax + 1)) return false;
        if (line.find('\0') != std::string::npos) {
            Report(Msg::DictNulByte, {path, lineNumber});
            refused = true;
            return false;
        }
        if (line.size() > kCardLineMax ||
            ExpandTabs(line, kCardLineMax + 1).size() > kCardLineMax) {
            Report(Msg::DictLineTooLong, {path, lineNumber});
            refused = true;
            return false;
        }
        card = to_card(line);
        return true;
    };
    std::string card;
    if (!next_card(card)) {
        if (refused) return 0;
        card = to_card("");
    }
    descriptor_ = parse_descriptor(card);
    if (descriptor_.type != kDictionaryType) {
        Report(Msg::NotTypeThree, {path});
        return 0;
    }
    RecordColumnState state;
    ReadNotes notes;
    CTRecord* last = nullptr;
    int foreign = 0;
    for (++lineNumber; next_card(card); ++lineNumber) {
        const char kind = card[0];
        if (kind == 'T' || kind == 't') {
            auto record = std::make_unique<CTRecord>();
            if (auto fault = parse_variable(card, descriptor_, state, *record)) {
                Report(read_message(fault->kind), {path, lineNumber, fault->field});
                return 0;
            }
            notes.Variable(path, lineNumber, *record);
            last = record.release();
            records_.Append(last);
        } else if (kind == 'C' || kind == 'c') {
            // A label before any variable has nothing to belong to: skipped, never a reason to
            // refuse the file.
            if (last != nullptr) {
                last->labels.Append(parse_label(card));
            } else {
                notes.OrphanLabel(lineNumber);
            }
        } else {
            notes.Foreign(card, lineNumber);
            if (last == nullptr && ++foreign > kMaxForeignLines) {
                Report(Msg::ProbablyNot, {path});
                return 0;
            }
        }
    }
    if (refused) return 0;
    if (reader.Failed()) {
        Report(Msg::DictRead, {path, reader.Cause()});
        return 0;
    }
    notes.Finish(path, descriptor_);
    return 1;
}

int CDictionary::Store(const std::string& path) {
    CopyBack();
    // Checked and formatted whole before the file is made, so a refused store leaves it as it was.
    const std::optional<std::string> text = dictionary_text(path, descriptor_, records_);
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
