// File dialogs over the toolkit's, or answered by the responder.
#include "platform/ui/qt/file_dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "platform/ui/core/file_filter.h"
#include "platform/ui/qt/focus_return.h"

namespace korva::ui {
namespace {

std::string with_extension(std::string path, const std::string& extension) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (!extension.empty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
        path += "." + extension;
    return path;
}

// A dialog given no folder opens where the last file was chosen, as the desktop's own dialogs
// do, rather than wherever the program was started.
std::string start_folder(const UiSession& session, const FileDialogRequest& request) {
    return request.initial_dir.empty() ? session.last_file_folder : request.initial_dir;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, std::max<std::size_t>(slash, 1));
}

// A name with its own folder (the last data file's whole path) opens in that folder, as the
// desktop's dialogs take it; a bare name opens in the given folder.
std::string dialog_start(const std::string& folder, const std::string& initial_file) {
    if (folder.empty() || initial_file.find('/') != std::string::npos) return initial_file;
    return folder + "/" + initial_file;
}

// The toolkit's own dialog gives its size, type and date columns a fixed width that cuts their
// texts ("pla...ent"): each takes the width of what it shows, the name the rest, in a dialog
// wide enough for all four (inside the screen).
void show_whole_details(QFileDialog& dialog) {
    constexpr int kWidth = 820, kHeight = 460;
    const QRect screen = dialog.screen()->availableGeometry();
    dialog.resize(std::min(kWidth, screen.width()), std::min(kHeight, screen.height()));
    for (QTreeView* details : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = details->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

std::optional<std::string> ask(UiSession& session, const FileDialogRequest& request, bool save) {
    std::string path;
    const std::string folder = start_folder(session, request);
    if (session.responder) {
        if (!session.responder->next_file(request.title, folder, path) || path.empty()) return std::nullopt;
    } else {
        const QString start = QString::fromStdString(dialog_start(folder, request.initial_file));
        const QString filter = QString::fromStdString(qt_filter_text(request.filter));
        const QString title = QString::fromStdString(request.title);
        QString chosen;
        {
            const FocusReturn focus_back;
            const InnerBoxReturn box_focus_back;
            // Owned by the window the keyboard goes back to, as a message box is, so that a
            // window manager keeps it over that window.
            QFileDialog dialog(focus_back.window(), title, start, filter);
            dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            show_whole_details(dialog);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                chosen = dialog.selectedFiles().front();
        }
        if (chosen.isEmpty()) return std::nullopt;
        path = chosen.toStdString();
    }
    if (const std::string chosenFolder = folder_of(path); !chosenFolder.empty()) session.last_file_folder = chosenFolder;
    return with_extension(path, request.default_extension);
}

// The filter's text without the parenthesised list of its own patterns at its end, when it has
// one ("Data (*.dat;*.txt)" for *.dat and *.txt gives "Data"): the toolkit reads the patterns from
// that list, written its way, and the text names them once.
std::string label_of(const std::string& text, const std::vector<std::string>& patterns) {
    const auto open = text.rfind('(');
    if (text.empty() || text.back() != ')' || open == std::string::npos) return text;
    std::vector<std::string> named;
    std::string word;
    for (char c : text.substr(open + 1, text.size() - open - 2) + ";") {
        if (c != ';' && c != ' ') {
            word += c;
        } else if (!word.empty()) {
            named.push_back(word);
            word.clear();
        }
    }
    if (named != patterns) return text;
    const auto end = open == 0 ? std::string::npos : text.find_last_not_of(' ', open - 1);
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace

std::string qt_filter_text(const std::string& filter) {
    std::string out;
    for (const FileFilter& f : parse_file_filter(filter)) {
        if (!out.empty()) out += ";;";
        out += label_of(f.text, f.patterns) + " (";
        for (std::size_t i = 0; i < f.patterns.size(); ++i) out += (i ? " " : "") + f.patterns[i];
        out += ")";
    }
    return out;
}

std::optional<std::string> file_open(UiSession& session, const FileDialogRequest& request) {
    return ask(session, request, false);
}

std::optional<std::string> file_save(UiSession& session, const FileDialogRequest& request) {
    return ask(session, request, true);
}

}  // namespace korva::ui
