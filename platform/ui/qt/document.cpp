// Document bookkeeping of its views.
#include "platform/ui/qt/document.h"

#include <algorithm>

#include "platform/ui/qt/view.h"

namespace korva::ui {

void Document::add_view(View* view) {
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    views_.push_back(view);
    on_changed_view_list();
}

void Document::remove_view(View* view) {
    if (std::erase(views_, view) > 0) on_changed_view_list();
}

void Document::update_all_views(View* sender, long hint) {
    // An update may open or close views: only views still open are called.
    const std::vector<View*> views = views_;
    for (View* view : views)
        if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end())
            view->on_update(sender, hint);
}

}  // namespace korva::ui
