// Toolkit start-up.
#include "platform/ui/qt/app_start.h"

#include <QApplication>
#include <QFont>
#include <clocale>

#include "platform/ui/qt/font_files.h"

namespace korva::ui {

AppStart::AppStart(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
    std::setlocale(LC_NUMERIC, "C");
    // The layer's fonts, registered now so a missing file is said at start; the windows' own
    // texts (menus, dialogs) use its interface face at the toolkit's size.
    QFont interface_font = QApplication::font();
    interface_font.setFamilies({layer_fonts().family(FontRole::kInterface)});
    QApplication::setFont(interface_font);
}

AppStart::~AppStart() = default;

QApplication& AppStart::app() { return *app_; }

int AppStart::run() { return app_->exec(); }

}  // namespace korva::ui
