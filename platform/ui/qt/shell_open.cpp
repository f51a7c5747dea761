/*
 * Checks a path or an address before handing it to QDesktopServices as a QUrl. What fails the
 * check returns without reaching the desktop, so kRefused comes only from openUrl itself.
 */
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
    // A file URL made from a relative path has no base to resolve against, so the working
    // directory is applied first.
    const QString absolute = QString::fromStdString(std::filesystem::absolute(path, error).string());
    if (error) return ShellOpenResult::kNotADocument;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)) ? ShellOpenResult::kOpened : ShellOpenResult::kRefused;
}

ShellOpenResult shell_open_url(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (url.empty() || !parsed.isValid()) return ShellOpenResult::kNotADocument;
    const QString scheme = parsed.scheme();
    const bool web = scheme == "http" || scheme == "https";
    // A mailto URL has no host and keeps its address in the path, so each kind is tested for a
    // different part.
    if (!(web && !parsed.host().isEmpty()) && !(scheme == "mailto" && !parsed.path().isEmpty()))
        return ShellOpenResult::kNotADocument;
    return QDesktopServices::openUrl(parsed) ? ShellOpenResult::kOpened : ShellOpenResult::kRefused;
}

}  // namespace korva::ui
