// Long work on the program's one thread: a bar with Cancel that shows once the work has run for
// half a second, redrawn, and its Cancel taken, each time the work reports a thousandth more of
// it done. The work asks advance() between its steps and, once it says false, stops and leaves
// everything as it found it. With a responder the bar is scripted instead: the share of the
// work at which Cancel is pressed (ScriptedResponder::answer_progress), each bar logged by its
// caption.
#pragma once

#include <memory>
#include <string>

class QProgressDialog;

namespace korva::ui {

class FocusReturn;
struct UiSession;

class ProgressBar {
public:
    ProgressBar(UiSession& session, const std::string& caption, const std::string& text);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // done of total; false once Cancel was pressed.
    bool advance(long long done, long long total);
    bool cancelled() const { return cancelled_; }

private:
    // The keyboard goes back once the bar has gone: declared first, it outlives the dialog.
    std::unique_ptr<FocusReturn> focus_back_;
    std::unique_ptr<QProgressDialog> dialog_;
    double cancelShare_ = 2.0;  // scripted: never
    bool scripted_ = false;
    int shown_ = -1;
    bool cancelled_ = false;
};

}  // namespace korva::ui
