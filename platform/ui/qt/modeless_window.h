// A window that stays open beside the main window while the program goes on (cell information,
// progress). Its owning object lives on; the window itself is made on demand from a template by
// show(), restored when it is minimised, and destroyed when it is closed, so the next show()
// makes it anew. It paints through a context on its own image: on_paint draws the whole window
// whenever it is made, resized or invalidated, and client_dc() gives a context for measuring or
// drawing outside on_paint while the window exists. With a scripted responder, the answer queued
// for the template id is played on its controls when it shows.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {

class ModelessWindow;

// The window of a ModelessWindow (made and destroyed by it).
class ModelessSurface : public QWidget {
    Q_OBJECT
public:
    ModelessSurface(ModelessWindow& owner, const DialogTemplate& layout, QWidget* parent);
    ~ModelessSurface() override;

    ControlSet& controls() { return controls_; }
    RasterDc& image();
    void repaint_image();
    // From now on the window calls nothing of its owner (the owner is going).
    void detach() { owner_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void leave_owner();

    ModelessWindow* owner_;
    ControlSet controls_;
    std::unique_ptr<RasterDc> image_;
};

class ModelessWindow : public ControlOwner {
public:
    ModelessWindow(UiSession& session, DialogTemplate layout, QWidget* parent = nullptr);
    virtual ~ModelessWindow();
    ModelessWindow(const ModelessWindow&) = delete;
    ModelessWindow& operator=(const ModelessWindow&) = delete;

    // Makes the window when there is none (centred on its owner, inside the screen), restores it
    // when minimised, else brings it forward.
    void show();
    // Closes the window as its close box does (also from a handler of one of its own controls):
    // exists() is false at once, the window is destroyed when the event loop next runs, and the
    // object stays.
    void close();
    bool exists() const { return !surface_.isNull(); }
    bool minimized() const;
    void minimize();
    void set_caption(const std::string& caption);
    std::string caption() const;
    // Draws the whole window again now (nothing without a window).
    void invalidate();
    // A context on the window's image while the window exists, else null.
    Dc* client_dc();
    // The window's controls while it exists, else null.
    ControlSet* controls();
    QWidget* window() const { return surface_.data(); }
    Dib capture();
    int template_id() const { return layout_.id; }

    // Hooks: the window was made (its controls exist), it needs painting, it is being closed.
    virtual void on_create() {}
    virtual void on_paint(Dc& dc) { (void)dc; }
    virtual void on_close() {}
    // The background on_paint draws over.
    ColorRef background = 0xFFFFFF;

private:
    friend class ModelessSurface;
    void surface_closed(ModelessSurface* surface);
    void play_scripted();

    UiSession& session_;
    DialogTemplate layout_;
    QWidget* parent_;
    std::string caption_;
    QPointer<ModelessSurface> surface_;
};

}  // namespace korva::ui
