// Scripted answers: taken in order, each kind from its own queue.
#include "platform/ui/qt/scripted_responder.h"

namespace korva::ui {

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
    box_log_.push_back(caption + ": " + text);
    if (boxes_.empty()) {
        unanswered_.push_back("box " + text);
        return false;
    }
    result = boxes_.front();
    boxes_.pop_front();
    return true;
}

bool ScriptedResponder::next_file(const std::string& title, std::string& path) {
    if (files_.empty()) {
        unanswered_.push_back("file " + title);
        return false;
    }
    path = std::move(files_.front());
    files_.pop_front();
    return true;
}

bool ScriptedResponder::next_font(std::optional<LogFont>& font) {
    if (fonts_.empty()) {
        unanswered_.push_back("font");
        return false;
    }
    font = fonts_.front();
    fonts_.pop_front();
    return true;
}

}  // namespace korva::ui
