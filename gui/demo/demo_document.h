// The demo's document: a generated table (cells made on request, requests counted; title cells
// in their own style, the third column drawn as bars), a mark that its command toggles, and the
// colour of the scene's figure. It has no save, so closing it never asks. It keeps the number of
// its views at each change.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "platform/ui/qt/document.h"
#include "platform/ui/qt/grid_view.h"

namespace korva::demo {

constexpr int kIdToggleMark = 32771;
constexpr int kIdSettings = 32772;
constexpr int kIdGridWindow = 32773;
constexpr int kIdNobodyHandles = 32774;
constexpr int kIdBrushMode = 32775;
constexpr int kIdFormWindow = 32776;
constexpr int kIdInfoWindow = 32777;
constexpr int kIdAddReport = 32778;
constexpr int kIdSurveyPlots = 32779;
// The plotting program's numbers of its colour commands.
constexpr int kIdSurveyColors = 32877;
constexpr int kIdSaveColors = 32846;
constexpr long kHintMark = 1;
constexpr long kHintTitle = 2;
constexpr long kHintColour = 3;
constexpr int kBarColumn = 2;  // drawn by the document: a bar of row % 10 + 1 tenths

class DemoDocument : public ui::Document, public ui::GridSource {
public:
    DemoDocument();

    bool marked() const { return marked_; }
    // The colour the scene's figure is filled with while unmarked.
    ui::ColorRef colour() const { return colour_; }
    void set_colour(ui::ColorRef colour);
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    int row_count() const override { return 1000; }
    int col_count() const override { return 40; }
    std::string cell(int row, int col) const override;
    int covered_columns(int row, int col) const override;
    void cell_style(int row, int col, ui::CellStyle& style) const override;
    bool draw_cell(ui::Dc& dc, int row, int col, const ui::Rect& rect) const override;
    void on_changed_view_list() override { view_counts_.push_back(static_cast<int>(views().size())); }
    const std::vector<int>& view_counts() const { return view_counts_; }
    // Every cell asked for since the last clear.
    const std::set<std::pair<int, int>>& asked() const { return asked_; }
    void clear_asked() { asked_.clear(); }

private:
    bool marked_ = false;
    ui::ColorRef colour_ = ui::rgb(0, 120, 0);
    mutable std::set<std::pair<int, int>> asked_;
    std::vector<int> view_counts_;
};

}  // namespace korva::demo
