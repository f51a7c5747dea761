// A document: the data its views show. It knows its views, tells them to update with a hint,
// and is closed when its last view goes. Only a document that can be saved asks to be saved.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/command_state.h"

namespace korva::ui {

class View;

class Document : public CommandTarget {
public:
    ~Document() override = default;

    const std::string& title() const { return title_; }
    void set_title(std::string title) { title_ = std::move(title); }
    bool is_modified() const { return modified_; }
    void set_modified(bool modified = true) { modified_ = modified; }
    // False for documents without a save: they never ask to be saved when closed.
    virtual bool can_save() const { return false; }
    virtual bool save(const std::string& path) { (void)path; return false; }
    // The question to ask before the document is closed when closing throws away what it made
    // and cannot save (results, windows of them); empty when closing loses nothing.
    virtual std::string discard_question() const { return {}; }

    const std::vector<View*>& views() const { return views_; }
    void add_view(View* view);
    void remove_view(View* view);
    // Calls on_update(sender, hint) of every view but the sender.
    void update_all_views(View* sender, long hint);
    // A view was added or removed (views() already tells the new list). It runs while the view
    // is being made or destroyed, so it must not call the view.
    virtual void on_changed_view_list() {}

private:
    std::string title_;
    bool modified_ = false;
    std::vector<View*> views_;
};

}  // namespace korva::ui
