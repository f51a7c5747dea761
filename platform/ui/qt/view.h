// A view: a window showing its document. It draws into a backing image of its own size, so it can
// draw outside paint events, scroll by bands and be captured; paint events only copy the image.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/ui/core/command_state.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {

class Document;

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
