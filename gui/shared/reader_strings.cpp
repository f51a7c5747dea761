// The texts of the readers' refusals and warnings: the file with what is wrong in it and where;
// and the notice of a manual that is not installed. Both programs show the same texts; each
// program's string table takes them at start.
#include "gui/shared/reader_ui.h"

namespace korva::gui {

// Pairs an id of string_ids with its text through one set call per message. The markers %1 and %2
// are filled later, when StringTable::format puts in the two arguments that ShowMessage passes on.
// A text and its callers must therefore agree on what %1 and %2 mean and in which order;
// string_ids notes the meaning for many of them.
void AddReaderStrings(korva::ui::StringTable& strings) {
    using namespace string_ids;
    // A frame, not a whole message: %1 is the file and %2 takes a finished detail text on its own
    // line. Details therefore begin in lower case and do not name the file again.
    strings.set(kDictionaryRefused, "The dictionary %1 cannot be used:\n%2");
    strings.set(kDictionaryWarning, "The dictionary %1:\n%2");
    strings.set(kDictLocation, "record %1: the location of variable %2 is below 1");
    strings.set(kDictWidth, "record %1: the width of variable %2 is below 1");
    strings.set(kDictPastRecord, "record %1: the field of variable %2 passes the end of the record");
    strings.set(kDictDecimals, "record %1: the decimals of variable %2 pass its width");
    strings.set(kDictUnreadable, "record %1: a number of the record cannot be read");
    strings.set(kDictValueOutOfRange, "record %1: a number of the record lies outside what its columns may hold");
    strings.set(kDictLongCard, "record %1 holds more than the 80 columns of a card");
    // %1 receives the pairs of variables as one ready text, so a single message covers several
    // overlaps.
    strings.set(kDictFieldsOverlap, "fields share columns (each reads its own): %1");
    strings.set(kDictWidthReadAsOne, "record %1: the width of variable %2 is blank or 0: its field is read as one column");
    strings.set(kDictNumberBelowOne,
                "record %1: variable %2 is numbered below 1: it takes no value from the data and is missing in every case");
    strings.set(kBinaryLine, "line %1 holds bytes that no text file holds");
    strings.set(kCrOnlyLine, "line %1 ends in a carriage return alone (lines must end in CR LF or LF)");
    strings.set(kLongLine, "line %1 is longer than the record of %2 columns");
    strings.set(kDataRefused, "The data file %1 cannot be read:\n%2");
    // This and the next text have no markers, because they go in whole as %2 of kDataRefused,
    // which already names the file.
    strings.set(kFileCutShort, "another program cut it short while it was read; open it again once it is written whole");
    strings.set(kFileChanged,
                "another program changed or replaced it after it was opened; open it again to read it as it is now");
    strings.set(kCannotOpenFile, "Cannot open %1:\n%2");
    strings.set(kDictionaryNotFound, "Dictionary %1 not found.\nPlease choose a dictionary in the next dialog");
    strings.set(kDataWarning, "The data file %1:\n%2");
    // The plural and the singular text of a field fault take the same two arguments, so a caller
    // changes only the id. With 3 and 7 this one reads "3 fields that are not numbers are read as
    // missing, the first in case 7"; the singular form gets 1 as %1.
    strings.set(kBadFieldCases, "%1 fields that are not numbers are read as missing, the first in case %2");
    strings.set(kBadFieldCase, "%1 field that is not a number is read as missing, in case %2");
    strings.set(kCutFieldCases, "%1 numbers cut by the end of their line are read as missing, the first in case %2");
    strings.set(kCutFieldCase, "%1 number cut by the end of its line is read as missing, in case %2");
    strings.set(kPastLineCases,
                "%1 fields lie past the end of their line and are read as missing (numbers) or blank (texts), the first in case %2");
    strings.set(kPastLineCase, "%1 field lies past the end of its line and is read as missing (a number) or blank (a text), in case %2");
    strings.set(kLinesAfterEndMark, "%1 lines after the end-of-file mark (character 26) are not read");
    // %1 counts lines and %2 is the number of records in a case: 8 lines at 3 records a case make
    // two cases and leave the last 2 lines unread.
    strings.set(kIncompleteLastCase, "the last %1 lines make no whole case of %2 records and are not read");
    strings.set(kUnsupportedIdCases, "Unsupported  format of the case number or marker in %1 cases, the first is case %2");
    strings.set(kNotADataFile, "%1 is a matrix file, not a data file");
    // This text and the next part the two outcomes when a dictionary is chosen as data: its data
    // file exists, or none stands beside it. %2 names that data file in both.
    strings.set(kDictionaryNotData, "%1 is a dictionary, not a data file: open its data file %2");
    strings.set(kNoDataBesideDictionary, "%1 is a dictionary, not a data file, and no data file %2 stands beside it");
    strings.set(kMatrixRefused, "The matrix file %1 cannot be read:\n%2");
    strings.set(kMatrixBadField, "card %1, field %2: not a number");
    strings.set(kMatrixShortCard, "card %1, field %2: the values end before the matrix is complete");
    strings.set(kMatrixWarning, "The matrix file %1:\n%2");
    // Goes under kMatrixWarning rather than a refusal, as the matrices before the bad descriptor
    // are still shown.
    strings.set(kMatrixBadDescriptor, "card %1: the descriptor of matrix %2 cannot be read; only the matrices before it are shown");
    strings.set(kManualNotInstalled, "The manual is not installed.\nIt is looked for as %1");
}

}  // namespace korva::gui
