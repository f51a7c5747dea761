// Main window: command actions, MDI children, document lifetime.
#include "platform/ui/qt/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/menu_builder.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/print_setup.h"
#include "platform/ui/qt/printer_dc.h"
#include "platform/ui/qt/view.h"
#include "platform/ui/qt/vector_registers.h"

namespace korva::ui {
namespace {

// The key that closes the active child window.
QKeySequence close_child_key() { return QKeySequence(Qt::CTRL | Qt::Key_F4); }

}  // namespace

// Between the document and the main frame: the active child window's commands of its
// template's frame_commands go to the view that child opened with active.
class MainFrame::ChildFrameRoute : public CommandTarget {
public:
    explicit ChildFrameRoute(MainFrame& frame) : frame_(frame) {}
    bool on_command(int id) override {
        View* view = target(id);
        return view && view->on_command(id);
    }
    bool on_update_command(int id, CommandState& state) override {
        View* view = target(id);
        return view && view->on_update_command(id, state);
    }

private:
    View* target(int id) const {
        View* active = frame_.active_view_;
        if (!active) return nullptr;
        const auto t = frame_.view_templates_.find(active);
        const auto start = frame_.child_starting_.find(child_window_of(active));
        if (t == frame_.view_templates_.end() || start == frame_.child_starting_.end() || !start->second ||
            start->second == active)
            return nullptr;
        const std::vector<int>& ids = frame_.templates_[static_cast<std::size_t>(t->second)].frame_commands;
        return std::find(ids.begin(), ids.end(), id) == ids.end() ? nullptr : start->second;
    }
    MainFrame& frame_;
};

MainFrame::MainFrame(UiSession& session, const std::vector<Menu>& menus, int status_panes)
    : session_(session), mdi_(new QMdiArea(this)), child_route_(std::make_unique<ChildFrameRoute>(*this)) {
    setCentralWidget(mdi_);
    // A child that closes gives the front to the one active before it (the window it was opened
    // from, as a rule), not to the next one in the order they were made.
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    add_menus(menus);
    for (int i = 0; i < std::max(status_panes, 1); ++i) {
        auto* pane = new QLabel(this);
        statusBar()->addWidget(pane, i == 0 ? 1 : 0);
        panes_.push_back(pane);
        pane_ids_.push_back(0);
        pane_writers_.push_back(nullptr);
    }
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        const auto it = child_active_.find(w);
        if (it != child_active_.end()) set_active_view(it->second);
    });
    // The child windows' own key: Ctrl+F4 closes the active one as its close button does.
    auto* close_key = new QShortcut(close_child_key(), this);
    connect(close_key, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* child = active_view_ ? child_window_of(active_view_) : nullptr) child->close();
    });
}

MainFrame::~MainFrame() {
    delete preview_.data();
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
    // What the panes say belongs to the windows open until now.
    for (std::size_t i = 0; i < panes_.size(); ++i) set_status_text(static_cast<int>(i), "");
    if (!add_child(template_index, *raw)) {
        std::erase_if(documents_, [raw](const auto& d) { return d.get() == raw; });
        return nullptr;
    }
    return raw;
}

View* MainFrame::open_view(Document& document, int template_index) {
    if (template_index < 0 || template_index >= static_cast<int>(templates_.size())) return nullptr;
    return add_child(template_index, document);
}

View* MainFrame::new_window(View& of) {
    const auto it = view_templates_.find(&of);
    if (it == view_templates_.end()) return nullptr;
    return add_child(it->second, of.document());
}

