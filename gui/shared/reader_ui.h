// What the data readers ask of the window layer: message boxes, the File Open dialog, the
// program build's strings and the "Selection of variables" dialog. The windowed programs give the
// Qt implementation (gui/shared/dialogs); tests may give a recording one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/string_table.h"

namespace korva::gui {

// Icons and buttons of a box, as the window layer numbers them.
inline constexpr int kBoxOk = 0x0;
inline constexpr int kBoxYesNo = 0x4;
inline constexpr int kBoxIconExclamation = 0x30;
// The answer of a Yes/No box that means Yes.
inline constexpr int kBoxYes = 6;

struct FileChoice {
    std::string title;
    std::string filter;  // "text|pattern|...||"
    std::string initialDir;
    std::string initialFile;
    std::string defaultExtension;
    int filterIndex = 1;
};

// The set-up and result of "Selection of variables".
struct VariableSelection {
    int treatment = 2;                 // in and out: 1 casewise, 2 pairwise
    int idNameWidth = 24;
    std::vector<std::string> idNames;  // the identifier choice list
    int idIndex = 0;                   // in and out; -1 shows as 0
    int nameWidth = 24;
    std::vector<std::string> variableNames;
    std::vector<uint8_t> selection;    // out: one byte per offered variable
};

// The bar shown while the cases of a large file are read.
class ReadProgress {
public:
    virtual ~ReadProgress() = default;
    // done of total; false once the user cancelled.
    virtual bool Advance(long long done, long long total) = 0;
};

class ReaderUi {
public:
    virtual ~ReaderUi() = default;
    virtual const korva::ui::StringTable& Strings() const = 0;
    virtual int ShowBox(const std::string& text, int flags) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;
    // False when the dialog was cancelled.
    virtual bool SelectVariables(VariableSelection& selection) = 0;
    // The bar of the read of the cases; none: the read runs to its end unseen.
    virtual std::unique_ptr<ReadProgress> BeginReadProgress() { return nullptr; }
};

// String ids of the reader's texts (per program build).
namespace string_ids {
inline constexpr int kDataFilter = 10002;
inline constexpr int kCannotOpen = 10020;
inline constexpr int kNoActiveCases = 10030;
inline constexpr int kDataInputError = 10038;
inline constexpr int kBadExtension = 10040;
inline constexpr int kSystemIdGraphics = 10045;
inline constexpr int kDataIdGraphics = 10043;
inline constexpr int kNoNumericGraphics = 10061;
inline constexpr int kSystemId = 10062;
inline constexpr int kDataId = 10063;
inline constexpr int kNoNumeric = 10064;
// The reader's refusals and warnings (the same texts in both programs, reader_strings.cpp).
inline constexpr int kDictionaryRefused = 10080;
inline constexpr int kDictLocation = 10081;
inline constexpr int kDictWidth = 10082;
inline constexpr int kDictPastRecord = 10083;
inline constexpr int kDictDecimals = 10084;
inline constexpr int kDictUnreadable = 10085;
inline constexpr int kBinaryLine = 10086;
inline constexpr int kCrOnlyLine = 10087;
inline constexpr int kLongLine = 10088;
inline constexpr int kDataRefused = 10089;
inline constexpr int kCannotOpenFile = 10090;
inline constexpr int kDictionaryNotFound = 10091;
inline constexpr int kDataWarning = 10092;
inline constexpr int kBadFieldCases = 10093;
inline constexpr int kUnsupportedIdCases = 10094;
inline constexpr int kNotADataFile = 10095;
inline constexpr int kMatrixRefused = 10096;
inline constexpr int kMatrixBadField = 10097;
inline constexpr int kMatrixShortCard = 10098;
inline constexpr int kManualNotInstalled = 10099;  // %1: where the manual is looked for
inline constexpr int kDictionaryNotData = 10100;      // %1 the dictionary, %2 its data file
inline constexpr int kNoDataBesideDictionary = 10101;
inline constexpr int kMatrixWarning = 10102;        // %1 the matrix file, %2 what is wrong
inline constexpr int kMatrixBadDescriptor = 10103;  // %1 the card, %2 the matrix's number
inline constexpr int kCutFieldCases = 10104;        // %1 how many, %2 the first case
inline constexpr int kPastLineCases = 10105;        // %1 how many, %2 the first case
inline constexpr int kLinesAfterEndMark = 10106;    // %1 how many
inline constexpr int kDictLongCard = 10107;         // %1 the record
inline constexpr int kDictValueOutOfRange = 10108;  // %1 the record
inline constexpr int kDictionaryWarning = 10109;    // %1 the dictionary, %2 what is said
inline constexpr int kIncompleteLastCase = 10110;   // %1 the lines left out, %2 records per case
inline constexpr int kNoSeriesSelected = 10111;
inline constexpr int kLagsOutOfRange = 10112;  // %1 the lag field's name, %2 its largest lag
// The field faults' texts for a single field: %1 is 1, %2 its case.
inline constexpr int kPastLineCase = 10113;
inline constexpr int kBadFieldCase = 10114;
inline constexpr int kCutFieldCase = 10115;
inline constexpr int kDictWidthReadAsOne = 10116;  // %1 the record, %2 the variable
inline constexpr int kDictFieldsOverlap = 10117;   // %1 the pairs of variables
inline constexpr int kDictNumberBelowOne = 10118;  // %1 the record, %2 the variable
inline constexpr int kFileCutShort = 10119;        // the detail of kDataRefused
inline constexpr int kFileChanged = 10120;         // the same
inline constexpr int kNoVariablesChosen = 10423;
inline constexpr int kNoIdChosen = 10424;
inline constexpr int kMemoryError = 61706;
}  // namespace string_ids

// The reader's refusals and warnings into a program's string table.
void AddReaderStrings(korva::ui::StringTable& strings);

// Message box with framework string 61706.
void ReportMemoryError(ReaderUi& ui);
// String id with %1 and %2, in a box with the exclamation icon; the box's result.
int ShowMessage(ReaderUi& ui, int id, const std::string& arg1 = {}, const std::string& arg2 = {});

}  // namespace korva::gui
