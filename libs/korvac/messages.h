// The library's message texts, kept in one table and shown by number through the hook layer.
// A text's %s and %d are replaced in order by the items given.
#pragma once

#include <initializer_list>
#include <string>

namespace korvac {

enum class Msg {
    InvalidStrToField,  // bad field arguments to StrToField
    NotTypeThree,       // %s path: descriptor type is not 3
    ProbablyNot,        // %s path: too many foreign lines before the first variable
    SeekAlert,          // pending record changes with no record to receive them
    DictStoreOpen,      // %d cause: the dictionary's new file could not be made
    DictStoreWrite,     // %s path, %d cause: the dictionary could not be written
    LoadOpen,           // %d cause
    LoadInconsistency,  // %d line length, %d record size
    LoadCaseTooLong,    // a case beyond the store's buffers
    LoadPrematureEnd,   // the file ends inside a case
    LoadRead,           // %s path, %d cause
    StoreOpen,          // %d cause
    StoreWrite,         // the data file could not be written
    ScratchOpen,        // %s path, %d cause
    ScratchIo,          // %s path, %d cause
    DictNotFound,       // %s dictionary path
    MeasureOpen,        // %d cause
    MeasureRead,        // %s path, %d cause
    DictOpenRead,          // %s path, %d cause: the dictionary file cannot be opened
    DictRead,              // %s path, %d cause: reading the dictionary file failed
    DictColumnUnreadable,  // %s path, %d line, %s field: a variable card's column is no number
    DictBelowOne,          // %s path, %d line, %s field: a location or width below 1
    DictForeignLines,      // %s path, %d count, %d first line: lines neither T nor C, skipped
    DictOrphanLabels,      // %s path, %d count, %d first line: labels before any variable, skipped
    DictStoreNotDictionary,  // %s path, %d type: a descriptor no reader takes for a dictionary
    DictStoreDescriptorColumns,  // %s path, %s field: a first, last or nrec wider than 4 columns
    DictStoreColumns,   // %s path, %d record, %d number, %s field: a number wider than its columns
    DictStoreBelowOne,  // %s path, %d record, %d number, %s field: a location or width below 1
    DictStoreLineBreak,  // %s path, %d record, %d number, %s field: a tab or line end in a text
    DictDuplicateNumber,   // %s path, %d line, %d number: a variable number used twice
    DictVariableRange,     // %s path, %d announced, %d first, %d last, %d described, %d, %d
    DataNoApplication,     // DataOpen or DataCreate before DataSetApplication
    DataAlreadyOpen,       // a second DataOpen or DataCreate on one data set
    DataDictionaryRefused, // %s path: the data set's dictionary could not be read
    ValueNotNumber,        // %d field, %s text: letters in a numeric field
    ValueTooLarge,         // %d field, %s text: a number beyond the units a field holds
    ValueTooLong,          // %d field, %d width, %s text: a value wider than its field
    ValuePastRecords,      // %d field, %d records, %d columns: a field past the saved records
    DictLineTooLong,       // %s path, %d line: a dictionary line holding more than a card
    DictForeignByte,       // %s path, %d line, %d column, %d byte: a byte no text holds
    DictAfterEndMark,      // %s path, %d line, %d count: lines after character 26, not read
    DictFieldsOverlap,     // %s path, %s pairs: fields sharing columns, each with the one it meets
    DictDescriptorRefused, // %s path, %s fault: a descriptor the reader refuses
    DictCardRefused,       // %s path, %d line, %s fault: a variable card the reader refuses
    DictStoreCardRefused,  // %s path, %d record, %d number, %s fault: the same, before writing
    DictStoreMdCode,  // %s path, %d record, %d number, %s which, %s code, %d decimals: no 7-column
                      // form in units of the last decimal reads back as the code
    DataForeignByte,       // %s path, %d line, %d column, %d byte: a byte no text holds
    DataAfterEndMark,      // %s path, %d line, %d count: lines after character 26, not read
    DataLineTooLong,       // %s path, %d line: a data line longer than a case holds
    DataRecordsTooLong,    // %s path, %d records, %d columns: a case longer than the store holds
    DictStoreTooManyRecords,  // %s path, %d records, %d most: more records per case than a dictionary gives
    DictNoCurrentRecord,      // a value or label change with no record current
    DataFieldsCutByLineEnd,   // %s path, %d count, %d case, %d field: numbers cut by a line end
    DictWidthReadAsOne,       // %s path, %d line, %d number, %s name: a blank or 0 width read as 1
    CaseTextPastSaved,        // %d column, %d saved: a case text reaching past what is saved
    DictNumberBelowOne,       // %s path, %d line, %d number, %s name: a variable no value is read for
    ValueNumberBelowOne,      // %d field, %d number: a value for a variable no value is read for
    HeldByAnotherOwner,       // %s kind, %s copy export: an object another owner holds, not taken
    ValueChangesSharedField,  // %d field, %d other: a value set that changes a field sharing columns
};

// One item of a message: a text for %s or a number for %d.
struct MsgItem {
    MsgItem(const std::string& s) : text(s) {}
    MsgItem(const char* s) : text(s) {}
    MsgItem(long n) : text(std::to_string(n)) {}
    MsgItem(int n) : text(std::to_string(n)) {}
    MsgItem(unsigned long n) : text(std::to_string(n)) {}
    std::string text;
};

// The text of message id with its items in place.
std::string MessageText(Msg id, std::initializer_list<MsgItem> items = {});

// Shows message id with its caption through the hook layer.
void Report(Msg id, std::initializer_list<MsgItem> items = {});

// Default extension and filter of the dictionary choice.
inline constexpr const char* kDictionaryExtension = "dic";
inline constexpr const char* kDictionaryFilter =
    "KORVA dictionary files (*.dic)|*.dic|All files (*.*)|*.*||";

}  // namespace korvac