QWidget* MainFrame::build_panes(const PaneLayout& layout, Document& document, std::vector<View*>& views,
                                View*& starting) {
    if (layout.kind == PaneLayout::Kind::kView) {
        View* view = layout.make_view ? layout.make_view(document) : nullptr;
        if (view) views.push_back(view);
        if (view && layout.starts_active) starting = view;
        return view;
    }
    std::vector<QWidget*> panes;
    for (const PaneLayout& pane : layout.panes) {
        QWidget* w = build_panes(pane, document, views, starting);
        if (!w) {
            for (QWidget* made : panes) delete made;
            return nullptr;
        }
        panes.push_back(w);
    }
    if (layout.kind == PaneLayout::Kind::kTabs) {
        auto* tabs = new TabbedPanes;
        for (std::size_t i = 0; i < panes.size(); ++i) tabs->add_tab(layout.panes[i].name, panes[i]);
        // The tab brought forward makes its first view the active one.
        connect(tabs, &TabbedPanes::active_changed, this, [this, tabs](int index) {
            QWidget* pane = tabs->pane(index);
            if (!pane) return;
            View* view = qobject_cast<View*>(pane);
            if (!view) {
                const auto inside = pane->findChildren<View*>();
                view = inside.isEmpty() ? nullptr : inside.front();
            }
            if (view) activate(*view);
        });
        return tabs;
    }
    auto* split = new SplitPanes(layout.kind == PaneLayout::Kind::kSideBySide ? SplitPanes::Direction::kSideBySide
                                                                                : SplitPanes::Direction::kStacked);
    for (QWidget* pane : panes) split->add_pane(pane);
    if (!layout.sizes.empty()) split->set_sizes(layout.sizes);
    split->set_fixed(layout.fixed);
    return split;
}

View* MainFrame::add_child(int template_index, Document& document) {
    const DocTemplate& t = templates_[template_index];
    std::vector<View*> views;
    View* starting = nullptr;
    QWidget* content = nullptr;
    if (t.panes) {
        content = build_panes(*t.panes, document, views, starting);
    } else if (t.make_view) {
        content = t.make_view(document);
        if (content) views.push_back(static_cast<View*>(content));
    }
    if (!content || views.empty()) {
        delete content;
        return nullptr;
    }
    auto* child = mdi_->addSubWindow(new ChildClient(content));
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->installEventFilter(this);
    // Each child's hidden system menu binds the close key to itself; with two children open the
    // bindings cancel out. The frame's own key closes the active child instead.
    if (QMenu* system = child->systemMenu())
        for (QAction* a : system->actions())
            if (a->shortcuts().contains(close_child_key())) a->setShortcuts({});
    child->setWindowTitle(QString::fromStdString(document.title()));
    child->resize(default_child_size(*mdi_, *child));
    if (!starting) starting = views.front();
    child_views_[child] = views;
    child_active_[child] = starting;
    child_starting_[child] = starting;
    connect(child, &QObject::destroyed, this, [this, child] {
        child_views_.erase(child);
        child_active_.erase(child);
        child_starting_.erase(child);
        // What the closed window covered is painted again, not left as it was.
        mdi_->viewport()->update();
    });
    for (View* view : views) watch_view(view, template_index);
    place_new_child(*mdi_, *child);
    child->show();
    activate(*starting);
    for (View* view : views) view->on_initial_update();
    // The views may have sized their window as they started: it still holds what its panes and
    // bars need at least, and opens wholly in view.
    child->resize(child->size().expandedTo(child->minimumSizeHint()));
    fit_tab_rows(*mdi_, *child);
    if (!isVisible()) sized_before_show_.emplace_back(child, child->size());
    return views.front();
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A child its views did not size since takes its default size in the workspace as shown.
    for (const auto& [child, size] : sized_before_show_)
        if (child && child->size() == size && !child->isMaximized() && !child->isMinimized()) {
            child->resize(default_child_size(*mdi_, *child));
            place_new_child(*mdi_, *child);
        }
    sized_before_show_.clear();
    // Without a window manager a window shown gets no keyboard by itself: the program's keys
    // (Ctrl+O at start) would go nowhere until a click.
    if (!QApplication::activeWindow()) activateWindow();
}

