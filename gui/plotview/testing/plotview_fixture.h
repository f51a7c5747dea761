// A plotview run for the window tests: the application over a scripted responder, its settings
// file in a fresh folder, and File Open of a data file with both variable dialogs answered.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/grouped_plot_dlg.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_app.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/scripted_responder.h"
#include "platform/ui/qt/test_kit.h"

namespace korva::gui::testing {

inline const std::string kSurveyPath = std::string(KORVA_EXAMPLES_DIR) + "/survey.dat";

// The page count pdfinfo reads from a printed file (-1 when it reads none).
inline int PdfPages(const std::string& pdf) {
    FILE* info = popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r");
    if (!info) return -1;
    std::string text;
    char line[256];
    while (fgets(line, sizeof line, info)) text += line;
    pclose(info);
    const size_t at = text.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
}

// The dark pixels of a printed file's first page, as pdftoppm draws it in grey at 20 dots per
// inch (-1 when it cannot be read): 0 for a page without ink.
inline int PdfInkedPixels(const std::string& pdf) {
    FILE* out = popen(("pdftoppm -r 20 -gray -f 1 -l 1 '" + pdf + "' 2>/dev/null").c_str(), "r");
    if (!out) return -1;
    std::string bytes;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, out)) > 0;) bytes.append(block, n);
    pclose(out);
    // A binary grey map: "P5", width, height, the largest value, one blank, then the pixels.
    int width = 0, height = 0, largest = 0, used = 0;
    if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &width, &height, &largest, &used) != 3 || width <= 0 || height <= 0)
        return -1;
    const size_t first = static_cast<size_t>(used) + 1;
    if (bytes.size() < first + static_cast<size_t>(width) * static_cast<size_t>(height)) return -1;
    int inked = 0;
    for (size_t i = first; i < first + static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
        inked += static_cast<unsigned char>(bytes[i]) < 200;
    return inked;
}

// The pixels in which two pictures of one size differ.
inline int CountDifferingPixels(const korva::ui::Dib& a, const korva::ui::Dib& b) {
    int differing = 0;
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// Pixels of a matrix window's cells: a cell's corner and the colours around a point of it.
struct CellProbe {
    const CMatPlotObject* m = nullptr;
    korva::ui::Point Corner(int col, int row) const {
        return {m->m_pColEdges[static_cast<size_t>(col)], m->m_pRowEdges[static_cast<size_t>(row)]};
    }
    // The colours of the square of half size r around (x, y) of the cell.
    std::vector<korva::ui::ColorRef> Around(const korva::ui::Dib& grab, int col, int row, int x, int y, int r = 2) const {
        const korva::ui::Point c = Corner(col, row);
        std::vector<korva::ui::ColorRef> out;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) out.push_back(grab.pixel(c.x + x + dx, c.y + y + dy));
        return out;
    }
    static bool Has(const std::vector<korva::ui::ColorRef>& pixels, korva::ui::ColorRef colour) {
        return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
    }
};

class PlotviewRun : public ::testing::Test {
protected:
    PlotviewRun() : app(session, {dir.path()}) {
        ResetLoadedFileForTest();
        session.responder = &responder;
    }
    ~PlotviewRun() override { EXPECT_TRUE(responder.unanswered().empty()) << ::testing::PrintToString(responder.unanswered()); }

    void Start(const std::string& argument = {}) {
        ASSERT_TRUE(app.InitInstance(argument));
        korva::ui::process_events();
    }
    // Answers the file dialog and "Selection of variables" (every variable) and "Selection of
    // active variables" (all of them), then runs File Open.
    void AnswerOpen(const std::string& path = kSurveyPath) {
        using korva::ui::ControlAction;
        responder.answer_file(path);
        const VariablesDialogTexts& t = Resources(Program::Plotview).variables;
        responder.answer_dialog({kVariablesTemplate, {{t.button, ControlAction::Kind::Click, "", {}}}, korva::ui::kIdOk});
        responder.answer_dialog({kSeriesTemplate, {{series_ids::kAddAll, ControlAction::Kind::Click, "", {}}}, korva::ui::kIdOk});
    }
    void Open(const std::string& path = kSurveyPath) {
        AnswerOpen(path);
        korva::ui::send_command(app.Frame(), korva::ui::kIdFileOpen);
        korva::ui::process_events();
    }
    void Send(int id) {
        korva::ui::send_command(app.Frame(), id);
        korva::ui::process_events();
    }
    // The grouped plot of the survey's second and third variables by groups, X the fourth, Y
    // the sixth.
    void OpenSurveyGroupedPlot() {
        using K = korva::ui::ControlAction::Kind;
        responder.answer_dialog({grouped_ids::kTemplate,
                                 {{grouped_ids::kColumnList, K::Select, "", {1}},
                                  {grouped_ids::kRowList, K::Select, "", {2}},
                                  {grouped_ids::kX, K::Select, "", {3}},
                                  {grouped_ids::kY, K::Select, "", {5}}},
                                 korva::ui::kIdOk});
        Send(plotview_ids::kGroupedPlot);
    }
    // Brush mode on in the view (made the active one), then a drag over the rectangle {left,
    // top, right, bottom} of its cell (col, row), in the cell's coordinates.
    void BrushIn(CViewGeneral& view, int col, int row, const std::array<int, 4>& r) {
        app.Frame().activate(view);
        Send(plotview_ids::kBrush);
        const korva::ui::Point c = CellProbe{dynamic_cast<CMatPlotObject*>(view.Object())}.Corner(col, row);
        korva::ui::drag(view, {c.x + r[0], c.y + r[1]}, {c.x + r[2], c.y + r[3]}, 4);
        korva::ui::process_events();
    }
    // A data file of two variables and the given number of cases in the test's folder; its path.
    std::string WriteGeneratedData(const std::string& name, int cases) {
        dir.write(name + ".dic",
                  "   3   1   2   1   1\nT   1 FIRST                       1   5\nT   2 SECOND                      6   5\n");
        std::string data;
        data.reserve(static_cast<size_t>(cases) * 11);
        char line[16];
        for (int i = 0; i < cases; ++i) {
            std::snprintf(line, sizeof line, "%5d%5d\n", i % 977, (i * 7) % 1009);
            data += line;
        }
        return dir.write(name + ".dat", data);
    }
    CViewGeneral* View() { return dynamic_cast<CViewGeneral*>(app.Frame().active_view()); }
    CMatPlotObject* Matrix() {
        CViewGeneral* v = View();
        return v ? dynamic_cast<CMatPlotObject*>(v->Object()) : nullptr;
    }
    CVplotsDoc* Doc() {
        CViewGeneral* v = View();
        return v ? dynamic_cast<CVplotsDoc*>(&v->document()) : nullptr;
    }

    korva::gui::testing::TempDir dir;
    korva::ui::ScriptedResponder responder;
    korva::ui::UiSession session;
    CVplotsApp app;
};

// The example survey opened in its matrix window.
class SurveyRun : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open();
        m = Matrix();
        ASSERT_NE(m, nullptr);
    }
    CMatPlotObject* m = nullptr;
};

}  // namespace korva::gui::testing
