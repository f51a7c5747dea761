// The main window: menus and toolbar made from command ids, an MDI area of child windows each
// holding one view, the status panes, the document templates, Window New, and the routing of a
// command id through the active view, its document, this frame and the application, with the
// enable/check pass over every command before a menu opens.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/command_state.h"
#include "platform/ui/qt/ui_session.h"

class QAction;
class QLabel;
class QMdiArea;

namespace korva::ui {

class Document;
class View;

struct MenuItem {
    int id = 0;  // 0: a separator
    std::string text;
    bool on_toolbar = false;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

struct DocTemplate {
    std::function<std::unique_ptr<Document>()> make_document;
    std::function<View*(Document&)> make_view;
};

class MainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    MainFrame(UiSession& session, const std::vector<Menu>& menus, int status_panes = 1);
    ~MainFrame() override;

    UiSession& session() { return session_; }
    int add_template(DocTemplate doc_template);
    // A new document of the template with its first view. Null when the template fails.
    Document* open_new(int template_index);
    // A view of the template's kind on an open document.
    View* open_view(Document& document, int template_index);
    // Another view of the same document and kind (Window New).
    View* new_window(View& of);
    View* active_view() const { return active_view_; }
    void activate(View& view);
    // Closes the view's child window; closing a document's last view closes the document
    // (asking to save only when it can be saved and was changed).
    void close_view(View& view);
    std::vector<Document*> documents() const;

    bool send_command(int id);
    CommandState command_state(int id);
    void update_commands();
    QAction* action(int id) const;
    void set_status_text(int pane, const std::string& text);
    std::string status_text(int pane) const;

    bool on_command(int id) override;
    bool on_update_command(int id, CommandState& state) override;

private:
    std::vector<CommandTarget*> chain() const;
    bool confirm_close(Document& document);  // false: keep it open
    void close_child(View& view);
    View* add_child(View* view, int template_index);
    void view_gone();

    UiSession& session_;
    QMdiArea* mdi_ = nullptr;
    std::map<int, QAction*> actions_;
    std::vector<QLabel*> panes_;
    std::vector<DocTemplate> templates_;
    std::vector<std::unique_ptr<Document>> documents_;
    std::map<View*, int> view_templates_;
    View* active_view_ = nullptr;
};

}  // namespace korva::ui
