// CDataSet: opening and creating, moving between cases, field values and case operations. Field
// access is kept inside the case buffer whatever the dictionary says.
#include "libs/korvac/data_set.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "libs/korvac/field_text.h"
#include "libs/korvac/file_io.h"
#include "libs/korvac/messages.h"
#include "libs/korvac/ui_hooks.h"
#include "platform/fileformat/case_records.h"
#include "platform/fileformat/dictionary_cards.h"
#include "platform/fileformat/numeric_field.h"

namespace korvac {

void CDataSet::Reset() {
    dict_.reset();
    store_.reset();
    fields_.clear();
    buffer_.clear();
    caseCount_ = 0;
    current_ = -1;
    caseLength_ = 0;
    recordColumns_ = kRecordColumns;
    lineEnds_ = {};
    modified_ = false;
}

bool CDataSet::CanStart() const {
    if (appl_ == nullptr) {
        Report(Msg::DataNoApplication);
        return false;
    }
    if (IsOpen()) {
        Report(Msg::DataAlreadyOpen);
        return false;
    }
    return true;
}

bool CDataSet::ReadDictionary() {
    dict_ = std::make_unique<CDictionary>();
    if (dict_->Read(dictFileName_) == 0) {
        // Going on without the refused dictionary would leave a data set without fields, which
        // takes no value and saves cases nothing describes.
        Report(Msg::DataDictionaryRefused, {dictFileName_});
        return false;
    }
    dict_->SetReadOnly(true);
    fields_.clear();
    // The case reaches the last column of every field, so a field whose line ends before it
    // (an editor trims trailing blanks) still reads and takes its whole width.
    long sum = 0;
    long farthestEnd = 0;
    for (int i = 0; i < dict_->Count(); ++i) {
        const CTRecord& r = *dict_->GetAt(i);
        fields_.push_back({r.loc - 1, r.width, r.dec, r.type, r.number});
        sum += r.width;
        farthestEnd = std::max(farthestEnd, long{r.loc} + r.width - 1);
    }
    const long length = std::max(sum, farthestEnd);
    caseLength_ = static_cast<int>(std::clamp(length, 0L, long{kMaxCaseLength} + 1));
    return true;
}

bool CDataSet::MakeStore() {
    if (caseLength_ > kMaxCaseLength) {
        Report(Msg::LoadCaseTooLong);
        return false;
    }
    auto store = std::make_unique<CData>(caseLength_ + 1, appl_->tempDirectory);
    if (!store->IsUsable()) return false;
    store_ = std::move(store);
    buffer_.assign(static_cast<std::size_t>(caseLength_), ' ');
    return true;
}

bool CDataSet::SurveyLines(LineSurvey& survey) const {
    File file = OpenForReading(dataFileName_);
    if (file == nullptr) {
        Report(Msg::MeasureOpen, {FileCause(errno)});
        return false;
    }
    // Any line may be the longest: an editor that trims trailing blanks leaves short lines
    // anywhere, the first one too. Every line is measured whole, but no more of it is held than
    // the store's limit.
    const std::size_t beyond = kMaxCaseLength + 1;
    LineReader reader(file.get());
    std::string line;
    survey = LineSurvey();
    while (reader.Next(line, beyond)) {
        const LineFacts& facts = reader.Facts();
        const int number = static_cast<int>(reader.LineNumber());
        if (facts.foreign) {
            survey.foreignLine = number;
            survey.foreignColumn = static_cast<int>(facts.foreignColumn);
            survey.foreignByte = facts.foreignByte;
            break;
        }
        survey.longest = std::max(survey.longest, std::min(facts.columns, beyond));
        if (facts.columns >= beyond) {
            survey.tooLongLine = number;
            break;
        }
    }
    if (reader.Failed()) {
        Report(Msg::MeasureRead, {dataFileName_, reader.Cause()});
        return false;
    }
    survey.lastLine = static_cast<int>(reader.LineNumber());
    if (reader.EndMark()) survey.linesAfterMark = static_cast<long>(reader.LinesAfterMark());
    return true;
}

std::optional<std::size_t> CDataSet::MeasuredLength(const LineSurvey& survey, int nrec) {
    // A byte no text holds is refused rather than kept in a field whose text ends at it.
    if (survey.foreignLine != 0) {
        Report(Msg::DataForeignByte,
               {dataFileName_, survey.foreignLine, survey.foreignColumn, survey.foreignByte});
        return std::nullopt;
    }
    // One record per case: a line beyond the store is the store's refusal (MakeStore).
    if (nrec < 2) return survey.longest;
    if (survey.tooLongLine != 0) {
        Report(Msg::DataLineTooLong, {dataFileName_, survey.tooLongLine});
        return std::nullopt;
    }
    // Each line is one whole record, all of them as the file format lays them.
    recordColumns_ = korva::fileformat::open_record_length(static_cast<int64_t>(survey.longest), nrec);
    const long long length = static_cast<long long>(nrec) * recordColumns_;
    if (length > kMaxCaseLength) {
        Report(Msg::DataRecordsTooLong, {dataFileName_, nrec, recordColumns_});
        return std::nullopt;
    }
    return static_cast<std::size_t>(length);
}

int CDataSet::Open(const std::string& path) {
    if (!CanStart()) return 0;
    dataFileName_ = path;
    dictFileName_ = WithExtension(path, ".dic");
    std::error_code ec;
    if (!std::filesystem::exists(dictFileName_, ec)) {
        Report(Msg::DictNotFound, {dictFileName_});
        // The choice starts in the data directory; the process's current directory is left alone.
        std::optional<std::string> chosen = ChooseDictionary(appl_->dataDirectory);
        if (!chosen) return 0;
        dictFileName_ = *chosen;
    }
    if (!ReadDictionary()) {
        Reset();
        return 0;
    }

    // Every column of the file is kept, described by the dictionary or not: the longest line for
    // one record per case, every line whole as a record of the longest line's length for several.
    // A file that cannot be read is reported here, before any store is made.
    const int nrec = dict_->GetDRecord().nrec;
    LineSurvey survey;
    if (!SurveyLines(survey)) {
        Reset();
        return 0;
    }
    const std::optional<std::size_t> measured = MeasuredLength(survey, nrec);
    if (!measured) {
        Reset();
        return 0;
    }
    if (survey.linesAfterMark > 0)
        Report(Msg::DataAfterEndMark, {dataFileName_, survey.lastLine, survey.linesAfterMark});
    caseLength_ = static_cast<int>(
        std::max<std::size_t>(static_cast<std::size_t>(caseLength_),
                              std::min<std::size_t>(*measured, kMaxCaseLength + 1)));
    if (!MakeStore()) {
        Reset();
        return 0;
    }
    store_->Append(buffer_);
    const CData::LoadResult loaded = store_->Load(dataFileName_, nrec, 0, recordColumns_);
    if (loaded != CData::LoadResult::kLoaded) {
        Reset();
        return 0;
    }
    store_->RemoveAt(0);
    caseCount_ = store_->GetCount();
    lineEnds_.record_length = nrec >= 2 ? recordColumns_ : caseLength_;
    ReportCutFields();
    return Seek(0);
}

int CDataSet::Create(const std::string& dictionaryPath) {
    if (!CanStart()) return 0;
    dictFileName_ = dictionaryPath;
    dataFileName_ = WithExtension(dictionaryPath, ".dat");
    if (!ReadDictionary() || !MakeStore()) {
        Reset();
        return 0;
    }
    caseCount_ = 0;
    return Seek(0);
}

void CDataSet::WriteBack() {
    if (!modified_) return;
    modified_ = false;
    if (current_ == caseCount_) {
        store_->Append(buffer_, lineEnds_.lengths);
        caseCount_ = store_->GetCount();
    } else {
        store_->Replace(current_, buffer_, lineEnds_.lengths);
    }
}

void CDataSet::ReloadBuffer() {
    if (current_ >= 0 && current_ < caseCount_) {
        buffer_.assign(store_->GetCase(current_), static_cast<std::size_t>(caseLength_));
        lineEnds_.lengths = store_->GetLineEnds(current_);
    } else {
        buffer_.assign(static_cast<std::size_t>(caseLength_), ' ');
        lineEnds_.lengths.clear();
    }
}

bool CDataSet::CutByLineEnd(const FieldDescriptor& f) const {
    return f.Numeric() && lineEnds_.takes_padding(f.offset + 1, f.width);
}

bool CDataSet::PastRecords(const FieldDescriptor& f) const {
    const int nrec = dict_->GetDRecord().nrec;
    return nrec >= 2 &&
           korva::fileformat::past_records(nrec * recordColumns_, f.offset + 1, f.width);
}

void CDataSet::ReportCutFields() const {
    korva::fileformat::CaseLineEnds ends{lineEnds_.record_length, {}};
    long cut = 0;
    int firstCase = 0, firstField = 0;
    for (int c = 0; c < store_->GetCount(); ++c) {
        ends.lengths = store_->GetLineEnds(c);
        if (!ends.padded()) continue;
        for (int i = 0; i < FieldCount(); ++i) {
            const FieldDescriptor& f = fields_[static_cast<std::size_t>(i)];
            if (!f.Numeric() || !ends.takes_padding(f.offset + 1, f.width)) continue;
            if (cut++ == 0) {
                firstCase = c;
                firstField = i;
            }
        }
    }
    if (cut > 0) Report(Msg::DataFieldsCutByLineEnd, {dataFileName_, cut, firstCase, firstField});
}

int CDataSet::Seek(int i) {
    if (!IsOpen() || i < 0 || i > caseCount_) return 0;
    if (i == current_) return 1;
    WriteBack();
    current_ = i;
    ReloadBuffer();
    return 1;
}

int CDataSet::GetValue(int i, std::string& text) const {
    if (!IsOpen() || !NamesField(i)) return 0;
    const FieldDescriptor& f = fields_[static_cast<std::size_t>(i)];
    // A number cut by its line's end, or reaching past the records of its case, is bad data: no
    // text of it reads as a number. A variable numbered below 1 takes no value from the data.
    if ((f.Numeric() && PastRecords(f)) || CutByLineEnd(f) ||
        korva::fileformat::takes_no_value(f.number)) {
        text.clear();
        return 1;
    }
    text = ColumnsOf(f);
    return 1;
}

std::string CDataSet::ColumnsOf(const FieldDescriptor& f) const {
    const int from = std::clamp(f.offset, 0, caseLength_);
    const int to =
        static_cast<int>(std::clamp(long{f.offset} + f.width, long{from}, long{caseLength_}));
    return buffer_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::optional<std::string> CDataSet::FieldText(int i, std::string_view text) const {
    const FieldDescriptor& f = fields_[static_cast<std::size_t>(i)];
    const std::size_t width = static_cast<std::size_t>(std::max(f.width, 0));
    const bool numeric = f.Numeric();
    // With several records per case only the records are saved: a value past them would be lost.
    if (PastRecords(f)) {
        Report(Msg::ValuePastRecords, {i, dict_->GetDRecord().nrec, recordColumns_});
        return std::nullopt;
    }
    std::string_view value = text;
    if (f.type == 'A') {
        // Blanks after the characters are what the field's padding holds anyway.
        value = value.substr(0, value.find_last_not_of(' ') + 1);
    } else if (numeric) {
        // A numeric field takes only what every reader reads as a number (or blanks).
        value = TrimBlanks(value);
        const korva::fileformat::NumberRead read =
            korva::fileformat::read_number(value, f.decimals);
        if (!value.empty() && !read.ok()) {
            Report(read.refusal == korva::fileformat::NumberRefusal::kTooLarge ? Msg::ValueTooLarge
                                                                            : Msg::ValueNotNumber,
                   {i, std::string(text)});
            return std::nullopt;
        }
    }
    if (value.size() > width) {
        Report(Msg::ValueTooLong, {i, f.width, std::string(text)});
        return std::nullopt;
    }
    // Numbers end in the field's last column, where the engine's strict digit reading and the
    // implied decimals look for them.
    const std::string padding(width - value.size(), ' ');
    return numeric ? padding + std::string(value) : std::string(value) + padding;
}

int CDataSet::SetValue(int i, std::string_view text) {
    if (!IsOpen() || !NamesField(i)) return 0;
    const int number = fields_[static_cast<std::size_t>(i)].number;
    if (korva::fileformat::takes_no_value(number)) {
        Report(Msg::ValueNumberBelowOne, {i, number});
        return 0;
    }
    const std::optional<std::string> value = FieldText(i, text);
    if (!value) return 0;
    const FieldDescriptor& f = fields_[static_cast<std::size_t>(i)];
    // Fields sharing these columns take the value's characters too: said when one changes. A
    // variable that takes no value has no field to share.
    std::vector<std::pair<int, std::string>> sharing;
    for (int j = 0; j < FieldCount(); ++j) {
        const FieldDescriptor& g = fields_[static_cast<std::size_t>(j)];
        if (j != i && !korva::fileformat::takes_no_value(g.number) &&
            g.offset < f.offset + f.width && f.offset < g.offset + g.width)
            sharing.emplace_back(j, ColumnsOf(g));
    }
    for (int k = 0; k < f.width; ++k) {
        const long at = long{f.offset} + k;
        if (at >= 0 && at < caseLength_)
            buffer_[static_cast<std::size_t>(at)] = (*value)[static_cast<std::size_t>(k)];
    }
    for (const auto& [j, before] : sharing) {
        if (ColumnsOf(fields_[static_cast<std::size_t>(j)]) != before)
            Report(Msg::ValueChangesSharedField, {i, j});
    }
    // The value set is text of the case: the lines it lies in now reach its last column.
    lineEnds_.reach(f.offset + 1, f.width);
    modified_ = true;
    return 1;
}

std::string CDataSet::CaseText(std::string_view text) const {
    std::string s(text.substr(0, static_cast<std::size_t>(caseLength_)));
    s.resize(static_cast<std::size_t>(caseLength_), ' ');
    return s;
}

void CDataSet::InsertBlank(bool after) {
    WriteBack();
    buffer_.assign(static_cast<std::size_t>(caseLength_), ' ');
    lineEnds_.lengths.clear();
    if (current_ == caseCount_) {
        // The new case is current: the blank case is appended and takes its place.
        store_->Append(buffer_);
    } else if (after) {
        store_->InsertAfter(current_, buffer_);
    } else {
        store_->InsertBefore(current_, buffer_);
    }
    caseCount_ = store_->GetCount();
}

int CDataSet::InsertAfter() {
    if (!IsOpen()) return 0;
    InsertBlank(true);
    return ++current_;
}

int CDataSet::InsertBefore() {
    if (!IsOpen()) return 0;
    InsertBlank(false);
    return current_;
}

int CDataSet::DeleteCase() {
    if (!IsOpen()) return 0;
    modified_ = false;
    if (current_ >= 0 && current_ < caseCount_) store_->RemoveAt(current_);
    caseCount_ = store_->GetCount();
    ReloadBuffer();
    return 1;
}

int CDataSet::Append() {
    if (!IsOpen()) return 0;
    store_->Append(buffer_, lineEnds_.lengths);
    caseCount_ = store_->GetCount();
    modified_ = false;
    // The pending changes went only into the appended case: the buffer shows the current case as
    // stored (the appended one itself when the new case was current).
    ReloadBuffer();
    return caseCount_;
}

int CDataSet::Clear() {
    if (!IsOpen()) return 0;
    modified_ = false;
    if (current_ >= 0 && current_ < caseCount_) {
        store_->Replace(current_, std::string(static_cast<std::size_t>(caseLength_), ' '));
    }
    ReloadBuffer();
    return 1;
}

bool CDataSet::KeepsWhole(std::string_view text) const {
    // DataSave writes the case length, or with several records per case only the records.
    const int nrec = dict_->GetDRecord().nrec;
    const long saved = nrec >= 2 ? std::min<long>(caseLength_, long{nrec} * recordColumns_)
                                 : long{caseLength_};
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos || static_cast<long>(last) < saved) return true;
    Report(Msg::CaseTextPastSaved, {static_cast<long>(last) + 1, saved});
    return false;
}

int CDataSet::InsertAt(std::string_view text, int i) {
    if (!IsOpen() || !KeepsWhole(text)) return 0;
    WriteBack();
    buffer_ = CaseText(text);
    lineEnds_.lengths.clear();
    if (caseCount_ == 0 || i < 0 || i > caseCount_) {
        store_->Append(buffer_);
        current_ = caseCount_;
    } else if (i == 0) {
        store_->InsertBefore(0, buffer_);
        current_ = 0;
    } else {
        store_->InsertAfter(i - 1, buffer_);
        current_ = i;
    }
    caseCount_ = store_->GetCount();
    modified_ = false;
    return caseCount_;
}

void CDataSet::SetAt(std::string_view text, int i) {
    if (!IsOpen() || i < 0 || i >= caseCount_ || !KeepsWhole(text)) return;
    WriteBack();
    buffer_ = CaseText(text);
    lineEnds_.lengths.clear();
    store_->Replace(i, buffer_);
    current_ = i;
    modified_ = false;
}

int CDataSet::Save(const std::string& path) {
    if (!IsOpen()) return 0;
    // The case being edited is part of what the client sees, so it is saved too.
    WriteBack();
    return store_->Store(path, dict_->GetDRecord().nrec, recordColumns_) ? 1 : 0;
}

}  // namespace korvac
