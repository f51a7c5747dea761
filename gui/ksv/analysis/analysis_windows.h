// The windows the Analysis commands open and the tabs they add: graph tabs over a series
// collection handed over through the globals, table tabs over a result table, the statistics
// window, the correlation matrix; and the program's answers to what the engines ask.
#pragma once

#include <memory>
#include <string>

#include "gui/ksv/engines/engine_host.h"
#include "gui/shared/result_table.h"
#include "gui/shared/series_array.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/progress_bar.h"

namespace korva::ksv {

class CKsvApp;
class CKsvDoc;
class CNewGraphView;
class CNewTabView;

// The analysis templates, after the shell's own (the indexes are those of ksv_app.h).
void AddAnalysisTemplates(ui::MainFrame& frame, CKsvApp& app);

// A one-series collection.
std::unique_ptr<gui::CSeriesArray> OneSeries(std::unique_ptr<gui::CSeries> series);

// A graph window titled title whose first tab (named tab) shows the series; null when it is not
// made. Further tabs go beside any view of the window.
CNewGraphView* OpenGraphWindow(CKsvDoc& doc, const std::string& title, const std::string& tab,
                               std::unique_ptr<gui::CSeriesArray> series);
CNewGraphView* AddGraphTab(CKsvDoc& doc, ui::View& beside, const std::string& tab,
                           std::unique_ptr<gui::CSeriesArray> series);
CNewTabView* AddTableTab(CKsvDoc& doc, ui::View& beside, const std::string& tab,
                         std::unique_ptr<gui::CResultTable> table);

// Message boxes for the diagnostics and the question, status pane 0 for the progress, 61706 for
// a memory failure.
// The progress of long work goes to the bar given (none: the work runs without one).
class KsvEngineHost : public EngineHost {
public:
    explicit KsvEngineHost(CKsvDoc& doc, ui::ProgressBar* progress = nullptr) : doc_(doc), progress_(progress) {}
    void ReportMemoryError() override;
    void ShowDiagnostic(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    bool KeepGoing(long long done, long long total) override;
    bool memoryFailed = false;

private:
    CKsvDoc& doc_;
    ui::ProgressBar* progress_;
};

}  // namespace korva::ksv
