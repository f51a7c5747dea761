#include "platform/ui/qt/shell_open.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace korva::ui {

ShellOpenResult shell_open_document(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error) || error) return ShellOpenResult::kNotADocument;
    const QString absolute = QString::fromStdString(std::filesystem::absolute(path, error).string());
    if (error) return ShellOpenResult::kNotADocument;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)) ? ShellOpenResult::kOpened : ShellOpenResult::kRefused;
}

}  // namespace korva::ui
