// A view: a window showing its document. It draws into a backing image of its own size, so it can
// draw outside paint events, scroll by bands and be captured; paint events only copy the image.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/ui/core/command_state.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {

class Document;

// The pages of a print job or preview, as the view sets them before it starts.
struct PrintInfo {
    int first_page = 1;
    int last_page = 1;
    bool preview = false;
};

class View : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    explicit View(Document& document, QWidget* parent = nullptr);
    ~View() override;

    Document& document() const { return document_; }
    // Draws the whole view through the device context (the backing image, a printer page).
    virtual void on_draw(Dc& dc) = 0;
    // The document changed (hint says how); the default redraws.
    virtual void on_update(View* sender, long hint);
    virtual void on_initial_update() { on_update(nullptr, 0); }
    // A click at a point of the view (device units).
    virtual void on_click(int x, int y) { (void)x, (void)y; }

    // Printing and preview: the view sets its pages (false: do not start), draws each page on
    // the printer's or the preview's context, and hears when the job or the preview ends.
    virtual bool on_prepare_printing(PrintInfo& info) { (void)info; return true; }
    virtual void on_print(Dc& dc, int page) { (void)page; on_draw(dc); }
    virtual void on_end_printing() {}
    virtual void on_end_print_preview() { on_end_printing(); }

    // Redraws the backing image now and schedules the copy to the screen.
    void redraw();
    RasterDc& backing();
    Dib capture() { return backing().to_dib(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Document& document_;
    std::unique_ptr<RasterDc> backing_;
};

}  // namespace korva::ui
