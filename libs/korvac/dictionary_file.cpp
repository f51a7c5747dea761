// CDictionary's file format: reading dictionary cards (descriptor, T and C records) and writing
// them back. Columns below are 0-based offsets into the 80-column card.
#include <algorithm>
#include <cerrno>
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
// Characters read per line; a longer line continues as the next line.
constexpr std::size_t kLineLimit = 81;
// Foreign lines accepted before the first variable record.
constexpr int kMaxForeignLines = 10;
// Columns of the missing-data codes on a card.
constexpr int kMdColumns = 7;
// Columns of the card holding a record's location in record-and-column form.
constexpr int kCardColumns = 80;

std::string to_card(const std::string& line) {
    std::string card;
    ExpandTabsBounded(line, card, kCardWidth + 1);
    card.resize(kCardWidth, ' ');
    return card;
}

std::string columns(const std::string& card, std::size_t start, std::size_t n) {
    return card.substr(start, n);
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
bool integer_column(const std::string& card, std::size_t start, std::size_t n, std::int32_t& out) {
    const std::string_view number = TrimBlanks(std::string_view(card).substr(start, n));
    if (number.empty()) {
        out = 0;
        return true;
    }
    out = CVT::FtoLong(number, 0, static_cast<int>(number.size()));
    return CVT::LastStatus() == CVT::kConverted;
}

// A missing-data code: blanks are an absent code; a number with blanks on either side is the
// code; anything else cannot be read.
bool md_column(const std::string& card, int start, float absent, float& out) {
    const std::string_view number =
        TrimBlanks(std::string_view(card).substr(static_cast<std::size_t>(start), kMdColumns));
    if (number.empty()) {
        out = absent;
        return true;
    }
    const double value = CVT::FtoDouble(number, 0, static_cast<int>(number.size()));
    if (CVT::LastStatus() != CVT::kConverted) return false;
    out = ToFloat(value);
    return true;
}

// Remembers the start record of the record-and-column form across the variable records of one
// file (a blank start record repeats the last one).
struct RecordColumnState {
    std::int32_t lastStartRec = 1;
};

// Why a variable card makes its dictionary unreadable: the message and the field it names.
struct CardFault {
    Msg msg;
    const char* field;
};

// Reads a variable card into r; a fault for a column that cannot be read or a location or width
// below 1 (a field that starts before the case would be cut from the case's first column).
std::optional<CardFault> parse_variable(const std::string& card, const CDRecord& descriptor,
                                        RecordColumnState& state, CTRecord& r) {
    struct Column {
        std::size_t start, n;
        std::int32_t& out;
        const char* field;
    };
    auto read = [&](std::initializer_list<Column> columns) -> std::optional<CardFault> {
        for (const Column& c : columns) {
            if (!integer_column(card, c.start, c.n, c.out))
                return CardFault{Msg::DictColumnUnreadable, c.field};
        }
        return std::nullopt;
    };
    std::int32_t dec = 0;
    if (auto fault = read({{1, 4, r.number, "variable number"}})) return fault;
    r.name = columns(card, 6, kNameLength);
    r.refno = columns(card, 58, kRefnoLength);
    r.stid = columns(card, 72, kStidLength);
    if (descriptor.tformat == 1) {
        if (auto fault = read({{31, 4, r.loc, "location"}, {35, 4, r.width, "width"}}))
            return fault;
        if (r.width == 0) r.width = 1;
    } else {
        if (auto fault = read({{31, 2, r.startRec, "starting record"},
                               {33, 2, r.startCol, "starting column"},
                               {35, 2, r.endRec, "ending record"},
                               {37, 2, r.endCol, "ending column"}}))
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
    if (auto fault = read({{39, 1, dec, "number of decimals"}})) return fault;
    r.dec = static_cast<std::uint8_t>(dec);
    r.type = type_from_digit(card[40]);
    if (!md_column(card, 44, kAbsentMd1, r.md1))
        return CardFault{Msg::DictColumnUnreadable, "first missing-data code"};
    if (!md_column(card, 51, kAbsentMd2, r.md2))
        return CardFault{Msg::DictColumnUnreadable, "second missing-data code"};
    if (r.loc < 1) return CardFault{Msg::DictBelowOne, "location"};
    if (r.width < 1) return CardFault{Msg::DictBelowOne, "width"};
    return std::nullopt;
}

CCRecord* parse_label(const std::string& card) {
    auto* c = new CCRecord();
    c->code = columns(card, 14, kCodeLength);
    c->label = columns(card, 21, kLabelLength);
    return c;
}

// A missing-data code in at most kMdColumns characters: with the variable's decimals when they
// fit, else with fewer, else in exponent form, so the card never holds '*' for a code.
std::string md_text(float md, const CTRecord& r) {
    for (int d = r.dec; d >= 0; --d) {
        std::string s = FixedText(md, d);
        if (s.size() <= static_cast<std::size_t>(kMdColumns)) return s;
    }
    for (int p = kMdColumns - 1; p >= 1; --p) {
        std::string s = GeneralText(md, p);
        if (s.size() <= static_cast<std::size_t>(kMdColumns)) return s;
    }
    return GeneralText(md, 1);
}

std::string descriptor_card(const CDRecord& d) {
    std::string card(kCardWidth, ' ');
    if (d.type != 0) card[3] = '3';
    StrToField(std::to_string(d.first), card, 4, 4, 'R');
    StrToField(std::to_string(d.last), card, 8, 4, 'R');
    StrToField(std::to_string(d.nrec), card, 12, 4, 'R');
    card[19] = '1';
    return card;
}

// Locations are always written as location and width: the card's descriptor says so, and the
// record-and-column fields were turned into loc and width when read.
std::string variable_card(const CTRecord& r) {
    std::string card(kCardWidth, ' ');
    card[0] = 'T';
    StrToField(std::to_string(r.number), card, 1, 4, 'R');
    StrToField(r.name, card, 6, static_cast<int>(kNameLength), 'L');
    StrToField(std::to_string(r.loc), card, 31, 4, 'R');
    StrToField(std::to_string(r.width), card, 35, 4, 'R');
    StrToField(std::to_string(r.dec), card, 39, 1, 'R');
    card[40] = digit_from_type(r.type);
    if (r.md1 != kAbsentMd1) StrToField(md_text(r.md1, r), card, 44, kMdColumns, 'R');
    if (r.md2 != kAbsentMd2) StrToField(md_text(r.md2, r), card, 51, kMdColumns, 'R');
    StrToField(r.refno, card, 58, static_cast<int>(kRefnoLength), 'R');
    StrToField(r.stid, card, 72, static_cast<int>(kStidLength), 'L');
    return card;
}

std::string label_card(const CTRecord& r, const CCRecord& c) {
    std::string card(kCardWidth, ' ');
    card[0] = 'C';
    StrToField(std::to_string(r.number), card, 1, 4, 'R');
    StrToField(c.code, card, 14, static_cast<int>(kCodeLength), 'L');
    StrToField(c.label, card, 21, static_cast<int>(kLabelLength), 'L');
    StrToField(r.stid, card, 72, static_cast<int>(kStidLength), 'L');
    return card;
}

// What a successful read leaves to say: lines skipped, numbers used twice, and a descriptor whose
// variable range is not the one described (the engine's reader warns of the same).
struct ReadNotes {
    int foreignLines = 0;  // non-blank lines neither T nor C, skipped
    int firstForeign = 0;  // line number of the first of them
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
    void Finish(const std::string& path, const CDRecord& d) const {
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
    LineReader reader(file.get());
    std::string line;
    if (!reader.Next(line, kLineLimit)) line.clear();
    const std::string head = to_card(line);
    descriptor_.type = CVT::FtoShort(head, 3, 1);
    descriptor_.first = CVT::FtoShort(head, 4, 4);
    descriptor_.last = CVT::FtoShort(head, 8, 4);
    descriptor_.nrec = CVT::FtoShort(head, 12, 4);
    descriptor_.tformat = CVT::FtoShort(head, 19, 1);
    if (descriptor_.type != 3) {
        Report(Msg::NotTypeThree, {path});
        return 0;
    }
    RecordColumnState state;
    ReadNotes notes;
    CTRecord* last = nullptr;
    int foreign = 0;
    for (int lineNumber = 2; reader.Next(line, kLineLimit); ++lineNumber) {
        const std::string card = to_card(line);
        const char kind = card[0];
        if (kind == 'T' || kind == 't') {
            auto record = std::make_unique<CTRecord>();
            if (auto fault = parse_variable(card, descriptor_, state, *record)) {
                Report(fault->msg, {path, lineNumber, fault->field});
                return 0;
            }
            notes.Variable(path, lineNumber, *record);
            last = record.release();
            records_.Append(last);
        } else if ((kind == 'C' || kind == 'c') && last != nullptr) {
            last->labels.Append(parse_label(card));
        } else {
            notes.Foreign(card, lineNumber);
            if (last == nullptr && ++foreign > kMaxForeignLines) {
                // A label before any variable has nothing to belong to and counts as foreign.
                Report(Msg::ProbablyNot, {path});
                return 0;
            }
        }
    }
    if (reader.Failed()) {
        Report(Msg::DictRead, {path, reader.Cause()});
        return 0;
    }
    notes.Finish(path, descriptor_);
    return 1;
}

int CDictionary::Store(const std::string& path) {
    CopyBack();
    ReplacingFile out(path);
    if (!out.Open()) {
        Report(Msg::DictStoreOpen, {out.Cause()});
        return 0;
    }
    out.Write(descriptor_card(descriptor_) + kLineEnd);
    for (int i = 0; i < Count(); ++i) {
        const CTRecord& r = *records_.At(i);
        out.Write(variable_card(r) + kLineEnd);
        for (int k = 0; k < r.labels.Count(); ++k) {
            out.Write(label_card(r, *r.labels.At(k)) + kLineEnd);
        }
    }
    if (!out.Commit()) {
        Report(Msg::DictStoreWrite, {path, out.Cause()});
        return 0;
    }
    return 1;
}

}  // namespace korvac
