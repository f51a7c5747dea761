// Analysis > Statistics: the table of mean, deviation, minimum and maximum of the current
// series, the turning-point and Daniels tests over its valid values, and its histogram.
#include "anacore/correlation.h"
#include "anacore/random.h"
#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/views/time_histo.h"
#include "gui/ksv/views/time_test_sheet.h"

namespace korva::ksv {

void CKsvDoc::OnStatistics() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    m_nCurrentSeries = std::clamp(m_nCurrentSeries, 0, m_pSeries->GetSize() - 1);
    const gui::CSeries& series = *m_pSeries->GetAt(m_nCurrentSeries);
    const ui::StringTable& strings = Session().strings;
    const int n = std::min(series.length, static_cast<int>(series.values.size()));
    const BasicStats stats = ComputeBasicStats(series.values.data(), std::max(n, 0));

    auto basic = std::make_unique<gui::CResultTable>(1, 4);
    basic->SetColLabel(0, series.name);
    basic->LoadRowLabels(ids::kStatisticsRows, strings);
    basic->title = strings.load(ids::kStatisticsTitle);
    // Without a valid value there is no mean or deviation, and the bounds keep their starting
    // codes: the table shows such cells empty.
    const bool any = stats.count > 0;
    const double cells[] = {any ? stats.mean : gui::kNoValue, any ? stats.deviation : gui::kNoValue, stats.minimum,
                            stats.maximum};
    for (int r = 0; r < 4; ++r) basic->SetAt(r, 0, static_cast<float>(cells[r]));

    auto tests = std::make_unique<gui::CResultTable>(2, 2);
    tests->LoadColLabels(ids::kTestColumns, strings);
    tests->LoadRowLabels(ids::kTestRows, strings);
    tests->title = strings.load(ids::kTestsTitle);
    // The tests see the valid values only: a missing code is no observation.
    std::vector<float> valid = ValidValues(series);
    float z = -2e36f, p = -2e36f;
    int32_t turns = 0;
    if (valid.size() >= 2) {
        TurningPoints(static_cast<int32_t>(valid.size()), valid.data(), &z, &p, &turns);
        tests->SetAt(0, 0, z);
        tests->SetAt(0, 1, p);
        z = p = -2e36f;
        DanielsTest(static_cast<int32_t>(valid.size()), valid.data(), &z, &p);
        tests->SetAt(1, 0, z);
        tests->SetAt(1, 1, p);
    } else {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) tests->SetAt(r, c, -2e36f);
    }

    KsvGlobals& g = Globals();
    g.viewKind = view_kind::kResultTable;
    g.resultTable = std::move(basic);
    g.statisticsSheet = 1;
    const std::string title = strings.load(ids::kStatisticsTitle);
    ui::View* first = App().OpenResultFrame(*this, templates::kTests, title);
    g.resultTable.reset();
    g.statisticsSheet = 0;
    if (!first) return;
    App().Frame().set_tab_name(*first, title);
    const std::string testsTitle = tests->title;
    g.viewKind = view_kind::kResultTable;
    g.resultTable = std::move(tests);
    App().Frame().add_tab(*first, testsTitle, [](ui::Document& d) { return new CTimeTest(static_cast<CKsvDoc&>(d)); });
    g.resultTable.reset();
    App().Frame().add_tab(*first, "Histogram", [](ui::Document& d) { return new CTimeHisto(static_cast<CKsvDoc&>(d)); });
    g.viewKind = view_kind::kSeriesGraphs;
}

}  // namespace korva::ksv
