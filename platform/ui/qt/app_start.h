// Starting the toolkit: the one application object, then the C library's number format put back
// to "C" (the toolkit sets it from the environment, and the programs read and write numbers with
// a decimal point), and the layer's font files registered.
#pragma once

#include <memory>

class QApplication;

namespace korva::ui {

class AppStart {
public:
    AppStart(int& argc, char** argv);
    ~AppStart();
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    QApplication& app();
    int run();  // the event loop

private:
    std::unique_ptr<QApplication> app_;
};

}  // namespace korva::ui
