// Document bookkeeping of its views.
#include "platform/ui/qt/document.h"

#include <algorithm>

#include "platform/ui/qt/view.h"

namespace korva::ui {

void Document::add_view(View* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void Document::remove_view(View* view) { std::erase(views_, view); }

void Document::update_all_views(View* sender, long hint) {
    const std::vector<View*> views = views_;  // an update may open or close views
    for (View* view : views)
        if (view != sender) view->on_update(sender, hint);
}

}  // namespace korva::ui
