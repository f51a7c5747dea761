// Scripted answers: taken in order, each kind from its own queue.
#include "platform/ui/qt/scripted_responder.h"

#include <algorithm>

namespace korva::ui {

// Only the front answer is compared. With answers for 10 and then 20 queued, asking for 20 records
// "dialog 20" as unanswered and leaves both queued, so dialogs must open in the queued order.
bool ScriptedResponder::next_dialog(int dialog_id, DialogAnswer& answer) {
    if (dialogs_.empty() || dialogs_.front().dialog_id != dialog_id) {
        unanswered_.push_back("dialog " + std::to_string(dialog_id));
        return false;
    }
    answer = std::move(dialogs_.front());
    dialogs_.pop_front();
    return true;
}

bool ScriptedResponder::next_box(const std::string& caption, const std::string& text,
                                 int& result) {
    // Logged whether or not an answer follows; unanswered_ gets only the boxes that found the
    // queue empty, and result is then left untouched.
    box_log_.push_back(caption + ": " + text);
    if (boxes_.empty()) {
        unanswered_.push_back("box " + text);
        return false;
    }
    result = boxes_.front();
    boxes_.pop_front();
    return true;
}

bool ScriptedResponder::next_progress(const std::string& caption, double& cancel_share) {
    progress_log_.push_back(caption);
    // An empty queue is not recorded as unanswered, because work without a scripted Cancel simply
    // runs on. cancel_share keeps the caller's value: ProgressBar starts it at 2.0, which a
    // finished share of 1.0 does not reach.
    if (progresses_.empty()) return false;
    cancel_share = progresses_.front();
    progresses_.pop_front();
    return true;
}

bool ScriptedResponder::next_file(const std::string& title, const std::string& start, std::string& path) {
    // Keeps the start value of each request, even one that gets no path.
    file_starts_.push_back(start);
    if (files_.empty()) {
        unanswered_.push_back("file " + title);
        return false;
    }
    path = std::move(files_.front());
    files_.pop_front();
    return true;
}

namespace {

// Takes the first queued answer, or records the window as unanswered.
template <typename Answer>
bool take_next(std::deque<Answer>& queue, Answer& answer, std::vector<std::string>& unanswered,
               const char* kind) {
    if (queue.empty()) {
        unanswered.push_back(kind);
        return false;
    }
    answer = std::move(queue.front());
    queue.pop_front();
    return true;
}

}  // namespace

bool ScriptedResponder::next_font(std::optional<LogFont>& font) {
    return take_next(fonts_, font, unanswered_, "font");
}

// True means an answer was queued, even an empty optional, which run_print_setup takes as a
// cancel. False means the queue was empty, and that is recorded.
bool ScriptedResponder::next_page_setup(std::optional<PageSetup>& setup) {
    return take_next(page_setups_, setup, unanswered_, "print setup");
}

}  // namespace korva::ui

namespace korva::ui {

bool ScriptedResponder::next_popup(const std::string& title, const std::vector<int>& commands, int& command) {
    popup_log_.push_back(title);
    // Cleared first, so each path that picks nothing leaves 0.
    command = 0;
    if (popups_.empty()) {
        unanswered_.push_back("popup " + title);
        return false;
    }
    const int chosen = popups_.front();
    popups_.pop_front();
    // A queued 0 dismisses the menu without a complaint. With commands 5 and 7, a queued 9 is used
    // up and recorded as unanswered, and the call returns true with command 0.
    if (chosen != 0 && std::find(commands.begin(), commands.end(), chosen) == commands.end()) {
        unanswered_.push_back("popup " + title + " has no command " + std::to_string(chosen));
        return true;
    }
    command = chosen;
    return true;
}

// Unlike next_dialog, a missing or different front answer adds nothing to unanswered_; the window
// is still logged.
bool ScriptedResponder::next_window(int window_id, DialogAnswer& answer) {
    window_log_.push_back(window_id);
    // Modeless windows do not wait for an answer: one queued for another window stays queued.
    if (windows_.empty() || windows_.front().dialog_id != window_id) return false;
    answer = std::move(windows_.front());
    windows_.pop_front();
    return true;
}

}  // namespace korva::ui
