// What the analysis parameter dialogs share: the series drop-down filled with the document's
// names, the Help button (1043) that sends ID_HELP to the main window, and the validation box
// that leaves the dialog open with the focus on the offending edit.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::ksv {

inline constexpr int kAnalysisHelpButton = 1043;

class CAnalysisDlg : public ui::ModalDialog {
    Q_OBJECT
public:
    CAnalysisDlg(ui::UiSession& session, ui::DialogTemplate layout, std::vector<std::string> seriesNames,
                 QWidget* parent = nullptr);

    void on_control(int id) override;
    // OK, Cancel and Help along the bottom of the template.
    static void AddButtons(ui::DialogTemplate& d);

protected:
    // The series names into a list, entry `chosen` selected (clamped to the list).
    void FillSeries(int id, int chosen);
    int ChosenSeries(int id) const;
    // The catalogue text in a box; the focus goes to the edit. Always false, for on_ok.
    bool Refuse(int stringId, int focus = 0);
    bool RefuseText(const std::string& text, int focus = 0);
    // The catalogue text, then the line naming the field and its range lo .. hi.
    bool RefuseWithRange(int stringId, const std::string& field, int lo, int hi, int focus);
    bool RefuseTextWithRange(const std::string& text, const std::string& field, int lo, int hi, int focus);

    ui::UiSession& session_;
    std::vector<std::string> names_;
};

}  // namespace korva::ksv
