/*
 * Registers itself with QDesktopServices for the given schemes while it lives, so an address
 * opened with one of them reaches open and is recorded as text.
 */
#include "platform/ui/qt/url_catcher.h"

#include <QDesktopServices>

namespace korva::ui {

UrlCatcher::UrlCatcher(std::initializer_list<const char*> schemes) : schemes_(schemes.begin(), schemes.end()) {
    // Qt calls open by this name, so it must stay a slot.
    for (const std::string& scheme : schemes_) QDesktopServices::setUrlHandler(QString::fromStdString(scheme), this, "open");
}

UrlCatcher::~UrlCatcher() {
    for (const std::string& scheme : schemes_) QDesktopServices::unsetUrlHandler(QString::fromStdString(scheme));
}

void UrlCatcher::open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }

}  // namespace korva::ui
