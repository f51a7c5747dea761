// Toolkit start-up.
#include "platform/ui/qt/app_start.h"

#include <QApplication>
#include <QFont>
#include <clocale>

#include "platform/ui/qt/font_files.h"
#include "platform/ui/qt/vector_registers.h"

namespace korva::ui {

namespace {

// Every event reaches the program's handlers with the wide registers cleared of what the
// toolkit's own work left in them.
class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        clear_upper_vector_halves();
        return QApplication::notify(receiver, event);
    }
};

}  // namespace

AppStart::AppStart(int& argc, char** argv) : app_(std::make_unique<ProgramApplication>(argc, argv)) {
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
