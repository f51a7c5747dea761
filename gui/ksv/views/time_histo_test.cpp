// The histogram follows the list's current series, takes only valid values, and ignores a
// double click's hint.
#include <gtest/gtest.h>

#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/time_histo.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ksv {
namespace {

TEST(TimeHisto, FollowsTheCurrentSeriesWithItsValidValuesRankedByPosition) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    auto histo = std::make_unique<CTimeHisto>(*doc);
    histo->on_initial_update();
    ASSERT_EQ(histo->SeriesIndex(), 0);
    EXPECT_EQ(histo->m_pValues.size(), 118u);  // GDP GROWTH has two gaps
    for (size_t i = 1; i < histo->m_pValues.size(); ++i) EXPECT_LE(histo->m_pValues[i - 1], histo->m_pValues[i]);
    // The smallest value is the first case's, 100.
    EXPECT_FLOAT_EQ(histo->m_pValues.front(), 100.0f);
    EXPECT_EQ(histo->m_pRanks.front(), 1);
    CLstView* list = doc->m_pListView;
    ASSERT_NE(list, nullptr);
    list->SelectItem(1);
    EXPECT_EQ(histo->SeriesIndex(), 1);
    EXPECT_EQ(histo->m_pValues.size(), 118u);
    EXPECT_FLOAT_EQ(histo->m_pValues.front(), 0.0f);  // the zero of case 30
    EXPECT_EQ(histo->m_pRanks.front(), 30);
    doc->update_all_views(list, kHintToggled);
    EXPECT_EQ(histo->SeriesIndex(), 1);
    ui::RasterDc dc(300, 200);
    histo->on_draw(dc);
    EXPECT_GT(histo->m_fResult, 0.0f);
    EXPECT_LE(histo->m_fResult, 1.0f);
}

}  // namespace
}  // namespace korva::ksv
