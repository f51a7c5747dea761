// The window demo program. With --grab-view FILE it opens its document, marks the scene with a
// click, waits until the window is on the screen and writes the view's pixels as the screen shows
// them to FILE (.bmp), then ends: the real-window test compares what two window systems show.
#include <cstring>
#include <iostream>
#include <string>

#include "gui/demo/demo_app.h"
#include "platform/ui/qt/app_start.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/view.h"

namespace {

int grab_view_to(korva::demo::DemoApplication& demo, const std::string& path) {
    korva::ui::View* view = demo.frame().active_view();
    if (!view || !korva::ui::wait_until_shown(*view, 10000)) {
        std::cerr << "korva_window_demo: the window did not come on the screen\n";
        return 1;
    }
    korva::ui::click_at(*view, 40, 60);
    korva::ui::wait_until_shown(*view, 10000);
    const korva::ui::Dib shown = korva::ui::grab_screen(*view, view->client_width(), view->client_height());
    if (shown.bits != view->capture().bits) std::cerr << "korva_window_demo: the screen differs from the view's image\n";
    if (!korva::ui::write_dib_file(path, shown)) {
        std::cerr << "korva_window_demo: cannot write " << path << "\n";
        return 1;
    }
    return shown.bits == view->capture().bits ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    korva::ui::AppStart start(argc, argv);
    korva::ui::UiSession session;
    korva::demo::DemoApplication demo(session);
    demo.load_settings();
    demo.new_document();
    demo.frame().resize(800, 600);
    demo.frame().show();
    if (argc == 3 && std::strcmp(argv[1], "--grab-view") == 0) return grab_view_to(demo, argv[2]);
    return start.run();
}
