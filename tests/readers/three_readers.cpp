#include "tests/readers/three_readers.h"

#include <korvac.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/testing/recording_reader_ui.h"
#include "platform/fileformat/numeric_field.h"

namespace korva::readertest {

namespace {

// A listed value, and how far it may stand from the value read: half a unit of its last printed
// decimal.
bool ListedNumber(const std::string& text, Cell& cell) {
    if (!text.empty() && text.find_first_not_of('*') == std::string::npos) {
        cell.kind = CellKind::Value;
        cell.value = std::nan("");  // too wide for its column: any value
        return true;
    }
    std::istringstream in(text);
    double v = 0;
    if (!(in >> v) || !in.eof()) return false;
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    cell.kind = CellKind::Value;
    cell.value = v;
    cell.tolerance = 0.5 * std::pow(10.0, -decimals) * 1.0001;
    return true;
}

// The fields a warning "The data file <path>:\n<count> ..., the first in case <n>" counts (one
// field: "...: 1 ..., in case <n>").
int ToldCount(const std::string& box) {
    const size_t colon = box.find(":\n");
    if (box.rfind("The data file ", 0) != 0 || colon == std::string::npos || box.find(" in case ") == std::string::npos)
        return 0;
    return std::atoi(box.c_str() + colon + 2);
}

// A returned text with the bytes it holds, NULs included.
std::string TextOf(KvText text) {
    if (!text) return {};
    uint32_t length = 0;
    std::memcpy(&length, text - 4, 4);
    return std::string(text, length);
}

// A field text of the library read by the file format's numeric field rule, without the
// dictionary's codes: the library gives texts and leaves the codes to its client.
Cell FieldTextCell(const std::string& text, int decimals) {
    const fileformat::NumberRead read = fileformat::read_number(text, decimals);
    if (read.refusal == fileformat::NumberRefusal::kBlank) return {CellKind::Blank};
    if (!read.ok()) return {CellKind::Bad};
    return {CellKind::Value, read.value, std::fabs(read.value) * 1e-9};
}

// The library's messages, into the text its context points to.
void KeepLibraryMessage(void* context, const char* caption, const char* text) {
    if (context) *static_cast<std::string*>(context) += std::string(caption) + ": " + text + "\n";
}

}  // namespace

}  // namespace korva::readertest

// The library finds its client's hooks by this name.
extern "C" {
KorvacUiHooks korvac_ui_hooks = {nullptr, korva::readertest::KeepLibraryMessage, nullptr};
}

namespace korva::readertest {

std::vector<int> NumericVariables(const std::string& dictionary) {
    std::vector<int> numbers;
    // A CR alone ends a line here too: only the numbers are sought.
    std::string text = dictionary;
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            continue;
        }
        if (line.empty() || line[0] != 'T') continue;
        const bool alphabetic = line.size() > 40 && line[40] == '1';
        if (!alphabetic) numbers.push_back(std::atoi(line.substr(1, 4).c_str()));
    }
    return numbers;
}

