// Message table: texts and captions as the library shows them.
#include "libs/korvac/messages.h"

#include <array>

#include "libs/korvac/ui_hooks.h"

namespace korvac {

namespace {

// Turns a message number and a few values into the finished sentence the user sees, and shows it
// under the right caption. Callers go through Report, which finds the message's row in one
// constant table, has MessageText put the items into the row's text, and passes caption and text
// to ShowMessage. MessageText can also be called alone when the sentence is wanted without being
// shown. Nothing here changes after start-up, so the calls may come in any order. The link between
// a text and its callers is position only: the first item fills the first slot, and so on.
constexpr const char* kLibraryCaption = "KORVAC_DLL";

// One row of the table. Both strings are plain pointers to literals, which last as long as the
// program, so a row can be a compile-time constant and a reference to it never goes stale.
struct MsgEntry {
    // The key the lookup compares; were two rows to share an id, the earlier one would win.
    Msg id;
    // Must not be null in a new row, as Report hands it on unchecked; rows that name a different
    // source than the library carry their own caption.
    const char* caption;
    // Must not be null either, because MessageText measures its length. Adjacent literals in a row
    // are joined without a space, so a text split over two source lines needs its own blank at the
    // break.
    const char* text;
};

// The array's size is counted from the rows, so a new message needs just its row here and its name
// in Msg; the compiler does not notice a missing row. Row order is free and already differs from
// the enum (CaseTextPastSaved stands before DictWidthReadAsOne here, after it there), so a row
// must not be fetched by using the id as an index. Rewording a text must keep its slots in the
// order callers pass their items, up to seven in DictVariableRange. Limits such as 2047 or
// 2147000000 are typed into the texts and do not follow a constant.
constexpr std::array kMessages = {
    MsgEntry{Msg::InvalidStrToField, "Error", "Invalid argument in StrToField"},
    MsgEntry{Msg::NotTypeThree, kLibraryCaption, "File %s is not an KORVA Dictionary (type 3)"},
    MsgEntry{Msg::ProbablyNot, kLibraryCaption, "File %s is probably not an KORVA Dictionary!"},
    MsgEntry{Msg::SeekAlert, kLibraryCaption, "Seek Alert Modification not saved"},
    MsgEntry{Msg::DictStoreOpen, kLibraryCaption, "Error opening file for writing. Code: %d"},
    MsgEntry{Msg::DictStoreWrite, kLibraryCaption, "Error writing dictionary file %s Code: %d"},
    MsgEntry{Msg::LoadOpen, kLibraryCaption,
             "CData::Load*** Error opening data file for reading. Code: %d"},
    MsgEntry{Msg::LoadInconsistency, kLibraryCaption,
             "Inconsistency betweenDictionary & Data RecLen=%d m_rSize=%d"},
    MsgEntry{Msg::LoadCaseTooLong, kLibraryCaption,
             "CData::Load*** Length of case exceeds buffer capacity"},
    MsgEntry{Msg::LoadPrematureEnd, kLibraryCaption, "CData::Load*** Premature End of Data File"},
    MsgEntry{Msg::LoadRead, kLibraryCaption, "CData::Load*** Error reading data file %s Code: %d"},
    MsgEntry{Msg::StoreOpen, "CData::Store", "Error opening file for writing. Code: %d"},
    MsgEntry{Msg::StoreWrite, kLibraryCaption, "Error writing data file"},
    MsgEntry{Msg::ScratchOpen, "ScratchFile", "Error opening Scratch file %s Code: %d"},
    MsgEntry{Msg::ScratchIo, "ScratchFile", "Error writing Scratch file %s Code: %d"},
    MsgEntry{Msg::DictNotFound, kLibraryCaption,
             "Dictionary %s not found, please choose a dictionary in the next dialog"},
    MsgEntry{Msg::MeasureOpen, kLibraryCaption,
             "CData::Load -- Error opening file for reading. Code: %d"},
    MsgEntry{Msg::MeasureRead, kLibraryCaption, "CDataSet::Error reading file %s Code: %d"},
    MsgEntry{Msg::DictOpenRead, kLibraryCaption,
             "Dictionary %s cannot be opened for reading. Code: %d"},
    MsgEntry{Msg::DictRead, kLibraryCaption, "Error reading dictionary file %s Code: %d"},
    MsgEntry{Msg::DictColumnUnreadable, kLibraryCaption,
             "Dictionary %s, line %d: the %s cannot be read; the dictionary is not opened"},
    MsgEntry{Msg::DictBelowOne, kLibraryCaption,
             "Dictionary %s, line %d: the %s is below 1; the dictionary is not opened"},
    MsgEntry{Msg::DictForeignLines, kLibraryCaption,
             "Dictionary %s: %d lines are neither T nor C records and are skipped (the first is "
             "line %d)"},
    MsgEntry{Msg::DictOrphanLabels, kLibraryCaption,
             "Dictionary %s: %d code-label records come before any variable record and are "
             "skipped (the first is line %d)"},
    MsgEntry{Msg::DictStoreNotDictionary, kLibraryCaption,
             "Dictionary %s is not written: the descriptor's type is %d, and a dictionary's is 3"},
    MsgEntry{Msg::DictStoreDescriptorColumns, kLibraryCaption,
             "Dictionary %s is not written: the descriptor's %s does not fit its columns"},
    MsgEntry{Msg::DictStoreColumns, kLibraryCaption,
             "Dictionary %s is not written: record %d (variable %d): the %s does not fit its "
             "columns"},
    MsgEntry{Msg::DictStoreBelowOne, kLibraryCaption,
             "Dictionary %s is not written: record %d (variable %d): the %s is below 1"},
    MsgEntry{Msg::DictStoreLineBreak, kLibraryCaption,
             "Dictionary %s is not written: record %d (variable %d): the %s holds a tab or a "
             "line end, which would move the columns after it"},
    MsgEntry{Msg::DictDuplicateNumber, kLibraryCaption,
             "Dictionary %s, line %d: variable number %d is used by an earlier variable record"},
    MsgEntry{Msg::DictVariableRange, kLibraryCaption,
             "Dictionary %s: the descriptor announces %d variables (%d to %d); the dictionary "
             "describes %d (%d to %d)"},
    MsgEntry{Msg::DataNoApplication, kLibraryCaption,
             "DataSetApplication must be called before DataOpen or DataCreate"},
    MsgEntry{Msg::DataAlreadyOpen, kLibraryCaption,
             "The data set is already open: use a new data set for another file"},
    MsgEntry{Msg::DataDictionaryRefused, kLibraryCaption,
             "Dictionary %s cannot be used: the data set is not opened"},
    MsgEntry{Msg::ValueNotNumber, kLibraryCaption,
             "Field %d is numeric: \"%s\" is not a number; the value is not set"},
    MsgEntry{Msg::ValueTooLarge, kLibraryCaption,
             "Field %d is numeric: \"%s\" is more than 2147000000 units of its last decimal; the "
             "value is not set"},
    MsgEntry{Msg::ValueTooLong, kLibraryCaption,
             "Field %d has %d columns: \"%s\" does not fit; the value is not set"},
    MsgEntry{Msg::ValuePastRecords, kLibraryCaption,
             "Field %d lies past the %d records of %d columns a case is saved in; the value is "
             "not set"},
    MsgEntry{Msg::DictLineTooLong, kLibraryCaption,
             "Dictionary %s, line %d holds characters past column 80, where a card ends; the "
             "dictionary is not opened"},
    MsgEntry{Msg::DictForeignByte, kLibraryCaption,
             "Dictionary %s, line %d, column %d holds the byte %d, which no text holds; the "
             "dictionary is not opened"},
    MsgEntry{Msg::DictAfterEndMark, kLibraryCaption,
             "Dictionary %s: character 26 ends the file after line %d; the %d lines after it are "
             "not read"},
    MsgEntry{Msg::DictFieldsOverlap, kLibraryCaption,
             "Dictionary %s: fields share columns (each reads its own): %s"},
    MsgEntry{Msg::DictDescriptorRefused, kLibraryCaption,
             "Dictionary %s, line 1: %s; the dictionary is not opened"},
    MsgEntry{Msg::DictCardRefused, kLibraryCaption,
             "Dictionary %s, line %d: %s; the dictionary is not opened"},
    MsgEntry{Msg::DictStoreCardRefused, kLibraryCaption,
             "Dictionary %s is not written: record %d (variable %d): %s"},
    MsgEntry{Msg::DictStoreMdCode, kLibraryCaption,
             "Dictionary %s is not written: record %d (variable %d): the %s %s has no form in 7 "
             "columns in units of its last decimal (%d decimals)"},
    MsgEntry{Msg::DataForeignByte, kLibraryCaption,
             "Data file %s, line %d, column %d holds the byte %d, which no text holds; the data "
             "file is not opened"},
    MsgEntry{Msg::DataAfterEndMark, kLibraryCaption,
             "Data file %s: character 26 ends the file after line %d; the %d lines after it are "
             "not read"},
    MsgEntry{Msg::DataLineTooLong, kLibraryCaption,
             "Data file %s, line %d is longer than the 2047 characters a case holds; the data "
             "file is not opened"},
    MsgEntry{Msg::DataRecordsTooLong, kLibraryCaption,
             "Data file %s: a case of %d records of %d columns is longer than the 2047 characters "
             "a case holds; the data file is not opened"},
    MsgEntry{Msg::DictStoreTooManyRecords, kLibraryCaption,
             "Dictionary %s is not written: %d records per case, and a dictionary gives at most "
             "%d"},
    MsgEntry{Msg::DictNoCurrentRecord, kLibraryCaption,
             "No record is current (a record-list change leaves none): DictSeek a record first; "
             "nothing is changed"},
    MsgEntry{Msg::DataFieldsCutByLineEnd, kLibraryCaption,
             "Data file %s: %d numeric fields take columns past the end of their line and are "
             "bad data, given as \"\" (the first: case %d, field %d)"},
    MsgEntry{Msg::CaseTextPastSaved, kLibraryCaption,
             "The case text reaches column %d, past the %d columns of a case that DataSave "
             "writes; the case is not taken"},
    MsgEntry{Msg::DictWidthReadAsOne, kLibraryCaption,
             "Dictionary %s, line %d: the width of variable %d (%s) is blank or 0: its field is "
             "read as one column"},
    MsgEntry{Msg::DictNumberBelowOne, kLibraryCaption,
             "Dictionary %s, line %d: variable %d (%s) is numbered below 1: it takes no value from "
             "the data, and its value is given as \"\""},
    MsgEntry{Msg::ValueNumberBelowOne, kLibraryCaption,
             "Field %d is variable %d, numbered below 1: it takes no value from the data, so none "
             "is set"},
    MsgEntry{Msg::HeldByAnotherOwner, kLibraryCaption,
             "The %s is held by another dictionary or variable record, which deletes it: it is "
             "not taken (hand over a copy made with %s)"},
    MsgEntry{Msg::ValueChangesSharedField, kLibraryCaption,
             "Field %d shares columns with field %d: the value set changes that field's value "
             "too"},
};

// Finds the row by walking the table from the front. The handful of rows makes this cheap enough
// for something done once or twice per message shown. The result is a reference into the table,
// not a copy, and stays valid for the whole run.
const MsgEntry& entry(Msg id) {
    for (const MsgEntry& e : kMessages) {
        if (e.id == id) return e;
    }
    // An id without a row still yields a usable row, the first one, so callers need no null check.
    // It also means that whatever row stands first is shown for such an id.
    return kMessages.front();
}

}  // namespace

std::string MessageText(Msg id, std::initializer_list<MsgItem> items) {
    std::string out;
    const std::string_view text = entry(id).text;
    auto item = items.begin();
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The length test comes before the look at the next character, so a percent sign at the
        // very end is not read past. A percent sign followed by anything but s or d is ordinary
        // text, and "%%" therefore stays two signs.
        const bool slot =
            text[k] == '%' && k + 1 < text.size() && (text[k + 1] == 's' || text[k + 1] == 'd');
        // When the items run out, the remaining slots are copied as they stand, so a forgotten
        // item shows up as a visible "%d". Surplus items are dropped without notice.
        if (slot && item != items.end()) {
            out += item->text;
            ++item;
            // Steps onto the slot's letter; the loop's own increment then steps past it. Without
            // this the s or d would follow the inserted item.
            ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

// The items and the finished text are temporaries that live until ShowMessage returns. Callers
// that need errno should save it first, as CScratchFile does with its cause.
void Report(Msg id, std::initializer_list<MsgItem> items) {
    ShowMessage(entry(id).caption, MessageText(id, items));
}

}  // namespace korvac
