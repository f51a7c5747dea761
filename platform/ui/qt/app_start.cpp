// Toolkit start-up.
#include "platform/ui/qt/app_start.h"

#include <QApplication>
#include <clocale>

namespace korva::ui {

AppStart::AppStart(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
    std::setlocale(LC_NUMERIC, "C");
}

AppStart::~AppStart() = default;

QApplication& AppStart::app() { return *app_; }

int AppStart::run() { return app_->exec(); }

}  // namespace korva::ui