void MainFrame::watch_view(View* view, int template_index) {
    view_templates_[view] = template_index;
    view->installEventFilter(this);
    connect(view, &QObject::destroyed, this, [this, view] {
        view_templates_.erase(view);
        for (auto& [child, views] : child_views_) std::erase(views, view);
        for (auto& [child, active] : child_active_)
            if (active == view) active = nullptr;
        for (auto& [child, starting] : child_starting_)
            if (starting == view) starting = nullptr;
        if (active_view_ == view) active_view_ = nullptr;
        view_gone(view);
    });
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A child's close button (and Ctrl+F4) closing the document's last views asks the
    // document's question as File Open and Exit do; a No keeps the child open.
    if (event->type() == QEvent::Close)
        if (auto* child = qobject_cast<QMdiSubWindow*>(watched)) {
            const auto it = child_views_.find(child);
            if (it != child_views_.end() && holds_last_views(it->second) && !confirm_discard(it->second.front()->document())) {
                event->ignore();
                return true;
            }
        }
    // A click or the focus inside a pane makes its view the active one.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        if (auto* view = qobject_cast<View*>(watched); view && view_templates_.count(view)) activate(*view);
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::set_active_view(View* view) {
    if (view == active_view_) return;
    refresh_menus_later();
    // What the views of one window wrote goes when another window becomes the active one.
    const QMdiSubWindow* window = view ? child_window_of(view) : nullptr;
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (pane_writers_[i] && (!window || child_window_of(pane_writers_[i]) != window))
            set_status_text(static_cast<int>(i), "");
    View* deactivated = std::exchange(active_view_, view);
    // Each call may change the active view again: the later change stands.
    if (deactivated) deactivated->on_activate_view(false, view, deactivated);
    if (view && active_view_ == view) view->on_activate_view(true, view, deactivated);
}

void MainFrame::set_caption(View& view, const std::string& caption) {
    if (QMdiSubWindow* child = child_window_of(&view)) child->setWindowTitle(QString::fromStdString(caption));
}

std::string MainFrame::caption(View& view) const {
    const QMdiSubWindow* child = child_window_of(&view);
    return child ? child->windowTitle().toStdString() : "";
}

void MainFrame::activate(View& view) {
    set_active_view(&view);
    if (QMdiSubWindow* child = child_window_of(&view)) {
        child_active_[child] = &view;
        if (mdi_->activeSubWindow() != child) mdi_->setActiveSubWindow(child);
    }
    // The keys go to the active view; the focus given to another pane would make that one active.
    if (!view.hasFocus() && !view.isAncestorOf(QApplication::focusWidget())) view.setFocus(Qt::OtherFocusReason);
}

std::vector<View*> MainFrame::views_beside(const View& view) const {
    const auto it = child_views_.find(child_window_of(&view));
    return it == child_views_.end() ? std::vector<View*>{} : it->second;
}

bool MainFrame::confirm_close(Document& document) {
    // A document that cannot be saved, or was not changed, closes without a question.
    if (!document.can_save() || !document.is_modified()) return true;
    const std::string text = "Save changes to " + document.title() + "?";
    if (message_box(session_, text, windowTitle().toStdString(), kMbYesNo) == kIdYes)
        return document.save(document.title());
    return true;
}

bool MainFrame::confirm_discard(Document& document) {
    const std::string question = document.discard_question();
    return question.empty() ||
           message_box(session_, question, windowTitle().toStdString(), kMbYesNo | kMbIconQuestion | kMbDefaultSecond) == kIdYes;
}

bool MainFrame::confirm_discard() {
    for (Document* document : documents())
        if (!confirm_discard(*document)) return false;
    return true;
}

bool MainFrame::holds_last_views(const std::vector<View*>& views) const {
    if (views.empty()) return false;
    const std::vector<View*>& all = views.front()->document().views();
    return std::all_of(all.begin(), all.end(), [&](View* v) { return std::find(views.begin(), views.end(), v) != views.end(); });
}

int MainFrame::template_of(const View& view) const {
    const auto it = view_templates_.find(const_cast<View*>(&view));
    return it == view_templates_.end() ? -1 : it->second;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (!confirm_discard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainFrame::close_child(View& view) {
    if (QMdiSubWindow* child = child_window_of(&view)) delete child;
    else delete &view;
}

void MainFrame::close_view(View& view) {
    // The whole child window goes; the document with it when no view is left elsewhere.
    std::vector<View*> closing = views_beside(view);
    if (std::find(closing.begin(), closing.end(), &view) == closing.end()) closing.push_back(&view);
    if (holds_last_views(closing) && !confirm_close(view.document())) return;
    close_child(view);
}

bool MainFrame::close_document(Document& document) {
    if (!confirm_close(document)) return false;
    // Deleting one child window may delete several of the document's views, and the last one
    // deletes the document: nothing of it is read after the first delete.
    std::vector<QPointer<QMdiSubWindow>> children;
    for (View* v : document.views())
        if (QMdiSubWindow* child = child_window_of(v)) children.emplace_back(child);
    for (auto& child : children) delete child.data();
    return true;
}

void MainFrame::view_gone(View* view) {
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (pane_writers_[i] == view) set_status_text(static_cast<int>(i), "");
    std::erase_if(documents_, [](const auto& d) { return d->views().empty(); });
    refresh_menus_later();
}

std::vector<Document*> MainFrame::documents() const {
    std::vector<Document*> out;
    for (const auto& d : documents_) out.push_back(d.get());
    return out;
}

bool MainFrame::print(View& view) {
    const auto path = file_save(session_, {"Print to file", "PDF files (*.pdf)|*.pdf||", "", "", "pdf"});
    if (!path) return false;
    if (print_view_to_pdf(view, *path, session_.page_setup)) return true;
    message_box(session_, "Could not start print job.", windowTitle().toStdString(), kMbOk | kMbIconExclamation);
    return false;
}

PrintPreview* MainFrame::preview() const { return preview_.data(); }

PrintPreview* MainFrame::print_preview(View& view) {
    delete preview_.data();
    auto* preview = new PrintPreview(view, session_.page_setup, 600, this);
    if (!preview->started()) {
        delete preview;
        return nullptr;
    }
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(windowTitle() + " - Print Preview");
    preview->open_over(*this);
    preview_ = preview;
    return preview;
}

std::vector<CommandTarget*> MainFrame::chain() const {
    std::vector<CommandTarget*> targets;
    if (active_view_) {
        targets.push_back(active_view_);
        targets.push_back(&active_view_->document());
        targets.push_back(child_route_.get());
    }
    targets.push_back(const_cast<MainFrame*>(this));
    targets.push_back(session_.application);
    return targets;
}

bool MainFrame::send_command(int id) {
    // A command's work is the program's own arithmetic: the wide registers are cleared of what
    // the window system left in them.
    clear_upper_vector_halves();
    const bool taken = route_command(chain(), id);
    // The command may have changed what is enabled or checked: the toolbar shows it soon after.
    refresh_menus_later();
    return taken;
}

CommandState MainFrame::command_state(int id) { return route_update(chain(), id); }

void MainFrame::update_commands() {
    for (auto& [id, action] : actions_) apply_state(*action, command_state(id));
    list_child_windows();
}

QAction* MainFrame::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::set_status_text(int pane, const std::string& text, const View* writer, bool now) {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
    panes_[pane]->setText(QString::fromStdString(text));
    pane_writers_[static_cast<std::size_t>(pane)] = writer;
    // Shown at once, as the mouse read-outs need, not at the next pass of the event loop.
    if (now && panes_[pane]->isVisible()) panes_[pane]->repaint();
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
            if (active_view_ && confirm_discard(active_view_->document())) close_document(active_view_->document());
            return true;
        case kIdFilePrint:
            if (active_view_) print(*active_view_);
            return true;
        case kIdFilePrintPreview:
            if (active_view_) print_preview(*active_view_);
            return true;
        case kIdFilePrintSetup:
            run_print_setup(session_, this);
            return true;
        case kIdAppExit:
            close();
            return true;
        case kIdWindowCascade:
            cascade_children(*mdi_);
            return true;
        case kIdWindowTile:
            tile_children(*mdi_);
            return true;
        case kIdViewToolbar:
            toggle_bar(current_toolbar_);
            return true;
        case kIdViewStatusBar:
            toggle_bar(statusBar());
            return true;
        default: return false;
    }
}

bool MainFrame::on_update_command(int id, CommandState& state) {
    switch (id) {
        case kIdWindowNew:
        case kIdFileClose:
        case kIdFilePrint:
        case kIdFilePrintPreview: state.enabled = active_view_ != nullptr; return true;
        case kIdFilePrintSetup:
        case kIdAppExit: state.enabled = true; return true;
        case kIdWindowCascade:
        case kIdWindowTile: state.enabled = !mdi_->subWindowList().isEmpty(); return true;
        case kIdViewToolbar:
            state.enabled = current_toolbar_ != nullptr;
            state.checked = current_toolbar_ && !current_toolbar_->isHidden();
            return true;
        case kIdViewStatusBar:
            state.enabled = true;
            state.checked = !statusBar()->isHidden();
            return true;
        default: return false;
    }
}

}  // namespace korva::ui
