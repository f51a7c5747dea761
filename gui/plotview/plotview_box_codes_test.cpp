// Box plots of 0/1 codes: LOW and SMOKE of R's birthwt grouped by RACE, their boxes by the
// box rule (birthwt_box.R) and the median line drawn where that rule puts it, 0.5 included.
#include <algorithm>
#include <vector>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/testing/plotview_fixture.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

struct CodeBox {
    int var, group, count;
    double mean, rMedian, median, lower, upper;
};
const CodeBox kCodeBoxes[] = {
#include "gui/plotview/testdata/birthwt_box_reference.inc"
};

class BirthwtBoxes : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open(std::string(PLOTVIEW_TESTDATA) + "/birthwt.dat");
        CMatPlotObject* matrix = Matrix();
        ASSERT_NE(matrix, nullptr) << ::testing::PrintToString(responder.box_log());
        ASSERT_EQ(matrix->m_nVars, 3);
        // Grouped by RACE (1..3 -> 0..2), as the grouping of the matrix window leaves them.
        CVplotsDoc* doc = Doc();
        auto groups = std::make_shared<std::vector<int>>();
        for (int c = 0; c < doc->m_nCases; ++c) groups->push_back(static_cast<int>(doc->m_dataSet->GetValue(c, 1)) - 1);
        doc->m_dataSet->caseInts = groups;
        matrix->m_nGroups = 3;
        responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
        ui::send_command(app.Frame(), plotview_ids::kBoxWhisker);
        ui::process_events();
        boxes = View() ? dynamic_cast<CBoxPlotObject*>(View()->Object()) : nullptr;
        ASSERT_NE(boxes, nullptr);
    }
    CBoxPlotObject* boxes = nullptr;
};

TEST_F(BirthwtBoxes, TheBoxRuleGivesTheMedianOfCodesAndTheDrawingShowsItThere) {
    const CBoxPlotData& d = *boxes->Data();
    ASSERT_EQ(d.m_nCols, 2);  // LOW and RACE across, SMOKE below LOW
    const ui::Dib grab = ui::grab_view(*View());
    ui::Dc& dc = View()->backing();
    const ui::LogFont old = dc.select_font(d.m_lfVarNames);
    const int titleHeight = dc.text_extent("Ag").cy;
    dc.select_font(old);
    for (const CodeBox& r : kCodeBoxes) {
        SCOPED_TRACE(::testing::Message() << "variable " << r.var << " race " << r.group + 1);
        const BoxStats& b = d.Box(r.var, r.group);
        ASSERT_EQ(b.count, r.count);
        EXPECT_NEAR(b.mean, r.mean, 1e-5);
        EXPECT_FLOAT_EQ(b.median, static_cast<float>(r.median));
        EXPECT_FLOAT_EQ(b.lowerQuartile, static_cast<float>(r.lower));
        EXPECT_FLOAT_EQ(b.upperQuartile, static_cast<float>(r.upper));

        // The cell of the variable, its plot area found by the background colour inside it.
        ui::Rect cell;
        ASSERT_TRUE(boxes->GetCellRect(cell, r.var % 2, r.var / 2));
        const int plotTop = cell.top + std::max(16, titleHeight), plotBottom = cell.bottom + 1 - 16;
        int plotLeft = -1;
        for (int x = cell.left; x <= cell.right && plotLeft < 0; ++x)
            if (grab.pixel(x, plotTop + 2) == d.m_pColors[1]) plotLeft = x - 1;
        ASSERT_GE(plotLeft, 0);
        const ui::Rect slot = boxes->BoxSlot({plotLeft, plotTop, cell.right + 1 - 8, plotBottom}, r.group);
        // Every box of a 0/1 variable spans 0 to 1 (the cell's range).
        const int expected = slot.bottom - static_cast<int>(r.median * slot.height());
        int row = -1;
        for (int y = slot.top - 1; y <= slot.bottom + 1 && row < 0; ++y)
            for (int x = slot.left; x < slot.right; ++x)
                if (grab.pixel(x, y) == d.m_pColors[3]) row = y;
        EXPECT_NEAR(row, expected, 1);
    }
}

}  // namespace
}  // namespace korva::gui::testing
