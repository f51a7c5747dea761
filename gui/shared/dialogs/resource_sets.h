// The resources of the two windowed programs that the shared data side uses: strings, the
// control ids and texts of "Selection of variables" (template 103) and of the series chooser
// (template 113). Each program installs its set at start.
#pragma once

#include <string>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/program.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/core/string_table.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

inline constexpr int kVariablesTemplate = 103;
inline constexpr int kSeriesTemplate = 113;

// Ids of template 113 shared by both programs.
namespace series_ids {
inline constexpr int kAvailableTitle = 1015;
inline constexpr int kAvailableCount = 1016;
inline constexpr int kSelectedCount = 1017;
inline constexpr int kSelectedTitle = 1018;
inline constexpr int kAvailableList = 1011;
inline constexpr int kSelectedList = 1012;
inline constexpr int kAdd = 1009;
inline constexpr int kAddAll = 1003;
inline constexpr int kRemove = 1008;
inline constexpr int kRemoveAll = 1004;
inline constexpr int kHelp = 1043;
inline constexpr int kLagScroll = 1208;
inline constexpr int kIdCombo = 1005;
}  // namespace series_ids

struct SeriesDialogTexts {
    std::string caption, availableTitle, selectedTitle, cancel;
    int lagGroup = 0, lagEdit = 0;
    std::string lagGroupText;
};

struct VariablesDialogTexts {
    int group = 0, casewise = 0, pairwise = 0, button = 0;
    std::string buttonText;
    bool choicesEnabled = true;  // combo, group and radios
    std::string noIdText, noVariablesText;
};

// The About box: its caption and texts; the address is also the icon's link target.
struct AboutTexts {
    std::string caption, description, credits, address;
};

struct ResourceSet {
    Program program = Program::Ksv;
    korva::ui::StringTable strings;
    SeriesDialogTexts series;
    VariablesDialogTexts variables;
    ReaderStringIds readerIds;
    AboutTexts about;
};

const ResourceSet& Resources(Program program);
// The program's icon (resource 2), drawn into a 32 x 32 context.
inline constexpr int kIconSize = 32;
void DrawProgramIcon(korva::ui::Dc& dc, Program program);

// The program's strings into the session's table.
void InstallResources(korva::ui::UiSession& session, Program program);

}  // namespace korva::gui