ReadOutcome ReadWithTheEngine(jobtest::JobDirectory& job, const std::string& name, const std::vector<int>& variables) {
    job.define("DICTIN", name + ".dic");
    job.define("DATAIN", name + ".dat");
    // Two steps per variable, bad data given as MD1 in the first and as MD2 in the second: a
    // field that lists alike in both is the value the file holds (missing when MDATA says so),
    // one that lists otherwise is bad data. R2, a copy listed with two decimals in a wide
    // column, tells the two codes apart where the variable's own column is too narrow for them.
    std::vector<std::string> setup;
    for (int v : variables) {
        // No statement may name a variable numbered below 1 (RCE440): its steps are left out,
        // and it has no value.
        if (v < 1) continue;
        const std::string var = "V" + std::to_string(v);
        for (const char* code : {"MD1", "MD2"})
            for (const std::string& line :
                 {std::string("$RUN LIST"), std::string("$RECODE"), " R2 = " + var,
                  " IF MDATA(" + var + ") THEN R1 = 1 ELSE R1 = 0", std::string("$SETUP"), "VALUES OF " + var,
                  "VARS=(" + var + ",R1,R2) PRIN=SEQN BADD=" + code})
                setup.push_back(line);
    }
    ReadOutcome out;
    const int status = job.run(setup);
    const jobtest::Listing listing = job.listing();
    for (const std::string& line : listing.lines) out.said += line + "\n";
    if (status != 0) {
        out.refused = true;
        return out;
    }
    // Each step's lines "sequence value flag copy", its texts per case.
    struct Listed {
        std::string value, flag, copy;
        bool operator==(const Listed&) const = default;
    };
    std::vector<std::vector<Listed>> steps(1);
    const std::string ended = jobtest::step_ended("LIST");
    for (const std::string& line : listing.lines) {
        if (line == ended) {
            steps.emplace_back();
            continue;
        }
        std::istringstream in(line);
        std::string seq;
        Listed l;
        // The copy may print blank (a value its recode cannot hold).
        if (!(in >> seq >> l.value >> l.flag) || !(in >> l.copy || in.eof()) || !(in >> std::ws).eof() ||
            seq.size() != 8 || seq.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const size_t c = static_cast<size_t>(std::atoi(seq.c_str())) - 1;
        if (steps.back().size() <= c) steps.back().resize(c + 1);
        steps.back()[c] = l;
    }
    const size_t cases = steps.front().size();
    out.cases.assign(cases, std::vector<Cell>(variables.size()));
    size_t step = 0;  // the first step of variable k
    for (size_t k = 0; k < variables.size(); ++k) {
        if (variables[k] < 1) {
            for (size_t c = 0; c < cases; ++c) out.cases[c][k] = Cell{CellKind::Bad};
            continue;
        }
        if (step + 1 >= steps.size()) break;
        const std::vector<Listed>&asMd1 = steps[step], &asMd2 = steps[step + 1];
        step += 2;
        for (size_t c = 0; c < cases; ++c) {
            Cell& cell = out.cases[c][k];
            if (c >= asMd1.size() || c >= asMd2.size() || !(asMd1[c] == asMd2[c]) ||
                !ListedNumber(asMd1[c].value, cell)) {
                cell = Cell{CellKind::Bad};
                continue;
            }
            if (asMd1[c].flag == "1.00") cell.kind = CellKind::Missing;
        }
    }
    return out;
}

ReadOutcome ReadWithTheLibrary(const std::string& dir, const std::string& name) {
    ReadOutcome out;
    korvac_ui_hooks.context = &out.said;
    const std::string dictPath = dir + "/" + name + ".dic", dataPath = dir + "/" + name + ".dat";
    KvAppl appl = ApplConstruct();
    ApplSetTempDirectory(appl, dir.c_str());
    KvData data = DataConstruct();
    DataSetApplication(data, appl);
    KvDict dict = DictConstruct();
    if (DataOpen(data, dataPath.c_str(), 0) != 1 || DictOpen(dict, dictPath.c_str(), 1) != 1) {
        out.refused = true;
    } else {
        struct Field {
            int index, decimals;
        };
        std::vector<Field> numeric;
        for (int i = 0; i < DictGetNvar(dict); ++i) {
            KvTRec rec = DictGetAt(dict, i);
            if (TRecGetType(rec) != 'A') numeric.push_back({i, TRecGetDec(rec)});
        }
        for (int c = 0; c < DataGetRecordCount(data); ++c) {
            DataSeek(data, c);
            std::vector<Cell>& cells = out.cases.emplace_back();
            for (const Field& f : numeric) cells.push_back(FieldTextCell(TextOf(DataGetValue(data, f.index)), f.decimals));
        }
    }
    DictDelete(dict);
    DataDelete(data);
    ApplDelete(appl);
    korvac_ui_hooks.context = nullptr;
    return out;
}

ReadOutcome ReadWithTheWindows(const std::string& dir, const std::string& name) {
    gui::ResetLoadedFileForTest();
    gui::testing::RecordingReaderUi ui;
    ui.select = gui::testing::SelectAll(2);
    int first = 0;
    std::string path = dir + "/" + name + ".dat";
    gui::LoadedDataSet loaded;
    ReadOutcome out;
    const int result = gui::LoadDataSet(ui, path, first, loaded);
    for (const std::string& box : ui.boxes) {
        out.said += box + "\n";
        out.told += ToldCount(box);
    }
    out.refused = result != gui::kOpenOk;
    // The matrix holds the selected variables: every numeric one but those that number and mark
    // the cases.
    const std::vector<uint8_t>& selected = loaded.opened.selection;
    const size_t width = static_cast<size_t>(std::count(selected.begin(), selected.end(), uint8_t{1}));
    if (!out.refused && width > 0) {
        for (size_t c = 0; c < loaded.matrix.size() / width; ++c) {
            std::vector<Cell>& cells = out.cases.emplace_back();
            size_t slot = 0;
            for (const uint8_t analysed : selected) {
                if (!analysed) {
                    cells.push_back(Cell{CellKind::Unread});
                    continue;
                }
                const float v = loaded.matrix[c * width + slot++];
                cells.push_back(v > -1e36f && v < 1e36f ? Cell{CellKind::Value, v, std::fabs(v) * 1e-6}
                                                        : Cell{CellKind::Absent});
            }
        }
    }
    gui::ResetLoadedFileForTest();
    return out;
}

}  // namespace korva::readertest
