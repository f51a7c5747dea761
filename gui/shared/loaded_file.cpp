/*
 * Holds the loaded-file record and the data directory in one function-local static, built on first
 * use. Replacing the record moves new contents into the same object, so a reference from
 * CurrentLoadedFile stays valid but shows the new file. The Free functions clear chosen fields in
 * place and leave the others standing.
 */
#include "gui/shared/loaded_file.h"

namespace korva::gui {

namespace {
struct ProcessRecords {
    LoadedFile file;
    std::string dataDirectory;
};
ProcessRecords& Records() {
    static ProcessRecords records;
    return records;
}
}  // namespace

LoadedFile& CurrentLoadedFile() { return Records().file; }
void ReplaceLoadedFile(LoadedFile&& fresh) { Records().file = std::move(fresh); }
std::string& DataDirectory() { return Records().dataDirectory; }

void InitDataGlobals() {
    LoadedFile fresh;
    fresh.systemIds = fresh.noObjectNumbers = 0;
    fresh.treatment = 0;
    ReplaceLoadedFile(std::move(fresh));
}

void FreeDataGlobals() {
    LoadedFile& f = CurrentLoadedFile();
    f.params.fill(-1);
    f.missingCounts.clear();
    f.objectNumbers.clear();
    f.markers.clear();
    f.caseIds12.clear();
    f.numericNames12.clear();
    f.systemIds = f.noObjectNumbers = 0;
    f.treatment = 0;
}

void FreeReaderGlobals() {
    LoadedFile& f = CurrentLoadedFile();
    f.numericNames24.clear();
    f.objectNumbers.clear();
    f.markers.clear();
    // Back to the -1 of a default record, where FreeDataGlobals writes 0, so the later of the two
    // calls decides.
    f.systemIds = f.noObjectNumbers = -1;
    f.idVar = f.objectVar = f.markerVar = -1;
}

void FreeNameGlobals() {
    LoadedFile& f = CurrentLoadedFile();
    f.dataPath.clear();
    f.matrixRowNames.clear();
    f.matrixColNames.clear();
}

void FreeCodeLabels(LoadedFile& file) {
    for (DictVar& v : file.dict.vars) v.codes.clear();
}

void FreeDictTable(LoadedFile& file) { file.dict.vars.clear(); }

void ResetLoadedFileForTest() {
    ReplaceLoadedFile(LoadedFile{});
    DataDirectory().clear();
}

}  // namespace korva::gui
