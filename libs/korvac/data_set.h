// CDataSet: a data file with its dictionary as the Data exports see it: cases in a case store and
// one current case in a buffer of exactly the case length.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/korvac/application.h"
#include "libs/korvac/case_store.h"
#include "libs/korvac/dictionary.h"
#include "platform/fileformat/case_records.h"

namespace korvac {

class CDataSet {
public:
    // The client's settings object (not owned); must be set before Open or Create.
    void SetApplication(CAppl* appl) { appl_ = appl; }

    // Opens the data file at path with the dictionary beside it (or one the user chooses): 1
    // opened; 0 when the choice is cancelled, the dictionary is refused, the data file cannot be
    // read, the case would not fit the store's buffers, the scratch file cannot be made, no
    // application is set or the data set is already open.
    int Open(const std::string& path);
    // An empty data set for the dictionary at dictionaryPath: 1, or 0 as for Open.
    int Create(const std::string& dictionaryPath);
    // Makes case i current (i == count: a new blank case): 1, or 0 outside 0..count.
    int Seek(int i);
    // The text of field i of the current case: 1, or 0 when i names no field.
    int GetValue(int i, std::string& text) const;
    // Sets field i of the current case: 1, or 0 when i names no field or the field cannot hold
    // text (wider than the field, or not a number in a numeric field). Numbers are placed
    // right-justified, characters left-justified.
    int SetValue(int i, std::string_view text);
    int InsertAfter();
    int InsertBefore();
    int DeleteCase();
    // Adds the case buffer (pending changes included) as a new last case: the new count. The
    // current index stays; the changes are not written back to the current case, whose stored
    // text the buffer shows again.
    int Append();
    int Clear();
    int InsertAt(std::string_view text, int i);
    void SetAt(std::string_view text, int i);
    // Writes back the current case, then writes every case to path: 1 written, 0 not.
    int Save(const std::string& path);

    const std::string& DataFileName() const { return dataFileName_; }
    const std::string& DictFileName() const { return dictFileName_; }
    int CaseCount() const { return caseCount_; }
    int Current() const { return current_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    int CaseLength() const { return caseLength_; }

private:
    struct FieldDescriptor {
        int offset;  // loc - 1
        int width;
        int decimals;  // implied decimals of a numeric field
        char type;     // the variable's type: 'A' characters, 'I'/'F' binary, else numeric digits
        int number;    // the variable's number; below 1 its columns are never read
        bool Numeric() const { return type != 'A' && type != 'I' && type != 'F'; }
    };

    bool IsOpen() const { return store_ != nullptr; }
    // Whether Open or Create may start: an application set and nothing open (else a message).
    bool CanStart() const;
    // Reads the dictionary and lays out the fields: false (with a message) when it is refused.
    bool ReadDictionary();
    // The characters field i gets for text, or nothing (with a message) when it cannot hold it.
    std::optional<std::string> FieldText(int i, std::string_view text) const;
    // What opening needs to know of every line of the data file: the longest, tabs widened,
    // the first line that the store cannot hold or that holds a byte no text holds, and the
    // lines an end mark leaves unread.
    struct LineSurvey {
        std::size_t longest = 0;  // columns, at most kMaxCaseLength + 1
        int tooLongLine = 0;      // first line longer than kMaxCaseLength (from 1), 0 none
        int foreignLine = 0;      // first line holding a byte no text holds (from 1), 0 none
        int foreignColumn = 0;    // its column, tabs widened
        int foreignByte = 0;      // the byte
        int lastLine = 0;         // the last line read
        long linesAfterMark = 0;  // lines after a character 26 that ends the file, not read
    };
    // Reads every line of the data file: false (with a message) when it cannot be read.
    bool SurveyLines(LineSurvey& survey) const;
    // The case length the data file's lines give, or nothing (with a message) when a line holds
    // a byte no text holds or a case would pass the store's limit; sets the record length.
    std::optional<std::size_t> MeasuredLength(const LineSurvey& survey, int nrec);
    // Makes the case buffer and the store; false (data set left closed) when the case does not
    // fit the store's buffers or the scratch file cannot be made.
    bool MakeStore();
    void Reset();
    void WriteBack();
    // Writes back, then puts a blank case after (or before) the current one in the store.
    void InsertBlank(bool after);
    void ReloadBuffer();
    std::string CaseText(std::string_view text) const;
    // Whether a case text given whole loses nothing when saved: no character but blanks past
    // the columns DataSave writes (else a message).
    bool KeepsWhole(std::string_view text) const;
    // Whether field f of the current case is a number cut by its line's end: it takes a column
    // past the end of the line it was read from, which the rule makes bad data.
    bool CutByLineEnd(const FieldDescriptor& f) const;
    // Whether field f reaches past the records of a case of several records, which DataSave
    // writes and every reader reads: past them a case holds nothing.
    bool PastRecords(const FieldDescriptor& f) const;
    // The characters of the current case in field f's columns.
    std::string ColumnsOf(const FieldDescriptor& f) const;
    // Says how many numeric fields of the loaded cases are cut by their line's end.
    void ReportCutFields() const;
    bool NamesField(int i) const { return i >= 0 && i < FieldCount(); }

    CAppl* appl_ = nullptr;
    std::string dictFileName_;
    std::string dataFileName_;
    std::unique_ptr<CDictionary> dict_;
    std::unique_ptr<CData> store_;
    std::string buffer_;  // the current case, exactly caseLength_ characters
    // Where the current case's lines ended (the record length set when the file is opened).
    korva::fileformat::CaseLineEnds lineEnds_;
    std::vector<FieldDescriptor> fields_;
    int caseCount_ = 0;
    int current_ = -1;  // 0..count-1 a case, count the new blank case, -1 before the first Seek
    int caseLength_ = 0;
    int recordColumns_ = kRecordColumns;  // columns of each record when a case has several
    bool modified_ = false;  // buffer_ holds changes not yet written to the store
};

}  // namespace korvac
