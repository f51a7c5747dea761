// The main window: menus and toolbar made from command ids, an MDI area of child windows (one
// view, or several in split or tabbed panes), the status panes, the document templates, Window
// New, print, print preview and print set-up, and the routing of a command id through the active
// view, its document, this frame and the application, with the enable/check pass over every
// command before a menu opens (which also lists the open child windows in the Window menu).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/command_state.h"
#include "platform/ui/core/dib.h"
#include "platform/ui/qt/dialog_template.h"
#include "platform/ui/qt/ui_session.h"

class QAction;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace korva::ui {

class ControlOwner;
class DialogBar;
class Document;
class PrintPreview;
class View;

struct MenuItem {
    int id = 0;  // 0: a separator, or a submenu when it has items
    std::string text;
    bool on_toolbar = false;
    std::vector<MenuItem> submenu = {};  // the items of a submenu named text
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

// How a child window holds its views: one view, panes side by side or stacked (nesting for
// three panes), or named tabs of which one shows.
struct PaneLayout {
    enum class Kind { kView, kSideBySide, kStacked, kTabs };
    Kind kind = Kind::kView;
    std::string name;                            // a tab's name, for a pane of kTabs
    std::function<View*(Document&)> make_view;   // kView
    std::vector<PaneLayout> panes;               // the others, in order
    std::vector<int> sizes = {};                 // splitters: pane sizes to start with, if given
    bool fixed = false;                          // splitters: the borders cannot be dragged
    bool starts_active = false;  // kView: the child window opens with this view active (else its first)
};

// A toolbar: its buttons in order (0 a separator), and the strip of images they show, image_width
// pixels each, the i-th image for command image_ids[i]. A button without an image shows its text.
struct ToolbarSpec {
    int bar_id = 0;
    std::vector<int> buttons;
    Dib images;
    std::vector<int> image_ids;
    int image_width = 16;
};

// A status-bar pane: the command id it answers to and its width in pixels (-1 takes the room
// left, 0 hides it).
struct StatusPane {
    int id = 0;
    int width = -1;
};

// A key (in the toolkit's portable form, "Ctrl+O", "Shift+F6", "Alt+Backspace", "Ctrl+Insert")
// and the command it sends.
struct Accelerator {
    std::string keys;
    int id = 0;
};

// Where a dialog bar docks in its child window.
enum class DockSide { kLeft, kRight };

struct DocTemplate {
    std::function<std::unique_ptr<Document>()> make_document;
    std::function<View*(Document&)> make_view;  // a child window of one view
    std::optional<PaneLayout> panes = std::nullopt;  // or a child window of several
    int menus = 0;  // the menu set its windows show (add_menus)
    // Commands the child window itself sends on to the view it opened with active, whichever of
    // its views is the active one (a picture's commands while its control pane has the focus).
    std::vector<int> frame_commands = {};
};

class MainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    MainFrame(UiSession& session, const std::vector<Menu>& menus, int status_panes = 1);
    ~MainFrame() override;

    UiSession& session() { return session_; }
    // Menu sets: the constructor's menus are set 0, shown while no child window is active; an
    // active child window shows the set its template names. A command in several sets has one
    // action, so one state; a toolbar button shows while the shown set has its command (or no
    // set has it). Returns the set's number.
    int add_menus(const std::vector<Menu>& menus);
    int shown_menus() const { return shown_menus_; }
    int add_template(DocTemplate doc_template);
    // A new document of the template with its first view. Null when the template fails.
    Document* open_new(int template_index);
    // A view of the template's kind on an open document.
    View* open_view(Document& document, int template_index);
    // Another view of the same document and kind (Window New).
    View* new_window(View& of);
    View* active_view() const { return active_view_; }
    // Makes the view the active one, and its child window the active child.
    void activate(View& view);
    // The caption of the child window holding the view (set after opening as well).
    void set_caption(View& view, const std::string& caption);
    std::string caption(View& view) const;
    // The views of the child window holding the view, in the layout's order.
    std::vector<View*> views_beside(const View& view) const;
    // Closes the view's child window; closing a document's last view closes the document
    // (asking to save only when it can be saved and was changed). The child's close button and
    // Ctrl+F4 closing a document's last views first ask its question, as File Open and Exit do.
    void close_view(View& view);
    // Closes every child window of the document, and so the document (asking to save first
    // when it can be saved and was changed). False when the user kept it open.
    bool close_document(Document& document);
    std::vector<Document*> documents() const;
    // Before documents close unsaved (a new file replacing them, the program's end): every one
    // that would lose what it made asks its question, Yes / No. False at the first No.
    bool confirm_discard();
    // The same for one document (a new file replacing only it).
    bool confirm_discard(Document& document);
    // The template a view was opened from, -1 for a view the frame did not open.
    int template_of(const View& view) const;

