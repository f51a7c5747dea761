// Every count a plotview dialog takes, typed on the example survey (7 variables, 18 cases): the
// values past what its window can use, and texts that are no whole number, are refused with the
// field's name and range and the dialog stays
// open, or are brought down to that bound (the configuration's cells, the neighbours of the
// smoothers) or put back (the box plots, which take their counts by the arrows); the largest
// value taken is what the window then uses.
#include <functional>
#include <string>
#include <vector>

#include "gui/plotbase/groups_dialog.h"
#include "gui/plotbase/histograms_dialog.h"
#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/matrix_config_dialog.h"
#include "gui/plotview/smoothing_dialog.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/plotview/two_two_plots.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace ids = plotview_ids;
using K = ui::ControlAction::Kind;

class SurveyCountFields : public SurveyRun {
protected:
    CTwoTwoPlots* Grouped() { return dynamic_cast<CTwoTwoPlots*>(app.Frame().active_view()); }
    CBoxPlotObject* Boxes() { return View() ? dynamic_cast<CBoxPlotObject*>(View()->Object()) : nullptr; }
};

struct CountField {
    const char* name;
    int dialog, command;
    std::vector<ui::ControlAction> before;  // what makes the field count
    int edit;
    K typing;                    // how the count is typed (LeaveEdit: it counts once the edit loses the focus)
    std::vector<std::string> refused;
    const char* range;           // the refusal's message
    std::string taken;           // the largest value typed that the dialog takes
    int uses;                    // what the window then uses
    std::function<int()> used;   // reads what it uses
};

TEST_F(SurveyCountFields, ValuesPastTheBoundAreRefusedWithTheRangeAndTheLargestTakenIsUsed) {
    CViewGeneral* matrixView = View();
    const std::vector<long long> past = {100000, 1000000000, 2147483647, 99999999999};
    // Past the bound, and texts that are no whole number (once read as their leading digits).
    auto beyond = [&](long long bound) {
        std::vector<std::string> values = {std::to_string(bound + 1)};
        for (long long v : past)
            if (v > bound + 1) values.push_back(std::to_string(v));
        for (const char* text : {"1e5", "2.5", "12abc"}) values.emplace_back(text);
        return values;
    };
    const std::vector<ui::ControlAction> groupedByIntervals = {{grouped_ids::kColumnList, K::Select, "", {4}},
                                                               {grouped_ids::kRowList, K::Select, "", {3}},
                                                               {grouped_ids::kColumnsByIntervals, K::Click, "", {}},
                                                               {grouped_ids::kRowsByIntervals, K::Click, "", {}}};
    const std::vector<CountField> fields = {
        {"histogram bins", kHistogramsTemplate, ids::kHistograms, {}, histograms_ids::kBins, K::SetText, beyond(256),
         "Bins takes a whole number from 1 to 256.", "256", 256,
         [&] { return m->m_nHistBins; }},
        // HOUSEHOLD, numeric, opens by intervals; its 18 distinct values bound the groups.
        {"groups", kGroupsTemplate, ids::kGrouping, {{groups_ids::kVariable, K::Select, "", {0}}}, groups_ids::kGroups,
         K::SetText, beyond(18), "Number of groups takes a whole number from 2 to 18.", "18", 18,
         [&] { return m->m_nGroups; }},
        // 32000 neighbours are taken and brought down to n / 2 - 1 of the 18 shown cases.
        {"smoothing neighbours", kSmoothingTemplate, ids::kSmoothing, {}, smoothing_ids::kNeighbours, K::SetText,
         beyond(32000), "Neighbours takes a whole number from 1 to 32000.", "32000", 8,
         [&] { return m->m_nNeighbours; }},
        {"grouped plot rows", grouped_ids::kTemplate, ids::kGroupedPlot, groupedByIntervals, grouped_ids::kRows,
         K::LeaveEdit, beyond(100), "Number of rows takes a whole number from 1 to 100.", "100", 100,
         [&] { return Grouped() ? Grouped()->m_nRows : -1; }},
        {"grouped plot columns", grouped_ids::kTemplate, ids::kGroupedPlot, groupedByIntervals, grouped_ids::kColumns,
         K::LeaveEdit, beyond(100), "Number of columns takes a whole number from 1 to 100.", "100", 100,
         [&] { return Grouped() ? Grouped()->m_nColumns : -1; }},
        // More cells than variables are brought down to the 7 variables as they are typed.
        {"visible columns", kMatrixConfigTemplate, ids::kConfiguration, {}, config_ids::kColumns, K::SetText, {}, "",
         "2147483647", 7,
         [&] { return m->m_nVisCols; }},
        {"visible rows", kMatrixConfigTemplate, ids::kConfiguration, {}, config_ids::kRows, K::SetText, {}, "",
         "2147483647", 7,
         [&] { return m->m_nVisRows; }},
        // Typing is put back at once: the box plots keep the counts shown, 2 columns and 3 rows.
        {"box plot columns", box_dlg_ids::kTemplate, ids::kBoxWhisker, {}, box_dlg_ids::kColumns, K::SetText, {}, "",
         "2147483647", 2,
         [&] { return Boxes() ? Boxes()->m_nVisCols : -1; }},
        {"box plot rows", box_dlg_ids::kTemplate, ids::kBoxWhisker, {}, box_dlg_ids::kRows, K::SetText, {}, "",
         "2147483647", 3,
         [&] { return Boxes() ? Boxes()->m_nVisRows : -1; }},
    };
    for (const CountField& field : fields) {
        SCOPED_TRACE(field.name);
        app.Frame().activate(*matrixView);
        std::vector<ui::ControlAction> script = field.before;
        for (const std::string& v : field.refused) {
            script.push_back({field.edit, field.typing, v, {}});
            script.push_back({ui::kIdOk, K::Click, "", {}});
            responder.answer_box(ui::kIdOk);
        }
        script.push_back({field.edit, field.typing, field.taken, {}});
        const size_t boxesBefore = responder.box_log().size();
        responder.answer_dialog({field.dialog, script, ui::kIdOk});
        Send(field.command);
        EXPECT_TRUE(responder.all_used());
        const std::vector<std::string> log(responder.box_log().begin() + static_cast<long>(boxesBefore),
                                           responder.box_log().end());
        ASSERT_EQ(log.size(), field.refused.size()) << ::testing::PrintToString(log);
        for (size_t i = 0; i < log.size(); ++i)
            EXPECT_NE(log[i].find(field.range), std::string::npos) << field.refused[i] << ": " << log[i];
        EXPECT_EQ(field.used(), field.uses);
    }
}

}  // namespace
}  // namespace korva::gui::testing
