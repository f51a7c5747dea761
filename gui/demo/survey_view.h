// The Survey Plots window: a document holding the variables chosen at File Open and the view
// that draws them. The view's Colors... changes the colours of its series plot, Save Colors
// writes them to the settings file's KSVWINCOLORS section after a Yes.
#pragma once

#include "gui/demo/survey_plots.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/view.h"

namespace korva::demo {

class SurveyDocument : public ui::Document {
public:
    explicit SurveyDocument(SurveyData data) : data_(std::move(data)) { set_title("Survey Plots"); }
    const SurveyData& data() const { return data_; }

private:
    SurveyData data_;
};

class SurveyView : public ui::View {
public:
    SurveyView(SurveyDocument& document, ui::UiSession& session)
        : View(document), survey_(document), session_(session) {}
    void on_draw(ui::Dc& dc) override {
        DrawSurveyPlots(dc, survey_.data(), dc.device_caps(ui::kHorzRes), dc.device_caps(ui::kVertRes), picture_);
    }
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    const SeriesPlotColours& colours() const { return picture_.series; }

private:
    // "Colors" on the series plot's five colours; the plot redraws after OK.
    void choose_colours();
    // The colours into the settings record and, after a Yes, into the file.
    void save_colours();

    SurveyDocument& survey_;
    ui::UiSession& session_;
    SurveyPicture picture_;
};

}  // namespace korva::demo
