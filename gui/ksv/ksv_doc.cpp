// The document: taking over File Open's series, the data set that mirrors them, and the
// operations the commands and views share.
#include "gui/ksv/ksv_doc.h"

#include <algorithm>
#include <set>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/new_tab_view.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {

// The application is told of each document here and again in the destructor; the two calls must
// stay paired.
CKsvDoc::CKsvDoc(CKsvApp& app) : app_(app) { app_.DocumentMade(); }

CKsvDoc::~CKsvDoc() {
    m_dataSet.Clear();
    // The data set reads the series' arrays; it goes before them.
    m_dataSet.columns.reset();
    m_pSeries.reset();
    app_.DocumentGone();
}

ui::UiSession& CKsvDoc::Session() const { return app_.Session(); }
KsvGlobals& CKsvDoc::Globals() const { return app_.Globals(); }

bool CKsvDoc::OnNewDocument() {
    KsvGlobals& g = Globals();
    // Only a data set File Open left pending is taken; a document's own one never is.
    if (!g.loadedDataSet || !g.loadedSeries) return false;
    // Moving the series out empties the pending slot, so a second call without another File Open
    // fails at the check above.
    m_pSeries = std::move(g.loadedSeries);
    g.loadedDataSet->CopyHeaderTo(m_dataSet);
    g.loadedDataSet.reset();
    m_difParams = {1, 1, 0, 0};
    m_maParams = {5, 5, 0, 0};
    m_rocParams = {1, 5, 0, 0};
    m_nTransformKind = kDifferences;
    // Series read from the file start with a zero flag, so discard_question does not count them as
    // work that would be lost.
    m_seriesFlags.assign(static_cast<size_t>(m_pSeries->GetSize()), 0);
    m_pSelected.clear();
    m_nSelected = 0;
    // The width must be known before SyncDataSet, which packs the names with it. A first series
    // with width 0 still gets slots of one character.
    if (m_pSeries->GetSize() > 0) m_nameWidth = std::max(1, m_pSeries->GetAt(0)->nameWidth);
    SyncDataSet();
    return true;
}

int CKsvDoc::PackSeriesNames(std::string& buffer) const {
    const int count = m_pSeries ? m_pSeries->GetSize() : 0;
    // Slots have a fixed width and no terminator. With a width of 12, the name of series 2 starts
    // at byte 24, and a name of 5 characters leaves 7 blanks behind it.
    buffer.assign(static_cast<size_t>(count) * m_nameWidth, ' ');
    for (int i = 0; i < count; ++i) {
        const std::string& name = m_pSeries->GetAt(i)->name;
        const size_t n = std::min(name.size(), static_cast<size_t>(m_nameWidth));
        // A NUL inside a name would end the packed buffer early for its readers.
        for (size_t k = 0; k < n; ++k) buffer[static_cast<size_t>(i) * m_nameWidth + k] = name[k] ? name[k] : ' ';
    }
    return count;
}

int CKsvDoc::SyncDataSet() {
    m_dataSet.matrix.reset();
    // The names are packed into a new string instead of over the old one, so whoever still shares
    // the old pointer keeps unchanged text.
    auto names = std::make_shared<std::string>();
    const int count = PackSeriesNames(*names);
    m_dataSet.names = names;
    m_dataSet.nvars = count;
    m_dataSet.ngenerated = 0;
    std::vector<gui::TableColumn> columns(static_cast<size_t>(count));
    // Each column refers to a series of the collection, so adding or removing series calls for
    // another SyncDataSet before the data set is read.
    for (int i = 0; i < count; ++i) columns[static_cast<size_t>(i)].series = m_pSeries->GetAt(i);
    m_dataSet.SetColumns(std::move(columns));
    m_dataSet.RebuildRowBuffer();
    // The case count follows the collection down as well as up (after a delete).
    m_dataSet.ncases = 0;
    m_dataSet.UpdateCaseCount();
    // AppendSeries has already pushed a flag for each series it added, so after an append this
    // changes nothing and the kMadeSeries marks survive.
    m_seriesFlags.resize(static_cast<size_t>(count), 0);
    return 1;
}

// A document without views hands out no table view, even if the stored pointer is still set.
CNewTabView* CKsvDoc::GetDataTableView() const { return views().empty() ? nullptr : m_pDataTableView; }

CNewTabView* CKsvDoc::RefreshDataTableView() {
    CNewTabView* view = GetDataTableView();
    if (view) view->ReloadData();
    return view;
}

int CKsvDoc::InitResultSeries(gui::CSeries& series, int first, int last, const std::string& name) const {
    series.first = first;
    series.last = last;
    series.length = last - first + 1;
    // An empty range returns 0 after first, last and length have already been written, so the
    // caller must drop the series.
    if (series.length < 1) return 0;
    // The array is indexed by case number from 0, not from first: first 4 and last 99 give a
    // length of 96 but an array of 100 values. Values the caller has already filled in are kept.
    if (series.values.empty()) series.values.assign(static_cast<size_t>(last + 1), 0.0f);
    if (m_pSeries && m_pSeries->GetSize() > 0) series.missingCode = m_pSeries->GetAt(0)->missingCode;
    series.displayFlag = 1;
    series.visibleLength = series.length;
    series.nameWidth = m_nameWidth;
    series.labelText = m_dataSet.labels ? m_dataSet.labels->c_str() : nullptr;
    series.name = name;
    // The colour has its blue byte highest (0xBBGGRR), so this is blue and not red.
    series.colour = 0xFF0000;
    return 1;
}

