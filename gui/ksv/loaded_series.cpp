// The series of a freshly loaded data set.
#include "gui/ksv/loaded_series.h"

#include <algorithm>

#include "gui/shared/loaded_file.h"

namespace korva::ksv {

// Turns the row-by-row matrix of a loaded file into one series per selected variable, with a data
// set that holds the packed names and case identifiers. All checks come before the identifiers are
// taken, so an early return leaves loaded unchanged.
PendingSeries MakeLoadedSeries(gui::LoadedDataSet& loaded, const std::string& path) {
    PendingSeries out;
    const gui::OpenedDataSet& opened = loaded.opened;
    const int width = gui::kShortNameWidth;
    const int cases = loaded.activeCases;
    std::vector<int> chosen;
    // Selection flags become file positions: flags 1, 0, 1 give 0 and 2, while the matrix has just
    // two columns, numbered by k below.
    for (size_t i = 0; i < opened.selection.size(); ++i)
        if (opened.selection[i]) chosen.push_back(static_cast<int>(i));
    const int nvars = static_cast<int>(chosen.size());
    // The fill loop reads cases x nvars floats with no further check, so a smaller matrix must
    // stop here.
    if (cases < 1 || nvars < 1 || loaded.matrix.size() < static_cast<size_t>(cases) * static_cast<size_t>(nvars))
        return out;

    // Names of the selected variables and the identifiers of the active cases, packed.
    auto names = std::make_shared<std::string>();
    for (int v : chosen) {
        std::string name = opened.names.substr(static_cast<size_t>(v) * width, width);
        name.resize(static_cast<size_t>(width), ' ');
        *names += name;
    }
    auto ids = std::make_shared<std::string>(gui::TakeActiveCaseIds(loaded));
    // Pad before c_str() is taken below: labelText is a raw pointer into this string, and a later
    // resize could leave it dangling.
    ids->resize(static_cast<size_t>(cases) * gui::kCaseIdWidth, ' ');

    out.dataSet = std::make_unique<gui::CDocDataSet>();
    gui::CDocDataSet& set = *out.dataSet;
    set.names = names;
    set.labels = ids;
    set.nvars = set.ntotal = nvars;
    set.ncases = cases;
    set.title = path;

    out.series = std::make_unique<gui::CSeriesArray>();
    std::vector<float*> columns;
    for (int k = 0; k < nvars; ++k) {
        auto s = std::make_unique<gui::CSeries>(0, cases);
        s->name = names->substr(static_cast<size_t>(k) * width, width);
        s->first = 0;
        s->last = cases - 1;
        s->missingCode = kLoadedMissingCode;
        s->nameWidth = width;
        s->visibleLength = cases;
        s->labelText = ids->c_str();
        // Moving the unique_ptr into the array does not move the series itself, so this pointer
        // still reaches its values in the fill loop.
        columns.push_back(s->values.data());
        out.series->Add(std::move(s));
    }
    // Case after case into every series: the matrix is read in the order it lies.
    const float* row = loaded.matrix.data();
    for (size_t c = 0; c < static_cast<size_t>(cases); ++c, row += nvars)
        for (size_t k = 0; k < columns.size(); ++k) columns[k][c] = gui::IsValidValue(row[k]) ? row[k] : kLoadedMissingCode;
    out.nameWidth = width;
    return out;
}

}  // namespace korva::ksv
