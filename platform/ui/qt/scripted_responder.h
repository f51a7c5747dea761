// Answers for modal windows when no one is at the keyboard: queued answers for dialogs (by
// template id: control actions, then OK or Cancel), message boxes and file dialogs, and a log of
// every box shown. A modal window with no answer queued is recorded as unanswered and cancelled,
// so a test sees it instead of hanging.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/gdi_types.h"
#include "platform/ui/core/page_setup.h"

namespace korva::ui {

struct ControlAction {
    // DoubleClick: the list item items[0]; LeaveEdit: text typed first (when not empty), then the
    // edit loses the focus.
    enum class Kind { SetText, Select, Check, Click, Scroll, DoubleClick, LeaveEdit };
    int control_id = 0;
    Kind kind = Kind::Click;
    std::string text = {};  // SetText, LeaveEdit
    std::vector<int> items = {};  // Select (several for extended lists); Check: {0} or {1}; Scroll: codes
};

struct DialogAnswer {
    int dialog_id = 0;
    std::vector<ControlAction> actions;
    int result = 1;  // kIdOk or kIdCancel
};

class ScriptedResponder {
public:
    void answer_dialog(DialogAnswer answer) { dialogs_.push_back(std::move(answer)); }
    void answer_box(int result) { boxes_.push_back(result); }
    void answer_file(std::string path) { files_.push_back(std::move(path)); }  // "" cancels
    void answer_font(std::optional<LogFont> font) { fonts_.push_back(font); }  // nothing cancels
    void answer_page_setup(std::optional<PageSetup> setup) { page_setups_.push_back(setup); }  // nothing cancels
    // A popup menu: the command chosen (0 dismisses it without a choice).
    void answer_popup(int command) { popups_.push_back(command); }
    // A modeless window: actions played on its controls when it is made or shown; a result of
    // kIdOk or kIdCancel then closes it, 0 leaves it open. Windows with nothing queued just open.
    void answer_window(DialogAnswer answer) { windows_.push_back(std::move(answer)); }
    // A progress bar: Cancel is pressed once the work reports this share of it done (0 at its
    // first report). A bar with nothing queued runs to the end.
    void answer_progress(double cancel_share) { progresses_.push_back(cancel_share); }

    // Used by the layer when a modal window opens. False when nothing was queued for it.
    bool next_dialog(int dialog_id, DialogAnswer& answer);
    bool next_box(const std::string& caption, const std::string& text, int& result);
    // start: the folder the dialog opens in, kept in file_starts.
    bool next_file(const std::string& title, const std::string& start, std::string& path);
    bool next_font(std::optional<LogFont>& font);
    bool next_page_setup(std::optional<PageSetup>& setup);
    // A popup menu with its title and its commands: false (and 0) when nothing was queued; a
    // queued command the menu does not hold (or holds disabled) is refused, recorded and gives 0.
    bool next_popup(const std::string& title, const std::vector<int>& commands, int& command);
    bool next_window(int window_id, DialogAnswer& answer);
    // Logs the bar's caption; false (share untouched) when nothing was queued.
    bool next_progress(const std::string& caption, double& cancel_share);
    // Every progress bar begun, by its caption.
    const std::vector<std::string>& progress_log() const { return progress_log_; }
    // The flags (buttons and icon) of every box shown, beside box_log.
    const std::vector<int>& box_flags() const { return box_flags_; }
    void log_box_flags(int flags) { box_flags_.push_back(flags); }
    // Every popup menu shown, by its title, and every modeless window made or shown, by its id.
    const std::vector<std::string>& popup_log() const { return popup_log_; }
    const std::vector<int>& window_log() const { return window_log_; }

    const std::vector<std::string>& box_log() const { return box_log_; }
    // The folder every file dialog opened in ("" for the toolkit's own choice), in order.
    const std::vector<std::string>& file_starts() const { return file_starts_; }
    // Beeps are counted instead of sounded.
    void note_beep() { ++beeps_; }
    int beeps() const { return beeps_; }
    // Every modal window that found no answer (its kind and id or text).
    const std::vector<std::string>& unanswered() const { return unanswered_; }
    bool all_used() const { return dialogs_.empty() && boxes_.empty() && files_.empty() && fonts_.empty() &&
                                   page_setups_.empty() && popups_.empty() && windows_.empty() && progresses_.empty(); }

private:
    std::deque<DialogAnswer> dialogs_;
    std::deque<int> boxes_;
    std::deque<std::string> files_;
    std::vector<std::string> file_starts_;
    std::deque<std::optional<LogFont>> fonts_;
    std::deque<std::optional<PageSetup>> page_setups_;
    std::vector<std::string> box_log_;
    std::deque<int> popups_;
    std::deque<DialogAnswer> windows_;
    std::deque<double> progresses_;
    std::vector<std::string> progress_log_;
    std::vector<int> box_flags_;
    std::vector<std::string> popup_log_;
    std::vector<int> window_log_;
    std::vector<std::string> unanswered_;
    int beeps_ = 0;
};

}  // namespace korva::ui