void CKsvDoc::StoreVarName(const std::string& name, int i) {
    if (!m_dataSet.names || i < 0 || i >= m_dataSet.nvars) return;
    // A longer name widens every slot, so that the table and the dialogs show it whole.
    if (WidenNames(name)) {
        auto names = std::make_shared<std::string>();
        PackSeriesNames(*names);
        m_dataSet.names = names;
    }
    // With a width of 12, "PRICES" gets six blanks, and slot 3 covers bytes 36 to 47. The
    // replacement must have exactly the slot's width, or all later names would shift.
    std::string slot = name.substr(0, static_cast<size_t>(m_nameWidth));
    slot.resize(static_cast<size_t>(m_nameWidth), ' ');
    auto names = std::make_shared<std::string>(*m_dataSet.names);
    names->replace(static_cast<size_t>(i) * m_nameWidth, static_cast<size_t>(m_nameWidth), slot);
    m_dataSet.names = names;
    m_dataSet.RebuildRowBuffer();
}

// Only the number changes here, and it never shrinks. Names already packed keep the old width
// until the caller packs them again.
bool CKsvDoc::WidenNames(const std::string& name) {
    if (static_cast<int>(name.size()) <= m_nameWidth) return false;
    m_nameWidth = static_cast<int>(name.size());
    return true;
}

// Only the collection, the flags and the width change here. The data set's names and columns stay
// as they were until FinishAppending, so a command can append several series and finish once.
// StoreVarName must not run in between, because it would find slots by the new width in names
// packed with the old one.
int CKsvDoc::AppendSeries(std::unique_ptr<gui::CSeries> series) {
    // A result's name ("ROC(0, 1, 5)_PRICES") is kept whole, past the file's 12 characters.
    WidenNames(series->name);
    // The flag goes in at the same position as the series, at the end of both lists;
    // discard_question counts it.
    m_seriesFlags.push_back(kMadeSeries);
    return m_pSeries->Add(std::move(series));
}

std::string CKsvDoc::discard_question() const {
    const auto series = static_cast<int>(
        std::count_if(m_seriesFlags.begin(), m_seriesFlags.end(), [](uint8_t f) { return (f & kMadeSeries) != 0; }));
    // A result window counts once, whatever tabs it holds.
    const ui::MainFrame& frame = app_.Frame();
    std::set<const ui::View*> windows;
    for (const ui::View* v : views()) {
        const int kind = frame.template_of(*v);
        if (kind != templates::kResultText && kind != templates::kGraphs && kind != templates::kTests &&
            kind != templates::kCorrelations)
            continue;
        // Tabs of one window share the same list of neighbours, so each inserts the same front
        // view and the set keeps one entry. Two made series and one window with three tabs give
        // the counts 2 and 1.
        const std::vector<ui::View*> beside = frame.views_beside(*v);
        windows.insert(beside.empty() ? v : beside.front());
    }
    return DiscardWorkQuestion(Session().strings, series, static_cast<int>(windows.size()));
}

// The order matters: the data set is rebuilt first, because the table view reloads from it. The
// selection is cleared last, so views still find the old one while they handle the update.
void CKsvDoc::FinishAppending() {
    SyncDataSet();
    RefreshDataTableView();
    update_all_views(nullptr, kHintCollectionChanged);
    m_pSelected.clear();
    m_nSelected = 0;
}

void CKsvDoc::ShowMessage(int stringId, int flags) {
    ui::message_box(Session(), Session().strings.load(stringId), Session().strings.load(ids::kAppTitle), flags);
}

// False means the id is not one of the document's commands and leaves it to the caller.
bool CKsvDoc::on_command(int id) {
    switch (id) {
        case cmd::kAverage: OnAverage(); return true;
        case cmd::kPairedArithmetic: OnPairedArithmetic(); return true;
        case cmd::kDifferencesMaRoc: OnDifferencesMaRoc(); return true;
        case cmd::kDataTable: OnDataTable(); return true;
        case cmd::kStatistics: OnStatistics(); return true;
        case cmd::kCorrelations: OnCorrelations(); return true;
        case cmd::kSpectrum: OnSpectrum(); return true;
        case cmd::kCrossSpectrum: OnCrossSpectrum(); return true;
        case cmd::kFrequencyFilters: OnFrequencyFilters(); return true;
        case cmd::kTrend: OnTrend(); return true;
        case cmd::kAutoregression: OnAutoregression(); return true;
        case cmd::kSaveDataSet: OnSaveDataSet(); return true;
        default: return false;
    }
}

bool CKsvDoc::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case cmd::kAverage:
        case cmd::kPairedArithmetic:
        case cmd::kDifferencesMaRoc:
        case cmd::kStatistics:
        case cmd::kCorrelations:
        case cmd::kSpectrum:
        case cmd::kCrossSpectrum:
        case cmd::kFrequencyFilters:
        case cmd::kTrend:
        case cmd::kAutoregression: state.enabled = true; return true;
        // The command is greyed while a table view is registered, so the menu does not offer a
        // second one.
        case cmd::kDataTable: state.enabled = GetDataTableView() == nullptr; return true;
        case cmd::kSaveDataSet: state.enabled = m_pSeries && m_pSeries->GetSize() > 0; return true;
        default: return false;
    }
}

}  // namespace korva::ksv
