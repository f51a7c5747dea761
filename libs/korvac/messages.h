// The library's message texts, kept in one table and shown by number through the hook layer.
// A text's %s and %d are replaced in order by the items given.
#pragma once

#include <initializer_list>
#include <string>

namespace korvac {

enum class Msg {
    InvalidFtoDouble,   // bad field arguments to CVT::FtoDouble
    InvalidFtoLong,     // bad field arguments to CVT::FtoLong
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
