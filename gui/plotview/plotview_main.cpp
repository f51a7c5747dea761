// plotview: the start-up parameter file may be named as the first argument.
#include "gui/plotview/vplots_app.h"
#include "platform/ui/qt/app_start.h"

int main(int argc, char** argv) {
    korva::ui::AppStart start(argc, argv);
    korva::ui::UiSession session;
    korva::gui::CVplotsApp app(session);
    if (!app.InitInstance(argc > 1 ? argv[1] : "")) return 1;
    const int result = start.run();
    app.ExitInstance();
    return result;
}
