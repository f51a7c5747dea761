// Main window: command actions, MDI children, document lifetime.
#include "platform/ui/qt/main_frame.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

MainFrame::MainFrame(UiSession& session, const std::vector<Menu>& menus, int status_panes)
    : session_(session), mdi_(new QMdiArea(this)) {
    setCentralWidget(mdi_);
    QToolBar* toolbar = nullptr;
    for (const Menu& menu : menus) {
        QMenu* qmenu = menuBar()->addMenu(QString::fromStdString(menu.title));
        connect(qmenu, &QMenu::aboutToShow, this, &MainFrame::update_commands);
        for (const MenuItem& item : menu.items) {
            if (item.id == 0) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(QString::fromStdString(item.text));
            action->setCheckable(true);
            const int id = item.id;
            // Slots must not let an exception out into the event loop.
            connect(action, &QAction::triggered, this, [this, id] {
                try {
                    send_command(id);
                } catch (...) {
                }
            });
            actions_[id] = action;
            if (item.on_toolbar) {
                if (!toolbar) toolbar = addToolBar("Toolbar");
                toolbar->addAction(action);
            }
        }
    }
    for (int i = 0; i < std::max(status_panes, 1); ++i) {
        auto* pane = new QLabel(this);
        statusBar()->addWidget(pane, i == 0 ? 1 : 0);
        panes_.push_back(pane);
    }
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w)
            if (auto* view = qobject_cast<View*>(w->widget())) active_view_ = view;
    });
}

MainFrame::~MainFrame() {
    // Views go before the documents they point to.
    for (QMdiSubWindow* w : mdi_->subWindowList()) delete w;
    documents_.clear();
}

int MainFrame::add_template(DocTemplate doc_template) {
    templates_.push_back(std::move(doc_template));
    return static_cast<int>(templates_.size()) - 1;
}

Document* MainFrame::open_new(int template_index) {
    if (template_index < 0 || template_index >= static_cast<int>(templates_.size())) return nullptr;
    auto document = templates_[template_index].make_document();
    if (!document) return nullptr;
    Document* raw = document.get();
    documents_.push_back(std::move(document));
    View* view = templates_[template_index].make_view(*raw);
    if (!view) {
        std::erase_if(documents_, [raw](const auto& d) { return d.get() == raw; });
        return nullptr;
    }
    add_child(view, template_index);
    return raw;
}

View* MainFrame::open_view(Document& document, int template_index) {
    if (template_index < 0 || template_index >= static_cast<int>(templates_.size())) return nullptr;
    View* view = templates_[template_index].make_view(document);
    return view ? add_child(view, template_index) : nullptr;
}

View* MainFrame::new_window(View& of) {
    const auto it = view_templates_.find(&of);
    if (it == view_templates_.end()) return nullptr;
    View* view = templates_[it->second].make_view(of.document());
    return view ? add_child(view, it->second) : nullptr;
}

View* MainFrame::add_child(View* view, int template_index) {
    auto* child = mdi_->addSubWindow(view);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(QString::fromStdString(view->document().title()));
    child->resize(320, 240);
    view_templates_[view] = template_index;
    connect(view, &QObject::destroyed, this, [this, view] {
        view_templates_.erase(view);
        if (active_view_ == view) active_view_ = nullptr;
        view_gone();
    });
    child->show();
    activate(*view);
    view->on_initial_update();
    return view;
}

void MainFrame::activate(View& view) {
    active_view_ = &view;
    if (auto* child = qobject_cast<QMdiSubWindow*>(view.parentWidget())) mdi_->setActiveSubWindow(child);
}

bool MainFrame::confirm_close(Document& document) {
    // A document that cannot be saved, or was not changed, closes without a question.
    if (!document.can_save() || !document.is_modified()) return true;
    const std::string text = "Save changes to " + document.title() + "?";
    if (message_box(session_, text, windowTitle().toStdString(), kMbYesNo) == kIdYes)
        return document.save(document.title());
    return true;
}

void MainFrame::close_child(View& view) {
    if (auto* child = qobject_cast<QMdiSubWindow*>(view.parentWidget())) delete child;
    else delete &view;
}

void MainFrame::close_view(View& view) {
    if (view.document().views().size() == 1 && !confirm_close(view.document())) return;
    close_child(view);
}

void MainFrame::view_gone() {
    std::erase_if(documents_, [](const auto& d) { return d->views().empty(); });
}

std::vector<Document*> MainFrame::documents() const {
    std::vector<Document*> out;
    for (const auto& d : documents_) out.push_back(d.get());
    return out;
}

std::vector<CommandTarget*> MainFrame::chain() const {
    std::vector<CommandTarget*> targets;
    if (active_view_) {
        targets.push_back(active_view_);
        targets.push_back(&active_view_->document());
    }
    targets.push_back(const_cast<MainFrame*>(this));
    targets.push_back(session_.application);
    return targets;
}

bool MainFrame::send_command(int id) { return route_command(chain(), id); }

CommandState MainFrame::command_state(int id) { return route_update(chain(), id); }

void MainFrame::update_commands() {
    for (auto& [id, action] : actions_) {
        const CommandState state = command_state(id);
        action->setEnabled(state.enabled);
        action->setChecked(state.checked);
    }
}

QAction* MainFrame::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::set_status_text(int pane, const std::string& text) {
    if (pane >= 0 && pane < static_cast<int>(panes_.size()))
        panes_[pane]->setText(QString::fromStdString(text));
}

std::string MainFrame::status_text(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return "";
    return panes_[pane]->text().toStdString();
}

bool MainFrame::on_command(int id) {
    switch (id) {
        case kIdWindowNew:
            if (active_view_) new_window(*active_view_);
            return true;
        case kIdFileClose:
            if (active_view_) {
                // Closing the document closes all of its views.
                Document& document = active_view_->document();
                if (!confirm_close(document)) return true;
                const std::vector<View*> views = document.views();
                for (View* v : views) close_child(*v);
            }
            return true;
        case kIdAppExit:
            close();
            return true;
        default: return false;
    }
}

bool MainFrame::on_update_command(int id, CommandState& state) {
    switch (id) {
        case kIdWindowNew:
        case kIdFileClose: state.enabled = active_view_ != nullptr; return true;
        case kIdAppExit: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::ui
