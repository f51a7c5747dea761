// The window demo program.
#include "gui/demo/demo_app.h"
#include "platform/ui/qt/app_start.h"

int main(int argc, char** argv) {
    korva::ui::AppStart start(argc, argv);
    korva::ui::UiSession session;
    korva::demo::DemoApplication demo(session);
    demo.load_settings();
    demo.new_document();
    demo.frame().resize(800, 600);
    demo.frame().show();
    return start.run();
}