    // Print the view to a PDF file (chosen by a file dialog), preview it, and set up the printer
    // (the session's page set-up) — the framework's commands Print, Print Preview, Print Setup.
    bool print(View& view);
    PrintPreview* print_preview(View& view);
    PrintPreview* preview() const;

    bool send_command(int id);
    CommandState command_state(int id);
    void update_commands();
    QAction* action(int id) const;
    // A pane's text; the view that wrote it, when given, takes it away when it goes or another
    // child window becomes the active one. Every pane is cleared when another document opens.
    // now: painted at once; otherwise with the next paint of the windows (a drag's read-out, which
    // comes with the drag's own redraw).
    void set_status_text(int pane, const std::string& text, const View* writer = nullptr, bool now = true);
    std::string status_text(int pane) const;

    bool on_command(int id) override;
    bool on_update_command(int id, CommandState& state) override;

    // Toolbars. The first one added is the one View > Toolbar shows and hides until another is
    // switched to; switch_toolbar shows a bar and hides the one shown until then.
    QToolBar* add_toolbar(const ToolbarSpec& spec);
    void switch_toolbar(int bar_id);
    bool toolbar_visible(int bar_id) const;
    // The bar's commands in order, 0 for a separator.
    std::vector<int> toolbar_buttons(int bar_id) const;
    // The status bar's panes anew (texts cleared); widths and ids by pane index.
    void set_status_panes(const std::vector<StatusPane>& panes);
    int status_pane_width(int pane) const;  // -1 for a pane that stretches or does not exist
    void set_status_pane_width(int pane, int width);
    int status_pane_id(int pane) const;
    // The width of a text in the status bar's font, for sizing panes by their texts.
    int status_text_width(const std::string& text) const;
    bool status_bar_visible() const;
    // Keys that send commands (shown beside their menu items). False when a key was not
    // understood (that one is left out).
    bool set_accelerators(const std::vector<Accelerator>& table);

    // Child windows. A tab added beside a view of a tabbed child window (null when the view is
    // not in tabs or no view is made); its name read and written; a child shown or hidden.
    View* add_tab(View& beside, const std::string& name, const std::function<View*(Document&)>& make_view,
                  bool make_active = true);
    std::string tab_name(const View& view) const;
    bool set_tab_name(const View& view, const std::string& name);
    void show_child(View& view, bool visible);
    bool child_visible(const View& view) const;
    // A dialog bar docked at one side of the view's child window; its controls report to the
    // owner. It goes with the child window. Null when the view has no child window.
    DialogBar* add_dialog_bar(View& beside, const DialogTemplate& layout, DockSide side, ControlOwner& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Exit and the window's close button: nothing closes while a document's question gets a No.
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<CommandTarget*> chain() const;
    bool confirm_close(Document& document);  // false: keep it open
    // Whether the child window holding these views holds the last views of their document.
    bool holds_last_views(const std::vector<View*>& views) const;
    void close_child(View& view);
    View* add_child(int template_index, Document& document);
    // The layout's views made in order; starting is set to the view that opens active, if one is marked.
    QWidget* build_panes(const PaneLayout& layout, Document& document, std::vector<View*>& views, View*& starting);
    void watch_view(View* view, int template_index);
    void view_gone(View* view);
    void set_active_view(View* view);
    // The active child window's menu set shown, the toolbar following it, and every command's
    // state worked out again: at the next pass of the event loop, once for all changes till then.
    void refresh_menus_later();
    void show_menus(int set);

    void add_bar_action(int id);
    void toggle_bar(QWidget* bar);
    // The Window menu's entries of the open child windows, made anew (window_menu.cpp).
    void list_child_windows();

    UiSession& session_;
    QMdiArea* mdi_ = nullptr;
    std::vector<QToolBar*> toolbars_;
    std::vector<std::vector<QMenu*>> menu_sets_;
    std::vector<std::vector<int>> menu_set_commands_;
    int shown_menus_ = 0;
    bool refresh_pending_ = false;
    std::vector<const View*> pane_writers_;
    QToolBar* current_toolbar_ = nullptr;
    std::vector<int> pane_ids_;
    std::map<int, QAction*> actions_;
    std::vector<QLabel*> panes_;
    std::vector<DocTemplate> templates_;
    std::vector<std::unique_ptr<Document>> documents_;
    std::map<View*, int> view_templates_;
    std::map<QMdiSubWindow*, std::vector<View*>> child_views_;
    std::map<QMdiSubWindow*, View*> child_active_;
    std::map<QMdiSubWindow*, View*> child_starting_;  // the view the child opened with active
    // Children opened before the frame first showed, with the size they were given then: the
    // workspace had no size of its own yet, so they take their default size when it shows.
    std::vector<std::pair<QPointer<QMdiSubWindow>, QSize>> sized_before_show_;
    class ChildFrameRoute;  // the child window's place on the route (frame_commands)
    std::unique_ptr<ChildFrameRoute> child_route_;
    View* active_view_ = nullptr;
    QPointer<PrintPreview> preview_;
};

}  // namespace korva::ui
