// CDictionary's in-memory model: the current record, its values as text, and the record and
// label lists. Pending changes are never written to a record that is not current and are never
// dropped without the "Seek Alert" message.
#include "libs/korvac/dictionary.h"

#include <array>

#include "libs/korvac/field_text.h"
#include "libs/korvac/messages.h"

namespace korvac {

namespace {

// The ten values of the current record: name, kind (N number, C characters) and the card field
// that holds it.
struct ValueEntry {
    const char* name;
    char kind;
    CardField field;
};
// The rows stand in the order of the Value enum: ValueField and SetValue use the value index
// directly as the row number, so a new value needs its row at the same place.
constexpr std::array<ValueEntry, CDictionary::kValueCount> kValueFields = {{
    {"Number", 'N', kVarNumber},
    {"Name", 'C', kVarName},
    {"Loc", 'N', kVarLoc},
    {"Width", 'N', kVarWidth},
    {"Dec", 'N', kVarDec},
    {"Type", 'C', kVarType},
    {"Md1", 'N', kVarMd1},
    {"Md2", 'N', kVarMd2},
    {"Refe", 'C', kVarRefno},
    {"StId", 'C', kVarStid},
}};

// An empty text counts as blank too; a tab does not.
bool only_blanks(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A missing value equal to its absent marker is shown as blanks, and SetValue turns blanks back
// into that marker, so an absent value survives being read and set again. The exact comparison
// works because SetValue stores the same constant.
std::string md_value(float md, float absent, std::uint8_t dec) {
    if (md == absent) return std::string(kVarMd1.width, ' ');
    return FixedText(md, dec);
}

}  // namespace

void CDictionary::Clear() {
    records_.Clear();
    // With no record current and nothing modified, the Seek(0) that ends Open cannot copy a record
    // of the previous dictionary into the new list.
    current_ = -1;
    fileName_.clear();
    readOnly_ = false;
    modified_ = false;
    currentRecord_.Clear();
    descriptor_ = CDRecord();
}

int CDictionary::Open(const std::string& path, bool readOnly) {
    Clear();
    fileName_ = path;
    if (Read(path) == 0) {
        // Read adds to the list as it goes, so a failure may leave some records behind; clearing
        // again gives the empty dictionary the caller is promised.
        Clear();
        return 0;
    }
    readOnly_ = readOnly;
    // This works for a dictionary without records as well: 0 is then Count(), and a blank new
    // record becomes current.
    return Seek(0);
}

int CDictionary::Seek(int i) {
    if (i < 0 || i > Count()) return 0;
    // Seeking the record that is already current keeps its pending changes pending.
    if (i == current_) return 1;
    // This must come before current_ changes, since CopyBack uses it to find the target. It may
    // append a record, but only when leaving the new record, and then i is below the old count and
    // still names the same record.
    CopyBack();
    current_ = i;
    if (i == Count()) {
        currentRecord_.Clear();
    } else {
        currentRecord_ = *records_.At(i);
    }
    modified_ = false;
    return 1;
}

void CDictionary::CopyBack() {
    if (!modified_) return;
    // Cleared on each path, so a change is written or reported once.
    modified_ = false;
    if (current_ == Count()) {
        records_.Append(new CTRecord(currentRecord_));
        // The old position now names the appended record. Seek sets its own position next, and a
        // list change leaves none.
        current_ = -1;
    } else if (records_.Names(current_)) {
        *records_.At(current_) = currentRecord_;
    } else {
        Report(Msg::SeekAlert);
    }
}

// Inserting or removing shifts positions, so current_ could come to name another record and a
// later write-back would overwrite it. The write-back may itself append: with 2 records and an
// edited new one, Append gives 4.
void CDictionary::BeginListChange() {
    CopyBack();
    current_ = -1;
}

// The new record at Count() passes as current too; only -1 does not.
bool CDictionary::RecordCurrent() const {
    if (current_ >= 0) return true;
    Report(Msg::DictNoCurrentRecord);
    return false;
}

const CardField* CDictionary::ValueField(int i) {
    if (i < 0 || i >= kValueCount) return nullptr;
    return &kValueFields[static_cast<std::size_t>(i)].field;
}

std::string CDictionary::GetValue(int i) const {
    if (current_ < 0) return std::string();
    const CTRecord& r = currentRecord_;
    switch (i) {
        case kNumber:
            return std::to_string(r.number);
        case kName:
            return r.name;
        case kLoc:
            return std::to_string(r.loc);
        case kWidth:
            return std::to_string(r.width);
        case kDec:
            return std::to_string(r.dec);
        case kType:
            // A type that is not set gives an empty text; building a string from it would give one
            // character, a NUL.
            return r.type == '\0' ? std::string() : std::string(1, r.type);
        case kMd1:
            return md_value(r.md1, kAbsentMd1, r.dec);
        case kMd2:
            return md_value(r.md2, kAbsentMd2, r.dec);
        case kRefe:
            return r.refno;
        case kStId:
            return r.stid;
        default:
            return std::string();
    }
}

int CDictionary::SetValue(int i, std::string_view text) {
    // RecordCurrent comes last because it reports: a read-only dictionary or a bad index is
    // refused without a message.
    if (readOnly_ || i < 0 || i >= kValueCount || !RecordCurrent()) return 0;
    CTRecord& r = currentRecord_;
    const std::size_t width = kValueFields[static_cast<std::size_t>(i)].field.width;
    switch (i) {
        case kNumber:
            r.number = LeadingInteger(text);
            break;
        case kName:
            r.name = Cut(text, width);
            break;
        case kLoc:
            r.loc = LeadingInteger(text);
            break;
        case kWidth:
            r.width = LeadingInteger(text);
            break;
        case kDec:
            r.dec = static_cast<std::uint8_t>(LeadingInteger(text));
            break;
        case kType:
            r.type = text.empty() ? '\0' : text.front();
            break;
        case kMd1:
            r.md1 = only_blanks(text) ? kAbsentMd1 : ToFloat(LeadingReal(text));
            break;
        case kMd2:
            r.md2 = only_blanks(text) ? kAbsentMd2 : ToFloat(LeadingReal(text));
            break;
        case kRefe:
            r.refno = Cut(text, width);
            break;
        case kStId:
            r.stid = Cut(text, width);
            break;
        default:
            break;
    }
    // Set even when the new text equals the old value, so the record is then copied back on
    // leaving it.
    modified_ = true;
    return 1;
}

int CDictionary::SetAt(int i, CTRecord* record) {
    if (!records_.Names(i) || record == nullptr) return 0;
    // The record already at position i is let through, although a record the list holds is refused
    // elsewhere. Both checks stand before BeginListChange, so a refusal here leaves the current
    // record and its changes untouched.
    if (record != records_.At(i) && !records_.CanTake(record)) return 0;
    BeginListChange();
    return records_.SetAt(i, record) ? 1 : 0;
}

int CDictionary::InsertBefore(int i, CTRecord* record) {
    if (!records_.CanTake(record)) return 0;
    BeginListChange();
    // The position is judged by the list after the write-back, so a bad i gives 0 but still leaves
    // no record current.
    return records_.InsertBefore(i, record) ? 1 : 0;
}

int CDictionary::InsertAfter(int i, CTRecord* record) {
    if (!records_.CanTake(record)) return 0;
    BeginListChange();
    return records_.InsertAfter(i, record) ? 1 : 0;
}

int CDictionary::InsertNewBefore(int i) { return InsertBefore(i, new CTRecord()); }

int CDictionary::InsertNewAfter(int i) { return InsertAfter(i, new CTRecord()); }

int CDictionary::RemoveAt(int i) {
    if (!records_.Names(i)) return 0;
    BeginListChange();
    records_.RemoveAt(i);
    // Removing the last remaining record gives 0 as well, the same result as a position that names
    // none.
    return Count();
}

int CDictionary::Append(CTRecord* record) {
    if (!records_.CanTake(record)) return 0;
    BeginListChange();
    records_.Append(record);
    return Count();
}

// Label changes go to the copy in currentRecord_ and reach the list through CopyBack, which needs
// this flag. A failed change does not clear it, as earlier changes may still be pending.
int CDictionary::MarkModified(bool changed) {
    if (changed) modified_ = true;
    return changed ? 1 : 0;
}

int CDictionary::AppendLabel(CCRecord* label) {
    if (!RecordCurrent()) return 0;
    return MarkModified(currentRecord_.labels.Append(label)) != 0 ? GetLabelCount() : 0;
}

int CDictionary::InsertNewLabelBefore(int i) {
    // The check comes before new, so no label is created when there is no record to own it, and
    // the message is given once.
    return RecordCurrent() ? InsertLabelBefore(i, new CCRecord()) : 0;
}

int CDictionary::InsertNewLabelAfter(int i) {
    return RecordCurrent() ? InsertLabelAfter(i, new CCRecord()) : 0;
}

int CDictionary::InsertLabelBefore(int i, CCRecord* label) {
    if (!RecordCurrent()) return 0;
    return MarkModified(currentRecord_.labels.InsertBefore(i, label));
}

int CDictionary::InsertLabelAfter(int i, CCRecord* label) {
    if (!RecordCurrent()) return 0;
    return MarkModified(currentRecord_.labels.InsertAfter(i, label));
}

int CDictionary::SetLabelAt(int i, CCRecord* label) {
    if (!RecordCurrent()) return 0;
    return MarkModified(currentRecord_.labels.SetAt(i, label));
}

int CDictionary::RemoveLabelAt(int i) {
    if (!RecordCurrent()) return 0;
    return MarkModified(currentRecord_.labels.RemoveAt(i));
}

}  // namespace korvac
