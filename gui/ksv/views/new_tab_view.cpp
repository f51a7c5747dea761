// The table view's commands.
#include "gui/ksv/views/new_tab_view.h"

#include <filesystem>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/sort_dialog.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_globals.h"
#include "gui/ksv/ksv_strings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/qt/progress_bar.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/file_dialogs.h"

namespace korva::ksv {
namespace {

// Runs the table view's commands: sorting, row numbers, font zoom and saving as text. ContentsFor
// chooses between the data set and a pending result table at construction, and the commands then
// change contents_ and refit or repaint the grid. Save As builds the whole text before it replaces
// the file, so a cancelled save leaves the disk alone.
constexpr int kZoomTop = 300;
constexpr int kZoomBottom = 40;

TableContents ContentsFor(CKsvDoc& doc) {
    KsvGlobals& g = doc.Globals();
    // The result table is moved out of the globals, so viewKind and resultTable must both be set
    // before the view is constructed.
    if (g.viewKind == view_kind::kResultTable) return TableContents(kResultContent, nullptr, std::move(g.resultTable));
    // The data table always shows its own document's data set.
    return TableContents(kDataSetContent, &doc.m_dataSet, nullptr);
}

// A file can be made there: its directory exists and the name is no directory.
bool CanCreateFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path p(path);
    // A path ending in a slash has an empty filename and is refused here. A bare name such as
    // "table.txt" has no parent and is checked against the current directory.
    if (p.filename().empty() || std::filesystem::is_directory(p, error)) return false;
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    return std::filesystem::is_directory(dir, error);
}

}  // namespace

// The base is constructed before contents_, so GridView's constructor may keep the reference but
// must not read through it.
CNewTabView::CNewTabView(CKsvDoc& document, QWidget* parent)
    : GridView(document, contents_, parent), doc_(document), contents_(ContentsFor(document)) {}

CNewTabView::~CNewTabView() {
    // Just the main data table is registered with the document; another table closing must not
    // clear that pointer.
    if (contents_.Kind() == kDataSetContent && m_strName == kMainDataTableName) doc_.SetDataTableView(nullptr);
}

void CNewTabView::on_initial_update() {
    GridView::on_initial_update();
    fit_columns();
}

void CNewTabView::ReloadData() {
    if (contents_.Kind() != kDataSetContent) return;
    contents_.Reload();
    scroll_to(top_row(), left_col());
    fit_columns();
}

void CNewTabView::OnSortTable() {
    std::vector<std::string> names;
    for (int c = 0; c < contents_.Cols(); ++c) names.push_back(contents_.ColumnTitle(c));
    CSortDlg dialog(doc_.Session(), std::move(names));
    if (dialog.do_modal() != ui::kIdOk) return;
    bool descending = false;
    const int column = dialog.GetResult(descending);
    if (!contents_.Sort(column, descending)) {
        ui::message_box(doc_.Session(), doc_.Session().strings.load(ids::kMemoryError),
                        doc_.Session().strings.load(ids::kAppTitle), ui::kMbOk);
        return;
    }
    redraw();
}

void CNewTabView::OnSaveAs() {
    ui::UiSession& session = doc_.Session();
    const auto path = ui::file_save(session, {"Save As", "text files (*.txt)|*.txt||", "", "", "txt"});
    if (!path) return;
    ui::WaitCursor wait;
    // Holds the id of the message to show, with 0 for success. It starts as the invalid name,
    // which stands if CanCreateFile refuses the path.
    int text = ids::kInvalidFilename;
    if (CanCreateFile(*path)) {
        // A large table takes seconds to write out: Cancel writes nothing and keeps the old file.
        ui::ProgressBar progress(session, "Save As", "Saving the table...");
        const auto saved = contents_.SaveText([&progress](long long done, long long total) { return progress.advance(done, total); });
        if (!saved) return;
        text = ui::replace_file(*path, *saved) ? 0 : ids::kFailedToSave;
    }
    if (text == 0) return;
    ui::message_box(session, session.strings.load(text), session.strings.load(ids::kAppTitle),
                    ui::kMbOk | ui::kMbIconExclamation);
}

bool CNewTabView::on_command(int id) {
    switch (id) {
        case cmd::kSortTable: OnSortTable(); return true;
        case cmd::kRowNumbers:
            contents_.rowNumbers = !contents_.rowNumbers;
            fit_columns();
            return true;
        case cmd::kLargerFont:
            // The limit is tested before the step, so the last step may pass it: from 100 the
            // integer steps run 110, 121, 133 and so on to 281 and 309.
            if (zoom_ < kZoomTop) set_zoom(zoom_ = zoom_ * 11 / 10);
            return true;
        case cmd::kSmallerFont:
            // From 100 the steps run 90, 81, 73, 66, 60, 54, 49, 44 and 40, where the test fails
            // and the zoom stays.
            if (zoom_ > kZoomBottom) set_zoom(zoom_ = zoom_ * 10 / 11);
            return true;
        case cmd::kNormalFont: set_zoom(zoom_ = 100); return true;
        case ui::kIdFileSaveAs: OnSaveAs(); return true;
        default: return false;
    }
}

bool CNewTabView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case cmd::kSortTable:
        case cmd::kNormalFont:
        case ui::kIdFileSaveAs: state.enabled = true; return true;
        case cmd::kRowNumbers:
            state.enabled = true;
            state.checked = contents_.rowNumbers;
            return true;
        // The same tests as in on_command, so the command is greyed exactly when it would do
        // nothing.
        case cmd::kLargerFont: state.enabled = zoom_ < kZoomTop; return true;
        case cmd::kSmallerFont: state.enabled = zoom_ > kZoomBottom; return true;
        default: return false;
    }
}

}  // namespace korva::ksv
