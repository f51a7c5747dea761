// The Survey Plots window: a document holding the variables chosen at File Open and the view
// that draws them.
#pragma once

#include "gui/demo/survey_plots.h"
#include "platform/ui/qt/document.h"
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
    explicit SurveyView(SurveyDocument& document) : View(document), survey_(document) {}
    void on_draw(ui::Dc& dc) override {
        DrawSurveyPlots(dc, survey_.data(), dc.device_caps(ui::kHorzRes), dc.device_caps(ui::kVertRes));
    }

private:
    SurveyDocument& survey_;
};

}  // namespace korva::demo
