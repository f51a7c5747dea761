#include "gui/shared/data_file_reader.h"

#include <anacore/strings.h>

#include <algorithm>
#include <cerrno>

#include "gui/shared/case_ranges.h"
#include "gui/shared/case_text.h"
#include "gui/shared/case_values_pass.h"
#include "gui/shared/file_text.h"
#include "gui/shared/fresh_memory.h"
#include "gui/shared/matrix_file_reader.h"
#include "gui/shared/text_check.h"
#include "platform/fileformat/case_records.h"
#include "platform/fileformat/dictionary_cards.h"
#include "platform/fileformat/numeric_field.h"
#include "platform/line_ends.h"

namespace korva::gui {

namespace ff = korva::fileformat;

namespace {

const std::vector<std::string> kExtensions = {"dat", "mat", "DAT", "MAT"};
// The longest line the reader takes (its line buffer holds 10001 characters and a terminator).
constexpr size_t kMaxRecordLength = 10001;
constexpr const char* kDictionaryFilter = "KORVA Dictionary Files (*.dic)|*.dic|All Files (*.*)|*.*|";

int ExtensionIndex(const std::string& ext) {
    const int i = FindExtension(ext, kExtensions);
    return i < 0 ? -1 : i % 2;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Fit(std::string_view text, int width) {
    std::string out(text.substr(0, static_cast<size_t>(width)));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

// The record length of the open data file, left open by its dictionary.
int32_t DataRecordLength(const LoadedFile& file) {
    const auto longest = static_cast<int64_t>(std::min<size_t>(file.dataLines.LongestLine(), INT64_MAX));
    return ff::open_record_length(longest, file.dict.recordsPerCase);
}

CaseText CaseTextOf(const LoadedFile& file) {
    return CaseText(file.dataLines, file.dict.recordsPerCase, DataRecordLength(file));
}

ff::CaseCount DataCaseCount(const LoadedFile& file) {
    return ff::count_cases(static_cast<int64_t>(std::min<size_t>(file.dataLines.size(), INT64_MAX)),
                           file.dict.recordsPerCase);
}

// The whole cases of the open data file; an incomplete last case is left out.
int CountDataCases(const LoadedFile& file) {
    return static_cast<int>(std::min<int64_t>(DataCaseCount(file).whole, INT32_MAX));
}

// Faults met case after case, told once for the file: one warning box naming the file, when
// any case had the fault, with how many cases and the first.
void TellFaults(ReaderUi& ui, const std::string& path, int detail, const FaultTally& faults) {
    if (faults.count == 0) return;
    ShowMessage(ui, string_ids::kDataWarning, path,
                ui.Strings().format(detail, std::to_string(faults.count), std::to_string(faults.first)));
}

// The same for faults counted field by field: a text for one field and one for several.
void TellFieldFaults(ReaderUi& ui, const std::string& path, int many, int one, const FaultTally& faults) {
    TellFaults(ui, path, faults.count == 1 ? one : many, faults);
}

// The program's own message, under the name of the data file it is about.
void TellNoActiveCases(ReaderUi& ui, const LoadedFile& file) {
    ShowMessage(ui, string_ids::kDataWarning, file.dataPath, ui.Strings().load(string_ids::kNoActiveCases));
}

// The plans of the numeric variables that name and mark cases, made once for the file, and of
// the text field that identifies them (its place only: it is read as text).
struct CaseIdPlans {
    FieldPlan object, marker, id;
    bool objectNumeric = true, markerNumeric = true;
    bool idText = false;  // the identifier is a text field (a numeric one is read with the values)
};

CaseIdPlans PlanCaseIds(const LoadedFile& file, const CaseText& caseText) {
    CaseIdPlans plans;
    auto plan = [&](int var, FieldPlan& f, bool& numeric) {
        if (var < 0) return;
        const DictVar& v = file.dict.vars[static_cast<size_t>(var)];
        numeric = !v.IsAlphabetic();
        f = caseText.Plan(v);
    };
    plan(file.objectVar, plans.object, plans.objectNumeric);
    plan(file.markerVar, plans.marker, plans.markerNumeric);
    bool idNumeric = true;
    plan(file.idVar, plans.id, idNumeric);
    plans.idText = file.idVar >= 0 && !idNumeric;
    return plans;
}

// Object number, marker and identifier text of the case last got; false when the object-number
// or marker variable is not numeric.
bool ReadCaseIds(const LoadedFile& file, const CaseText& caseText, const CaseIdPlans& plans, char* idDst, int* object,
                 int* marker) {
    bool supported = true;
    auto numeric = [&](const FieldPlan& f, bool isNumeric, int* dst) {
        if (!dst) return;
        if (!isNumeric) {
            supported = false;
            return;
        }
        const FieldValue fv = caseText.Number(f);
        *dst = fv.state == FieldState::Value ? static_cast<int>(fv.value) : 0;
    };
    numeric(plans.object, plans.objectNumeric, object);
    numeric(plans.marker, plans.markerNumeric, marker);
    if (file.idVar >= 0 && idDst) {
        const DictVar& v = file.dict.vars[static_cast<size_t>(file.idVar)];
        // A variable that takes no value identifies every case by blanks.
        const std::string_view field = plans.id.noValue ? std::string_view() : FieldOf(caseText.Text(), v.location, v.width);
        const std::string text = Fit(field, kCaseIdWidth);
        std::copy(text.begin(), text.end(), idDst);
    }
    return supported;
}

// The first fault of a text file as the detail of its refusal, or "" when it is text.
std::string TextFaultDetail(const ReaderUi& ui, const TextFault& fault, size_t recordLength) {
    const std::string line = std::to_string(fault.line);
    switch (fault.kind) {
    case TextFaultKind::None: return {};
    case TextFaultKind::Binary: return ui.Strings().format(string_ids::kBinaryLine, line);
    case TextFaultKind::CrOnly: return ui.Strings().format(string_ids::kCrOnlyLine, line);
    case TextFaultKind::LongLine: return ui.Strings().format(string_ids::kLongLine, line, std::to_string(recordLength));
    }
    return {};
}

// A file the open needs, read by read(path, &error), or nothing after its box: "cannot open"
// with the system's reason.
template <class Read>
auto ReadNeeded(ReaderUi& ui, const std::string& path, int& error, Read read) {
    error = 0;
    auto text = read(path, &error);
    if (!text && error != ENOENT) ShowMessage(ui, string_ids::kCannotOpenFile, path, SystemReason(error));
    return text;
}

std::optional<std::string> ReadNeededFile(ReaderUi& ui, const std::string& path, int& error) {
    return ReadNeeded(ui, path, error, [](const std::string& p, int* e) { return ReadWholeFile(p, e); });
}

// The columns a case may reach: the longest line the reader takes, per record.
long long CaseLengthBound(const LoadedFile& file) {
    return static_cast<long long>(std::max(1, file.dict.recordsPerCase)) * static_cast<long long>(kMaxRecordLength);
}

// Lines after an end-of-file mark are not read: said once for the file, in the warning of its
// kind (warning: kDataWarning or kDictionaryWarning).
void TellLinesAfterEndMark(ReaderUi& ui, int warning, const std::string& path, const FileLines& lines) {
    if (lines.LinesAfterEndMark() > 0)
        ShowMessage(ui, warning, path,
                    ui.Strings().format(string_ids::kLinesAfterEndMark, std::to_string(lines.LinesAfterEndMark())));
}

// Fields that share columns, each named with the one it meets, in one box for the dictionary (a
// date and its year may share them on purpose: the file opens).
void TellOverlaps(ReaderUi& ui, const std::string& dictPath, const Dictionary& dict) {
    std::vector<ff::FieldSpan> spans;
    std::vector<int32_t> numbers;
    for (const DictVar& v : dict.vars) {
        spans.push_back({v.location, v.width});
        numbers.push_back(v.number);
    }
    const std::string pairs = ff::overlap_pairs(spans, numbers);
    if (!pairs.empty())
        ShowMessage(ui, string_ids::kDictionaryWarning, dictPath,
                    ui.Strings().format(string_ids::kDictFieldsOverlap, pairs));
}

// The variables a warning of the dictionary is about, each named once (text: %1 its record, %2
// the variable), in one box for the dictionary.
template <class Named>
void TellEachVariable(ReaderUi& ui, const std::string& dictPath, const Dictionary& dict, int text, Named named) {
    std::string said;
    for (const DictVar& v : dict.vars) {
        if (!named(v)) continue;
        std::string name = v.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!said.empty()) said += "\n";
        said += ui.Strings().format(text, std::to_string(v.record), std::to_string(v.number) + " (" + name + ")");
    }
    if (!said.empty()) ShowMessage(ui, string_ids::kDictionaryWarning, dictPath, said);
}

// The variables whose width was blank or 0, read as one column (a mark of 80 would read as 8),
// and those numbered below 1, which take no value from the data: a recoded variable's records.
void TellVariablesReadOtherwise(ReaderUi& ui, const std::string& dictPath, const Dictionary& dict) {
    TellEachVariable(ui, dictPath, dict, string_ids::kDictWidthReadAsOne, [](const DictVar& v) { return v.widthReadAsOne; });
    TellEachVariable(ui, dictPath, dict, string_ids::kDictNumberBelowOne,
                     [](const DictVar& v) { return ff::takes_no_value(v.number); });
}

void RefuseDictionary(ReaderUi& ui, const std::string& dictPath, const DictionaryError& error) {
    ShowMessage(ui, string_ids::kDictionaryRefused, dictPath,
                ui.Strings().format(error.reason, std::to_string(error.record), error.name));
}

// 1 when the dictionary text reads, else 0 after its one box.
int ReadDictionaryText(ReaderUi& ui, LoadedFile& file, const std::string& dictPath, std::string text) {
    const FileLines lines(std::move(text));
    if (const std::string fault = TextFaultDetail(ui, lines.Fault(kMaxRecordLength), kMaxRecordLength); !fault.empty()) {
        ShowMessage(ui, string_ids::kDictionaryRefused, dictPath, fault);
        return 0;
    }
    TellLinesAfterEndMark(ui, string_ids::kDictionaryWarning, dictPath, lines);
    std::vector<std::string> warnings;
    DictionaryError error;
    const bool ok = ParseDictionary(lines, file.dict, warnings, error);
    for (const std::string& w : warnings) ui.ShowBox(w, kBoxOk);
    if (!ok) RefuseDictionary(ui, dictPath, error);
    if (ok) TellOverlaps(ui, dictPath, file.dict);
    if (ok) TellVariablesReadOtherwise(ui, dictPath, file.dict);
    return ok ? 1 : 0;
}

// The data file's lines, or "" when they are text records of the case's length; else the
// detail of the refusal. The split of the lines has looked at every byte already.
std::string DataFault(const ReaderUi& ui, const LoadedFile& file) {
    if (file.dataLines.CutShort()) return ui.Strings().load(string_ids::kFileCutShort);
    return TextFaultDetail(ui, file.dataLines.Fault(kMaxRecordLength), kMaxRecordLength);
}

// The character in column 4 of a file's first line, which tells its type; a blank when the line
// is shorter. A byte-order mark that opens the file is no part of the line.
char TypeColumn(const std::string& text) {
    const size_t at = korva::LineEnds::byte_order_mark(text.data(), text.data() + text.size()) + 3;
    return at < text.size() ? text[at] : ' ';
}

// Decides the file type and reads the files; 0 or a code. told: the code's box was shown.
int OpenDataFiles(ReaderUi& ui, LoadedFile& file, std::string& path, std::string& dictText, std::string& dictPath,
                  bool& told) {
    told = true;
    const std::string ext = ExtensionOf(path);
    if (ext.empty() || ext.size() < 3) {
        ui.ShowBox(" Wrong Extention", kBoxOk);
        return 5;
    }
    int error = 0;
    if (Lower(ext) == "mat") {
        const std::string matPath = SiblingFileName(path, "MAT");
        if (std::optional<std::string> text = ReadWholeFile(matPath, &error)) {
            path = matPath;
            const char t = TypeColumn(*text);
            file.fileType = (t == '2' || t == '3') ? t - '0' : 0;
            told = false;
            return file.fileType ? 0 : 5;
        }
    } else if (Lower(ext) != "dat") {
        told = false;
        return 4;
    }
    dictPath = SiblingFileName(path, "DIC");
    std::optional<std::string> dict = ReadNeededFile(ui, dictPath, error);
    if (!dict && error != ENOENT) {
        file.fileType = 0;
        return 1;
    }
    if (dict && TypeColumn(*dict) != '3') {
        ui.ShowBox("Undefined data type", kBoxOk);
        file.fileType = 0;
        return 1;
    }
    path = SiblingFileName(path, "DAT");
    std::optional<FileText> data = ReadNeeded(ui, path, error, [](const std::string& p, int* e) { return ReadFileText(p, e); });
    if (!data) {
        if (error == ENOENT) ShowMessage(ui, string_ids::kCannotOpen, path);
        file.fileType = 0;
        return 3;
    }
    dictText = dict ? std::move(*dict) : std::string();
    if (!dict) dictPath.clear();  // not found: the user is asked for one
    file.dataLines = FileLines(std::move(*data));
    file.dataOpen = true;
    file.fileType = 1;
    return 0;
}

// A file chosen in the Open dialog that is not a data (or matrix) file: the box says why. A
// dictionary names the data file beside it, or that there is none.
void RefuseChosenFile(ReaderUi& ui, const std::string& chosen) {
    const std::string ext = ExtensionOf(chosen);
    if (Lower(ext) != "dic") {
        ShowMessage(ui, string_ids::kBadExtension, ext);
        return;
    }
    const std::string data = SiblingFileName(chosen, "DAT");
    ShowMessage(ui, HostFileExists(data) ? string_ids::kDictionaryNotData : string_ids::kNoDataBesideDictionary, chosen,
                data);
}

int ChooseDataFile(ReaderUi& ui, std::string& path, int firstOpenDone) {
    if (firstOpenDone == 0) {
        const size_t dot = path.rfind('.');
        const size_t slash = path.find_last_of("/\\");
        std::string ext;
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && path.size() - dot == 4) ext = path.substr(dot + 1);
        if (FindExtension(ext, kExtensions) < 0) {
            ShowMessage(ui, string_ids::kBadExtension, ext);
            return kOpenCancelled;
        }
        return kOpenOk;
    }
    FileChoice choice;
    choice.filter = ui.Strings().load(string_ids::kDataFilter);
    const std::string current = ExtensionOf(path);
    choice.defaultExtension = current.size() + 1 > 2 ? current : "dat";
    choice.initialFile = path;
    choice.initialDir = DataDirectory();
    choice.filterIndex = ExtensionIndex(current) + 1 > 0 ? ExtensionIndex(current) + 1 : 1;
    std::optional<std::string> chosen = ui.ChooseFile(choice);
    if (!chosen) return kOpenCancelled;
    if (FindExtension(ExtensionOf(*chosen), kExtensions) < 0) {
        RefuseChosenFile(ui, *chosen);
        return kOpenCancelled;
    }
    path = *chosen;
    return kOpenOk;
}

struct Candidate {
    int var;
    char kind;  // 'c' alphabetic, 'i' numeric without decimals
};

}  // namespace

int FindExtension(const std::string& text, const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return static_cast<int>(i);
    return -1;
}

int GetVarKind(const LoadedFile& file, int i) {
    const DictVar& v = file.dict.vars.at(static_cast<size_t>(i));
    if (v.IsAlphabetic()) return 0;
    return v.decimals > 0 ? 2 : 1;
}

int OpenDataSet(ReaderUi& ui, LoadedFile& file, std::string& path, int& firstOpenDone, OpenedDataSet& out,
                const ReaderStringIds& ids) {
    out = OpenedDataSet{};
    if (const int chosen = ChooseDataFile(ui, path, firstOpenDone); chosen != kOpenOk) return chosen;
    if (!ids.matrixFiles && Lower(ExtensionOf(path)) == "mat") {
        ShowMessage(ui, string_ids::kNotADataFile, path);
        return kOpenFileError;
    }
    if (const int error = FileOpenError(path); error != 0) {
        if (error == ENOENT) ShowMessage(ui, string_ids::kCannotOpen, path);
        else ShowMessage(ui, string_ids::kCannotOpenFile, path, SystemReason(error));
        return kOpenFileError;
    }
    file.dataLines = FileLines();
    file.dataOpen = false;
    std::string dictText, dictPath;
    bool told = false;
    if (OpenDataFiles(ui, file, path, dictText, dictPath, told) != 0) {
        if (!told) ui.ShowBox("Unknown  data type", kBoxOk);
        return kOpenFileError;
    }
    file.dataPath = path;
    if (file.fileType == 2 || file.fileType == 3) {
        firstOpenDone = 1;
        out.fileKind = 1;
        if (ReadMatrixFile(ui, path, file.matrices) != 1) return kOpenFileError;
        BuildMatrixNames(file.matrices.descs.front(), file);
        return kOpenOk;
    }

    // A dictionary that is not found is asked for; one that cannot be used says why.
    std::string missing = SiblingFileName(path, "DIC");
    while (dictPath.empty()) {
        ShowMessage(ui, string_ids::kDictionaryNotFound, missing);
        FileChoice choice;
        choice.filter = kDictionaryFilter;
        choice.defaultExtension = "dic";
        std::optional<std::string> chosen = ui.ChooseFile(choice);
        int error = 0;
        std::optional<std::string> text = chosen ? ReadNeededFile(ui, *chosen, error) : std::nullopt;
        if (text) {
            dictPath = *chosen;
            dictText = std::move(*text);
        } else if (!chosen || error != ENOENT) {
            file.dict = Dictionary{};
            return kOpenFileError;
        } else {
            missing = *chosen;
        }
    }
    if (!ReadDictionaryText(ui, file, dictPath, std::move(dictText))) {
        file.dict = Dictionary{};
        return kOpenFileError;
    }
    // The data file is seen to be text before the dictionary's fields are measured against its
    // records: a file that is no text (a picture named .dat) is its own fault, not the dictionary's.
    if (const std::string fault = DataFault(ui, file); !fault.empty()) {
        ShowMessage(ui, string_ids::kDataRefused, path, fault);
        file.dict = Dictionary{};
        return kOpenFileError;
    }
    TellLinesAfterEndMark(ui, string_ids::kDataWarning, path, file.dataLines);
    if (DictionaryError error; !CheckDictionaryLayout(file.dict, CaseLengthBound(file), error)) {
        RefuseDictionary(ui, dictPath, error);
        file.dict = Dictionary{};
        return kOpenFileError;
    }
    // The lines of an incomplete last case are left out, and said.
    if (const int64_t leftover = DataCaseCount(file).leftover_lines; leftover > 0)
        ShowMessage(ui, string_ids::kDataWarning, path,
                    ui.Strings().format(string_ids::kIncompleteLastCase, std::to_string(leftover),
                                        std::to_string(file.dict.recordsPerCase)));
    Dictionary& dict = file.dict;
    file.idVar = dict.idVar;
    file.objectVar = dict.objectVar;
    file.markerVar = dict.markerVar;
    file.systemIds = 1;
    file.noObjectNumbers = 1;

    std::vector<Candidate> candidates;
    if (dict.idVar < 0) {
        for (int i = 0; i < static_cast<int>(dict.vars.size()); ++i) {
            const DictVar& v = dict.vars[static_cast<size_t>(i)];
            if (v.IsAlphabetic()) candidates.push_back({i, 'c'});
            else if (v.decimals == 0 && i != dict.markerVar && i != dict.objectVar) candidates.push_back({i, 'i'});
        }
    }
    file.numericVars.clear();
    for (int i = 0; i < static_cast<int>(dict.vars.size()); ++i)
        if (!dict.vars[static_cast<size_t>(i)].IsAlphabetic()) file.numericVars.push_back(i);
    if (file.numericVars.empty()) {
        ShowMessage(ui, ids.noNumeric);
        file.dict = Dictionary{};
        return kOpenNothing;
    }

    VariableSelection sel;
    sel.treatment = file.treatment == 1 ? 1 : 2;
    sel.idNameWidth = kFullNameWidth;
    sel.idNames.push_back(Fit(ui.Strings().load(dict.idVar < 0 ? ids.systemId : ids.dataId), kFullNameWidth));
    for (const Candidate& c : candidates) sel.idNames.push_back(Fit(dict.vars[static_cast<size_t>(c.var)].name, kFullNameWidth));
    sel.idIndex = 0;
    sel.nameWidth = kFullNameWidth;
    for (int v : file.numericVars) sel.variableNames.push_back(Fit(dict.vars[static_cast<size_t>(v)].name, kFullNameWidth));
    if (!ui.SelectVariables(sel)) {
        file.dict = Dictionary{};
        file.systemIds = file.noObjectNumbers = 1;
        return kOpenNothing;
    }
    file.treatment = static_cast<int16_t>(sel.treatment);
    out.selection.assign(file.numericVars.size(), 0);
    for (size_t k = 0; k < out.selection.size() && k < sel.selection.size(); ++k) out.selection[k] = sel.selection[k] ? 1 : 0;
    if (sel.idIndex > 0 && static_cast<size_t>(sel.idIndex) <= candidates.size()) {
        const Candidate& c = candidates[static_cast<size_t>(sel.idIndex) - 1];
        if (c.kind == 'i' && file.objectVar < 0) {
            file.objectVar = c.var;
            file.noObjectNumbers = 0;
        } else if (c.kind == 'c') {
            file.idVar = c.var;
            file.systemIds = 0;
        }
    }
    if (file.objectVar >= 0) file.noObjectNumbers = 0;
    // Object-number and marker variables name and mark cases; they are never analysed.
    for (size_t k = 0; k < file.numericVars.size(); ++k)
        if (file.numericVars[k] == file.objectVar || file.numericVars[k] == file.markerVar) out.selection[k] = 0;

    out.caseCount = CountDataCases(file);
    const size_t cases = static_cast<size_t>(out.caseCount);
    // One byte more for the terminator the numbered identifiers are written with.
    ReserveSupplied(out.caseIds, cases * kCaseIdWidth + 1);
    out.caseIds.assign(cases * kCaseIdWidth + 1, ' ');
    const bool special = file.idVar >= 0 || file.objectVar >= 0 || file.markerVar >= 0;
    file.textPast = {};
    if (special) {
        if (file.objectVar >= 0) file.objectNumbers.assign(cases, 0);
        if (file.markerVar >= 0) file.markers.assign(cases, 0);
        CaseText caseText = CaseTextOf(file);
        const CaseIdPlans plans = PlanCaseIds(file, caseText);
        FaultTally unsupported;
        for (size_t c = 0; c < cases; ++c) {
            caseText.Get(c);
            if (!ReadCaseIds(file, caseText, plans, file.idVar >= 0 ? &out.caseIds[c * kCaseIdWidth] : nullptr,
                             file.objectVar >= 0 ? &file.objectNumbers[c] : nullptr,
                             file.markerVar >= 0 ? &file.markers[c] : nullptr))
                unsupported.Add(c);
            if (plans.idText && caseText.TextPast(plans.id)) file.textPast.Add(c);
        }
        TellFaults(ui, path, string_ids::kUnsupportedIdCases, unsupported);
    }
    if (file.idVar < 0 && cases > 0) {
        if (file.objectVar >= 0) nmformls(out.caseCount, file.objectNumbers.data(), kCaseIdWidth, " ", out.caseIds.data());
        else nmform(out.caseCount, kCaseIdWidth, "Case", out.caseIds.data());
    }
    out.caseIds.resize(cases * kCaseIdWidth);
    file.numericNames24.clear();
    file.numericNames12.clear();
    for (int v : file.numericVars) {
        file.numericNames24 += Fit(dict.vars[static_cast<size_t>(v)].name, kFullNameWidth);
        file.numericNames12 += Fit(dict.vars[static_cast<size_t>(v)].name, kShortNameWidth);
    }
    ReserveSupplied(file.caseIds12, out.caseIds.size());
    file.caseIds12 = out.caseIds;
    out.numericCount = static_cast<int>(file.numericVars.size());
    out.names = file.numericNames12;
    out.varIndex = file.numericVars;
    file.params[params::kNumericCount] = out.numericCount;
    file.params[params::kVarCount2] = static_cast<int>(dict.vars.size());
    file.params[params::kVarCount3] = dict.numericAnalysisCount;
    file.params[params::kSelectedCount] =
        static_cast<int>(std::count(out.selection.begin(), out.selection.end(), uint8_t{1}));
    firstOpenDone = 1;
    return kOpenOk;
}

std::vector<float> ReadDataCases(ReaderUi& ui, LoadedFile& file, int& caseCount, const std::vector<uint8_t>& selection,
                                 std::vector<uint8_t>& caseFlags, int& status, ColumnRanges* ranges,
                                 ColumnWholeNumbers* wholes) {
    status = -1;
    std::vector<float> matrix;
    if (!file.dataOpen) {
        ui.ShowBox(" UNOPENED INPUT FILE IN MERIDAX", kBoxOk);
        return matrix;
    }
    const size_t numeric = file.numericVars.size();
    const int cases = std::min(caseCount, CountDataCases(file));
    if (cases <= 0) {
        TellNoActiveCases(ui, file);
        return matrix;
    }
    std::vector<size_t> slots;
    for (size_t k = 0; k < numeric && k < selection.size(); ++k)
        if (selection[k]) slots.push_back(k);
    const size_t width = slots.size();
    try {
        ReserveSupplied(matrix, static_cast<size_t>(cases) * width);
    } catch (const std::bad_alloc&) {
        ReportMemoryError(ui);
        status = -2;
        return {};
    }
    caseFlags.assign(static_cast<size_t>(caseCount > 0 ? caseCount : 0), 0);
    // Each analysis variable's field, planned once, with the column of the row its value takes.
    CaseValuesPass pass;
    pass.lines = &file.dataLines;
    pass.recordsPerCase = file.dict.recordsPerCase;
    pass.recordLength = DataRecordLength(file);
    pass.slots = numeric;
    pass.width = width;
    pass.casewise = file.treatment == 1;
    pass.threads = CaseThreads();
    const CaseText caseText = CaseTextOf(file);
    std::vector<std::ptrdiff_t> columnOf(numeric, -1);
    for (size_t j = 0; j < width; ++j) columnOf[slots[j]] = static_cast<std::ptrdiff_t>(j);
    for (size_t k = 0; k < numeric; ++k) {
        const int vi = file.numericVars[k];
        if (vi == file.objectVar || vi == file.markerVar) continue;
        pass.fields.push_back({caseText.Plan(file.dict.vars[static_cast<size_t>(vi)]), k, columnOf[k]});
    }
    if (wholes) {
        pass.windows.assign(width, {});
        for (const ValueField& v : pass.fields)
            if (v.column >= 0)
                pass.windows[static_cast<size_t>(v.column)] = ColumnWholeNumbers::FieldWindow(v.plan.width, v.plan.decimals);
    }
    // A large file takes seconds to read: Cancel on the bar leaves what was open as it was.
    const std::unique_ptr<ReadProgress> progress = ui.BeginReadProgress();
    if (progress) pass.keepGoing = [&progress](long long done, long long total) { return progress->Advance(done, total); };
    const CaseValuesTally tally = ReadCaseValues(pass, static_cast<size_t>(cases), matrix, caseFlags.data());
    if (tally.stopped) {
        file.dataOpen = false;
        file.dataLines = FileLines();
        status = kReadCancelled;
        return {};
    }
    file.missingCounts.assign(numeric, 0.0f);
    for (size_t k = 0; k < numeric; ++k) file.missingCounts[k] = MissingCountAsSummed(tally.missing[k]);
    file.badFields += tally.badFields;
    const int kept = static_cast<int>(tally.kept);
    file.dataOpen = false;
    // A file cut short by another program while it was read gave zeros for what it lost; one
    // written or replaced after it was opened (while "Selection of variables" was shown, say)
    // gave values of another file, or a mixture, in the fields its lines were split for.
    const bool cutShort = file.dataLines.CutShort();
    const bool changed = !cutShort && file.dataLines.ChangedSinceOpened();
    file.dataLines = FileLines();
    if (cutShort || changed) {
        ShowMessage(ui, string_ids::kDataRefused, file.dataPath,
                    ui.Strings().load(cutShort ? string_ids::kFileCutShort : string_ids::kFileChanged));
        return {};
    }
    TellFieldFaults(ui, file.dataPath, string_ids::kBadFieldCases, string_ids::kBadFieldCase, tally.bad);
    TellFieldFaults(ui, file.dataPath, string_ids::kCutFieldCases, string_ids::kCutFieldCase, tally.cut);
    // Text fields (the identifiers, read at the open) and numeric ones past their line alike.
    FaultTally past = tally.past;
    past.Merge(file.textPast);
    TellFieldFaults(ui, file.dataPath, string_ids::kPastLineCases, string_ids::kPastLineCase, past);
    if (kept == 0) {
        TellNoActiveCases(ui, file);
        return {};
    }
    caseCount = kept;
    file.params[params::kActiveCases] = kept;
    if (ranges) *ranges = tally.ranges;
    if (wholes) *wholes = tally.wholes;
    status = 0;
    return matrix;
}

std::string TakeActiveCaseIds(LoadedDataSet& loaded) {
    std::string ids = std::move(loaded.opened.caseIds);
    loaded.opened.caseIds.clear();
    const size_t count = static_cast<size_t>(std::max(loaded.opened.caseCount, 0));
    if (count == 0) return {};
    const size_t width = ids.size() / count;
    size_t kept = 0;
    for (size_t c = 0; c < count && c < loaded.caseFlags.size(); ++c) {
        if (!loaded.caseFlags[c]) continue;
        if (kept != c) std::copy_n(ids.begin() + static_cast<std::ptrdiff_t>(c * width), width,
                                   ids.begin() + static_cast<std::ptrdiff_t>(kept * width));
        ++kept;
    }
    ids.resize(kept * width);
    return ids;
}

int LoadDataSet(ReaderUi& ui, std::string& path, int& firstOpenDone, LoadedDataSet& out, const ReaderStringIds& ids) {
    LoadedFile fresh;
    fresh.treatment = CurrentLoadedFile().treatment;
    out = LoadedDataSet{};
    std::string chosen = path;
    int first = firstOpenDone;
    const int result = OpenDataSet(ui, fresh, chosen, first, out.opened, ids);
    if (result != kOpenOk) return result;
    if (out.opened.fileKind == 0) {
        int cases = out.opened.caseCount;
        int status = 0;
        out.matrix = ReadDataCases(ui, fresh, cases, out.opened.selection, out.caseFlags, status, &out.ranges, &out.wholes);
        if (status != 0) return status == kReadCancelled ? kOpenCancelled : kOpenFileError;
        out.activeCases = cases;
    }
    path = chosen;
    firstOpenDone = first;
    ReplaceLoadedFile(std::move(fresh));
    return kOpenOk;
}

}  // namespace korva::gui
