// Cell and data information: the statistics of a cell in the cell-information window, and the
// box that tells the data file and its counts.
#include <anacore32.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/cell_info_window.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/drawing/scatter_matrix.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

// Strips blanks and NULs from the end only, since names are cut from fixed-width fields; a field
// of nothing but padding comes back empty.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}  // namespace

// Closing the window does not reset the pointer, so the pointer alone does not tell that the
// window is open.
bool CMatPlotObject::CellInfoShown() const { return m_pCellInfoWnd && m_pCellInfoWnd->exists(); }

// Only fills the window's values; OnCellInfo and RefreshCellInfo invalidate the window afterwards.
// Without a window, data or variables the old values stay.
void CMatPlotObject::ComputeCellInfo(int column, int row) {
    if (!m_pCellInfoWnd || !m_pDoc || !m_pDoc->HasData() || m_pColVars.empty() || m_pRowVars.empty()) return;
    // A position outside the matrix is moved to the nearest cell: with 3 columns, column 5 reads
    // as 2 and column -1 as 0.
    const int colVar = m_pColVars[static_cast<size_t>(std::clamp(column, 0, m_nCols - 1))];
    const int rowVar = m_pRowVars[static_cast<size_t>(std::clamp(row, 0, m_nRows - 1))];
    // While the document's columns are jittered these are the kept unjittered codes, so the noise
    // does not enter the statistics.
    const std::vector<const int16_t*> codes = DataCodes();
    // The statistics come from the data's values; an object of columns of its own (the 3D
    // companion's projections) has only its positions.
    CDocDataSet& data = *m_pDoc->m_dataSet;
    const std::vector<std::string> stats =
        DrawsDocumentColumns()
            ? ComputeCellStatisticsOfValues(m_nCases, colVar, rowVar, codes.data(), m_pCaseShown,
                                            [&data](int c, int var) { return data.GetValue(c, var); })
            : ComputeCellStatistics(m_nCases, colVar, rowVar, codes.data(), DataMinima(), DataMaxima(), m_pCaseShown,
                                    false);
    // The missing values of a variable are those the file's read counted.
    const auto missing = [this](int var) -> std::string {
        const std::vector<float>& counts = m_pDoc->m_fileMissingCounts;
        // m_numericIndex turns a variable into its place among the counts; a variable beyond that
        // table uses its own number. A place outside the counts gives an empty text, and a
        // negative one ends there too, because it becomes huge as size_t.
        const size_t k = static_cast<size_t>(var) < m_pDoc->m_numericIndex.size()
                             ? static_cast<size_t>(m_pDoc->m_numericIndex[static_cast<size_t>(var)])
                             : static_cast<size_t>(var);
        if (k >= counts.size()) return {};
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(counts[k]));
        return text;
    };
    const auto name = [this](int var) {
        // Names lie end to end in one buffer: with a width of 8, variable 2 starts at character
        // 16. The buffer must reach that start, else substr throws.
        return Trimmed(m_nameBuffer.substr(static_cast<size_t>(var) * static_cast<size_t>(m_nNameWidth),
                                           static_cast<size_t>(m_nNameWidth)));
    };
    auto& v = m_pCellInfoWnd->values;
    // Slots 0 to 3 belong to the column variable and 4 to 7 to the row variable. Entries of stats
    // up to index 8 are read unchecked, so both statistics functions must return at least nine.
    v = {};
    v[0] = name(colVar);
    v[1] = stats[1];
    v[2] = stats[2];
    v[3] = missing(colVar);
    v[4] = name(rowVar);
    v[5] = stats[4];
    v[6] = stats[5];
    v[7] = missing(rowVar);
    v[8] = stats[6];
    v[9] = stats[7];
    v[10] = stats[8];
    m_pCellInfoWnd->lineCount = 11;
}

void CMatPlotObject::OnCellInfo() {
    if (!m_pDoc || !m_pDoc->HasData()) return;
    if (!m_pCellInfoWnd) m_pCellInfoWnd = std::make_unique<CCellInfoDlg>(m_pView->Session(), m_pView->window());
    // Must follow the creation of the window, because ComputeCellInfo does nothing without one.
    ComputeCurrentCellInfo();
    m_pCellInfoWnd->show();
    m_pCellInfoWnd->set_caption("Cell info:zoom level=" + std::to_string(m_nZoomLevel));
    m_pCellInfoWnd->invalidate();
}

// Works as a toggle, except that a minimised window is refreshed and shown again instead of
// closed.
void CMatPlotObject::OnCellInfoCommand() {
    if (CellInfoShown() && !m_pCellInfoWnd->minimized()) {
        m_pCellInfoWnd->close();
        return;
    }
    OnCellInfo();
}

void CMatPlotObject::RefreshCellInfo() {
    if (!CellInfoShown()) return;
    ComputeCurrentCellInfo();
    m_pCellInfoWnd->invalidate();
}

void CMatPlotObject::OnDataInfo() {
    const std::string path = m_pDoc ? m_pDoc->GetDataFileName() : std::string();
    std::vector<char> shortPath(path.size() + 8, '\0');
    Short_Name(shortPath.data(), path.c_str());
    const int fileVars = m_pDoc ? m_pDoc->m_nFileVars : 0;
    const int fileCases = m_pDoc ? static_cast<int>(m_pDoc->m_fileCaseFlags.size()) : 0;
    ui::UiSession& session = m_pView->Session();
    std::string text = session.strings.load(ids::kDataInfo);
    const std::string parts[] = {shortPath.data(), std::to_string(fileVars), std::to_string(fileCases),
                                 std::to_string(m_nVars), std::to_string(m_nCases)};
    // Goes from %5 down to %1 so that the path goes in last: a file name containing "%2" is then
    // not taken for a mark. Only the first occurrence of a mark is replaced, and a text without it
    // is left alone.
    for (int i = 4; i >= 0; --i) {
        const std::string mark = "%" + std::to_string(i + 1);
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), parts[i]);
    }
    ui::message_box(session, text, session.strings.load(ids::kMainCaption), ui::kMbOk | ui::kMbIconInformation);
}

}  // namespace korva::gui
