// The time-series program: KSV [start-up file].
#include <string>
#include <vector>

#include "gui/ksv/ksv_app.h"
#include "platform/ui/core/profile_file.h"
#include "platform/ui/qt/app_start.h"

int main(int argc, char** argv) {
    // Built first, it is destroyed last, after the application and the session.
    korva::ui::AppStart start(argc, argv);
    korva::ui::UiSession session;
    korva::ksv::CKsvApp app(session, korva::ui::module_directory());
    // The program name is skipped; with argc 0 the list is simply empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!app.InitInstance(args)) return 1;
    const int result = start.run();
    app.ExitInstance();
    return result;
}
